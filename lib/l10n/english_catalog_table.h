#pragma once

#include <array>

namespace tinterra {

// One row of the built-in English messages: either `text`, or the plural forms `one` and `other`.
struct EnglishRow {
    const char* key;
    const char* text;
    const char* one;
    const char* other;
    const char* description;
};

const std::array<EnglishRow, 417>& englishRows();

}  // namespace tinterra
