#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/picture_print_mode.h"
#include "catalogue/catalogue_source.h"
#include "export/export_style.h"
#include "platform/completion.h"

namespace tinterra {

class BigButton;
class FrameSource;
class ModeChip;
class PrintPreview;
class StateContainer;
class TextBlock;
class TextButton;

// Renders the printable page of a picture in a mode (the picture's own renderer in the game).
using PageRenderer =
    std::function<QCoro::Task<QByteArray>(PicturePtr picture, PicturePrintMode mode, bool finished)>;
QCoro::Task<QByteArray> renderPrintablePage(PicturePtr picture, PicturePrintMode mode, bool finished);

// Opens the print options of a picture in a sheet over the window of `context` and completes
// once the sheet closes (at once when there is no window or no picture). `finished`: the player
// completed the picture, so the finished artwork may be printed too.
QCoro::Task<void> showPicturePrintOptions(QWidget* context, StateContainer& container, FrameSource& frames,
                                          PicturePtr picture, QString pictureId, bool finished);

// The print options: the page modes to choose from (the finished picture only for a finished
// one), a preview of the chosen page, and "Print", which hands the page to the desktop's print
// dialog. A mode change or a retry replaces the preview; a preview still rendering for an
// earlier mode is never shown. While printing is being opened nothing else can be chosen.
class PrintOptions : public QWidget {
    Q_OBJECT

public:
    PrintOptions(StateContainer& container, FrameSource& frames, PicturePtr picture, QString pictureId,
                 bool finished, PageRenderer render = renderPrintablePage, PrintOptionsStyle style = {},
                 QWidget* parent = nullptr);

    PicturePrintMode mode() const { return current; }
    bool isBusy() const { return busy; }
    // The message key of the error shown, if any.
    const std::optional<std::string>& error() const { return errorKey; }

    // The chips in their order, with the mode each chooses.
    const std::vector<std::pair<PicturePrintMode, ModeChip*>>& chips() const { return modeChips; }
    ModeChip* chipOf(PicturePrintMode mode) const;
    PrintPreview* preview() const { return previewArea; }
    TextBlock* errorText() const { return errorBlock; }
    // "Fits on one page", or how many sheets the page prints on.
    TextBlock* sheetsText() const { return fits; }
    BigButton* printButton() const { return printAction; }
    TextButton* cancelButton() const { return cancelAction; }

    void choose(PicturePrintMode mode);
    void retryPreview();
    QCoro::Task<void> print();
    // The panel is closing: whatever is still running shows nothing afterwards.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startPreview();
    QCoro::Task<void> render(PicturePrintMode mode, Completion<QByteArray> page);
    QCoro::Task<void> showWhenReady(std::uint64_t ticket, Completion<QByteArray> page);
    void setBusy(bool on);
    void setError(std::optional<std::string> key);
    void relabel();
    void fitPreviewHeight();

    StateContainer& container;
    FrameSource& frames;
    PicturePtr picture;
    QString pictureId;
    bool finished;
    PageRenderer renderPage;
    PrintOptionsStyle look;

    PicturePrintMode current = PicturePrintMode::numbered;
    Completion<QByteArray> page;  // the page of the current mode, shared by the preview and printing
    std::uint64_t ticket = 0;     // which preview is the current one
    bool busy = false;
    bool closed = false;
    std::optional<std::string> errorKey;
    QPointer<QWidget> watchedWindow;

    TextBlock* heading;
    TextBlock* hint;
    std::vector<std::pair<PicturePrintMode, ModeChip*>> modeChips;
    PrintPreview* previewArea;
    TextBlock* fits;
    TextBlock* errorBlock;
    BigButton* printAction;
    TextButton* cancelAction;
};

}  // namespace tinterra
