#pragma once
// What the operations share beside their frame: the engine's status text
// of an archive, the update of an open content model and the notices after
// a change.

#include <QByteArray>
#include <QList>
#include <QString>

class ALArchive;

namespace ArchiveOps {
QString statusText(const ALArchive &archive);
// The open model of the archive (when any) reads it again.
void refreshOpenDocument(const QString &archivePath);
// The copy-hook notice (0x800, then 0x802) with the operation code.
void notifyChanged(unsigned code, const QString &archivePath);
// A double-zero list of names for the engine's list markers.
QByteArray doubleZero(const QList<QByteArray> &names);
} // namespace ArchiveOps
