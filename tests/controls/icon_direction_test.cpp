// Icons that point along the reading direction turn round in right-to-left languages; the rest
// stay as drawn.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/build_theme.h"
#include "controls/big_button.h"
#include "controls_fixture.h"

namespace tinterra {
namespace {

QImage iconImage(char16_t glyph, Qt::LayoutDirection direction) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(iconFont(40));
    painter.setPen(Qt::white);
    drawIcon(painter, QRectF(image.rect()), glyph, direction);
    return image;
}

// The mean difference of two images' coverage, 0..255.
double difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

QImage buttonImage(Qt::LayoutDirection direction) {
    BigButton button(
        QString(), [] {}, theme::finish::forwardIcon);
    button.setLayoutDirection(direction);
    button.resize(64, 64);  // no label: the arrow alone, centred
    return button.grab().toImage();
}

class IconDirection : public testing::ControlsTest {};

TEST_F(IconDirection, ArrowsTurnRoundInRightToLeftAndOtherIconsStay) {
    struct Case {
        const char* name;
        char16_t glyph;
        bool turns;
    };
    for (const Case& c : {Case{"arrow_back", 0xE5C4, true}, Case{"arrow_forward", 0xE5C8, true},
                          Case{"chevron_right", 0xE5CC, true}, Case{"brush", 0xE3AE, false}}) {
        SCOPED_TRACE(c.name);
        const QImage ltr = iconImage(c.glyph, Qt::LeftToRight);
        const QImage rtl = iconImage(c.glyph, Qt::RightToLeft);
        const QImage turned = ltr.mirrored(true, false);
        ASSERT_GT(difference(ltr, turned), 5) << "a symmetric icon shows nothing either way";
        if (c.turns) {
            // Glyphs drawn through a mirroring transform may round an edge pixel differently.
            EXPECT_LT(difference(rtl, turned), 1);
        } else {
            EXPECT_EQ(rtl, ltr);
        }
    }
}

// The button in both directions has the same fill; only its arrow differs. The pixels that are
// lighter in one direction than in the other are that direction's arrow.
TEST_F(IconDirection, TheNextPictureArrowPointsTheWayOfReading) {
    const QImage ltr = buttonImage(Qt::LeftToRight);
    const QImage rtl = buttonImage(Qt::RightToLeft);
    const auto lightness = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); };
    int arrowPixels = 0;
    int mirroredInRtl = 0;
    for (int y = 0; y < ltr.height(); ++y)
        for (int x = 0; x < ltr.width(); ++x) {
            if (lightness(ltr, x, y) <= lightness(rtl, x, y) + 40) continue;  // not the LTR arrow
            ++arrowPixels;
            const int across = ltr.width() - 1 - x;
            if (lightness(rtl, across, y) > lightness(ltr, across, y) + 40) ++mirroredInRtl;
        }
    ASSERT_GT(arrowPixels, 10) << "the arrow is drawn the same way in both directions";
    EXPECT_GT(mirroredInRtl, arrowPixels * 8 / 10);
}

}  // namespace
}  // namespace tinterra
