#pragma once

#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "state/progress_state.h"

namespace tinterra {

// A finished picture of the gallery with its record.
using GalleryPicture = std::pair<PictureMeta, PictureProgress>;

// The finished pictures the catalogue knows, in the order of the records; empty without a
// catalogue. Pictures the catalogue no longer lists are left out here but still count in the totals.
std::vector<GalleryPicture> galleryPictures(const ProgressState& progress, const Catalogue* catalogue);

// The gallery's three totals, over every finished record.
struct GalleryTotals {
    std::int64_t finished = 0;
    std::int64_t stars = 0;
    std::int64_t bestStreak = 0;
    bool operator==(const GalleryTotals&) const = default;
};
GalleryTotals galleryTotals(const ProgressState& progress);

// Columns of tiles at most `widest` pixels wide, `gap` apart, across `width`; at least one.
int galleryColumns(int width, int widest, int gap);

}  // namespace tinterra
