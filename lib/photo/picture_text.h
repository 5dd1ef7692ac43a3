#pragma once

#include <cstdint>
#include <string>

namespace tinterra::photo {

// Longest title kept, in UTF-16 code units (the catalogue's limit for titles).
inline constexpr int kMaxTitleLength = 256;
inline constexpr const char* kFallbackTitle = "My picture";

// `title` as one clean header line: control characters and line separators become spaces, runs of
// whitespace one space, no whitespace at the ends, at most kMaxTitleLength; "My picture" when
// nothing is left.
std::string pictureTitle(const std::string& title);

// Par time like the shipped pictures': a minute to get going plus 1.2 s per painted cell, rounded
// up to ten seconds, at most a day.
std::int64_t parSeconds(int paintedCells);

}  // namespace tinterra::photo
