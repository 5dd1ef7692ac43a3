#pragma once

#include <QAbstractButton>
#include <QColor>

#include "app/theme.h"

namespace tinterra {

// The size of a text button with an optional leading icon (0: none) and a label.
QSize textButtonSize(char16_t icon, const QString& label);

// Draws a text button into `box`: the pressed or hovered ink, a focus ring, the icon and the
// label in `colour`, the icon leading in the reading direction.
struct TextButtonLook {
    char16_t icon = 0;
    QString label;
    QColor colour;
    bool down = false;
    bool hovered = false;
    bool focused = false;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};
void paintTextButton(QPainter& painter, const QRect& box, const TextButtonLook& look);

// A button that is only its label (and an optional icon) in a colour, on no background.
class TextButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TextButton(const QString& label = {}, char16_t icon = 0, QColor colour = theme::colours::primary,
                        QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t glyph;
    QColor foreground;
};

}  // namespace tinterra
