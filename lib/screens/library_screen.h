#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "catalogue/catalogue.h"
#include "platform/frame_ticker.h"

namespace tinterra {

class CreateCard;
class LibraryHeader;
class LoadProblem;
class PictureRow;
class ProgressSpinner;
class RecoveryBanner;
class ResumeBanner;
class Router;
class ScrollView;
class SearchResults;
class StateContainer;
class StorageStatus;

// The home tab: the header with search and trending tags over either the search results or
// the create card, the resume card and the rows of pictures (the child's own, newest, animated,
// one per category). Pulling the list down refreshes the catalogue. While the catalogue loads
// or failed, and once the header's language button is scrolled away, the language button floats
// at the bottom corner.
class LibraryScreen : public QWidget {
    Q_OBJECT

public:
    LibraryScreen(StateContainer& container, Router& router, FrameSource& frames, QWidget* parent = nullptr);
    ~LibraryScreen() override;

    // The search as typed ("#cute"); setting it also puts it into the field.
    const QString& query() const { return currentQuery; }
    void setQuery(const QString& query);

    bool languagePinned() const { return pinned; }
    bool recoveryShown() const {
        return !recoveryDismissed &&
               (saveRecovered || (shownCatalogue && shownCatalogue->creationsRepaired()));
    }

    ScrollView* list() const { return scroller; }
    LibraryHeader* header() const { return top; }
    QWidget* floatingLanguage() const { return floating; }
    SearchResults* results() const { return found; }
    ResumeBanner* resumeBanner() const { return resume; }
    RecoveryBanner* recoveryBanner() const { return recovery; }
    LoadProblem* loadProblem() const { return problem; }
    const std::vector<PictureRow*>& rows() const { return pictureRows; }
    CreateCard* card() const { return createCard; }
    // The child's own pictures; null while there are none.
    PictureRow* myPictures() const { return creationsRow; }

    // Called once, right after the first frame that shows the loaded Library has been painted.
    void onFirstContentPaint(std::function<void()> callback) { firstPaint = std::move(callback); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What pulling the list down does; a failure is told in a snack bar.
    QCoro::Task<void> refreshCatalogue();
    void applyCatalogue();
    void buildContent();
    void buildBrowsing(const Catalogue& catalogue);
    void addContentInView();
    void addDeleteButtons(PictureRow& row);
    void showResults();
    void applyRecovery();
    void updatePinnedLanguage();
    void placeFloating();
    void showOnly(QWidget* view);

    StateContainer& container;
    Router& router;
    FrameSource& frames;

    QString currentQuery;
    bool pinned = false;
    bool saveRecovered = false;
    bool recoveryDismissed = false;
    CataloguePtr shownCatalogue;

    ProgressSpinner* spinner = nullptr;
    LoadProblem* problem = nullptr;
    ScrollView* scroller = nullptr;
    QWidget* column = nullptr;
    LibraryHeader* top = nullptr;
    RecoveryBanner* recovery = nullptr;
    QWidget* browsing = nullptr;
    CreateCard* createCard = nullptr;
    ResumeBanner* resume = nullptr;
    PictureRow* creationsRow = nullptr;
    std::vector<PictureRow*> pictureRows;
    SearchResults* found = nullptr;
    QWidget* floating = nullptr;
    std::function<void()> firstPaint;
    bool contentPainted = false;
};

}  // namespace tinterra
