#pragma once
// The record the engine keeps for every item of its item tree, and the
// item's kind. A record belongs to its tree item: it lives from the item's
// insertion to its deletion and is never shared; whoever wants to keep a
// list copies it. User-interface thread only.

#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IdList.h"

// The handle of an item of the engine's item tree; 0 is no item. Handles
// are never reused while the program runs.
using HTREEITEM = pf::u32;
inline constexpr HTREEITEM TVI_ROOT_MARKER = 0xFFFF0000u;

enum ShellItemKind : pf::i32 {
    KindUnknown = -1,
    KindVirtualFolder = 0,
    KindFileSystemFolder = 1,
    KindArchiveSubfolder = 2,
    KindFile = 3,
    KindVirtualItem = 4,
    KindZip = 5,
    KindCab = 6,
    KindArj = 7,
    KindTar = 8,
    KindRar = 9,
    KindLzh = 10,
    KindJar = 11,
    KindEar = 12,
    KindWar = 13,
};

inline bool isArchiveKind(pf::i32 kind)
{
    return kind >= KindZip && kind <= KindWar;
}
// Archives and folders inside them.
inline bool isArchiveOrInnerKind(pf::i32 kind)
{
    return kind == KindArchiveSubfolder || isArchiveKind(kind);
}

namespace itemflag {
constexpr pf::u32 Container = 0x01;
constexpr pf::u32 BeingRemoved = 0x02;
constexpr pf::u32 Leaf = 0x10;
constexpr pf::u32 LookedUpItem = 0x20;
constexpr pf::u32 LookedUpFolder = 0x40;
// Leaf, looked-up item or looked-up folder: removed only when also gone.
constexpr pf::u32 Kept = 0x70;
constexpr pf::u32 ListsFiles = 0x100;
constexpr pf::u32 MediaMissing = 0x10000000;
} // namespace itemflag

struct ShellItemData
{
    pf::ComPtr<pf::shell::IShellFolder> parentFolder; // null for the root item
    pf::shell::IdList relative;
    pf::shell::IdList absolute;
    pf::u32 attributes = 0;
    pf::i32 icon = -1;
    pf::i32 openIcon = -1;
    pf::i32 kind = KindUnknown;
    pf::ComPtr<pf::IUnknown> archiveFolder;
    pf::u32 flags = 0;
    // A file-system item's identity when it was listed: one vanished and one
    // new child are a rename only when the new entry has these.
    pf::u64 device = 0;
    pf::u64 inode = 0;
};
