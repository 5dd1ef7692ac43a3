#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace tinterra {

class GameLocalizations;
class LanguageRow;
class StateContainer;
class TextBlock;

// The language list: a heading, the "System language" row and one row per supported language
// in their own names. The current choice carries the check mark and follows the settings while
// the list is shown; tapping a row stores its choice and closes the sheet holding the list.
class LanguageList : public QWidget {
    Q_OBJECT

public:
    explicit LanguageList(StateContainer& container, QWidget* parent = nullptr);

    // The system row first, then the languages in the order of the supported tags.
    const std::vector<LanguageRow*>& rows() const { return choiceRows; }
    LanguageRow* currentRow() const;
    QString heading() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(const std::optional<std::string>& choice);
    void markCurrent(const std::optional<std::string>& language);
    void relabel(const GameLocalizations& messages);

    StateContainer& container;
    TextBlock* headingText;
    std::vector<LanguageRow*> choiceRows;
};

}  // namespace tinterra
