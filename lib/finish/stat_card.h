#pragma once

#include <QWidget>

#include "app/theme.h"

namespace tinterra {

// How a stat card looks: the complete screen's plain cards, the daily tab's icon beside its
// number, the gallery's centred totals.
struct StatCardStyle {
    bool gradient = true;  // the dark card gradient with a faint border; else `fill`
    QColor fill = theme::finish::statFill;
    int radius = theme::finish::cardRadius;
    int padding = theme::finish::statPadding;
    int icon = theme::finish::totalIcon;
    bool iconBeside = false;  // the icon before the texts instead of above them
    theme::TextStyle value = theme::finish::totalValue;
    theme::TextStyle label = theme::finish::cardLabel;

    static StatCardStyle complete();
    static StatCardStyle daily();
    static StatCardStyle gallery();
};

// A card with an icon, a value and a label under it, the icon (and the complete screen's value)
// in the card's colour.
class StatCard : public QWidget {
    Q_OBJECT

public:
    StatCard(char16_t icon, const QColor& colour, StatCardStyle style, QWidget* parent = nullptr);

    void setTexts(const QString& value, const QString& label);
    void setColour(const QColor& colour, bool valueToo);
    const QString& value() const { return valueText; }
    const QString& label() const { return labelText; }
    const QColor& colour() const { return iconColour; }
    const QColor& valueColour() const { return valueInk; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t glyph;
    QColor iconColour;
    QColor valueInk;
    StatCardStyle look;
    QString valueText;
    QString labelText;
};

}  // namespace tinterra
