/*
 * Shows a rounded banner with a message and a retry button exactly while the storage status read
 * from the state container is an error. Both texts come from the localizations and are reapplied
 * whenever they change; retry asks the app storage to flush again.
 */
#include "paint/save_banner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include "app/localizations_provider.h"
#include "app/text_block.h"
#include "overlays/text_button.h"
#include "paint/drop_failure.h"
#include "platform/state_container.h"
#include "state/app_storage.h"
#include "state/storage_providers.h"

namespace tinterra {

SaveBanner::SaveBanner(StateContainer& stateContainer, QWidget* parent, SaveBannerStyle style)
    : QWidget(parent), container(stateContainer), look(std::move(style)) {
    text = new TextBlock(look.text, Qt::AlignLeading, 0, this);
    retry = new TextButton({}, 0, look.button, this);
    auto* layout = new QHBoxLayout(this);
    // The leading margin is the full padding, the other three half of it.
    layout->setContentsMargins(look.padding, look.padding / 2, look.padding / 2, look.padding / 2);
    layout->setSpacing(look.gap);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    layout->addWidget(retry, 0, Qt::AlignVCenter);
    connect(retry, &QAbstractButton::clicked, this, &SaveBanner::retrySave);
    container.listen(localizationsProvider, this, [this](const auto&) { applyTexts(); });
    container.listen(storageErrorProvider, this, [this](const StorageStatus& status) { follow(status); });
    // Both providers are read once after subscribing, so the banner starts with the current texts
    // and visibility.
    applyTexts();
    follow(container.read(storageErrorProvider));
}

void SaveBanner::follow(const StorageStatus& status) {
    setVisible(status.isError());
}

void SaveBanner::applyTexts() {
    const GameLocalizations messages = container.read(localizationsProvider);
    text->setText(messages.text("paint_screen.your_painting_could_not_be_saved_please_try_again"));
    retry->setText(messages.text("paint_screen.retry"));
    // The accessible name follows the localized text, and updateGeometry lets the layout resize
    // the button for the new text length.
    retry->setAccessibleName(retry->text());
    retry->updateGeometry();
}

void SaveBanner::retrySave() {
    // A failure stays in the storage's status, which keeps the banner up.
    std::shared_ptr<AppStorage> storage = container.read(appStorageProvider);
    dropFailure(storage, storage->flush());
}

void SaveBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look.border, 1));
    painter.setBrush(look.fill);
    // Inset by half a pixel so the 1 px border falls on whole pixels inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look.radius, look.radius);
}

}  // namespace tinterra
