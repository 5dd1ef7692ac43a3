#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

#include "app/theme.h"

namespace tinterra {

// A stadium-shaped chip holding an optional leading icon and an optional label. With an action
// it is tappable (ink and pointing cursor); without one it is plain display and lets pointer
// input through to what lies below.
class Pill : public QAbstractButton {
    Q_OBJECT

public:
    explicit Pill(QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }
    void setIcon(char16_t glyph, qreal size, const QColor& colour);
    // None: white at 8 %.
    void setColour(std::optional<QColor> colour);
    QColor colour() const;
    // The label's colour; the theme's light text by default.
    void setTextColour(const QColor& colour);
    // The label's size and weight (its colour stays the one of setTextColour).
    void setTextStyle(const theme::TextStyle& style);
    // An empty action makes the pill not tappable.
    void setOnTap(std::function<void()> onTap);
    bool tappable() const { return static_cast<bool>(action); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    std::optional<QColor> fill;
    QColor textColour = theme::colours::lightText;
    theme::TextStyle style = theme::controls::pillText;
    std::optional<char16_t> glyph;
    qreal glyphSize = 0;
    QColor glyphColour;
    std::function<void()> action;
};

}  // namespace tinterra
