#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analytics/count_kinds.h"

namespace tinterra {

// Anonymous, aggregated gameplay counts kept in memory. A count is (activity, measure, stage,
// control, value); counts with the same first four are added up. Nothing is counted while
// consent is off. The counts session owns the one instance and drives its tick and drain.
class GameplayCounters {
public:
    struct Inputs {
        std::set<std::string> activities;
        std::set<std::string> paintActivities;
        std::function<std::int64_t()> now;                    // monotonic milliseconds
        std::function<std::string()> today;                   // UTC date as YYYY-MM-DD
        std::function<std::optional<std::string>()> lastDay;  // the day last counted
        std::function<void(const std::string&)> rememberDay;
        std::function<void()> forgetDay;
    };

    static constexpr std::int64_t rowLifetimeMs = 600'000;
    static constexpr std::size_t maxRows = 100;
    static constexpr std::int64_t activeAfterInputMs = 15'000;

    explicit GameplayCounters(Inputs inputs);

    // Counters with the built-in activity sets and no remembered day, on the given clock.
    static GameplayCounters offline(std::function<std::int64_t()> now);

    bool consent() const { return consentOn; }
    void setConsent(bool on);

    void area(const std::string& activity);
    void open(const std::string& activity);
    void start();
    void leave();
    void input(bool gesture = true);
    void action(CountControl control);
    void progress();
    void complete();
    void loadError();
    void retry();
    void replay(const std::string& activity);
    void pause(const std::string& reason, bool paused);
    void tick();

    // The rows of the last ten minutes as JSON objects, in creation order; empties the table.
    std::vector<nlohmann::ordered_json> drain();

    // The stage of the attempt in progress (none without one), for the session and tests.
    CountStage attemptStage() const { return attempt ? attempt->stage : CountStage::none; }

private:
    struct Row {
        std::string key;
        std::string activity;
        CountMeasure measure;
        CountStage stage;
        CountControl control;
        std::int64_t value;
        std::int64_t createdAt;
    };

    struct Attempt {
        std::string activity;
        CountStage stage = CountStage::opened;
        bool acted = false;
        bool progressed = false;
        bool stuckCounted = false;
        std::int64_t msSinceProgress = 0;
        int gesturesSinceProgress = 0;
        std::int64_t activeRemainder = 0;
    };

    static constexpr std::int64_t farPast = -1'000'000'000;

    void count(const std::string& activity, CountMeasure measure, CountStage stage = CountStage::none,
               CountControl control = CountControl::none, std::int64_t value = 1);
    void countReturn();
    // An attempt that takes input: consent on, started, and no pause.
    bool playing() const;

    Inputs in;
    bool consentOn = false;
    bool appOpenCounted = false;
    std::vector<Row> rows;
    std::optional<Attempt> attempt;
    std::set<std::string> pauses;
    std::int64_t lastTick;
    std::int64_t lastInput = farPast;
    std::int64_t lastGesture = farPast;
};

}  // namespace tinterra
