/*
 * Parses JSON through the library's SAX interface into an ordered tree while bounding nesting
 * depth and the member count of each object. BoundedBuilder receives each event, places values
 * through a stack of open containers, and returns false at the first limit crossed, which stops
 * the parser. parseBoundedJson then turns any recorded problem into a ParsedJson with a null
 * value. Small objects find repeated keys by scanning, larger ones through a hash index.
 */
#include "state/bounded_json.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tinterra {
namespace {

using Members = Json::object_t::Container;

// Builds the tree from the parser's events with an explicit stack, refusing the first event that
// goes past a limit (the parser then stops at once).
class BoundedBuilder {
public:
    explicit BoundedBuilder(const JsonLimits& bounds) : limits(bounds) {}

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return place(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return place(Json(value)); }
    bool string(Json::string_t& value) { return place(Json(std::move(value))); }
    // Binary values are refused as malformed.
    bool binary(Json::binary_t&) { return refuse(JsonProblem::malformed); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& name) {
        // Key events come only inside an object, so the top of the stack is that object.
        Open& top = stack.back();
        // Repeated keys count too: with the default limit, the 1025th key event is refused even if
        // most are duplicates.
        if (++top.keys > limits.maxObjectMembers) return refuse(JsonProblem::tooManyMembers);
        Members& members = top.node->get_ref<Json::object_t&>();
        if (const std::optional<std::size_t> found = top.find(members, name)) {
            // The old value is cleared, and the next value event overwrites it in its original
            // position.
            slot = &members[*found].second;  // a repeated key: first place, last value
            *slot = nullptr;
            return true;
        }
        // A new key is appended with a null placeholder, and slot then points at it for the value
        // that follows.
        members.emplace_back(std::move(name), nullptr);
        top.remember(members);
        slot = &members.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return refuse(JsonProblem::malformed);
    }

    ParsedJson result(bool parsed) {
        // A false result with no reason recorded counts as malformed.
        if (!parsed && problem == JsonProblem::none) problem = JsonProblem::malformed;
        if (problem != JsonProblem::none) return ParsedJson{Json(), problem};
        return ParsedJson{std::move(root), JsonProblem::none};
    }

private:
    // An object or array being filled. Small objects find repeated keys by looking; larger ones
    // keep an index by hash so that a flood of keys costs linear time.
    struct Open {
        Json* node;
        std::size_t keys = 0;
        std::unique_ptr<std::unordered_multimap<std::size_t, std::size_t>> index;

        static constexpr std::size_t kLookThrough = 16;

        std::optional<std::size_t> find(const Members& members, const std::string& name) const {
            if (!index) {
                for (std::size_t at = 0; at < members.size(); ++at) {
                    if (members[at].first == name) return at;
                }
                return std::nullopt;
            }
            // Hashes can collide, so each candidate's name is compared as well.
            const auto [first, last] = index->equal_range(std::hash<std::string>{}(name));
            for (auto it = first; it != last; ++it) {
                if (members[it->second].first == name) return it->second;
            }
            return std::nullopt;
        }

        void remember(const Members& members) {
            // Past 16 members the index is built from all existing members, then gains one entry
            // per new key.
            if (!index && members.size() > kLookThrough) {
                index = std::make_unique<std::unordered_multimap<std::size_t, std::size_t>>();
                for (std::size_t at = 0; at < members.size(); ++at)
                    index->emplace(std::hash<std::string>{}(members[at].first), at);
            } else if (index) {
                index->emplace(std::hash<std::string>{}(members.back().first), members.size() - 1);
            }
        }
    };

    bool refuse(JsonProblem reason) {
        // Only the first problem is kept; the parser stops at the first false anyway.
        if (problem == JsonProblem::none) problem = reason;
        return false;
    }

    // Puts a value where the parser is: the root, the next array element or the last key's value.
    Json* put(Json&& value) {
        // With no open container, the value is the whole document.
        if (stack.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& container = *stack.back().node;
        if (container.is_array()) {
            auto& elements = container.get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *slot = std::move(value);
        // Inside an object the value goes to the slot the last key event set.
        return slot;
    }

    bool place(Json&& value) {
        put(std::move(value));
        return true;
    }

    bool open(Json&& empty) {
        // Depth counts open containers: with maxDepth 32 the 33rd nested opening is refused.
        if (static_cast<int>(stack.size()) >= limits.maxDepth) return refuse(JsonProblem::tooDeep);
        // The node points into its parent's storage; it stays valid because the parent gains no
        // elements until this container closes.
        stack.push_back(Open{put(std::move(empty)), 0, nullptr});
        return true;
    }

    bool close() {
        stack.pop_back();
        return true;
    }

    const JsonLimits& limits;
    Json root;
    std::vector<Open> stack;
    Json* slot = nullptr;
    JsonProblem problem = JsonProblem::none;
};

}  // namespace

ParsedJson parseBoundedJson(std::string_view text, const JsonLimits& limits) {
    BoundedBuilder builder(limits);
    // The builder's return values decide whether the parser goes on after each event.
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.result(parsed);
}

}  // namespace tinterra
