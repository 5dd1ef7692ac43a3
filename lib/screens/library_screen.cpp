/*
 * Shows the Library tab in one of three states taken from the catalogue provider: a spinner while
 * loading, a load problem with retry on error, or a vertical scroll list. The list's column holds
 * the archive notice, an optional recovery banner and the header, then either the browsing rows or
 * the search results; these are rebuilt whole when the catalogue, the language or the query
 * changes. An event filter catches the column's first paint. Before it, only the tags and tiles
 * that fit the screen are made, and a posted event adds the rest afterwards. A floating language
 * button is shown while the list is not, or once the header's button has scrolled away.
 */
#include "screens/library_screen.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/localizations_provider.h"
#include "app/native_window_insets.h"
#include "app/progress_spinner.h"
#include "app/theme.h"
#include "catalogue/catalogue_providers.h"
#include "controls/artwork_archive_notice.h"
#include "controls/load_problem.h"
#include "controls/picture_tile.h"
#include "controls/soft_shadow.h"
#include "create/create_card.h"
#include "create/creation_delete.h"
#include "language/language_button.h"
#include "overlays/snack_bar.h"
#include "platform/owner_guard.h"
#include "platform/state_container.h"
#include "screens/library_header.h"
#include "screens/picture_row.h"
#include "screens/recovery_banner.h"
#include "screens/resume_banner.h"
#include "screens/scroll_view.h"
#include "screens/search_field.h"
#include "screens/search_results.h"
#include "state/storage_providers.h"

namespace tinterra {

using namespace theme::library;

namespace {

// The language button's round surface at the screen's floating-button place.
class FloatingSurface : public QWidget {
public:
    // The surface is the disc plus the shadow's margin on each side, and the button is centred on
    // the disc.
    FloatingSurface(StateContainer& container, FrameSource& frames, QWidget* parent) : QWidget(parent) {
        const int margin = SoftShadow::margin(floatingButtonElevation);
        resize(floatingButtonSize + 2 * margin, floatingButtonSize + 2 * margin);
        auto* button = new LanguageButton(container, frames, this);
        button->setGeometry(margin + (floatingButtonSize - languageSlot) / 2,
                            margin + (floatingButtonSize - languageSlot) / 2, languageSlot, languageSlot);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int margin = SoftShadow::margin(floatingButtonElevation);
        const QRect disc(margin, margin, floatingButtonSize, floatingButtonSize);
        // The shadow image is drawn half the elevation lower, so it falls below the disc.
        painter.drawImage(QPoint(0, floatingButtonElevation / 2),
                          SoftShadow::of(disc.size(), floatingButtonSize / 2, floatingButtonElevation,
                                         theme::hex(0x000000, 110)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(floatingButtonSurface);
        painter.drawEllipse(disc);
    }
};

// A category gets its translated label only when the fallback catalog has a "tag." key for it;
// otherwise its raw name is shown.
QString categoryLabel(const GameLocalizations& messages, const std::string& category) {
    const std::string key = "tag." + category;
    return messages.fallbackCatalog().contains(key) ? messages.text(key) : QString::fromStdString(category);
}

}  // namespace

LibraryScreen::LibraryScreen(StateContainer& state, Router& appRouter, FrameSource& frameSource,
                             QWidget* parent)
    : QWidget(parent), container(state), router(appRouter), frames(frameSource) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::colours::background);
    setPalette(palette);

    floating = new FloatingSurface(container, frames, this);

    container.listen(catalogueProvider, this, [this](const auto&) { applyCatalogue(); });
    container.listen(localizationsProvider, this, [this](const auto&) {
        shownCatalogue.reset();  // titles and labels: build the rows again
        applyCatalogue();
    });
    container.listen(storageErrorProvider, this, [this](const StorageStatus&) { applyRecovery(); });
    applyRecovery();
    applyCatalogue();
}

LibraryScreen::~LibraryScreen() = default;

void LibraryScreen::showOnly(QWidget* view) {
    // Views not yet made (null) are skipped. The spinner keeps its own size and place, while the
    // others fill the screen.
    for (QWidget* each : std::initializer_list<QWidget*>{spinner, problem, scroller})
        if (each) each->setVisible(each == view);
    if (view && view != spinner) view->setGeometry(rect());
    placeFloating();
}

void LibraryScreen::applyCatalogue() {
    const auto value = container.read(catalogueProvider);
    if (value.hasValue()) {
        // The content is rebuilt when the catalogue differs from the one shown, or when no list
        // exists yet; otherwise the list is only shown again. After a language change the shown
        // catalogue is reset to none, so it always differs.
        if (value.value() != shownCatalogue || !scroller) {
            shownCatalogue = value.value();
            buildContent();
        }
        showOnly(scroller);
        return;
    }
    if (value.hasError()) {
        // The problem view is made once and kept. Its retry invalidates the provider, whose
        // listener brings the screen back here.
        if (!problem) {
            const GameLocalizations messages = container.read(localizationsProvider);
            problem = new LoadProblem(
                container, messages.text("library_screen.the_library_could_not_open"),
                [this] { container.invalidate(catalogueProvider); }, {}, {}, this);
        }
        showOnly(problem);
        return;
    }
    if (!spinner) spinner = new ProgressSpinner(frames, this);
    showOnly(spinner);
    spinner->resize(spinner->sizeHint());
    spinner->move(rect().center() - QPoint(spinner->width() / 2, spinner->height() / 2));
}

void LibraryScreen::buildContent() {
    // The scroller, column and header are made only on the first build; later builds reuse them
    // and replace only what follows the header.
    if (!scroller) {
        scroller = new ScrollView(Qt::Vertical, frames, this);
        column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new ArtworkArchiveNotice(container, column));
        top = new LibraryHeader(
            container, frames, [this](const QString& query) { setQuery(query); }, column);
        layout->addWidget(top);
        layout->addStretch(1);
        column->installEventFilter(this);
        scroller->setContent(column);
        connect(scroller, &ScrollView::offsetChanged, this, [this] { updatePinnedLanguage(); });
        scroller->setOnRefresh([this] { return refreshCatalogue(); });
        // Deferred to the next turn of the event loop, once the new list is laid out, to set the
        // language button's first state.
        QTimer::singleShot(0, this, [this] { updatePinnedLanguage(); });
    }
    // Before the first paint the strip starts with no pills (width 0), and addContentInView fills
    // in what fits right after.
    top->setTrendingTags(shownCatalogue->trendingTags(),
                         contentPainted ? std::nullopt : std::optional<int>(0));
    buildBrowsing(*shownCatalogue);
    showResults();
    applyRecovery();
}

QCoro::Task<void> LibraryScreen::refreshCatalogue() {
    // The coroutine holds the screen through a QPointer. Any exception from refreshing or
    // reloading is caught and shown as a snack bar.
    return guardedTask(this, [](QPointer<LibraryScreen> self) -> GuardedTask {
        try {
            auto refreshing = self->container.read(catalogueSourceProvider)->refreshCatalogue();
            co_await std::move(refreshing);
            // After the source refreshes, the provider is invalidated and its next value is
            // awaited, so the pull ends only when the new catalogue has loaded.
            self->container.invalidate(catalogueProvider);
            auto reloading = self->container.future(catalogueProvider);
            co_await std::move(reloading);
        } catch (...) {
            showSnackBar(self, self->frames,
                         self->container.read(localizationsProvider)
                             .text("library_screen.you_can_keep_painting_offline_pull_down_to_try_again"));
        }
    });
}

void LibraryScreen::buildBrowsing(const Catalogue& catalogue) {
    auto* layout = static_cast<QVBoxLayout*>(column->layout());
    // Deleting the previous browsing widget removes every row in it, so the row pointers are
    // dropped as well before new rows are made.
    delete browsing;
    pictureRows.clear();
    browsing = new QWidget(column);
    auto* rowsLayout = new QVBoxLayout(browsing);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    createCard = new CreateCard(container, router, browsing);
    rowsLayout->addWidget(createCard);
    resume = new ResumeBanner(container, router, frames, browsing);
    rowsLayout->addWidget(resume);
    const GameLocalizations messages = container.read(localizationsProvider);
    creationsRow = nullptr;
    if (!catalogue.creations().empty()) {
        // Few and the child's own: made whole at once, each tile with its delete button.
        creationsRow = new PictureRow(container, router, frames, messages.text("library_screen.my_pictures"),
                                      catalogue.creations(), std::nullopt, browsing);
        rowsLayout->addWidget(creationsRow);
        addDeleteButtons(*creationsRow);
    }
    const auto addRow = [&](const QString& title, const std::vector<PictureMeta>& pictures) {
        // Until the Library has been seen, rows start empty and get the tiles in view below.
        const std::optional<std::size_t> firstTiles =
            contentPainted ? std::nullopt : std::optional<std::size_t>(0);
        auto* row = new PictureRow(container, router, frames, title, pictures, firstTiles, browsing);
        rowsLayout->addWidget(row);
        pictureRows.push_back(row);
    };
    addRow(messages.text("library_screen.new"), catalogue.newest());
    const std::vector<PictureMeta> animated = catalogue.animated();
    if (!animated.empty()) addRow(messages.text("library_screen.animated"), animated);
    for (const std::string& category : catalogue.categories())
        addRow(categoryLabel(messages, category), catalogue.inCategory(category));
    rowsLayout->addSpacing(endSpace);
    layout->insertWidget(layout->indexOf(top) + 1, browsing);
    addContentInView();
}

void LibraryScreen::addDeleteButtons(PictureRow& row) {
    const QString name = container.read(localizationsProvider).text("library_screen.delete");
    for (PictureTile* tile : row.tiles()) {
        auto* badge = new DeleteBadge(name, tile);
        badge->placeOnCard(rowTileSize);
        connect(badge, &QAbstractButton::clicked, this,
                [this, id = tile->meta().id] { askToDeleteCreation(this, container, frames, id); });
    }
}

// Until the Library has been seen once, the tag strip and the rows have only the pills and
// tiles that can be on screen; the others follow right after that first frame (customEvent).
void LibraryScreen::addContentInView() {
    // Does nothing after the first paint, when customEvent has already made everything, or before
    // the header exists.
    if (contentPainted || !top) return;
    // The screen's own size is empty before it is laid out; the window's size, and then the
    // theme's default window size, are used in its place.
    QSize screen = size().isEmpty() ? window()->size() : size();
    if (screen.isEmpty()) screen = {theme::metrics::windowWidth, theme::metrics::windowHeight};
    top->addTags(screen.width());
    // Rows start under the header, and a row's first tiles reach past the right edge by one.
    const int rowsOnScreen =
        std::max(0, screen.height() - top->sizeHint().height()) / (rowAbove + rowHeight) + 1;
    // A 400 px width with 150 px per tile and gap gives 400 / 150 + 1 = 3 tiles per row.
    const auto tilesAcross = static_cast<std::size_t>(screen.width() / (rowTileSize + rowTileGap) + 1);
    const std::size_t rows = std::min(pictureRows.size(), static_cast<std::size_t>(rowsOnScreen));
    for (std::size_t i = 0; i < rows; ++i) pictureRows[i]->addTiles(tilesAcross);
}

void LibraryScreen::setQuery(const QString& query) {
    // The header reports typing through this method, and this method puts the query back into the
    // field, so an unchanged query stops here at once.
    if (query == currentQuery) return;
    currentQuery = query;
    if (top) top->search()->setText(query);
    showResults();
}

void LibraryScreen::showResults() {
    if (!column) return;
    auto* layout = static_cast<QVBoxLayout*>(column->layout());
    // Old results are always deleted. New ones are made only for a non-empty query once a
    // catalogue is shown, and the browsing rows stay hidden while a query exists.
    delete found;
    found = nullptr;
    browsing->setVisible(currentQuery.isEmpty());
    if (currentQuery.isEmpty() || !shownCatalogue) return;
    const GameLocalizations messages = container.read(localizationsProvider);
    // Matching uses the translated tag labels and picture titles, so the query is compared with
    // the texts shown in the current language.
    std::vector<PictureMeta> matches = shownCatalogue->search(
        currentQuery.toStdString(),
        [&](const std::string& tag) { return messages.tagLabel(tag).toStdString(); },
        [&](const std::string& id, const std::string& title) {
            return messages.picture(id, QString::fromStdString(title)).toStdString();
        });
    found = new SearchResults(container, router, frames, std::move(matches), currentQuery, column);
    layout->insertWidget(layout->indexOf(browsing) + 1, found);
    found->show();
}

// One banner tells of what was recovered: the save, the list of the player's own pictures, or both.
void LibraryScreen::applyRecovery() {
    // Once a recovery warning is seen this flag stays true for the screen, even after the storage
    // status changes.
    if (container.read(storageErrorProvider).isRecoveryWarning()) saveRecovered = true;
    if (!recoveryShown() || !column) return;
    const bool creationsRepaired = shownCatalogue && shownCatalogue->creationsRepaired();
    const GameLocalizations messages = container.read(localizationsProvider);
    QStringList told;
    if (saveRecovered)
        told << messages.text(
            "library_screen.the_latest_save_was_damaged_your_previous_complete_save_was_recovered");
    if (creationsRepaired)
        told << messages.text(
            "library_screen.the_list_of_your_own_pictures_was_damaged_every_picture_that_could_be_found_was_"
            "recovered");
    const QString message = told.join(QLatin1Char('\n'));
    // An unchanged text keeps the current banner. A changed one, such as the creations repair
    // joining the save warning, replaces it.
    if (recovery && recovery->message() == message) return;
    delete recovery;
    recovery = new RecoveryBanner(message, messages.text("library_screen.ok"), column);
    auto* layout = static_cast<QVBoxLayout*>(column->layout());
    // Index 1 puts the banner right under the archive notice, which is the column's first item.
    layout->insertWidget(1, recovery);  // after the archive notice
    // Dismissing hides the banner for good on this screen, because recoveryShown() stays false.
    // The banner is deleted later because the signal comes from the banner itself.
    connect(recovery, &RecoveryBanner::dismissed, this, [this] {
        recoveryDismissed = true;
        recovery->deleteLater();
        recovery = nullptr;
    });
}

void LibraryScreen::updatePinnedLanguage() {
    // The language counts as pinned once the list scrolls past the header's top margin.
    const bool now = scroller && scroller->offset() > NativeWindowInsets::topInset() + headerTopSpace;
    if (now != pinned) {
        pinned = now;
        // While the floating button is shown, the header swaps its own button for the empty slot.
        if (top) top->setShowLanguage(!pinned);
    }
    placeFloating();
}

void LibraryScreen::placeFloating() {
    // The list's own state: while the screen itself is hidden (another screen over it, or in the
    // middle of being shown again) nothing of it is visible, yet the list is what it shows.
    const bool loaded = scroller && !scroller->isHidden() && shownCatalogue;
    // The floating button shows while the list is not loaded (spinner or problem) or while the
    // language is pinned.
    floating->setVisible(!loaded || pinned);
    const int margin = SoftShadow::margin(floatingButtonElevation);
    // The inset takes off the shadow margin, so the disc itself sits floatingButtonMargin from the
    // bottom and side edges; in right-to-left layout that side is the left.
    const int inset = floatingButtonMargin - margin;
    const int x = layoutDirection() == Qt::RightToLeft ? inset : width() - floating->width() - inset;
    floating->move(x, height() - floating->height() - inset);
    floating->raise();
}

void LibraryScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize before the first paint may show more, so more pills and tiles are made for the new
    // size.
    addContentInView();
    for (QWidget* each : std::initializer_list<QWidget*>{problem, scroller})
        if (each) each->setGeometry(rect());
    if (spinner) spinner->move(rect().center() - QPoint(spinner->width() / 2, spinner->height() / 2));
    placeFloating();
}

bool LibraryScreen::eventFilter(QObject* watched, QEvent* event) {
    // Only the first paint counts. Once contentPainted is set, every later build makes its rows
    // and tag strip complete.
    if (watched == column && event->type() == QEvent::Paint && !contentPainted) {
        contentPainted = true;
        // Painting is still under way; tell once the frame is done, before the work that its
        // paint queued (thumbnails starting to load).
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
    }
    return QWidget::eventFilter(watched, event);
}

void LibraryScreen::customEvent(QEvent* event) {
    if (event->type() != QEvent::User) return;
    if (firstPaint) {
        // The callback is moved out and cleared before it is called, so it runs once and
        // firstPaint is empty while it runs.
        auto callback = std::move(firstPaint);
        firstPaint = nullptr;
        callback();
    }
    // After that, every remaining pill and tile is made.
    if (top) top->addTags();
    for (PictureRow* row : pictureRows) row->addRemainingTiles();
}

}  // namespace tinterra
