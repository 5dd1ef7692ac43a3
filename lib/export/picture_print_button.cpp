/*
 * Keeps a "Print" big button that opens the print options sheet for its picture. It always opens
 * the sheet as for a finished picture, so the finished-picture mode is offered. It has no tap
 * handler until a picture is set, and relabels whenever the language changes.
 */
#include "export/picture_print_button.h"

#include "app/localizations_provider.h"
#include "export/export_style.h"
#include "export/print_options.h"
#include "platform/state_container.h"

namespace tinterra {

PicturePrintButton::PicturePrintButton(StateContainer& stateContainer, FrameSource& frameSource,
                                       PicturePtr loaded, QString id, QWidget* parent)
    : BigButton({}, {}, export_icons::print, true, parent),
      container(stateContainer),
      frames(frameSource),
      picture(std::move(loaded)),
      pictureId(std::move(id)) {
    refresh();
    container.listen(localizationsProvider, this, [this](const GameLocalizations&) { refresh(); });
}

void PicturePrintButton::setPicture(PicturePtr loaded) {
    picture = std::move(loaded);
    refresh();
}

void PicturePrintButton::refresh() {
    setLabel(container.read(localizationsProvider).text("picture_print.print"));
    if (!picture) {
        setOnTap({});
        return;
    }
    // The handler captures the picture as it is now; setPicture calls refresh again to install a
    // new handler.
    setOnTap([this] { showPicturePrintOptions(this, container, frames, picture, pictureId, true); });
}

}  // namespace tinterra
