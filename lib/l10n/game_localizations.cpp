/*
 * Fills message templates from a catalogue and formats numbers, percentages, durations, sizes and
 * dates for one locale through ICU. text looks a key up in the loaded catalogue and then in
 * English, picks a plural form, and replaces each placeholder with a formatted value wrapped in
 * direction isolates. The ICU objects live in a Formatters object made at construction and shared
 * by every copy. Each group of formatters is filled on first use under std::call_once, so
 * concurrent first uses build it once. Number and date formatting use the tag reduced to a locale
 * that ICU lists, while plural rules use the tag as given.
 */
#include "l10n/game_localizations.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/plurrule.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uloc.h>

#include <QDateTime>
#include <algorithm>
#include <mutex>

#include "l10n/bidi_isolation.h"
#include "l10n/english_catalog.h"
#include "l10n/placeholder_scan.h"

namespace tinterra {
namespace {

// ICU and Qt both hold UTF-16 code units, so the buffer can be read as QChar directly; the QString
// constructor copies it.
QString toQString(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU's number and date formatters both offer every installed locale. The names are read as
// they are: building a Locale object for each of the several hundred takes milliseconds.
bool knownToIcu(const std::string& name) {
    // The comparison is exact, so `name` must already be in ICU's underscore form.
    for (int32_t i = 0, count = uloc_countAvailable(); i < count; ++i) {
        if (name == uloc_getAvailable(i)) return true;
    }
    return false;
}

// The tag as an ICU locale name that the formatters know: the name itself, its canonical form,
// or its language alone; English when none is known.
std::string reduceToKnownLocale(const std::string& tag) {
    std::string name = tag;
    // ICU names use underscores, so "pt-BR" becomes "pt_BR" before any lookup.
    std::replace(name.begin(), name.end(), '-', '_');
    const icu::Locale canonical = icu::Locale::createCanonical(name.c_str());
    // The candidates are tried in order: the name as given, its canonical form, then the language
    // alone. For example, if neither "zh_Hant" nor its canonical form were listed, "zh" would be
    // tried next.
    for (const std::string& candidate :
         {name, std::string(canonical.getName()), std::string(canonical.getLanguage())}) {
        // An empty candidate, for example the language of a tag ICU could not parse, is skipped
        // rather than searched for.
        if (!candidate.empty() && knownToIcu(candidate)) return candidate;
    }
    return "en";
}

// Only these numeric types count as numbers, so bools, strings and characters are inserted as
// plain text.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// Every number type except double and float is treated as an integer.
bool isInteger(const QVariant& value) {
    return isNumber(value) && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
}

}  // namespace

// The ICU formatters of one locale. Each group is made at its first use: making them all takes
// longer than a frame, and most screens need only plain numbers.
struct GameLocalizations::Formatters {
    // The group remembers the reduced locale name so that formatLocale can return a reference to
    // it.
    struct Numbers {
        std::string locale;
        icu::number::LocalizedNumberFormatter decimal;
        // A separate formatter for the zero-padded fields of duration.
        icu::number::LocalizedNumberFormatter twoDigits;
    };
    struct Dates {
        std::string locale;
        std::unique_ptr<icu::DateFormat> date;
    };

    explicit Formatters(std::string localeTag) : tag(std::move(localeTag)) {}

    // The accessors are const but fill mutable members, once, under their own flag.
    const Numbers& numbers() const {
        std::call_once(numbersMade, [this] {
            numberFormats.locale = reduceToKnownLocale(tag);
            const icu::Locale locale(numberFormats.locale.c_str());
            numberFormats.decimal = icu::number::NumberFormatter::withLocale(locale);
            // The formatter pads to at least two digits, uses no grouping and shows no decimals,
            // so 5 gives "05" and 125 gives "125"; the digits themselves follow the locale.
            numberFormats.twoDigits = icu::number::NumberFormatter::with()
                                          .integerWidth(icu::number::IntegerWidth::zeroFillTo(2))
                                          .grouping(UNUM_GROUPING_OFF)
                                          .precision(icu::number::Precision::integer())
                                          .locale(locale);
        });
        return numberFormats;
    }

    // Percent formatting reuses the number group's reduced locale, so the first call also builds
    // the number group.
    const icu::NumberFormat* percent() const {
        std::call_once(percentMade, [this] {
            UErrorCode status = U_ZERO_ERROR;
            percentFormat.reset(
                icu::NumberFormat::createPercentInstance(icu::Locale(numbers().locale.c_str()), status));
            // If ICU fails, the pointer stays null and percent() formats the value by hand
            // instead.
            if (U_FAILURE(status)) percentFormat.reset();
        });
        return percentFormat.get();
    }

    // The locale is stored before anything can fail, so dateLocale still answers when no date
    // formatter could be made; date() then returns an empty string.
    const Dates& dates() const {
        std::call_once(datesMade, [this] {
            dateFormats.locale = reduceToKnownLocale(tag);
            const icu::Locale calendarLocale(dateFormats.locale.c_str());
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::DateTimePatternGenerator> patterns(
                icu::DateTimePatternGenerator::createInstance(calendarLocale, status));
            if (U_FAILURE(status)) return;
            // The skeleton asks for year, full month name, full weekday and day; the generator
            // puts them in the locale's order. ICU calls do nothing once `status` has failed, so
            // the check after the SimpleDateFormat constructor also covers this call.
            const icu::UnicodeString pattern = patterns->getBestPattern(u"yMMMMEEEEd", status);
            auto format = std::make_unique<icu::SimpleDateFormat>(pattern, calendarLocale, status);
            if (U_FAILURE(status)) return;
            // Dates are calendar days: format them in UTC so no time zone can shift the day.
            format->adoptTimeZone(icu::TimeZone::createTimeZone(u"UTC"));
            dateFormats.date = std::move(format);
        });
        return dateFormats;
    }

    // Plural rules take the unreduced tag, with only its separators changed, so "sr-Latn" is asked
    // for as "sr_Latn".
    const icu::PluralRules* plurals() const {
        std::call_once(pluralsMade, [this] {
            UErrorCode status = U_ZERO_ERROR;
            std::string name = tag;
            std::replace(name.begin(), name.end(), '-', '_');
            pluralRules.reset(icu::PluralRules::forLocale(icu::Locale(name.c_str()), status));
            // A null rule set makes languageCategory answer "other" for every count.
            if (U_FAILURE(status)) pluralRules.reset();
        });
        return pluralRules.get();
    }

private:
    std::string tag;
    // The members are mutable because the const accessors fill them lazily; each flag guards one
    // group.
    mutable std::once_flag numbersMade, percentMade, datesMade, pluralsMade;
    mutable Numbers numberFormats;
    mutable std::unique_ptr<icu::NumberFormat> percentFormat;
    mutable Dates dateFormats;
    mutable std::unique_ptr<icu::PluralRules> pluralRules;
};

// `formatters` is built from the member `tag`, which is declared and initialised earlier, because
// the parameter `localeTag` has already been moved from.
GameLocalizations::GameLocalizations(std::string localeTag, std::shared_ptr<const MessageCatalog> catalog)
    : tag(std::move(localeTag)),
      messages(std::move(catalog)),
      formatters(std::make_shared<Formatters>(tag)) {}

// The static instance is built once. The copies returned share its catalogue and formatters
// through their shared pointers, so English formatters are made only once.
GameLocalizations GameLocalizations::english() {
    static const GameLocalizations shared("en", sharedEnglishCatalog());
    return shared;
}

// The fallback is always the English catalogue, whatever catalogue was loaded.
const MessageCatalog& GameLocalizations::fallbackCatalog() const {
    return englishCatalog();
}

// For example, 0 in English gives "zero" here even though English's rule would give "other"; text
// then tries "zero" first and falls back to the rule's category.
std::string GameLocalizations::pluralCategory(double n) const {
    // Exact 0, 1 and 2 pick their own forms in every language; the language's rule decides the rest.
    if (n == 0) return "zero";
    if (n == 1) return "one";
    if (n == 2) return "two";
    return languageCategory(n);
}

std::string GameLocalizations::languageCategory(double n) const {
    const icu::PluralRules* rules = formatters->plurals();
    if (!rules) return "other";
    std::string category;
    // ICU returns the category keyword, such as "one", "few" or "other", as UTF-16; it is
    // converted to UTF-8 into `category`.
    rules->select(n).toUTF8String(category);
    return category;
}

QString GameLocalizations::text(std::string_view key, const QVariantMap& values,
                                std::optional<double> count) const {
    // The loaded catalogue wins. English covers keys it lacks, and a key in neither gives the key
    // text itself.
    const MessageEntry* entry = messages->find(key);
    if (entry == nullptr) entry = englishCatalog().find(key);
    const QString keyText = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    if (entry == nullptr) return keyText;

    QString message;
    if (const auto* single = std::get_if<QString>(&entry->text)) {
        message = *single;
    } else {
        const auto& forms = std::get<PluralForms>(entry->text);
        // With neither `count` nor a numeric "count" value, the form is chosen as for 0.
        double n = 0;
        if (count) {
            n = *count;
        } else if (const auto found = values.find(QStringLiteral("count"));
                   found != values.end() && isNumber(*found)) {
            n = found->toDouble();
        }
        // An exact 0, 1 or 2 takes a form of its own where the file gives one; otherwise the
        // language's rule picks, as for every other count (Czech "2 hvězdy" is "few", not "other").
        auto form = forms.find(pluralCategory(n));
        if (form == forms.end()) form = forms.find(languageCategory(n));
        if (form == forms.end()) form = forms.find("other");
        // A plural message with none of the three forms gives the key, as an unknown key does.
        if (form == forms.end()) return keyText;
        message = form->second;
    }

    // The copy loop advances `copied` past each span, so it needs the spans in increasing,
    // non-overlapping order.
    const std::vector<PlaceholderSpan> spans = scanPlaceholders(message);
    if (spans.empty()) return message;
    QString out;
    qsizetype copied = 0;
    for (const PlaceholderSpan& span : spans) {
        out += QStringView(message).mid(copied, span.start - copied);
        const auto value = values.find(span.name);
        // A placeholder with no value under its name stays as written; for example "{name}" stays
        // if `values` has no "name".
        out += value == values.end() ? QStringView(message).mid(span.start, span.length).toString()
                                     : insertValue(*value);
        copied = span.start + span.length;
    }
    // The text after the last placeholder.
    out += QStringView(message).mid(copied);
    return out;
}

QString GameLocalizations::insertValue(const QVariant& value) const {
    // Numbers are forced left-to-right so their digits keep their order inside right-to-left text;
    // other values go through isolateValue.
    if (isNumber(value)) return isolateLeftToRight(numberText(value));
    return isolateValue(value.toString());
}

QString GameLocalizations::numberText(const QVariant& value) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString formatted;
    // formatInt takes a signed 64-bit value, so unsigned 64-bit values, which could exceed it, are
    // formatted as doubles like floating-point values.
    if (isInteger(value) && value.typeId() != QMetaType::ULongLong) {
        formatted = formatters->numbers().decimal.formatInt(value.toLongLong(), status).toString(status);
    } else {
        formatted = formatters->numbers().decimal.formatDouble(value.toDouble(), status).toString(status);
    }
    // If ICU fails, the value's own unlocalised string is used.
    return U_SUCCESS(status) ? toQString(formatted) : value.toString();
}

QString GameLocalizations::number(double n) const {
    return numberText(QVariant(n));
}

QString GameLocalizations::percent(double fraction) const {
    const icu::NumberFormat* format = formatters->percent();
    // Fallback without ICU: 0.25 gives "25%".
    if (!format) return QString::number(fraction * 100) + u'%';
    icu::UnicodeString formatted;
    format->format(fraction, formatted);
    return toQString(formatted);
}

QString GameLocalizations::duration(qint64 milliseconds) const {
    // A negative duration is shown as 00:00.
    const qint64 ms = std::max<qint64>(milliseconds, 0);
    const auto twoDigits = [&](qint64 value) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString formatted =
            formatters->numbers().twoDigits.formatInt(value, status).toString(status);
        return U_SUCCESS(status) ? toQString(formatted) : QString::number(value).rightJustified(2, u'0');
    };
    // The minutes are not capped: 3 723 000 ms gives 62 minutes and 3 seconds, so "62:03".
    return isolateLeftToRight(twoDigits(ms / 60000) + u':' + twoDigits((ms / 1000) % 60));
}

QString GameLocalizations::size(int width, int height) const {
    // Each side is localised on its own, and the whole string is kept left-to-right so the width
    // stays first in right-to-left text.
    return isolateLeftToRight(numberText(width) + QStringLiteral(" × ") + numberText(height));
}

QString GameLocalizations::date(const QDate& day) const {
    const icu::DateFormat* format = formatters->dates().date.get();
    // An invalid day, or a locale with no date formatter, gives an empty string.
    if (!day.isValid() || !format) return QString();
    // The day becomes the UTC instant of its noon, which the UTC formatter shows as the same
    // calendar day.
    const QDateTime noon(day, QTime(12, 0), Qt::UTC);
    icu::UnicodeString formatted;
    // ICU's UDate is milliseconds since the epoch as a double.
    format->format(static_cast<UDate>(noon.toMSecsSinceEpoch()), formatted);
    return toQString(formatted);
}

QString GameLocalizations::picture(std::string_view id, const QString& fallbackTitle) const {
    // Whether a built-in title exists is checked in English. text then returns the loaded
    // translation, or English if the loaded catalogue lacks the key.
    const std::string key = "picture." + std::string(id);
    if (englishCatalog().contains(key)) return text(key);
    // A picture made from a photo keeps the default title in English and shows it in the
    // player's language of the day.
    static const QString madeTitle = std::get<QString>(englishCatalog().find(kMadePictureTitleKey)->text);
    // The comparison is exact, so a title the player changed is shown unchanged.
    if (fallbackTitle == madeTitle) return text(kMadePictureTitleKey);
    return fallbackTitle;
}

QString GameLocalizations::tagLabel(std::string_view tagName) const {
    const std::string key = "tag." + std::string(tagName);
    // Only tags that have a "tag." key in English get a label; any other tag is shown as its raw
    // name.
    return englishCatalog().contains(key) ? text(key)
                                          : QString::fromUtf8(tagName.data(), qsizetype(tagName.size()));
}

bool GameLocalizations::rtl() const {
    // The language is the text before the first "-", or the whole tag if it has none. Only these
    // four languages are treated as right-to-left.
    const std::string language = tag.substr(0, tag.find('-'));
    return language == "ar" || language == "he" || language == "fa" || language == "ur";
}

// Asking for either locale builds that formatter group if it has not been built yet.
const std::string& GameLocalizations::formatLocale() const {
    return formatters->numbers().locale;
}

const std::string& GameLocalizations::dateLocale() const {
    return formatters->dates().locale;
}

}  // namespace tinterra
