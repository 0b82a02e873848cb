#pragma once
// Reading the few kinds of data every drop target and paste command needs out
// of a data object: file lists, a virtual file's name, a shell item's list,
// the URL of a dragged Internet shortcut, and the drop effect of the keys.
// The blocks come from other programs, so every read is bounded by the
// block's size: a list without its end or an offset past the block gives
// nothing.

#include "platform/dnd/DataObject.h"
#include "platform/shell/IdList.h"

#include <QString>

namespace pf::dnd {

constexpr u32 DROPEFFECT_NONE = 0;
constexpr u32 DROPEFFECT_COPY = 1;
constexpr u32 DROPEFFECT_MOVE = 2;
constexpr u32 DROPEFFECT_LINK = 4;
constexpr u32 DROPEFFECT_SCROLL = 0x80000000u;

constexpr u32 MK_LBUTTON = 0x1;
constexpr u32 MK_RBUTTON = 0x2;
constexpr u32 MK_SHIFT = 0x4;
constexpr u32 MK_CONTROL = 0x8;
constexpr u32 MK_MBUTTON = 0x10;
constexpr u32 MK_ALT = 0x20;

// GetData with no target device, content aspect, global memory and index -1
// (0 for "FileContents"); the caller owns the bytes.
bool GetDataObjectData(IDataObject *object, u32 format, QByteArray *medium);
// Whether the object's enumerator lists the format; false without one.
bool DataObjectHasFormat(u32 format, IDataObject *object);

// Mode 1: names each ended by a NUL and one more NUL; mode 2: one line of
// quoted names separated by a space. Results: 0 nothing, 1 a list from the
// file drop (or no list for the archive item format), 2 from the archive's
// file list.
int GetDroppedFileList(IDataObject *object, int mode, QString *list);
// The conversion step on a block the caller already holds.
int ConvertDroppedFileList(u32 format, const QByteArray &block, int mode, QString *list);

// The first file name of a "FileGroupDescriptor" (at most size - 1
// characters), without its extension unless `keepExtension`.
bool GetDroppedFileDescriptorName(IDataObject *object, QString *name, int size, bool keepExtension);
// The names of a descriptor block, bounded by its size and its count.
QStringList fileDescriptorNames(const QByteArray &block);

// The full list of the first item of a "Shell IDList Array" (or of the
// archive's ID-list array when the object has no shell one); null when
// neither can be read or the array holds no item.
shell::IdList GetDroppedItemPidl(IDataObject *object);
// The same on a block: the parent list followed by item `index`'s list.
shell::IdList idListArrayItem(const QByteArray &block, u32 index);

// The "URL=" line of an Internet shortcut's "FileContents" (at most size - 1
// characters); false for a size of 9 or less, no section, or a URL line
// without its line break.
bool GetDroppedInternetShortcutUrl(IDataObject *object, QString *url, int size);
bool internetShortcutUrl(const QByteArray &text, QString *url, int size);

// Copy with Ctrl, else move with Shift, else copy.
u32 DropEffectFromKeys(u32 keyState);

} // namespace pf::dnd
