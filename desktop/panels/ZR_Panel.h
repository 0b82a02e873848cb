#pragma once
// The common part of a panel: shows one cabinet, its drawers as the rows
// and their sections as the tabs of two tab controls (tree pane and list
// pane) that always hold the same rows and tabs; each section tab carries a
// section view. Keeps the open views in bounds, follows the cabinet's
// change notices and runs the changing/changed protocol of the tab
// controls. CZR_PanelApp adds the main window's behaviour.
//
// Windows: reached through IPanelWindows when the program attached them;
// without them the panel keeps two tab models of its own (headless).
// Ownership: the panel owns its section views (one reference each) and the
// windows object. Threading: the main thread only.

#include "desktop/content/ContentServices.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/panels/PageRecord.h"
#include "desktop/panels/PanelSettings.h"
#include "desktop/panels/PanelTabs.h"
#include "desktop/panels/ViewLimitList.h"

#include <memory>

class CZRO_BaseObject;
class CZRO_Cabinet;
class CZRO_Drawer;
class CZRO_Section;
class CZR_PanelView;
class IPageBar;
class IPanelOwner;
class IPanelWindows;
class IPreviewFrame;
class CPageOptions;
class CPanelTabRows;
class CPanelPageTabs;
class CPanelLooks;
class CPanelViewCommands;
class CPanelPreview;
namespace pf::dnd {
class IDataObject;
}

namespace pf::shell {
class IShellFolder;
}
namespace pf::image {
class ImageList;
}

class CZR_Panel : public IPanelTabsOwner, public IContentViews, public ISkinPanel
{
public:
    static constexpr int maxDrawers = 30;
    static constexpr int maxSections = 30;
    enum Pane { TreePane = 0x9000, ListPane = 0xA000, PreviewPane = 0xD000 };
    // Reference positions of the insert notices.
    static constexpr qintptr referenceFront = -0xFFFF;
    static constexpr qintptr referenceEnd = -0xFFFE;

    explicit CZR_Panel(IPanelOwner *owner);
    virtual ~CZR_Panel();
    CZR_Panel(const CZR_Panel &) = delete;
    CZR_Panel &operator=(const CZR_Panel &) = delete;

    // Takes the windows (owned from now on); null goes back to headless tabs.
    void AttachWindows(std::unique_ptr<IPanelWindows> windows);
    IPanelWindows *windows() const { return m_windows.get(); }
    CPanelTabsModel *treeTabs() const { return m_treeTabs; }
    CPanelTabsModel *listTabs() const { return m_listTabs; }
    IPanelOwner *owner() const { return m_owner; }
    // The services of the content shown, its owner's.
    ContentServices &content() const;
    void setOwner(IPanelOwner *owner) { m_owner = owner; }

    // ---- the cabinet
    // After the settings were read: the stored cabinet (the first one when
    // it is gone), the stored drawer and section clamped into range.
    virtual void OnLoaded();
    int ShowCabinet(CZRO_Cabinet *cabinet, int row, int tab);
    int ShowCabinetByGuid(const CGuid &guid);
    void CloseCabinet();
    void BuildTabs();
    int InsertDrawerRow(int position, CZRO_Drawer *drawer);
    virtual CZR_PanelView *InsertSectionTab(int row, int position, CZRO_Section *section);
    virtual void OnObjectNotify(
        CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr other, qintptr count);
    int OnContentChanged(CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr argument1,
        qintptr argument2) override;
    CZRO_Cabinet *cabinet() const { return m_cabinet; }

    // ---- open views and availability
    void RemoveView(CZR_PanelView *view);
    bool FindViewTab(const CZR_PanelView *view, int *row, int *tab) const;
    int FirstAvailableTab(int row);
    int LastAvailableTab(int row) const;
    int NextAvailableTab(int row, int tab);
    void SetTabState(int row, int tab, bool available);
    bool ActivateSection(int row, int tab);
    void EnableTabEvents(bool enable);
    bool CreateTabView(int row, int tab);
    bool SelectTab(int row, int tab, bool notify, bool open);
    // The last drawer with that GUID and in it the last section with that GUID; false when either
    // is missing.
    bool SelectSection(const CGuid &drawer, const CGuid &section, bool open);
    // The view cannot show its content: another available tab of its row
    // is chosen when it is the current one; with `notify`, the user is told
    // when the owner's option says so. That tab, or -1.
    int LeaveUnavailableView(CZR_PanelView *view, bool notify = false);
    // Whether the section can be shown after all (the user's choice).
    virtual bool ResolveUnavailableSection(int row, int tab);
    // True while a drag is over one of the panel's tab controls.
    bool IsTabDropActive() const;
    // Tells the user that the section at (row, tab) is unavailable.
    virtual void ReportUnavailableSection(int row, int tab);
    CViewLimitList &openViews() { return m_openViews; }
    CZR_PanelView *activeView() const { return m_activeView; }

    // ---- the tab controls' protocol
    bool OnRowChanging(CPanelTabsModel *tabs, int row) override;
    void OnRowChanged(CPanelTabsModel *tabs, int row) override;
    bool OnTabChanging(CPanelTabsModel *tabs, int row, int tab, bool silent) override;
    void OnTabChanged(CPanelTabsModel *tabs, int row, int tab) override;
    bool isTabChangePending() const { return m_tabChangePending; }

    // ---- texts
    void RefreshTabTexts();
    // Both 6..255; false when neither changed (CPanelTabRows keeps them).
    static bool SetTabLabelWidths(int drawerWidth, int sectionWidth);

    // ---- panes
    // The frame of view 0, 1 or 2; null headless or for another index.
    QWidget *GetViewWindow(int view) const;
    // "TreeView", "ListView" or "PreView" for pane kind 0, 1 or 2; empty
    // for another kind.
    static QString GetPaneTypeName(int type);
    // The frame of view 0, 1 or 2 for a cell of the desktop view; with
    // `show` a preview pane not shown yet starts previewing again.
    QWidget *GetPaneWnd(int view, bool show);
    // The preview pane is shown or a section view is active.
    bool HasContent() const { return m_previewPaneShown || m_activeView; }
    // The preview pane (2) lets go of its previewer's binding, its pending
    // item and (unless it keeps its content) its document; 0 and 1 only
    // leave their cells. False for another index.
    bool HidePane(int view);
    // The cell of the view left the desktop view.
    virtual void ReleaseView(int view);
    virtual void RefreshPlacement() { }
    virtual QString GetPaneCaption(int view, bool full) const;
    virtual void UpdatePaneCaptions();
    // A section view shows another folder: the captions follow and, with
    // `showPath`, the owner is told the folder (its history records it).
    void OnViewNavigated(const CZR_PanelView *view, bool showPath);
    int activePane() const { return m_activePane; }
    // The main window's address bar follows the focused view: true binds it
    // to this (the new active) panel, false lets the old one go. Answers
    // whether the bar is bound (a view, or the preview pane); when not, the
    // owner empties the bar. The bound view is never used through this
    // pointer, so a view closed meanwhile does no harm.
    bool BindAddressBar(bool bind);
    const CZR_PanelView *attachedView() const { return m_attachedView; }
    // A pane frame gained (true) or lost the focus.
    void OnPaneActivated(int pane, bool activated);

    // ---- the active view's edit state, asked again after the active view,
    // pane, folder or selection changed
    struct ViewCommandState
    {
        bool canCut = false;
        bool canCopy = false;
        bool canDelete = false;
        bool canShowProperties = false;
        bool canPaste = false;
        bool isStartFolder = false;
    };
    // The list's view mode as last known (the settings' viewMode); with
    // `refresh`, read from the active view first once the list pane was
    // used (0 when no view can answer).
    int GetViewMode(bool refresh);
    // Keeps the active view's folder settings in the panel's settings.
    void SaveViewState();
    // A section view's list changed its mode: the new mode's name goes to
    // the status display when the mode differs.
    void OnViewModeChanged(pf::u32 mode, pf::u32 flags);
    // The cached edit state and the view mode a view takes from the panel.
    CPanelViewCommands &viewCommands() const { return *m_viewCommands; }

    // ---- commands of the panel (PanelCommands.cpp): filters, filter lists
    // and page tabs; false when the id is none of them.
    virtual bool OnCommand(unsigned id, qintptr lParam);
    virtual void UpdateCommandState(unsigned id, bool *enabled, bool *checked);
    virtual void OnMenuClosed() { }
    virtual QString GetCommandText(unsigned id) const;
    // What the menus were opened on.
    struct MenuContext
    {
        int pane = 0;
        int sectionIndex = -1;
        int drawerIndex = -1;
        int cabinetIndex = -1;
        int pageIndex = -2;
        int filterIndex = -1;
        CZRO_Cabinet *cabinet = nullptr;
        int historyKind = 0;
    };
    MenuContext &menuContext() { return m_menu; }
    const MenuContext &menuContext() const { return m_menu; }

    // The view's windows are about to go: what it was lent comes back.
    virtual void OnViewClosing(CZR_PanelView *view) { }
    // The active view changed (from `previous`): the filter bar follows it.
    virtual void OnActiveViewChanged(CZR_PanelView *previous) { }
    // The filter in force asked about an item a view is about to list: 0
    // show, 1 hide (no filter: 0).
    virtual int FilterShellItem(pf::shell::IShellFolder *, const pf::u8 *) { return 0; }
    virtual int FilterNamedItem(const QString &) { return 0; }
    // ---- page tabs (PanelPages.cpp)
    enum NavigateKind { NavigateBlank = 0, NavigateHome = 1, NavigateCurrent = 2, NavigateAddress = 3 };
    // A new page in the active section view: its index, or -1.
    int Navigate(
        int kind, const QString &address, int pane, const QString &text1 = {}, const QString &text2 = {});
    void SetPageTabsEnabled(bool enable);
    void ShowPageTabs(bool show);
    bool IsPageBarShown() const;
    bool ArePageTabsOn() const;
    void CloseAllPageTabs(bool drawerOnly, bool ask);
    void CloseAllPagesQuietly();
    // Closes the page (above page 0) of any section view that shows the
    // previewer, asking first when the page options say so; the view's
    // answer, 0 when no page shows it or the user said No.
    int ClosePageShowing(const IPreviewer *previewer);
    void StopAllPages();
    // A web page open in a section view's page tabs (CPanelPageTabs lists them).
    struct OpenWebPage
    {
        IPreviewer *previewer = nullptr;
        QString title;
        QString url;
        bool current = false;
    };
    int CountOpenPages() const;
    // Locked pages of the list (the preview pane's when null).
    int CountLockedPages(const PageList *list = nullptr) const;
    int FindPage(const IPreviewer *previewer, const PageList *list = nullptr) const;
    // The last page whose previewer's window is the window; -1 for none.
    int FindPageByWindow(const QWidget *window, const PageList *list = nullptr) const;
    // A desktop-search page in the active section view (page tabs are
    // turned on first): its index, or -1.
    int OpenSearchPage(const QString &request, int pane);
    CPreviewerLink *GetPreviewPageLink(int index) const;
    CPreviewerLink *GetCurrentPageLink() const;
    int CreatePreviewPage(int position, IPreviewer *previewer);
    void LockPreviewPage(int index, int state);
    void RefreshAllPageBars();
    // The page showing the previewer in the list (the preview pane's when
    // null), shown on the bar (none when null).
    void SetPageTitle(const IPreviewer *previewer, const QString &title, const PageList *list, IPageBar *bar);
    bool SetPageAddress(
        const IPreviewer *previewer, const QString &address, const PageList *list, IPageBar *bar);
    void SetPageTitleAndIcons(const IPreviewer *previewer, const QString &title, const QString &address,
        const QVariant &icon1, const QVariant &icon2, const PageList *list, IPageBar *bar);
    void UpdatePageIcon(const IPreviewer *previewer, int kind, const PageList *list, IPageBar *bar);
    // The page showing the previewer opened a file: its title is the file's
    // name without the extension, its address the path, its icons the
    // file's. False when no page shows the previewer.
    bool SetPageFromPath(
        const IPreviewer *previewer, const QString &path, const PageList *list, IPageBar *bar);
    // The site icons loaded for the previewer (taken by a page or dropped).
    void OnSiteIcons(IPreviewer *previewer, const QVariant &icon1, const QVariant &icon2);
    // 34651 favourites, 34652 bookmark folder, 34653 section; index -1 is
    // the preview pane's current page.
    void AddPageAs(int index, unsigned command, const PageList *list = nullptr);
    // The preview page bar's events (3: index chosen).
    void OnPreviewPageBarEvent(int event, int index);
    PageList &previewPages() { return m_previewPages; }
    int currentPreviewPage() const { return m_currentPreviewPage; }
    IPageBar *listPageBar() const { return m_listPageBar; }
    IPageBar *previewPageBar() const { return m_previewPageBar; }
    CZR_PanelView *pageView() const { return m_pageView; }
    // The shell's small (false) or large icon of a path, installed by the
    // widget layer (CPanelPageTabs::setFileIcons); none headless.
    using FileIcons = std::function<QVariant(const QString &path, bool large)>;
    // The window of a search page (its frame with the criteria pane) made
    // by the widget layer under `parent`, starting on the kind (0: the
    // remembered one) with the text; the window holds the page while it
    // lives. Headless none: no search page opens.
    struct SearchPageWindow
    {
        QWidget *window = nullptr;
        QVariant smallIcon;
        QVariant largeIcon;
        std::function<void()> destroy;
    };
    using SearchPageMaker = std::function<SearchPageWindow(
        class CSearchPage *page, QWidget *parent, int kind, const QString &text)>;
    // The page bars, the search pages and the open web pages.
    CPanelPageTabs &pageTabs() const { return *m_pageTabs; }

    // ---- the preview pane (PanelPreview.cpp)
    bool UpdatePreview();
    bool ShowPendingPreview();
    void OnPreviewTimer(IPreviewFrame *frame);
    void KillPreviewTimer();
    void ClearPreview();
    bool SelectFirstPreviewPage();
    bool BindPreviewFrame();
    void ConfigurePreviewer();
    // The viewers and options of a previewer the panel hands a window.
    void ConfigurePreviewer(IPreviewer *previewer);
    QString GetCurrentLocation() const;
    // What names that location: the previewed web page's title, else the
    // section's name.
    QString GetLocationTitle() const;
    IPreviewer *activePreview() const { return m_activePreview; }
    const QString &pendingPreviewPath() const { return m_pendingPreviewPath; }
    const QString &previewPath() const { return m_previewPath; }
    // The panel became (or stopped being) the Desktop Manager's active one:
    // the preview pane's previewer follows while the pane is shown.
    void OnPanelActivated();
    void OnPanelDeactivated();
    // A section view moved to another path, or changed otherwise: only the
    // active view's changes reach the captions.
    void OnViewPathChanged(CZR_PanelView *view, const QString &path);
    void OnViewChanged(CZR_PanelView *view);
    // The selection of the active view's list pane, when the list pane was
    // the one used; E_FAIL with out cleared otherwise.
    pf::HResult GetListSelectionObject(pf::dnd::IDataObject **out) const;
    const QString &statusText() const { return m_statusText; }
    void setStatusText(const QString &text) { m_statusText = text; }
    // What the address bar shows for the panel: the text and its small
    // icon; 1 nothing special, 2 an existing path, 3 an address.
    enum ItemInfoKind { ItemPlain = 1, ItemPath = 2, ItemAddress = 3 };
    int GetCurrentItemInfo(QString *text, QVariant *icon);
    // Another object (a page's previewer) takes the panel's own previewer.
    bool AttachPreviewer(IPreviewer *object);
    // The previewer of the active preview pane takes the Desktop Manager's
    // previewer window.
    void UpdatePreviewStatusWindow();
    // The panel's own previewer, its site and the preview pane's state.
    CPanelPreview &preview() const { return *m_preview; }
    // The page tab context menu of the list or the preview pane at the
    // screen point; false when none shows.
    virtual bool ShowPageMenu(int pane, int index, int x, int y) { return false; }

    virtual void Reset();
    virtual void Shutdown();
    // A folder-tree view of the panel lost the focus, or lost its folder
    // (the code says why); the dialog panel ends its choice on them.
    virtual void OnViewDeactivated(CZR_PanelView *view) { }
    virtual void OnViewTargetLost(CZR_PanelView *view, int code) { }
    // The Desktop Manager clears it once the desktop is set up.
    void setStartupPending(bool pending) { m_startupPending = pending; }

    CZR_PanelSettings &settings() { return m_settings; }
    const CZR_PanelSettings &settings() const { return m_settings; }

    // ---- the skin: its tab looks paint both tab controls
    // Follows the cabinet's skin again (followCabinetSkin on) and applies it.
    void TakeCabinetSkin();
    // The skin shown gives the tree tab control its first tab look and the
    // list tab control its second; without one both take the default look.
    void ApplySkin();
    // Back to a new panel's settings, both tab controls back to the default
    // look (the skin's tab looks leave them), the previewer set up again.
    void ResetLook();
    // The stored row and tab styles, their values and the strips shown go
    // to both tab controls; the filter bar and the page bars take their
    // looks; the owner hears that the panel's look changed.
    void ApplyTabSettings();
    // The links-library view's state: a change is kept and told to the
    // status display.
    void SetLinkViewState(pf::u16 value);
    // The skin shown and the looks of the bars and tab controls.
    CPanelLooks &looks() const { return *m_looks; }
    // The window style and extended style that the shown skin's border
    // style gives the tree pane's views (TreePane) or the other panes'; 0
    // without a skin.
    pf::u32 GetPaneBorderStyle(int pane) const;
    pf::u32 GetPaneBorderExStyle(int pane) const;
    int OnSkinNotify(int code, CZRO_Skin *skin) override;
    // The 16 x 16 images of the object tree: at its kinds' indexes the
    // cabinets' root, a cabinet, a drawer and a section, then one more of
    // the program's icons. Null before the panel is created.
    const pf::image::ImageList *smallImages() const { return m_smallImages.get(); }

protected:
    // With the Search Manager's "Move all Search Pages to the new
    // selection": the search pages of the old page view (last first), and
    // their move into the new one (at 1 or at the end, as the manager says).
    std::vector<pf::ComPtr<CPageRecord>> ParkViews(CZR_PanelView *view);
    void RestoreParkedViews(CZR_PanelView *view, const std::vector<pf::ComPtr<CPageRecord>> &parked);

    // The view of a new section tab (its one reference is the caller's).
    virtual CZR_PanelView *MakeSectionView(CZRO_Section *section);

    friend class CPanelTabRows;
    friend class CPanelPageTabs;
    friend class CPanelLooks;
    friend class CPanelViewCommands;
    friend class CPanelPreview;
    std::unique_ptr<CPanelTabRows> m_tabRows;
    std::unique_ptr<CPanelPageTabs> m_pageTabs;
    std::unique_ptr<CPanelLooks> m_looks;
    std::unique_ptr<CPanelViewCommands> m_viewCommands;
    std::unique_ptr<CPanelPreview> m_preview;

    IPanelOwner *m_owner;
    MenuContext m_menu;
    CZR_PanelSettings m_settings;
    std::unique_ptr<IPanelWindows> m_windows;
    std::unique_ptr<CPanelTabsModel> m_ownTree;
    std::unique_ptr<CPanelTabsModel> m_ownList;
    std::unique_ptr<pf::image::ImageList> m_smallImages;
    CPanelTabsModel *m_treeTabs = nullptr;
    CPanelTabsModel *m_listTabs = nullptr;
    CViewLimitList m_openViews;
    CZRO_Cabinet *m_cabinet = nullptr;
    CZR_PanelView *m_activeView = nullptr;
    bool m_closing = false;
    // The skin shown, by its id: the skin manager may let skins go first.
    CGuid m_skinId;
    bool m_hasSkin = false;
    bool m_skinListed = false; // in the skin's list of panels it is shown in
    bool m_startupPending = true;
    bool m_inModal = false;
    bool m_tabEventsBlocked = true;
    bool m_selectingInternally = false;
    bool m_rowChangePending = false;
    bool m_tabChangePending = false;
    bool m_switchingCabinet = false;
    bool m_noticesSilenced = false;
    bool m_treePaneUsed = false;
    bool m_listPaneUsed = false;
    int m_activePane = 0;
    const CZR_PanelView *m_attachedView = nullptr;
    bool m_addressBarOnPreview = false; // the address bar follows the preview pane
    bool m_commandStateValid = false;
    ViewCommandState m_commandState;

    // ---- pages and the preview pane
    class PreviewerSite;
    CPreviewerLink m_previewer;
    IPreviewer *m_activePreview = nullptr;
    IPreviewer *m_boundPreview = nullptr;
    PageList m_previewPages;
    int m_currentPreviewPage = -1;
    IPageBar *m_listPageBar = nullptr;
    IPageBar *m_previewPageBar = nullptr;
    IPreviewFrame *m_previewFrame = nullptr;
    CZR_PanelView *m_pageView = nullptr;
    bool m_previewPaneShown = true;
    bool m_previewLoading = false;
    bool m_previewNavigated = false;
    QString m_pendingPreviewPath;
    QString m_previewPath;
    QString m_statusText;

    static FileIcons s_fileIcons;
    static SearchPageMaker s_searchPageMaker;
};
