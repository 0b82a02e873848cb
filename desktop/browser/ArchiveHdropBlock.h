#pragma once
// The "Velunor Archive HDROP Format" block: zero-terminated UTF-8 strings
// ended by an empty one: the archive's path, then the names of the items
// inside it ("/" separates). Read against the block's size: a block whose
// strings do not end with the empty string, or that names no archive or no
// item, gives nothing.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ArchiveHdropBlock
{
    QString archivePath;
    QStringList items;

    static bool parse(const QByteArray &block, ArchiveHdropBlock *out);
    // The names as the extractor takes them: zero-separated, ended by an empty one.
    QByteArray itemsBlock() const;
    // The first item's folder inside the archive ("" at the archive root).
    QString baseFolder() const;
};
