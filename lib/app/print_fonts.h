#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

namespace tinterra {

// The family that printed pages use for their numbers.
inline constexpr const char* kPrintFontFamily = "Roboto";

// Adds the Roboto font files of `folder` to the application's fonts. Returns whether any was
// added and the family is available. Needs a QGuiApplication.
bool loadPrintFonts(const QString& folder);

// Loads the bundled fonts the first time it is called, unless the family is already there.
void ensurePrintFonts();

// Roboto at weight 600 with `pixels` as its size on `device`.
QFont printFont(double pixels, const QPaintDevice& device);

}  // namespace tinterra
