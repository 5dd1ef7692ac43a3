/*
 * Builds the sheet for one finished picture and keeps it in step with three providers: the
 * picture's loaded data, the progress store and the localizations. The constructor lays out the
 * title row, the best-result line, a fixed-height picture area holding a spinner, and the replay,
 * share, save and print buttons. It then fills them by calling applyRecord and applyPicture.
 * applyRecord rewrites the texts and stars from the picture's record. applyPicture switches the
 * area between spinner, load problem and picture view, and hands the loaded picture to the export
 * buttons. startReplay counts the replay, resets the run, closes the enclosing overlay and routes
 * to the paint screen.
 */
#include "finish/gallery_sheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "analytics/analytics_activities.h"
#include "analytics/analytics_providers.h"
#include "app/localizations_provider.h"
#include "app/progress_spinner.h"
#include "app/router.h"
#include "app/text_block.h"
#include "app/theme.h"
#include "catalogue/catalogue_providers.h"
#include "controls/big_button.h"
#include "controls/load_problem.h"
#include "controls/stars_row.h"
#include "export/picture_export.h"
#include "export/picture_print_button.h"
#include "finish/picture_view.h"
#include "overlays/modal_overlay.h"
#include "platform/state_container.h"
#include "state/progress_store.h"

namespace tinterra {

using namespace theme::finish;

// Scales the window height by sheetPictureFraction, rounds to the nearest pixel, then clamps
// between sheetPictureMin and sheetPictureMax, so very short or very tall windows still give a
// bounded area.
int GallerySheet::pictureHeight(int screenHeight) {
    return std::clamp(static_cast<int>(std::lround(screenHeight * sheetPictureFraction)), sheetPictureMin,
                      sheetPictureMax);
}

GallerySheet::GallerySheet(StateContainer& state, Router& appRouter, FrameSource& frameSource,
                           PictureMeta meta, int screenHeight, QWidget* parent)
    : QWidget(parent), container(state), router(appRouter), frames(frameSource), picture(std::move(meta)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sheetPadding, 0, sheetPadding, sheetPadding);
    layout->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    title = new TextBlock(theme::text::titleLarge, Qt::AlignLeading, 2, this);
    starRow = new StarsRow(container, 0, sheetStars, this);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(starRow, 0, Qt::AlignVCenter);
    layout->addLayout(titleRow);
    best = new TextBlock(theme::text::bodySmall, Qt::AlignLeading, 0, this);
    layout->addWidget(best);

    area = new QWidget(this);
    area->setFixedHeight(pictureHeight(screenHeight));
    // Kept so applyPicture can restore the fixed height after the load problem has released it.
    screenPixels = screenHeight;
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    loading = new ProgressSpinner(frames, area);
    areaLayout->addWidget(loading, 0, Qt::AlignCenter);
    layout->addWidget(area);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    replay = new BigButton(
        QString(), [this] { startReplay(); }, replayIcon, false, this);
    buttons->addWidget(replay, 1);
    // Share beside "Replay", save and print below at full width; they wait for the picture.
    const QString id = QString::fromStdString(picture.id);
    // The export buttons start with no picture and receive it in applyPicture once loading
    // succeeds.
    shareButton = new PictureExportButton(container, frames, nullptr, id, true, this);
    buttons->addWidget(shareButton, 1);
    layout->addLayout(buttons);
    saveButton = new PictureExportButton(container, frames, nullptr, id, false, this);
    layout->addWidget(saveButton);
    printButton = new PicturePrintButton(container, frames, nullptr, id, this);
    layout->addWidget(printButton);

    // Each provider change re-runs only the part it affects: picture data drives the area, while
    // progress and language both feed the title, stars and best-result text.
    container.listen(pictureProvider(id), this, [this](const auto&) { applyPicture(); });
    container.listen(progressProvider, this, [this](const auto&) { applyRecord(); });
    container.listen(localizationsProvider, this, [this](const auto&) { applyRecord(); });
    // Initial fill, so the sheet shows current values before any provider reports a change.
    applyRecord();
    applyPicture();
}

void GallerySheet::applyRecord() {
    const GameLocalizations messages = container.read(localizationsProvider);
    // The record is null for a picture with no progress; every value below then falls back to
    // zero.
    const PictureProgress* record = container.read(progressProvider)->state().of(picture.id);
    title->setText(messages.picture(picture.id, QString::fromStdString(picture.title)));
    starRow->setCount(record ? static_cast<int>(record->bestStars) : 0);
    const std::int64_t times = record ? record->timesFinished : 0;
    // The finish count goes in twice: as the "count" placeholder and as the numeric last argument
    // of text.
    best->setText(messages.text(
        "common.best_result",
        {{QStringLiteral("time"), messages.duration(record ? record->bestTimeMs.value_or(0) : 0)},
         {QStringLiteral("score"), qlonglong(record ? record->bestScore : 0)},
         {QStringLiteral("count"), qlonglong(times)}},
        static_cast<double>(times)));
    replay->setLabel(messages.text("gallery_screen.replay"));
}

void GallerySheet::applyPicture() {
    const QString id = QString::fromStdString(picture.id);
    const auto loaded = container.read(pictureProvider(id));
    auto* areaLayout = static_cast<QVBoxLayout*>(area->layout());
    // A failure is shown only once no reload is running; during a retry the error is still set,
    // but the code falls through to the spinner path.
    if (loaded.hasError() && !loaded.isLoading()) {
        // Created on the first failure and reused afterwards; its retry invalidates the picture
        // provider, whose reload calls back into applyPicture.
        if (!problem) {
            problem = new LoadProblem(
                container,
                container.read(localizationsProvider).text("gallery_screen.this_picture_could_not_open"),
                [this, id] { container.invalidate(pictureProvider(id)); }, {}, {}, area);
            areaLayout->addWidget(problem);
        }
        // The problem view takes its natural height.
        area->setMinimumHeight(0);
        area->setMaximumHeight(QWIDGETSIZE_MAX);
        problem->show();
        loading->hide();
        if (pictureView) pictureView->hide();
        return;
    }
    if (problem) problem->hide();
    // Undoes the height release made by the failure branch.
    area->setFixedHeight(pictureHeight(screenPixels));
    if (!loaded.hasValue()) {
        loading->show();
        return;
    }
    loading->hide();
    for (PictureExportButton* button : {shareButton, saveButton}) button->setPicture(loaded.value());
    printButton->setPicture(loaded.value());
    if (!pictureView) {
        pictureView = new PictureView(frames, loaded.value(), area);
        areaLayout->addWidget(pictureView, 1);
    } else {
        pictureView->setPicture(loaded.value());
    }
    pictureView->show();
}

void GallerySheet::startReplay() {
    const auto catalogue = container.read(catalogueProvider);
    // Prefers the catalogue's current entry for analytics; when the catalogue has no value, or
    // find returns null for this id, the sheet's own copy is used.
    const PictureMeta* meta = catalogue.hasValue() ? catalogue.value()->find(picture.id) : &picture;
    container.read(analyticsProvider)->counts().replay(pictureActivity(meta ? meta : &picture));
    // The record is reset before navigating, so the paint screen opened next starts from the reset
    // run.
    container.read(progressProvider)->resetForReplay(picture.id);
    // Dismisses only when the sheet sits inside a ModalOverlay; otherwise navigation goes ahead
    // with the sheet left in place.
    if (ModalOverlay* sheet = ModalOverlay::of(this)) sheet->dismiss();
    router.push(routes::paintPath(QString::fromStdString(picture.id)));
}

}  // namespace tinterra
