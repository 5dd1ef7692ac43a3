#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "app/animated_value.h"
#include "paint/paint_style.h"
#include "platform/frame_ticker.h"

namespace tinterra {

// The lines of a tool's label in `width` pixels: one line when it fits, else wrapped between
// words, at most `maxLines` lines, a line that is still too wide ending in an ellipsis. A word is
// never broken inside.
QStringList toolLabelLines(const QString& label, const QFont& font, qreal width, int maxLines);

// The round button of the paint screen: a circle with an icon, filled with its accent and
// glowing while active, an optional count badge at its top-right and an optional label below.
// A tap shrinks it briefly and springs it back. With an accent it is exposed as a toggle (on
// while active), without one as a button that is selected while active; its accessible name is
// the label, with the count when one is shown.
class RoundTool : public QAbstractButton {
    Q_OBJECT

public:
    RoundTool(FrameSource& frames, char16_t icon, int diameter, QWidget* parent = nullptr,
              RoundToolStyle style = {});
    ~RoundTool() override;

    std::function<void()> onTap;

    void setActive(bool active);
    bool active() const { return isActive; }
    // None: the default accent, and the button is not a toggle.
    void setAccent(std::optional<QColor> accent);
    bool hasAccent() const { return accentColour.has_value(); }
    QColor accent() const { return accentColour.value_or(look.defaultAccent); }
    void setCount(std::optional<QString> count);
    const std::optional<QString>& count() const { return badge; }
    // Also the tooltip and the accessible name; empty: none.
    void setLabel(const QString& label);
    const QString& label() const { return labelText; }
    // Another accessible name, e.g. "common.tool_a11y" filled in with the label and the count.
    void setAccessibleLabel(const QString& name);

    int diameter() const { return size; }
    // The circle's scale now: 1 at rest, down to 0.88 right after a tap.
    double pressScale() const;
    QColor fillColour() const;
    // How strongly it glows in its accent: follows `active` over the fade.
    double glowAmount() const;
    QRectF circleGeometry() const;
    QColor iconColour() const;
    QColor labelColour() const;
    QColor badgeColour() const;
    QStringList labelLines() const;
    // Whether the label shows under the circle; a hidden one stays the tooltip and the
    // accessible name, and the tool is only as tall as its circle.
    void setLabelShown(bool shown);
    bool labelShown() const { return showsLabel; }
    // The tool's height with or without its label.
    int heightWith(bool label) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tapped();
    void animateLook();
    void tick();
    void updateGlow();
    void wrapLabel(qreal width);
    QRectF circleBox() const;
    void paintBadge(QPainter& painter, const QRectF& circle) const;

    FrameSource& frames;
    RoundToolStyle look;
    FrameTicker ticker;
    char16_t glyph;
    int size;
    bool isActive = false;
    std::optional<QColor> accentColour;
    std::optional<QString> badge;
    QString labelText;
    QStringList lines;
    std::vector<double> lineHeights;  // of `lines`, as shaped
    bool showsLabel = true;
    AnimatedValue activeness;   // 0 idle .. 1 active
    AnimatedValue enabledness;  // 0 disabled .. 1 enabled
    std::optional<std::int64_t> pressStartMicros;
};

// An active tool's glow, drawn by its container under it (it reaches past the tool's own box).
void paintRoundToolGlow(QPainter& painter, const RoundTool& tool, const RoundToolStyle& look = {});

}  // namespace tinterra
