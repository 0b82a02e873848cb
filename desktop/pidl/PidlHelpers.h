#pragma once
// The item-identifier-list helpers the whole program names lists with:
// building, copying, splitting, comparing, naming, binding and storing them.
// Lists are pf::shell lists (u16 cb items, zero terminator); an allocated
// result is an IdList the caller owns (a raw block released from one is
// freed with PidlFree). The desktop folder is the root for parsing,
// comparing and binding.
//
// Archive lists: an absolute list that reaches into an archive is the
// archive file's list followed by items tagged "ZR_01.00"; they bind through
// the archive folder class of the file's extension (".cab" has none).
// Shortcuts: ".lnk" files do not resolve (their targets are Windows paths);
// symbolic links resolve to their canonical target; ".url" files are read
// as INI files.
//
// Errors: no function reports to the user; a failure gives a null list,
// false, 0 or an empty text, and leaves the caller's inputs untouched.
// Threads: any thread (the namespace is reentrant).

#include "platform/shell/IShellFolder.h"
#include "platform/shell/IdList.h"

#include <QString>

namespace pf {
class Archive;
}
namespace pf::dnd {
class IDataObject;
}
namespace pf::shell {
class IShellView;
class IVerbHandler;
} // namespace pf::shell

using pf::shell::IdList;
using pidl_t = const pf::u8 *;

// Memory and structure.
void *ShellAlloc(size_t size);
void ShellFree(void *block);
void *PidlAlloc(size_t size); // zero-filled
void PidlFree(void *list);
int PidlGetItemCount(pidl_t list);
size_t PidlGetSize(pidl_t list);
size_t PidlGetSizeOfFirst(pidl_t list, int n);
pidl_t PidlFindLastItem(pidl_t list);
pidl_t PidlSkipItems(pidl_t list, int n);
IdList PidlCopy(pidl_t list);
IdList PidlConcat(pidl_t first, pidl_t second);
IdList PidlCopyFirst(pidl_t list, int n);
IdList PidlCopyLast(pidl_t list, int n);
IdList PidlGetParent(pidl_t list);
IdList PidlCopyItemAt(pidl_t list, int index);
// Either output may be null, not both.
bool PidlSplitLast(pidl_t list, IdList *parent, IdList *last);
IdList PidlReplaceHead(pidl_t list, pidl_t head);

// Comparison.
bool PidlIsEqual(pidl_t a, pidl_t b, bool exact);
bool PidlIsEqualBinary(pidl_t a, pidl_t b, bool exact);
bool PidlIsUnder(pidl_t list, pidl_t ancestor);

// Parsing and naming.
IdList PidlFromPath(const QString &text);
IdList PidlFromPathInFolder(pf::shell::IShellFolder *folder, const QString &text, pf::u32 *attributes);
IdList PidlFromPathDeep(const QString &path);
QString ExpandShortPath(const QString &path);
// The folder's name of a relative item (folder null: the desktop); *ok
// tells whether the folder answered.
QString GetFolderItemName(pf::shell::IShellFolder *folder, pidl_t item, pf::u32 shgdn, bool *ok = nullptr);
QString GetFolderItemNameString(pf::shell::IShellFolder *folder, pidl_t item, pf::u32 shgdn);
QString GetPidlName(pidl_t list, pf::u32 shgdn, bool *ok = nullptr);
QString GetPidlAddressName(pidl_t list, bool *ok = nullptr);
// The address as the user reads it: a namespace folder whose address is its
// class id ("::{...}") shows its name instead, as a shell shows it.
QString GetPidlShownAddress(pidl_t list, bool *ok = nullptr);
// The parsing name of an item with the file-system attribute; empty otherwise.
QString GetPidlPath(pidl_t list);
IdList GetFileSystemPidl(pidl_t list);

// Binding and attributes.
// The folders bound hand `verbs` to their menus (none: their verbs fail).
bool PidlBindToParent(
    pidl_t list, pf::shell::IShellFolder **folder, IdList *last, pf::shell::IVerbHandler *verbs = nullptr);
pf::shell::IShellFolder *PidlBindToFolder(pidl_t list);
pf::u32 GetPidlAttributesOf(pidl_t list, pf::u32 mask);
pf::u32 GetPidlAttributes(pidl_t list);
bool IsPidlFolder(pidl_t list);
// The parent folder's data object of the last item (a reference for the
// caller); null when the list does not bind.
pf::dnd::IDataObject *GetPidlDataObject(pidl_t list);
bool IsShellFolderEmpty(pidl_t list, bool includeHidden);
bool IsArchiveFolderPidl(pidl_t list);
bool SplitArchivePidl(pidl_t list, IdList *archiveFile, IdList *inside);

// Shortcuts and Internet shortcuts.
QString GetShortcutTargetName(pf::shell::IShellFolder *folder, pidl_t item, bool *ok = nullptr);
QString GetShortcutPidlTarget(pidl_t list);
QString ResolveShortcutPath(const QString &linkPath);
QString ReadInternetShortcutUrl(const QString &urlFilePath);

// Shell views: the selection's "Shell IDList Array", read bounded by its
// block; a view without a selection object or that format has none.
int GetShellViewSelCount(pf::shell::IShellView *view);
// Item `index` of the selection: with `absolute`, the parent folder's list
// followed by the item, else the item's relative list; null past the count.
IdList GetShellViewSelItem(pf::shell::IShellView *view, int index, bool absolute);

// Storage in archives: a u32 size (terminator included), then the bytes.
bool WritePidl(pf::Archive &archive, pidl_t list);
// A stored list read against the bytes left and checked whole; a damaged
// one gives null (its stored bytes are consumed). Archive faults (the data
// ends early) come as the archive's exceptions.
IdList ReadPidl(pf::Archive &archive);
bool PidlCheckSize(pidl_t list, size_t size);
