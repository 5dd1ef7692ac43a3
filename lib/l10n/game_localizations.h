#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "l10n/message_catalog.h"

namespace tinterra {

// The message of the default title of a picture made from a photo; pictures store its English
// text.
inline constexpr const char* kMadePictureTitleKey = "create_screen.my_picture";

// The messages and formats of one loaded language. Immutable; copies share their data.
class GameLocalizations {
public:
    // `catalog` must hold texts for `localeTag` ("en" for the English fallback).
    GameLocalizations(std::string localeTag, std::shared_ptr<const MessageCatalog> catalog);

    // English (British) messages with English formats, as used where nothing was loaded.
    static GameLocalizations english();

    const std::string& localeTag() const { return tag; }
    const MessageCatalog& catalog() const { return *messages; }
    const MessageCatalog& fallbackCatalog() const;

    // The message `key` with its placeholders filled from `values` (numbers are formatted,
    // every value is wrapped in bidirectional isolates). `count` (or a number under "count")
    // chooses the plural form. Unknown keys give the key itself.
    QString text(std::string_view key, const QVariantMap& values = {},
                 std::optional<double> count = std::nullopt) const;

    QString number(double n) const;
    QString percent(double fraction) const;
    QString duration(qint64 milliseconds) const;  // "mm:ss", minutes not capped
    QString size(int width, int height) const;
    QString date(const QDate& day) const;  // weekday, day, month name and year in the locale's order

    // The built-in title of a picture, or `fallbackTitle` for pictures without one; the default
    // title of a picture made from a photo ("My picture", as stored) in this language.
    QString picture(std::string_view id, const QString& fallbackTitle) const;
    // The label of a content tag, or the tag itself for tags without one.
    QString tagLabel(std::string_view tagName) const;

    bool rtl() const;
    // The locales that number and date formatting use: localeTag reduced to one ICU knows.
    const std::string& formatLocale() const;
    const std::string& dateLocale() const;

private:
    struct Formatters;

    QString insertValue(const QVariant& value) const;
    QString numberText(const QVariant& value) const;
    // "zero", "one" or "two" for exactly 0, 1 or 2, else the language's category.
    std::string pluralCategory(double n) const;
    // The category the language's CLDR rule gives `n`.
    std::string languageCategory(double n) const;

    std::string tag;
    std::shared_ptr<const MessageCatalog> messages;
    std::shared_ptr<const Formatters> formatters;
};

}  // namespace tinterra
