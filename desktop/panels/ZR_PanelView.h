#pragma once
// The view behind a section tab: on its own a plain stand-in that shows the
// section's name and link. A section with a link can be shown (available);
// one without is greyed. Page 0 is the section's own content; further
// pages (files and addresses in previewers) stand beside it while the view
// has its windows, one tab each on the list pane's page bar. The file browser's
// CFolderPanelView derives from it for sections that link a folder and
// gives its own windows (MakeContentWindows).
//
// Reference counted: made with a count of 1 (the panel's); the open-view
// list's lock takes one more. Closing the content drops the windows and
// tells the panel (RemoveView), which keeps the tab.
// Threading: the main thread only.

#include "desktop/panels/PageRecord.h"
#include "desktop/panels/PanelViewPageLimits.h"
#include "desktop/panels/PanelWindows.h"
#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QString>
#include <QVariant>

#include <functional>

class ILinkView;
class IPreviewerSite;

class CZR_Panel;
class CZRO_Section;
class IFilterBar;
namespace pf {
namespace ui {
class Menu;
}
namespace dnd {
class IDataObject;
}
namespace shell {
class IdList;
class IShellFolder;
class IShellView;
} // namespace shell
} // namespace pf

class CZR_PanelView
{
public:
    explicit CZR_PanelView(CZR_Panel *panel);
    virtual ~CZR_PanelView();
    CZR_PanelView(const CZR_PanelView &) = delete;
    CZR_PanelView &operator=(const CZR_PanelView &) = delete;

    void AddRef() { ++m_refs; }
    // Deletes the view at a count of 0.
    void Release();

    virtual bool AttachSection(CZRO_Section *section);
    CZRO_Section *section() const { return m_section; }
    // The link-state query: non-zero when the content can be shown.
    virtual int GetLinkState() const;
    bool CanShowContent() const { return GetLinkState() != 0; }
    // Makes the windows (once) for the tab code (tab + 1) + ((row + 1) << 16).
    virtual bool CreateViewWindows(int tabCode);
    bool hasWindows() const { return m_open; }
    QWidget *treeWindow() const { return m_windows.tree; }
    QWidget *listWindow() const { return m_windows.list; }
    // Drops the windows and the content; the panel keeps the tab.
    virtual void CloseContent();
    // The final close before the panel lets the view go.
    virtual void Close();
    virtual void OnSectionChanged();
    virtual void OnLinkChanged(bool reload);
    // The view enters (true) or leaves the pane.
    virtual void Activate(bool active, int pane);
    bool isActive() const { return m_active; }
    // The path of the list pane's selected item (none in the stand-in).
    virtual QString GetSelectedItemPath() const { return {}; }
    // The list pane's selected items as one data object (none in the stand-in).
    virtual pf::HResult GetSelectionDataObject(pf::dnd::IDataObject **out) const;
    // The address bar's text and icon for this view (CZR_Panel::ItemInfoKind);
    // the stand-in gives its location text and nothing special.
    virtual int GetCurrentItemInfo(QString *text, QVariant *icon) const;
    // The present item: the section's link text.
    virtual QString GetLocationText() const;
    // What the view shows now: the current page's address when a page
    // beyond the section's own is shown, else the location text.
    QString GetPresentItemText() const;
    QString sectionName() const;
    int pageCount() const { return GetPageCount(); }

    // ---- pages (page 0, the section's own, exists while the windows do)
    int GetPageCount() const { return int(m_pages.size()); }
    const PageList &pages() const { return m_pages; }
    int currentPage() const { return m_currentPage; }
    // A page shown by the previewer in its window (made in the list pane
    // window) at the position (-1: the end); its index, or -1.
    int AddPage(int position, IPreviewer *previewer);
    // Page 0 is never closed; false for an index out of range.
    bool ClosePage(int index);
    // Closes every page but page 0 (and the current one when kept); with
    // `choose` the user picks them first (nothing closes on Cancel). With
    // `ask` (and not `choose`) the user is asked first when the page options
    // say so.
    void CloseAllPages(bool keepCurrent, bool choose = false, bool ask = false);
    // Makes the page current (through the page bar when it shows the view).
    int SelectPage(int index);
    // The page bar chose the page.
    virtual void OnPageSelected(int index);
    // index -1: the page the panel's page menu was opened on, else the
    // current page; state -1 toggles. Page 0 stays locked; search pages
    // cannot be locked. A locked page leaves its limit list.
    bool LockPage(int index, int state);
    void StopAllPages();
    // The last page shown by the previewer; -1 for none.
    int FindPageOfObject(const IPreviewer *previewer) const;
    CPreviewerLink *GetPageLink(int index) const;
    // The page of the previewer takes the icons (owned, kind 7).
    bool SetPageIcons(const IPreviewer *previewer, const QVariant &smallIcon, const QVariant &largeIcon);
    void RefreshPageTitles();
    // ---- the limits on open pages (CPanelViewPageLimits).
    const CPanelViewPageLimits &limits() const { return m_limits; }
    // The page options changed: with fewer tabs allowed than pages locked,
    // every page but page 0 is unlocked; the page list allows the maximum
    // less the locked pages.
    void ApplyPageLimits();
    // How many search pages stay open at once.
    void SetSearchPageLimit(int count);
    // Page 0 counts.
    int LockedPageCount() const;
    // The pages besides page 0.
    int OtherPageCount() const;
    // The previewer of the page; for -1 the current page's, else the first
    // page's that has one. With blankOnly only a page showing "about:blank"
    // qualifies.
    CPreviewerLink *GetPagePreviewer(int index, bool blankOnly) const;
    // Takes a search page (not page 0) out of the view for the caller to
    // host elsewhere; null for any other page.
    pf::IUnknown *DetachSearchPage(int index);
    // A search page's record (its window set) at the position (-1: the
    // end), touched into the search list; its index, or -1.
    int AddSearchPage(int position, pf::ComPtr<CPageRecord> page);
    // A page with a previewer shows "about:blank" with no icons.
    bool BlankPage(int index);
    // The close request of a limit list: the page goes unless it is page 0
    // or locked.
    void OnPageEntryClose(CPageRecord *entry);
    // The page-tab menu over page `index` (-1: none) at the screen point;
    // the panel runs the command chosen.
    void ShowPageMenu(int x, int y, int index);
    // The page-tab menu as it is shown (its page list not filled in).
    static void BuildPageMenu(pf::ui::Menu *menu);

    // The list pane's page bar shows this view's pages (null: no more).
    void AttachPageBar(IPageBar *bar);
    IPageBar *pageBar() const { return m_pageBar; }
    // A folder-tree view in `parent` that mirrors this view's tree and
    // passes its choices on to it (owned by the caller, one reference);
    // null for views without a tree.
    virtual CZR_PanelView *CreateChildView(CZR_Panel *owner, QWidget *parent) { return nullptr; }

    // ---- what the panel's commands ask of the view. The stand-in shows no
    // folder and carries out none of them (false); folder views answer.
    // The folder the pane (0x9000 tree, 0xA000 list) shows; empty for none.
    virtual QString CurrentFolder(int pane) const;
    // The folder of the section's own link; empty when it links none.
    QString LinkFolder() const;
    // Browses to the folder (the panel's browse flags); false when refused.
    virtual bool BrowseToFolder(const QString &folder, unsigned flags);
    // The same for a folder by its absolute item list.
    virtual bool BrowseToList(const pf::u8 *list, unsigned flags);
    // A page at the end showing a links folder through its own shell view,
    // made current; its index, or -1 (the stand-in shows none).
    virtual int AddShellViewPage(pf::shell::IShellFolder *folder, pf::shell::IShellView *view,
        const QString &title, const QString &location)
    {
        return -1;
    }
    // Browses to the folder shown or one of its folders named by its
    // display name (any case); false when none has that name.
    virtual bool BrowseToNamedItem(const QString &name);
    // Whether the view has finished showing what it was asked to show.
    virtual bool IsViewReady() const { return true; }
    // Whether its list shows a web page of its own (a shell view holding a
    // previewer) in place of a folder.
    virtual bool HoldsWebPage() const { return false; }
    // Opens a path or address inside the list (its page, a playing links
    // view, its web page); false when the view has no such place.
    virtual bool OpenLocation(const QString &) { return false; }
    // The previewer of the page the list shows in place of a folder (a
    // preview view's, a playing links view's); not counted, null for none.
    virtual IPreviewer *ShownPreviewer() const { return nullptr; }
    // The site the view's page previewers report to (where they are, their
    // progress); null: the panel's own.
    virtual IPreviewerSite *PageSite() const { return nullptr; }
    // A shell verb ("cut", "copy", ..., "ViewDetails") for the pane.
    virtual bool InvokeVerb(int pane, const QString &verb);
    virtual bool GoUpFolder();
    // Refresh kinds: 1 tree and list, 2 web pages, 4 the whole view.
    virtual void RefreshView(int kind, bool recurse);
    // Back to the section's own link target.
    virtual bool GoSectionHome();
    virtual bool SelectRootFolder();
    virtual bool HasTreePane() const { return false; }
    // The list's view mode (1 large icons .. 5 thumbnails) and flags; false
    // when the view shows no folder list.
    virtual bool GetFolderSettings(pf::u32 *mode, pf::u32 *flags) const { return false; }
    // Whether a new folder can be made in the folder the list shows.
    virtual bool CanCreateFolderHere() const { return false; }
    // The list's links-library view (no reference), or null: the panel reads
    // and switches its web-page mode.
    virtual ILinkView *HostedLinkView() const { return nullptr; }
    // The feed headline commands of the links view shown (code = command id
    // minus 34741): run with the argument, or their state; false when the
    // view shows no links folder.
    virtual bool RunFeedCommand(pf::u32 code, qintptr argument) { return false; }
    virtual bool FeedCommandState(pf::u32 code, bool *enabled, bool *checked) const { return false; }
    // After the list's links view may have switched between its list and its
    // page: the status bar and the panel's bars follow.
    virtual void UpdatePlayModeFlag() { }
    // The list takes the panel's view mode and flags (the settings shared
    // between sections); false when it cannot.
    virtual bool ApplyViewState(pf::u32 mode, pf::u32 flags) { return false; }
    // The item selected in the pane (0x9000 the tree's folder, 0xA000 the
    // list's item) as an absolute list, with its data object when it has
    // one (one reference, else null); false when nothing is selected.
    virtual bool GetPaneItem(int pane, pf::shell::IdList *item, pf::dnd::IDataObject **data) { return false; }
    // The list pane reloads its folder.
    virtual void ReloadList() { }

    // ---- the edit commands' shell state. The stand-in shows no folder and
    // cannot tell.
    struct PaneFolderState
    {
        pf::u32 attributes = 0; // under the mask asked
        bool desktop = false; // the shell desktop itself
        bool startFolder = false; // the file browser's start folder
        bool archive = false; // an archive shown as a folder
        bool archiveAcceptsAdditions = false;
    };
    // The folder the pane (TreePane or ListPane) shows.
    virtual bool GetPaneFolderState(int, pf::u32, PaneFolderState *) const { return false; }
    // The items selected in the pane, their attributes under the mask
    // ANDed; false with nothing selected.
    virtual bool GetPaneSelectionAttributes(int, pf::u32, pf::u32 *) const { return false; }

    // ---- filters. The stand-in lists no files, so it neither filters nor
    // hosts the filter bar; folder views do both.
    virtual bool SupportsFiltering() const { return false; }
    virtual bool CanHostFilterBar() const { return false; }
    // Takes the bar into the list pane; false when refused.
    virtual bool AttachFilterBar(IFilterBar *) { return false; }
    virtual void ReleaseFilterBar() { }
    // Filtering on or off; false when the view refuses to filter.
    virtual bool SetFiltering(bool) { return false; }
    // Lists its items again through the panel's filter in force (current:
    // the active view).
    virtual void ApplyFilter(bool) { }
    // The quick-filter mode changed, or the filter bar's filters: the view
    // refreshes the bar it hosts (its answer is the rebuild's).
    virtual int RefreshFilterBar() { return 1; }
    virtual void OnFilterModeChanged(bool) { }
    // The page bar is laid out again (the filter bar came or went).
    virtual void RelayoutPageBar() { }

    // A desktop service asked for by what the view hosts (a folder's view,
    // a previewer): the path resolver, the section service and the
    // links-library host, S_OK with a reference for the caller.
    // E_INVALIDARG for a null out; E_NOINTERFACE for anything else, out
    // left as it was. The links-library host writes into the desktop file,
    // so only our own libraries' folder views get it.
    pf::HResult QueryService(const pf::Guid &iid, void **out);
    // The class of the shell folder whose view the list pane hosts; the
    // null id when it hosts none.
    virtual pf::Guid HostedFolderClass() const { return {}; }
    // Tells the waiting panel that the view became ready (ViewReady).
    void setReadyListener(std::function<void()> listener) { m_readyListener = std::move(listener); }

protected:
    // The view's own tree and list pane windows, made when its content is
    // first shown; none (the default) gives the panel's stand-in windows.
    virtual SectionViewWindows MakeContentWindows() { return {}; }
    // Before the content windows go.
    virtual void ContentWindowsClosing() { }
    CZR_Panel *panel() const { return m_panel; }
    // The view finished a navigation: whoever waits for it hears of it.
    void ViewReady();
    // A page made by the view itself at the position (-1: the end),
    // touched into its limit list; its index, or -1 when a full list closed
    // it at once.
    int InsertPage(int position, pf::ComPtr<CPageRecord> page);
    // The page leaves the view (its window is still set).
    virtual void PageClosing(CPageRecord *) { }

private:
    void makeFirstPage();
    void releasePages();
    void refreshBar();
    void setLocked(int index, bool locked);
    int maxPageTabs() const;

    friend class CPanelViewPageLimits;

    std::function<void()> m_readyListener;
    CPanelViewPageLimits m_limits { *this };
    PageList m_pages;
    int m_currentPage = -1;
    IPageBar *m_pageBar = nullptr;
    CZR_Panel *m_panel;
    CZRO_Section *m_section = nullptr;
    SectionViewWindows m_windows;
    int m_refs = 1;
    bool m_open = false;
    bool m_active = false;
};
