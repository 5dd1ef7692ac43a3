/*
 * Renders a picture to PNG, hands it to the desktop over the platform channel to share or save,
 * and tells the player the result in a snack bar. exportPicture turns the caller's objects into
 * QPointers for runExport. runExport reads the title, labels and anchor before its first wait, and
 * checks all of those pointers again before showing anything. PictureExportButton allows one
 * export at a time: its busy flag changes its label and removes its tap handler until the export's
 * task ends.
 */
#include "export/picture_export.h"

#include <QPointer>

#include "app/localizations_provider.h"
#include "app/picture_renderer.h"
#include "export/export_arguments.h"
#include "export/export_style.h"
#include "overlays/snack_bar.h"
#include "platform/method_channel.h"
#include "platform/state_container.h"
#include "state/platform_channel.h"

namespace tinterra {

namespace {

// Only an action the desktop confirms is worth a word. A desktop that says where the picture went
// ("pictures": its Pictures folder; "clipboard") is repeated; a share sheet shows its own result.
const char* resultMessage(bool share, const QVariant& answer) {
    // A string answer names where the picture went. A save answered "pictures" and a share
    // answered "clipboard" get a message; any other string gets none.
    if (answer.typeId() == QMetaType::QString) {
        const QString where = answer.toString();
        if (!share && where == QLatin1String("pictures")) return "picture_export.saved_to_pictures_tinterra";
        if (share && where == QLatin1String("clipboard")) return "picture_export.picture_copied";
        return nullptr;
    }
    // A bare true confirms a save. False, a share, or any other type of answer gets no message.
    if (!share && answer.typeId() == QMetaType::Bool && answer.toBool())
        return "picture_export.picture_saved";
    return nullptr;
}

// The export itself, holding only guarded pointers across its waits.
QCoro::Task<void> runExport(QPointer<QWidget> control, QPointer<StateContainer> state,
                            QPointer<FrameSource> frameSource, PicturePtr picture, QString pictureId,
                            bool share) {
    // Title, share label and anchor are all taken before the first co_await, so they reflect the
    // moment the export started.
    const GameLocalizations messages = state->read(localizationsProvider);
    const QString title = messages.picture(pictureId.toStdString(), QString::fromStdString(picture->title));
    const QString shareLabel = messages.text("picture_export.share");
    const std::optional<QVariantList> anchor = anchorOf(control);

    const char* message = nullptr;
    try {
        auto rendering = renderPicturePng(*picture);
        // Both the rendering and the channel call may throw; any exception reaches the catch below
        // and becomes the failure message.
        const QByteArray png = co_await std::move(rendering);
        const MethodChannel channel(QString::fromLatin1(platformChannelName));
        auto call = channel.invokeMethod(share ? QStringLiteral("shareImage") : QStringLiteral("saveImage"),
                                         exportArguments(png, title, shareLabel, pictureId, anchor));
        const QVariant answer = co_await std::move(call);
        message = resultMessage(share, answer);
    } catch (...) {
        message = "picture_export.could_not_export_this_picture_please_try_again";
    }
    // Nothing is shown when the answer needs no message, or when the control, state or frame
    // source was destroyed during the waits.
    if (!message || !control || !state || !frameSource) co_return;
    showSnackBar(control, *frameSource, state->read(localizationsProvider).text(message));
}

}  // namespace

QCoro::Task<void> exportPicture(QWidget* context, StateContainer& container, FrameSource& frames,
                                PicturePtr picture, QString pictureId, bool share) {
    // The references become QPointers here, which lets runExport notice when any of them is
    // destroyed while it waits.
    return runExport(context, &container, &frames, std::move(picture), std::move(pictureId), share);
}

QString savePictureLabel(const GameLocalizations& messages) {
    return messages.text("picture_export.save_picture");
}

PictureExportButton::PictureExportButton(StateContainer& stateContainer, FrameSource& frameSource,
                                         PicturePtr loaded, QString id, bool shares, QWidget* parent)
    : BigButton({}, {}, shares ? export_icons::share : export_icons::download, true, parent),
      container(stateContainer),
      frames(frameSource),
      picture(std::move(loaded)),
      pictureId(std::move(id)),
      share(shares) {
    refresh();
    container.listen(localizationsProvider, this, [this](const GameLocalizations&) { refresh(); });
}

void PictureExportButton::setPicture(PicturePtr loaded) {
    picture = std::move(loaded);
    refresh();
}

void PictureExportButton::refresh() {
    const GameLocalizations messages = container.read(localizationsProvider);
    // The busy label takes precedence over the share or save label.
    setLabel(busy    ? messages.text("picture_export.opening")
             : share ? messages.text("picture_export.share")
                     : savePictureLabel(messages));
    // With no tap handler the button takes no presses, both while an export runs and while the
    // picture has not loaded.
    if (busy || !picture) {
        setOnTap({});
    } else {
        setOnTap([this] { run(); });
    }
}

QCoro::Task<void> PictureExportButton::run() {
    // The guard is taken before any wait; if the button is destroyed during the export, its busy
    // flag is left alone.
    QPointer<PictureExportButton> self(this);
    busy = true;
    // Calling refresh right after setting busy removes the handler before the export starts, so a
    // second press cannot start a second export.
    refresh();
    auto exporting = exportPicture(this, container, frames, picture, pictureId, share);
    co_await std::move(exporting);
    if (!self) co_return;
    self->busy = false;
    self->refresh();
}

}  // namespace tinterra
