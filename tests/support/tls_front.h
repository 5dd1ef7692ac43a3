#pragma once

#include <QtGlobal>
#include <optional>

namespace tinterra::testing {

// True when this Windows program runs under Wine.
bool runningUnderWine();

// Under Wine, Schannel cannot serve TLS (Wine's crypt32 cannot find a server certificate's chain:
// CertFindChainInStore is a stub there). scripts/wine-run then puts socat in front: it answers TLS
// with the test certificate on one port and forwards each connection, after the handshake, to
// the port the test server listens on in plain TCP. The client side, the code under test, still
// speaks Schannel. The two ports come in TINTERRA_TLS_FRONT as "<front>:<inner>".
struct TlsFrontPorts {
    quint16 front = 0;
    quint16 inner = 0;
};
std::optional<TlsFrontPorts> wineTlsFront();

// Under Wine a client never sees the server close the connection: Wine's Schannel takes the
// server's close_notify for an empty record (Windows reports the end of the session), and no read
// follows that would find the closed socket. A body that ends with its connection cannot be tested
// there; the tests that need one skip under Wine with this reason.
inline constexpr const char* kWineMissesServerClose =
    "Wine's Schannel does not report a connection closed by the server";

}  // namespace tinterra::testing
