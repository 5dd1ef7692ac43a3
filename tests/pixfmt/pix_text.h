#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pixfmt/exception.h"
#include "pixfmt/parser.h"

namespace pixfmt::testing {

// A valid 2 x 2 picture with two colours. Line 1 is "PIX 1", the header takes lines 2 to 8,
// line 9 is blank and the body starts on line 10.
inline constexpr int kFirstBodyLine = 10;
inline const std::vector<std::pair<std::string, std::string>> kDefaultHeader = {
    {"id", "cat"},
    {"title", "Cat"},
    {"category", "animals"},
    {"size", "2 2"},
    {"palette", "#FF0000 #00FF00"},
    {"frames", "1"},
    {"par", "30"},
};
inline constexpr std::string_view kDefaultBody = "01\n.1\n";

struct HeaderChange {
    std::string key;
    std::optional<std::string> value;  // nothing: drop the key
};

// The default picture with header values replaced in place (so line numbers stay), added at the
// end of the header, or dropped; and with its own body.
inline std::string pixText(const std::vector<HeaderChange>& changes = {},
                           std::string_view body = kDefaultBody) {
    std::vector<std::pair<std::string, std::string>> header = kDefaultHeader;
    for (const HeaderChange& change : changes) {
        auto it = header.begin();
        while (it != header.end() && it->first != change.key) ++it;
        if (!change.value) {
            if (it != header.end()) header.erase(it);
        } else if (it != header.end()) {
            it->second = *change.value;
        } else {
            header.emplace_back(change.key, *change.value);
        }
    }
    std::string text = "PIX 1\n";
    for (const auto& [key, value] : header) text += key + " " + value + "\n";
    text += "\n";
    text += body;
    return text;
}

// The error that parsing `text` reports; a parse that succeeds is a test failure.
inline PixFormatException parseError(std::string_view text) {
    try {
        parsePix(text);
    } catch (const PixFormatException& error) {
        return error;
    }
    return PixFormatException("<parsed without error>", -1);
}

}  // namespace pixfmt::testing
