#pragma once

#include <cstdint>
#include <span>
#include <variant>

namespace tinterra {

// A cell painted with its own colour by the brush.
struct CellPainted {
    int cell;
    int colour;
    int points;
};

// A cell painted with a colour that is not its own.
struct CellWrong {
    int cell;
    int colour;
};

struct CellErased {};

// A bucket fill; `cells` in fill order. The cells are a view of the controller's paint order,
// valid while the event is being handled: a listener that keeps them copies them.
struct BucketFilled {
    std::span<const int> cells;
    int colour;
    int count;
};

// The last cell of a colour got painted.
struct ColourDone {};

// The last cell of the picture got painted.
struct PictureDone {};

using PaintEvent = std::variant<CellPainted, CellWrong, CellErased, BucketFilled, ColourDone, PictureDone>;

// One recent cell effect, drawn by the grid painter.
struct CellFx {
    int cell;
    std::int64_t atMs;
    bool wrong;
};

}  // namespace tinterra
