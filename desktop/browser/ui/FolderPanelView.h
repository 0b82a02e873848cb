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

#include "desktop/browser/ChangeListener.h"
#include "desktop/browser/IBrowserMenuView.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/BrowserTreeUpkeep.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/ShellListHook.h"
#include "desktop/browser/ui/ZR_TreeView.h"
#include "desktop/panels/ZR_PanelView.h"
#include "interfaces/IHostBrowser.h"
#include "interfaces/PreviewerInterfaces.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"

#include <QPointer>

#include <memory>

namespace pf::shell {
class IContextMenu;
}
class QKeyEvent;

class CFolderPanelCommands;
class CFolderPanelDragDrop;
class CFolderPanelFilter;
class CFolderPanelLocation;
class CFolderPanelMirror;
class CFolderPanelNotices;
class CFolderPanelPreviewers;
class CFolderPanelStatus;
class CFolderPanelTrees;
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
                               public ChangeListener,
                               public IEngineListView,
                               public ITreeMirrorParent
{
public:
    static constexpr int TreePaneId = 0x9000;
    static constexpr int ListPaneId = 0xA000;
    // Tree node sources of UpdateList.
    enum Source { SectionTree = 1, CurrentTree = 2, DesktopTree = 4, BookmarkTree = 8, OwnKind = 16 };
    // The trees SelectPathInTree tries, in the order: the tree of the kind
    // asked for, the bookmark, section and desktop trees.
    enum TreeSet { InSectionTree = 1, InKindTree = 2, InDesktopTree = 4, InBookmarkTree = 8, InAnyTree = 15 };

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
    bool HoldsWebPage() const override;
    ILinkView *HostedLinkView() const override;
    bool RunFeedCommand(pf::u32 code, qintptr argument) override;
    bool FeedCommandState(pf::u32 code, bool *enabled, bool *checked) const override;
    void UpdatePlayModeFlag() override;
    // The one file selected in the list (a link's target file, or the link
    // itself when it leads nowhere); empty for none, several or a folder.
    QString GetSelectedItemPath() const override;
    // The address bar's item: a page's address, a file section's file, or
    // the list's folder by its address-bar name, with a small icon.
    int GetCurrentItemInfo(QString *text, QVariant *icon) const override;
    bool GetFolderSettings(pf::u32 *mode, pf::u32 *flags) const override;
    bool ApplyViewState(pf::u32 mode, pf::u32 flags) override;
    // An archive that can be written, or a file-system folder.
    bool CanCreateFolderHere() const override;
    void OnLinkChanged(bool reload) override;
    // The file list filters through the panel and hosts its filter bar.
    bool SupportsFiltering() const override { return true; }
    bool CanHostFilterBar() const override { return true; }
    bool AttachFilterBar(IFilterBar *bar) override;
    void ReleaseFilterBar() override;
    bool SetFiltering(bool on) override;
    // At once for the current view; another reads its folder again when it
    // is next activated.
    void ApplyFilter(bool current) override;
    bool filterPending() const;
    bool GetPaneFolderState(int pane, pf::u32 mask, PaneFolderState *state) const override;
    bool GetPaneSelectionAttributes(int pane, pf::u32 mask, pf::u32 *attributes) const override;
    // Whether the list shows the item (the panel's filter in force).
    bool IncludeItem(const pf::u8 *item);

    // The panel's commands: verbs, navigation and refresh for a pane.
    QString CurrentFolder(int pane) const override;
    bool BrowseToFolder(const QString &folder, unsigned flags) override;
    bool BrowseToList(const pf::u8 *list, unsigned flags) override;
    int AddShellViewPage(pf::shell::IShellFolder *folder, pf::shell::IShellView *view, const QString &title,
        const QString &location) override;
    bool BrowseToNamedItem(const QString &name) override;
    // Named shell verbs ("cut", "paste", "ViewDetails", ...) and the shell
    // view's own command ids given as numbers.
    bool InvokeVerb(int pane, const QString &verb) override;
    bool GoUpFolder() override { return GoUp(); }
    // Kinds: 1 the folder, 2 the previewer, 4 the current page.
    void RefreshView(int kind, bool skipTree) override;
    bool GoSectionHome() override;
    // The root of the tree in front (the section tree's behind the cabinets tree).
    bool SelectRootFolder() override;
    bool HasTreePane() const override { return true; }
    void ReloadList() override { UpdateList(1, 0, SectionTree); }
    // The panel's Edit menu from the shell's menu of the pane's selection:
    // no paste in either pane, no cut or copy in the list, delete and
    // rename greyed on the tree's root. The menu object stays in `menuOut`.
    bool BuildEditMenu(int pane, pf::ui::Menu *menu, pf::u32 firstId, pf::u32 lastId,
        pf::ComPtr<pf::shell::IContextMenu> *menuOut);

    // The list navigator: the list shows the folder of the tree's selection.
    int UpdateList(int force, int resync, int source);
    pf::HResult BrowseObject(const pf::u8 *list, pf::u32 flags);
    // Selects the node of `list` (made along the path when needed) in the
    // first of the `trees` that holds it and shows it in the list. With
    // `switchTab` that tree comes to the front; without, the list follows
    // it from behind. S_FALSE when the node was the selection already and
    // the list follows the tree in front; E_FAIL when no tree holds it.
    pf::HResult SelectPathInTree(const pf::u8 *list, int trees, int kind, bool switchTab);
    // SelectPathInTree on the engine item's list. When no tree holds it,
    // `fallback` selects a tree's root instead (with InKindTree the tree of
    // `kind`, or the folder tree in front when the view has none of that
    // kind; else the section tree) and the answer is false still.
    bool SelectPathOrRoot(HTREEITEM item, int trees, int kind, bool switchTab, bool fallback);
    // Brings the tree of the kind to the front (the kind is only noted
    // when the view has no such tree).
    void SelectTreeKind(int kind);
    bool GoUp();
    // Large icons, small icons, list, details, then large icons again.
    void NextViewMode();
    bool SetViewMode(pf::u32 mode, pf::u32 flags);
    void RefreshHostedView();
    // Part 1 of the list's status bar gets the free space of the folder's
    // volume added, for file-system folders outside archives.
    void UpdateFreeSpaceText();
    // The list's status goes to the main window's status bar while the
    // view is the active one (AttachStatusBar), and stops (DetachStatusBar).
    void AttachStatusBar();
    void DetachStatusBar();

    // ---- the previewers the view hosts (FolderPanelPreviewers.cpp)
    // The site a hosted view's previewer reports to.
    IPreviewerSite *PageSite() const override;
    // A previewer reports where it is: the page holding it keeps the text,
    // the current page's (or a hosted view's) becomes the view's location.
    // 1 when the location was emptied, else 0.
    int SetLocation(IPreviewer *previewer, const QString &text);
    // A previewer's title changed: its page's tab, and the captions.
    void TitleChanged(IPreviewer *previewer);
    // A hosted links view switched between its list and its page: the
    // location, captions and status bar follow what it shows now.
    void OnViewPreviewChanged();
    // Type 1 navigating, 2 complete, 3 progress in percent (in `value`),
    // 4 the content asks to be closed (the page tab's state follows).
    int ReportState(IPreviewer *previewer, int type, const QString &value);
    bool OpenLocation(const QString &text) override;
    IPreviewer *ShownPreviewer() const override;
    // Where the list's page is, as its previewers last said.
    const QString &currentLocation() const { return m_location; }

    // ---- links folder pages of the list pane (FolderPanelPages.cpp)
    // AddShellViewPage makes these (a feed or news query the panel's search
    // shows as a page).
    // A page showing the links folder through `view` (made by the folder
    // when null) in a content frame of its own with its own host; an empty
    // title is "Blank"; the icons are the page's own (not owned). Its
    // index, or -1 when the view cannot be made.
    int AddLinksPage(int index, pf::shell::IShellFolder *folder, pf::shell::IShellView *view,
        const QString &title, const QString &location, const QVariant &largeIcon, const QVariant &smallIcon);
    // The links folder page hosting the view, from the last page; -1 none.
    int FindPageByView(const pf::shell::IShellView *view) const;
    // Hands the list pane's status bar to what the current page shows:
    // 1 when the folder page (or a preview) has it, 0 when a links page's
    // host took it or there is no status window.
    int AttachStatusWindow();
    void OnPageSelected(int index) override;
    // The view's host-browser part (what links views and pages ask of it).
    IHostBrowser *hostBrowser() const;

    // The panel's shared trees as further pages of the tree pane, in the
    // order desktop, start folder, history, favourites, cabinets (null ones
    // left out); the tree of `kind` (2 to 6) comes to the front. The folder
    // trees answer to this view while they are here, each with its selection
    // remembered. Detach takes every one out again (their windows hidden,
    // owned by the panel, no owner).
    void AttachSharedTrees(CCtrlBrowserTree *bookmark, CCtrlBrowserTree *desktop, CCtrlBrowserTree *history,
        CCtrlBrowserTree *favorites, CCtrlBrowserTree *cabinets, int kind);
    void DetachSharedTrees();
    // 1 the section tree, else the kind of the shared tree in front.
    int currentTreeKind() const;
    // The section tree and the panel's lent trees of the tree pane.
    CFolderPanelTrees &trees() const { return *m_trees; }
    // The tree of a kind: 2 to 6 the shared ones (null when not lent), any
    // other the section tree.
    CCtrlBrowserTree *GetTree(int kind) const;
    // The tree in front for the tree pane; for the list pane the tree whose
    // node the list shows.
    CCtrlBrowserTree *GetPaneTree(int pane) const;
    // The kind of the tree whose node the list shows.
    int listKind() const { return m_listKind; }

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
    bool OnTreeKey(QKeyEvent *key) override;
    pf::u32 ShownLinkKind() override;
    // A folder of the section tree dragged out: the Desktop Manager runs it.
    bool BeginTreeDrag(quintptr node, const QPoint &point) override;

    // IShellListHookOwner
    bool InvokeDefaultOnSelection() override;
    bool BeginListDrag(int item, const QPoint &point) override;
    bool ShowListMenu(int x, int y) override;
    void SetIncludeAll(bool flag) override;
    bool ReapplyArchiveViewHook() override;
    void RememberViewMode() override;
    void MoveOffUnavailableFolder() override;
    // The list's selection changed: the panel's commands and preview follow.
    void ListChanged() override;
    // Ctrl+V and Shift+Insert with archive members on the clipboard: the
    // panel's paste extracts them (the view's own paste takes files only).
    bool OnListPasteKey(QKeyEvent *key) override;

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

    // ChangeListener: the section tree keeps step with the engine; the list
    // lets go of a folder that goes and shows the one the tree moves to.
    void ItemChanged(HTREEITEM item) override;
    void ItemsAdded(HTREEITEM parent, int count, const AddedItem *items) override;
    void ItemUpdated(HTREEITEM item, const pf::u8 *list) override;
    bool GetPaneItem(int pane, pf::shell::IdList *item, pf::dnd::IDataObject **data) override;
    // A folder tree in `parent` that starts as a copy of the section tree
    // and selects here what is selected there (one reference for the
    // caller; null without a tree). One at a time: a second call answers
    // the one there is.
    CZR_PanelView *CreateChildView(CZR_Panel *owner, QWidget *parent) override;
    CZR_TreeView *childView() const;

    // ITreeMirrorParent
    void MirrorSelect(HTREEITEM item) override;
    void MirrorGone(CZR_TreeView *child) override;

    // IEngineListView
    QWidget *engineListWindow() const override;
    HTREEITEM engineListItem() const override { return m_listItem; }
    // The drops and drags of the panes.
    CFolderPanelDragDrop &dragDrop() const { return *m_dragDrop; }

    // ChangeListener
    void ItemsRemoved(
        HTREEITEM parent, int count, const HTREEITEM *items, const pf::u8 *const *lists) override;
    void ShellChange(HTREEITEM item, const pf::u8 *list, int upwards) override;
    void ItemRenamed(HTREEITEM item, const pf::u8 *oldList, const pf::u8 *newList) override;
    void ItemReset(HTREEITEM item) override;
    bool ShowsItem(HTREEITEM item) override;
    void ItemRefilled(HTREEITEM item) override;
    void Refresh(pf::i64 item, pf::i64 refresh, pf::i64 resetList) override;
    void FolderState(HTREEITEM item, bool hasFolders, bool hasFiles) override;
    void ArchiveOperationDone(int value) override;
    void ItemsKept(HTREEITEM parent) override;
    bool CanRefreshView(int value) override;
    bool RefreshView(int value1, int value2, int value3) override;
    using CZR_PanelView::RefreshView;

protected:
    SectionViewWindows MakeContentWindows() override;
    void ContentWindowsClosing() override;
    // A links page's frame closes (and with it its host).
    void PageClosing(CPageRecord *page) override;

private:
    friend class CFolderViewHost;
    friend class CFolderViewSite;
    friend class CFolderPanelNotices;
    friend class CFolderPanelCommands;
    friend class CFolderPanelPreviewers;
    friend class CFolderPanelLocation;
    friend class CFolderPanelTrees;
    friend class CFolderPanelDragDrop;
    friend class CFolderPanelStatus;
    friend class CFolderPanelFilter;
    friend class CFolderPanelMirror;
    // The helpers along the view's files, each holding its own state.
    std::unique_ptr<CFolderPanelNotices> m_notices;
    std::unique_ptr<CFolderPanelCommands> m_commands;
    std::unique_ptr<CFolderPanelPreviewers> m_previewers;
    std::unique_ptr<CFolderPanelLocation> m_locationItem;
    std::unique_ptr<CFolderPanelTrees> m_trees;
    std::unique_ptr<CFolderPanelDragDrop> m_dragDrop;
    std::unique_ptr<CFolderPanelStatus> m_status;
    std::unique_ptr<CFolderPanelFilter> m_filter;
    std::unique_ptr<CFolderPanelMirror> m_mirror;

    void ReleaseShellView(bool saveState);
    // The tree pane's tabs: the tree coming to the front shows the section
    // tree's folder; the list may follow the tree in front.
    void OnTreeTabChanging(int index);
    void OnTreeTabChanged(int index);
    // The list shows the selection (or the pending node) of the kind's tree.
    int updateListOfKind(int force, int resync, int kind);

    CShellBrowserEngine *m_engine;
    pf::u32 m_flags;
    pf::ComPtr<CFolderViewHost> m_host; // cleared on close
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
    int m_listKind = 1; // the tree m_listNode belongs to
    bool m_listFollows = false; // the list shows a tree's selection
    bool m_listening = false;
    int m_treeKind = 1; // the kind of the tree pane's front page
    bool m_refreshPending = false; // the list let go of its folder until the engine is done with it
    bool m_updating = false;
    bool m_busy = false;
    int m_inViewCall = 0; // the shell view's own code is on the stack
    int m_activePane = 0;
    bool m_linksPlaying = false; // what UpdatePlayModeFlag last read
    // The tree node a running menu command applies to, and its tree.
    quintptr m_commandNode = 0;
    QPointer<CCtrlBrowserTree> m_commandTree;
    QString m_location;
};

// Panels show sections that link a folder through CFolderPanelView (and
// folders through the platform's folder views); the program calls it once.
void InstallFolderPanelViews();
