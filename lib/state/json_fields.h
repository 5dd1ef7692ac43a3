#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tinterra {

using Json = nlohmann::ordered_json;

// Largest integer that a JSON number keeps exactly in every reader: 2^53.
inline constexpr std::int64_t maxSafeInteger = 9'007'199'254'740'992;

// Readers for the members of a saved JSON object. An absent member reads like null.

// The integer member `key` when it is an integer within [min, max]; no value otherwise.
std::optional<std::int64_t> integerInRange(const Json& object, std::string_view key, std::int64_t min,
                                           std::int64_t max);

// The member `key` as a real when it is a number (integers too); std::nullopt for null or
// absence. A member of another type gives no value through `ok` = false.
std::optional<double> optionalNumber(const Json& object, std::string_view key, bool& ok);

// The member `key` when it is a text, std::nullopt for null or absence; TypeError otherwise.
std::optional<std::string> optionalText(const Json& object, std::string_view key);

// The member `key`, which must be a text (TypeError otherwise).
std::string requiredText(const Json& object, std::string_view key);

// Fails with a TypeError unless `value` is a JSON object; `what` names it in the message.
void requireObject(const Json& value, std::string_view what);

// A JSON value holding `value`, or null.
Json nullable(const std::optional<std::string>& value);
Json nullable(const std::optional<double>& value);
Json nullable(const std::optional<std::int64_t>& value);

}  // namespace tinterra
