/*
 * Builds the archive failure banner as a wrapping text and a retry button in one row, kept in step
 * with shared state through the StateContainer. The retry invalidates the reconciliation provider.
 * The localizations listener relabels both parts, and the error provider's listener shows the
 * banner exactly while a failure is present. paintEvent draws the rounded, bordered background
 * behind the layout.
 */
#include "controls/artwork_archive_notice.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/filled_button.h"
#include "app/localizations_provider.h"
#include "app/text_block.h"
#include "app/theme.h"
#include "archive/completed_artwork_providers.h"
#include "platform/state_container.h"

namespace tinterra {

ArtworkArchiveNotice::ArtworkArchiveNotice(StateContainer& stateContainer, QWidget* parent)
    : QWidget(parent), container(stateContainer) {
    using namespace theme::controls;
    // A minimum vertical policy with height-for-width lets the wrapped text set the banner's
    // height, and not retaining size when hidden frees the banner's space in its layout.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    policy.setRetainSizeWhenHidden(false);
    setSizePolicy(policy);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(noticePadding, noticePadding, noticePadding, noticePadding);
    layout->setSpacing(noticeGap);
    message = new TextBlock(noticeText, Qt::AlignLeading);
    layout->addWidget(message, 1, Qt::AlignVCenter);
    retry = new FilledButton;
    layout->addWidget(retry, 0, Qt::AlignVCenter);
    connect(retry, &QAbstractButton::clicked, this,
            [this] { container.invalidate(completedArtworkReconciliationProvider); });

    container.listen(localizationsProvider, this, [this](const GameLocalizations&) { applyTexts(); });
    applyTexts();
    container.listen(
        artworkArchiveErrorProvider, this,
        [this](const std::optional<ArtworkArchiveFailure>& failure) { setVisible(failure.has_value()); });
    // Only ever hidden here: showing a widget that has no parent yet would open a window.
    if (!container.read(artworkArchiveErrorProvider)) hide();
}

void ArtworkArchiveNotice::applyTexts() {
    const GameLocalizations messages = container.read(localizationsProvider);
    message->setText(messages.text("common.your_picture_is_finished_its_local_image_could_not_be_saved_yet"));
    retry->setText(messages.text("common.retry"));
    // The accessible name follows the localized label, so it changes with the language too.
    retry->setAccessibleName(retry->text());
}

void ArtworkArchiveNotice::paintEvent(QPaintEvent*) {
    using namespace theme::controls;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(noticeBorder, 1));
    painter.setBrush(noticeFill);
    // The half-pixel inset puts the 1-pixel border on whole pixels inside the widget instead of
    // half clipping it at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), noticeRadius, noticeRadius);
}

}  // namespace tinterra
