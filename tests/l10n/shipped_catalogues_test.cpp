// The catalogue files that ship in assets/l10n, checked through the game's own loader and rules:
// a file the game would reject silently turns its language into English, and a plural form the
// language's rule asks for but the file lacks silently shows the "other" form.
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "l10n/catalog_validation.h"
#include "l10n/english_catalog.h"
#include "l10n/locale_resolution.h"
#include "l10n/localizations_loader.h"
#include "qstring_print.h"

namespace tinterra {
namespace {

// The repository's assets folder, whose l10n/ the game lays out beside the program unchanged.
std::filesystem::path assetsRoot() {
    return std::filesystem::path(qEnvironmentVariable("TINTERRA_SOURCE_DIR").toStdString()) / "assets";
}

std::string fileOf(const std::string& tag) {
    return "assets/l10n/" + tag + ".json";
}

// The tags of the shipped catalogue files, taken from their names.
std::vector<std::string> shippedTags() {
    std::vector<std::string> tags;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(assetsRoot() / "l10n", error)) {
        if (file.path().extension() == ".json") tags.push_back(file.path().stem().string());
    }
    std::sort(tags.begin(), tags.end());
    return tags;
}

// Why the game would not use the file of `tag`: unreadable, not JSON, or the first broken rule.
std::string problemWith(const std::string& tag) {
    std::ifstream in(assetsRoot() / "l10n" / (tag + ".json"), std::ios::binary);
    if (!in) return "the file cannot be read";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const auto problem = catalogProblem(nlohmann::json::parse(bytes), tag);
        return problem ? *problem : "no rule is broken, yet the loader fell back to English";
    } catch (const nlohmann::json::exception& e) {
        return std::string("not valid JSON: ") + e.what();
    }
}

TEST(ShippedCatalogues, ThereIsOneFileForEverySupportedLanguageAndNoOther) {
    std::vector<std::string> expected;
    for (const std::string& tag : supportedLocaleTags()) {
        if (tag != "en-GB" && tag != "en-US") expected.push_back(tag);  // built into the game
    }
    std::sort(expected.begin(), expected.end());
    // A file under any other name is never loaded; a missing one leaves its language in English.
    EXPECT_EQ(shippedTags(), expected);
}

class ShippedCatalogue : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedCatalogue, LoadsAsItsOwnLanguage) {
    const std::string& tag = GetParam();
    SCOPED_TRACE(fileOf(tag));
    const GameLocalizations l10n = loadGameLocalizations(tag, assetsRoot());
    EXPECT_EQ(l10n.localeTag(), tag) << fileOf(tag) << " is rejected: " << problemWith(tag);
}

TEST_P(ShippedCatalogue, GivesSuffixedPictureIdsTheTitleOfTheirPicture) {
    const std::string& tag = GetParam();
    SCOPED_TRACE(fileOf(tag));
    const GameLocalizations l10n = loadGameLocalizations(tag, assetsRoot());
    ASSERT_EQ(l10n.localeTag(), tag) << fileOf(tag) << " is rejected: " << problemWith(tag);
    const std::string prefix = "picture.", suffix = "-e32-v1";
    for (const MessageEntry& entry : englishCatalog().entries()) {
        const std::string& key = entry.key;
        if (key.rfind(prefix, 0) != 0 || !key.ends_with(suffix)) continue;
        const std::string id = key.substr(prefix.size());
        const std::string base = id.substr(0, id.size() - suffix.size());
        EXPECT_EQ(l10n.picture(id, {}), l10n.picture(base, {}))
            << fileOf(tag) << ": " << id << " and " << base;
    }
}

// Every plural message, rendered for these counts, must use the form that the language's CLDR
// rule names for the count, or a form the file gives for exactly that count ("zero" for 0, "one"
// for 1, "two" for 2, which the game prefers). Falling back to "other" is only right where the
// rule says "other".
TEST_P(ShippedCatalogue, ShowsEveryCountInAFormTheFileGives) {
    const std::string& tag = GetParam();
    SCOPED_TRACE(fileOf(tag));
    const GameLocalizations l10n = loadGameLocalizations(tag, assetsRoot());
    ASSERT_EQ(l10n.localeTag(), tag) << fileOf(tag) << " is rejected: " << problemWith(tag);

    std::string icuName = tag;
    std::replace(icuName.begin(), icuName.end(), '-', '_');
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(icuName.c_str()), status));
    ASSERT_TRUE(U_SUCCESS(status) && rules) << "ICU has no plural rules for " << icuName;

    const char* exactCategory[] = {"zero", "one", "two"};
    for (const MessageEntry& english : englishCatalog().entries()) {
        if (!std::holds_alternative<PluralForms>(english.text)) continue;
        const auto& forms = std::get<PluralForms>(l10n.catalog().find(english.key)->text);
        for (const int count : {0, 1, 2, 3, 5, 11, 21, 22, 101}) {
            std::string ruleCategory;
            rules->select(count).toUTF8String(ruleCategory);
            std::string category = ruleCategory;
            if (count <= 2 && forms.count(exactCategory[count])) category = exactCategory[count];
            const auto form = forms.find(category);
            if (form == forms.end()) {
                ADD_FAILURE() << fileOf(tag) << ": \"" << english.key << "\" for " << count << " needs the \""
                              << category << "\" form, which the file lacks";
                continue;
            }
            // The chosen form alone, filled in by the same code that fills every message.
            const GameLocalizations alone(tag,
                                          std::make_shared<const MessageCatalog>(
                                              std::vector<MessageEntry>{{english.key, form->second, ""}}));
            const QVariantMap values{{"count", count}};
            EXPECT_EQ(l10n.text(english.key, values, count), alone.text(english.key, values))
                << fileOf(tag) << ": \"" << english.key << "\" for " << count << " should read in the \""
                << category << "\" form (CLDR: \"" << ruleCategory << "\")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, ShippedCatalogue, ::testing::ValuesIn(shippedTags()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace tinterra
