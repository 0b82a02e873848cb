#pragma once
// Special folders by CSIDL: the XDG folders and our own. Folders with no
// Linux counterpart (Recent, SendTo, NetHood, PrintHood, History, Windows,
// System) answer an empty path, so a placeholder that names them is "not
// available". Root items (desktop, Internet, Control Panel, Printers,
// Network, My Computer, Recycle Bin) have a list but no path.

#include "platform/shell/IdList.h"

#include <QString>

namespace pf::shell {

// The folder's path; empty when it has none. With `create` a missing folder
// is made.
QString specialFolderPath(int csidl, bool create = false);
// Puts a folder somewhere else for the rest of the run (the portable
// program's own Cookies and Favorites); an empty path gives the usual place
// back. Nothing is written. UI thread.
void setSpecialFolderPath(int csidl, const QString &path);
// The folder's absolute list; null when it has none or it does not exist.
IdList specialFolderList(int csidl);

} // namespace pf::shell
