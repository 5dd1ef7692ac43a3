/*
 * Reads one catalogue picture record from JSON into a PictureMeta, writes it back, and grades the
 * picture's difficulty by its size. fromJson reads every key through the small readers below. Each
 * reader looks the key up, checks its JSON type and throws TypeError naming the key and the kind
 * of value expected. The batch id comes from the caller rather than the record, so toJson leaves
 * it out and writes replacesId as null when it is absent.
 */
#include "catalogue/picture_meta.h"

#include <algorithm>
#include <limits>

#include "platform/errors.h"

namespace tinterra {
namespace {

// A missing key and a mistyped key give different messages; both name the key and the kind
// expected, as in: Picture record is missing "id" (a text).
const Json& member(const Json& json, const char* key, const char* expected) {
    const auto found = json.find(key);
    if (found == json.end()) {
        throw TypeError(std::string("Picture record is missing \"") + key + "\" (" + expected + ")");
    }
    return *found;
}

[[noreturn]] void wrongType(const char* key, const char* expected) {
    throw TypeError(std::string("Picture record \"") + key + "\" must be " + expected);
}

std::string text(const Json& json, const char* key) {
    const Json& value = member(json, key, "a text");
    if (!value.is_string()) wrongType(key, "a text");
    return value.get<std::string>();
}

// Accepts any JSON integer that fits int64. An unsigned value above the int64 maximum, such as
// 2^63, is rejected rather than wrapped to a negative number, and a float such as 3.0 fails
// is_number_integer and is rejected too.
std::int64_t integer(const Json& json, const char* key) {
    const Json& value = member(json, key, "an integer");
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            wrongType(key, "an integer");
        }
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (!value.is_number_integer()) wrongType(key, "an integer");
    return value.get<std::int64_t>();
}

}  // namespace

PictureMeta PictureMeta::fromJson(const std::string& batchId, const Json& json) {
    if (!json.is_object()) throw TypeError("Picture record must be an object");
    PictureMeta meta;
    meta.id = text(json, "id");
    meta.batchId = batchId;
    meta.title = text(json, "title");
    meta.category = text(json, "category");
    const Json& tags = member(json, "tags", "a list of texts");
    if (!tags.is_array()) wrongType("tags", "a list of texts");
    for (const Json& tag : tags) {
        if (!tag.is_string()) wrongType("tags", "a list of texts");
        meta.tags.push_back(tag.get<std::string>());
    }
    meta.width = integer(json, "width");
    meta.height = integer(json, "height");
    meta.colours = integer(json, "colours");
    meta.cells = integer(json, "cells");
    meta.frames = integer(json, "frames");
    meta.fps = integer(json, "fps");
    const Json& animated = member(json, "animated", "a boolean");
    if (!animated.is_boolean()) wrongType("animated", "a boolean");
    meta.animated = animated.get<bool>();
    meta.par = integer(json, "par");
    // replacesId alone may be absent: a missing key or null leaves it empty, and any other value
    // that is not a text throws.
    if (const auto replaces = json.find("replacesId"); replaces != json.end() && !replaces->is_null()) {
        if (!replaces->is_string()) wrongType("replacesId", "a text or null");
        meta.replacesId = replaces->get<std::string>();
    }
    return meta;
}

Json PictureMeta::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["title"] = title;
    json["category"] = category;
    json["tags"] = tags;
    json["width"] = width;
    json["height"] = height;
    json["colours"] = colours;
    json["cells"] = cells;
    json["frames"] = frames;
    json["fps"] = fps;
    json["animated"] = animated;
    json["par"] = par;
    json["replacesId"] = replacesId ? Json(*replacesId) : Json(nullptr);
    return json;
}

// Grades by the longer side. For example, 32×20 is easy, 100×40 gets no tag, 200×64 is medium, and
// 256 or more is hard; PictureTile shows a colour count when there is no tag.
std::optional<std::string> PictureMeta::difficultyTag() const {
    const std::int64_t longer = std::max(width, height);
    if (longer <= 32) return "easy";
    if (longer < 128) return std::nullopt;
    if (longer < 256) return "medium";
    return "hard";
}

// This is the same test as the easy branch of difficultyTag, so the two must change together.
bool PictureMeta::isEasy() const {
    return std::max(width, height) <= 32;
}

}  // namespace tinterra
