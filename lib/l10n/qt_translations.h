#pragma once

#include <string_view>

namespace tinterra {

// Makes Qt's own texts (standard dialog buttons, context menus) follow `localeTag` where Qt
// ships a translation for it, and English otherwise; replaces the translation installed by an
// earlier call. Needs a QCoreApplication. Returns whether a translation is now installed.
bool installQtTranslations(std::string_view localeTag);

}  // namespace tinterra
