#pragma once
// CShellBrowserEngine: the program's one shell-namespace engine. It keeps
// the item tree of every shell item the program has met (CShellItemTree,
// each item with a ShellItemData record), binds and locates its items, and
// owns the parts that do the rest, each reached through its accessor:
// filling and refreshing children (refresh()), archives as folders through
// the archive library (archives()), change watching with its worker
// (watch()), the registered views (ChangeListener) told of every change
// (dispatch()), the item menus and verbs (menus()), the item tests
// (itemTests()), shell views (views()), names and icons (names()), the
// special folders and options (options()), and the host interface of the
// links library (hostBrowser()).
//
// Threads: the engine, its tree, its records and its listeners belong to the
// user-interface thread. Its one folder-queue worker holds item handles and
// lists only: it reads a folder itself (file-system folders only) and hands
// every tree step to the user-interface thread (sendToUi), which looks the
// handle up again; a vanished handle ends that branch. StopWatching cancels
// the worker between entries and before each such call and waits at most
// five seconds, pumping events; a worker stuck on a dead mount then keeps
// only what it owns and never reaches the engine again.
//
// Errors: operations answer the neutral values (0, null, -1, false) and the
// HRESULTs the interface gives; nothing throws out of the engine.
// Ownership: the engine owns its tree, records and parts (which hold the
// lists and queues); it does not own the listeners or the host. Reference
// count: starts at 0.

#include "desktop/browser/ChangeListener.h"
#include "desktop/browser/EngineArchives.h"
#include "desktop/browser/EngineDispatch.h"
#include "desktop/browser/EngineEnvironment.h"
#include "desktop/browser/EngineHostBrowser.h"
#include "desktop/browser/EngineItemTests.h"
#include "desktop/browser/EngineLinks.h"
#include "desktop/browser/EngineListViews.h"
#include "desktop/browser/EngineMenus.h"
#include "desktop/browser/EngineNames.h"
#include "desktop/browser/EngineOptions.h"
#include "desktop/browser/EngineRefresh.h"
#include "desktop/browser/EngineUiHooks.h"
#include "desktop/browser/EngineViews.h"
#include "desktop/browser/EngineWatch.h"
#include "desktop/browser/ShellItemData.h"
#include "desktop/browser/ShellItemTree.h"
#include "interfaces/IHostBrowser.h"
#include "platform/com/Module.h"
#include "platform/core/CancelToken.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/IVerbHandler.h"
#include "platform/shell/IdList.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IBrowserMenuView;
class IBrowserNodeTree;
class IShellEngineHost;
class IPreviewerSite;
class CLinkLibClient;
class ILinkFolder;
class QMimeData;
struct FolderReadConfig;
struct ArchiveCopyHookRecord;
namespace pf {
class Archive;
class IStorage;
namespace dnd {
class ClipboardAccess;
class IDataObject;
class IDropTarget;
} // namespace dnd
namespace ui {
class Menu;
}
namespace shell {
class IShellView;
class FolderWatcher;
class DirWatch;
} // namespace shell
} // namespace pf

// A view of the engine whose list window shows one folder of the item tree
// (the panels' folder views register while they show a list).
class IEngineListView
{
public:
    virtual QWidget *engineListWindow() const = 0;
    virtual HTREEITEM engineListItem() const = 0;

protected:
    ~IEngineListView() = default;
};

class CShellBrowserEngine final : public pf::IUnknown
{
public:
    CShellBrowserEngine();
    ~CShellBrowserEngine();
    CShellBrowserEngine(const CShellBrowserEngine &) = delete;
    CShellBrowserEngine &operator=(const CShellBrowserEngine &) = delete;

    // --- The object ---
    // Binds the shell and the archive library; the main frame parents
    // nothing here but is the owner of the engine's messages.
    bool Create(QObject *mainFrame);
    bool Shutdown();
    void setHost(IShellEngineHost *host) { m_host = host; }
    IShellEngineHost *host() const { return m_host; }
    // What the verbs of the menus of the folders Create binds do (not owned;
    // outlives the engine); set before Create. Without one those verbs fail.
    void setVerbHandler(pf::shell::IVerbHandler *verbs) { m_verbs = verbs; }

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;

    // The primary identity: a shell browser whose operations are not
    // implemented, plus ShowUrlHistory after them.
    pf::shell::IShellBrowser *shellBrowser() { return &m_browser; }
    pf::HResult ShowUrlHistory(QWidget *window, char *buffer, pf::u32 size);

    CShellItemTree *tree() const { return m_tree.get(); }
    QObject *treeWindow() const { return m_window.get(); }

    // --- The engine's parts ---
    // Filling and refreshing items' children.
    CEngineRefresh &refresh() { return m_refresh; }
    // Archives as folders: their settings, the archive library, paste and drop.
    CEngineArchives &archives() { return m_archives; }
    const CEngineArchives &archives() const { return m_archives; }
    // Change watching, the poll and the workers.
    CEngineWatch &watch() { return m_watch; }
    const CEngineWatch &watch() const { return m_watch; }
    // The views' listeners and the change queue's dispatch.
    CEngineDispatch &dispatch() { return m_dispatch; }
    const CEngineDispatch &dispatch() const { return m_dispatch; }
    // The item context menus and verbs.
    CEngineMenus &menus() { return m_menus; }
    // The item tests and folder access checks.
    CEngineItemTests &itemTests() { return m_itemTests; }
    const CEngineItemTests &itemTests() const { return m_itemTests; }
    // Shell views, new folders and the panels' folder trees.
    CEngineViews &views() { return m_views; }
    // Item names, icons and FTP addresses.
    CEngineNames &names() { return m_names; }
    // Special folders, root items and browser options.
    CEngineOptions &options() { return m_options; }
    const CEngineOptions &options() const { return m_options; }
    // The second identity: the host interface of the links library and
    // the administrator item.
    CEngineHostBrowser &hostBrowser() { return m_hostBrowser; }
    // The links library as the engine attaches it.
    CEngineLinks &links() { return m_links; }
    const CEngineLinks &links() const { return m_links; }
    // The panels' list views and what their drop targets share.
    CEngineListViews &listViews() { return m_listViewSet; }
    const CEngineListViews &listViews() const { return m_listViewSet; }
    // What the widget layer gives the engine (dialogs, drop-down, icons, previewers).
    CEngineUiHooks &uiHooks() { return m_uiHooks; }
    const CEngineUiHooks &uiHooks() const { return m_uiHooks; }
    // What the engine takes from its surroundings (clock, clipboard, mounts, worker hooks).
    CEngineEnvironment &environment() { return m_environment; }
    const CEngineEnvironment &environment() const { return m_environment; }

    // --- Item tree and item data ---
    const pf::u8 *GetItemPidl(HTREEITEM item) const;
    pf::u32 GetItemAttributes(HTREEITEM item) const;
    int GetItemKind(HTREEITEM item) const;
    int GetItemIconIndex(HTREEITEM item, bool open);
    bool GetItemDisplayInfo(HTREEITEM item, QString *name, int *icon, int *openIcon, bool *shared);
    // The address-bar name of the item's list; false when it has none.
    bool GetItemAddressName(HTREEITEM item, QString *name);
    // GetUIObjectOf of the item's parent folder for its one relative list.
    bool GetItemUIObject(QWidget *window, HTREEITEM item, const pf::Guid &iid, void **out);
    bool IsArchiveItem(HTREEITEM item) const;
    bool IsArchiveItem(const pf::u8 *list);
    pf::shell::IShellFolder *BindItemFolder(ShellItemData *data);
    pf::shell::IShellFolder *BindItemOwnFolder(HTREEITEM item);
    pf::shell::IShellFolder *GetFolderOf(const pf::u8 *list);
    pf::shell::IShellFolder *GetFolderOfItem(HTREEITEM item);
    bool BindPidl(const pf::u8 *list, pf::shell::IShellFolder **folder, pf::shell::IdList *last);
    int GetItemKindOf(pf::shell::IShellFolder *folder, const pf::u8 *relative);
    int GetPidlKind(const pf::u8 *list);
    void ReleaseItemData(HTREEITEM item, ShellItemData *data);

    // --- Locating items ---
    HTREEITEM FindTreeItem(
        const pf::u8 *list, bool expand, bool create, bool nearest, QWidget *window = nullptr);
    // The item of `list` at or below `start`, looked up from there (its
    // folders compare the items below it): 0 when `start` does not lead to
    // it, -1 when access was refused, -16 below an item never expanded.
    HTREEITEM FindTreeItemBelow(
        HTREEITEM start, const pf::u8 *list, bool expand, bool create, QWidget *window = nullptr);
    bool ComparePidls(const pf::u8 *list1, const pf::u8 *list2, bool exact);
    HTREEITEM FindChildByPidl(HTREEITEM item, const pf::u8 *relative, bool expand);
    HTREEITEM GetFirstChild(HTREEITEM item, pf::u32 filter);
    HTREEITEM GetNextSibling(HTREEITEM item, pf::u32 filter);
    bool HasChildren(HTREEITEM item, pf::u32 filter);
    bool CheckItemChildren(ShellItemData *data, bool attributesOnly, bool foldersOnly);

private:
    friend struct EngineWorker;

    void ensureWindow();
    pf::shell::IShellFolder *desktop() const { return m_desktop.get(); }
    HTREEITEM descend(HTREEITEM item, const pf::u8 *target, int depth, bool expand, bool create, bool nearest,
        QWidget *window);
    HTREEITEM childAtDepth(HTREEITEM item, const pf::u8 *target, int depth);
    QByteArray fsPathOf(const ShellItemData *data) const;

    struct BrowserIdentity final : pf::shell::IShellBrowser
    {
        CShellBrowserEngine *engine = nullptr;
        pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
        {
            return engine->QueryInterface(iid, out);
        }
        pf::u32 AddRef() override { return engine->AddRef(); }
        pf::u32 Release() override { return engine->Release(); }
        pf::HResult GetWindow(QWidget **w) override;
        pf::HResult InsertMenusSB(pf::ui::Menu *, int[6]) override { return pf::E_NOTIMPL; }
        pf::HResult SetMenuSB(pf::ui::Menu *, QWidget *) override { return pf::E_NOTIMPL; }
        pf::HResult RemoveMenusSB(pf::ui::Menu *) override { return pf::E_NOTIMPL; }
        pf::HResult SetStatusTextSB(const QString &) override { return pf::E_NOTIMPL; }
        pf::HResult BrowseObject(const pf::u8 *, pf::u32) override { return pf::E_NOTIMPL; }
        pf::HResult GetViewStateStream(bool, pf::IStream **out) override;
        pf::shell::IBrowserStatusBar *statusBar() override { return nullptr; }
        pf::HResult QueryActiveShellView(pf::shell::IShellView **out) override;
        pf::HResult OnViewWindowActive(pf::shell::IShellView *) override { return pf::E_NOTIMPL; }
    };
    BrowserIdentity m_browser;
    pf::u32 m_refCount = 0;
    IShellEngineHost *m_host = nullptr;
    pf::shell::IVerbHandler *m_verbs = nullptr;
    QPointer<QObject> m_mainFrame;
    pf::ComPtr<pf::shell::IShellFolder> m_desktop;
    std::unique_ptr<CShellItemTree> m_tree;
    std::unique_ptr<QObject> m_window; // the tree window: messages from the archive library
    QObject m_context; // receiver of the engine's own queued calls

    QHash<HTREEITEM, int> m_deleted; // lately deleted handles
    int m_deletedCountdown = 0;

    friend class CEngineEnvironment;
    CEngineEnvironment m_environment { *this };
    friend class CEngineLinks;
    CEngineLinks m_links { *this };
    friend class CEngineUiHooks;
    CEngineUiHooks m_uiHooks { *this };
    friend class CEngineListViews;
    CEngineListViews m_listViewSet { *this };

    friend class CEngineMenus;
    CEngineMenus m_menus { *this };
    friend class CEngineArchives;
    CEngineArchives m_archives { *this };
    friend class CEngineDispatch;
    CEngineDispatch m_dispatch { *this };
    friend class CEngineItemTests;
    CEngineItemTests m_itemTests { *this };
    friend class CEngineViews;
    CEngineViews m_views { *this };
    friend class CEngineHostBrowser;
    CEngineHostBrowser m_hostBrowser { *this };
    friend class CEngineWatch;
    CEngineWatch m_watch { *this };
    friend class CEngineRefresh;
    CEngineRefresh m_refresh { *this };
    friend class CEngineNames;
    CEngineNames m_names { *this };
    friend class CEngineOptions;
    CEngineOptions m_options { *this };
};
