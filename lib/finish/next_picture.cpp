#include "finish/next_picture.h"

#include <random>

namespace tinterra {

PickIndex randomPick() {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(*engine);
    };
}

std::optional<NextPicture> chooseNextPicture(const Catalogue& catalogue, const ProgressState& progress,
                                             const PickIndex& pick) {
    const auto finished = [&](const std::string& id) {
        const PictureProgress* record = progress.of(id);
        return record && record->finished();
    };
    std::vector<std::string> candidates;
    for (const PictureMeta& meta : catalogue.activePictures())
        if (!finished(meta.id)) candidates.push_back(meta.id);
    if (candidates.empty())
        for (const PictureMeta& meta : catalogue.activePictures()) candidates.push_back(meta.id);
    if (candidates.empty()) return std::nullopt;
    std::string id = candidates[pick(candidates.size())];
    const bool replay = finished(id);
    return NextPicture{std::move(id), replay};
}

}  // namespace tinterra
