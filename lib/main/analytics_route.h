#pragma once

#include <QString>
#include <optional>

namespace tinterra {

// The counts area of a route path: the three tabs and the complete screen have one; every
// other path (painting among them) has none.
std::optional<QString> analyticsAreaFor(const QString& path);

}  // namespace tinterra
