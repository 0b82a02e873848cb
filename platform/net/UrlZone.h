#pragma once
// The security zone of a URL (0 My Computer, 1 Local Intranet, 3 Internet;
// 2 Trusted and 4 Restricted are never answered): "file:" URLs and plain
// paths are 0; a host without dots or with a private, loopback or
// link-local address is 1; everything else is 3.

#include <QString>

namespace pf::net {

int urlZone(const QString &url);

} // namespace pf::net
