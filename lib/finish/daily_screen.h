#pragma once

#include <QWidget>

namespace tinterra {

class DailyCard;
class FrameSource;
class LoadProblem;
class ProgressSpinner;
class Router;
class ScrollView;
class StatCard;
class StateContainer;
class TextBlock;

// The Daily tab: today's date, today's picture as one large card, the day streak and the
// longest streak, and the line that tells the rule. Follows the daily picture, the progress
// and the day.
class DailyScreen : public QWidget {
    Q_OBJECT

public:
    DailyScreen(StateContainer& container, Router& router, FrameSource& frames, QWidget* parent = nullptr);

    DailyCard* card() const { return dailyCard; }
    LoadProblem* loadProblem() const { return problem; }
    ProgressSpinner* spinner() const { return loading; }
    ScrollView* list() const { return scroller; }
    TextBlock* dateLine() const { return date; }
    TextBlock* ruleLine() const { return rule; }
    StatCard* streakCard() const { return streak; }
    StatCard* longestCard() const { return longest; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    void build();
    void showOnly(QWidget* view);
    void openPicture(const std::string& id, bool replay);
    void fitCard();

    StateContainer& container;
    Router& router;
    FrameSource& frames;
    ProgressSpinner* loading = nullptr;
    LoadProblem* problem = nullptr;
    ScrollView* scroller = nullptr;
    QWidget* content = nullptr;
    TextBlock* date = nullptr;
    TextBlock* heading = nullptr;
    DailyCard* dailyCard = nullptr;
    StatCard* streak = nullptr;
    StatCard* longest = nullptr;
    TextBlock* rule = nullptr;
};

}  // namespace tinterra
