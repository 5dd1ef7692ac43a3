/*
 * Detects Wine by a Wine-only export in ntdll, and reads the socat front and inner ports from
 * TINTERRA_TLS_FRONT.
 */
#include "support/tls_front.h"

#include <QByteArray>
#include <QList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tinterra::testing {

bool runningUnderWine() {
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

std::optional<TlsFrontPorts> wineTlsFront() {
    const QList<QByteArray> ports = qgetenv("TINTERRA_TLS_FRONT").split(':');
    if (ports.size() != 2) return std::nullopt;
    bool frontOk = false;
    bool innerOk = false;
    // A part that is not a whole number from 0 to 65535 clears its flag, so "443:x" yields
    // nothing.
    const TlsFrontPorts result{ports[0].toUShort(&frontOk), ports[1].toUShort(&innerOk)};
    if (!frontOk || !innerOk) return std::nullopt;
    return result;
}

}  // namespace tinterra::testing
