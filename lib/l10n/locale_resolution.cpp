/*
 * Maps any locale tag from the platform or from settings to one of the supported tags.
 * normalizeLocale puts a tag in canonical form. matchSupported tries the exact tag, then special
 * rules for Norwegian Nynorsk, English regions, scripts and Portuguese, then the bare language.
 * matchLocale and resolvePreferredLocales fall back to British English when nothing matches.
 * localeFromTag splits a normalised tag into LocaleId codes. The tag and name lists are function
 * statics built on first use.
 */
#include "l10n/locale_resolution.h"

#include <algorithm>

namespace tinterra {
namespace {

// Used when nothing matches; fallbackTag gives "en" if this tag is not in the supported list.
const std::string kFallbackTag = "en-GB";

// A linear, case-sensitive search, so the tag must already be normalised.
bool isSupported(std::string_view tag) {
    const auto& tags = supportedLocaleTags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The cast to unsigned char keeps std::tolower and std::toupper defined for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Both "-" and "_" separate. The result always has at least one part, so parts[0] exists even for
// an empty tag, and "en--US" gives an empty middle part.
std::vector<std::string> splitTag(std::string_view tag) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : tag) {
        if (c == '-' || c == '_') {
            parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(std::move(current));
    return parts;
}

// `from` lets callers skip the language; matchSupported passes 0 when the language itself cannot
// collide with the wanted codes.
bool contains(const std::vector<std::string>& parts, std::size_t from,
              std::initializer_list<const char*> any) {
    for (std::size_t i = from; i < parts.size(); ++i) {
        for (const char* wanted : any) {
            if (parts[i] == wanted) return true;
        }
    }
    return false;
}

std::string fallbackTag() {
    return isSupported(kFallbackTag) ? kFallbackTag : "en";
}

std::string joinTag(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '-';
        out += parts[i];
    }
    return out;
}

}  // namespace

const std::vector<std::string>& supportedLocaleTags() {
    static const std::vector<std::string> tags{
        "en-GB",   "en-US",   "de", "fr", "es", "it", "pt-PT", "pt-BR", "nl", "pl",
        "uk",      "ro",      "hu", "el", "sv", "da", "nb",    "fi",    "bg", "hr",
        "sr-Cyrl", "sr-Latn", "ru", "cs", "sk", "ar", "he",    "hi",    "bn", "ur",
        "zh-Hans", "zh-Hant", "ja", "ko", "id", "vi", "th",    "tr"};
    return tags;
}

// The names are written in each language itself, in the order of supportedLocaleTags.
const std::vector<std::pair<std::string, QString>>& languageNames() {
    static const std::vector<std::pair<std::string, QString>> names{
        {"en-GB", QStringLiteral("English (UK)")},
        {"en-US", QStringLiteral("English (US)")},
        {"de", QStringLiteral("Deutsch")},
        {"fr", QStringLiteral("Français")},
        {"es", QStringLiteral("Español")},
        {"it", QStringLiteral("Italiano")},
        {"pt-PT", QStringLiteral("Português (Portugal)")},
        {"pt-BR", QStringLiteral("Português (Brasil)")},
        {"nl", QStringLiteral("Nederlands")},
        {"pl", QStringLiteral("Polski")},
        {"uk", QStringLiteral("Українська")},
        {"ro", QStringLiteral("Română")},
        {"hu", QStringLiteral("Magyar")},
        {"el", QStringLiteral("Ελληνικά")},
        {"sv", QStringLiteral("Svenska")},
        {"da", QStringLiteral("Dansk")},
        {"nb", QStringLiteral("Norsk bokmål")},
        {"fi", QStringLiteral("Suomi")},
        {"bg", QStringLiteral("Български")},
        {"hr", QStringLiteral("Hrvatski")},
        {"sr-Cyrl", QStringLiteral("Српски (ћирилица)")},
        {"sr-Latn", QStringLiteral("Srpski (latinica)")},
        {"ru", QStringLiteral("Русский")},
        {"cs", QStringLiteral("Čeština")},
        {"sk", QStringLiteral("Slovenčina")},
        {"ar", QStringLiteral("العربية")},
        {"he", QStringLiteral("עברית")},
        {"hi", QStringLiteral("हिन्दी")},
        {"bn", QStringLiteral("বাংলা")},
        {"ur", QStringLiteral("اردو")},
        {"zh-Hans", QStringLiteral("简体中文")},
        {"zh-Hant", QStringLiteral("繁體中文")},
        {"ja", QStringLiteral("日本語")},
        {"ko", QStringLiteral("한국어")},
        {"id", QStringLiteral("Bahasa Indonesia")},
        {"vi", QStringLiteral("Tiếng Việt")},
        {"th", QStringLiteral("ไทย")},
        {"tr", QStringLiteral("Türkçe")},
    };
    return names;
}

QString languageName(std::string_view tag) {
    for (const auto& [known, name] : languageNames()) {
        if (known == tag) return name;
    }
    // An unknown tag is shown as written.
    return QString::fromUtf8(tag.data(), static_cast<qsizetype>(tag.size()));
}

// Absent codes are skipped, so {sr, none, RS} gives "sr-RS".
std::string LocaleId::tag() const {
    std::string out = language;
    if (script) out += "-" + *script;
    if (country) out += "-" + *country;
    return out;
}

// Trace: "zh_tw" splits into "zh" and "tw", the region is upper-cased to "TW", and Hant is
// inserted, giving "zh-Hant-TW".
std::string normalizeLocale(std::string_view tag) {
    std::vector<std::string> parts = splitTag(tag);
    std::string& language = parts[0];
    language = lower(language);
    // Legacy and macrolanguage codes are mapped to the codes the supported list uses, for example
    // "no" to "nb".
    if (language == "iw") language = "he";
    if (language == "in") language = "id";
    if (language == "ji") language = "yi";
    if (language == "no") language = "nb";
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Any four-letter subtag is taken as a script and title-cased ("latn" to "Latn"). Every
        // other subtag is upper-cased, so "419" stays as it is.
        if (parts[i].size() == 4) {
            parts[i] = lower(parts[i]);
            parts[i][0] = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[i][0])));
        } else {
            parts[i] = upper(parts[i]);
        }
    }
    // Chinese without a script gets Traditional for Taiwan, Hong Kong and Macao and Simplified
    // otherwise, so plain "zh" becomes "zh-Hans".
    if (parts[0] == "zh" && !contains(parts, 1, {"Hans", "Hant"})) {
        parts.insert(parts.begin() + 1, contains(parts, 1, {"TW", "HK", "MO"}) ? "Hant" : "Hans");
    }
    // Serbian without a script defaults to Cyrillic: "sr-RS" becomes "sr-Cyrl-RS".
    if (parts[0] == "sr" && !contains(parts, 1, {"Latn", "Cyrl"})) parts.insert(parts.begin() + 1, "Cyrl");
    return joinTag(parts);
}

std::optional<std::string> matchSupported(std::string_view tag) {
    const std::string canonical = normalizeLocale(tag);
    if (isSupported(canonical)) return canonical;
    const std::vector<std::string> parts = splitTag(canonical);
    const std::string& language = parts[0];
    // Norwegian Nynorsk is served by Bokmål while only Bokmål is supported.
    if (language == "nn" && !isSupported("nn") && isSupported("nb")) return "nb";
    if (language == "en") {
        // English with US or CA anywhere gives American English; any other English, such as
        // "en-AU" or plain "en", gives British.
        const std::string variant = contains(parts, 0, {"US", "CA"}) ? "en-US" : "en-GB";
        if (isSupported(variant)) return variant;
    }
    const auto script =
        std::find_if(parts.begin(), parts.end(), [](const std::string& p) { return p.size() == 4; });
    // A tag with a script matches only language plus script: "zh-Hant-HK" gives "zh-Hant", and a
    // pair that is not supported gives none without trying the language alone.
    if (script != parts.end()) {
        const std::string withScript = language + "-" + *script;
        if (isSupported(withScript)) return withScript;
        return std::nullopt;
    }
    // "pt-BR" already matched exactly, so any other Portuguese, including plain "pt", gives
    // "pt-PT".
    if (language == "pt") return isSupported("pt-PT") ? std::optional<std::string>("pt-PT") : std::nullopt;
    // The bare language: "de-AT" gives "de".
    if (isSupported(language)) return language;
    return std::nullopt;
}

std::string matchLocale(std::string_view tag) {
    return matchSupported(tag).value_or(fallbackTag());
}

// The first preference that matches wins and later ones are ignored; an empty list gives the
// fallback.
std::string resolvePreferredLocales(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        if (auto match = matchSupported(locale)) return *match;
    }
    return fallbackTag();
}

// Each LocaleId is turned into its tag and matched as text.
std::string resolvePreferredLocales(const std::vector<LocaleId>& locales) {
    std::vector<std::string> tags;
    tags.reserve(locales.size());
    for (const LocaleId& locale : locales) tags.push_back(locale.tag());
    return resolvePreferredLocales(tags);
}

// The script is the first four-letter part and the country the first two- or three-letter part
// after the language, so "zh_tw" gives {zh, Hant, TW} and "es-419" gives country "419".
LocaleId localeFromTag(std::string_view tag) {
    const std::vector<std::string> parts = splitTag(normalizeLocale(tag));
    LocaleId locale{parts[0], std::nullopt, std::nullopt};
    const auto script =
        std::find_if(parts.begin(), parts.end(), [](const std::string& p) { return p.size() == 4; });
    if (script != parts.end()) locale.script = *script;
    const auto country = std::find_if(parts.begin() + 1, parts.end(),
                                      [](const std::string& p) { return p.size() == 2 || p.size() == 3; });
    if (country != parts.end()) locale.country = *country;
    return locale;
}

}  // namespace tinterra
