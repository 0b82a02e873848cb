#pragma once
// CFolderPanelView: what a panel shows for a section that links a folder.
// The tree pane is a page control (control id 0x9000) whose first page is
// the section tree of the linked folder; the list pane is a browser frame
// (0xA000) hosting the shell view of the folder selected in the tree: the
// list follows the tree. A double click on a folder in the list selects it
// in the tree (created along its path when the tree does not know it yet),
// Backspace goes up in either pane, and the view's mode cycles on request.
// The folder shown going away moves the view to the nearest folder left.
//
// The shell view's host (IShellBrowser, ICommDlgBrowser) is a small object
// of its own with its own count; it reaches the view only while the view
// lives. Threading: the main thread only.

#include "desktop/browser/BrowserMenuView.h"
#include "desktop/browser/ChangeListener.h"
#include "desktop/browser/CtrlBrowserTree.h"
#include "desktop/browser/ShellListHook.h"
#include "desktop/panels/ZR_PanelView.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"

#include <QPointer>

#include <memory>

namespace pf {
class IStream;
}

class CFolderViewHost;
class CShellBrowserEngine;
class CWndBrowserFrame;
class CWnd_PageCtrl;
class CZR_Panel;
class CZRO_Section;

class CFolderPanelView final : public CZR_PanelView,
                               public IBrowserTreeOwner,
                               public IShellListHookOwner,
                               public IBrowserMenuView,
                               public ChangeListener
{
public:
    static constexpr int TreePaneId = 0x9000;
    static constexpr int ListPaneId = 0xA000;
    // Tree node sources of UpdateList.
    enum Source { SectionTree = 1, CurrentTree = 2, OwnKind = 16 };

    CFolderPanelView(CZR_Panel *panel, CShellBrowserEngine *engine, pf::u32 flags = 0);
    ~CFolderPanelView() override;

    // A section whose link is a folder (of the disk or virtual) gets one.
    static bool ShowsFolder(CZRO_Section *section);

    // CZR_PanelView
    bool AttachSection(CZRO_Section *section) override;
    void Close() override;
    void Activate(bool active, int pane) override;
    pf::Guid HostedFolderClass() const override;
    pf::HResult GetSelectionDataObject(pf::dnd::IDataObject **out) const override;
    QString GetLocationText() const override;
    void OnLinkChanged(bool reload) override;

    // The list navigator: the list shows the folder of the tree's selection.
    int UpdateList(int force, int resync, int source);
    pf::HResult BrowseObject(const pf::u8 *list, pf::u32 flags);
    // Selects the node of `list` in the section tree (made along the path
    // when needed) and shows it in the list; E_FAIL when the tree holds no
    // such path.
    pf::HResult SelectPathInTree(const pf::u8 *list);
    bool GoUp();
    // Large icons, small icons, list, details, then large icons again.
    void NextViewMode();
    bool SetViewMode(pf::u32 mode, pf::u32 flags);
    void RefreshHostedView();

    CWnd_PageCtrl *treePane() const;
    CCtrlBrowserTree *sectionTree() const { return m_tree; }
    CWndBrowserFrame *listFrame() const;
    pf::shell::IShellView *shellView() const { return m_view.get(); }
    HTREEITEM listItem() const { return m_listItem; }
    quintptr listNode() const { return m_listNode; }
    // The shown folder's path; empty for a virtual folder.
    QString folderPath() const;

    // IBrowserTreeOwner
    void RequestListUpdate(int force, int check, int source) override;
    bool OnTreeSelectionActivated(quintptr node, int flag, bool *cancelNextEdit) override;
    void OnPaneActivate(bool active, int pane) override;
    void ShowTreeItemMenu(quintptr node, int x, int y) override;
    void SetBusy(int pane, bool busy) override;

    // IShellListHookOwner
    bool InvokeDefaultOnSelection() override;
    bool BeginListDrag(int item, const QPoint &point) override;
    bool ShowListMenu(int x, int y) override;
    void SetIncludeAll(bool flag) override { m_includeAll = flag; }
    bool ReapplyArchiveViewHook() override;
    void RememberViewMode() override;
    void MoveOffUnavailableFolder() override;
    void ListChanged() override { }

    // IBrowserMenuView (the engine's item menus)
    void AddOwnMenuItems(HTREEITEM item, pf::ui::Menu *menu, pf::u32 firstId, pf::u32 lastId) override;
    bool IsViewRootItem(HTREEITEM item) override;
    bool HandlesVerb(const QByteArray &verb) override;
    bool RunOwnMenuItem(pf::u32 command, pf::u32 firstId, const QByteArray &verb) override;
    bool StartInPlaceRename(pf::u32 commandId) override;
    bool ExploreInPlace() override;
    bool GetOpenFolder(QString *folder) override;
    void AfterDelete() override { }
    void MarkAsCut(HTREEITEM item) override;
    bool GetOwnMenuHelpText(pf::u32 firstId, pf::u32 command, QString *text) override;

    // ChangeListener
    void ItemsRemoved(
        HTREEITEM parent, int count, const HTREEITEM *items, const pf::u8 *const *lists) override;
    void ItemRenamed(HTREEITEM item, const pf::u8 *oldList, const pf::u8 *newList) override;
    bool CanRefreshView(int value) override;
    bool RefreshView(int value1, int value2, int value3) override;

protected:
    SectionViewWindows MakeContentWindows() override;
    void ContentWindowsClosing() override;

private:
    friend class CFolderViewHost;
    void ReleaseShellView(bool saveState);
    bool listFolderOpens() const;
    void installKeys();
    // The panel's view-state stream of the folder the shell view shows (or is
    // being made for), named by its parsing name.
    pf::HResult OpenViewStateStream(bool write, pf::IStream **out);

    CShellBrowserEngine *m_engine;
    pf::u32 m_flags;
    CFolderViewHost *m_host = nullptr; // one reference, cleared on close
    QPointer<CWnd_PageCtrl> m_treePane;
    QPointer<CCtrlBrowserTree> m_tree;
    QPointer<CWndBrowserFrame> m_listFrame;
    std::unique_ptr<CShellListHook> m_hook;
    pf::ComPtr<pf::shell::IShellFolder> m_folder;
    pf::ComPtr<pf::shell::IShellView> m_view;
    pf::shell::FolderSettings m_settings { 4, 0 };
    HTREEITEM m_listItem = 0;
    HTREEITEM m_stateItem = 0; // whose view state the shell view asks for
    quintptr m_listNode = 0;
    bool m_listening = false;
    bool m_updating = false;
    bool m_busy = false;
    bool m_includeAll = false;
    int m_inViewCall = 0; // the shell view's own code is on the stack
    int m_activePane = 0;
    quintptr m_commandNode = 0; // the tree node a running menu command applies to
};

// Panels show sections that link a folder through CFolderPanelView (and
// folders through the platform's folder views); the program calls it once.
void InstallFolderPanelViews();
