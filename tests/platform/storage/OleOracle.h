#pragma once
// python3-olefile as the outside reader of compound files: what it sees of a
// file, as JSON, so tests compare our files with another implementation.

#include <QJsonObject>
#include <QString>

namespace vrtest {

// {"version": 3, "sectorSize": 512, "orderOk": true, "treeOk": true, "root": {"clsid", "mtime", "stateBits"},
//  "entries": {"Sub/Inner": {"type": "stream"|"storage", "size", "sha256", "clsid", "mtime", "stateBits"}}}
// clsid is "" or the GUID text without braces; mtime is milliseconds since
// 1970 or null; orderOk tells whether every sibling tree is in the format's
// name order (Windows finds names by that order); treeOk whether each is a
// valid red-black tree (colours and black heights). An empty object when
// olefile refuses the file (the test has failed then).
QJsonObject olefileDump(const QString &path);

} // namespace vrtest
