#pragma once

#include <string_view>

namespace tinterra {

// What a row counts. Rows carry the name, never the number.
enum class CountMeasure {
    appOpen,
    returnSameDay,
    returnNextDay,
    returnWithinWeek,
    returnLater,
    areaOpen,
    activityOpen,
    activityStart,
    firstAction,
    progress,
    activityComplete,
    activityLeave,
    replay,
    controlUse,
    retry,
    inputsWithoutProgress,
    loadError,
    activeSeconds,
};

// How far the current painting attempt got; stages only move forward, one at a time.
enum class CountStage { none, opened, started, acted, progressed, completed };

// The control a "control_use" row counts.
enum class CountControl { none, move, help, back, save, draw, erase, fill, colour, brush };

std::string_view countName(CountMeasure measure);
std::string_view countName(CountStage stage);
std::string_view countName(CountControl control);

}  // namespace tinterra
