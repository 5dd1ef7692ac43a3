#include "native/desktop_side.h"

#include "native/image_actions.h"
#include "native/platform_channel_handler.h"

#ifndef Q_OS_WIN
#include "native/font_configuration.h"
#endif

namespace tinterra::native {

bool installDesktopSide(const QString& fontConfiguration) {
    addImageActions();
    registerPlatformChannel();
#ifdef Q_OS_WIN
    Q_UNUSED(fontConfiguration);
    return false;
#else
    // Fontconfig reads its configuration once, at the first text: this comes before any.
    return !qEnvironmentVariableIsSet("FONTCONFIG_FILE") && useFontConfiguration(fontConfiguration);
#endif
}

}  // namespace tinterra::native
