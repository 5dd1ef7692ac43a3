/*
 * Shows the print options panel in a modal sheet: mode chips, a preview of the chosen mode's page,
 * a sheet count, an error line, and the print and cancel actions. Each preview goes through
 * startPreview, which creates a fresh page Completion, lets render fill it and lets showWhenReady
 * display it; a ticket number lets only the newest preview reach the area. print awaits the same
 * page Completion and sends it over the platform channel, adding part sheets when the page does
 * not fit on one. While busy, the chips, cancel and print take no input; once closed, nothing
 * still running touches the panel.
 */
#include "export/print_options.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/localizations_provider.h"
#include "app/print_sheets.h"
#include "app/text_block.h"
#include "controls/big_button.h"
#include "export/export_arguments.h"
#include "export/mode_chip.h"
#include "export/print_preview.h"
#include "export/print_sheet_rendering.h"
#include "overlays/modal_sheet.h"
#include "overlays/text_button.h"
#include "platform/method_channel.h"
#include "platform/state_container.h"
#include "state/platform_channel.h"

namespace tinterra {
namespace {

const char* chipKey(PicturePrintMode mode) {
    switch (mode) {
        case PicturePrintMode::empty:
            return "picture_print.empty_cells";
        case PicturePrintMode::numbered:
            return "picture_print.numbered_cells";
        case PicturePrintMode::colour:
            return "picture_print.finished_picture";
    }
    return "";
}

// The result only feeds the sheets line, and this is replanned on every relabel.
int sheetCountOf(const pixfmt::PixPicture& picture, PicturePrintMode mode) {
    try {
        return planPrintSheets(picture, mode).sheetCount();
    } catch (...) {
        return 1;  // the preview says what is wrong with the picture
    }
}

}  // namespace

// The default renderer gives the page's first sheet, which print sends as "bytes" and, for several
// sheets, puts first in "sheets".
QCoro::Task<QByteArray> renderPrintablePage(PicturePtr picture, PicturePrintMode mode, bool finished) {
    return renderFirstSheet(std::move(picture), mode, finished);
}

PrintOptions::PrintOptions(StateContainer& stateContainer, FrameSource& frameSource, PicturePtr shown,
                           QString id, bool isFinished, PageRenderer render, PrintOptionsStyle style,
                           QWidget* parent)
    : QWidget(parent),
      container(stateContainer),
      frames(frameSource),
      picture(std::move(shown)),
      pictureId(std::move(id)),
      finished(isFinished),
      renderPage(std::move(render)),
      look(std::move(style)),
      heading(new TextBlock(look.heading, Qt::AlignCenter)),
      hint(new TextBlock(look.hint, Qt::AlignCenter)),
      previewArea(new PrintPreview(container, frames, [this] { retryPreview(); })),
      fits(new TextBlock(look.fits, Qt::AlignCenter)),
      errorBlock(new TextBlock(look.error, Qt::AlignCenter)),
      printAction(new BigButton({}, {}, export_icons::print)),
      cancelAction(new TextButton({}, 0, look.cancel)) {
    // Spacing is 0 so that every gap comes only from the style values added below.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(look.side, 0, look.side, look.bottom);
    layout->setSpacing(0);
    layout->addWidget(heading);
    layout->addSpacing(look.headingGap);
    layout->addWidget(hint);
    layout->addSpacing(look.hintGap);

    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(look.chipGap);
    chipRow->addStretch(1);
    // The colour mode gets a chip only for a finished picture; without that chip, chipOf returns
    // null and choose ignores the mode.
    std::vector<PicturePrintMode> offered{PicturePrintMode::empty, PicturePrintMode::numbered};
    if (finished) offered.push_back(PicturePrintMode::colour);
    for (PicturePrintMode mode : offered) {
        auto* chip = new ModeChip({}, look.chip);
        // Chips never toggle themselves; choose and startPreview set the checked state of every
        // chip together.
        connect(chip, &QAbstractButton::clicked, this, [this, mode] { choose(mode); });
        chipRow->addWidget(chip);
        modeChips.emplace_back(mode, chip);
    }
    chipRow->addStretch(1);
    layout->addLayout(chipRow);
    layout->addSpacing(look.chipsGap);

    layout->addWidget(previewArea);
    layout->addSpacing(look.previewGap);
    layout->addWidget(fits);
    layout->addSpacing(look.fitsGap);
    layout->addWidget(errorBlock);
    errorBlock->hide();
    layout->addWidget(printAction);
    layout->addSpacing(look.actionGap);
    layout->addWidget(cancelAction, 0, Qt::AlignHCenter);
    connect(cancelAction, &QAbstractButton::clicked, this, [this] {
        // Cancel only asks the surrounding overlay to dismiss; outside an overlay it does nothing.
        if (ModalOverlay* sheet = ModalOverlay::of(this)) sheet->dismiss();
    });

    // This is a starting height until showEvent can measure the window.
    previewArea->setFixedHeight(look.previewMin);
    // setBusy(false) installs the print handler; it and startPreview each relabel, so all texts
    // are set before the first preview.
    setBusy(false);
    relabel();
    container.listen(localizationsProvider, this, [this](const GameLocalizations&) { relabel(); });
    startPreview();
}

ModeChip* PrintOptions::chipOf(PicturePrintMode mode) const {
    const auto found = std::find_if(modeChips.begin(), modeChips.end(),
                                    [mode](const auto& entry) { return entry.first == mode; });
    return found == modeChips.end() ? nullptr : found->second;
}

void PrintOptions::relabel() {
    const GameLocalizations messages = container.read(localizationsProvider);
    heading->setText(messages.text("picture_print.print_picture"));
    hint->setText(messages.text("picture_print.choose_a_page_to_colour_or_your_finished_picture"));
    for (const auto& [mode, chip] : modeChips) chip->setLabel(messages.text(chipKey(mode)));
    // With no picture the line reads as one page; the first count is for the numbered mode, where
    // current starts.
    const int sheets = picture ? sheetCountOf(*picture, current) : 1;
    // The count serves both as the {count} placeholder and as the plural selector.
    fits->setText(sheets == 1 ? messages.text("picture_print.fits_on_one_page")
                              : messages.text("picture_print.prints_on_pages",
                                              {{QStringLiteral("count"), sheets}}, sheets));
    errorBlock->setText(errorKey ? messages.text(*errorKey) : QString());
    printAction->setLabel(
        messages.text(busy ? "picture_print.opening_print_options" : "picture_print.print"));
    cancelAction->setText(messages.text("picture_print.cancel"));
    cancelAction->setAccessibleName(cancelAction->text());
}

void PrintOptions::choose(PicturePrintMode mode) {
    // A press is ignored while printing opens, after closing, and for a mode with no chip. Any
    // accepted press clears the error, even one on the chip already chosen.
    if (busy || closed || !chipOf(mode)) return;
    setError(std::nullopt);
    if (mode == current) return;  // the page shown already is this mode's
    current = mode;
    for (const auto& [chipMode, chip] : modeChips) chip->setChecked(chipMode == current);
    startPreview();
}

void PrintOptions::retryPreview() {
    if (closed) return;
    setError(std::nullopt);
    startPreview();
}

void PrintOptions::startPreview() {
    for (const auto& [chipMode, chip] : modeChips) chip->setChecked(chipMode == current);
    relabel();
    // A fresh Completion per preview: an earlier render keeps filling its own copy, which nothing
    // shows any more.
    page = Completion<QByteArray>();
    // For example, two quick mode changes take tickets 1 and 2; when render 1 ends,
    // showWhenReady(1) sees ticket 2 and returns.
    const std::uint64_t mine = ++ticket;
    previewArea->showLoading();
    // render puts any exception into the Completion, so a failed renderer reaches showWhenReady
    // and print as a failed await.
    render(current, page);
    showWhenReady(mine, page);
}

QCoro::Task<void> PrintOptions::render(PicturePrintMode mode, Completion<QByteArray> result) {
    try {
        auto rendering = renderPage(picture, mode, finished);
        QByteArray png = co_await std::move(rendering);
        result.complete(std::move(png));
    } catch (...) {
        result.fail(std::current_exception());
    }
}

QCoro::Task<void> PrintOptions::showWhenReady(std::uint64_t mine, Completion<QByteArray> result) {
    QPointer<PrintOptions> self(this);
    QImage image;
    try {
        const QByteArray png = co_await result;
        // A PNG that does not decode gives a null image, which is shown as a failure just like a
        // failed render.
        image = QImage::fromData(png, "PNG");
    } catch (...) {
        image = QImage();
    }
    // A newer mode or a retry owns the area now.
    if (!self || self->closed || self->ticket != mine) co_return;
    if (image.isNull()) {
        self->previewArea->showFailure();
    } else {
        self->previewArea->showPage(std::move(image));
    }
}

QCoro::Task<void> PrintOptions::print() {
    if (busy || closed) co_return;
    QPointer<PrintOptions> self(this);
    setBusy(true);
    setError(std::nullopt);
    const GameLocalizations messages = container.read(localizationsProvider);
    const QString title = messages.picture(pictureId.toStdString(), QString::fromStdString(picture->title));
    // Mode, id and page are copied before the first wait, so the call uses what the panel showed
    // when Print was pressed.
    const PicturePrintMode printing = current;
    const QString id = pictureId;
    Completion<QByteArray> pending = page;

    std::optional<std::string> failure;
    try {
        // This reuses the preview's page, finished or still rendering; a failed preview rethrows
        // here and gets the generic failure message.
        const QByteArray bytes = co_await pending;
        if (!self || self->closed) co_return;
        // A page too large for one sheet goes on several: the page first, then its parts.
        QList<QByteArray> sheets;
        // For several sheets, the part sheets are rendered and the page is put in front of them.
        if (planPrintSheets(*picture, printing).sheetCount() > 1) {
            auto parts = renderPartSheets(picture, printing);
            sheets = co_await std::move(parts);
            if (!self || self->closed) co_return;
            sheets.prepend(bytes);
        }
        const MethodChannel channel(QString::fromLatin1(platformChannelName));
        auto call = channel.invokeMethod(QStringLiteral("printImage"),
                                         printArguments(bytes, title, id, printing, anchorOf(self), sheets));
        co_await std::move(call);
    } catch (const PlatformException&) {
        failure = "picture_print.printing_is_unavailable_please_try_again";
    } catch (...) {
        // The page could not be rendered, or the desktop has no print at all.
        failure = "picture_print.the_print_preview_could_not_be_prepared_please_try_again";
    }
    // Once closed, neither the error nor busy is touched.
    if (!self || self->closed) co_return;
    if (failure) self->setError(failure);
    self->setBusy(false);
}

void PrintOptions::close() {
    // This is only a flag; the coroutines check it after each wait before touching the panel.
    closed = true;
}

void PrintOptions::setBusy(bool on) {
    busy = on;
    for (const auto& entry : modeChips) entry.second->setEnabled(!busy);
    cancelAction->setEnabled(!busy);
    if (busy) {
        printAction->setOnTap({});
    } else {
        printAction->setOnTap([this] { print(); });
    }
    relabel();
}

void PrintOptions::setError(std::optional<std::string> key) {
    // Only a key that is new or different counts as appearing, so the same error raised twice is
    // announced once.
    const bool appears = key && key != errorKey;
    errorKey = std::move(key);
    errorBlock->setVisible(errorKey.has_value());
    relabel();
    if (appears) {
        // The accessible name is set to the new text first so that the Alert event carries it.
        errorBlock->setAccessibleName(errorBlock->text());
        QAccessibleEvent alert(errorBlock, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void PrintOptions::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The filter follows the current top-level window, and the old window is unhooked first so
    // only one is watched.
    if (window() != watchedWindow) {
        if (watchedWindow) watchedWindow->removeEventFilter(this);
        watchedWindow = window();
        watchedWindow->installEventFilter(this);
    }
    fitPreviewHeight();
}

bool PrintOptions::eventFilter(QObject* watched, QEvent* event) {
    // Resize events pass through unconsumed.
    if (watched == watchedWindow && event->type() == QEvent::Resize) fitPreviewHeight();
    return QWidget::eventFilter(watched, event);
}

// The preview takes a share of the window's height, within bounds.
void PrintOptions::fitPreviewHeight() {
    const int windowHeight = window()->height();
    // For example, at share 0.38 a 900 px window wants 342, which is kept; a 300 px window wants
    // 114 and gets 160; a 1200 px window wants 456 and gets 400.
    const int wanted = static_cast<int>(std::lround(windowHeight * look.previewShare));
    previewArea->setFixedHeight(std::clamp(wanted, look.previewMin, look.previewMax));
}

namespace {

QCoro::Task<void> untilClosed(Completion<void> closed) {
    co_await closed;
}

}  // namespace

QCoro::Task<void> showPicturePrintOptions(QWidget* context, StateContainer& container, FrameSource& frames,
                                          PicturePtr picture, QString pictureId, bool finished) {
    // The Completion is completed on dismissal, when the sheet is destroyed, or at once when no
    // sheet was shown.
    Completion<void> closed;
    ModalSheet* sheet = nullptr;
    if (context && picture) {
        auto* options =
            new PrintOptions(container, frames, std::move(picture), std::move(pictureId), finished);
        sheet = showModalSheet(context, frames, options, options->chipOf(options->mode()));
        if (sheet) {
            // Dismissal closes the panel, so previews and a print still running leave it alone.
            QObject::connect(sheet, &ModalOverlay::dismissed, options, &PrintOptions::close);
            QObject::connect(sheet, &ModalOverlay::dismissed, sheet,
                             [closed]() mutable { closed.complete(); });
            QObject::connect(sheet, &QObject::destroyed, [closed]() mutable { closed.complete(); });
        }
    }
    // Without a context, a picture or a shown sheet, the returned task finishes at once.
    if (!sheet) closed.complete();
    return untilClosed(closed);
}

}  // namespace tinterra
