/*
 * Gallery helpers: the finished records joined with their catalogue metadata, the totals, and the
 * column count for the tile grid.
 */
#include "finish/gallery_pictures.h"

#include <algorithm>

namespace tinterra {

std::vector<GalleryPicture> galleryPictures(const ProgressState& progress, const Catalogue* catalogue) {
    std::vector<GalleryPicture> pictures;
    if (!catalogue) return pictures;
    for (const auto& [id, record] : progress.finished())
        if (const PictureMeta* meta = catalogue->find(id)) pictures.emplace_back(*meta, record);
    return pictures;
}

GalleryTotals galleryTotals(const ProgressState& progress) {
    return {progress.finishedCount(), progress.totalStars(), progress.longestStreak};
}

int galleryColumns(int width, int widest, int gap) {
    if (width <= 0) return 1;
    // Rounds (width + gap) / (widest + gap) up, so tiles shrink rather than grow past widest; e.g.
    // 500, 160 and 12 give 3 columns of 158.
    return std::max(1, (width + gap + widest + gap - 1) / (widest + gap));
}

}  // namespace tinterra
