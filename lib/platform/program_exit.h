#pragma once

#include <QObject>
#include <functional>

namespace tinterra {

// Ends the program's main loop with `status` once the current event is over: Qt's event loop
// and, on Windows, the message loop of a host program that runs its own around the game.
void endProgram(int status);

// Ends the process at once with the status endProgram was last given (0 if it never was): no
// thread is waited for and no static destructor runs. Only for the very end, once the save is
// written and let go.
[[noreturn]] void endProcessNow();

// Runs `beforeEnd` on the UI thread when endProgram ends the program, before the loop ends, while
// `context` lives. A host's own message loop never lets Qt say aboutToQuit, and may end the process
// before the game's widgets go: what must be let go at the end (the save's lock) is let go here.
void whenProgramEnds(QObject* context, std::function<void()> beforeEnd);

}  // namespace tinterra
