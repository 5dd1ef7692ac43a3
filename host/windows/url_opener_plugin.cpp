/*
 * Lets the engine open http and https links through the Windows shell: the UTF-8 address is
 * converted to UTF-16, checked for a web scheme, then handed to ShellExecuteW.
 */
#include "url_opener_plugin.h"

// windows.h comes before the other system headers.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>

namespace {

std::wstring utf16FromUtf8(const char* text) {
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    // With length -1 the terminator is counted, so 1 is the empty text and 0 is invalid UTF-8;
    // both give an empty string, which isWebAddress refuses.
    if (size <= 1) return {};
    std::wstring utf16(static_cast<std::size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, utf16.data(), size) != size) return {};
    utf16.resize(static_cast<std::size_t>(size - 1));
    return utf16;
}

// Only web addresses: the shell would also start programs and open files by name.
bool isWebAddress(const std::wstring& url) {
    const auto startsWith = [&url](const wchar_t* prefix) {
        const std::size_t length = wcslen(prefix);
        return url.size() > length && CompareStringOrdinal(url.c_str(), static_cast<int>(length), prefix,
                                                           static_cast<int>(length), TRUE) == CSTR_EQUAL;
    };
    return startsWith(L"https://") || startsWith(L"http://");
}

int openInBrowser(const char* url, void*) {
    const std::wstring address = utf16FromUtf8(url);
    if (!isWebAddress(address)) return 0;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a value above 32 on success and an error code at or below it.
    return result > 32 ? 1 : 0;
}

}  // namespace

void registerUrlOpenerPlugin(const EngineLibrary& library, TinterraPluginRegistrar* registrar) {
    if (registrar == nullptr) return;
    library.setUrlOpener(registrar, "https", &openInBrowser, nullptr);
    library.setUrlOpener(registrar, "http", &openInBrowser, nullptr);
}
