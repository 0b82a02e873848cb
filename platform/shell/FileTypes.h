#pragma once
// Types of files as the file manager shows them (SHGetFileInfo's type name
// and the MIME type behind it): by content and name for an existing path,
// by the extension alone for a name (USEFILEATTRIBUTES, which also covers
// names that do not exist, such as "dummy.txt").

#include <QString>

namespace pf::shell {

QString mimeTypeOfPath(const QString &path);
QString mimeTypeOfName(const QString &name, bool folder);
// The type's description ("Plain text document"); "Folder" for folders. A
// type nobody describes is named by the name's extension ("BIN File"), or
// "File" without one.
QString typeNameOfName(const QString &name, bool folder);
QString typeNameOfPath(const QString &path);
// "EXT File" for `name`'s extension, "File" without one.
QString extensionTypeName(const QString &name);

} // namespace pf::shell
