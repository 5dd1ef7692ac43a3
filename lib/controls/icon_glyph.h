#pragma once

#include <QColor>
#include <QWidget>

namespace tinterra {

// One rounded Material icon of a fixed size and colour, for display only.
class IconGlyph : public QWidget {
    Q_OBJECT

public:
    IconGlyph(char16_t glyph, int size, const QColor& colour, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {size, size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t glyph;
    int size;
    QColor colour;
};

}  // namespace tinterra
