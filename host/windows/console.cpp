#include "console.h"

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>

namespace {

// Points `stream` at the console; when that fails, descriptor `descriptor` takes what standard
// output has.
void reopenOnConsole(FILE* stream, int descriptor) {
    if (std::freopen("CONOUT$", "w", stream) == nullptr) _dup2(_fileno(stdout), descriptor);
}

// A GUI program starts with output nowhere unless its parent handed it some (a redirection).
bool hasOutput(DWORD standardHandle) {
    HANDLE handle = GetStdHandle(standardHandle);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void finish(const EngineLibrary& library) {
    std::ios::sync_with_stdio();
    if (library.loaded()) library.resyncOutputStreams();
}

}  // namespace

void attachConsole(const EngineLibrary& library) {
    const bool hadOutput = hasOutput(STD_OUTPUT_HANDLE);
    const bool hadError = hasOutput(STD_ERROR_HANDLE);
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // Output that the parent redirected stays where it was sent.
        if (!hadOutput) reopenOnConsole(stdout, 1);
        if (!hadError) reopenOnConsole(stderr, 2);
        finish(library);
        return;
    }
    if (!IsDebuggerPresent() || !AllocConsole()) return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    finish(library);
}
