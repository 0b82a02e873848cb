#pragma once
// Objects of file-system items that other modules make for the namespace:
// the drag-and-drop module installs the maker of their data objects (it
// stands above the shell, so the folders reach it through this hook). The
// maker answers E_NOINTERFACE for an interface it does not make.

#include "platform/core/Guid.h"
#include "platform/core/HResult.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace pf::shell {

// No names asks for the folder's own object (its view's drop target).
using FsUiObjectMaker = std::function<HResult(
    const Guid &iid, const QByteArray &folderPath, const QList<QByteArray> &names, void **out)>;
void setFsUiObjectMaker(FsUiObjectMaker maker);
const FsUiObjectMaker &fsUiObjectMaker();

class IShellFolder;
class IdList;

// The maker of folder views (IShellView) for any folder of ours, installed by
// the widget layer (platform/shell/views); unset, folders have no view.
using FolderViewMaker
    = std::function<HResult(IShellFolder *folder, const IdList &absolute, const Guid &iid, void **out)>;
void setFolderViewMaker(FolderViewMaker maker);
const FolderViewMaker &folderViewMaker();

} // namespace pf::shell
