#include "native/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFileInfo>

namespace tinterra::native {

bool useFontConfiguration(const QString& file) {
    if (!QFileInfo(file).isFile()) return false;
    FcConfig* config = FcConfigCreate();
    if (!config) return false;
    const QByteArray path = QFile::encodeName(file);
    const bool loaded =
        FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.constData()), FcTrue) &&
        FcConfigBuildFonts(config);
    // A configuration without fonts would leave every text blank.
    const FcFontSet* fonts = loaded ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    const bool current = fonts && fonts->nfont > 0 && FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // being current holds a reference of its own
    return current;
}

}  // namespace tinterra::native
