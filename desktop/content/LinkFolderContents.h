#pragma once
// The links library's "VrLink:FolderContents" block: a count, one offset
// per item from the block's start, then the item records (a 28-byte header
// of the kind and the offsets of the texts, then the texts). The block comes
// from another process, so the reader bounds the count, every offset and
// every text by the block's size and refuses the whole block on any fault;
// it allocates at most what the block's size allows.
// Threading: any thread.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Item kinds (the low 16 bits of the kind word).
namespace linkkind {
constexpr int Link = 4;
constexpr int VirtualFolder = 6;
constexpr int PlaybackFolder = 8;
constexpr int Feed = 10;
constexpr int Container = 11;
constexpr int NewsQuery = 12;
constexpr pf::u32 HasChildren = 0x10000;
} // namespace linkkind

struct LinkFolderItem
{
    int kind = 0;
    bool hasChildren = false;
    QString name;
    QString comment;
    // Links, feeds and news queries: location, script and the sixth text;
    // a playback folder: its location.
    QString location;
    QString script;
    QString sixth;
    // A playback folder's data block; a virtual folder's target list.
    QByteArray data;
};

// The most items a block may announce.
constexpr int kMaxLinkFolderItems = 65536;

// False (and no items) for a damaged block.
bool readLinkFolderContents(const QByteArray &block, QList<LinkFolderItem> *items);
