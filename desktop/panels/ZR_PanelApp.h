#pragma once
// A panel of the main window: the common panel with the stored record
// (byte 1, then the panel record of CZR_PanelSettings), the pane captions,
// the Shift+Alt keys over drawers and sections, the creation in the
// desktop view's splitter and the shut-down call.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/panels/PanelCommandHost.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelSettings.h"
#include "desktop/panels/PanelTreesHost.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/search/SearchPage.h"
#include "desktop/search/ZRO_Filter.h"

#include <QStringList>

#include <functional>

class CProgressSink;
class CZRO_Cabinet;
class CZRO_Section;
class IPanelCommandHost;
class IFilterBar;
class CShellBrowserEngine;
class DesktopServices;
class CGuid;
class CZRO_FilterGroup;
struct DesktopSearchRequest;
struct DesktopSearchResult;
class CZRO_FilterManager;

namespace pf {
class Archive;
namespace ui {
class Menu;
}
} // namespace pf

class CZR_PanelApp : public CZR_Panel, public IFilterUser, public ISearchHost
{
public:
    // The services (the Desktop Manager's, not owned) reach the user.
    CZR_PanelApp(IPanelOwner *owner, CShellBrowserEngine *engine, const DesktopServices &services);
    CShellBrowserEngine *engine() const { return m_engine; }
    ~CZR_PanelApp() override;

    virtual bool CreateInSplitter(void *splitter);
    void Shutdown() override;
    // The pane of view 0 (tree), 1 (list) or 2 (preview) is the active one,
    // as if it had taken the focus.
    void NoteActiveView(int view);
    virtual bool HasFocus() const;
    virtual bool IsReady() const;
    virtual void Serialize(pf::Archive &ar);

    // Closes the cabinet and puts the settings back to their defaults.
    void Clear(CProgressSink *progress);
    int CountBitmapUsers(const CGuid &bitmap, int value1, int value2) const;
    // Trims the history list to n entries; 0 empties it, a negative n is
    // ignored.
    void SetHistorySize(int entries);
    int historySize() const { return m_historySize; }
    const DesktopServices &services() const { return *m_services; }
    CZRO_BaseObject &object() { return m_object; }

    // The file browser's view of sections that link a folder, installed by
    // the widget layer; it answers null for a section it does not show.
    using SectionViewMaker
        = CZR_PanelView *(*)(CZR_PanelApp *panel, CShellBrowserEngine *engine, CZRO_Section *section);
    static void setSectionViewMaker(SectionViewMaker maker);

    // The page command "AddTab" (also any text with `first` 0, or no text
    // with `first` equal to `second`): the item selected in the active
    // pane becomes a section of the current drawer, dropped like a drop on
    // the tabs when it has a data object. `keys` are the keys held (Shift
    // asks for the object manager's window). True when the command was
    // this one.
    bool AddPageAsSection(const QString &text, pf::i64 first, pf::i64 second, pf::u32 keys = 0);
    // A web page handed over by another program (the browser's add-URL
    // helper) becomes a section of the page's drawer: `page` -1 the
    // current page, `position` -1 the default place. With `properties`
    // the object manager's window opens on it. Null when nothing was made.
    CZRO_Section *AddLink(int page, int position, const QString &address, const QString &title,
        const QString &script, const QString &extraText, bool properties);
    // The panel's own items at the end of a folder view's item menu, from
    // `firstId` up to `lastId`: "Create a Tab from Section" (verb
    // "AddTab"). Its command (or the verb) runs with the keys held.
    void AppendExtendedMenu(pf::ui::Menu *menu, pf::u32 firstId, pf::u32 lastId, bool hasNode);
    bool RunExtendedCommand(pf::u32 id, pf::u32 firstId, const QByteArray &verb, pf::u32 keys);
    bool ExtendedMenuHelpText(pf::u32 id, pf::u32 firstId, QString *text) const;
    static bool IsExtendedMenuVerb(const QByteArray &verb) { return verb == "AddTab"; }

    // ---- the folder trees of the tree pane (installed by the widget layer)
    using TreesMaker = std::unique_ptr<IPanelTrees> (*)(CZR_PanelApp *panel, CShellBrowserEngine *engine);
    static void setTreesMaker(TreesMaker maker);
    // The program-wide tree bits (2, 4, 8, 16, 32); 0 makes no trees.
    static void setTreeSetting(pf::u32 bits);
    static pf::u32 treeSetting();
    // Applies the setting: the trees are made (once a maker is installed),
    // filled, dropped; the view that had them gets them again.
    void UpdateTrees();
    pf::u32 GetTreeBits() const;
    void LendTrees(CZR_PanelView *view, int value);
    void TakeBackTrees();
    // The section view's windows go: it gives the trees back first.
    void TreesViewGoing(CZR_PanelView *view);
    IPanelTrees *panelTrees() const { return m_panelTrees.get(); }
    // The object tree takes every notice first (also of other cabinets).
    void OnObjectNotify(
        CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr other, qintptr count) override;
    void OnLoaded() override;

    // The caption of view 0 (tree), 1 (list) or 2 (preview); full gives
    // the cabinet and place whatever the settings say.
    QString GetPaneCaption(int view, bool full) const override;
    // Shift+Alt with Page Up/Down, Home, End and the cursor keys (the
    // Windows key codes 33..40) in the active pane's tab control: true for
    // those keys whenever there is a current drawer, also when nothing moved.
    bool OnShiftAltKey(int key);

    // ---- locating folders and opening paths (PanelLocate.cpp)
    enum SearchFlag {
        SearchActiveView = 1,
        SearchCabinet = 2,
        SearchAllCabinets = 4,
        SearchHomeSection = 8,
        SearchDrawer = 0x10,
    };
    // The low four bits name the folder view's trees to try besides its
    // section tree: 2 the tree of the list's kind, 4 the desktop tree, 8 the
    // bookmark tree (1 is the section tree).
    static constexpr unsigned browseDefault = 0x8000000F;
    // A section's own trees: the list's, the section and the desktop trees.
    static constexpr unsigned browseSection = 7;
    // The view's home-page navigation (Internet Home).
    static constexpr unsigned browseHomePage = 8;
    // Shows the folder in the section that holds it most closely (the
    // flags in the order 1, 0x10, 2, 4, 8); false after its message.
    bool LocateFolder(const QString &folder, int searchFlags, unsigned browseFlags);
    // The same for an absolute item list: a file-system folder by its path,
    // any other (the links library's root and folders) by the list itself.
    bool LocateFolder(const pf::u8 *list, int searchFlags, unsigned browseFlags);
    // Locates the folder with the search options and waits (at most the
    // wait limit) until the active view shows it and is ready: that view.
    CZR_PanelView *OpenFolderAndWait(const QString &folder);
    // A folder (absolute path or file: URL) is located; other paths and
    // addresses go to the view's pages.
    bool OpenPath(const QString &path, int searchFlags, int mode, bool folderOnly);
    // The panel's open operation for a link text, a path or an address with
    // the Desktop Manager's open flags; true when something opened.
    virtual bool OpenLink(const QString &text, int openFlags, int mode, int pageIndex);
    // A cabinet, drawer or section; objects of other kinds are ignored.
    void ShowObject(CZRO_BaseObject *object);
    void RefreshDrawerFolders(int row, bool keepLists);
    // How long a wait for a view lasts (15 s); tests shorten it.
    static void setViewWaitLimit(int ms);
    static int viewWaitLimit();

    // ---- commands (PanelCommands.cpp)
    bool OnCommand(unsigned id, qintptr lParam) override;
    void UpdateCommandState(unsigned id, bool *enabled, bool *checked) override;
    void OnMenuClosed() override;
    QString GetCommandText(unsigned id) const override;
    // Why a command this system cannot carry out is greyed (the menu's
    // prompt); empty for every other command.
    static QString UnavailableReason(unsigned id);
    // Closes the open views of the drawer's section (tab -1: every one)
    // after the question the confirmation asks for; the tabs stay. The
    // active view first hands the row to another section when there is one.
    void CloseSectionViews(int row, int tab);
    void CloseSectionView(CZR_PanelView *view);
    // Program-wide: ask before closing a section's view, a drawer's views.
    static inline bool s_confirmCloseSection = true;
    static inline bool s_confirmCloseDrawer = true;
    // A section made by a drop, or from a pane's item, opens its dialog
    // (Shift asks for it as well).
    static inline bool s_newSectionDialogOnDrop = true;
    // The section of a section-list command 35095..36118; null otherwise.
    CZRO_Section *GetSectionOfCommand(unsigned id) const;
    // The previewer of the active view's page (null when it has none).
    IPreviewer *ActiveViewPage(int index) const;
    // The previewer "the current page" commands act on: a page menu's page,
    // else (with `focus`) by the active pane, else the active view's page
    // or the preview pane's previewer; the preview pane's only while it is
    // shown. Null when there is none.
    IPreviewer *FocusedItemPreviewer(bool focus) const;
    // Web commands 37621..37770 on that previewer; false without one.
    bool RunWebCommand(int id);
    // The page Web Search opens the search page in: a new page tab when the
    // page options say so, else the active view's current page, else the
    // preview pane's page by the preview mode; null for none.
    IPreviewer *WebSearchPage();
    // Web Search: in that page, else in a browser window of its own.
    bool RunWebSearch();
    // The Favorites folder in the system's file manager; a failure is told.
    bool OrganizeFavorites();
    // The page's encodings (38028..) or its web history list (37771..,
    // nearest first) appended to `menu`; false when there is nothing.
    bool FillWebMenu(pf::ui::Menu *menu, bool encodings, bool back);
    // The login list: the Login Manager's login of that number.
    static int loginIndexOfCommand(unsigned id) { return int(id) - int(kFirstLoginCommand); }
    // A link's recorded login played in the previewer; false when the
    // desktop has no such login (the link then opens as it is).
    bool PlayLinkLogin(const QUuid &login, IPreviewer *previewer);

    // A mouse message on a page bar (513 left down, 515 double click, 516
    // right down, 517 right up, 519 middle down) with the keys held, over
    // page `page` of the pane's bar (-1: no page hit): true when consumed,
    // the action's command posted.
    bool HandlePageBarGesture(int message, bool shift, bool ctrl, bool alt, int pane, int page);

    // ---- the desktop search source (PanelSearch.cpp)
    // Kind 1 searches the desktop's objects, 2 and 3 the links library under
    // a folder; E_INVALIDARG for another kind or no request.
    pf::HResult Search(const DesktopSearchRequest *request, DesktopSearchResult *result);
    pf::HResult SearchObjects(const DesktopSearchRequest &request, DesktopSearchResult *result);
    pf::HResult SearchLinks(const DesktopSearchRequest &request, DesktopSearchResult *result);
    // Whether the object (cabinet, drawer or section) matches by the texts
    // the flags choose.
    static bool MatchObject(unsigned textFlags, CZRO_BaseObject *object, class ITextMatcher *matcher);
    // The text the flags choose of a cabinet, drawer or section, its parts
    // joined by blanks (empty for other objects).
    static QString SearchTextOf(unsigned textFlags, CZRO_BaseObject *object);
    // A search page's job: kind 1 reads the cabinets, drawers and sections
    // here (their GUID, type and chosen text) and matches on the worker;
    // kinds 2 and 3 ask the links library's folder of the start folder (or
    // its root) on the worker.
    SearchJob PrepareSearch(const SearchCriteria &criteria) override;
    pf::HResult RemovePage(CSearchPage *page) override;
    SearchResultInfo DescribeResult(const SearchResultBlock &results, int index) const override;
    bool RunResultCommand(unsigned command, const SearchResultBlock &results, int index) override;
    bool CanOpenResult(const SearchResultBlock &results, int index) const override;
    bool OpenWebLink(const QString &url) override;
    pf::HResult OpenBrowserWindow(pf::IUnknown **window) override;
    QString HeadlineLocationText(const QString &location) const override;
    bool ShowHeadlineLocation(const QString &location, const QString &summary) override;
    // Shows a links folder (absolute list) in this panel's section; with
    // `view` waits for the links view that shows it (its shell view, in web
    // mode for a feed). False when the folder cannot be shown.
    bool ShowLinkFolder(const pf::u8 *folder, pf::ComPtr<pf::IUnknown> *view);
    bool AddLinkAsFolder(const QString &url, const QString &title, QWidget *owner) override;
    bool AddLinkAsSection(const QString &url, const QString &title) override;
    // Why a section's link cannot open as a page tab (a message id; 0: it
    // can) and the path it opens. A virtual target inside an archive opens
    // through its list (OpenFolderInPageTab), not the path.
    static int SectionLinkRefusal(CZRO_Section *section, QString *path);
    // Whether the search frame offers Open for a section result: only web
    // links and folder paths, never a file link (even one naming a folder);
    // a virtual target inside an archive when `listOpens` accepts its list.
    static bool SectionOpenAllowed(
        CZRO_Section *section, const std::function<bool(const pf::shell::IdList &)> &listOpens = {});
    // A bookmark folder as a page tab of the active view; with testOnly
    // only whether it could (no message shown).
    bool OpenFolderInPageTab(const pf::shell::IdList &folder, bool testOnly);
    // A kind-1 hit looked up again: null when the object has gone or is no
    // longer of its type.
    CZRO_BaseObject *FindSearchHit(const SearchObjectHit &hit) const;

    // ---- context menus and generated lists (PanelMenus.cpp)
    // A context-menu request for a window of the panel at the screen
    // point (no window: the active pane's frame).
    bool ShowContextMenuAt(QWidget *window, int x, int y);
    // Builds the menu (plain 582 or extended 849) for the pane, hit kind and
    // index: false when no menu opens. `menu` receives the submenu.
    bool BuildPanelMenu(int pane, int hitKind, int index, pf::ui::Menu *menu);
    bool ShowPanelMenu(int pane, int hitKind, int index, int x, int y);
    bool ShowPageMenu(int pane, int index, int x, int y) override;
    // The page tab menu for a page of the pane (the preview pane's page 0
    // lacks "Close Page-Tab", its other pages "Close Section View").
    bool BuildPageMenu(int pane, int index, pf::ui::Menu *menu);
    void FillDrawersMenu(pf::ui::Menu *menu, unsigned first, unsigned end);
    void FillSectionsMenu(pf::ui::Menu *menu, unsigned first, unsigned end, int drawer);
    void FillDrawerSectionsMenu(pf::ui::Menu *menu, unsigned first, unsigned end, CZRO_Cabinet *cabinet);
    void FillCabinetsMenu(pf::ui::Menu *menu, unsigned first, unsigned end, bool flat);
    void FillFiltersMenu(pf::ui::Menu *menu, unsigned first);
    void FillPagesMenu(pf::ui::Menu *menu, unsigned first);
    void FillLoginMenu(pf::ui::Menu *menu, unsigned first, bool logout);
    // Back (true) or forward history of the web viewer, from its texts.
    void FillHistoryMenu(pf::ui::Menu *menu, bool back, const QStringList &entries);
    // Whichever list the placeholder names; false for another one.
    bool FillPlaceholder(pf::ui::Menu *menu, unsigned placeholder);
    // "&Add as Section" with the given id (after a separator when asked),
    // greyed while the desktop may not be edited.
    void AppendAddAsSectionItem(pf::ui::Menu *menu, unsigned id, bool separator);
    // A pop-up of the bars offered to the panel first: true when the panel
    // filled it (its page tabs' pop-ups).
    virtual bool OnShowPopupMenu(pf::ui::Menu *popup);

    // ---- filters (PanelFilters.cpp)
    // The program-wide filter switches of the desktop settings.
    struct FilterOptions
    {
        bool enableWithBar = true; // showing the bar enables the filters
        bool disableWithBar = true; // hiding it disables them
        // The don't-show switches of the messages (true: they show): why
        // the bar cannot be shown, and why the filters cannot be enabled.
        bool warnBarNotShown = true;
        bool warnFiltersNotEnabled = true;
    };
    static FilterOptions &filterOptions();
    // Status codes to the owner.
    enum FilterStatus {
        FilterBarShownStatus = 0x110000,
        FiltersEnabledStatus = 0x120000,
        QuickModeOffStatus = 0x130000,
        FilterChosenStatus = 0x140000,
        QuickModeOnStatus = 0x140001,
        FilterChangedStatus = 0x150000,
        FilterSettingsStatus = 0x170000,
    };

    // The bar (not owned) lent to the views; null: the panel has none.
    void setFilterBar(IFilterBar *bar) { m_filterBar = bar; }
    IFilterBar *filterBar() const { return m_filterBar; }
    // The filter in force: the quick filter in quick-filter mode, else the
    // bar's (looked up by GUID, so a cleared Filter Manager leaves none).
    CZRO_Filter *activeFilter() const;
    CZRO_Filter *quickFilter() const { return m_quickFilter.get(); }
    CZR_PanelView *filterBarHost() const { return m_filterBarHost; }
    CZRO_FilterManager *filterManager() const;

    // The bar's callback: 1 menu at the point (x low, y high word) for tab
    // `value`, 3 selection, 4 option button, 7 focus to the list tabs.
    void OnFilterBarEvent(int event, qintptr value, qintptr position);
    void OnFilterBarButton(int button);
    void EnableFilters(bool enable, bool quiet);
    bool AreFiltersEnabled(bool storedOnly) const;
    void ShowFilterBar(bool show, bool quiet);
    bool IsFilterBarShown(bool storedOnly) const;
    bool AttachFilterBar(CZR_PanelView *view, bool quiet);
    void TakeBackFilterBar();
    void SetQuickFilterMode(bool on);
    void SetFilterBarMode(int mode);
    void SetQuickFilter(const QString &text, bool showFolders, bool filterFolders, bool shortcutTargets);
    void OnFilterBarSelection(int index, bool reapply);
    void SelectFilter(int index, bool group);
    void SetFilterAndGroup(const CGuid &group, const CGuid &filter);
    void ReleaseFilterUsers();
    void DropFilterGroup();
    int RebuildFilterBar();
    void ApplyFilterSettings();
    void ReapplyFilters();
    int OnUsedObjectChanged(CZRO_BaseObject *object, int code) override;
    // Menu 583 adapted to the mode and the tab hit (-1: none).
    bool BuildFilterBarMenu(int filterIndex, pf::ui::Menu *menu);
    void ShowFilterBarMenu(int x, int y, int filterIndex);
    // E_INVALIDARG for a size below 10; the mask text of the filter in force.
    pf::HResult GetQuickFilterText(QString *text, int size) const;
    int FilterShellItem(pf::shell::IShellFolder *folder, const pf::u8 *item) override;
    int FilterNamedItem(const QString &name) override;
    void OnActiveViewChanged(CZR_PanelView *previous) override;
    void OnViewClosing(CZR_PanelView *view) override;
    void Reset() override;
    // The suffixes (".zip") the engine shows as folders: archives follow the
    // folder masks.
    void setArchiveExtensions(const QStringList &extensions) { m_filterArchiveExtensions = extensions; }
    // The three filter lists of the menus (4.105's builders over the Filter
    // Manager's).
    void FillFilterChoiceMenu(pf::ui::Menu *menu, unsigned first, unsigned end);
    void FillFilterGroupChoiceMenu(pf::ui::Menu *menu, unsigned first, unsigned end);
    void FillFilterGroupFiltersMenu(pf::ui::Menu *menu, unsigned first, unsigned end, int groupIndex);
    // The filter rows of the panel's commands (34588, 34609, 34610, 34619,
    // 34623, 37301..37620) and of their states (also 39378, 39380, 39381):
    // false for another id.
    bool OnFilterCommand(unsigned id);
    bool UpdateFilterCommandState(unsigned id, bool *enabled, bool *checked);
    // The group in use (filterGroupGuid, else the group holding filterGuid).
    CZRO_FilterGroup *filterGroupForList() const;

protected:
    CZR_PanelView *MakeSectionView(CZRO_Section *section) override;
    IPanelCommandHost *host() const;
    struct FolderTarget;
    // Both forms of LocateFolder; selectable: the engine can show the folder.
    bool locate(const FolderTarget &folder, bool selectable, int searchFlags, unsigned browseFlags);
    // A section's feed folder of the links library shows in its section
    // (switching cabinets when the user agrees): 1 shown, -1 the user kept
    // the cabinet, 0 for other folders.
    int locateSectionFeed(const FolderTarget &folder);
    // The section's view browses to the folder after the tab was chosen.
    bool showInSection(CZRO_Cabinet *cabinet, int row, int tab, const FolderTarget &folder, unsigned flags);
    bool runFixedCommand(unsigned id, int row, int tab, bool *handled);
    bool runRangeCommand(unsigned id, qintptr lParam, bool *handled);
    bool runVerb(unsigned id);
    void selectSectionByNumber(CZRO_Cabinet *cabinet, int number);
    void switchStrip(bool rowStrip);
    bool showCabinetAt(int index, int row, int tab);
    int contextPane() const { return m_menu.pane ? m_menu.pane : m_activePane; }
    // The view of (currentRow, the context section).
    CZR_PanelView *contextView() const;
    int contextSectionIndex() const;
    int contextDrawerIndex() const;
    void selectDesktopHome();

    IFilterBar *m_filterBar = nullptr;
    // The user asked not to be asked before a section feed switches cabinets.
    bool m_switchCabinetsUnasked = false;
    CGuid m_activeGuid;
    std::unique_ptr<CZRO_Filter> m_quickFilter;
    CZR_PanelView *m_filterBarHost = nullptr;
    QStringList m_filterArchiveExtensions;

    // The filter of the bar's current tab (null without one).
    CZRO_Filter *barFilter() const;
    void filterNotice(int code, const QString &text = {});
    // Shows the message while its switch is on; its box clears the switch.
    void filterMessage(int textId, bool quiet, bool &shows);
    void rebuildQuickFilter();

private:
    // A command the panel put into a menu, made known to the bar kit.
    void knowCommand(unsigned id);

    CShellBrowserEngine *m_engine;
    const DesktopServices *m_services;
    int m_historySize = 10;
    CZRO_BaseObject m_object;
    std::unique_ptr<IPanelTrees> m_panelTrees;
    // The preview pane's own previewer keeps its settings in the panel's record.
    CPanelPreviewerSettings m_previewer { [this] { return m_preview->EnsureOwnPreviewer(); } };
};
