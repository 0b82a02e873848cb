#pragma once
// POSIX paths as the panels compare folders: only an absolute path or a
// file: URL names a folder (nothing uses the current folder); ancestors are
// compared by whole components.

#include <QString>
#include <QStringList>

namespace panelpaths {

// The absolute, cleaned folder path of a path or file: URL; empty for a
// relative path, a web address or an empty text. "/" stays "/".
QString normalFolder(const QString &text);
// normalFolder of a link target that names a folder; empty otherwise.
QString folderOfLink(const QString &target);
// normalFolder when it names an existing folder; empty otherwise.
QString existingFolder(const QString &text);
// Whether `folder` is `root` or lies below it (whole components).
bool isUnder(const QString &root, const QString &folder);
int componentCount(const QString &folder);
// Duplicates and folders below another one dropped; the rest sorted by
// component count, shortest first.
QStringList outermostFolders(QStringList folders);

} // namespace panelpaths
