/*
 * Checks GameLocalizations from a plain message key to the finished string. It covers how text()
 * picks a plural form, fills {name} placeholders and wraps each inserted value in a Unicode
 * directional isolate, and how keys missing from a catalogue fall back to English. It also checks
 * how the locale formatters render numbers, percentages, durations, sizes and dates. The isolate
 * depends on looksNumeric: a value that looks numeric opens with LRI, anything else with FSI, and
 * PDI closes both. The free functions formatsForLocale, withoutBidiControls and isolateValue are
 * tested directly next to the class.
 */
#include "l10n/game_localizations.h"

#include <gtest/gtest.h>

#include "l10n/bidi_isolation.h"
#include "l10n/english_catalog.h"
#include "l10n/localizations_loader.h"
#include "photo/picture_text.h"
#include "qstring_print.h"

namespace tinterra {
namespace {

// Left-to-right isolate: it opens values that looksNumeric accepts, so their digits and separators
// keep left-to-right order inside right-to-left text.
const QString LRI = QStringLiteral("\u2066");
// First-strong isolate: it opens every other value, so the value's first strong character sets its
// direction.
const QString FSI = QStringLiteral("\u2068");
// Pop directional isolate: it closes either kind of isolate.
const QString PDI = QStringLiteral("\u2069");

// The expected form of an isolated numeric value. For example, ltr("1,234") gives LRI + "1,234" +
// PDI.
QString ltr(const QString& s) {
    return LRI + s + PDI;
}

// The third argument of text() is the count that picks the form. The value under "count" is
// formatted with grouping, so 1234 is shown as "1,234".
TEST(GameLocalizationsText, ChoosesPluralFormsWithZeroOneTwoFirst) {
    const GameLocalizations en = GameLocalizations::english();
    EXPECT_EQ(en.text("common.colours", {{"count", 1}}, 1), ltr("1") + " colour");
    // English has no "zero" form: the "other" form stands in.
    EXPECT_EQ(en.text("common.colours", {{"count", 0}}, 0), ltr("0") + " colours");
    EXPECT_EQ(en.text("common.colours", {{"count", 2}}, 2), ltr("2") + " colours");
    EXPECT_EQ(en.text("common.colours", {{"count", 1234}}, 1234), ltr("1,234") + " colours");
    // Without `count` the number under "count" chooses; without either, the form for 0.
    EXPECT_EQ(en.text("common.colours", {{"count", 1}}), ltr("1") + " colour");
    // A text "1" is no number, so the form for 0 is used; the text itself looks numeric.
    EXPECT_EQ(en.text("common.colours", {{"count", "1"}}), ltr("1") + " colours");
    // The count still picks the singular form, but with no values the placeholder is left as
    // literal text.
    EXPECT_EQ(en.text("common.colours", {}, 1), "{count} colour");
}

TEST(GameLocalizationsText, UsesTheLanguagesPluralRuleBeyondTwo) {
    // This catalogue is built in place. It has one message with a full set of Russian forms, one
    // with only "one", and one with an exact "two" form plus "few" and "other".
    const auto catalog = std::make_shared<MessageCatalog>(std::vector<MessageEntry>{
        {"common.colours",
         PluralForms{{"one", "{count} цвет"},
                     {"few", "{count} цвета"},
                     {"many", "{count} цветов"},
                     {"other", "{count} цвета*"}},
         ""},
        {"common.stars_a11y", PluralForms{{"one", "{count} star"}}, ""},
        {"common.pictures",
         PluralForms{{"two", "{count} two"}, {"few", "{count} few"}, {"other", "{count} other"}}, ""},
    });
    const GameLocalizations ru("ru", catalog);
    const struct {
        double count;
        QString expected;
    } cases[] = {
        // 2 and 0 have no "two" or "zero" form here: the language's rule picks "few" and "many".
        {1, "1 цвет"},   {2, "2 цвета"},   {3, "3 цвета"},      {5, "5 цветов"}, {11, "11 цветов"},
        {21, "21 цвет"}, {22, "22 цвета"}, {1.5, "1,5 цвета*"}, {0, "0 цветов"},
    };
    // Each count goes through the language's plural rule. 1.5 is fractional, so it lands in
    // "other" (the form marked with *), and the locale writes its decimal separator as a comma.
    for (const auto& c : cases) {
        // withoutBidiControls strips the isolates, so only the chosen form and the localized
        // digits are compared.
        EXPECT_EQ(withoutBidiControls(ru.text("common.colours", {{"count", c.count}}, c.count)), c.expected)
            << c.count;
    }
    // A form of its own for exactly 2 wins over the rule.
    EXPECT_EQ(withoutBidiControls(ru.text("common.pictures", {{"count", 2}}, 2)), "2 two");
    // 3 has no exact form of its own, so the rule's "few" applies even though the message has a
    // "two" form.
    EXPECT_EQ(withoutBidiControls(ru.text("common.pictures", {{"count", 3}}, 3)), "3 few");
    // Neither the chosen form nor "other": the key itself.
    EXPECT_EQ(ru.text("common.stars_a11y", {{"count", 5}}, 5), "common.stars_a11y");
    // The same message works when the rule asks for the one form it has.
    EXPECT_EQ(withoutBidiControls(ru.text("common.stars_a11y", {{"count", 1}}, 1)), "1 star");
}

// A plain string gets FSI. A string that looks numeric, such as "12", gets LRI. Numbers,
// fractional ones too, are formatted and then get LRI.
TEST(GameLocalizationsText, WrapsEveryValueInAnIsolate) {
    const GameLocalizations en = GameLocalizations::english();
    EXPECT_EQ(en.text("common.no_results", {{"query", "cute"}}),
              QStringLiteral("Nothing tagged “") + FSI + "cute" + PDI + QStringLiteral("” yet"));
    EXPECT_EQ(en.text("common.no_results", {{"query", "12"}}),
              QStringLiteral("Nothing tagged “") + ltr("12") + QStringLiteral("” yet"));
    EXPECT_EQ(en.text("common.palette_a11y", {{"number", 7}}), "Colour " + ltr("7"));
    EXPECT_EQ(en.text("common.palette_a11y", {{"number", 2.5}}), "Colour " + ltr("2.5"));
    // percent() returns text with no isolate ("50%"). text() isolates it when inserting it, like
    // any other value.
    EXPECT_EQ(en.text("common.resume", {{"title", "Chick"}, {"percent", en.percent(0.5)}}),
              FSI + "Chick" + PDI + " · " + ltr("50%") + " done");
}

TEST(GameLocalizationsText, RemovesBidiControlsFromValues) {
    const GameLocalizations en = GameLocalizations::english();
    // The title mixes in a right-to-left override, a right-to-left mark, an isolate opener and an
    // Arabic letter mark.
    const QString spoofed = QStringLiteral("abc\u202Edef\u200F\u2066\u061C");
    // All four controls are dropped before wrapping, so a value cannot unbalance or redirect the
    // isolate that text() adds around it.
    EXPECT_EQ(en.text("common.retry_picture", {{"title", spoofed}}),
              "Try loading " + FSI + "abcdef" + PDI + " again");
    // Only the controls go; other characters around them stay.
    EXPECT_EQ(withoutBidiControls(QStringLiteral("\u202Aא\u200Db\u202C")), QStringLiteral("א\u200Db"));
}

TEST(GameLocalizationsText, KeepsPlaceholdersWithoutValuesAndUnknownKeys) {
    const GameLocalizations en = GameLocalizations::english();
    // Only placeholders that have a value are replaced; {percent} stays as written.
    EXPECT_EQ(en.text("common.resume", {{"title", "Chick"}}), FSI + "Chick" + PDI + " · {percent} done");
    EXPECT_EQ(en.text("common.resume"), "{title} · {percent} done");
    // An unknown key returns the key itself, and its values are ignored.
    EXPECT_EQ(en.text("no.such_key", {{"x", 1}}), "no.such_key");
    // An inserted value is not read again for placeholders.
    EXPECT_EQ(en.text("common.resume", {{"title", "{percent}"}, {"percent", 3}}),
              FSI + "{percent}" + PDI + " · " + ltr("3") + " done");
}

// A key missing from a language's catalogue is looked up in the English catalogue instead.
TEST(GameLocalizationsText, FallsBackToEnglishForKeysTheCatalogueLacks) {
    const auto catalog =
        std::make_shared<MessageCatalog>(std::vector<MessageEntry>{{"common.retry", QString("Nochmal"), ""}});
    const GameLocalizations de("de", catalog);
    EXPECT_EQ(de.text("common.retry"), "Nochmal");
    // paint_screen.find is not in the one-entry German catalogue, so the English text is returned.
    EXPECT_EQ(de.text("paint_screen.find"), "Find");
}

// In these cases, digits of any script, number characters, grouping and decimal signs, spaces,
// signs, ×, % and : count as numeric. A Latin or Arabic letter, a slash or an empty text does not.
TEST(LooksNumeric, AcceptsNumberCharactersOfAnyScript) {
    const struct {
        QString text;
        bool numeric;
    } cases[] = {
        {"12", true},
        {"1,234.5", true},
        {"12 × 16", true},
        {"-3%", true},
        {"+7:05", true},
        {QStringLiteral("١٢٣٫٤٥٪"), true},
        {QStringLiteral("১২,৩৪"), true},
        {QStringLiteral("½ Ⅻ"), true},  // other and letter numbers
        {QStringLiteral("12\u00A0345"), true},
        {"", false},
        {"12a", false},
        {"1/2", false},
        {QStringLiteral("١٢ كم"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(looksNumeric(c.text), c.numeric) << c.text.toStdString();
        // isolateValue uses the same test: numeric texts open with U+2066 (LRI) and all others
        // with U+2068 (FSI).
        EXPECT_EQ(isolateValue(c.text).front(), c.numeric ? QChar(0x2066) : QChar(0x2068))
            << c.text.toStdString();
    }
}

// Durations are minutes and seconds, each padded to two digits. Minutes grow past 59 without
// becoming hours, seconds are cut off rather than rounded (59 999 ms gives 00:59), and negative
// input gives 00:00.
TEST(GameLocalizationsFormats, FormatDurationsAsMinutesAndSeconds) {
    const GameLocalizations en = GameLocalizations::english();
    const struct {
        qint64 ms;
        QString expected;
    } cases[] = {
        {65'000, "01:05"}, {600'000, "10:00"}, {6'000'000, "100:00"},   {-5, "00:00"},
        {59'999, "00:59"}, {0, "00:00"},       {60'000'000, "1000:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(en.duration(c.ms), ltr(c.expected)) << c.ms;
    // Digits follow the locale, Arabic-Indic for ar and Bengali for bn, and the whole duration is
    // still LRI-isolated.
    EXPECT_EQ(formatsForLocale("ar").duration(65'000), ltr(QStringLiteral("٠١:٠٥")));
    EXPECT_EQ(formatsForLocale("bn").duration(600'000), ltr(QStringLiteral("১০:০০")));
}

TEST(GameLocalizationsFormats, UseTheLocalesOwnDigitsAndGrouping) {
    const struct {
        const char* tag;
        QString expected;
    } cases[] = {
        {"en-GB", "1,234,567"},
        {"de", "1.234.567"},
        {"ar", QStringLiteral("١٬٢٣٤٬٥٦٧")},
        {"hi", "12,34,567"},  // Indian grouping, Latin digits by default
        {"bn", QStringLiteral("১২,৩৪,৫৬৭")},
        {"fr", QStringLiteral("1\u202F234\u202F567")},
    };
    // hi uses Latin digits but groups by two after the first three digits. fr groups with a narrow
    // no-break space. ar and bn also change the digits themselves.
    for (const auto& c : cases) EXPECT_EQ(formatsForLocale(c.tag).number(1234567), c.expected) << c.tag;
    EXPECT_EQ(formatsForLocale("de").number(0.25), "0,25");
    EXPECT_EQ(GameLocalizations::english().percent(0.5), "50%");
    // German puts a no-break space before the percent sign. English does not.
    EXPECT_EQ(formatsForLocale("de").percent(0.5), QStringLiteral("50\u00A0%"));
    // size() joins width and height with × and isolates the pair as one numeric value, grouping
    // each number as the locale does.
    EXPECT_EQ(GameLocalizations::english().size(32, 24), ltr(QStringLiteral("32 × 24")));
    EXPECT_EQ(formatsForLocale("ar").size(32, 1024), ltr(QStringLiteral("٣٢ × ١٬٠٢٤")));
}

TEST(GameLocalizationsFormats, OrderDatesAsTheLocaleDoes) {
    const QDate day(2026, 3, 5);
    EXPECT_EQ(formatsForLocale("en-GB").date(day), "Thursday, 5 March 2026");
    // The English fallback formats as plain "en", which ICU writes in American order.
    EXPECT_EQ(GameLocalizations::english().date(day), "Thursday, March 5, 2026");
    EXPECT_EQ(formatsForLocale("en-US").date(day), "Thursday, March 5, 2026");
    EXPECT_EQ(formatsForLocale("de").date(day), "Donnerstag, 5. März 2026");
    EXPECT_EQ(formatsForLocale("ja").date(day), QStringLiteral("2026年3月5日木曜日"));
    EXPECT_EQ(formatsForLocale("ar").date(day), QStringLiteral("الخميس، ٥ مارس ٢٠٢٦"));
    // An invalid QDate formats as an empty string.
    EXPECT_EQ(formatsForLocale("de").date(QDate()), "");
}

// formatLocale() and dateLocale() give the tag in underscore form. An unknown language falls back
// to "en", while a known language with an unknown region keeps just the language.
TEST(GameLocalizationsFormats, ReduceTheTagToALocaleTheFormattersKnow) {
    const struct {
        const char* tag;
        const char* formatLocale;
    } cases[] = {
        {"en", "en"},           {"en-GB", "en_GB"},     {"de", "de"}, {"pt-PT", "pt_PT"},
        {"zh-Hant", "zh_Hant"}, {"sr-Latn", "sr_Latn"}, {"nb", "nb"},
    };
    for (const auto& c : cases) {
        // The shared English catalogue is used, so only the tag affects the result.
        const GameLocalizations l10n(c.tag, sharedEnglishCatalog());
        EXPECT_EQ(l10n.formatLocale(), c.formatLocale) << c.tag;
        EXPECT_EQ(l10n.dateLocale(), c.formatLocale) << c.tag;
    }
    EXPECT_EQ(GameLocalizations("xx-YY", sharedEnglishCatalog()).formatLocale(), "en");
    EXPECT_EQ(GameLocalizations("de-XX", sharedEnglishCatalog()).formatLocale(), "de");
}

// picture() ignores the stored title when the catalogue knows the id. An id with the extra
// "-e32-v1" part maps to the same title as its shorter form, and an unknown id keeps the stored
// title.
TEST(GameLocalizationsLabels, UseBuiltInTitlesAndTagsOnly) {
    const GameLocalizations en = GameLocalizations::english();
    EXPECT_EQ(en.picture("p20261023-017-e32-v1", "Whatever"), "Marble run");
    EXPECT_EQ(en.picture("p20261023-017", "Whatever"), "Marble run");
    EXPECT_EQ(en.picture("p20991231-001", "Shipped title"), "Shipped title");
    EXPECT_EQ(en.tagLabel("cute"), "cute");
    EXPECT_EQ(en.tagLabel("sparkly"), "sparkly");
    // A catalogue keys picture titles as "picture." + id and tag labels as "tag." + name. A tag
    // that neither catalogue knows shows its raw name.
    const auto catalog = std::make_shared<MessageCatalog>(std::vector<MessageEntry>{
        {"picture.cat-02", QString("Gato dormido"), ""}, {"tag.cat", QString("gato"), ""}});
    const GameLocalizations es("es", catalog);
    EXPECT_EQ(es.picture("cat-02", "Sleepy Cat"), "Gato dormido");
    EXPECT_EQ(es.tagLabel("cat"), "gato");
    EXPECT_EQ(es.tagLabel("bird"), "bird");
}

// A picture made from a photo stores the default title in English; each language shows its own.
TEST(GameLocalizationsLabels, ShowTheDefaultTitleOfAMadePictureInTheirLanguage) {
    // Only a stored title exactly equal to photo::kFallbackTitle is replaced by the
    // kMadePictureTitleKey message. A title that only starts the same way stays as it is.
    EXPECT_EQ(GameLocalizations::english().picture("my-20261217-abc", photo::kFallbackTitle), "My picture");
    const auto catalog = std::make_shared<MessageCatalog>(
        std::vector<MessageEntry>{{kMadePictureTitleKey, QString("Mein Bild"), ""}});
    const GameLocalizations de("de", catalog);
    EXPECT_EQ(de.picture("my-20261217-abc", photo::kFallbackTitle), "Mein Bild");
    EXPECT_EQ(de.picture("my-20261217-abc", "Oma im Garten"), "Oma im Garten") << "a title of its own stays";
    EXPECT_EQ(de.picture("my-20261217-abc", "My picture, again"), "My picture, again");
}

TEST(GameLocalizationsLabels, ReadRightToLeftForArabicHebrewPersianUrdu) {
    for (const char* tag : {"ar", "he", "fa", "ur", "ar-EG"}) {
        EXPECT_TRUE(GameLocalizations(tag, sharedEnglishCatalog()).rtl()) << tag;
    }
    // "arn" starts with the letters "ar" but is expected left-to-right, so the right-to-left check
    // must match the whole language subtag.
    for (const char* tag : {"en", "en-GB", "de", "arn", "hi"}) {
        EXPECT_FALSE(GameLocalizations(tag, sharedEnglishCatalog()).rtl()) << tag;
    }
}

}  // namespace
}  // namespace tinterra
