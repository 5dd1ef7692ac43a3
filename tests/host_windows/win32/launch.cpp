// Starts a program with a command line that a Linux shell cannot pass, and returns its exit code:
//
//   launch [--console] [--debug] PROGRAM [ARGUMENT...]
//
// "\uXXXX" in an argument stands for that UTF-16 unit, paired or not; an argument that is empty
// or holds a space is quoted. The program starts without a console, as a GUI program does on
// Windows (Wine would otherwise hand it the launcher's). With --console the launcher has a
// console of its own that the program may attach to; with --debug the program runs under the
// launcher as its debugger.

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

std::wstring decoded(const wchar_t* argument) {
    std::wstring text;
    for (const wchar_t* at = argument; *at != L'\0'; ++at) {
        if (at[0] == L'\\' && at[1] == L'u' && std::wcslen(at) >= 6) {
            text.push_back(static_cast<wchar_t>(std::wcstoul(std::wstring(at + 2, 4).c_str(), nullptr, 16)));
            at += 5;
        } else {
            text.push_back(*at);
        }
    }
    return text;
}

std::wstring quotedIfNeeded(const std::wstring& argument) {
    if (!argument.empty() && argument.find(L' ') == std::wstring::npos) return argument;
    return L"\"" + argument + L"\"";
}

// Lets the program run on; it sees a debugger all the same.
void debugUntilExit() {
    for (;;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, INFINITE)) return;
        DWORD status = DBG_CONTINUE;
        if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
            event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
            status = DBG_EXCEPTION_NOT_HANDLED;
        if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT &&
            event.u.CreateProcessInfo.hFile != nullptr)
            CloseHandle(event.u.CreateProcessInfo.hFile);
        if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile != nullptr)
            CloseHandle(event.u.LoadDll.hFile);
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) return;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int first = 1;
    bool debug = false;
    bool console = false;
    for (; first < argc && argv[first][0] == L'-'; ++first) {
        debug = debug || std::wcscmp(argv[first], L"--debug") == 0;
        console = console || std::wcscmp(argv[first], L"--console") == 0;
    }
    if (first >= argc) return 2;
    FreeConsole();
    if (console && !AllocConsole()) return 5;
    std::wstring commandLine = quotedIfNeeded(argv[first]);
    for (int index = first + 1; index < argc; ++index)
        commandLine += L" " + quotedIfNeeded(decoded(argv[index]));

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const DWORD flags = DETACHED_PROCESS | (debug ? DEBUG_ONLY_THIS_PROCESS : 0);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                        &startup, &process))
        return 3;
    if (debug) debugUntilExit();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 4;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
