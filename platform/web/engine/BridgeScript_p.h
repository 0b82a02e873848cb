#pragma once
// The scripts every page of the bridge gets: the DOM bridge (application
// world, every frame) and the empty window.external (main world).

#include <QString>

namespace pf::web {

QString bridgeScript(const QString &token);
QString externalScript();

} // namespace pf::web
