/*
 * Typed readers for the members of a parsed JSON object, and writers of optional values. Each
 * reader looks the key up through member() and treats an absent member like null. A member of the
 * wrong type is reported in one of three ways: no value, a false flag, or a TypeError whose
 * message quotes the key.
 */
#include "state/json_fields.h"

#include <limits>

#include "platform/errors.h"

namespace tinterra {
namespace {

// Null when the key is absent; nlohmann's find also returns end() when `object` is not an object,
// so arrays and scalars read as having no members.
const Json* member(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

}  // namespace

std::optional<std::int64_t> integerInRange(const Json& object, std::string_view key, std::int64_t min,
                                           std::int64_t max) {
    const Json* value = member(object, key);
    if (value == nullptr) return std::nullopt;
    std::int64_t number = 0;
    // nlohmann keeps non-negative integers as unsigned, so 18446744073709551615 arrives here and
    // is refused rather than wrapped to -1 by the cast.
    if (value->is_number_unsigned()) {
        const auto unsignedNumber = value->get<std::uint64_t>();
        if (unsignedNumber > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        number = static_cast<std::int64_t>(unsignedNumber);
    } else if (value->is_number_integer()) {
        number = value->get<std::int64_t>();
    } else {
        // Reals (even 3.0), booleans and texts are not integers.
        return std::nullopt;
    }
    if (number < min || number > max) return std::nullopt;
    return number;
}

std::optional<double> optionalNumber(const Json& object, std::string_view key, bool& ok) {
    // Set first, so absence and null leave the caller with ok = true.
    ok = true;
    const Json* value = member(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (!value->is_number()) {
        ok = false;
        return std::nullopt;
    }
    return value->get<double>();
}

std::optional<std::string> optionalText(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (!value->is_string()) throw TypeError(quoted(key) + " must be a text or null");
    return value->get<std::string>();
}

std::string requiredText(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (value == nullptr || !value->is_string()) throw TypeError(quoted(key) + " must be a text");
    return value->get<std::string>();
}

void requireObject(const Json& value, std::string_view what) {
    if (!value.is_object()) throw TypeError(std::string(what) + " must be a JSON object");
}

Json nullable(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}
Json nullable(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}
Json nullable(const std::optional<std::int64_t>& value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace tinterra
