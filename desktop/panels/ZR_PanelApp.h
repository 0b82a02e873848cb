#pragma once
// A panel of the main window: the common panel with the stored record
// (byte 1, then the panel record of CZR_PanelSettings), the pane captions,
// the Shift+Alt keys over drawers and sections, the creation in the
// desktop view's splitter and the shut-down call.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/panels/PanelSettings.h"
#include "desktop/panels/ZR_Panel.h"

#include <QStringList>

class CProgressSink;
class CZRO_Cabinet;
class CZRO_Section;
class IPanelCommandHost;
class IFilterBar;
class CShellBrowserEngine;
class DesktopServices;
class CGuid;

namespace pf {
class Archive;
namespace ui {
class Menu;
}
} // namespace pf

class CZR_PanelApp : public CZR_Panel
{
public:
    // The services (the Desktop Manager's, not owned) reach the user.
    CZR_PanelApp(IPanelOwner *owner, CShellBrowserEngine *engine, const DesktopServices *services = nullptr);
    ~CZR_PanelApp() override;

    virtual bool CreateInSplitter(void *splitter);
    void Shutdown() override;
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
    const DesktopServices *services() const { return m_services; }
    CZRO_BaseObject &object() { return m_object; }

    // The file browser's view of sections that link a folder, installed by
    // the widget layer; it answers null for a section it does not show.
    using SectionViewMaker
        = CZR_PanelView *(*)(CZR_PanelApp *panel, CShellBrowserEngine *engine, CZRO_Section *section);
    static void setSectionViewMaker(SectionViewMaker maker);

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
    static constexpr unsigned browseDefault = 0x8000000F;
    // Shows the folder in the section that holds it most closely (the
    // flags in the order 1, 0x10, 2, 4, 8); false after its message.
    bool LocateFolder(const QString &folder, int searchFlags, unsigned browseFlags);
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
    // Closes the open views of the drawer's section (tab -1: every one);
    // the tabs stay.
    void CloseSectionViews(int row, int tab);
    // The section of a section-list command 35095..36118; null otherwise.
    CZRO_Section *GetSectionOfCommand(unsigned id) const;
    // The login list: the Login Manager's login of that number.
    static int loginIndexOfCommand(unsigned id) { return int(id) - 38219; }

    // A mouse message on a page bar (513 left down, 515 double click, 516
    // right down, 517 right up, 519 middle down) with the keys held, over
    // page `page` of the pane's bar (-1: no page hit): true when consumed,
    // the action's command posted.
    bool HandlePageBarGesture(int message, bool shift, bool ctrl, bool alt, int pane, int page);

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

    // ---- filters (PanelFilters.cpp)
    void setFilterBar(IFilterBar *bar) { m_filterBar = bar; }
    IFilterBar *filterBar() const { return m_filterBar; }

protected:
    CZR_PanelView *MakeSectionView(CZRO_Section *section) override;
    IPanelCommandHost *host() const;
    // The section's view browses to the folder after the tab was chosen.
    bool showInSection(CZRO_Cabinet *cabinet, int row, int tab, const QString &folder, unsigned flags);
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

private:
    CShellBrowserEngine *m_engine;
    const DesktopServices *m_services;
    int m_historySize = 10;
    CZRO_BaseObject m_object;
    // Deferred: the preview pane's own previewer object of the previewer library
    CPreviewerSettingsStandIn m_previewer;
};
