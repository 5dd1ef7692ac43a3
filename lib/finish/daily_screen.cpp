/*
 * Shows the Daily tab and keeps it in step with four providers: a change to the daily picture,
 * progress, current day or localizations reruns apply(). apply() picks one of three views, a load
 * problem, a spinner or the scrolling page, and creates each view only when it is first needed. It
 * then works out the day's state and fills the date, the card, the streak cards and the rule line.
 * It also queues fitCard to run after layout, so the thumbnail shrinks until the card's button
 * fits in the window. The card's callbacks go to openPicture, which resets progress first when
 * replaying.
 */
#include "finish/daily_screen.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/localizations_provider.h"
#include "app/native_window_insets.h"
#include "app/progress_spinner.h"
#include "app/router.h"
#include "app/show_one_view.h"
#include "app/text_block.h"
#include "app/theme.h"
#include "catalogue/daily_picture.h"
#include "controls/big_button.h"
#include "controls/load_problem.h"
#include "finish/daily_card.h"
#include "finish/stat_card.h"
#include "platform/state_container.h"
#include "screens/scroll_view.h"
#include "state/current_day.h"
#include "state/day_key.h"
#include "state/local_clock.h"
#include "state/progress_store.h"

namespace tinterra {

using namespace theme::finish;

DailyScreen::DailyScreen(StateContainer& state, Router& appRouter, FrameSource& frameSource, QWidget* parent)
    : QWidget(parent), container(state), router(appRouter), frames(frameSource) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::colours::background);
    setPalette(palette);
    // The generic lambda ignores the value it is handed; apply() reads every provider again
    // itself.
    const auto reapply = [this](const auto&) { apply(); };
    container.listen(dailyPictureProvider, this, reapply);
    container.listen(progressProvider, this, reapply);
    container.listen(currentDayProvider, this, reapply);
    container.listen(localizationsProvider, this, reapply);
    // Runs once at once, so the screen shows something before any provider changes.
    apply();
}

void DailyScreen::showOnly(QWidget* view) {
    showOneView(*this, {loading, problem, scroller}, view, loading);
}

void DailyScreen::build() {
    scroller = new ScrollView(Qt::Vertical, frames, this);
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    // The top margin includes the native window's top inset, so the date sits below it.
    centring->setContentsMargins(dailySide, NativeWindowInsets::topInset() + dailyTop, dailySide, dailySide);
    auto* column = new QWidget(page);
    column->setMaximumWidth(dailyMaxWidth);
    centring->addWidget(column, 1);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(dailyGap);
    date = new TextBlock(theme::text::bodySmall, Qt::AlignLeading, 0, column);
    heading = new TextBlock(theme::text::headlineMedium, Qt::AlignLeading, 0, column);
    dailyCard = new DailyCard(container, frames, column);
    auto* stats = new QWidget(column);
    auto* statsLayout = new QHBoxLayout(stats);
    statsLayout->setContentsMargins(0, 0, 0, 0);
    statsLayout->setSpacing(12);
    streak = new StatCard(flameIcon, theme::colours::orange, StatCardStyle::daily(), stats);
    longest = new StatCard(trophyIcon, theme::colours::yellow, StatCardStyle::daily(), stats);
    statsLayout->addWidget(streak, 1);
    statsLayout->addWidget(longest, 1);
    rule = new TextBlock(theme::text::bodySmall, Qt::AlignLeading, 0, column);
    for (QWidget* each : std::initializer_list<QWidget*>{date, heading, dailyCard, stats, rule})
        layout->addWidget(each);
    layout->addStretch(1);
    scroller->setContent(page);
    // content is kept as the coordinate base that fitCard measures the button against.
    content = page;
}

void DailyScreen::apply() {
    const auto daily = container.read(dailyPictureProvider);
    const GameLocalizations messages = container.read(localizationsProvider);
    // The error view shows only while no load is running; during a retry the code falls through to
    // the spinner or the value.
    if (daily.hasError() && !daily.isLoading()) {
        if (!problem)
            problem = new LoadProblem(
                container, messages.text("daily_screen.the_daily_picture_could_not_open"),
                [this] { container.invalidate(dailyPictureProvider); }, {}, {}, this);
        showOnly(problem);
        return;
    }
    if (!daily.hasValue()) {
        if (!loading) loading = new ProgressSpinner(frames, this);
        showOnly(loading);
        return;
    }
    // The page is built once, on the first value, so nothing of it exists while loading or
    // failing.
    if (!scroller) build();
    const PictureMeta& meta = daily.value();
    const QDateTime now = container.read(localClockProvider)->now();
    const ProgressState& progress = container.read(progressProvider)->state();
    // The state is computed against the key of the local clock's current date.
    const DailyState state = dailyStateOf(progress, meta.id, todayKey(now.date()));
    // record is null for a picture with no progress yet; the card then gets 0 stars.
    const PictureProgress* record = progress.of(meta.id);

    date->setText(messages.date(now.date()));
    heading->setText(messages.text("daily_screen.daily_picture"));
    // The id is copied so the callbacks do not refer into the provider's value after apply()
    // returns.
    const std::string id = meta.id;
    dailyCard->present(
        meta, state, record ? static_cast<int>(record->lastStars) : 0,
        [this, id, replay = state.resetsRun()] { openPicture(id, replay); },
        [this, id] { openPicture(id, false); });
    streak->setTexts(messages.number(static_cast<double>(progress.streak)),
                     messages.text("daily_screen.day_streak"));
    longest->setTexts(messages.number(static_cast<double>(progress.longestStreak)),
                      messages.text("daily_screen.longest_streak"));
    rule->setText(
        state.doneToday
            ? messages.text("daily_screen.done_for_today_come_back_tomorrow_to_keep_the_streak_going")
            : messages.text("daily_screen.finish_today_s_picture_to_earn_a_bonus_star_and_grow_your_"
                            "streak_missing_a_d"));
    showOnly(scroller);
    // A zero-delay timer lets the layout settle before fitCard measures; it runs after every
    // apply().
    QTimer::singleShot(0, this, &DailyScreen::fitCard);
}

// The thumbnail gives way, down to its least, so that the card's button is in view without
// scrolling; it grows back when there is room. Heights are laid out by then.
void DailyScreen::fitCard() {
    // Does nothing before build() or while the card is hidden, e.g. while the spinner is shown.
    if (!scroller || !dailyCard->isVisible()) return;
    const BigButton* button = dailyCard->button();
    // The card's bottom edge in page coordinates is the button's bottom plus the card padding;
    // overflow is how far it lies below the visible height.
    const int buttonBottom = button->mapTo(content, QPoint(0, button->height())).y() + dailyCardPadding;
    const int overflow = buttonBottom - scroller->height();
    const int widest = dailyCard->widestThumbnailSide();
    // E.g. buttonBottom 900, scroller 800 and side 320 give 220. A negative overflow grows the
    // side back. The result is kept between min(dailyThumbLeast, widest) and widest.
    const int side =
        std::clamp(dailyCard->thumbnailSide() - overflow, std::min(dailyThumbLeast, widest), widest);
    // The limit changes only when the side does, so a fit that is already right triggers no
    // further relayout.
    if (side != dailyCard->thumbnailSide()) dailyCard->setThumbnailLimit(side);
}

void DailyScreen::openPicture(const std::string& id, bool replay) {
    // Progress for the picture is reset before navigating, so the paint screen opens on a fresh
    // run.
    if (replay) container.read(progressProvider)->resetForReplay(id);
    router.push(routes::paintPath(QString::fromStdString(id)));
}

void DailyScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The problem view and scroller fill the screen; the spinner keeps its own size and is
    // centred.
    for (QWidget* each : std::initializer_list<QWidget*>{problem, scroller})
        if (each) each->setGeometry(rect());
    if (loading) loading->move(rect().center() - QPoint(loading->width() / 2, loading->height() / 2));
    // The fit is queued again after every resize, since both the card width and the visible height
    // may have changed.
    QTimer::singleShot(0, this, &DailyScreen::fitCard);
}

}  // namespace tinterra
