/*
 * Scans a message text for "{name}" placeholders in one left-to-right pass and records each one's
 * start, length and name. A "{" that never closes properly is passed over one unit at a time, so a
 * later brace can still begin a placeholder.
 */
#include "l10n/placeholder_scan.h"

namespace tinterra {
namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isNameChar(QChar c) {
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_';
}

}  // namespace

std::vector<PlaceholderSpan> scanPlaceholders(QStringView text) {
    std::vector<PlaceholderSpan> spans;
    qsizetype i = 0;
    while (i < text.size()) {
        // A "{" must have a letter right after it, so "{1}" and a "{" at the very end are plain
        // text.
        if (text[i] != u'{' || i + 1 >= text.size() || !isAsciiLetter(text[i + 1])) {
            ++i;
            continue;
        }
        qsizetype end = i + 2;
        while (end < text.size() && isNameChar(text[end])) ++end;
        if (end < text.size() && text[end] == u'}') {
            // For "Hi {name}!", i is 3 and end stops at 8 on the "}". That gives start 3, length
            // 8+1-3 = 6 and name mid(4, 4) = "name".
            spans.push_back({i, end + 1 - i, text.mid(i + 1, end - i - 1).toString()});
            i = end + 1;
        } else {
            ++i;  // a later "{" may still start a placeholder
        }
    }
    return spans;
}

}  // namespace tinterra
