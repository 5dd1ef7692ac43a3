/*
 * Builds the search bar as a horizontal row: an icon glyph, a frameless line edit on a transparent
 * base, and a round clear button that stays hidden while the text is empty. Each text change from
 * the line edit toggles the clear button and is emitted again. The clear button emits only
 * clearRequested and leaves the text untouched. paintEvent draws the rounded fill behind the whole
 * row.
 */
#include "screens/search_field.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include "app/build_theme.h"
#include "app/theme.h"
#include "controls/icon_glyph.h"

namespace tinterra {

using namespace theme::library;

// The small round "x" at the end of the field.
class ClearButton : public QAbstractButton {
public:
    explicit ClearButton(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        // The button takes no focus, so clicking it does not pull focus from the line edit.
        setFocusPolicy(Qt::NoFocus);
        // The button is ten pixels smaller than the field's height, leaving room around its round
        // hover circle.
        setFixedSize(searchHeight - 10, searchHeight - 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The circle appears only on hover or press; otherwise just the glyph is drawn.
        if (isDown() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(isDown() ? theme::colours::pressedInk : theme::colours::hoverInk);
            painter.drawEllipse(rect());
        }
        painter.setFont(iconFont(clearIcon));
        painter.setPen(searchIconColour);
        painter.drawText(rect(), Qt::AlignCenter, QString(QChar(theme::icons::close)));
    }
};

SearchField::SearchField(QWidget* parent) : QWidget(parent) {
    setFixedHeight(searchHeight);
    auto* layout = new QHBoxLayout(this);
    // The right margin is 8 pixels smaller so the clear button sits closer to the field's end.
    layout->setContentsMargins(searchPadding, 0, searchPadding - 8, 0);
    layout->setSpacing(searchIconGap);
    layout->addWidget(new IconGlyph(searchGlyph, searchIcon, searchIconColour, this));

    edit = new QLineEdit(this);
    edit->setFrame(false);
    edit->setFont(fontFor(searchText));
    QPalette palette = edit->palette();
    // A transparent base lets the field's own rounded fill show behind the text.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, searchText.colour);
    palette.setColor(QPalette::PlaceholderText, searchHint.colour);
    palette.setColor(QPalette::Highlight, theme::colours::coral);
    edit->setPalette(palette);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit->setAccessibleName(QStringLiteral("search"));
    layout->addWidget(edit, 1);

    clear = new ClearButton(this);
    clear->hide();
    layout->addWidget(clear);

    connect(edit, &QLineEdit::textChanged, this, [this](const QString& value) {
        clear->setVisible(!value.isEmpty());
        emit textChanged(value);
    });
    // Clicking does not empty the line edit here; clearRequested is its only effect.
    connect(clear, &QAbstractButton::clicked, this, &SearchField::clearRequested);
}

QString SearchField::text() const {
    return edit->text();
}

void SearchField::setText(const QString& value) {
    // Identical text is skipped so the caret is not pushed to the end while the player is typing.
    if (edit->text() == value) return;
    edit->setText(value);
    edit->setCursorPosition(static_cast<int>(value.size()));
}

void SearchField::setHint(const QString& hint) {
    edit->setPlaceholderText(hint);
}

QWidget* SearchField::clearButton() const {
    return clear;
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(searchFill);
    painter.drawRoundedRect(rect(), searchRadius, searchRadius);
}

}  // namespace tinterra
