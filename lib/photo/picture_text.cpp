/*
 * Prepares two parts of a picture's header: the title, cleaned to one line of limited length, and
 * the par time worked out from the count of painted cells.
 */
#include "photo/picture_text.h"

#include <QString>
#include <algorithm>

namespace tinterra::photo {

std::string pictureTitle(const std::string& title) {
    QString text = QString::fromStdString(title);
    for (QChar& c : text) {
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph || c == QChar(0xFEFF)) {
            c = QChar(' ');
        }
    }
    // Collapses whitespace runs and trims the ends, including the spaces just inserted.
    text = text.simplified();
    if (text.size() > kMaxTitleLength) {
        // Never cut a surrogate pair in half.
        const int length = text.at(kMaxTitleLength).isLowSurrogate() ? kMaxTitleLength - 1 : kMaxTitleLength;
        text = text.left(length).trimmed();
    }
    return text.isEmpty() ? std::string(kFallbackTitle) : text.toStdString();
}

std::int64_t parSeconds(int paintedCells) {
    // 60 + 1.2 × cells = (300 + 6 × cells) / 5 seconds; in tens, rounded up: / 50.
    const std::int64_t tens = (300 + 6LL * paintedCells + 49) / 50;
    // Capped at 86400 s.
    return std::min<std::int64_t>(86400, tens * 10);
}

}  // namespace tinterra::photo
