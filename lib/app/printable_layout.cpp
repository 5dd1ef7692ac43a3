#include "app/printable_layout.h"

#include <algorithm>

#include "app/picture_check.h"

namespace tinterra {
namespace {

constexpr int kPrintSide = 3072;
constexpr int kMaxKeyColumns = 6;
constexpr int kMaxSwatch = 368;  // ⌊368.64⌋
constexpr double kMaxKeyFontSize = 138.24;
constexpr int kMaxLabelHeight = 180;  // ⌈1.3 × 138.24⌉
constexpr int kRowSpacing = 36;

int ceilDiv(long long numerator, long long denominator) {
    return static_cast<int>((numerator + denominator - 1) / denominator);
}

}  // namespace

PrintableLayout::PrintableLayout(const pixfmt::PixPicture& picture, PicturePrintMode mode) {
    checkPictureShape(picture, 0);
    const int columns = picture.width();
    const int rows = picture.height();
    const int colours = static_cast<int>(picture.palette.size());

    cellPixels = std::max(1, kPrintSide / std::max(columns, rows));
    gridWidth = columns * cellPixels;
    gridHeight = rows * cellPixels;
    // Never narrower than 3 : 4, so a tall picture leaves room for a readable guide.
    contentWidth = std::max(gridWidth, ceilDiv(3LL * gridHeight, 4));
    artworkLeft = (contentWidth - gridWidth) / 2 + margin;
    keyColumns = std::min(colours, kMaxKeyColumns);
    keyRows = ceilDiv(colours, keyColumns);
    keyCellWidth = static_cast<double>(contentWidth) / keyColumns;
    keyFontSize = std::min(0.2 * keyCellWidth, kMaxKeyFontSize);

    // The rounded values are computed in integers: 0.68 × w and 1.3 × 0.2 × w in doubles can land
    // a hair beside a whole number and round the wrong way.
    keySwatchPixels = std::min(static_cast<int>(68LL * contentWidth / (100LL * keyColumns)), kMaxSwatch);
    const int labelHeight =
        mode == PicturePrintMode::empty
            ? 0
            : std::min(ceilDiv(13LL * contentWidth, 50LL * keyColumns), kMaxLabelHeight) + keyLabelGap;
    keyRowHeight = keySwatchPixels + labelHeight + kRowSpacing;

    width = 2 * margin + contentWidth;
    height = 3 * margin + gridHeight + keyRows * keyRowHeight;
}

}  // namespace tinterra
