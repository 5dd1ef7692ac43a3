/*
 * Checks a translated message catalogue in JSON against the English one and reports the first
 * problem found as text. Every English key must be present, and no other key may appear. Each
 * entry must then have text of the matching shape, and plural entries must carry every category
 * the language needs and no unknown category. Every form must be non-blank and use exactly the
 * English placeholders. Entries are checked in English entry order, and checking stops at the
 * first failure.
 */
#include "l10n/catalog_validation.h"

#include <algorithm>

#include "l10n/english_catalog.h"
#include "l10n/locale_resolution.h"

namespace tinterra {
namespace {

std::string join(const std::set<std::string>& names) {
    std::string out;
    // Example: the set {count, name} gives "{count}, {name}", and an empty set gives "none".
    for (const std::string& name : names) out += (out.empty() ? "{" : ", {") + name + "}";
    return out.empty() ? "none" : out;
}

std::set<std::string> expectedPlaceholders(const MessageText& text) {
    if (const auto* single = std::get_if<QString>(&text)) return placeholders(*single);
    std::set<std::string> names;
    // A plural English entry expects the union of the placeholders of all its forms, so every
    // translated form must contain each of them, even one that only some English forms use.
    for (const auto& [category, form] : std::get<PluralForms>(text)) names.merge(placeholders(form));
    return names;
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Checks one form (the text itself, or one plural category) of the entry `key`.
std::optional<std::string> formProblem(const std::string& where, const nlohmann::json& form,
                                       const std::set<std::string>& expected) {
    if (!form.is_string()) return where + ": the text is not a string";
    const QString text = QString::fromStdString(form.get<std::string>());
    // Text made only of white space counts as blank, because QString::trimmed removes it.
    if (text.trimmed().isEmpty()) return where + ": the text is blank";
    const std::set<std::string> found = placeholders(text);
    // Missing placeholders are reported before extra ones, and because the sets are ordered, the
    // alphabetically first name in each case is the one reported.
    for (const std::string& name : expected) {
        if (!found.count(name)) return where + ": the placeholder {" + name + "} is missing";
    }
    for (const std::string& name : found) {
        if (!expected.count(name)) {
            return where + ": the placeholder {" + name +
                   "} is not in the English text (allowed: " + join(expected) + ")";
        }
    }
    return std::nullopt;
}

std::optional<std::string> entryProblem(const MessageEntry& english, const nlohmann::json& entry,
                                        const std::string& language) {
    const std::string key = inQuotes(english.key);
    if (!entry.is_object()) return key + ": the entry is not an object";
    const auto text = entry.find("text");
    if (text == entry.end() || !(text->is_string() || text->is_object())) {
        return key + ": \"text\" is missing or neither a string nor a plural object";
    }
    const std::set<std::string> expected = expectedPlaceholders(english.text);
    if (std::holds_alternative<PluralForms>(english.text)) {
        if (!text->is_object())
            return key + ": the English text is plural, so \"text\" must be a plural object";
        // Required categories are checked before unknown keys, and both are checked before the
        // content of any form.
        for (const std::string& category : requiredPluralCategories(language)) {
            if (!text->contains(category)) {
                return key + ": the plural category \"" + category + "\" that \"" + language +
                       "\" needs is missing";
            }
        }
        // A known category beyond the required ones, such as "few" for a language that needs only
        // "one" and "other", passes.
        for (const auto& [category, form] : text->items()) {
            const auto& known = pluralCategories();
            if (std::find(known.begin(), known.end(), category) == known.end()) {
                return key + ": \"" + category + "\" is not a plural category";
            }
        }
        for (const auto& [category, form] : text->items()) {
            if (auto problem = formProblem(key + " (" + category + ")", form, expected)) return problem;
        }
        return std::nullopt;
    }
    if (!text->is_string()) return key + ": the English text is not plural, so \"text\" must be a string";
    return formProblem(key, *text, expected);
}

}  // namespace

const std::vector<std::string>& requiredPluralCategories(std::string_view language) {
    // Each list is built once on first use and returned by reference, so a caller may keep the
    // reference.
    static const std::vector<std::string> arabic{"zero", "one", "two", "few", "many", "other"};
    static const std::vector<std::string> slavic{"one", "few", "many", "other"};
    static const std::vector<std::string> southSlavic{"one", "few", "other"};
    static const std::vector<std::string> romance{"one", "many", "other"};
    static const std::vector<std::string> hebrew{"one", "two", "other"};
    static const std::vector<std::string> otherOnly{"other"};
    static const std::vector<std::string> oneOther{"one", "other"};
    const auto is = [&](std::initializer_list<std::string_view> languages) {
        return std::find(languages.begin(), languages.end(), language) != languages.end();
    };
    if (language == "ar") return arabic;
    if (is({"ru", "uk", "pl", "cs", "sk"})) return slavic;
    if (is({"sr", "hr", "ro"})) return southSlavic;
    if (is({"fr", "pt", "es", "it"})) return romance;
    if (language == "he") return hebrew;
    if (is({"zh", "ja", "ko", "id", "vi", "th"})) return otherOnly;
    return oneOther;  // Turkish and every other language
}

std::optional<std::string> catalogProblem(const nlohmann::json& map, std::string_view tag) {
    if (!map.is_object()) return std::string("the top level is not an object");
    const MessageCatalog& english = englishCatalog();
    for (const MessageEntry& entry : english.entries()) {
        if (!map.contains(entry.key)) return inQuotes(entry.key) + ": the key is missing";
    }
    // Every English key is known to be present at this point, so equal sizes mean there are no
    // extra keys and the scan for them is skipped.
    if (map.size() != english.size()) {
        for (const auto& [key, entry] : map.items()) {
            if (!english.contains(key)) return inQuotes(key) + ": the key is not in the English catalogue";
        }
    }
    const std::string normalised = normalizeLocale(tag);
    // The part of the normalised tag before the first hyphen chooses the plural rules; with no
    // hyphen, find gives npos and substr takes the whole tag.
    const std::string language = normalised.substr(0, normalised.find('-'));
    for (const MessageEntry& entry : english.entries()) {
        // map.at cannot throw here, because every English key was checked above.
        if (auto problem = entryProblem(entry, map.at(entry.key), language)) return problem;
    }
    return std::nullopt;
}

bool validCatalog(const nlohmann::json& map, std::string_view tag) {
    return !catalogProblem(map, tag).has_value();
}

}  // namespace tinterra
