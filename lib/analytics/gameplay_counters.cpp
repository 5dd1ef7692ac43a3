/*
 * Turns gameplay events into aggregated count rows held in memory until drain(). Every event
 * passes through count(), which drops everything without consent or for unknown activities,
 * expires old rows, merges rows that share activity, measure, stage and control up to a cap, and
 * refuses new keys at maxRows. The optional attempt follows one activity through opened, started,
 * acted, progressed and completed, and open() ends any earlier attempt through leave(). tick()
 * turns time since the last tick into active seconds, only while playing and within
 * activeAfterInputMs of the last input, so events that change either call tick() first to settle
 * time under the old state.
 */
#include "analytics/gameplay_counters.h"

#include <algorithm>
#include <chrono>
#include <regex>

#include "analytics/analytics_activities.h"

namespace tinterra {
namespace {

std::optional<std::chrono::sys_days> readUtcDay(const std::string& text) {
    static const std::regex pattern(R"(^\d{4}-\d{2}-\d{2}$)");
    // The pattern guarantees that the substrings below are digits, so stoi cannot throw; day.ok()
    // then rejects impossible dates such as month 13 or February 30.
    if (!std::regex_match(text, pattern)) return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year(std::stoi(text.substr(0, 4))),
                                          std::chrono::month(unsigned(std::stoi(text.substr(5, 2)))),
                                          std::chrono::day(unsigned(std::stoi(text.substr(8, 2))))};
    if (!day.ok()) return std::nullopt;
    return std::chrono::sys_days(day);
}

}  // namespace

// lastTick starts at construction, so the first tick measures time from here.
GameplayCounters::GameplayCounters(Inputs inputs) : in(std::move(inputs)), lastTick(in.now()) {}

GameplayCounters GameplayCounters::offline(std::function<std::int64_t()> now) {
    // With no remembered day, countReturn never counts anything, and remembering or forgetting the
    // day does nothing.
    return GameplayCounters(Inputs{analyticsActivities(), analyticsPaintActivities(), std::move(now),
                                   [] { return std::string("1970-01-01"); },
                                   [] { return std::optional<std::string>(); }, [](const std::string&) {},
                                   [] {}});
}

void GameplayCounters::count(const std::string& activity, CountMeasure measure, CountStage stage,
                             CountControl control, std::int64_t value) {
    if (!consentOn || !in.activities.contains(activity)) return;
    const std::int64_t t = in.now();
    // Expiry runs before the lookup, so a key whose row has expired starts a fresh row with a new
    // creation time.
    std::erase_if(rows, [t](const Row& row) { return row.createdAt < t - rowLifetimeMs; });
    std::string key = activity + "|" + std::string(countName(measure)) + "|" + std::string(countName(stage)) +
                      "|" + std::string(countName(control));
    const auto existing =
        std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.key == key; });
    if (existing != rows.end()) {
        // Merged values are capped at 3600 for activeSeconds and 1000 for every other measure: a
        // row at 995 plus 10 becomes 1000. A new row stores its first value uncapped.
        const std::int64_t cap = measure == CountMeasure::activeSeconds ? 3600 : 1000;
        existing->value = std::min(existing->value + value, cap);
        return;
    }
    // Once maxRows distinct keys exist, new keys are dropped, while existing rows still add up.
    if (rows.size() >= maxRows) return;
    rows.push_back(Row{std::move(key), activity, measure, stage, control, value, t});
}

void GameplayCounters::setConsent(bool on) {
    // Setting the consent it already has does nothing, which keeps an app open from being counted
    // twice.
    if (on == consentOn) return;
    consentOn = on;
    // Any change clears the rows and the attempt, so counts from before a consent change are never
    // drained.
    rows.clear();
    attempt.reset();
    lastTick = in.now();
    lastInput = farPast;
    lastGesture = farPast;
    if (!on) {
        // Withdrawing consent forgets the day and lets a later opt-in count an app open again.
        in.forgetDay();
        appOpenCounted = false;
        return;
    }
    if (appOpenCounted) return;
    appOpenCounted = true;
    count("app", CountMeasure::appOpen);
    // The return is measured against the previously remembered day before today replaces it.
    countReturn();
    in.rememberDay(in.today());
}

void GameplayCounters::countReturn() {
    const std::optional<std::string> remembered = in.lastDay();
    if (!remembered) return;
    const auto from = readUtcDay(*remembered);
    const auto to = readUtcDay(in.today());
    if (!from || !to) return;
    // The gap in whole UTC days: from the 1st to the 8th of a month gives 7, counted as
    // returnWithinWeek; a remembered day after today is ignored.
    const auto days = (*to - *from).count();
    if (days < 0) return;
    if (days == 0)
        count("app", CountMeasure::returnSameDay);
    else if (days == 1)
        count("app", CountMeasure::returnNextDay);
    else if (days <= 7)
        count("app", CountMeasure::returnWithinWeek);
    else
        count("app", CountMeasure::returnLater);
}

void GameplayCounters::area(const std::string& activity) {
    count(activity, CountMeasure::areaOpen);
}

void GameplayCounters::open(const std::string& activity) {
    if (!consentOn || !in.activities.contains(activity)) return;
    // leave() settles time and counts a leave for any earlier attempt before the new attempt
    // replaces it.
    leave();
    attempt = Attempt{activity};
    lastTick = in.now();
    lastInput = farPast;
    lastGesture = farPast;
    count(activity, CountMeasure::activityOpen, CountStage::opened);
}

void GameplayCounters::start() {
    // Only an attempt still at opened can start, so repeated calls count once.
    if (!consentOn || !attempt || attempt->stage != CountStage::opened) return;
    attempt->stage = CountStage::started;
    lastTick = in.now();
    count(attempt->activity, CountMeasure::activityStart, CountStage::started);
}

void GameplayCounters::leave() {
    tick();
    // The leave row carries the stage reached, so leaves are split by how far the attempt got.
    if (attempt) count(attempt->activity, CountMeasure::activityLeave, attempt->stage);
    attempt.reset();
    lastInput = farPast;
}

bool GameplayCounters::playing() const {
    // An attempt still at opened is not playing, and any named pause stops play.
    return consentOn && attempt && attempt->stage != CountStage::opened && pauses.empty();
}

void GameplayCounters::input(bool gesture) {
    // Ticking first judges the time up to now against the old lastInput.
    tick();
    if (!playing()) return;
    const std::int64_t now = in.now();
    lastInput = now;
    // After completion, input still keeps time active but no longer feeds stuck detection or stage
    // changes.
    if (attempt->stage == CountStage::completed) return;
    // Gestures less than 100 ms apart count once towards stuck detection.
    if (gesture && now - lastGesture >= 100) {
        ++attempt->gesturesSinceProgress;
        lastGesture = now;
    }
    if (!attempt->acted) {
        attempt->acted = true;
        attempt->stage = CountStage::acted;
        count(attempt->activity, CountMeasure::firstAction, CountStage::acted);
    }
}

void GameplayCounters::action(CountControl control) {
    input(true);
    // input() may have just moved the stage to acted, so the control row carries the new stage.
    if (playing()) count(attempt->activity, CountMeasure::controlUse, attempt->stage, control);
}

void GameplayCounters::progress() {
    tick();
    // Progress before any action is ignored; later progress resets stuck tracking every time but
    // counts progress only the first time.
    if (!playing() || !attempt->acted || attempt->stage == CountStage::completed) return;
    attempt->msSinceProgress = 0;
    attempt->gesturesSinceProgress = 0;
    attempt->stuckCounted = false;
    if (attempt->progressed) return;
    attempt->progressed = true;
    attempt->stage = CountStage::progressed;
    count(attempt->activity, CountMeasure::progress, CountStage::progressed);
}

void GameplayCounters::complete() {
    tick();
    // Completion needs both an action and progress first.
    if (!playing() || !attempt->acted || !attempt->progressed || attempt->stage == CountStage::completed)
        return;
    attempt->stage = CountStage::completed;
    count(attempt->activity, CountMeasure::activityComplete, CountStage::completed);
}

void GameplayCounters::loadError() {
    // No consent check is needed here because count() applies it.
    if (attempt) count(attempt->activity, CountMeasure::loadError, attempt->stage);
}

void GameplayCounters::retry() {
    if (attempt) count(attempt->activity, CountMeasure::retry, attempt->stage);
}

void GameplayCounters::replay(const std::string& activity) {
    count(activity, CountMeasure::replay);
}

void GameplayCounters::pause(const std::string& reason, bool paused) {
    tick();
    if (paused) {
        // pauses holds reasons, so play resumes only once every reason is cleared, and pausing the
        // same reason twice needs a single resume.
        pauses.insert(reason);
        lastInput = farPast;
    } else {
        pauses.erase(reason);
    }
    // lastTick moves to now in both cases, so paused time never becomes active time.
    lastTick = in.now();
}

void GameplayCounters::tick() {
    const std::int64_t t = in.now();
    const std::int64_t previous = lastTick;
    lastTick = t;
    if (!playing()) return;
    // Active time ends activeAfterInputMs after the last input: with the previous tick at 10000,
    // the last input at 12000 and now at 40000, activeUntil is 27000 and 17000 ms are added.
    const std::int64_t activeUntil = std::min(t, lastInput + activeAfterInputMs);
    const std::int64_t elapsed = std::max<std::int64_t>(0, activeUntil - previous);
    attempt->activeRemainder += elapsed;
    // Only whole seconds are counted; the remainder carries to the next tick.
    const std::int64_t seconds = attempt->activeRemainder / 1000;
    if (seconds > 0) {
        count(attempt->activity, CountMeasure::activeSeconds, attempt->stage, CountControl::none, seconds);
        attempt->activeRemainder -= seconds * 1000;
    }
    // Stuck detection applies only to paint activities that are not yet completed.
    if (attempt->stage == CountStage::completed || !in.paintActivities.contains(attempt->activity)) return;
    attempt->msSinceProgress += elapsed;
    // Stuck is counted once per stretch without progress, after at least 5 gestures and 45 s of
    // active time; progress() clears stuckCounted.
    if (!attempt->stuckCounted && attempt->gesturesSinceProgress >= 5 && attempt->msSinceProgress >= 45'000) {
        attempt->stuckCounted = true;
        count(attempt->activity, CountMeasure::inputsWithoutProgress, attempt->stage);
    }
}

std::vector<nlohmann::ordered_json> GameplayCounters::drain() {
    // Ticking first moves active time up to now into rows before they are read.
    tick();
    std::vector<nlohmann::ordered_json> out;
    if (!consentOn) return out;
    const std::int64_t t = in.now();
    for (const Row& row : rows) {
        // Rows are filtered by age here as well, because no count may have run since they expired.
        if (row.createdAt < t - rowLifetimeMs) continue;
        out.push_back(nlohmann::ordered_json{{"activity", row.activity},
                                             {"measure", countName(row.measure)},
                                             {"stage", countName(row.stage)},
                                             {"control", countName(row.control)},
                                             {"value", row.value}});
    }
    // Every row is cleared, including expired ones skipped above.
    rows.clear();
    return out;
}

}  // namespace tinterra
