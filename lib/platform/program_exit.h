#pragma once

namespace tinterra {

// Ends the program's main loop with `status` once the current event is over: Qt's event loop
// and, on Windows, the message loop of a host program that runs its own around the game.
void endProgram(int status);

}  // namespace tinterra
