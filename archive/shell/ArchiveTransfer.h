#pragma once
// Entry lists for the transfers: files and folders from the disk (folders
// walked without following links), items of an archive through its content
// model, and the names of the marked entries. Headless.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class IArchiveUi;

class ALEntryList;

// One entry per file and folder; each path is named relative to its own
// folder, or to "/" when `fromRoot`. `base` gets the first path's base
// folder. The number of files, or -1100 when the list's monitor asked to
// stop (the entries made so far stay).
int BuildFileEntryList(const QStringList &paths, ALEntryList &list, bool fromRoot, QString *base);
// The entries the item paths stand for (a folder with everything below
// it); `base` gets the first path's folder. The count, or -1101 when the
// archive cannot be read, the list is empty or a path is not in it. A
// document it opens tells the user things through `ui`.
int BuildArchiveEntryList(IArchiveUi &ui, const QString &archivePath, const QList<QByteArray> &items,
    ALEntryList &list, QByteArray *base);
// prefix + name of each marked entry, in list order.
QList<QByteArray> MakeEntryNameList(const ALEntryList &list, const QByteArray &prefix = {});
// "a/b/" -> "a", "a/b.txt" -> "a", "x" -> "".
QByteArray ParentFolderOf(QByteArray path);
