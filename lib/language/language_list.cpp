/*
 * Builds the language chooser from a heading and one LanguageRow per choice, with the first row
 * standing for the system language. Two container subscriptions keep it live: localizations
 * relabel the heading and the system row, and settings move the check mark. Clicking a row writes
 * its choice to the settings store and dismisses the enclosing overlay. The mark then moves when
 * the settings change comes back through the listener. Up and Down move focus between the rows,
 * which pass those keys up to the list.
 */
#include "language/language_list.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "app/localizations_provider.h"
#include "app/text_block.h"
#include "l10n/locale_resolution.h"
#include "language/language_row.h"
#include "overlays/modal_overlay.h"
#include "state/settings_store.h"

namespace tinterra {

LanguageList::LanguageList(StateContainer& stateContainer, QWidget* parent)
    : QWidget(parent), container(stateContainer), headingText(new TextBlock(theme::text::titleLarge)) {
    using namespace theme::metrics;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* headingRow = new QVBoxLayout;
    headingRow->setContentsMargins(languageRowPadding, 0, languageRowPadding, languageHeadingGap);
    headingRow->addWidget(headingText);
    layout->addLayout(headingRow);

    // The system row has no tag and an empty label. relabel fills in its text through front(), so
    // this row must stay first.
    choiceRows.push_back(new LanguageRow(std::nullopt, {}));
    for (const std::string& tag : supportedLocaleTags())
        choiceRows.push_back(new LanguageRow(tag, languageName(tag)));
    for (LanguageRow* row : choiceRows) {
        layout->addWidget(row);
        connect(row, &QAbstractButton::clicked, this, [this, row] { choose(row->choice()); });
    }

    relabel(container.read(localizationsProvider));
    container.listen(localizationsProvider, this,
                     [this](const GameLocalizations& messages) { relabel(messages); });
    // A stored nullopt matches only the system row, because every other row holds a tag.
    markCurrent(container.read(settingsProvider)->state().language);
    container.listen(settingsProvider, this, [this](const std::shared_ptr<SettingsStore>& store) {
        markCurrent(store->state().language);
    });
}

LanguageRow* LanguageList::currentRow() const {
    const auto found =
        std::find_if(choiceRows.begin(), choiceRows.end(), [](LanguageRow* row) { return row->isCurrent(); });
    // Null when no row is checked, for example when the stored tag is not among the supported
    // ones.
    return found == choiceRows.end() ? nullptr : *found;
}

QString LanguageList::heading() const {
    return headingText->text();
}

void LanguageList::relabel(const GameLocalizations& messages) {
    headingText->setText(messages.text("common.language"));
    choiceRows.front()->setText(messages.text("common.system"));
}

void LanguageList::markCurrent(const std::optional<std::string>& language) {
    // Optionals compare equal when both are empty or both hold the same tag. So the system row is
    // checked exactly when no language is stored.
    for (LanguageRow* row : choiceRows) row->setCurrent(row->choice() == language);
}

void LanguageList::choose(const std::optional<std::string>& choice) {
    container.read(settingsProvider)->setLanguage(choice);
    // The setting is written before the overlay is dismissed. Outside an overlay, only the setting
    // changes.
    if (ModalOverlay* overlay = ModalOverlay::of(this)) overlay->dismiss();
}

void LanguageList::keyPressEvent(QKeyEvent* event) {
    // Up and down walk the rows, as in any list.
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QWidget::keyPressEvent(event);
        return;
    }
    // focusWidget is compared by pointer, so focus on anything other than a row falls through to
    // the default handling.
    const auto at = std::find(choiceRows.begin(), choiceRows.end(), focusWidget());
    if (at == choiceRows.end()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const bool down = event->key() == Qt::Key_Down;
    // At the first or last row the key is still accepted but focus stays put, so the walk never
    // wraps around.
    if (down && at + 1 != choiceRows.end()) (*(at + 1))->setFocus(Qt::TabFocusReason);
    if (!down && at != choiceRows.begin()) (*(at - 1))->setFocus(Qt::BacktabFocusReason);
}

}  // namespace tinterra
