#pragma once

#include <QColor>
#include <vector>

#include "pixfmt/picture.h"

namespace tinterra {

class PaintController;

// The fixed drawing data of one painting attempt: colours, the greys and number colours of
// unpainted cells, the centres of every cell per colour and the grid lines.
class GridModel {
public:
    GridModel(const pixfmt::PixPicture& picture, const PaintController& controller);

    // The grey an unpainted cell of `colour` shows: its lightness kept, slightly bluish.
    static QColor greyFor(const QColor& colour);

    // Vertical lines x = 0 .. width, then horizontal lines y = 0 .. height, each as x1, y1, x2, y2.
    static std::vector<float> buildGridLines(int width, int height);

    int width = 0;
    int height = 0;
    std::vector<QColor> colours;
    std::vector<std::vector<float>> targetPoints;
    std::vector<QColor> greys;
    std::vector<QColor> numberColours;
    std::vector<float> gridLines;
};

// Relative luminance of an sRGB colour (0 to 1).
double relativeLuminance(const QColor& colour);

}  // namespace tinterra
