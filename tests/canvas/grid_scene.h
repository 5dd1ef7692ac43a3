#pragma once

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "app/theme.h"
#include "canvas/effects_controller.h"
#include "canvas/grid_painter.h"
#include "game/grid_model.h"
#include "game/paint_fixture.h"
#include "game/view_transform.h"
#include "platform/frame_ticker.h"

namespace tinterra::test {

inline const QRgb background = theme::colours::background.rgb();

// Rows padded with empty cells to 40 x 20, so that a 200 x 120 viewport allows every cell size
// from 3 to 72 pixels.
inline std::vector<std::string> padded(std::vector<std::string> rows) {
    for (std::string& row : rows) row.resize(40, '.');
    rows.resize(20, std::string(40, '.'));
    return rows;
}

// Sprites whose number tiles are solid white squares, so that a number covers its box fully
// and its pixels show exactly the number colour at its alpha.
inline SpritesPtr solidNumberSprites() {
    static const SpritesPtr sprites = [] {
        Sprites solid{QImage(384, 384, QImage::Format_ARGB32_Premultiplied), drawEffectAtlas()};
        solid.glyphs.fill(Qt::white);
        return std::make_shared<const Sprites>(solid);
    }();
    return sprites;
}

inline SpritesPtr realSprites() {
    static const SpritesPtr sprites = std::make_shared<const Sprites>(buildSprites());
    return sprites;
}

// A paint controller on a manual clock, its view and model, and a grid painter drawing into
// images of the viewport's size.
struct GridScene {
    PaintFixture game;
    FrameSource frames{game.clock, FrameSource::Driver::manual};
    PaintController& ctrl;
    ViewTransform view;
    GridModel model;
    QSize viewport;
    GridPainter painter;

    GridScene(const std::vector<std::string>& rows, int paletteSize, double scale,
              QPointF offset = QPointF(14, 14), QSize viewportSize = QSize(200, 120))
        : ctrl(game.make(pictureFromRows(rows, paletteSize))),
          view(ctrl.width(), ctrl.height(), frames),
          model(ctrl.picture(), ctrl),
          viewport(viewportSize),
          painter(ctrl, view, model) {
        view.setViewport(QSizeF(viewport), offset, scale);
        painter.setSprites(solidNumberSprites());
    }

    QImage frame(qreal pixelRatio = 1) {
        QImage image(viewport * pixelRatio, QImage::Format_RGB32);
        image.setDevicePixelRatio(pixelRatio);
        image.fill(background);
        QPainter canvas(&image);
        painter.paint(canvas, QSizeF(viewport));
        return image;
    }

    // The device pixel `inset` pixels right of and below the top-left pixel of a cell.
    QPoint pixelOf(int column, int row, QPoint inset = QPoint(0, 0)) const {
        const QPointF corner = view.toScreen(QPointF(column, row));
        return QPoint(static_cast<int>(std::ceil(corner.x() - 0.5)),
                      static_cast<int>(std::ceil(corner.y() - 0.5))) +
               inset;
    }

    QPoint centreOf(int column, int row) const {
        return view.toScreen(QPointF(column + 0.5, row + 0.5)).toPoint();
    }

    void advanceMs(std::int64_t ms) { game.clock.advanceMs(ms); }
};

// `colour` at `alpha` (0..255) over an opaque pixel, as the grid blends.
inline QRgb blended(QRgb below, QColor colour, int alpha) {
    const auto channel = [&](int under, int over) {
        return static_cast<int>(std::lround(over * alpha / 255.0 + under * (255 - alpha) / 255.0));
    };
    return qRgb(channel(qRed(below), colour.red()), channel(qGreen(below), colour.green()),
                channel(qBlue(below), colour.blue()));
}

// Whether two pixels differ by at most `tolerance` in every channel.
inline bool near(QRgb a, QRgb b, int tolerance = 2) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline std::string hex(QRgb pixel) {
    return QColor(pixel).name().toStdString();
}

}  // namespace tinterra::test
