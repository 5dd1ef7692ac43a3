#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tinterra {

// Asks for a photo file: `picked` gets its path, or is not called when nothing was chosen.
// The screen is handed one, so that tests can skip the dialog.
using PhotoPicker = std::function<void(QWidget* parent, const QString& title, const QString& filter,
                                       std::function<void(const QString& path)> picked)>;

// The system's open-file dialog.
PhotoPicker dialogPhotoPicker();

// The dialog's filter: `name` and the image files this machine can read,
// e.g. "Photos (*.jpeg *.jpg *.png *.webp)".
QString photoFilter(const QString& name);

}  // namespace tinterra
