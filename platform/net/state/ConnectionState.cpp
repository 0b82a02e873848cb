#include "platform/net/state/ConnectionState.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcConnection, "vr.platform.net")

namespace pf::net {

ConnectionState connectionStateOf(QNetworkInformation::Reachability reachability)
{
    return reachability == QNetworkInformation::Reachability::Disconnected ? connectionOffline
                                                                           : connectionOnline;
}

ConnectionState connectionState()
{
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            qCInfo(lcConnection) << "no network information backend: the connection counts as present";
    });
    const QNetworkInformation *info = QNetworkInformation::instance();
    return info ? connectionStateOf(info->reachability()) : connectionOnline;
}

} // namespace pf::net
