#pragma once

#include <memory>
#include <string>

#include "l10n/message_catalog.h"

namespace tinterra {

// The built-in catalogue, English with British spelling; its key set is the key set of every
// catalogue file.
const MessageCatalog& englishCatalog();

// The built-in catalogues as shared values for GameLocalizations (they live as long as the program).
std::shared_ptr<const MessageCatalog> sharedEnglishCatalog();
std::shared_ptr<const MessageCatalog> sharedAmericanCatalog();

// The four entries that differ in American English.
const MessageCatalog& americanOverrides();

// The English catalogue with the American entries in place.
const MessageCatalog& americanCatalog();

// The English catalogue as a catalogue file (UTF-8 JSON), the starting point of a translation.
std::string catalogTemplate();

}  // namespace tinterra
