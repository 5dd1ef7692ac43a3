#include "controls/soft_shadow.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

namespace tinterra {
namespace {

// The coverage of a rounded rectangle drawn plainly, for comparing the blurred mass.
double roundedRectArea(QSize size, int radius) {
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    painter.end();
    double area = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) area += mask.constScanLine(y)[x] / 255.0;
    return area;
}

TEST(SoftShadowTest, ABlurKeepsTheShapesMassCentredAndFadesToNothing) {
    struct Case {
        QSize size;
        int radius;
        int blur;
    };
    const Case cases[] = {{{128, 128}, 20, 12}, {{60, 20}, 10, 4}, {{30, 90}, 0, 8}, {{24, 24}, 6, 12}};
    const QColor colour(0, 0, 0, 89);
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()) +
                                 " blur " + std::to_string(c.blur);
        const QImage shadow = SoftShadow::of(c.size, c.radius, c.blur, colour);
        const int margin = SoftShadow::margin(c.blur);
        ASSERT_EQ(shadow.size(), c.size + QSize(2 * margin, 2 * margin)) << name;

        double mass = 0;
        for (int y = 0; y < shadow.height(); ++y) {
            for (int x = 0; x < shadow.width(); ++x) {
                const int alpha = qAlpha(shadow.pixel(x, y));
                mass += alpha;
                // Mirrored in both directions, as the shape is.
                EXPECT_NEAR(alpha, qAlpha(shadow.pixel(shadow.width() - 1 - x, y)), 1) << name;
                EXPECT_NEAR(alpha, qAlpha(shadow.pixel(x, shadow.height() - 1 - y)), 1) << name;
            }
        }
        // Blurring spreads the shape's coverage without adding or losing any.
        const double expected = roundedRectArea(c.size, c.radius) * colour.alpha();
        EXPECT_NEAR(mass, expected, expected * 0.02) << name;
        EXPECT_EQ(qAlpha(shadow.pixel(0, 0)), 0) << name;

        // From the middle outwards along the middle row it only fades.
        const int middle = shadow.height() / 2;
        for (int x = shadow.width() / 2; x + 1 < shadow.width(); ++x)
            EXPECT_GE(qAlpha(shadow.pixel(x, middle)), qAlpha(shadow.pixel(x + 1, middle)))
                << name << " x " << x;
    }
}

TEST(SoftShadowTest, ALargeShapeIsFullyShadedInItsMiddle) {
    const QImage shadow = SoftShadow::of({128, 128}, 20, 12, QColor(10, 20, 30, 89));
    // The stored, premultiplied value: each channel scaled by the opacity.
    const QRgb centre =
        reinterpret_cast<const QRgb*>(shadow.constScanLine(shadow.height() / 2))[shadow.width() / 2];
    EXPECT_EQ(qAlpha(centre), 89);
    EXPECT_EQ(qRed(centre), 3);
    EXPECT_EQ(qGreen(centre), 7);
    EXPECT_EQ(qBlue(centre), 10);
}

}  // namespace
}  // namespace tinterra
