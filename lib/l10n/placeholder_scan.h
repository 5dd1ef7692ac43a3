#pragma once

#include <QString>
#include <vector>

namespace tinterra {

// One "{name}" found in a message: its position (in UTF-16 units) and its name.
struct PlaceholderSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    QString name;
};

// The placeholders of `text`, left to right and not overlapping: "{" + a letter A-Z or a-z +
// letters, digits or "_" + "}". Other braces are ordinary text.
std::vector<PlaceholderSpan> scanPlaceholders(QStringView text);

}  // namespace tinterra
