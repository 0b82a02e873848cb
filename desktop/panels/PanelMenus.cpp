// The application panel's context menus (the plain set 582 and the
// extended set 849 as data) and the generated lists that replace the
// placeholders of the program's menus when they open.

#include "commands/CommandIds.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/FilterBar.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <algorithm>
#include <vector>

using pf::ui::Menu;
namespace mf = pf::ui::mf;

namespace {

// One item of a menu template: a command (0 with no sub-menu: a
// separator) or a sub-menu.
struct Row
{
    // An id of 0 marks a row that is not a command. Whether it becomes a separator or a sub-menu
    // depends on sub, so a sub-menu row must have at least one row in it.
    unsigned id = 0;
    const char *text = nullptr;
    std::vector<Row> sub {};
};

// A default Row has id 0 and no sub rows, which addRows turns into a separator line. Being
// constant, it can be copied into the templates wherever a line is wanted.
const Row separator {};

// clang-format off
const std::vector<Row> &sectionTabRows()
{
    // Built once, on the first call, and handed out by reference afterwards. The rows hold nothing
    // that depends on a click; BuildPanelMenu removes the items that do not fit the section from
    // the finished menu, not from this template.
    static const std::vector<Row> rows = {
        { ID_CUSTOMIZE_SECTION, "Customize Section..." }, { ID_DELETE_SECTION, "Delete Section" }, { ID_INSERT_SECTION, "Insert Section..." }, separator,
        { ID_CLOSE_SECTION_VIEW, "Close Section View" }, { ID_SHOW_LINK_PROPERTIES, "Show Link Properties..." }, { ID_SHOW_RSS_PROPERTIES, "Show RSS Properties..." },
        { ID_SEND_RSS_LINKS, "Send RSS Links by Mail..." }, { ID_SELECT_ROOT_FOLDER, "Select Root Folder" },
        { ID_SEND_SECTION_LINK_BY_MAIL, "Send Section Link by Mail" }, separator,
        { ID_MOVE_SECTION_FORWARDS, "Move Section Forwards" }, { ID_MOVE_SECTION_BACKWARDS, "Move Section Backwards" } };
    return rows;
}

const std::vector<Row> &drawerTabRows()
{
    // Select Section holds one dummy item. BuildPanelMenu gives that item an id carrying the
    // drawer index, so the list filled in later belongs to the drawer that was clicked and not to
    // the current one.
    static const std::vector<Row> rows = {
        { ID_CUSTOMIZE_DRAWER, "Customize Drawer..." }, { ID_DELETE_DRAWER, "Delete Drawer" }, { ID_CLOSE_ALL_SECTION_VIEWS_IN_SELECTED_DRAWER, "Close all Section Views in Drawer" },
        { ID_SEND_ALL_DRAWER_LINKS_BY_MAIL, "Send all Drawer Links by Mail" }, separator,
        { ID_INSERT_DRAWER, "Insert Drawer..." }, { ID_NEW_SECTION, "New Section..." }, separator,
        { ID_MOVE_DRAWER_FORWARDS, "Move Drawer Forwards" }, { ID_MOVE_DRAWER_BACKWARDS, "Move Drawer Backwards" }, separator,
        { 0, "Select Section", { { ID_SECTION_IN_DRAWER_DUMMY, "Section Dummy Item" } } }, separator,
        { ID_EXPORT_TO_RSS, "Export to RSS File..." }, { ID_EXPORT_TO_OPML, "Export to OPML File..." } };
    return rows;
}

std::vector<Row> selectRows(bool extended);

// Begins with a separator because these rows are added behind others: by selectRows inside the
// background menu's Select sub-menu, and by buildSubmenu at the end of the section, drawer and
// preview menus.
const std::vector<Row> extendedRows()
{
    return { separator,
        { 0, "&Customize", { { ID_CUSTOMIZE_CABINET, "Customize Cabinet..." }, { ID_CUSTOMIZE_VIEWS, "Customize Views..." },
            { ID_CUSTOMIZE_PANEL, "Customize Panel..." }, { ID_CUSTOMIZE_SKIN, "Customize Skin..." }, { ID_CUSTOMIZE_PREVIEW, "Customize Preview..." } } },
        { 0, "Desktop", { { ID_LOAD_DESKTOP, "Load Desktop..." }, { ID_SAVE_DESKTOP, "Save Desktop..." },
            { ID_SAVE_DESKTOP_AS, "Save Desktop As..." }, separator, { ID_EXPORT_WIZARD, "Export Wizard..." },
            { ID_IMPORT_WIZARD, "Import Wizard...." } } },
        separator, { ID_DESKTOP_MANAGER, "Desktop Manager..." } };
}

std::vector<Row> selectRows(bool extended)
{
    // The dummy items keep their sub-menus from being empty. An empty sub list with id 0 would
    // come out of addRows as a separator, and FillPlaceholder needs the dummy's id to know which
    // list to generate.
    std::vector<Row> rows = {
        { 0, "Select Cabinet", { { ID_OTHER_CABINET_DUMMY, "Cabinet Dummy Item" } } },
        { 0, "Select Drawer", { { ID_SELECT_DRAWER_DUMMY, "<Drawer Dummy Item>" } } },
        { 0, "Select S&tate", { { ID_SELECT_STATE_DUMMY, "Dummy State ID" } } }, separator,
        { ID_EXPORT_TO_RSS, "Export to RSS File..." }, { ID_EXPORT_TO_OPML, "Export to OPML File..." } };
    if (extended)
        for (const Row &r : extendedRows())
            rows.push_back(r);
    return rows;
}

std::vector<Row> backgroundRows(bool extended)
{
    // The extended rows go into the Select sub-menu through selectRows, not to the end of the
    // menu. buildSubmenu relies on this and adds nothing more to a background menu.
    return {
        { ID_NEW_SECTION, "New Section..." }, { ID_NEW_DRAWER, "New Drawer..." }, { ID_NEW_CABINET, "New Cabinet..." }, separator,
        { ID_CUSTOMIZE_CABINET, "Customize Cabinet..." }, separator,
        { ID_SEND_ALL_CABINET_LINKS_BY_MAIL, "Send all Cabinet Links by Mail" },
        { 0, "Close Section Views", { { ID_CLOSE_ALL_SECTION_VIEWS, "Close all Section Views" },
            { ID_CLOSE_ALL_SECTION_VIEWS_KEEP_CURRENT, "Close all Section Views - Keep the current one" },
            { ID_CLOSE_SECTION_VIEWS_SHOW_LIST, "Close Section View - Show List" } } },
        { 0, "Show&/Hide", { { ID_VIEW_DRAWERS, "Drawer Tabs On/Off" }, { ID_VIEW_SECTIONS, "Section Tabs On/Off" },
            { ID_FILTERS, "Filter Bar On/Off" } } },
        { 0, "Select", selectRows(extended) } };
}

std::vector<Row> pageTabRows()
{
    // Holds both Close Page-Tab and Close Section View. For the preview pane BuildPageMenu takes
    // one of them out by the page index; the list pane keeps both.
    return { { 0, "New Page-Tab", { { ID_NEW_BLANK_PAGE_TAB, "Blank" }, { ID_NEW_HOME_PAGE_TAB, "Home" }, { ID_NEW_CURRENT_PAGE_TAB, "Current" } } },
        { 0, "Select Page-Tab", { { ID_SELECT_PAGE_TAB_DUMMY, "Select Page-Tab Dummy" } } },
        { ID_LOCK_PAGE_TAB, "Page-Tab Locked" }, separator,
        { ID_WEB_STOP, "Stop" }, { ID_WEB_REFRESH, "Refresh" }, { ID_CLEAR_PAGE_TAB, "Clear" }, separator,
        { ID_VIEW_PAGE_TABS, "Page-Tabs Show/Hide" }, { ID_PAGE_TABS_ENABLE_DISABLE, "Page-Tabs Enable/Disable" }, separator,
        { 0, "Add As", { { ID_ADD_PAGE_TAB_AS_VELUNOR_BOOKMARK_FOLDER, "Velunor Bookmark Folder" }, { ID_ADD_PAGE_TAB_AS_CABINET_SECTION, "Velunor Desktop Section" } } },
        separator,
        { 0, "Close All", { { ID_CLOSE_ALL_PAGE_TABS, "Close All Page-Tabs" }, { ID_CLOSE_ALL_PAGE_TABS_KEEP_CURRENT, "Close All Page-Tabs - Keep Current" },
            { ID_CLOSE_ALL_PAGE_TABS_SHOW_LIST, "Close All Page-Tabs - Show List" }, separator,
            { ID_CLOSE_ALL_PAGE_TABS_IN_DRAWER, "Close All Page-Tabs In Drawer" }, { ID_CLOSE_ALL_PAGE_TABS_IN_PANEL, "Close All Page-Tabs In Panel" } } },
        { ID_CLOSE_PAGE_TAB, "Close Page-Tab" }, { ID_CLOSE_SECTION_VIEW, "Close Section View" }, separator,
        { ID_DESKTOP_SEARCH, "Desktop &Search" } };
}

std::vector<Row> previewRows()
{
    return { { ID_VIEW_FILE, "View File" }, { ID_CLEAR_PREVIEWER, "Clear Previewer" }, separator,
        { 0, "Select S&tate", { { ID_SELECT_STATE_DUMMY, "Dummy State ID" } } } };
}
// clang-format on

void addRows(Menu *menu, const std::vector<Row> &rows)
{
    for (const Row &r : rows) {
        // Tested before the id, because sub-menu rows have id 0 as well and would otherwise turn
        // into separators.
        if (!r.sub.empty()) {
            auto sub = std::make_unique<Menu>();
            // The sub-menu is filled by recursion before it is moved into its parent, so templates
            // can be nested to any depth.
            addRows(sub.get(), r.sub);
            menu->append(mf::POPUP, 0, QString::fromUtf8(r.text), std::move(sub));
        } else if (r.id == 0) {
            menu->appendSeparator();
        } else {
            menu->append(mf::STRING, r.id, QString::fromUtf8(r.text));
        }
    }
}

// Submenu `position` of menu 582 (plain) or 849 (extended).
void buildSubmenu(Menu *menu, int position, bool extended)
{
    // The menu may hold items from an earlier use; they go first, since addRows only appends.
    menu->clear();
    switch (position) {
    case 0:
        addRows(menu, sectionTabRows());
        break;
    case 1:
        addRows(menu, drawerTabRows());
        break;
    case 2:
        addRows(menu, backgroundRows(extended));
        // Returns instead of breaking out, as backgroundRows has already placed the extended rows
        // in its Select sub-menu. Falling to the end would show them twice.
        return;
    default:
        addRows(menu, previewRows());
        break;
    }
    if (extended)
        addRows(menu, extendedRows());
}

QString itemText(const CZRO_BaseObject *object)
{
    // The display name comes first, the plain name when that is empty. Ampersands are doubled
    // because a menu reads a single one as a shortcut mark: "R&D" must be given as "R&&D" to show
    // as typed.
    QString text = object->GetDisplayName();
    if (text.isEmpty())
        text = object->GetName();
    return DoubleAmpersands(text);
}

// A generated item: bound to its object and showing its image.
void appendObjectItem(
    Menu *menu, pf::u32 flags, unsigned id, const CZRO_BaseObject *object, std::unique_ptr<Menu> sub = {})
{
    menu->append(flags, id, itemText(object), std::move(sub));
    // The item just appended is the last one, at count() - 1. It is looked up again because append
    // takes no object or image.
    Menu::Item *item = menu->itemAt(menu->count() - 1);
    item->object = object->objectGuid().toGuid();
    item->image = object->GetIconGuid().toGuid();
}

// A limited list: ids first, first + 1, ... while they stay below end - 1.
bool fits(unsigned id, unsigned end)
{
    // With first 100 and end 103, ids 100 and 101 fit, but 102 does not, since 103 < 103 is false.
    // Callers pass a range's LAST id as end, so the last two ids of a range stay unused by the
    // generated lists.
    return id + 1 < end;
}

} // namespace

// Fills the menu and notes in m_menu what was clicked, for the lists and commands that follow. It
// can return false after m_menu.pane is already written; ShowPanelMenu then resets the whole
// context.
bool CPanelMenus::BuildPanelMenu(int pane, int hitKind, int index, Menu *menu)
{
    IPanelCommandHost *h = m_app.host();
    if (!menu || (h && h->isBlocked()))
        return false;
    // Pane 0 stands for the active pane. The resolved value goes into m_menu.pane, where
    // ShowPanelMenu reads it back.
    if (pane == 0)
        pane = m_app.m_activePane;
    const bool extended = h && h->extendedMenuSetting() > 0;
    // The 0x1000 bit is dropped before the choice, so 0x1004 is handled like 4. ShowPanelMenu
    // masks the same bit, and the two must agree.
    const int kind = hitKind & ~0x1000;
    int position = -1;
    m_app.m_menu.pane = pane;
    switch (kind) {
    case 1: {
        CZRO_CabinetManager *cabinets = h ? h->cabinets() : nullptr;
        const int count = cabinets ? int(cabinets->children().size()) : 0;
        // An index of -1 passes this test and means that no particular cabinet was hit. With no
        // cabinets the count is 0, so index 0 is refused while -1 still gets a menu.
        if (index >= count)
            return false;
        // The positions are those of buildSubmenu: 3 gives the preview rows, 2 the background
        // rows.
        position = pane == CZR_Panel::PreviewPane ? 3 : 2;
        m_app.m_menu.cabinetIndex = index;
        buildSubmenu(menu, position, extended);
        // Without a particular cabinet there is nothing for this command to customize.
        if (index == -1)
            menu->deleteCommand(ID_CUSTOMIZE_CABINET);
        break;
    }
    case 2: {
        if (!m_app.m_cabinet || index < 0 || index >= int(m_app.m_cabinet->children().size()))
            return false;
        position = 1;
        m_app.m_menu.drawerIndex = index;
        buildSubmenu(menu, position, extended);
        Menu *holder = nullptr;
        int at = -1;
        // The drawer index travels in the id, because FillPlaceholder is given nothing else to go
        // by. For drawer 2 the dummy becomes ID_SECTIONS_PLACEHOLDER_FIRST + 2, which leads to
        // FillSectionsMenu with drawerIndex 2; the unchanged dummy would give -1, the current
        // drawer.
        if (menu->findCommand(ID_SECTION_IN_DRAWER_DUMMY, &holder, &at))
            holder->setCommandId(at, ID_SECTIONS_PLACEHOLDER_FIRST + unsigned(index));
        break;
    }
    case 4: {
        // Section tabs are counted within the current drawer's row, so index is a position in that
        // row and not in the whole cabinet.
        const int row = m_app.m_treeTabs->CurRow();
        if (index < 0 || index >= m_app.m_treeTabs->TabCount(row))
            return false;
        position = 0;
        buildSubmenu(menu, position, extended);
        const CZR_PanelView *view = m_app.m_treeTabs->TabView(row, index);
        // A missing view, section or link ends up as type 0, which takes the branch for ordinary
        // links below.
        const CZR_Link *link = view && view->section() ? view->section()->link() : nullptr;
        const pf::u32 type = link ? link->kind() : 0;
        // A link with one of these three kind bits keeps the RSS properties item and loses the
        // link properties item; any other link has it the other way round.
        if (type & (0x8000 | 0x10000 | 0x20000)) {
            menu->deleteCommand(ID_SHOW_LINK_PROPERTIES);
        } else {
            menu->deleteCommand(ID_SHOW_RSS_PROPERTIES);
            // Sending RSS links also stays for other links when one of the low four bits of the
            // folder value is set. A value of 0x14 keeps the item, 0x10 removes it.
            if (!link || (link->QueryFolderValue() & 0xF) == 0)
                menu->deleteCommand(ID_SEND_RSS_LINKS);
        }
        m_app.m_menu.sectionIndex = index;
        break;
    }
    // These hits share the menus of kind 1, but the index is stored without a range check and the
    // Customize Cabinet item stays even for -1.
    case 8:
    case 16:
    case 32:
    case 64:
    case 256:
    case 512:
    case 1024:
    case 2048:
        position = pane == CZR_Panel::PreviewPane ? 3 : 2;
        m_app.m_menu.cabinetIndex = index;
        buildSubmenu(menu, position, extended);
        break;
    default:
        // Takes back the pane written before the switch, since an unknown hit kind leaves no menu
        // to go with it.
        m_app.m_menu.pane = 0;
        return false;
    }
    // At most one restore item is added, and a deleted section comes before a deleted drawer. The
    // drawer's item shows once the cabinet reports no section to restore.
    if (m_app.m_cabinet && m_app.m_cabinet->CanRestoreSection()) {
        menu->appendSeparator();
        menu->append(mf::STRING, ID_RESTORE_DELETED_SECTION, QStringLiteral("Restore Deleted Section"));
    } else if (m_app.m_cabinet && m_app.m_cabinet->CanRestoreDrawer()) {
        menu->appendSeparator();
        menu->append(mf::STRING, ID_RESTORE_DELETED_DRAWER, QStringLiteral("Restore Deleted Drawer"));
    }
    return true;
}

bool CZR_PanelApp::ShowPanelMenu(int pane, int hitKind, int index, int x, int y)
{
    IPanelCommandHost *h = host();
    Menu menu;
    // The host is tested first because it shows the menu. On failure the context is cleared so
    // that no later command acts on a half-written one.
    if (!h || !m_menus.BuildPanelMenu(pane, hitKind, index, &menu)) {
        m_menu = CZR_Panel::MenuContext {};
        return false;
    }
    if ((hitKind & ~0x1000) == 1)
        h->addDesktopItems(&menu, x, y);
    // Passes m_menu.pane and not the pane argument, which may still be 0 for the active pane.
    h->showPopupMenu(menu, x, y, m_menu.pane);
    return true;
}

bool CPanelMenus::BuildPageMenu(int pane, int index, Menu *menu)
{
    IPanelCommandHost *h = m_app.host();
    if (!menu || (h && h->isBlocked()) || (pane != CZR_Panel::ListPane && pane != CZR_Panel::PreviewPane))
        return false;
    // The old context is dropped completely, so a cabinet, drawer or section index left by an
    // earlier panel menu does not carry over into the page commands.
    m_app.m_menu = CZR_Panel::MenuContext {};
    m_app.m_menu.pane = pane;
    m_app.m_menu.pageIndex = index;
    menu->clear();
    addRows(menu, pageTabRows());
    // In the preview pane, page 0 keeps Close Section View and the other pages keep Close
    // Page-Tab. For index 2, Close Section View is deleted.
    if (pane == CZR_Panel::PreviewPane)
        menu->deleteCommand(index != 0 ? ID_CLOSE_SECTION_VIEW : ID_CLOSE_PAGE_TAB);
    // The pages of the pane, to choose from.
    for (int i = 0; i < menu->count(); ++i) {
        // Items that are commands or separators have no sub-menu, hence the null test. The list is
        // recognised by its single dummy item, so the search does not depend on where the template
        // puts it.
        Menu *sub = menu->itemAt(i)->subMenu.get();
        if (sub && sub->count() == 1 && sub->itemAt(0)->id == ID_SELECT_PAGE_TAB_DUMMY) {
            FillPagesMenu(sub, ID_PAGE_TAB_FIRST);
            break;
        }
    }
    return true;
}

bool CZR_PanelApp::ShowPageMenu(int pane, int index, int x, int y)
{
    IPanelCommandHost *h = host();
    Menu menu;
    if (!h || !m_menus.BuildPageMenu(pane, index, &menu)) {
        m_menu = CZR_Panel::MenuContext {};
        return false;
    }
    h->showPopupMenu(menu, x, y, pane);
    return true;
}

bool CZR_PanelApp::ShowContextMenuAt(QWidget *window, int x, int y)
{
    IPanelCommandHost *h = host();
    if (h && h->isBlocked())
        return false;
    // With the preview pane active, the keyboard request brings up the list pane's menu. Here the
    // result is that of ShowPanelMenu, so it can be false.
    if (!window) {
        if (!m_activePane)
            return false;
        // The keyboard request: the active pane's frame at its corner.
        return ShowPanelMenu(m_activePane == TreePane ? TreePane : ListPane, 1, -1, x, y);
    }
    const int pane = window == GetViewWindow(0) ? TreePane
        : window == GetViewWindow(1)            ? ListPane
        : window == GetViewWindow(2)            ? PreviewPane
                                                : 0;
    // A window that is none of the three views counts as handled, without a menu. For the views
    // too the result is true, whether or not ShowPanelMenu brought one up.
    if (!pane)
        return true;
    ShowPanelMenu(pane, 1, -1, x, y);
    return true;
}

// ---- generated lists

void CZR_PanelApp::FillDrawersMenu(Menu *menu, unsigned first, unsigned end)
{
    if (!menu)
        return;
    menu->clear();
    // Without a cabinet the list stays empty; the dummy item has already been cleared away.
    const int count = m_cabinet ? int(m_cabinet->children().size()) : 0;
    for (int i = 0; i < count && fits(first + unsigned(i), end); ++i) {
        const unsigned id = first + unsigned(i);
        appendObjectItem(menu, mf::STRING | (i == m_treeTabs->CurRow() ? mf::CHECKED : 0), id,
            m_cabinet->children()[size_t(i)]);
        // The host is told of every id given to a drawer here, as the section, cabinet, filter and
        // page lists do for theirs.
        m_menus.knowCommand(id);
    }
}

void CZR_PanelApp::FillSectionsMenu(Menu *menu, unsigned first, unsigned end, int drawerIndex)
{
    if (!menu)
        return;
    menu->clear();
    // The range starting at ID_SECTION_FIRST belongs to the panel's own cabinet, so another
    // cabinet remembered from an earlier list is forgotten. For the other range m_menu.cabinet
    // must already be set by FillDrawerSectionsMenu.
    if (first == ID_SECTION_FIRST)
        m_menu.cabinet = nullptr;
    CZRO_Cabinet *cabinet = m_menu.cabinet ? m_menu.cabinet : m_cabinet;
    if (drawerIndex == -1)
        drawerIndex = m_treeTabs->CurRow();
    const CZRO_Drawer *drawer = cabinet ? cabinet->drawerAt(drawerIndex) : nullptr;
    if (!drawer)
        return;
    // Section ids run through the whole cabinet, not through one drawer. If drawers 0 and 1 hold 3
    // and 5 sections, those of drawer 2 start at first + 8. The handler of these ids has to count
    // the same way.
    for (int d = 0; d < drawerIndex; ++d)
        first += unsigned(cabinet->children()[size_t(d)]->children().size());
    const auto &sections = drawer->children();
    // The tree tabs show the panel's own cabinet. For another cabinet the same indexes would name
    // unrelated tabs, so nothing is checked or greyed there.
    const bool own = cabinet == m_cabinet;
    const bool ownCurrent = own && drawerIndex == m_treeTabs->CurRow();
    for (int i = 0; i < int(sections.size()); ++i) {
        const unsigned id = first + unsigned(i);
        // Ids only rise from here, so the first one that does not fit ends the list.
        if (!fits(id, end))
            break;
        const bool current = ownCurrent && i == m_treeTabs->CurTab();
        // A section found unavailable has its tab greyed: its item too.
        const bool unavailable = own && !m_treeTabs->IsTabEnabled(drawerIndex, i);
        appendObjectItem(menu, mf::STRING | (current ? mf::CHECKED : 0) | (unavailable ? mf::GRAYED : 0), id,
            sections[size_t(i)]);
        m_menus.knowCommand(id);
    }
}

void CPanelMenus::FillDrawerSectionsMenu(Menu *menu, unsigned first, unsigned end, CZRO_Cabinet *cabinet)
{
    if (!menu)
        return;
    menu->clear();
    // Remembered for the next level: when one of the drawers below opens, FillSectionsMenu reads
    // the cabinet from here. Null stands for the panel's own cabinet in both methods.
    m_app.m_menu.cabinet = cabinet;
    CZRO_Cabinet *shown = cabinet ? cabinet : m_app.m_cabinet;
    const int count = shown ? int(shown->children().size()) : 0;
    for (int i = 0; i < count && fits(first + unsigned(i), end); ++i) {
        // Each drawer opens a sub-menu with one dummy whose id carries the drawer index. Two
        // ranges tell own drawers from another cabinet's: drawer 3 of another cabinet gets
        // ID_OTHER_SECTIONS_PLACEHOLDER_FIRST + 3, which FillPlaceholder turns back into index 3.
        auto sub = std::make_unique<Menu>();
        sub->append(mf::STRING,
            (cabinet ? ID_OTHER_SECTIONS_PLACEHOLDER_FIRST : ID_SECTIONS_PLACEHOLDER_FIRST) + unsigned(i),
            QStringLiteral("Section in Drawer Dummy"));
        appendObjectItem(menu, mf::POPUP, first + unsigned(i), shown->children()[size_t(i)], std::move(sub));
        knowCommand(first + unsigned(i));
    }
}

void CZR_PanelApp::FillCabinetsMenu(Menu *menu, unsigned first, unsigned end, bool flat)
{
    if (!menu)
        return;
    menu->clear();
    IPanelCommandHost *h = host();
    CZRO_CabinetManager *cabinets = h ? h->cabinets() : nullptr;
    const int count = cabinets ? int(cabinets->children().size()) : 0;
    for (int i = 0; i < count && fits(first + unsigned(i), end); ++i) {
        const CZRO_BaseObject *cabinet = cabinets->children()[size_t(i)];
        const pf::u32 checked = cabinet == m_cabinet ? mf::CHECKED : 0;
        m_menus.knowCommand(first + unsigned(i));
        // The flat form makes each cabinet a plain command. Otherwise it becomes a sub-menu of its
        // drawers, which is filled when it opens.
        if (flat) {
            appendObjectItem(menu, mf::STRING | checked, first + unsigned(i), cabinet);
            continue;
        }
        auto sub = std::make_unique<Menu>();
        // The id carries the cabinet's position, which FillPlaceholder uses to find the cabinet
        // again through the cabinet manager.
        sub->append(mf::STRING, ID_DRAWERS_PLACEHOLDER_FIRST + unsigned(i),
            QStringLiteral("Drawer in Cabinet Dummy"));
        appendObjectItem(menu, mf::POPUP | checked, first + unsigned(i), cabinet, std::move(sub));
    }
    // The separator and the two commands below follow even when there are no cabinets, so a new
    // one can be made from an empty list.
    menu->appendSeparator();
    for (const unsigned id : { ID_NEW_CABINET, ID_DUZEVED_ORUZOZA }) {
        // The host's text for the command is preferred; the built-in wording steps in when there
        // is no host or its text is empty.
        QString text = h ? h->commandText(id) : QString();
        if (text.isEmpty())
            text
                = id == ID_NEW_CABINET ? QStringLiteral("New Cabinet") : QStringLiteral("Cabinet Manager...");
        menu->append(mf::STRING, id, text);
    }
}

void CZR_PanelApp::FillFiltersMenu(Menu *menu, unsigned first)
{
    if (!menu)
        return;
    menu->clear();
    // One greyed item takes the place of the list, so the sub-menu does not open empty.
    auto inactive
        = [&] { menu->append(mf::STRING | mf::GRAYED, first, pf::StringTable::text(IDS_FILTERS_INACTIVE)); };
    CZRO_FilterManager *manager = m_filters.filterManager();
    // Filters apply to the list pane's active view, so without one, or in quick filter mode, there
    // is nothing to choose.
    if (!manager || !m_listPaneUsed || !m_activeView || m_settings.quickFilterMode) {
        inactive();
        return;
    }
    const bool on = m_settings.filtersEnabled != 0;
    if (CZRO_FilterGroup *group = manager->FindGroup(m_settings.filterGroupGuid)) {
        // The filter bar's tab decides which item is checked; without a bar it is the position of
        // the filter from the settings.
        const int current = m_filters.filterBar() ? m_filters.filterBar()->currentTab()
                                                  : group->IndexOfFilter(m_settings.filterGuid);
        for (int i = 0; i < group->filterCount(); ++i)
            if (const CZRO_Filter *filter = group->GetFilter(i)) {
                // The id follows the position in the group, not the number of items shown. If
                // position 3 has no filter, the one at position 4 still gets first + 4.
                appendObjectItem(menu, mf::STRING | (on ? 0 : mf::GRAYED) | (i == current ? mf::CHECKED : 0),
                    first + unsigned(i), filter);
                m_menus.knowCommand(first + unsigned(i));
            }
        // Reached with no items when the group is empty or gives no filter at any position.
        if (menu->count() == 0)
            inactive();
        return;
    }
    const CZRO_Filter *filter = manager->FindFilter(m_settings.filterGuid);
    if (!filter) {
        inactive();
        return;
    }
    appendObjectItem(menu, mf::STRING | mf::CHECKED | (on ? mf::GRAYED : 0), first, filter);
    m_menus.knowCommand(first);
}

void CPanelMenus::FillPagesMenu(Menu *menu, unsigned first)
{
    if (!menu)
        return;
    menu->clear();
    const int pane = contextPane();
    // The preview pane's list is a member and exists at all times, while the list pane has pages
    // only when there is a page view; without one the pointer is null.
    const PageList *pages = pane == CZR_Panel::PreviewPane ? &m_app.m_previewPages
        : m_app.m_pageView                                 ? &m_app.m_pageView->pages()
                                                           : nullptr;
    const IPageBar *bar = pane == CZR_Panel::PreviewPane ? m_app.m_previewPageBar : m_app.m_listPageBar;
    // Without a page bar the preview pane falls back on its own record of the current page. The
    // list pane has no such fallback, and -1 leaves every item unchecked.
    const int current = bar              ? bar->currentIndex()
        : pane == CZR_Panel::PreviewPane ? m_app.m_currentPreviewPage
                                         : -1;
    if (!pages || pages->empty()) {
        menu->append(mf::STRING | mf::GRAYED, first, pf::StringTable::text(IDS_EMPTY));
        return;
    }
    for (std::size_t i = 0; i < pages->size(); ++i) {
        // An untitled page still needs an item that can be seen and chosen, so it shows the text
        // for empty.
        QString title = DoubleAmpersands((*pages)[i]->title);
        if (title.isEmpty())
            title = pf::StringTable::text(IDS_EMPTY);
        menu->append(mf::STRING | (int(i) == current ? mf::CHECKED : 0), first + unsigned(i), title);
        knowCommand(first + unsigned(i));
    }
}

void CZR_PanelApp::FillLoginMenu(Menu *menu, unsigned first, bool logout)
{
    if (!menu)
        return;
    IPanelCommandHost *h = host();
    // The caller supplies first and this line supplies last, so first has to come from the range
    // that logout names. FillPlaceholder picks both from the same dummy id.
    const unsigned last = logout ? kLastLogoutCommand : kLastLoginCommand;
    if (h && h->fillLoginMenu(menu, first, last, logout))
        return;
    // A desktop without a login store.
    menu->clear();
    menu->append(mf::STRING | mf::GRAYED, first, pf::StringTable::text(IDS_LOGIN_MANAGER_NOT_ACTIVE));
}

bool CPanelWebCommands::PlayLinkLogin(const QUuid &login, IPreviewer *previewer)
{
    IPanelCommandHost *h = m_app.host();
    // Each condition guards the call behind it: a missing host, a null login id or no previewer
    // gives false without anything being played.
    return h && !login.isNull() && previewer && h->playLogin(login, previewer);
}

// Forward entries keep their order. Back entries are each put on top, with falling ids: for A, B,
// C the menu reads C, B, A and the ids are FIRST, FIRST + 1, FIRST + 2 from the top. Either way
// the top item is one step away, and historyKind tells the command which direction was opened.
void CPanelMenus::FillHistoryMenu(Menu *menu, bool back, const QStringList &entries)
{
    if (!menu)
        return;
    menu->clear();
    m_app.m_menu.historyKind = back ? 1 : 2;
    // The ids up to the encodings' first: steps from 1 to 256.
    constexpr unsigned kMostSteps = ID_HISTORY_STEP_LAST - ID_HISTORY_STEP_FIRST + 1;
    const unsigned count = std::min(unsigned(entries.size()), kMostSteps);
    for (unsigned i = 0; i < count; ++i) {
        const QString text = DoubleAmpersands(entries[int(i)]);
        if (back)
            menu->insert(0, mf::STRING, ID_HISTORY_STEP_FIRST - 1 + count - i, text);
        else
            menu->append(mf::STRING, ID_HISTORY_STEP_FIRST + i, text);
    }
}

void CPanelMenus::AppendAddAsSectionItem(Menu *menu, unsigned id, bool separator)
{
    if (!menu)
        return;
    // The bool parameter, which hides the Row constant of the same name in this method.
    if (separator)
        menu->appendSeparator();
    IPanelCommandHost *h = m_app.host();
    // Without a host nothing forbids editing, so the item stays enabled. A refusal greys the item
    // instead of leaving it out.
    const bool allowed = !h || h->desktopEditingAllowed();
    menu->append(mf::STRING | (allowed ? 0 : mf::GRAYED), id, QStringLiteral("&Add as Section"));
    knowCommand(id);
}

void CPanelMenus::knowCommand(unsigned id)
{
    if (IPanelCommandHost *h = m_app.host())
        h->knowMenuCommand(id);
}

// Turns a dummy's id into the list it stands for and returns true when it knows the id, even if
// the list came out empty. For false the menu is untouched. Lists nest by one dummy leading to the
// next: cabinets, then drawers, then sections.
bool CPanelMenus::FillPlaceholder(Menu *menu, unsigned id)
{
    IPanelCommandHost *h = m_app.host();
    auto cabinetAt = [h](unsigned index) -> CZRO_Cabinet * {
        CZRO_CabinetManager *cabinets = h ? h->cabinets() : nullptr;
        return cabinets ? static_cast<CZRO_Cabinet *>(cabinets->GetChildAt(int(index))) : nullptr;
    };
    if (id == ID_CABINET_DUMMY)
        m_app.FillCabinetsMenu(menu, ID_CABINET_FIRST, ID_CABINET_LAST, true);
    else if (id == ID_OTHER_CABINET_DUMMY)
        m_app.FillCabinetsMenu(menu, ID_OTHER_CABINET_FIRST, ID_OTHER_CABINET_LAST, false);
    else if (id == ID_SELECT_DRAWER_DUMMY)
        m_app.FillDrawersMenu(menu, ID_DRAWER_FIRST, ID_DRAWER_LAST);
    else if (id == ID_SECTION_IN_CABINET_DUMMY)
        FillDrawerSectionsMenu(menu, ID_DRAWER_FIRST, ID_DRAWER_LAST, nullptr);
    else if (id == ID_SECTION_IN_DRAWER_DUMMY)
        m_app.FillSectionsMenu(menu, ID_SECTION_FIRST, ID_SECTION_LAST, -1);
    else if (id >= ID_SECTIONS_PLACEHOLDER_FIRST && id <= ID_SECTIONS_PLACEHOLDER_LAST)
        m_app.FillSectionsMenu(
            menu, ID_SECTION_FIRST, ID_SECTION_LAST, int(id - ID_SECTIONS_PLACEHOLDER_FIRST));
    else if (id >= ID_OTHER_SECTIONS_PLACEHOLDER_FIRST && id <= ID_OTHER_SECTIONS_PLACEHOLDER_LAST)
        m_app.FillSectionsMenu(menu, ID_OTHER_SECTION_FIRST, ID_OTHER_SECTION_LAST,
            int(id - ID_OTHER_SECTIONS_PLACEHOLDER_FIRST));
    else if (id >= ID_DRAWERS_PLACEHOLDER_FIRST && id <= ID_DRAWERS_PLACEHOLDER_LAST) {
        // Also stores the cabinet in m_menu, which the placeholders of the other cabinet's
        // sections depend on, since their ids name a drawer but no cabinet.
        FillDrawerSectionsMenu(
            menu, ID_OTHER_DRAWER_FIRST, ID_OTHER_DRAWER_LAST, cabinetAt(id - ID_DRAWERS_PLACEHOLDER_FIRST));
    } else if (id == ID_SELECT_FILTER_DUMMY)
        m_app.FillFiltersMenu(menu, ID_FILTER_FIRST);
    else if (id == ID_CHANGE_TO_FILTER_DUMMY)
        m_app.m_filters.FillFilterChoiceMenu(menu, ID_FILTER_CHOICE_FIRST, ID_FILTER_CHOICE_LAST);
    else if (id == ID_CHANGE_TO_FILTER_GROUP_DUMMY)
        m_app.m_filters.FillFilterGroupChoiceMenu(
            menu, ID_FILTER_GROUP_CHOICE_FIRST, ID_FILTER_GROUP_CHOICE_LAST);
    else if (id >= unsigned(ID_FILTER_GROUP_PLACEHOLDER_FIRST)
        && id <= unsigned(ID_FILTER_GROUP_PLACEHOLDER_FIRST) + CZRO_FilterManager::allFiltersIndex)
        m_app.m_filters.FillFilterGroupFiltersMenu(menu, ID_FILTER_CHOICE_FIRST, ID_FILTER_CHOICE_LAST,
            int(id - unsigned(ID_FILTER_GROUP_PLACEHOLDER_FIRST)));
    else if (id == ID_SELECT_PAGE_TAB_DUMMY)
        FillPagesMenu(menu, ID_PAGE_TAB_FIRST);
    else if (id == ID_LOGIN_DUMMY || id == ID_LOGOUT_DUMMY)
        m_app.FillLoginMenu(
            menu, id == ID_LOGIN_DUMMY ? kFirstLoginCommand : kFirstLogoutCommand, id == ID_LOGOUT_DUMMY);
    else
        return false;
    return true;
}

bool CPanelMenus::OnShowPopupMenu(pf::ui::Menu *)
{
    // The panel's pop-ups, the page-tab lists among them, fill through their
    // placeholders for the panel the command reaches (FillPlaceholder).
    return false;
}
