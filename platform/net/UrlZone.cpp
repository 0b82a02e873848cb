#include "platform/net/UrlZone.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cstring>

namespace pf::net {

namespace {

bool privateAddress(const QString &host)
{
    const QByteArray h = host.toLatin1();
    in_addr v4 {};
    if (::inet_pton(AF_INET, h.constData(), &v4) == 1) {
        const unsigned char *b = reinterpret_cast<const unsigned char *>(&v4.s_addr);
        return b[0] == 10 || b[0] == 127 || (b[0] == 172 && (b[1] & 0xF0) == 16)
            || (b[0] == 192 && b[1] == 168) || (b[0] == 169 && b[1] == 254);
    }
    in6_addr v6 {};
    if (::inet_pton(AF_INET6, h.constData(), &v6) == 1) {
        static const unsigned char loopback[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
        return std::memcmp(v6.s6_addr, loopback, 16) == 0 || (v6.s6_addr[0] & 0xFE) == 0xFC
            || (v6.s6_addr[0] == 0xFE && (v6.s6_addr[1] & 0xC0) == 0x80);
    }
    return false;
}

} // namespace

int urlZone(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('/')))
        return 0;
    const QUrl url(t);
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return 0;
    const QString host = url.host();
    if (host.isEmpty())
        return 3;
    if (!host.contains(QLatin1Char('.')) && !host.contains(QLatin1Char(':')))
        return 1;
    return privateAddress(host) ? 1 : 3;
}

} // namespace pf::net
