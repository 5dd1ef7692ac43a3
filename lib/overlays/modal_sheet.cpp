#include "overlays/modal_sheet.h"

#include <algorithm>
#include <cmath>

#include "app/theme.h"

namespace tinterra {

ModalSheet::ModalSheet(QWidget* anchor, FrameSource& frames, QWidget* content, int maxWidth,
                       double maxHeightFraction)
    : ModalOverlay(anchor, OverlayPanel::Shape::sheet, content, nullptr, frames),
      widest(maxWidth),
      tallestFraction(maxHeightFraction) {
    connect(panelWidget, &OverlayPanel::handleDragged, this, &ModalSheet::followHandle);
    connect(panelWidget, &OverlayPanel::handleReleased, this, &ModalSheet::releaseHandle);
}

void ModalSheet::followHandle(int distance) {
    if (isDismissing()) return;
    pulledDown = distance;
    const QRect resting = restingPanelRect(rect());
    panelWidget->move(resting.topLeft() + panelOffset(resting, shownAmount()));
}

// Let go past a quarter of the sheet (or the handle's own strip on a short sheet), it closes
// from where it is; else it goes back up.
void ModalSheet::releaseHandle(int distance) {
    if (isDismissing()) return;
    const int height = panelWidget->height();
    const int enough = std::max(theme::metrics::sheetHandleSpace, height / 4);
    if (distance >= enough) {
        dismiss();
        return;
    }
    followHandle(0);
}

QRect ModalSheet::restingPanelRect(const QRect& area) const {
    using namespace theme::metrics;
    const int width = std::min(widest, area.width());
    const int tallest = static_cast<int>(std::floor(area.height() * tallestFraction));
    const int height = std::min(naturalPanelHeight(width), tallest);
    return {area.left() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height};
}

QPoint ModalSheet::panelOffset(const QRect& resting, double shown) const {
    // Pulled by the handle, the sheet sits where the finger is, and closes from there.
    return {0, static_cast<int>(std::lround((1 - shown) * resting.height() + shown * pulledDown))};
}

ModalSheet* showModalSheet(QWidget* anchor, FrameSource& frames, QWidget* content, QWidget* initialFocus,
                           int maxWidth, double maxHeightFraction) {
    if (!anchor) {
        delete content;
        return nullptr;
    }
    auto* sheet = new ModalSheet(anchor, frames, content, maxWidth, maxHeightFraction);
    sheet->open(initialFocus);
    return sheet;
}

}  // namespace tinterra
