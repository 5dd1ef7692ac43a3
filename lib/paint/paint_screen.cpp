/*
 * Hosts a painting once its data has loaded. rebuild runs on construction and on every change of
 * the catalogue, picture or sprites providers, and shows the spinner, the load problem, or a
 * single PaintBody that is then kept for the rest of the visit. Flags make each analytics report
 * fire once, and retry invalidates both providers so they are read again.
 */
#include "paint/paint_screen.h"

#include "analytics/analytics_activities.h"
#include "analytics/analytics_providers.h"
#include "analytics/analytics_session.h"
#include "app/localizations_provider.h"
#include "app/progress_spinner.h"
#include "app/router.h"
#include "app/show_one_view.h"
#include "app/theme.h"
#include "canvas/sprites_provider.h"
#include "catalogue/catalogue_providers.h"
#include "controls/load_problem.h"
#include "paint/paint_body.h"
#include "platform/state_container.h"

namespace tinterra {

PaintScreen::PaintScreen(StateContainer& stateContainer, Router& appRouter, FrameSource& frameSource,
                         QString pictureId, QWidget* parent)
    : QWidget(parent),
      container(stateContainer),
      router(appRouter),
      frames(frameSource),
      id(std::move(pictureId)),
      analytics(container.read(analyticsProvider)) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme::colours::background);
    setPalette(colours);
    container.listen(catalogueProvider, this, [this](const auto&) { rebuild(); });
    container.listen(pictureProvider(id), this, [this](const auto&) { rebuild(); });
    container.listen(spritesProvider, this, [this](const auto&) { rebuild(); });
    rebuild();
}

PaintScreen::~PaintScreen() {
    // The painting saves as it goes; the visit ends after it.
    delete painting;
    analytics->leavePainting();
}

void PaintScreen::rebuild() {
    const AsyncValue<CataloguePtr> catalogue = container.read(catalogueProvider);
    if (!openCounted && (catalogue.hasValue() || catalogue.hasError())) {
        openCounted = true;
        // meta is null when the catalogue failed or lacks this id, and the opening is still
        // reported.
        const PictureMeta* meta = catalogue.hasValue() ? catalogue.value()->find(id.toStdString()) : nullptr;
        analytics->openPainting(pictureActivity(meta));
    }
    // Once the painting exists, later provider changes only matter for the opening count above.
    if (painting) return;  // the painting keeps the picture it was made with

    const AsyncValue<PicturePtr> picture = container.read(pictureProvider(id));
    const AsyncValue<SpritesPtr> sprites = container.read(spritesProvider);
    // An error wins over loading: a failed picture shows the problem even while the sprites are
    // still loading.
    if (picture.hasError() || sprites.hasError()) {
        if (!loadErrorCounted) {
            loadErrorCounted = true;
            analytics->counts().loadError();
        }
        // The problem is created once and reused on later failures.
        if (!problem) {
            problem = new LoadProblem(
                container,
                container.read(localizationsProvider).text("paint_screen.this_picture_could_not_open"),
                [this] { retry(); }, [this] { router.go(QString::fromLatin1(routes::library)); }, {}, this);
        }
        showOnly(problem);
        return;
    }
    if (!picture.hasValue() || !sprites.hasValue()) {
        if (!loading) loading = new ProgressSpinner(frames, this);
        showOnly(loading);
        return;
    }
    if (!startCounted) {
        startCounted = true;
        analytics->startPainting();
    }
    painting =
        new PaintBody(container, router, frames, id, picture.value(), sprites.value(), analytics, this);
    showOnly(painting);
    // The painting is shown first; the problem and the spinner are deleted only afterwards.
    delete problem;
    problem = nullptr;
    delete loading;
    loading = nullptr;
    painting->setFocus();
}

void PaintScreen::retry() {
    // Cleared so that a failure after this retry is counted again.
    loadErrorCounted = false;
    analytics->counts().retry();
    container.invalidate(pictureProvider(id));
    container.invalidate(spritesProvider);
}

void PaintScreen::showOnly(QWidget* view) {
    showOneView(*this, {loading, problem, painting}, view, loading);
}

void PaintScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* each : std::initializer_list<QWidget*>{problem, painting})
        if (each) each->setGeometry(rect());
    // The spinner keeps its own size and is only centred.
    if (loading) loading->move(rect().center() - QPoint(loading->width() / 2, loading->height() / 2));
}

}  // namespace tinterra
