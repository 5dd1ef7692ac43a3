#pragma once

#include <optional>
#include <string>

#include "state/json_fields.h"

namespace tinterra {

// The player's settings, kept in the save's "settings" section.
struct Settings {
    bool sparkle = true;                    // painting effects
    bool numbers = true;                    // palette numbers in the cells
    std::optional<std::string> language{};  // chosen language tag; none follows the system

    // Replaces either flag; the language always stays.
    Settings copyWith(std::optional<bool> newSparkle, std::optional<bool> newNumbers) const;

    // {"sparkle", "numbers", "language"} in this order, a followed system language as null.
    Json toJson() const;
    // Missing or null flags read as true; a language that is not a text reads as none.
    static Settings fromJson(const std::optional<Json>& section);

    bool operator==(const Settings&) const = default;
};

}  // namespace tinterra
