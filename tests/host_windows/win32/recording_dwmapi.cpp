// Stands in for the desktop window manager's library in the test: Wine does not draw title bars
// dark, so the test reads what the program asked for from the record instead.

#include "test_log.h"

extern "C" __declspec(dllexport) HRESULT WINAPI
    DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    const long flag = size == sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1;
    const bool topLevel = GetAncestor(window, GA_ROOT) == window;
    record("dwm.attribute", numbers({static_cast<long>(attribute), flag, topLevel ? 1 : 0}));
    return S_OK;
}
