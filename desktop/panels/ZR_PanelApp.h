#pragma once
// A panel of the main window: the common panel with the stored record
// (byte 1, then the panel record of CZR_PanelSettings), the pane captions,
// the Shift+Alt keys over drawers and sections, the creation in the
// desktop view's splitter and the shut-down call.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelTrees.h"
#include "desktop/panels/PanelAppTrees.h"
#include "desktop/panels/PanelFilters.h"
#include "desktop/panels/PanelLocator.h"
#include "desktop/panels/PanelMenus.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelSearch.h"
#include "desktop/panels/PanelSettings.h"
#include "desktop/panels/PanelWebCommands.h"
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

    // ---- the folder trees of the tree pane (PanelAppTrees.cpp: the panel's CPanelAppTrees)
    CPanelAppTrees &trees() { return m_trees; }
    void TakeBackTrees() { m_trees.TakeBackTrees(); }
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

    // ---- locating folders and opening paths (PanelLocate.cpp; the search lies in the panel's CPanelLocator)
    CPanelLocator &locator() { return m_locator; }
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

    // ---- commands (PanelCommands.cpp; the web commands: the panel's CPanelWebCommands)
    CPanelWebCommands &web() { return m_web; }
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

    // A mouse message on a page bar (513 left down, 515 double click, 516
    // right down, 517 right up, 519 middle down) with the keys held, over
    // page `page` of the pane's bar (-1: no page hit): true when consumed,
    // the action's command posted.
    bool HandlePageBarGesture(int message, bool shift, bool ctrl, bool alt, int pane, int page);

    // ---- the desktop search source (PanelSearch.cpp: the panel's CPanelSearch)
    CPanelSearch &search() { return m_search; }
    // Kind 1 searches the desktop's objects, 2 and 3 the links library under
    // a folder; E_INVALIDARG for another kind or no request.
    pf::HResult Search(const DesktopSearchRequest *request, DesktopSearchResult *result);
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
    bool AddLinkAsFolder(const QString &url, const QString &title, QWidget *owner) override;
    bool AddLinkAsSection(const QString &url, const QString &title) override;

    // ---- context menus and generated lists (PanelMenus.cpp: the panel's CPanelMenus)
    CPanelMenus &menus() { return m_menus; }
    // A context-menu request for a window of the panel at the screen
    // point (no window: the active pane's frame).
    bool ShowContextMenuAt(QWidget *window, int x, int y);
    bool ShowPanelMenu(int pane, int hitKind, int index, int x, int y);
    bool ShowPageMenu(int pane, int index, int x, int y) override;
    void FillDrawersMenu(pf::ui::Menu *menu, unsigned first, unsigned end);
    void FillSectionsMenu(pf::ui::Menu *menu, unsigned first, unsigned end, int drawer);
    void FillCabinetsMenu(pf::ui::Menu *menu, unsigned first, unsigned end, bool flat);
    void FillFiltersMenu(pf::ui::Menu *menu, unsigned first);
    void FillLoginMenu(pf::ui::Menu *menu, unsigned first, bool logout);

    // ---- filters (PanelFilters.cpp: the panel's CPanelFilters)
    CPanelFilters &filters() { return m_filters; }
    IFilterBar *filterBar() const { return m_filters.filterBar(); }
    CZRO_Filter *quickFilter() const { return m_filters.quickFilter(); }
    void OnFilterBarEvent(int event, qintptr value, qintptr position)
    {
        m_filters.OnFilterBarEvent(event, value, position);
    }
    bool AreFiltersEnabled(bool storedOnly) const { return m_filters.AreFiltersEnabled(storedOnly); }
    bool IsFilterBarShown(bool storedOnly) const { return m_filters.IsFilterBarShown(storedOnly); }
    void TakeBackFilterBar() { m_filters.TakeBackFilterBar(); }
    int OnUsedObjectChanged(CZRO_BaseObject *object, int code) override
    {
        return m_filters.OnUsedObjectChanged(object, code);
    }
    int FilterShellItem(pf::shell::IShellFolder *folder, const pf::u8 *item) override
    {
        return m_filters.FilterShellItem(folder, item);
    }
    int FilterNamedItem(const QString &name) override { return m_filters.FilterNamedItem(name); }
    void OnActiveViewChanged(CZR_PanelView *previous) override { m_filters.OnActiveViewChanged(previous); }
    void OnViewClosing(CZR_PanelView *view) override { m_filters.OnViewClosing(view); }
    void Reset() override;

protected:
    CZR_PanelView *MakeSectionView(CZRO_Section *section) override;
    IPanelCommandHost *host() const;
    bool runFixedCommand(unsigned id, int row, int tab, bool *handled);
    bool runRangeCommand(unsigned id, qintptr lParam, bool *handled);
    bool runVerb(unsigned id);
    void selectSectionByNumber(CZRO_Cabinet *cabinet, int number);
    void switchStrip(bool rowStrip);
    bool showCabinetAt(int index, int row, int tab);
    void selectDesktopHome();

private:
    friend class CPanelFilters;
    friend class CPanelLocator;
    friend class CPanelSearch;
    friend class CPanelMenus;
    friend class CPanelWebCommands;

    CShellBrowserEngine *m_engine;
    const DesktopServices *m_services;
    int m_historySize = 10;
    CZRO_BaseObject m_object;
    CPanelAppTrees m_trees { *this };
    CPanelFilters m_filters { *this };
    CPanelLocator m_locator { *this };
    CPanelSearch m_search { *this };
    CPanelMenus m_menus { *this };
    CPanelWebCommands m_web { *this };
    // The preview pane's own previewer keeps its settings in the panel's record.
    CPanelPreviewerSettings m_previewer { [this] { return m_preview->EnsureOwnPreviewer(); } };
};
