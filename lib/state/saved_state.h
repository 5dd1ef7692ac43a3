#pragma once

#include <QByteArray>

#include "state/bounded_json.h"

namespace tinterra {

// "state.json" is read within these: the save is a few levels deep, and its largest object is
// the progress map with one member per picture ever played.
inline constexpr JsonLimits kSaveJsonLimits{.maxDepth = 32, .maxObjectMembers = 100'000};

// Decodes the bytes of "state.json": UTF-8 JSON within kSaveJsonLimits, one object whose
// "version" is 1 and whose "sections" is an object, else FormatError "Unsupported saved data";
// then validateSavedState. Returns the sections.
Json decodeSavedSections(const QByteArray& bytes);

// Fails when a known section of a save is malformed, so that the save counts as damaged:
// "progress" must read as a ProgressState, "settings" needs boolean "sparkle" and "numbers"
// ("Invalid saved settings"), "dailySelection" a valid day key "date" and a non-empty text "id"
// ("Invalid daily selection"). A known section that is not an object is a TypeError.
void validateSavedState(const Json& sections);

}  // namespace tinterra
