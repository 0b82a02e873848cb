#pragma once
// The links library's item-identifier-list helpers on top of the program's
// (desktop/pidl/PidlHelpers.h): lists from the shell allocator, 1-based item
// numbers, comparing own items by their texts, binding through the desktop
// folder only, and the reversible text form that a virtual folder keeps in
// its location.
//
// Text form: the list's bytes, terminator included, one byte each, where a
// backslash or a byte below 0x20 is written as a backslash and the byte plus
// 0x40. It is bytes, not text: callers hand the bytes of a location
// (Latin-1, LinkText.h) and nothing is re-encoded on the way.
//
// Errors: a null list, false or an empty text; nothing is shown.

#include "desktop/pidl/PidlHelpers.h"
#include "platform/core/HResult.h"

#include <QByteArray>
#include <QString>

// Walking and copying (a null list gives 0 or null).
inline void FreePidl(void *list)
{
    PidlFree(list);
}
inline size_t GetPidlSize(pidl_t list)
{
    return PidlGetSize(list);
}
inline int GetPidlItemCount(pidl_t list)
{
    return PidlGetItemCount(list);
}
// Item n counted from 1; 1 gives the list itself.
pidl_t GetPidlItem(pidl_t list, int n);
pidl_t GetLastPidlItem(pidl_t list);
// The first n items; the whole list for 0 or more than it has.
IdList CopyPidlItems(pidl_t list, int n);
// Null when either list is missing.
IdList ConcatPidls(pidl_t first, pidl_t second);

// Same pointer: true; item counts and sizes must agree, then own items
// (with deep) by their five texts and every other item by its bytes.
bool ComparePidls(pidl_t a, pidl_t b, bool deep);

// The desktop for a one-item list, else the desktop's binding of the parent
// part; *last gets the last item. False (both null) on failure.
bool BindToParentFolder(pidl_t list, pf::shell::IShellFolder **folder, IdList *last);
// The folder's (null: the desktop's) name of a relative item.
bool GetChildDisplayName(pf::shell::IShellFolder *folder, pidl_t item, pf::u32 flags, QString *name);
bool GetAbsolutePidlName(pidl_t list, pf::u32 flags, QString *name);
IdList ParsePathToPidl(const QString &text);
// Without the desktop's path resolver 0x80070002; a placeholder path through
// the resolver; else the desktop's parsing.
pf::HResult ParseDisplayNameToPidl(const QString &text, IdList *list);
// A child of the desktop, then of My Computer, whose name is the given one
// (case-insensitive); the desktop itself by its own name.
IdList FindDesktopItemByName(const QString &name);
bool IsNamespaceRootPidl(pidl_t list);
// The last item's node type has the feed-side bit.
bool IsFeedSideItem(pidl_t list);

QByteArray PidlToText(pidl_t list);
// Null when the decoded bytes are 1 byte or less or not exactly one list.
IdList PidlFromText(const QByteArray &text);
QString GetDisplayNameOfPidlText(const QByteArray &text);
