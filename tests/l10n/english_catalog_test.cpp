/*
 * Tests the built-in English catalogue, its American variant, the placeholder scanner and the JSON
 * template that translators start from. Entry counts and spot checks pin the English texts and
 * descriptions by key. The American catalogue is compared with the English one entry by entry,
 * with placeholders ignored when looking for "colour". The template tests check that it is valid
 * for some languages but not others, that it keeps English key order, and that it keeps its
 * non-ASCII text as raw UTF-8.
 */
#include "l10n/english_catalog.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "catalog_fixtures.h"
#include "l10n/catalog_validation.h"
#include "qstring_print.h"

namespace tinterra {
namespace {

int countWithPrefix(const MessageCatalog& catalog, const std::string& prefix) {
    int n = 0;
    // rfind(prefix, 0) only tries position 0, so it returns 0 exactly when the key starts with
    // prefix; "tag.cute" with "tag." counts 1.
    for (const MessageEntry& entry : catalog.entries()) n += entry.key.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

QString textOf(const MessageCatalog& catalog, const char* key) {
    // The key must exist and hold plain text; std::get throws std::bad_variant_access on plural
    // forms.
    return std::get<QString>(catalog.find(key)->text);
}

TEST(EnglishCatalog, HoldsEveryEntryOnce) {
    const MessageCatalog& english = englishCatalog();
    // 417 entries in all, 131 of them tags and 142 picture titles.
    EXPECT_EQ(english.size(), 417u);
    EXPECT_EQ(countWithPrefix(english, "tag."), 131);
    EXPECT_EQ(countWithPrefix(english, "picture."), 142);
    EXPECT_EQ(english.entries().front().key, "complete_screen.complete");
    EXPECT_FALSE(english.contains("picture.p20261023-001"));
    for (const MessageEntry& entry : english.entries()) {
        EXPECT_EQ(english.find(entry.key), &entry) << entry.key;  // no key twice
        EXPECT_FALSE(entry.description.empty()) << entry.key;
    }
}

// Screen entries get "lib/screens/<screen>: " followed by the English text, with the "\n" after
// "colours," turned into a space; shared entries carry fixed notes by kind instead.
TEST(EnglishCatalog, GivesTextsAndDescriptionsByKind) {
    const MessageCatalog& english = englishCatalog();
    struct Case {
        const char* key;
        QString text;
        const char* description;
    };
    const Case cases[] = {
        {"complete_screen.complete", "Complete!", "lib/screens/complete_screen: Complete!"},
        {"create_screen.pick_a_photo_choose_how_many_colours_and_paint_it_by_number",
         "Pick a photo, choose how many colours,\nand paint it by number.",
         "lib/screens/create_screen: Pick a photo, choose how many colours, and paint it by number."},
        {"create_screen.making_your_picture", QStringLiteral("Making your picture…"),
         "lib/screens/create_screen: Making your picture…"},
        {"library_screen.it_and_its_painting_will_be_gone_for_good",
         "It and its painting will be gone for good.",
         "lib/screens/library_screen: It and its painting will be gone for good."},
        {"daily_screen.paint_today_s_picture", "Paint today's picture",
         "lib/screens/daily_screen: Paint today's picture"},
        {"common.no_results", QStringLiteral("Nothing tagged “{query}” yet"),
         "Shared interface. Preserve named placeholders exactly; plural objects use CLDR categories."},
        {"common.tile_details", "{size} · {difficulty}", "Library tile metadata."},
        {"common.tool_a11y", "{label}, {count} remaining",
         "Tool accessibility label. Count is already localized."},
        {"brand.home_wordmark", "TINTERRA",
         "Localized visual wordmark in the Library Home header; keep the Tinterra store name unchanged."},
        {"difficulty.hard", "Hard",
         "Picture difficulty display label; IDs and difficulty rules remain unchanged."},
        {"tag.pegasus", "pegasus", "Category/tag display; raw metadata and search IDs remain unchanged."},
        {"picture.cat-02", "Sleepy Cat", "Built-in picture title; keep stable picture ID unchanged."},
        {"picture.p20261023-064-e32-v1", "Turtle flower",
         "Built-in picture title; keep stable picture ID unchanged."},
        {"picture.balloon-13-e32-v1", "Hot Air Balloon",
         "Built-in picture title; keep stable picture ID unchanged."},
    };
    for (const auto& c : cases) {
        const MessageEntry* entry = english.find(c.key);
        ASSERT_NE(entry, nullptr) << c.key;
        EXPECT_EQ(std::get<QString>(entry->text), c.text) << c.key;
        EXPECT_EQ(entry->description, c.description) << c.key;
    }
}

// Exactly five plural entries, listed in catalogue order; the two colour counts share the same
// forms.
TEST(EnglishCatalog, HasFivePluralMessages) {
    std::vector<std::string> plural;
    for (const MessageEntry& entry : englishCatalog().entries()) {
        if (std::holds_alternative<PluralForms>(entry.text)) plural.push_back(entry.key);
    }
    EXPECT_EQ(plural,
              (std::vector<std::string>{"create_screen.colour_count", "picture_print.prints_on_pages",
                                        "common.painted_today", "common.stars_a11y", "common.colours"}));
    for (const char* key : {"common.colours", "create_screen.colour_count"}) {
        const auto& colours = std::get<PluralForms>(englishCatalog().find(key)->text);
        EXPECT_EQ(colours, (PluralForms{{"one", "{count} colour"}, {"other", "{count} colours"}})) << key;
    }
}

// Every text with the British "colour" reads "color" in American English, and nothing else changes.
TEST(AmericanCatalog, ReplacesEveryBritishColourAndNothingElse) {
    const MessageCatalog& american = americanCatalog();
    ASSERT_EQ(american.size(), englishCatalog().size());
    // Placeholders are removed before the case-insensitive search, so only the visible words
    // count: "Colour {number}" becomes "Colour ", which matches "colour".
    const auto spells = [](const MessageEntry& entry, const QString& word) {
        const QRegularExpression placeholder("\\{[^}]*\\}");
        const auto has = [&](QString text) {
            return text.remove(placeholder).contains(word, Qt::CaseInsensitive);
        };
        if (const auto* text = std::get_if<QString>(&entry.text)) return has(*text);
        for (const auto& [category, form] : std::get<PluralForms>(entry.text))
            if (has(form)) return true;
        return false;
    };
    int differing = 0;
    for (const MessageEntry& entry : englishCatalog().entries()) {
        const MessageEntry* us = american.find(entry.key);
        if (us->text != entry.text) ++differing;
        EXPECT_EQ(us->description, entry.description) << entry.key;
        // A US text differs from the English one exactly when the English one spells "colour", and
        // no US text spells it at all.
        EXPECT_EQ(spells(entry, "colour"), us->text != entry.text) << entry.key;
        EXPECT_FALSE(spells(*us, "colour")) << entry.key;
    }
    // Each override changes a text, since the count of differing entries equals the count of
    // overrides.
    EXPECT_EQ(differing, int(americanOverrides().size()));
    EXPECT_EQ(textOf(american, "common.palette_a11y"), "Color {number}");
    EXPECT_EQ(textOf(american, "create_screen.colours"), "Colors");
    EXPECT_EQ(textOf(american, "picture_print.choose_a_page_to_colour_or_your_finished_picture"),
              "Choose a page to color or your finished picture.");
    EXPECT_EQ(textOf(american, "create_screen.pick_a_photo_choose_how_many_colours_and_paint_it_by_number"),
              "Pick a photo, choose how many colors,\nand paint it by number.");
    for (const char* key : {"common.colours", "create_screen.colour_count"})
        EXPECT_EQ(std::get<PluralForms>(american.find(key)->text),
                  (PluralForms{{"one", "{count} color"}, {"other", "{count} colors"}}))
            << key;
    // The English text is still British after the American catalogue is built.
    EXPECT_EQ(textOf(englishCatalog(), "common.palette_a11y"), "Colour {number}");
}

TEST(Placeholders, FindsNamesBetweenBraces) {
    using Names = std::set<std::string>;
    struct Case {
        const char* text;
        Names expected;
    };
    // A name starts with an ASCII letter and continues with ASCII letters, digits or "_". Leading
    // digits or underscores, spaces, hyphens, empty braces and non-ASCII letters are not names.
    // The innermost braces count ("{{name}}" gives name), and the result is a set, so "{a}{a}"
    // gives one name.
    const Case cases[] = {
        {"Best {time} · best score {score} · finished {count}×", {"time", "score", "count"}},
        {"{a}{a}", {"a"}},
        {"{x_1} {Y2}", {"x_1", "Y2"}},
        {"{1x} {_x} { x} {x } {} {x-y}", {}},
        {"{{name}}", {"name"}},
        {"{open {close}", {"close"}},
        {"no braces", {}},
        {"{ünicode} {name}", {"name"}},
    };
    for (const auto& c : cases) EXPECT_EQ(placeholders(std::string_view(c.text)), c.expected) << c.text;
}

TEST(CatalogTemplate, IsAValidCatalogueWhereEnglishPluralsSuffice) {
    const nlohmann::json map = test::englishTemplate();
    ASSERT_TRUE(map.is_object());
    EXPECT_EQ(map.size(), 417u);
    EXPECT_EQ(map.begin().key(),
              "brand.home_wordmark");  // nlohmann::json sorts; the file keeps English order
    EXPECT_EQ(
        catalogTemplate().rfind("{\n  \"complete_screen.complete\": {\n    \"text\": \"Complete!\",", 0), 0u);
    EXPECT_EQ(map["common.colours"]["text"],
              nlohmann::json({{"one", "{count} colour"}, {"other", "{count} colours"}}));
    EXPECT_EQ(map["tag.cute"]["description"],
              "Category/tag display; raw metadata and search IDs remain unchanged.");
    // The English one/other forms are enough for de and tr; ru, ar and fr reject the same
    // template.
    EXPECT_TRUE(validCatalog(map, "de"));
    EXPECT_TRUE(validCatalog(map, "tr"));
    // Russian plurals need few and many, which English lacks.
    EXPECT_FALSE(validCatalog(map, "ru"));
    EXPECT_FALSE(validCatalog(map, "ar"));
    EXPECT_FALSE(validCatalog(map, "fr"));
}

TEST(CatalogTemplate, KeepsTextsByteForByte) {
    // Curly quotes, the middle dot and the ellipsis stay UTF-8 rather than \u escapes.
    const std::string text = catalogTemplate();
    // These search strings hold the UTF-8 characters themselves, so an escaped form in the file
    // would not match.
    EXPECT_NE(text.find("\"Nothing tagged “{query}” yet\""), std::string::npos);
    EXPECT_NE(text.find("\"Opening print options…\""), std::string::npos);
    // "\\n" looks for the JSON escape, a backslash followed by n, not a raw line break.
    EXPECT_NE(text.find("\"Pick a photo, choose how many colours,\\nand paint it by number.\""),
              std::string::npos);
}

}  // namespace
}  // namespace tinterra
