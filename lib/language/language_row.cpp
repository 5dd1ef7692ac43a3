/*
 * Paints one checkable row of the language list and sizes it from its label in the row's own font.
 * nextCheckState is empty, so a click emits clicked without toggling. The check changes only
 * through setCurrent, which the list calls from the settings. Up and Down are left to the parent
 * list, and Return or Enter clicks the row.
 */
#include "language/language_row.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>

#include "app/build_theme.h"
#include "app/theme.h"

namespace tinterra {

LanguageRow::LanguageRow(std::optional<std::string> choice, const QString& label, QWidget* parent)
    : QAbstractButton(parent), value(std::move(choice)) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCheckable(true);
    // Each name in the fonts of its own language, so that Chinese, Japanese and Korean names
    // take their own forms of the characters.
    QFont base = QGuiApplication::font();
    // The system row has no value, so it keeps the application font's families.
    if (value) base.setFamilies(fontFamiliesFor(*value));
    labelFont = fontFor(theme::text::listRow, base);
}

void LanguageRow::setCurrent(bool isCurrent) {
    setChecked(isCurrent);
}

QSize LanguageRow::sizeHint() const {
    const QFontMetrics metrics(labelFont);
    // The width is the label plus three paddings and the check: padding before the label, then
    // padding on both sides of the check. With padding 16 and check 24, a 100 px label gives 100 +
    // 48 + 24 = 172.
    return {metrics.horizontalAdvance(text()) + 3 * theme::metrics::languageRowPadding +
                theme::metrics::languageCheckSize,
            theme::metrics::languageRowHeight};
}

void LanguageRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Ignoring the event passes it to the parent LanguageList, whose keyPressEvent moves the
        // focus.
        event->ignore();  // the list walks its rows
        return;
    }
    // Auto-repeats are skipped, so holding Enter clicks once.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LanguageRow::paintEvent(QPaintEvent*) {
    using namespace theme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // The highlight is inset by the full inset at the sides but only a quarter of it at the top
    // and bottom.
    const QRectF highlight = box.adjusted(metrics::languageRowInset, metrics::languageRowInset / 4.0,
                                          -metrics::languageRowInset, -metrics::languageRowInset / 4.0);
    const qreal radius = metrics::languageRowRadius;
    // Focus alone also shows the hover ink; only a pressed row takes the pressed ink.
    if (isDown() || underMouse() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? colours::pressedInk : colours::hoverInk);
        painter.drawRoundedRect(highlight, radius, radius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colours::dim, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(highlight.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal padding = metrics::languageRowPadding;
    const qreal check = metrics::languageCheckSize;
    // In right-to-left the check sits after the left padding and the label box moves to its right,
    // mirroring the left-to-right layout.
    const QRectF checkBox(rtl ? box.left() + padding : box.right() - padding - check, box.top(), check,
                          box.height());
    const QRectF labelBox =
        box.adjusted(rtl ? 2 * padding + check : padding, 0, rtl ? -padding : -(2 * padding + check), 0);
    painter.setLayoutDirection(layoutDirection());
    // The checked row draws both its label and its check in the primary colour.
    painter.setPen(isChecked() ? colours::primary : colours::lightText);
    painter.setFont(labelFont);
    // Elided to the label box width so that the name never runs into the check area.
    const QString label =
        painter.fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(labelBox.width()));
    painter.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, label);
    if (isChecked()) {
        painter.setFont(iconFont(metrics::languageCheckSize));
        painter.drawText(checkBox, Qt::AlignCenter, QString(QChar(icons::check)));
    }
}

}  // namespace tinterra
