/*
 * Prepares values for insertion into messages of either direction. Bidirectional control
 * characters are stripped first. The rest is then wrapped in an isolate: left to right for text
 * made of number characters, white space and number signs, and by its first strong character
 * otherwise.
 */
#include "l10n/bidi_isolation.h"

#include <unicode/uchar.h>

#include <QList>

namespace tinterra {
namespace {

bool isBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// White space as regular expressions with Unicode semantics know it (\s).
bool isPatternSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            // U+2000 to U+200A are the typographic spaces; U+200B lies outside this range and is
            // not treated as space.
            return c >= 0x2000 && c <= 0x200A;
    }
}

bool isNumberSign(char32_t c) {
    switch (c) {
        case U'.':
        case U',':
        case U':':
        case U'×':
        case U'%':
        case 0x066A:
        case 0x066B:
        case 0x066C:
        case U'+':
        case U'-':
            return true;
        default:
            return false;
    }
}

bool isNumberChar(char32_t c) {
    // Uses ICU's general category, so digits of any script, letter numbers such as Roman numerals,
    // and other numbers such as fractions all count.
    const int category = u_charType(static_cast<UChar32>(c));
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

}  // namespace

QString withoutBidiControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Every control character lies in the BMP, so UTF-16 units can be tested one by one.
    for (const QChar c : text) {
        if (!isBidiControl(c.unicode())) out.append(c);
    }
    return out;
}

bool looksNumeric(const QString& text) {
    if (text.isEmpty()) return false;
    // The text is decoded to code points, so supplementary-plane digits are tested whole rather
    // than as surrogate halves.
    for (const char32_t c : text.toUcs4()) {
        if (!isNumberChar(c) && !isPatternSpace(c) && !isNumberSign(c)) return false;
    }
    return true;
}

QString isolateLeftToRight(const QString& text) {
    return QChar(kLeftToRightIsolate) + text + QChar(kPopDirectionalIsolate);
}

QString isolateValue(const QString& text) {
    const QString clean = withoutBidiControls(text);
    if (looksNumeric(clean)) return isolateLeftToRight(clean);
    return QChar(kFirstStrongIsolate) + clean + QChar(kPopDirectionalIsolate);
}

}  // namespace tinterra
