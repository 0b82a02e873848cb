#pragma once
// The system's connection state (the internet connected-state query): 1 when
// the system says it is offline, 2 when it has a connection (a LAN or a modem
// alike). The answer comes from Qt's network information backend; without a
// backend, or while it does not know, the state counts as connected, so an
// operation is tried rather than refused on a guess.
//
// Threading: the first call loads the backend and must come from the thread
// of the application object; later calls may come from any thread.

#include <QNetworkInformation>

namespace pf::net {

enum ConnectionState { connectionOffline = 1, connectionOnline = 2 };

ConnectionState connectionState();
// The state a reachability answer stands for.
ConnectionState connectionStateOf(QNetworkInformation::Reachability reachability);

} // namespace pf::net
