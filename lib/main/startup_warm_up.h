#pragma once

#include <string>

namespace tinterra {

// Starts, on a worker thread, the first-use work of the first screen that any thread can do
// because what it fills is shared: Qt's font database with the language's stand-in fonts, and
// ICU's data for the language's numbers. The UI thread meanwhile opens the save and builds the
// screen, which would otherwise stop for each of them at its first text and first number.
void warmUpInBackground(const std::string& localeTag);

}  // namespace tinterra
