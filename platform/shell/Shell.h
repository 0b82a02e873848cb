#pragma once
// The process-wide namespace: the desktop folder (SHGetDesktopFolder), the
// registry it reads plug-ins from, the volumes My Computer lists, the paths
// of lists, and the hook through which the change bus hears of our own file
// operations. The verbs of the folders' menus go to the handler the caller
// binds the desktop folder with (IVerbHandler).
//
// pf_shell is a shared library, so there is one registry and one bus per
// process, also inside the libraries loaded by name.
// The registry comes by setRegistry(); without one, no plug-in is listed.
//
// Threads: parsing, names, attributes and enumeration are reentrant; the
// setters are meant for start-up (tests replace them between cases).

#include "platform/core/HResult.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pf {
class Registry;
}

namespace pf::shell {

class IVerbHandler;

// A new reference to the desktop folder. Bound without a verb handler, its
// folders' menus fail the verbs that need one (E_FAIL).
IShellFolder *desktopFolder();
// The desktop folder whose folders hand `verbs` to their menus (not owned;
// the caller keeps it alive as long as the folders).
IShellFolder *desktopFolder(IVerbHandler &verbs);

void setRegistry(Registry *registry);
Registry *registry();

// The volume roots My Computer lists ("/" first). By default the mounted
// volumes; tests give fixed ones. Null restores the default.
void setVolumeRootsProvider(std::function<QStringList()> provider);
QStringList volumeRoots();
// The label of a volume root ("" when unknown).
QString volumeLabel(const QString &root);
bool isRemovableRoot(const QString &root);
bool isRemoteRoot(const QString &root);

// The canonical absolute list of an existing path (under the deepest volume
// root that My Computer lists); null with *result set when a component is
// missing (HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND / PATH_NOT_FOUND)).
IdList listFromPath(const QByteArray &absolutePath, HResult *result = nullptr);
// The same without looking at the disk for the last component, which is
// given (items that are gone, for change notices).
IdList listFromPathAs(const QByteArray &absolutePath, bool isFolder);
// The path of an absolute list that names a file-system item (My Computer
// volumes, My Documents, entries of the desktop folder); nullopt otherwise.
std::optional<QByteArray> pathOfList(const u8 *absoluteList);
// The device and inode of an item of a file-system folder (its own, not a
// link's target) when the folder has just looked the item up for its
// attributes; nullopt otherwise, and the caller looks for itself.
struct FsIdentity
{
    u64 device = 0;
    u64 inode = 0;
};
std::optional<FsIdentity> fsItemIdentity(IShellFolder *folder, const u8 *item);
// Whether a sub-folder item of a file-system folder holds anything its
// enumeration would list (hidden items only with `hidden`), read from the
// directory without binding it; nullopt for other folders and items.
std::optional<bool> fsFolderHasEntries(IShellFolder *folder, const u8 *item, bool hidden);
// fsFolderHasEntries for many sub-folder items at once (nullopt for each
// of other folders).
std::vector<std::optional<bool>> fsFoldersHaveEntries(
    IShellFolder *folder, const std::vector<const u8 *> &items, bool hidden);
// Asks a file-system folder to look the entries of its next enumeration up
// ahead, many at once, for a caller that asks each item's attributes as it
// reads; other folders ignore it.
void fsFolderLookUpAhead(IShellFolder *folder);
// The parsing name (SHGDN_FORPARSING) of an absolute list through the desktop.
QString parsingNameOf(const u8 *absoluteList);

// The change bus listens here to our own file operations (installed by the
// bus when it is made; no bus, nobody to tell).
using ChangeNotifier = std::function<void(u32 event, const u8 *list1, const u8 *list2)>;
void setChangeNotifier(ChangeNotifier notifier);
void notifyChange(u32 event, const u8 *list1, const u8 *list2 = nullptr);

// Fixed names of the root items.
QString rootItemName(const Guid &clsid);

} // namespace pf::shell
