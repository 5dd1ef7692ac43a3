/*
 * Draws an integer whose characters roll vertically as they change. setValue and the language
 * listener both go through layOutText. It formats the number for the current language and rebuilds
 * the cells, matching each character with the old cell at the same place counted from the right.
 * While any cell rolls, the frame ticker calls tick, which ends rolls once rollDuration has
 * passed. sizeHint and paintEvent share cellWidth and lineHeight, so the painted cells fill
 * exactly the hinted size.
 */
#include "controls/rolling_number.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/build_theme.h"
#include "app/localizations_provider.h"
#include "platform/state_container.h"

namespace tinterra {

namespace {

std::int64_t rollMicros() {
    // Converted to microseconds so it compares directly with the frame clock's nowMicros.
    return std::chrono::duration_cast<std::chrono::microseconds>(theme::controls::rollDuration).count();
}

}  // namespace

RollingNumber::RollingNumber(StateContainer& stateContainer, FrameSource& frameSource,
                             const theme::TextStyle& textStyle, QWidget* parent)
    : QWidget(parent),
      container(stateContainer),
      frames(frameSource),
      ticker(frameSource, [this](auto) { tick(); }),
      style(textStyle),
      font(fontFor(textStyle)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Another language may write the digits differently: the number is set again, without rolling.
    container.listen(localizationsProvider, this, [this](const GameLocalizations& messages) {
        font = fontFor(style);  // the language may have brought other font families
        layOutText(messages.number(shown), false);
    });
    // The initial 0 is laid out without rolling, so the widget has cells and a size before any
    // setValue.
    layOutText(container.read(localizationsProvider).number(shown), false);
}

RollingNumber::~RollingNumber() {
    ticker.dispose();
}

// Example: place 1 and '7' give "1:7".
QString RollingNumber::keyOf(int placeFromRight, QChar character) {
    return QString::number(placeFromRight) + QLatin1Char(':') + character;
}

void RollingNumber::setValue(int value) {
    // An equal value is skipped only once cells exist, so an empty layout is always filled.
    if (value == shown && !cells.empty()) return;
    shown = value;
    layOutText(container.read(localizationsProvider).number(value), true);
}

void RollingNumber::layOutText(const QString& text, bool animate) {
    const std::int64_t now = frames.clock().nowMicros();
    std::vector<Cell> next(static_cast<std::size_t>(text.size()));
    const auto oldCount = static_cast<qsizetype>(cells.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const qsizetype place = text.size() - index;  // 1 for the last character
        Cell& cell = next[static_cast<std::size_t>(index)];
        cell.character = text[index];
        // Example: old "99", new "100". '1' (place 3) has no old cell and rolls in with no
        // previous character. Both '0's (places 2 and 1) replace '9's and roll out from them.
        const qsizetype oldIndex = oldCount - place;
        const Cell* before = oldIndex >= 0 ? &cells[static_cast<std::size_t>(oldIndex)] : nullptr;
        if (before && before->character == cell.character) {
            // Copying the old cell keeps a roll already underway running from its own start.
            cell = *before;  // same place and character: the same cell, rolling or not
            continue;
        }
        // Without animation the cell keeps its defaults: not rolling and no previous character.
        if (!animate || frames.reducedMotion()) continue;  // reduced motion: the new digit at once
        if (before) cell.previous = before->character;
        cell.startMicros = now;
        cell.rolling = true;
    }
    cells = std::move(next);
    const bool anyRolling = std::any_of(cells.begin(), cells.end(), [](const Cell& c) { return c.rolling; });
    if (anyRolling) {
        ticker.start();
    } else {
        ticker.stop();
    }
    // Cells may have appeared or gone, which changes the width.
    updateGeometry();
    update();
}

void RollingNumber::tick() {
    const std::int64_t now = frames.clock().nowMicros();
    bool anyRolling = false;
    bool ended = false;
    for (Cell& cell : cells) {
        // A roll ends once its elapsed time reaches the full duration, and its outgoing character
        // is dropped.
        if (cell.rolling && now - cell.startMicros >= rollMicros()) {
            cell.rolling = false;
            cell.previous.reset();
            ended = true;
        }
        anyRolling = anyRolling || cell.rolling;
    }
    if (!anyRolling) ticker.stop();
    if (ended) updateGeometry();  // a cell no longer makes room for the character that left
    // Every tick repaints, since rolling cells move between frames even when none has ended.
    update();
}

QStringList RollingNumber::cellKeys() const {
    QStringList keys;
    const int count = static_cast<int>(cells.size());
    // Example: "120" gives "3:1", "2:2", "1:0".
    for (int index = 0; index < count; ++index) keys << keyOf(count - index, cells[index].character);
    return keys;
}

QStringList RollingNumber::rollingCellKeys() const {
    QStringList keys;
    const int count = static_cast<int>(cells.size());
    for (int index = 0; index < count; ++index) {
        if (cells[index].rolling) keys << keyOf(count - index, cells[index].character);
    }
    return keys;
}

QString RollingNumber::displayedText() const {
    QString text;
    for (const Cell& cell : cells) text += cell.character;
    return text;
}

qreal RollingNumber::cellWidth(QChar character) const {
    const QFontMetricsF metrics(font);
    if (!character.isDigit()) return metrics.horizontalAdvance(character);
    // Tabular figures: every digit of the script takes the width of the widest one.
    const char32_t zero = character.unicode() - static_cast<char32_t>(character.digitValue());
    qreal widest = 0;
    for (char32_t digit = zero; digit < zero + 10; ++digit) {
        widest = std::max(widest, metrics.horizontalAdvance(QChar(static_cast<char16_t>(digit))));
    }
    return widest;
}

qreal RollingNumber::lineHeight() const {
    // A positive lineHeight is a multiple of the style's size; otherwise the font's own height is
    // used.
    if (style.lineHeight > 0) return style.size * style.lineHeight;
    return QFontMetricsF(font).height();
}

QSize RollingNumber::sizeHint() const {
    qreal width = 0;
    for (const Cell& cell : cells) {
        qreal cellSpan = cellWidth(cell.character);
        // A rolling cell keeps room for the wider of its outgoing and incoming characters.
        if (cell.previous) cellSpan = std::max(cellSpan, cellWidth(*cell.previous));
        width += cellSpan;
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(lineHeight()))};
}

void RollingNumber::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    // Forced left to right, so the cells draw in stored order in every language.
    painter.setLayoutDirection(Qt::LeftToRight);
    const std::int64_t now = frames.clock().nowMicros();
    const qreal line = lineHeight();
    const qreal top = (height() - line) / 2;
    const QEasingCurve out(theme::controls::rollOut);
    const QEasingCurve in(theme::controls::rollIn);
    QColor colour = style.colour;
    qreal x = 0;
    for (const Cell& cell : cells) {
        qreal width = cellWidth(cell.character);
        if (cell.previous) width = std::max(width, cellWidth(*cell.previous));
        const QRectF box(x, top, width, line);
        x += width;
        painter.save();
        // Clipping to the cell cuts off the characters as they slide past its edges.
        painter.setClipRect(box);
        auto draw = [&](QChar character, qreal offset, qreal opacity) {
            painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
            painter.setPen(colour);
            painter.drawText(box.translated(0, offset), Qt::AlignCenter | Qt::TextSingleLine,
                             QString(character));
        };
        if (!cell.rolling) {
            draw(cell.character, 0, 1);
        } else {
            const double progress = std::clamp(
                static_cast<double>(now - cell.startMicros) / static_cast<double>(rollMicros()), 0.0, 1.0);
            if (cell.previous) {
                const double leaving = out.valueForProgress(progress);
                // The outgoing character moves down by up to one line while fading out; at a
                // leaving value of 0.5 it sits half a line lower at half opacity.
                draw(*cell.previous, leaving * line, 1 - leaving);
            }
            const double arriving = in.valueForProgress(progress);
            // The incoming character starts one line lower and rises to place as it fades in.
            draw(cell.character, (1 - arriving) * line, arriving);
        }
        painter.restore();
    }
}

}  // namespace tinterra
