/*
 * Chooses the picture offered after a finish. nearDifficulty compares grid area and colour count
 * with the picture just finished. chooseNextPicture filters the catalogue's active pictures
 * through it, then draws one with an injected index function, which randomPick backs with a
 * randomly seeded Mersenne Twister.
 */
#include "finish/next_picture.h"

#include <random>

namespace tinterra {

PickIndex randomPick() {
    // Held by shared_ptr, so copies of the returned function draw from one shared sequence.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(*engine);
    };
}

bool nearDifficulty(const PictureMeta& candidate, const PictureMeta& finished) {
    const std::int64_t grid = candidate.width * candidate.height;
    const std::int64_t finishedGrid = finished.width * finished.height;
    // For example, after 16 x 16 (256 cells), a 32 x 32 (1024) fails since 1024 > 512; with 10
    // colours finished, a candidate needs 5 to 14.
    return 2 * grid >= finishedGrid && grid <= 2 * finishedGrid &&
           2 * candidate.colours >= finished.colours && candidate.colours <= finished.colours + 4;
}

std::optional<NextPicture> chooseNextPicture(const Catalogue& catalogue, const ProgressState& progress,
                                             const std::string& justFinished, const PickIndex& pick) {
    const auto finished = [&](const std::string& id) {
        const PictureProgress* record = progress.of(id);
        return record && record->finished();
    };
    std::vector<std::string> candidates;
    std::vector<std::string> near;
    const PictureMeta* last = catalogue.find(justFinished);
    for (const PictureMeta& meta : catalogue.activePictures()) {
        if (finished(meta.id)) continue;
        candidates.push_back(meta.id);
        if (last && nearDifficulty(meta, *last)) near.push_back(meta.id);
    }
    if (!near.empty()) candidates = std::move(near);
    // Reached only when every active picture is finished, so the chosen one always comes back with
    // replay set.
    if (candidates.empty())
        for (const PictureMeta& meta : catalogue.activePictures()) candidates.push_back(meta.id);
    if (candidates.empty()) return std::nullopt;
    std::string id = candidates[pick(candidates.size())];
    const bool replay = finished(id);
    return NextPicture{std::move(id), replay};
}

}  // namespace tinterra
