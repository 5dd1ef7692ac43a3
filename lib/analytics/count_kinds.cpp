/*
 * Turns the count enums into the names written into rows. Each table is indexed by the
 * enumerator's position, so its order must follow the enum's declaration exactly.
 */
#include "analytics/count_kinds.h"

#include <array>

namespace tinterra {

// Example: appOpen is position 0 and gives "app_open", activeSeconds is position 17 and gives
// "active_seconds".
std::string_view countName(CountMeasure measure) {
    static constexpr std::array<std::string_view, 18> names = {"app_open",
                                                               "return_same_day",
                                                               "return_next_day",
                                                               "return_within_week",
                                                               "return_later",
                                                               "area_open",
                                                               "activity_open",
                                                               "activity_start",
                                                               "first_action",
                                                               "progress",
                                                               "activity_complete",
                                                               "activity_leave",
                                                               "replay",
                                                               "control_use",
                                                               "retry",
                                                               "inputs_without_progress",
                                                               "load_error",
                                                               "active_seconds"};
    // at() throws std::out_of_range for a value beyond the table, such as an integer cast to the
    // enum; a new enumerator needs both a larger array size and its name at the matching position,
    // or it yields an empty name or a throw.
    return names.at(static_cast<std::size_t>(measure));
}

std::string_view countName(CountStage stage) {
    static constexpr std::array<std::string_view, 6> names = {"none",  "opened",     "started",
                                                              "acted", "progressed", "completed"};
    // Position follows the stage order, so completed at 5 gives "completed".
    return names.at(static_cast<std::size_t>(stage));
}

std::string_view countName(CountControl control) {
    static constexpr std::array<std::string_view, 10> names = {"none", "move",  "help", "back",   "save",
                                                               "draw", "erase", "fill", "colour", "brush"};
    // Example: colour is position 8 and gives "colour".
    return names.at(static_cast<std::size_t>(control));
}

}  // namespace tinterra
