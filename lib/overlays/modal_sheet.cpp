#include "overlays/modal_sheet.h"

#include <algorithm>
#include <cmath>

#include "app/theme.h"

namespace tinterra {

ModalSheet::ModalSheet(QWidget* anchor, FrameSource& frames, QWidget* content, int maxWidth)
    : ModalOverlay(anchor, OverlayPanel::Shape::sheet, content, nullptr, frames), widest(maxWidth) {}

QRect ModalSheet::restingPanelRect(const QRect& area) const {
    using namespace theme::metrics;
    const int width = std::min(widest, area.width());
    const int tallest = static_cast<int>(std::floor(area.height() * sheetMaxHeightFraction));
    const int height = std::min(naturalPanelHeight(width), tallest);
    return {area.left() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height};
}

QPoint ModalSheet::panelOffset(const QRect& resting, double shown) const {
    return {0, static_cast<int>(std::lround((1 - shown) * resting.height()))};
}

ModalSheet* showModalSheet(QWidget* anchor, FrameSource& frames, QWidget* content, QWidget* initialFocus,
                           int maxWidth) {
    if (!anchor) {
        delete content;
        return nullptr;
    }
    auto* sheet = new ModalSheet(anchor, frames, content, maxWidth);
    sheet->open(initialFocus);
    return sheet;
}

}  // namespace tinterra
