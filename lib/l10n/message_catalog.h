#pragma once

#include <QString>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace tinterra {

// The plural categories a message may give, in their conventional order.
inline const std::vector<std::string>& pluralCategories() {
    static const std::vector<std::string> categories{"zero", "one", "two", "few", "many", "other"};
    return categories;
}

// A message that depends on a count: plural category -> text.
using PluralForms = std::map<std::string, QString>;

// Either one text or a set of plural forms.
using MessageText = std::variant<QString, PluralForms>;

struct MessageEntry {
    std::string key;
    MessageText text;
    std::string description;  // a note for translators; the game never reads it
};

// An immutable message catalogue: entries in their file order with lookup by key.
class MessageCatalog {
public:
    MessageCatalog() = default;
    explicit MessageCatalog(std::vector<MessageEntry> entries);

    // Builds a catalogue from a decoded catalogue file that already passed validCatalog.
    static MessageCatalog fromJson(const nlohmann::json& map);

    const MessageEntry* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const std::vector<MessageEntry>& entries() const { return items; }
    std::size_t size() const { return items.size(); }

    // The catalogue file form: {key: {"text": ..., "description": ...}} in entry order.
    nlohmann::ordered_json toJson() const;

    // A copy in which every entry of `overrides` replaces the entry of the same key.
    MessageCatalog withOverrides(const MessageCatalog& overrides) const;

private:
    // Looks keys up without copying them into a std::string first.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<MessageEntry> items;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index;
};

// The names of the placeholders "{name}" in a message text; braces that do not form one are text.
std::set<std::string> placeholders(std::string_view text);
std::set<std::string> placeholders(const QString& text);

}  // namespace tinterra
