#pragma once
// The engine's shell views, new folders and panel-tree support: the shell
// view of a tree item for a panel's folder view, drop targets and data
// objects of items, the item selected in a view, the new-folder dialog and
// the panels' folder trees.

#include "desktop/browser/ShellItemData.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QString>
#include <functional>

class IBrowserNodeTree;
class QRect;
class QWidget;
class CShellBrowserEngine;
namespace pf::dnd {
class IDataObject;
class IDropTarget;
} // namespace pf::dnd
namespace pf::shell {
class IShellBrowser;
class IShellFolder;
class IShellView;
struct FolderSettings;
} // namespace pf::shell

class CEngineViews
{
public:
    explicit CEngineViews(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineViews(const CEngineViews &) = delete;
    CEngineViews &operator=(const CEngineViews &) = delete;

    // The program's own shell view for web items and files, made by the web
    // tools' widget layer: (the file's path, empty for a web item) -> a new
    // view (count 0). Program-wide; without it such items show no view.
    using WebShellViewFactory = std::function<pf::shell::IShellView *(const QString &path)>;
    static void setWebShellViewFactory(WebShellViewFactory factory);

    // --- Shell views and items for the panels' folder views ---
    pf::HResult CreateShellView(pf::shell::IShellBrowser *browser, QWidget *owner, HTREEITEM item,
        const QRect &rect, const pf::shell::FolderSettings &settings, pf::shell::IShellFolder **folder,
        pf::shell::IShellView **view, QWidget **window);
    pf::dnd::IDropTarget *GetItemDropTarget(HTREEITEM item, QWidget *window);
    pf::dnd::IDataObject *GetItemDataObject(HTREEITEM item, bool *hasArchiveFiles);
    bool GetDataObjectAttributes(pf::dnd::IDataObject *data, pf::u32 *attributes);
    pf::shell::IdList GetSelectedItemPidl(QWidget *window, pf::shell::IShellView *view, bool resolve);
    pf::shell::IdList FindDesktopItemByName(const QString &name);
    // The web item's list; with `check`, a web folder that cannot be opened
    // now is looked for again first.
    pf::shell::IdList GetWebItemPidl(bool check);
    // The new-folder dialog: false when the item is no folder of the disk.
    // A made folder is selected in the view once the view shows it (10 s
    // at most).
    bool NewFolderDialog(QWidget *window, HTREEITEM item, pf::shell::IShellView *view = nullptr);

    // --- Browser trees (panel folder trees) ---
    void FillBrowserNode(IBrowserNodeTree *tree, quintptr node, pf::u32 filter);
    bool AddBrowserRoot(IBrowserNodeTree *tree, const pf::u8 *list);
    // The node showing the list (made when missing), 0, or -16 when it lies
    // below a node never expanded and `expand` is off.
    qintptr FindBrowserNode(IBrowserNodeTree *tree, const pf::u8 *list, bool expand, quintptr node);

private:
    CShellBrowserEngine &m_engine;
};
