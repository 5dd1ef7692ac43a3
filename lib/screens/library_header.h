#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame_ticker.h"

class QHBoxLayout;

namespace tinterra {

class LanguageButton;
class Pill;
class ScrollView;
class SearchField;
class StateContainer;
class Wordmark;

// The top of the Library on its gradient: the wordmark, the language button (or its empty
// place while the button floats), the player's stars and streak, the grown-ups button, the tag
// search and the trending tags.
class LibraryHeader : public QWidget {
    Q_OBJECT

public:
    using OnQuery = std::function<void(const QString&)>;

    LibraryHeader(StateContainer& container, FrameSource& frames, OnQuery onQuery, QWidget* parent = nullptr);

    // With `firstWidth`, only the pills that fill that width are made now and the others by
    // addTags(): a catalogue has over a hundred tags, and the first frame shows a dozen.
    void setTrendingTags(const std::vector<std::string>& tags, std::optional<int> firstWidth = std::nullopt);
    // Makes pills until they fill `width` (without one, every pill).
    void addTags(std::optional<int> width = std::nullopt);
    void setShowLanguage(bool show);
    bool showsLanguage() const;

    SearchField* search() const { return field; }
    const std::vector<Pill*>& tagPills() const { return pills; }
    Pill* starsPill() const { return stars; }
    Pill* streakPill() const { return streak; }
    LanguageButton* languageButton() const { return language; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTexts();
    void applyStats();
    void applyTagSelection();
    void tapTag(const std::string& tag);

    StateContainer& container;
    FrameSource& frames;
    OnQuery onQuery;
    Wordmark* wordmark;
    LanguageButton* language;
    QWidget* languageSpace;
    Pill* stars;
    Pill* streak;
    std::pair<std::int64_t, std::int64_t> shownStats{-1, -1};
    SearchField* field;
    ScrollView* tagList;
    QHBoxLayout* tagRow = nullptr;
    std::vector<std::string> tags;
    std::vector<Pill*> pills;
};

}  // namespace tinterra
