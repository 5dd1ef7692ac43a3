#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>

namespace tinterra {

// Each score label text ("+3") in each colour, laid out and drawn once at the screen's pixel
// ratio, so a flying label costs one image draw per frame.
class ScoreLabelImages {
public:
    explicit ScoreLabelImages(QFont font) : labelFont(std::move(font)) {}

    const QImage& image(const QString& text, const QColor& colour, qreal pixelRatio);

private:
    QFont labelFont;
    QHash<QString, QImage> images;
};

}  // namespace tinterra
