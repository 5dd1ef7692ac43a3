#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "catalogue/catalogue.h"
#include "state/progress_state.h"

namespace tinterra {

// Which picture "Next picture" opens, and whether it must start over as a replay.
struct NextPicture {
    std::string id;
    bool replay = false;  // finished before: count a replay and reset its run first
    bool operator==(const NextPicture&) const = default;
};

// A uniform index below `count` (count > 0).
using PickIndex = std::function<std::size_t(std::size_t count)>;
PickIndex randomPick();

// A random active picture never finished (in progress or never opened); when every one has
// been finished, any active picture, the one just finished included. None for an empty catalogue.
std::optional<NextPicture> chooseNextPicture(const Catalogue& catalogue, const ProgressState& progress,
                                             const PickIndex& pick);

}  // namespace tinterra
