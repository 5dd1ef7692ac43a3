/*
 * Tests loadGameLocalizations, which matches a platform locale to a supported tag and, unless the
 * tag is a built-in English variant, reads and validates that tag's catalogue from the given
 * assets root. A missing or rejected file gives tag "en" with English texts and English number
 * formatting. Only an accepted right-to-left catalogue makes rtl() true. test::AssetsFolder gives
 * each case its own root, and write() stores a catalogue under a tag.
 */
#include "l10n/localizations_loader.h"

#include <gtest/gtest.h>

#include "catalog_fixtures.h"
#include "qstring_print.h"

namespace tinterra {
namespace {

using nlohmann::json;

// The isolate markers expected around numeric values.
const QString LRI = QStringLiteral("\u2066");
const QString PDI = QStringLiteral("\u2069");

// With no files at all, en-US and en-GB still load with their own spelling, and an unsupported
// locale such as ga-IE gets en-GB.
TEST(LoadGameLocalizations, EnglishVariantsAreBuiltIn) {
    const test::AssetsFolder assets;  // no files at all
    const struct {
        const char* platformLocale;
        const char* localeTag;
        QString palette;
    } cases[] = {
        {"en-CA", "en-US", "Color " + LRI + "3" + PDI},  {"en_us", "en-US", "Color " + LRI + "3" + PDI},
        {"en-AU", "en-GB", "Colour " + LRI + "3" + PDI}, {"en", "en-GB", "Colour " + LRI + "3" + PDI},
        {"ga-IE", "en-GB", "Colour " + LRI + "3" + PDI},
    };
    for (const auto& c : cases) {
        const GameLocalizations l10n = loadGameLocalizations(c.platformLocale, assets.root());
        EXPECT_EQ(l10n.localeTag(), c.localeTag) << c.platformLocale;
        EXPECT_EQ(l10n.text("common.palette_a11y", {{"number", 3}}), c.palette) << c.platformLocale;
        // The fallback is the shared English catalogue itself, checked by address.
        EXPECT_EQ(&l10n.fallbackCatalog(), &englishCatalog());
    }
    // en-US spells its plural forms its own way too.
    EXPECT_EQ(loadGameLocalizations("en-CA", assets.root()).text("common.colours", {{"count", 2}}, 2),
              LRI + "2" + PDI + " colors");
}

// de-AT resolves to de. The file supplies texts, plurals, picture titles and tag labels, and
// numbers use German grouping and the decimal comma.
TEST(LoadGameLocalizations, UsesAValidCatalogueFile) {
    const test::AssetsFolder assets;
    assets.write("de", test::germanCatalogue());
    const GameLocalizations de = loadGameLocalizations("de-AT", assets.root());
    EXPECT_EQ(de.localeTag(), "de");
    EXPECT_EQ(de.text("common.palette_a11y", {{"number", 1234}}), "Farbe " + LRI + "1.234" + PDI);
    EXPECT_EQ(de.text("common.colours", {{"count", 1}}, 1), LRI + "1" + PDI + " Farbe");
    EXPECT_EQ(de.picture("p20261023-017-e32-v1", "x"), "Murmelbahn");
    EXPECT_EQ(de.tagLabel("cute"), QStringLiteral("süß"));
    EXPECT_EQ(de.number(1234.5), "1.234,5");
    EXPECT_FALSE(de.rtl());
}

// Every rejection gives plain "en", not de or en-GB. An accepted file must be a UTF-8 JSON object
// with exactly the English key set and no blank text.
TEST(LoadGameLocalizations, FallsBackToEnglishForAnyFaultyFile) {
    json missingKey = test::germanCatalogue();
    missingKey.erase("settings.done");
    json extraKey = test::germanCatalogue();
    extraKey["settings.extra"] = {{"text", "Extra"}};
    json blankText = test::germanCatalogue();
    blankText["settings.done"]["text"] = "   ";
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"lacks one key", missingKey.dump()},
        {"has one key too many", extraKey.dump()},
        {"has a blank text", blankText.dump()},
        {"is malformed JSON", test::germanCatalogue().dump().substr(0, 500)},
        {"is a JSON array", "[]"},
        {"is not UTF-8", "{\"common.retry\": {\"text\": \"\xff\"}}"},
        {"is empty", ""},
    };
    // Each file gets a fresh folder, so no earlier case can leave a file behind.
    for (const auto& file : files) {
        const test::AssetsFolder assets;
        assets.write("de", file.bytes);
        const GameLocalizations l10n = loadGameLocalizations("de", assets.root());
        EXPECT_EQ(l10n.localeTag(), "en") << file.name;
        EXPECT_EQ(l10n.text("common.palette_a11y", {{"number", 1234}}), "Colour " + LRI + "1,234" + PDI)
            << file.name;
        EXPECT_EQ(l10n.text("settings.done"), "Done") << file.name;
        EXPECT_EQ(l10n.number(1234.5), "1,234.5") << file.name;
    }
    // A root with no file at all falls back the same way.
    const test::AssetsFolder empty;
    EXPECT_EQ(loadGameLocalizations("de", empty.root()).localeTag(), "en");
}

TEST(LoadGameLocalizations, RightToLeftOnlyWithAValidArabicCatalogue) {
    json arabic = test::englishTemplate();
    // Copies the English template and gives every plural message all six categories, each filled
    // with its "other" text.
    for (auto& [key, entry] : arabic.items()) {
        if (entry["text"].is_object()) {
            const std::string other = entry["text"]["other"];
            for (const char* category : {"zero", "one", "two", "few", "many", "other"})
                entry["text"][category] = other;
        }
    }
    const test::AssetsFolder good;
    good.write("ar", arabic);
    const GameLocalizations ar = loadGameLocalizations("ar-EG", good.root());
    EXPECT_EQ(ar.localeTag(), "ar");
    EXPECT_TRUE(ar.rtl());
    EXPECT_EQ(ar.number(12), QStringLiteral("١٢"));

    const test::AssetsFolder bad;
    bad.write("ar", test::englishTemplate());  // lacks the Arabic plural categories
    // With the Arabic file rejected, the layout stays left-to-right and the digits stay Latin.
    const GameLocalizations fallback = loadGameLocalizations("ar", bad.root());
    EXPECT_EQ(fallback.localeTag(), "en");
    EXPECT_FALSE(fallback.rtl());
    EXPECT_EQ(fallback.number(12), "12");
}

// The file is chosen by the matched tag, so zh_TW and zh-Hant-HK both read the file written under
// zh-Hant.
TEST(LoadGameLocalizations, LoadsTheFileOfTheMatchedTag) {
    const test::AssetsFolder assets;
    json chinese = test::englishTemplate();
    // One text is changed so the test can tell this file's text apart from the English fallback.
    chinese["common.retry"]["text"] = QStringLiteral("重試").toStdString();
    assets.write("zh-Hant", chinese);
    EXPECT_EQ(loadGameLocalizations("zh_TW", assets.root()).text("common.retry"), QStringLiteral("重試"));
    EXPECT_EQ(loadGameLocalizations("zh-Hant-HK", assets.root()).localeTag(), "zh-Hant");
    // Simplified Chinese has no file here.
    EXPECT_EQ(loadGameLocalizations("zh-CN", assets.root()).localeTag(), "en");
}

}  // namespace
}  // namespace tinterra
