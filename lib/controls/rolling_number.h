#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/theme.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class StateContainer;

// A number whose characters roll when they change: each character sits in its own clipped
// cell, identified by its place counted from the right and the character itself, so a cell
// animates only when its character changes and digits keep their place as the number grows.
// Laid out left to right in every language, digits on equal widths.
class RollingNumber : public QWidget {
    Q_OBJECT

public:
    RollingNumber(StateContainer& container, FrameSource& frames, const theme::TextStyle& style,
                  QWidget* parent = nullptr);
    ~RollingNumber() override;

    void setValue(int value);
    int value() const { return shown; }

    // The cells left to right as "<place from the right>:<character>", and those rolling now.
    QStringList cellKeys() const;
    QStringList rollingCellKeys() const;
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Cell {
        QChar character;
        std::optional<QChar> previous;  // the character rolling out, none for a cell that appears
        std::int64_t startMicros = 0;
        bool rolling = false;
    };

    void layOutText(const QString& text, bool animate);
    void tick();
    qreal cellWidth(QChar character) const;
    qreal lineHeight() const;
    static QString keyOf(int placeFromRight, QChar character);

    StateContainer& container;
    FrameSource& frames;
    FrameTicker ticker;
    theme::TextStyle style;
    QFont font;
    int shown = 0;
    std::vector<Cell> cells;  // left to right
};

}  // namespace tinterra
