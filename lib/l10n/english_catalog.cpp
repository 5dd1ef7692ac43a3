/*
 * Builds the built-in English catalogue once from the static row table and derives the American
 * catalogue from it by replacing a few entries. Both are handed out as references, or as shared
 * pointers that never delete. A row with a null `text` becomes a plural message with "one" and
 * "other" forms. The American overrides copy their descriptions from the English entries, so first
 * use of the overrides also builds the English catalogue. The translation template is the English
 * catalogue written out as indented JSON.
 */
#include "l10n/english_catalog.h"

#include "l10n/english_catalog_table.h"

namespace tinterra {
namespace {

MessageCatalog buildEnglish() {
    std::vector<MessageEntry> entries;
    entries.reserve(englishRows().size());
    for (const EnglishRow& row : englishRows()) {
        MessageText text;
        // A row gives either `text` or the pair `one`/`other`, so a null `text` marks a plural
        // message.
        if (row.text != nullptr) {
            text = QString::fromUtf8(row.text);
        } else {
            text = PluralForms{{"one", QString::fromUtf8(row.one)}, {"other", QString::fromUtf8(row.other)}};
        }
        entries.push_back({row.key, std::move(text), row.description});
    }
    return MessageCatalog(std::move(entries));
}

// The overrides reuse the English description of the same key, so translators see one explanation
// per key whichever catalogue is written out.
std::string descriptionOf(const char* key) {
    return englishCatalog().find(key)->description;
}

}  // namespace

const MessageCatalog& englishCatalog() {
    // A function-local static is built on first call, exactly once even with concurrent callers,
    // and lives until the program exits.
    static const MessageCatalog catalog = buildEnglish();
    return catalog;
}

const MessageCatalog& americanOverrides() {
    static const MessageCatalog overrides({
        {"create_screen.pick_a_photo_choose_how_many_colours_and_paint_it_by_number",
         QStringLiteral("Pick a photo, choose how many colors,\nand paint it by number."),
         descriptionOf("create_screen.pick_a_photo_choose_how_many_colours_and_paint_it_by_number")},
        {"picture_print.choose_a_page_to_colour_or_your_finished_picture",
         QStringLiteral("Choose a page to color or your finished picture."),
         descriptionOf("picture_print.choose_a_page_to_colour_or_your_finished_picture")},
        {"common.palette_a11y", QStringLiteral("Color {number}"), descriptionOf("common.palette_a11y")},
        {"common.colours",
         PluralForms{{"one", QStringLiteral("{count} color")}, {"other", QStringLiteral("{count} colors")}},
         descriptionOf("common.colours")},
        {"create_screen.colours", QStringLiteral("Colors"), descriptionOf("create_screen.colours")},
        {"create_screen.colour_count",
         PluralForms{{"one", QStringLiteral("{count} color")}, {"other", QStringLiteral("{count} colors")}},
         descriptionOf("create_screen.colour_count")},
    });
    return overrides;
}

const MessageCatalog& americanCatalog() {
    // withOverrides keeps the English order and key set and replaces only the keys that the
    // overrides also have.
    static const MessageCatalog catalog = englishCatalog().withOverrides(americanOverrides());
    return catalog;
}

std::shared_ptr<const MessageCatalog> sharedEnglishCatalog() {
    // The deleter does nothing because the catalogue is a function static; the shared pointer must
    // never free it.
    return std::shared_ptr<const MessageCatalog>(&englishCatalog(), [](const MessageCatalog*) {});
}

std::shared_ptr<const MessageCatalog> sharedAmericanCatalog() {
    return std::shared_ptr<const MessageCatalog>(&americanCatalog(), [](const MessageCatalog*) {});
}

std::string catalogTemplate() {
    // Two-space indentation and a final newline give translators a readable file.
    return englishCatalog().toJson().dump(2) + "\n";
}

}  // namespace tinterra
