#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tinterra {

// The 38 languages and variants the game speaks, in the order of the language list.
const std::vector<std::string>& supportedLocaleTags();

// Each supported tag with its name in its own language, in the order of supportedLocaleTags.
const std::vector<std::pair<std::string, QString>>& languageNames();

// The name of `tag` as the language list shows it; the tag itself when it has no name.
QString languageName(std::string_view tag);

// A locale as codes: language, optional script ("Hant"), optional country ("BR").
struct LocaleId {
    std::string language;
    std::optional<std::string> script;
    std::optional<std::string> country;

    // The codes joined with "-", e.g. "zh-Hant-TW".
    std::string tag() const;
    bool operator==(const LocaleId&) const = default;
};

// The canonical form of a tag: "-" separators, lower-case language, title-case script,
// upper-case region, legacy codes replaced, the script of Chinese and Serbian made explicit.
std::string normalizeLocale(std::string_view tag);

// The supported tag that `tag` stands for, or none.
std::optional<std::string> matchSupported(std::string_view tag);

// The supported tag that `tag` stands for, British English when none does.
std::string matchLocale(std::string_view tag);

// The first of the platform's preferred locales, in order, that matches a supported tag;
// British English when none does.
std::string resolvePreferredLocales(const std::vector<std::string>& locales);
std::string resolvePreferredLocales(const std::vector<LocaleId>& locales);

LocaleId localeFromTag(std::string_view tag);

}  // namespace tinterra
