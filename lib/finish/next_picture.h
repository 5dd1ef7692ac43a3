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

// Whether `candidate` suits a child who has just finished `finished`: from half up to twice its
// grid (a little harder is fine, a jump from 16 x 16 to 96 x 96 is not) and from half up to four
// more of its colours.
bool nearDifficulty(const PictureMeta& candidate, const PictureMeta& finished);

// A random active picture never finished (in progress or never opened), among those near the
// difficulty of `justFinished` when there are any; when every one has been finished, any active
// picture, the one just finished included. None for an empty catalogue.
std::optional<NextPicture> chooseNextPicture(const Catalogue& catalogue, const ProgressState& progress,
                                             const std::string& justFinished, const PickIndex& pick);

}  // namespace tinterra
