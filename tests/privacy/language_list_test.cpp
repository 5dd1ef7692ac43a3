/*
 * Tests the language picker: a globe button that opens a modal list with a system row followed by
 * one row per supported locale tag, each labelled in its own language. The fixture puts the button
 * on a shown window. openList clicks it and keeps a guarded pointer to the list the button
 * reports, and rowNamed and checkedLabels read rows by label and by current mark. Tests pick rows
 * by tap or key, then check the stored settings and that the overlay dismisses and the list is
 * deleted. A subclass starts with "sr-Latn" already stored.
 */
#include "language/language_list.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "l10n/locale_resolution.h"
#include "language/language_button.h"
#include "language/language_row.h"
#include "overlays/modal_overlay.h"
#include "ui_fixture.h"

namespace tinterra {
namespace {

class LanguageFixture : public testing::UiFixture {
protected:
    // The optional stored value goes to UiFixture, and the default nullopt means no language is
    // stored, which leaves the mark on the system row.
    explicit LanguageFixture(std::optional<std::string> stored = std::nullopt)
        : UiFixture(std::move(stored)) {
        button = new LanguageButton(*container, frames, window.get());
        button->move(10, 10);
        showWindow();
    }

    // Returns whatever list the button reports after the click. Tests assert it is non-null, since
    // it may be null if no list opened.
    LanguageList* openList() {
        QTest::mouseClick(button, Qt::LeftButton);
        list = button->openList();
        return list;
    }

    LanguageRow* rowNamed(const QString& label) const {
        for (LanguageRow* row : list->rows())
            if (row->text() == label) return row;
        return nullptr;
    }

    std::vector<QString> checkedLabels() const {
        std::vector<QString> labels;
        for (LanguageRow* row : list->rows())
            if (row->isCurrent()) labels.push_back(row->text());
        return labels;
    }

    // True both while the list's overlay is still fading out and after the list has been deleted,
    // so it holds at either point of a dismissal.
    bool closing() const { return !list || ModalOverlay::of(list)->isDismissing(); }

    LanguageButton* button = nullptr;
    // A QPointer, so it becomes null once the list widget is deleted; tests poll list.isNull() to
    // know the fade-out has finished.
    QPointer<LanguageList> list;
};

class StoredSerbianLatin : public LanguageFixture {
protected:
    StoredSerbianLatin() : LanguageFixture("sr-Latn") {}
};

TEST_F(LanguageFixture, IsAGlobeButtonNamedLanguage) {
    EXPECT_EQ(button->size(), QSize(48, 48));
    EXPECT_EQ(button->toolTip(), "Language");
    chooseLanguage("de");
    EXPECT_EQ(button->toolTip(), "Sprache");
}

TEST_F(LanguageFixture, ListsTheSystemRowThenEveryLanguageInItsOwnName) {
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(list->heading(), "Language");
    const auto& rows = list->rows();
    // One row per supported tag plus one for the system row, so the tag rows are offset by one
    // from supportedLocaleTags().
    ASSERT_EQ(rows.size(), supportedLocaleTags().size() + 1);
    EXPECT_EQ(rows.front()->text(), "System language");
    // The system row's choice is nullopt, the same value that is stored when it is picked.
    EXPECT_EQ(rows.front()->choice(), std::nullopt);
    for (std::size_t i = 0; i < supportedLocaleTags().size(); ++i) {
        EXPECT_EQ(rows[i + 1]->choice(), supportedLocaleTags()[i]);
        EXPECT_EQ(rows[i + 1]->text(), languageName(supportedLocaleTags()[i]));
    }
    EXPECT_EQ(rows[2]->text(), "English (US)");
    EXPECT_EQ(rows.back()->text(), QStringLiteral("Türkçe"));
    // Nothing stored: the system row has the mark.
    EXPECT_EQ(checkedLabels(), std::vector<QString>{"System language"});
}

TEST_F(StoredSerbianLatin, TheMarkIsOnlyOnThatLanguageAndInView) {
    ASSERT_NE(openList(), nullptr);
    EXPECT_EQ(checkedLabels(), std::vector<QString>{"Srpski (latinica)"});
    LanguageRow* current = list->currentRow();
    EXPECT_EQ(QApplication::focusWidget(), current);
    // The list is longer than the sheet, so the sheet scrolls to the current row.
    QScrollArea* scroll = ModalOverlay::of(list)->scrollArea();
    // Polls until the scroll bar leaves zero, because the scroll to the current row may land after
    // openList returns.
    ASSERT_TRUE(testing::waitUntil([&] { return scroll->verticalScrollBar()->value() > 0; }));
    const QRect inView = scroll->viewport()->rect();
    // Maps the row's origin into viewport coordinates so both rectangles are compared in the same
    // space.
    const QRect rowInView(current->mapTo(scroll->viewport(), QPoint(0, 0)), current->size());
    EXPECT_TRUE(inView.contains(rowInView)) << rowInView.y();
}

TEST_F(StoredSerbianLatin, ChoosingSystemLanguageStoresNullMovesTheMarkAndCloses) {
    openList();
    LanguageRow* system = list->rows().front();
    QTest::mouseClick(system, Qt::LeftButton);
    EXPECT_EQ(settings()->state().language, std::nullopt);
    // Besides the in-memory state, the persisted "settings" section must hold a JSON null for
    // language rather than lacking the key.
    const std::optional<Json> stored = storage->section("settings");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->at("language").is_null());
    container->flush();
    // The list still exists because it fades out before deletion, yet the mark has already moved
    // to the system row.
    ASSERT_TRUE(list) << "still fading out";
    EXPECT_EQ(checkedLabels(), std::vector<QString>{"System language"});
    EXPECT_TRUE(closing());
    ASSERT_TRUE(testing::waitUntil([&] { return list.isNull(); }));
    // After the list is deleted, focus goes back to the button that opened it.
    EXPECT_EQ(QApplication::focusWidget(), button);
}

TEST_F(LanguageFixture, EveryWayOfPickingARowStoresItsTagAndCloses) {
    struct Case {
        const char* name;
        QString label;
        std::function<void(LanguageRow*)> pick;
        std::string stored;
    };
    const std::vector<Case> cases{
        {"a tap", QStringLiteral("Deutsch"), [](LanguageRow* row) { QTest::mouseClick(row, Qt::LeftButton); },
         "de"},
        {"Enter", QStringLiteral("日本語"), [](LanguageRow* row) { QTest::keyClick(row, Qt::Key_Return); },
         "ja"},
        {"Space", QStringLiteral("Português (Brasil)"),
         [](LanguageRow* row) { QTest::keyClick(row, Qt::Key_Space); }, "pt-BR"},
    };
    // Each pass reopens the list because the previous pick closed it, and the loop waits for
    // deletion before the next case.
    for (const Case& c : cases) {
        ASSERT_NE(openList(), nullptr) << c.name;
        LanguageRow* row = rowNamed(c.label);
        ASSERT_NE(row, nullptr) << c.name;
        row->setFocus();
        c.pick(row);
        EXPECT_EQ(settings()->state().language, c.stored) << c.name;
        EXPECT_TRUE(closing()) << c.name;
        ASSERT_TRUE(testing::waitUntil([&] { return list.isNull(); })) << c.name;
    }
}

TEST_F(LanguageFixture, ASecondPressWhileOpenOpensNoSecondList) {
    // The second click comes while the first list is open, and exactly one ModalOverlay must be
    // shown.
    button->click();
    button->click();
    EXPECT_EQ(shown<ModalOverlay>().size(), 1u);
}

TEST_F(LanguageFixture, FollowsTheSettingsWhileOpen) {
    openList();
    // Settings changed from outside move the mark while the list is open. Switching to German also
    // retranslates the heading and the system row.
    chooseLanguage("fr");
    EXPECT_EQ(checkedLabels(), std::vector<QString>{QStringLiteral("Français")});
    chooseLanguage("de");
    EXPECT_EQ(checkedLabels(), std::vector<QString>{"Deutsch"});
    EXPECT_EQ(list->heading(), "Sprache");
    EXPECT_EQ(list->rows().front()->text(), "Systemsprache");
    chooseLanguage(std::nullopt);
    EXPECT_EQ(checkedLabels(), std::vector<QString>{"System language"});
    EXPECT_FALSE(closing()) << "only a tap closes the list";
}

TEST_F(LanguageFixture, ArrowKeysWalkTheRows) {
    openList();
    const auto& rows = list->rows();
    // With nothing stored, focus starts on the system row at index 0.
    ASSERT_EQ(QApplication::focusWidget(), rows[0]);
    QTest::keyClick(rows[0], Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), rows[1]);
    QTest::keyClick(rows[1], Qt::Key_Up);
    // Up from the first row keeps focus there; the arrows do not wrap.
    QTest::keyClick(rows[0], Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), rows[0]);
    EXPECT_FALSE(closing());
}

}  // namespace
}  // namespace tinterra
