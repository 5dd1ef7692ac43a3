#pragma once

#include <string>

namespace tinterra {

// A fresh id for a painting run: the current time in microseconds since the Unix epoch, "-",
// and a counter raised for every id of this process, so two ids are never equal.
std::string newRunId();

}  // namespace tinterra
