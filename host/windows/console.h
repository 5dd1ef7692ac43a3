#pragma once

#include "engine_library.h"

// Sends the program's output to the console it was started from; under a debugger with no such
// console, to a new one. Otherwise the program has no console.
void attachConsole(const EngineLibrary& library);
