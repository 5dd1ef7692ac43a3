/*
 * Renders a picture's cells as scaled squares. PictureRender converts the palette and every frame
 * into one-pixel-per-cell images once. PictureFit works out the scale and centring, and
 * PicturePainter draws one frame with the fading grid and numbers. PictureView holds the picture
 * and builds its PictureRender lazily at the first paint after a change. It steps frames from its
 * FrameTicker through pictureFrameAt and repaints only when the frame index changes.
 */
#include "finish/picture_view.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/theme.h"
#include "game/grid_model.h"

namespace tinterra {

namespace {

// The glyph tile of palette index `index` in `colour`, alpha kept from the atlas.
QImage tintedGlyph(const QImage& atlas, int index, const QColor& colour) {
    QImage tile = atlas.copy(glyphTile(index)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tile);
    // SourceIn keeps each glyph pixel's alpha and replaces its colour, so only the glyph shape
    // takes the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tile.rect(), colour);
    return tile;
}

}  // namespace

PictureRender::PictureRender(PicturePtr source) : picture(std::move(source)) {
    for (std::size_t i = 0; i < picture->palette.size(); ++i)
        colours.push_back(QColor::fromRgba(picture->argbAt(i)));
    frames.reserve(picture->frames.size());
    for (const pixfmt::PixFrame& frame : picture->frames) {
        QImage cells(frame.width, frame.height, QImage::Format_ARGB32);
        cells.fill(Qt::transparent);
        for (int row = 0; row < frame.height; ++row) {
            auto* line = reinterpret_cast<QRgb*>(cells.scanLine(row));
            for (int column = 0; column < frame.width; ++column) {
                const std::uint8_t index = frame.cells[static_cast<std::size_t>(row * frame.width + column)];
                // Empty cells and indices past the palette stay transparent, showing the white
                // fill painted beneath.
                if (index != pixfmt::kEmptyCell && index < colours.size())
                    line[column] = colours[index].rgba();
            }
        }
        frames.push_back(std::move(cells));
    }
    // paint reads these as groups of four floats, each one line from x1,y1 to x2,y2 in cell units.
    gridLines = GridModel::buildGridLines(picture->width(), picture->height());
}

PictureFit PictureFit::of(QSizeF box, int columns, int rows) {
    if (columns <= 0 || rows <= 0) return {};
    // For example, a 200 x 100 box with 20 x 20 cells gives scale min(10, 5) = 5 and origin (50,
    // 0).
    const double scale = std::min(box.width() / columns, box.height() / rows);
    return {scale, QPointF((box.width() - columns * scale) / 2, (box.height() - rows * scale) / 2)};
}

int pictureFrameAt(std::chrono::microseconds elapsed, std::int64_t fps, int frameCount) {
    if (frameCount <= 1 || fps <= 0) return 0;
    const std::int64_t millis = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // For example, 1250 ms at 8 fps is step 10, which with 4 frames shows frame 2; the animation
    // loops.
    const auto step = static_cast<std::int64_t>(std::floor(static_cast<double>(millis) / 1000.0 * fps));
    return static_cast<int>(step % frameCount);
}

PicturePainter::PicturePainter(const PictureRender& prepared, int frameIndex, double progress,
                               const Sprites* atlases)
    : render(prepared), frame(frameIndex), reveal(progress), sprites(atlases) {}

void PicturePainter::paint(QPainter& painter, QSizeF box) const {
    const int columns = render.picture->width();
    const int rows = render.picture->height();
    const PictureFit fit = PictureFit::of(box, columns, rows);
    if (fit.scale <= 0) return;
    painter.save();
    painter.translate(fit.origin);
    // From here one painter unit is one cell, so each pixel of the frame image covers one cell.
    painter.scale(fit.scale, fit.scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF cells(0, 0, columns, rows);
    painter.fillRect(cells, theme::colours::white);
    const int shown = std::clamp(frame, 0, static_cast<int>(render.frames.size()) - 1);
    painter.drawImage(cells, render.frames[static_cast<std::size_t>(shown)]);
    if (reveal < 1) {
        QColor line = theme::finish::gridLine;
        // Alpha falls linearly with reveal: at 0.25 it is three quarters of gridLineAlpha, and at
        // 1 it reaches zero.
        line.setAlphaF(static_cast<float>(theme::finish::gridLineAlpha * (1 - reveal)));
        QPen pen(line, 1);
        pen.setCosmetic(true);  // one pixel at any scale
        painter.setPen(pen);
        const std::vector<float>& lines = render.gridLines;
        for (std::size_t i = 0; i + 3 < lines.size(); i += 4)
            painter.drawLine(QLineF(lines[i], lines[i + 1], lines[i + 2], lines[i + 3]));
        // Numbers are drawn only when sprites are set and a cell is wider than numbersFromCell
        // pixels.
        if (sprites && fit.scale > theme::finish::numbersFromCell) paintNumbers(painter);
    }
    painter.restore();
}

// The numbers of the first frame: they shrink, sink and fade as the reveal runs.
void PicturePainter::paintNumbers(QPainter& painter) const {
    using namespace theme::finish;
    std::vector<QImage> tiles;
    // One tinted tile per palette entry, rebuilt on each paint: dark numbers on light colours,
    // light numbers on dark ones.
    tiles.reserve(render.colours.size());
    for (std::size_t i = 0; i < render.colours.size(); ++i) {
        const QColor& colour = render.colours[i];
        tiles.push_back(tintedGlyph(sprites->glyphs, static_cast<int>(i),
                                    relativeLuminance(colour) > numberLuminance ? numberDark : numberLight));
    }
    const double k = 0.0128125 * (1 - 0.5 * reveal);
    // The side shrinks to half by reveal 1, while the drop grows quadratically to 0.8 of a cell,
    // so the sinking speeds up near the end.
    const double side = spriteTile * k;
    const double drop = 0.8 * reveal * reveal;
    painter.setOpacity(numberAlpha * (1 - reveal));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const pixfmt::PixFrame& first = render.picture->frames.front();
    for (int row = 0; row < first.height; ++row) {
        for (int column = 0; column < first.width; ++column) {
            const std::uint8_t index = first.cells[static_cast<std::size_t>(row * first.width + column)];
            if (index == pixfmt::kEmptyCell || index >= tiles.size()) continue;
            painter.drawImage(QRectF(column + 0.5 - side / 2, row + 0.5 + drop - side / 2, side, side),
                              tiles[index]);
        }
    }
    painter.setOpacity(1);
}

PictureView::PictureView(FrameSource& frames, PicturePtr picture, QWidget* parent)
    : QWidget(parent), ticker(frames, [this](std::chrono::microseconds elapsed) { tick(elapsed); }) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setPicture(std::move(picture));
}

PictureView::~PictureView() {
    // The ticker's callback captures this, so it is disposed here before the members go away.
    ticker.dispose();
}

void PictureView::setPicture(PicturePtr picture) {
    // The same pointer is a no-op, keeping the current frame and the prepared render.
    if (picture == shown) return;
    shown = std::move(picture);
    prepared.reset();  // made again at the next paint
    shownFrame = 0;
    startIfAnimated();
    update();
}

void PictureView::startIfAnimated() {
    // Single-frame pictures stop the ticker, so a still picture gets no frame callbacks.
    if (shown && shown->frames.size() > 1) {
        if (!ticker.isActive()) ticker.start();
    } else {
        ticker.stop();
    }
}

void PictureView::setReveal(double progress) {
    const double clamped = std::clamp(progress, 0.0, 1.0);
    // Clamped before comparing, so out-of-range values that land on the current end cause no
    // repaint.
    if (clamped == revealed) return;
    revealed = clamped;
    update();
}

void PictureView::setSprites(SpritesPtr sprites) {
    atlases = std::move(sprites);
    // Sprites are drawn only while the overlay shows, so at reveal 1 no repaint is needed.
    if (revealed < 1) update();
}

void PictureView::tick(std::chrono::microseconds elapsed) {
    if (!shown) return;
    const int next = pictureFrameAt(elapsed, shown->fps, static_cast<int>(shown->frames.size()));
    // Ticks that fall within the same frame skip the repaint.
    if (next == shownFrame) return;
    shownFrame = next;
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    if (!shown) return;
    if (!prepared) prepared = std::make_unique<PictureRender>(shown);
    QPainter painter(this);
    PicturePainter(*prepared, shownFrame, revealed, atlases.get()).paint(painter, size());
}

}  // namespace tinterra
