/*
 * Converts the player's settings to and from the save's JSON section and makes edited copies;
 * reading falls back to the defaults one field at a time, so a partial or damaged section still
 * gives usable settings.
 */
#include "state/settings.h"

namespace tinterra {
namespace {

bool flag(const Json& section, const char* key) {
    const auto found = section.find(key);
    // A flag is false only when the key holds a boolean false; a missing key, a null or a value of
    // another type all read as true.
    return found == section.end() || !found->is_boolean() || found->get<bool>();
}

}  // namespace

Settings Settings::copyWith(std::optional<bool> newSparkle, std::optional<bool> newNumbers) const {
    return Settings{newSparkle.value_or(sparkle), newNumbers.value_or(numbers), language};
}

Json Settings::toJson() const {
    Json json = Json::object();
    json["sparkle"] = sparkle;
    json["numbers"] = numbers;
    json["language"] = nullable(language);
    return json;
}

Settings Settings::fromJson(const std::optional<Json>& section) {
    Settings settings;
    if (!section) return settings;
    settings.sparkle = flag(*section, "sparkle");
    settings.numbers = flag(*section, "numbers");
    const auto language = section->find("language");
    if (language != section->end() && language->is_string()) settings.language = language->get<std::string>();
    return settings;
}

}  // namespace tinterra
