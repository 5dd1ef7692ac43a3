#pragma once

#include <QPointF>
#include <optional>

namespace tinterra {

struct PictureProgress;

// The saved record worth restoring: a painting in progress. A finished record or an untouched
// one (reset and never painted since) starts a fresh painting.
const PictureProgress* recordToRestore(const PictureProgress* saved);

// The view saved with a record: its scale, and then its offset with a missing coordinate as 0.
// None without a saved scale.
struct RestoredView {
    double scale;
    QPointF offset;
};
std::optional<RestoredView> restoredViewOf(const PictureProgress* record);

}  // namespace tinterra
