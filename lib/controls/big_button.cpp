#include "controls/big_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/build_theme.h"
#include "app/text_layout.h"
#include "app/theme.h"

namespace tinterra {

namespace {

QFont labelFont() {
    return fontFor(theme::controls::buttonText);
}

constexpr int unlimitedLines = 0;

}  // namespace

BigButton::BigButton(const QString& label, std::function<void()> onTap, std::optional<char16_t> icon,
                     bool secondary, QWidget* parent)
    : QAbstractButton(parent), glyph(icon), secondaryForm(secondary) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setLabel(label);
    setOnTap(std::move(onTap));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action) action();
    });
}

void BigButton::setLabel(const QString& label) {
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void BigButton::setOnTap(std::function<void()> onTap) {
    action = std::move(onTap);
    // A button without an action is disabled: it takes no clicks, keys or focus.
    setEnabled(hasAction());
    if (hasAction()) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    update();
}

qreal BigButton::labelRoom(qreal width) const {
    using namespace theme::controls;
    qreal room = width - 2 * buttonPadding;
    if (glyph) room -= buttonIcon + buttonIconGap;
    return std::max<qreal>(1, room);
}

int BigButton::heightForWidth(int width) const {
    using namespace theme::controls;
    qreal content = wrappedTextHeight(text(), labelFont(), labelRoom(width), unlimitedLines);
    if (glyph) content = std::max<qreal>(content, buttonIcon);
    return std::max(buttonMinHeight, static_cast<int>(std::ceil(content)) + 2 * buttonPadding);
}

QSize BigButton::sizeHint() const {
    using namespace theme::controls;
    // Measured as the label is drawn: shaped, on one line.
    qreal width = WrappedText(text(), labelFont(), QWIDGETSIZE_MAX, 1, Qt::AlignLeading, layoutDirection())
                      .naturalWidth() +
                  2 * buttonPadding;
    if (glyph) width += buttonIcon + buttonIconGap;
    const int whole = static_cast<int>(std::ceil(width));
    return {whole, heightForWidth(whole)};
}

QSize BigButton::minimumSizeHint() const {
    using namespace theme::controls;
    const int width = 2 * buttonPadding + (glyph ? buttonIcon + buttonIconGap : 0) + buttonMinHeight;
    return {width, buttonMinHeight};
}

void BigButton::paintEvent(QPaintEvent*) {
    using namespace theme::controls;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!hasAction()) painter.setOpacity(disabledOpacity);

    const QRectF box = rect();
    if (secondaryForm) {
        painter.setPen(QPen(secondaryButtonBorder, 1));
        painter.setBrush(secondaryButtonFill);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), buttonRadius, buttonRadius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(primaryGradient(box));
        painter.drawRoundedRect(box, buttonRadius, buttonRadius);
    }
    if (hasAction() && isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::colours::pressedInk);
        painter.drawRoundedRect(box, buttonRadius, buttonRadius);
    }

    // Icon and label are centred together; a label that wraps takes all the room there is.
    const QFont font = labelFont();
    const qreal room = labelRoom(box.width());
    // The label is laid out once in all the room there is and drawn as laid out, so that the
    // lines measured are the lines drawn; its width is that of its widest shaped line.
    const WrappedText label(text(), font, room, unlimitedLines, Qt::AlignHCenter, layoutDirection());
    const qreal labelWidth = std::min(room, std::ceil(label.naturalWidth()));
    const qreal labelHeight = label.height();
    const qreal contentWidth = labelWidth + (glyph ? buttonIcon + buttonIconGap : 0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal x = (box.width() - contentWidth) / 2;
    if (glyph) {
        const qreal iconLeft = rtl ? box.width() - x - buttonIcon : x;
        painter.setFont(iconFont(buttonIcon));
        painter.setPen(theme::colours::white);
        drawIcon(painter, QRectF(iconLeft, (box.height() - buttonIcon) / 2, buttonIcon, buttonIcon), *glyph,
                 layoutDirection());
        x += buttonIcon + buttonIconGap;
    }
    const qreal labelLeft = rtl ? box.width() - x - labelWidth : x;
    painter.setPen(buttonText.colour);
    // Its lines are centred in the room; that room is centred on the label's place.
    label.draw(painter, QPointF(labelLeft + (labelWidth - room) / 2, (box.height() - labelHeight) / 2));
}

}  // namespace tinterra
