/*
 * Tests how a platform locale string becomes one of the supported tags. normalizeLocale sets the
 * canonical case, separators, legacy codes and default scripts. matchSupported maps a tag to a
 * supported tag or to nothing, matchLocale adds the en-GB fallback, and resolvePreferredLocales
 * walks a list of preferences. localeFromTag and LocaleId split a tag into its parts and join them
 * again. supportedLocaleTags and languageNames give the fixed tag list and each language's own
 * name.
 */
#include "l10n/locale_resolution.h"

#include <gtest/gtest.h>

#include <set>

#include "qstring_print.h"

namespace tinterra {
namespace {

// A raw input tag and the string expected back.
struct TagCase {
    const char* input;
    const char* expected;
};

// Underscores become hyphens, the language is lower-cased and the region upper-cased. The legacy
// codes iw, in, ji and no are replaced, zh and sr get a default script, and zh's script follows
// the region (TW and MO give Hant, CN gives Hans). An empty tag stays empty.
TEST(NormalizeLocale, GivesTheCanonicalForm) {
    const TagCase cases[] = {
        {"zh_TW", "zh-Hant-TW"},
        {"zh-cn", "zh-Hans-CN"},
        {"zh-hant-hk", "zh-Hant-HK"},
        {"sr", "sr-Cyrl"},
        {"sr-latn-rs", "sr-Latn-RS"},
        {"iw-il", "he-IL"},
        {"no", "nb"},
        {"PT_br", "pt-BR"},
        {"in", "id"},
        {"ji", "yi"},
        {"zh", "zh-Hans"},
        {"zh-MO", "zh-Hant-MO"},
        {"SR_rs", "sr-Cyrl-RS"},
        {"en-us", "en-US"},
        {"DE", "de"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizeLocale(c.input), c.expected) << c.input;
}

// Regional variants collapse onto their language's supported tag. Most English regions go to en-GB
// but CA goes to en-US. pt-BR stays separate while other Portuguese goes to pt-PT. Nynorsk maps to
// nb.
TEST(MatchSupported, MapsTypicalPlatformLocales) {
    const TagCase cases[] = {
        {"en", "en-GB"},      {"en-GB", "en-GB"},        {"en-AU", "en-GB"},   {"en-IE", "en-GB"},
        {"en-US", "en-US"},   {"en-CA", "en-US"},        {"fr-CA", "fr"},      {"fr-FR", "fr"},
        {"pt", "pt-PT"},      {"pt-PT", "pt-PT"},        {"pt-AO", "pt-PT"},   {"pt-BR", "pt-BR"},
        {"no", "nb"},         {"nb-NO", "nb"},           {"nn-NO", "nb"},      {"iw-IL", "he"},
        {"in-ID", "id"},      {"zh-CN", "zh-Hans"},      {"zh-SG", "zh-Hans"}, {"zh-Hans-CN", "zh-Hans"},
        {"zh-TW", "zh-Hant"}, {"zh-HK", "zh-Hant"},      {"zh-MO", "zh-Hant"}, {"sr", "sr-Cyrl"},
        {"sr-RS", "sr-Cyrl"}, {"sr-Latn-RS", "sr-Latn"}, {"EN_us", "en-US"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchSupported(c.input), std::optional<std::string>(c.expected)) << c.input;
}

// Empty input and a bare "-" also match nothing.
TEST(MatchSupported, FindsNothingForUnsupportedLanguagesAndScripts) {
    // A script that the language is not supported with does not fall back to the language alone.
    for (const char* tag : {"de-Latn", "ga-IE", "", "xx", "ja-Latn", "pt-Latn-BR", "-"}) {
        EXPECT_EQ(matchSupported(tag), std::nullopt) << tag;
    }
}

// matchLocale always returns a tag in these cases: anything matchSupported rejects becomes en-GB.
TEST(MatchLocale, FallsBackToBritishEnglish) {
    EXPECT_EQ(matchLocale("ga-IE"), "en-GB");
    EXPECT_EQ(matchLocale(""), "en-GB");
    EXPECT_EQ(matchLocale("de-Latn"), "en-GB");
    EXPECT_EQ(matchLocale("de-AT"), "de");
    EXPECT_EQ(matchLocale("zh_hant"), "zh-Hant");
}

// The first tag in the list that matches wins, so ja-JP beats a later en-US. An empty list, or one
// with no match, gives en-GB.
TEST(ResolvePreferredLocales, TakesTheFirstLocaleThatMatches) {
    EXPECT_EQ(resolvePreferredLocales(std::vector<std::string>{"ga-IE", "de-AT"}), "de");
    EXPECT_EQ(resolvePreferredLocales(std::vector<std::string>{"de-Latn", "fr"}), "fr");
    EXPECT_EQ(resolvePreferredLocales(std::vector<std::string>{}), "en-GB");
    EXPECT_EQ(resolvePreferredLocales(std::vector<std::string>{"ga", "xx-YY"}), "en-GB");
    EXPECT_EQ(resolvePreferredLocales(std::vector<std::string>{"ja-JP", "en-US"}), "ja");
}

// LocaleId holds a language, an optional script and an optional country. ga/IE is skipped, and
// zh/Hant/TW resolves to zh-Hant.
TEST(ResolvePreferredLocales, WritesLocalesAsLanguageScriptCountry) {
    const std::vector<LocaleId> locales{{"ga", std::nullopt, "IE"}, {"zh", "Hant", "TW"}};
    EXPECT_EQ(resolvePreferredLocales(locales), "zh-Hant");
    EXPECT_EQ(resolvePreferredLocales(std::vector<LocaleId>{{"en", std::nullopt, "CA"}}), "en-US");
}

// localeFromTag normalizes first, so sr gains Cyrl and zh_TW gains Hant. A numeric region such as
// 419 is kept as the country.
TEST(LocaleFromTag, SplitsLanguageScriptAndCountry) {
    struct Case {
        const char* tag;
        LocaleId expected;
    };
    const Case cases[] = {
        {"zh-Hant", {"zh", "Hant", std::nullopt}},
        {"pt-BR", {"pt", std::nullopt, "BR"}},
        {"sr", {"sr", "Cyrl", std::nullopt}},
        {"en-US", {"en", std::nullopt, "US"}},
        {"zh_TW", {"zh", "Hant", "TW"}},
        {"es-419", {"es", std::nullopt, "419"}},
        {"de", {"de", std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(localeFromTag(c.tag), c.expected) << c.tag;
}

// There are 38 unique tags, from en-GB to tr. Each one matches itself and survives the round trip
// through localeFromTag(tag).tag().
TEST(SupportedLocaleTags, AreThirtyEightDistinctTagsThatMatchThemselves) {
    const auto& tags = supportedLocaleTags();
    ASSERT_EQ(tags.size(), 38u);
    EXPECT_EQ(tags.front(), "en-GB");
    EXPECT_EQ(tags.back(), "tr");
    EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), 38u);
    for (const std::string& tag : tags) {
        EXPECT_EQ(matchLocale(tag), tag);
        // Each supported locale survives the trip through its locale codes.
        EXPECT_EQ(matchLocale(localeFromTag(tag).tag()), tag);
    }
}

// languageNames follows the order of supportedLocaleTags. languageName returns an unknown tag
// unchanged.
TEST(LanguageNames, NameEverySupportedTagInItsOwnLanguage) {
    const auto& names = languageNames();
    ASSERT_EQ(names.size(), supportedLocaleTags().size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i].first, supportedLocaleTags()[i]);
    EXPECT_EQ(languageName("sr-Latn"), QStringLiteral("Srpski (latinica)"));
    EXPECT_EQ(languageName("sr-Cyrl"), QStringLiteral("Српски (ћирилица)"));
    EXPECT_EQ(languageName("zh-Hant"), QStringLiteral("繁體中文"));
    EXPECT_EQ(languageName("nb"), QStringLiteral("Norsk bokmål"));
    EXPECT_EQ(languageName("xx"), QStringLiteral("xx"));
}

}  // namespace
}  // namespace tinterra
