#pragma once

#include <QByteArray>

namespace tinterra::native {

// Puts the PNG on the system clipboard both as an image and as its PNG bytes, so that it pastes
// into a message or a document. Throws PlatformException when the bytes are no image or the
// program has no clipboard.
void copyPictureToClipboard(const QByteArray& png);

}  // namespace tinterra::native
