/*
 * Builds a notice bar that holds a wrapped message and a filled button in a horizontal row, and
 * paints a rounded, bordered card behind them. A click on the button is passed on as dismissed(),
 * and message() reads the text back from the text block. The layout margins and the painted card
 * both add the window's top inset and the recovery margin, so the children always sit inside the
 * card.
 */
#include "screens/recovery_banner.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/filled_button.h"
#include "app/native_window_insets.h"
#include "app/text_block.h"
#include "app/theme.h"

namespace tinterra {

using namespace theme::controls;

RecoveryBanner::RecoveryBanner(const QString& message, const QString& okLabel, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(message);
    auto* row = new QHBoxLayout(this);
    // The side margin is the card's own margin plus inner padding, so the text and button sit
    // noticePadding inside the border drawn in paintEvent.
    const int side = theme::library::recoveryMargin + noticePadding;
    // Kept below the window's top inset, where a title bar may draw.
    row->setContentsMargins(side,
                            NativeWindowInsets::topInset() + theme::library::recoveryMargin + noticePadding,
                            side, noticePadding);
    row->setSpacing(noticeGap);
    text = new TextBlock(noticeText, Qt::AlignLeading, 0, this);
    text->setText(message);
    row->addWidget(text, 1);
    ok = new FilledButton(okLabel, this);
    row->addWidget(ok, 0, Qt::AlignVCenter);
    connect(ok, &QAbstractButton::clicked, this, &RecoveryBanner::dismissed);
}

QString RecoveryBanner::message() const {
    return text->text();
}

void RecoveryBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int margin = theme::library::recoveryMargin;
    const QRectF card = QRectF(rect()).adjusted(margin, NativeWindowInsets::topInset() + margin, -margin, 0);
    painter.setPen(QPen(noticeBorder, 1));
    painter.setBrush(noticeFill);
    // The half-pixel inset centres the 1-pixel pen on whole pixels, so the border is not smeared
    // across two pixel rows.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), noticeRadius, noticeRadius);
}

}  // namespace tinterra
