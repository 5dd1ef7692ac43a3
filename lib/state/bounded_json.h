#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tinterra {

using Json = nlohmann::ordered_json;

// How much structure JSON from outside the program (the content service, files on disk) may
// have. Copying, writing and destroying a tree recurse once per level, so depth is bounded
// while parsing; objects keep their key order, so each one's size is bounded too.
struct JsonLimits {
    int maxDepth = 32;
    std::size_t maxObjectMembers = 1024;
};

enum class JsonProblem { none, malformed, tooDeep, tooManyMembers };

struct ParsedJson {
    Json value;  // null unless problem is none
    JsonProblem problem = JsonProblem::none;
};

// Parses UTF-8 JSON text and stops at the first byte that breaks the limits. The work is linear
// in the text: keys are inserted without the ordered object's linear search, duplicate keys
// keep their first place and their last value, as the ordinary parser does.
ParsedJson parseBoundedJson(std::string_view text, const JsonLimits& limits);

}  // namespace tinterra
