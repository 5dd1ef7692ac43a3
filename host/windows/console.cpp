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

// Output the parent sent to a file or a pipe stays there.
bool isRedirected(DWORD standardHandle) {
    const DWORD type = GetFileType(GetStdHandle(standardHandle));
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

void finish(const EngineLibrary& library) {
    std::ios::sync_with_stdio();
    if (library.loaded()) library.resyncOutputStreams();
}

}  // namespace

void attachConsole(const EngineLibrary& library) {
    const bool outputRedirected = isRedirected(STD_OUTPUT_HANDLE);
    const bool errorRedirected = isRedirected(STD_ERROR_HANDLE);
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!outputRedirected) reopenOnConsole(stdout, 1);
        if (!errorRedirected) reopenOnConsole(stderr, 2);
        finish(library);
        return;
    }
    if (!IsDebuggerPresent() || !AllocConsole()) return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    finish(library);
}
