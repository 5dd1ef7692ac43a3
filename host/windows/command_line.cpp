/*
 * Turns the UTF-16 command line Windows gives into UTF-8 arguments: the shell splits the line into
 * an array, each entry is converted on its own, and the array is freed once everything is copied.
 */
#include "command_line.h"

// windows.h comes before the other system headers.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cwchar>

namespace {
constexpr std::size_t maxArgumentUnits = 32767;
}

std::string utf8FromUtf16(const wchar_t* text) {
    if (text == nullptr) return {};
    const int length = static_cast<int>(wcsnlen(text, maxArgumentUnits));
    // A first call with no buffer only measures; the explicit length leaves out a terminator, so
    // the count is exact, and invalid text gives 0, which becomes "" below.
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size, nullptr,
                            nullptr) != size)
        return {};
    return utf8;
}

std::vector<std::string> commandLineArguments(const wchar_t* commandLine) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
    if (arguments == nullptr) return {};
    std::vector<std::string> converted;
    // Index 0 is the program path, so it is skipped.
    for (int index = 1; index < count; ++index) converted.push_back(utf8FromUtf16(arguments[index]));
    LocalFree(arguments);
    return converted;
}
