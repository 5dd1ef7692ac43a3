/*
 * Keeps messages in a vector in their given order, with an index from each key to its position, so
 * find is a lookup and toJson writes entries in that order. fromJson reads a decoded catalogue
 * file leniently, toJson writes the same shape back, and withOverrides returns a copy with some
 * entries replaced. placeholders gives the set of placeholder names in a text.
 */
#include "l10n/message_catalog.h"

#include "l10n/placeholder_scan.h"

namespace tinterra {

MessageCatalog::MessageCatalog(std::vector<MessageEntry> entries) : items(std::move(entries)) {
    index.reserve(items.size());
    // The stored positions stay valid because `items` is not changed after construction.
    for (std::size_t i = 0; i < items.size(); ++i) index.emplace(items[i].key, i);
}

// nlohmann::json stores object keys sorted, so a catalogue read from a file is in key order. A
// missing or non-string text, or an entry that is not an object, gives an empty single text, and
// non-string plural forms are dropped.
MessageCatalog MessageCatalog::fromJson(const nlohmann::json& map) {
    std::vector<MessageEntry> entries;
    entries.reserve(map.size());
    for (const auto& [key, entry] : map.items()) {
        MessageEntry item{key, QString(), std::string()};
        const auto text = entry.find("text");
        if (text != entry.end() && text->is_object()) {
            PluralForms forms;
            for (const auto& [category, form] : text->items()) {
                if (form.is_string()) forms[category] = QString::fromStdString(form.get<std::string>());
            }
            item.text = std::move(forms);
        } else if (text != entry.end() && text->is_string()) {
            item.text = QString::fromStdString(text->get<std::string>());
        }
        const auto description = entry.find("description");
        if (description != entry.end() && description->is_string())
            item.description = description->get<std::string>();
        entries.push_back(std::move(item));
    }
    return MessageCatalog(std::move(entries));
}

const MessageEntry* MessageCatalog::find(std::string_view key) const {
    const auto found = index.find(key);
    return found == index.end() ? nullptr : &items[found->second];
}

nlohmann::ordered_json MessageCatalog::toJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const MessageEntry& entry : items) {
        nlohmann::ordered_json text;
        if (const auto* single = std::get_if<QString>(&entry.text)) {
            text = single->toStdString();
        } else {
            text = nlohmann::ordered_json::object();
            const auto& forms = std::get<PluralForms>(entry.text);
            // Categories in their conventional order rather than alphabetical.
            for (const std::string& category : pluralCategories()) {
                const auto form = forms.find(category);
                if (form != forms.end()) text[category] = form->second.toStdString();
            }
        }
        // ordered_json keeps insertion order, so the file lists keys as the catalogue holds them.
        out[entry.key] = {{"text", std::move(text)}, {"description", entry.description}};
    }
    return out;
}

// Override keys that this catalogue lacks are ignored; the order and the key set stay those of
// this catalogue.
MessageCatalog MessageCatalog::withOverrides(const MessageCatalog& overrides) const {
    std::vector<MessageEntry> entries = items;
    for (MessageEntry& entry : entries) {
        if (const MessageEntry* replacement = overrides.find(entry.key)) entry = *replacement;
    }
    return MessageCatalog(std::move(entries));
}

// The set removes duplicates and sorts, so a text that uses "{n}" twice gives {"n"}.
std::set<std::string> placeholders(const QString& text) {
    std::set<std::string> names;
    for (const PlaceholderSpan& span : scanPlaceholders(text)) names.insert(span.name.toStdString());
    return names;
}

std::set<std::string> placeholders(std::string_view text) {
    // The view is read as UTF-8.
    return placeholders(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace tinterra
