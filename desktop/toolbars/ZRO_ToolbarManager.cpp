/*
 * Builds the desktop's bars from the settings, answers their commands, fills their pop-up menus as
 * they open, and reads and writes the whole arrangement. CreateBars makes the bars anew; a load
 * calls it after the settings are read and before the stored layout is laid over the default bars.
 * OnShowPopupMenu replaces placeholder items by real lists, many of them from m_content. The bars
 * live in m_bars, while images, sizes, options and user tools sit in the shared BarKit. The frame
 * may be null and is tested before use.
 */
#include "desktop/toolbars/ZRO_ToolbarManager.h"

#include "commands/CommandIds.h"
#include "platform/shell/ItemIds.h"

#include "desktop/content/SkinSettings.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/bars/ToolbarLooks.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/IToolbarFrame.h"
#include "desktop/toolbars/MenuResources.h"
#include "desktop/toolbars/QXHLogoButton.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "desktop/toolbars/QXHToolBar.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "desktop/toolbars/QXHUserTool.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "desktop/toolbars/ToolbarOptions.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/WindowIds.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/Look.h"
#include "platform/ui/bars/Rebar.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcToolbars, "vr.desktop.toolbars.manager")

using namespace pf::ui;
using pf::commandSubString;
using pf::loadString;

namespace {

// Both pointers are borrowed. The manager made last is the current one, and the destructor clears
// g_current only if it still names the manager that goes, so a successor made earlier stays
// current.
CZRO_ToolbarManager *g_current = nullptr;
IToolbarFrame *g_frame = nullptr;

// The default list that ResetBasicCommands copies. Serialize ends the stored list with a 0, so 0
// must not stand among these ids.
const unsigned kBasicCommands[] = { ID_BAR_GO_BUTTON, ID_ABOUT_VELUNOR_DESKTOP, ID_TIP_OF_THE_DAY,
    ID_ADD_POPUP_FILTER, ID_BAR_ADDRESS, ID_DESKTOP_BACK, ID_CLEAR_PAGE_TAB, ID_CLOSE_ALL_PAGE_TABS,
    ID_CLOSE_ALL_PAGE_TABS_KEEP_CURRENT, ID_CLOSE_ALL_PAGE_TABS_SHOW_LIST, ID_CLOSE_ALL_PAGE_TABS_IN_DRAWER,
    ID_CLOSE_ALL_PAGE_TABS_IN_PANEL, ID_CLOSE_SECTION_VIEW, ID_CLOSE_SECTION_VIEWS_SHOW_LIST,
    ID_CLOSE_PAGE_TAB, ID_BAR_COMMANDS, ID_BAR_DRAWER, ID_VIEW_DRAWERS, ID_CUSTOMIZE_COMMANDS,
    ID_CUSTOMIZE_CURRENT_DESKTOP, ID_CUSTOMIZE_DESKTOP_SETTINGS, ID_DESKTOP_MANAGER,
    ID_ENABLE_DISABLE_POPUP_KILLER, ID_EXIT_VELUNOR_DESKTOP, ID_EXPORT_WIZARD, ID_FILTERS, ID_BAR_FILTERS,
    ID_FIND_FILES_OR_FOLDERS, ID_DESKTOP_FORWARD, ID_IMPORT_WIZARD, ID_LOAD_DESKTOP, ID_BAR_MENU_BAR,
    ID_BAR_NAVIGATION_MINIBAR, ID_BAR_NAVIGATION, ID_NEW_BLANK_PAGE_TAB, ID_NEW_DRAWER, ID_NEW_DESKTOP,
    ID_NEW_SECTION, ID_NEW_CABINET, ID_NEW_WEB_POPUP_WINDOW, ID_BAR_SECTION, ID_VIEW_SECTIONS,
    ID_VELUNOR_DESKTOP_HELP, ID_POPUP_MANAGER, ID_BAR_CABINET, ID_REFRESH_SECTION_VIEW, ID_REFRESH_TV_LV,
    ID_REFRESH_TV_LV_IN_BOTH_PANEL, ID_SAVE_DESKTOP, ID_SAVE_DESKTOP_AS, ID_STATE_MANAGER, ID_BAR_STATUS_BAR,
    ID_BAR_LABELS, ID_TOOLBAR_MANAGER, ID_BAR_VIEWS, ID_BAR_WEB_BROWSER, ID_PAGE_TABS_ENABLE_DISABLE,
    ID_VIEW_PAGE_TABS };

// The string stored under a command's id holds several parts. Here part 2 gives the text of menu
// items and part 3 the label of buttons.
QString commandPart(unsigned id, int part)
{
    return commandSubString(loadString(int(id)), part);
}

// A plain button with the command's image and label (part 3).
std::unique_ptr<ToolbarButton> plainButton(unsigned id, bool label)
{
    auto b
        = std::make_unique<CQXHToolbarButton>(id, BarKit::instance().images.imageOf(id), commandPart(id, 3));
    b->m_showText = label;
    return b;
}

// A menu button whose pop-up holds one placeholder item.
std::unique_ptr<ToolbarButton> placeholderButton(unsigned id, unsigned placeholder, const QString &text)
{
    Menu popup;
    popup.append(mf::STRING, placeholder, text);
    auto b = std::make_unique<CQXHToolbarMenuButton>(
        id, &popup, BarKit::instance().images.imageOf(id), commandPart(id, 3));
    return b;
}

bool isUserToolbarId(int id)
{
    return id >= CZRO_ToolbarManager::idFirstUserToolbar && id <= CZRO_ToolbarManager::idLastUserToolbar;
}

// A bar's record behind its length, so a reader that knows no such bar
// skips it.
void writeBlob(pf::Archive &ar, const std::function<void(pf::Archive &)> &write)
{
    // The inner archive is closed and gone before the bytes are taken, so the length written in
    // front counts the finished record.
    pf::MemFile file;
    {
        pf::Archive inner(&file, pf::Archive::store);
        write(inner);
        inner.Close();
    }
    const QByteArrayView bytes = file.data();
    ar << pf::u32(bytes.size());
    ar.Write(bytes.data(), pf::u32(bytes.size()));
}

QByteArray readBlob(pf::Archive &ar)
{
    pf::u32 size = 0;
    ar >> size;
    // The length comes from the record itself, so it is checked before that many bytes are read.
    ar.requireBytes(size, 1);
    return ar.readBytes(size);
}

// The reader works on its own bytes. If it takes fewer than there are, the outer archive still
// stands right behind the blob.
void readInto(const QByteArray &bytes, const std::function<void(pf::Archive &)> &read)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive inner(&file, pf::Archive::load);
    read(inner);
}

// An object bar holds its disabled label first.
void startObjectBar(ToolBar *bar, int labelText)
{
    // Old buttons go first, so a bar that is filled again does not gather them. The label has
    // command 0 and no image, and its disabled style keeps it from acting as a button.
    bar->RemoveAllButtons(false);
    auto label = std::make_unique<CQXHToolbarButton>(0, -1, loadString(labelText));
    label->m_showText = true;
    label->m_showImage = false;
    label->m_style |= buttonstyle::disabled;
    bar->InsertButton(std::move(label));
}

// A menu button per object whose pop-up is the object's placeholder; the
// commands end with their range.
void addObjectMenuButtons(ToolBar *bar, const std::vector<IToolbarContent::Object> &objects, unsigned first,
    unsigned last, unsigned placeholder)
{
    Menu popup;
    popup.append(mf::STRING, placeholder, QStringLiteral("Sections Dummy Item"));
    // The range counts both ends: first 100 and last 109 hold 10 commands, so of 12 objects the
    // last two get no button.
    const size_t n = std::min(objects.size(), size_t(last - first + 1));
    for (size_t i = 0; i < n; ++i) {
        // One pop-up serves the whole loop; its single item is renumbered before a button is built
        // from it. Object 2 gets the command first + 2 and the placeholder + 2, which keeps the
        // two numbers in step.
        popup.setCommandId(0, placeholder + unsigned(i));
        MenuItemRecord record;
        record.id = first + unsigned(i);
        record.popup = &popup;
        record.icon = objects[i].icon;
        // A single ampersand in a menu text marks the access key, so those in an object's name are
        // doubled to show as typed.
        record.text = DoubleAmpersands(objects[i].name);
        record.showText = true;
        auto b = std::make_unique<CQXHToolbarMenuButton>();
        b->ConstructFromItem(record);
        bar->InsertButton(std::move(b));
    }
}

} // namespace

CZRO_ToolbarManager::CZRO_ToolbarManager(const DesktopServices &services)
    : CManagerObject(ObjectType::ToolbarManager, services)
{
    m_guidToolbarBackground = CZR_BMPManager::DefaultBitmapId();
    m_guidMenuBackground = CZR_BMPManager::DefaultBitmapId();
    m_nAddressWidth = 300;
    // ResetToDefaults does not set this value but hands it to the menu look through ApplyMenuLook,
    // so it must have its value before that call.
    m_nMenuBackgroundParam = 100;
    m_bToolbarUpdateDone = true;
    // The large icon option as it was when the manager was made or last read. Serialize writes
    // this value and not the option's present one.
    m_bKitLargeIconsAtBuild = BarKit::instance().options.largeIcons;
    if (!BarKit::instance().userTools())
        BarKit::instance().setUserToolsManager(std::make_unique<CQXHUserToolsManager>());
    // Set ahead of the reset and of managerCreated, so that code reached from either finds this
    // manager through current().
    g_current = this;
    ResetToDefaults(true);
    if (g_frame)
        g_frame->managerCreated(this);
}

CZRO_ToolbarManager::~CZRO_ToolbarManager()
{
    // The frame hears of the end while the bars still exist, so it can let go of them before the
    // lists that own them are cleared.
    if (g_frame)
        g_frame->managerDestroyed(this);
    if (m_bars.hasBars() && g_frame)
        g_frame->barsDestroyed(this);
    m_bars.m_userToolbars.clear();
    m_bars.m_ownedBars.clear();
    releaseBitmapUse(m_guidToolbarBackground);
    releaseBitmapUse(m_guidMenuBackground);
    if (g_current == this)
        g_current = nullptr;
}

CZRO_ToolbarManager *CZRO_ToolbarManager::current()
{
    return g_current;
}

void CZRO_ToolbarManager::setFrame(IToolbarFrame *frame)
{
    g_frame = frame;
}

IToolbarFrame *CZRO_ToolbarManager::frame()
{
    return g_frame;
}

void CZRO_ToolbarManager::Clear(CProgressSink *progress)
{
    clearChildren(progress);
}

int CZRO_ToolbarManager::CountBitmapUsers(const CGuid &bitmap, int, int) const
{
    // The answer is 0, 1 or 2: a bitmap counts once as the toolbar background while that is
    // switched on, and once as the menu background under look 6. The sign of the look is ignored,
    // because a negative number is the same look with its notice still to come.
    int n = 0;
    if (m_bToolbarBackground && bitmap == m_guidToolbarBackground)
        ++n;
    if (std::abs(m_nMenuLook) == 6 && bitmap == m_guidMenuBackground)
        ++n;
    return n;
}

// With fromDesktop the manager gets the default bitmaps and look 7; without it, as DestroyBars
// calls it, the bitmap ids stay null and the look is 0.
void CZRO_ToolbarManager::ResetToDefaults(bool fromDesktop)
{
    m_bUseReBar = true;
    m_bShowGoButton = true;
    m_nAddressWidth = 380;
    m_bLargeImages = false;
    m_bHotImages = false;
    m_bToolbarBackground = false;
    // The use of the old bitmap is given back before its id is overwritten. A null id stands for
    // no bitmap and is passed over.
    if (!(m_guidToolbarBackground == CGuid())) {
        releaseBitmapUse(m_guidToolbarBackground);
        m_guidToolbarBackground = CGuid();
    }
    if (fromDesktop)
        m_guidToolbarBackground = addBitmapUse(CZR_BMPManager::DefaultBitmapId());
    m_nMenuLook = fromDesktop ? 7 : 0;
    ApplyMenuLook();
    if (!(m_guidMenuBackground == CGuid())) {
        releaseBitmapUse(m_guidMenuBackground);
        m_guidMenuBackground = CGuid();
    }
    if (fromDesktop)
        m_guidMenuBackground = addBitmapUse(CZR_BMPManager::DefaultBitmapId());
    m_bDrawerNoInstantSelect = false;
    m_bOpenFoldersInWindow = false;
    m_bCabinetNoInstantSelect = false;
    m_bUserCmdNoAutoSelect = false;
    m_bCheckSubfolderContent = false;
    m_bCabinetBarLabels = m_bDrawerBarLabels = m_bSectionBarLabels = false;
    ResetToolbarOptions();
    ResetBasicCommands(nullptr, false);
}

int CZRO_ToolbarManager::ResetBasicCommands(std::vector<unsigned> *list, bool confirm)
{
    // A reference to the shared warning switch, so a change that askQuestion makes to it lasts
    // beyond this call.
    bool &ask = CToolbarHooks::warnings().resetBasicCommands;
    if (confirm && ask
        && !m_customizing.askQuestion(IDS_RESET_BASIC_COMMANDS, loadString(IDS_RESET_BASIC_COMMANDS), ask,
            pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION))
        return 0;
    // A list handed in is reset in place of the manager's own, which then stays as it is. The
    // answer is 0 only when the question was refused.
    std::vector<unsigned> &target = list ? *list : m_lstBasicCommands;
    target.assign(std::begin(kBasicCommands), std::end(kBasicCommands));
    return 1;
}

void CZRO_ToolbarManager::ApplyMenuLook()
{
    const bool look2000 = Look::current().look2000();
    if (m_nMenuLook < 0) {
        // Shown once by the frame when the bars come up.
        m_lookNoticePending = true;
        // A look of -3 raises the notice and goes on as 3, so a second call finds a positive
        // number and does not raise it again.
        m_nMenuLook = -m_nMenuLook;
    }
    // A number above 9 leaves the current look in place, and so does a MakeLook that gives
    // nothing.
    if (m_nMenuLook < 0 || m_nMenuLook > 9)
        return;
    if (auto look
        = toolbarlooks::MakeLook(m_nMenuLook, m_guidMenuBackground, m_nMenuBackgroundParam, look2000))
        Look::setCurrent(std::move(look));
}

// Three ranges follow switches of the current manager and answer false without one. No command,
// command 0 and the history commands answer false; any other id answers true.
bool CZRO_ToolbarManager::IsPopupOnlyCommand(unsigned id)
{
    if (id == 0 || id == ToolbarButton::noCommand || IsHistoryMenuCommand(id))
        return false;
    const CZRO_ToolbarManager *m = g_current;
    if (id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast)
        return m && m->m_bUserCmdNoAutoSelect;
    if (id >= dynmenu::cabinetFirst && id <= dynmenu::cabinetLast)
        return m && m->m_bCabinetNoInstantSelect;
    if (id >= dynmenu::drawerFirst && id <= dynmenu::drawerLast)
        return m && m->m_bDrawerNoInstantSelect;
    return true;
}

// ---- building the bars

void CZRO_ToolbarManager::LoadCommandImages()
{
    m_commandButtons.LoadCommandImages();
}

void CZRO_ToolbarManager::SetBasicCommands()
{
    BarKit &kit = BarKit::instance();
    // The kit's usage records are dropped for the ids of the manager's own list, not for the
    // further ids added below.
    for (const unsigned id : m_lstBasicCommands)
        kit.usage.forget(id);
    std::vector<pf::u32> list(m_lstBasicCommands.begin(), m_lstBasicCommands.end());
    // Both ends are added: from 10 to 13 gives four ids. Calls that pass a last id minus 1
    // therefore leave that last id out.
    auto add = [&](unsigned from, unsigned to) {
        for (unsigned id = from; id <= to; ++id)
            list.push_back(id);
    };
    // Besides the chosen commands the kit gets ids of placeholder items, by which OnShowPopupMenu
    // finds what it has to fill.
    for (unsigned id : { ID_VIEW_LARGE_ICONS, ID_VIEW_SMALL_ICONS, ID_VIEW_LIST, ID_VIEW_DETAILS, ID_WEB_MODE,
             ID_WEB_BACK_DUMMY, ID_WEB_FORWARD_DUMMY, ID_ENCODING_DUMMY, ID_HISTORY_BACK_DUMMY,
             ID_HISTORY_FORWARD_DUMMY })
        list.push_back(id);
    add(ID_FIND_DUMMY, ID_VIEW_MODE_DUMMY);
    for (unsigned id : { ID_USER_COMMANDS_DUMMY, ID_SELECT_PAGE_TAB_DUMMY, ID_BOOKMARK_DUMMY })
        list.push_back(id);
    add(ID_DRAWERS_PLACEHOLDER_FIRST, ID_DRAWERS_PLACEHOLDER_LAST - 1);
    add(ID_OTHER_SECTIONS_PLACEHOLDER_FIRST, ID_OTHER_SECTIONS_PLACEHOLDER_LAST - 1);
    add(ID_FIND_SUBMENU, ID_CHANGE_TO_FILTER_GROUP_SUBMENU);
    list.push_back(ID_SELECT_PAGE_TAB_SUBMENU);
    add(ID_SYSTEM_FILE_ITEMS, ID_USER_COMMAND_ITEMS);
    add(ID_WEB_FILE_ITEMS, ID_WEB_TOOLS_ITEMS);
    for (unsigned id : { ID_VIEW_PAGE_TABS, ID_PAGE_TABS_ENABLE_DISABLE, 1, ID_OPEN_USER_MENU_ITEM,
             ID_SELECT_SKIN_SUBMENU, ID_LOGOUT_SUBMENU, ID_LOGIN_SUBMENU, ID_LOGOUT_DUMMY, ID_LOGIN_DUMMY })
        list.push_back(id);
    add(ID_CABINET_FIRST, ID_CABINET_LAST - 1);
    add(ID_DRAWER_FIRST, ID_DRAWER_LAST - 1);
    add(ID_SECTIONS_PLACEHOLDER_FIRST, ID_SECTIONS_PLACEHOLDER_LAST - 1);
    add(ID_RECORD_PLACEHOLDER_FIRST, ID_RECORD_PLACEHOLDER_LAST - 1);
    add(ID_USER_COMMAND_FIRST, ID_USER_COMMAND_LAST - 1);
    add(ID_USER_COMMAND_PLACEHOLDER_FIRST, ID_USER_COMMAND_PLACEHOLDER_LAST - 1);
    add(ID_WEB_BACK, ID_PREVIEWER_COMMAND_LAST - 1);
    add(ID_STATE_FIRST, ID_STATE_LAST - 1);
    add(ID_FILTER_GROUP_PLACEHOLDER_FIRST, ID_FILTER_GROUP_PLACEHOLDER_LAST - 1);
    add(ID_ENCODING_FIRST - 1, ID_ENCODING_LAST - 1);
    add(ID_PAGE_TAB_FIRST, ID_PAGE_TAB_LAST - 1);
    for (unsigned id : { ID_VIEW_ADDRESS_BAR, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR })
        list.push_back(id);
    kit.setBasicCommands(std::move(list));
}

// The bar belongs to m_ownedBars; the pointer handed back is borrowed and ends with that list's
// entry.
CQXHToolBar *CZRO_ToolbarManager::CreateToolBar(int controlId, int title)
{
    auto bar = std::make_unique<CQXHToolBar>();
    bar->setControlId(controlId);
    bar->setTitle(loadString(title));
    bar->m_bCanBeRestored = true;
    CQXHToolBar *raw = bar.get();
    m_bars.m_ownedBars.push_back(std::move(bar));
    return raw;
}

void CZRO_ToolbarManager::EnableToolbarCustomizeButton(ToolBar *bar)
{
    if (bar)
        bar->EnableCustomizeButton(true, ID_CUSTOMIZE_TOOLBARS, commandPart(ID_CUSTOMIZE_TOOLBARS, 2));
}

void CToolbarBarMaker::FillToolbar(int controlId)
{
    ToolBar *bar = m_manager.barSet().barById(controlId);
    if (!bar)
        return;
    // Cleared first, so the method can also put a bar that was changed back to its default
    // buttons. An id without a case below leaves the bar empty except for what
    // EnableToolbarCustomizeButton adds.
    bar->RemoveAllButtons(true);
    auto add = [bar](std::unique_ptr<ToolbarButton> b) { bar->InsertButton(std::move(b)); };
    switch (controlId) {
    case CZRO_ToolbarManager::idCommandsBar:
        for (unsigned id : { ID_NEW_MAIL, ID_SEND_LINK_BY_MAIL, ID_WEB_PRINT, ID_VIEW_CAPTIONS })
            add(plainButton(id, false));
        add(placeholderButton(
            ID_VIEW_TYPE, ID_VIEW_MODE_DUMMY, QStringLiteral("Change View Type Dummy Item")));
        add(plainButton(ID_NEW_FOLDER, false));
        add(plainButton(ID_PROPERTIES, false));
        bar->InsertSeparator();
        add(plainButton(ID_CLOSE_SECTION_VIEWS_SHOW_LIST, false));
        add(plainButton(ID_CLOSE_SECTION_VIEW, false));
        break;
    case CZRO_ToolbarManager::idFiltersBar:
        for (unsigned id : { ID_FILTERS, ID_FILTERS_ENABLE, ID_FILTERS_TOGGLE_MODE })
            add(plainButton(id, true));
        break;
    case CZRO_ToolbarManager::idNavigationBar:
        add(placeholderButton(ID_DESKTOP_BACK, ID_HISTORY_BACK_DUMMY, QStringLiteral("Back Dummy Item")));
        add(placeholderButton(
            ID_DESKTOP_FORWARD, ID_HISTORY_FORWARD_DUMMY, QStringLiteral("Forward Dummy Item")));
        add(plainButton(ID_FOLDER_UP, false));
        bar->InsertSeparator();
        add(plainButton(ID_DESKTOP_HOME, true));
        add(plainButton(ID_VELUNOR_BOOKMARK, false));
        add(plainButton(ID_WEB_HOME, false));
        break;
    // The braces give pageMenu a scope of its own: C++ does not let a later case label jump past
    // an initialised local. The menu must also live until the button is built, since internet
    // points into it.
    case CZRO_ToolbarManager::idNavigationMiniBar: {
        add(placeholderButton(
            ID_SELECT_CABINET_SUBMENU, ID_CABINET_DUMMY, QStringLiteral("Cabinet Dummy Item")));
        add(placeholderButton(
            ID_SELECT_STATE_SUBMENU, ID_SELECT_STATE_DUMMY, QStringLiteral("State Dummy Item")));
        add(plainButton(ID_VIEW_CAPTIONS, false));
        add(plainButton(ID_WEB_MODE, false));
        // The first pop-up of the context menu of the web pages ("Internet").
        const std::unique_ptr<Menu> pageMenu = menures::LoadMenuResource(menures::webPageMenu);
        const Menu *internet = pageMenu->subMenu(0);
        auto b = std::make_unique<CQXHToolbarMenuButton>(0, internet, -1, pageMenu->itemAt(0)->text);
        b->m_showText = true;
        add(std::move(b));
        break;
    }
    case CZRO_ToolbarManager::idViewsBar:
        for (unsigned id : { ID_VIEW_DRAWERS, ID_VIEW_SECTIONS, ID_VIEW_PAGE_TABS })
            add(plainButton(id, true));
        break;
    case CZRO_ToolbarManager::idWebBrowserBar:
        add(placeholderButton(ID_WEB_BACK, ID_WEB_BACK_DUMMY, QStringLiteral("WEB Back Dummy Item")));
        add(placeholderButton(
            ID_WEB_FORWARD, ID_WEB_FORWARD_DUMMY, QStringLiteral("WEB Forward Dummy Item")));
        for (unsigned id : { ID_WEB_STOP, ID_WEB_REFRESH, ID_DESKTOP_SEARCH, ID_WEB_SEARCH })
            add(plainButton(id, false));
        break;
    default:
        break;
    }
    m_manager.EnableToolbarCustomizeButton(bar);
    bar->AdjustLayout();
}

ToolBar *CToolbarBarMaker::makeObjectBar(int controlId, int title)
{
    // The Desktop Manager's content fills it (without one: the label only).
    auto bar = std::make_unique<CQXHToolBar>();
    bar->setControlId(controlId);
    bar->setTitle(loadString(title));
    // Starts hidden, in line with the HIDDEN style that buildRebar gives the bands of the object
    // bars.
    bar->setVisible(false);
    bar->m_bNoDropBeforeFirst = true;
    ToolBar *raw = bar.get();
    m_manager.m_bars.m_ownedBars.push_back(std::move(bar));
    m_manager.EnableToolbarCustomizeButton(raw);
    return raw;
}

void CToolbarBarMaker::buildRebar()
{
    CZRO_ToolbarManager &m = m_manager;
    m.m_bars.m_pReBar = std::make_unique<Rebar>(CZRO_ToolbarManager::idRebar);
    struct BandRow
    {
        ToolBar *bar;
        pf::u32 style;
        int minWidth, width; // -1: n * w
        bool idealAddress;
    };
    const pf::u32 grip = rbbs::GRIPPERALWAYS | rbbs::FIXEDBMP;
    // A minimum of -2 means the width w of the first button, and a width of -1 means n * w. A menu
    // bar of 8 buttons whose first is 40 wide gets a minimum of 40 and a width of 320. The rows
    // hold plain pointers, so the bars must exist before this method runs.
    const BandRow rows[] = {
        { m.m_bars.m_pMenuBar, grip, -2, -1, false },
        { m.m_bars.m_pNavigationBar, rbbs::BREAK, 45, 186, false },
        { m.m_bars.m_pViewsBar, grip, 45, 320, false },
        { m.m_bars.m_pFiltersBar, grip, 45, 244, false },
        { m.m_bars.m_pCommandsBar, grip, 45, 100, false },
        { m.m_bars.m_pWebBrowserBar, rbbs::BREAK, 45, 142, false },
        { m.m_bars.m_pAddressBar, grip, 45, 437, true },
        { m.m_bars.m_pNavigationMiniBar, grip, 45, 244, false },
        { m.m_bars.m_pCabinetBar, rbbs::BREAK | rbbs::HIDDEN, 45, -1, false },
        { m.m_bars.m_pDrawerBar, rbbs::BREAK | rbbs::HIDDEN, 45, -1, false },
        { m.m_bars.m_pSectionBar, rbbs::BREAK | rbbs::HIDDEN, 45, -1, false },
    };
    for (const BandRow &row : rows) {
        // The layout comes first, because the button rectangles measured below are set by it. The
        // first button stands for the rest; if there is none, or its rectangle is not valid, the
        // kit's button size is used.
        const QSize size = row.bar->AdjustLayout();
        const ToolbarButton *first = row.bar->GetButton(0);
        const int w = first && first->m_rect.isValid() ? first->m_rect.width()
                                                       : BarKit::instance().buttonSize.width();
        const int h = first && first->m_rect.isValid() ? first->m_rect.height()
                                                       : BarKit::instance().buttonSize.height();
        const int n = row.bar->GetCount();
        m.m_bars.m_pReBar->addBand(row.bar->controlId(), row.style);
        RebarBandInfo info;
        info.fMask = rbbim::STYLE | rbbim::CHILDSIZE | rbbim::SIZE | rbbim::IDEALSIZE;
        info.fStyle = row.style;
        info.cxMinChild = pf::u32(row.minWidth == -2 ? w : row.minWidth);
        // The band is at least one button high: with h 21 a bar of height 30 gives 26, and one of
        // height 20 gives 21, not 16.
        info.cyMinChild = pf::u32(std::max(h, size.height() - 4));
        info.cx = pf::u32(row.width < 0 ? n * w : row.width);
        // The address band's ideal width is the stored address width, not a multiple of its
        // buttons. SetAddressBarWidth later changes the same field of the band.
        info.cxIdeal = pf::u32(row.idealAddress ? m.m_nAddressWidth : n * w);
        // The band added above is the last one, so its index is the count minus 1. No other band
        // may be added between the two calls.
        m.m_bars.m_pReBar->setBandInfo(m.m_bars.m_pReBar->bandCount() - 1, info);
    }
}

int CZRO_ToolbarManager::CreateBars()
{
    // The old set goes first, so that the new bars can take the same control ids.
    m_bars.removeBars();
    BarKit &kit = BarKit::instance();
    ClearToolbarImages();
    // The Active copies record what the bars are built with. A setting changed later differs from
    // its copy until the next build, and SaveBarLayout compares the two to see whether the dock
    // state still fits.
    m_bHotImagesActive = m_bHotImages;
    m_bReBarActive = m_bUseReBar;
    m_bLargeImagesActive = m_bLargeImages;
    // The sizes are set before images are loaded and bars laid out; buildRebar falls back on the
    // same button size.
    kit.buttonSize = m_bLargeImagesActive ? QSize(36, 28) : QSize(22, 21);
    kit.imageSize = m_bLargeImagesActive ? QSize(22, 20) : QSize(16, 15);
    kit.options.focusOnPopup = false;
    LoadCommandImages();
    SetBasicCommands();

    // The bar set owns the menu, while the catalog and the menu bar are given a plain pointer to
    // it.
    m_bars.m_mainMenu = menures::LoadMenuResource(menures::mainMenu);
    m_catalog.setMainMenu(m_bars.m_mainMenu.get());
    auto menuBar = std::make_unique<CQXHMenuBar>();
    menuBar->setControlId(idMenuBar);
    menuBar->setTitle(loadString(IDS_MENU_BAR));
    m_bars.m_pMenuBar = menuBar.get();
    m_bars.m_ownedBars.push_back(std::move(menuBar));
    m_bars.m_pMenuBar->CreateFromMenu(m_bars.m_mainMenu.get(), true, 2);

    m_bars.m_pCommandsBar = CreateToolBar(idCommandsBar, IDS_TOOLBAR_COMMANDS);
    m_bars.m_pFiltersBar = CreateToolBar(idFiltersBar, IDS_TOOLBAR_FILTERS);
    m_bars.m_pNavigationBar = CreateToolBar(idNavigationBar, IDS_TOOLBAR_NAVIGATION);
    m_bars.m_pNavigationMiniBar = CreateToolBar(idNavigationMiniBar, IDS_TOOLBAR_NAVIGATION_MINIBAR);
    m_bars.m_pViewsBar = CreateToolBar(idViewsBar, IDS_TOOLBAR_VIEWS);
    m_bars.m_pWebBrowserBar = CreateToolBar(idWebBrowserBar, IDS_TOOLBAR_WEB_BROWSER);
    // Filling looks a bar up by its id, so it has to wait until the bars are in the set.
    for (int id :
        { idCommandsBar, idFiltersBar, idNavigationBar, idNavigationMiniBar, idViewsBar, idWebBrowserBar })
        m_barMaker.FillToolbar(id);

    auto address = std::make_unique<CQXH_AddressBar>();
    address->setControlId(idAddressBar);
    address->setTitle(loadString(IDS_ADDRESS_BAR));
    address->setLocked(true);
    address->m_bCanBeRestored = false;
    m_bars.m_pAddressBar = address.get();
    m_bars.m_ownedBars.push_back(std::move(address));
    m_bars.addressBar()->ShowGoButton(m_bShowGoButton);
    // The callback asks for the current manager when it runs instead of holding this one, so a
    // width reported after the manager has gone finds null and is dropped. A failed set-up is
    // logged and the build goes on.
    if (!m_bars.addressBar()->Setup(
            m_nAddressWidth,
            [](int width) {
                if (CZRO_ToolbarManager *m = current())
                    m->OnAddressWidthChanged(width);
            },
            CQXH_AddressBar::editCommand))
        qCWarning(lcToolbars) << "the address bar could not be set up";

    m_bars.m_pSectionBar = m_barMaker.makeObjectBar(idSectionBar, IDS_SECTION_BAR);
    m_bars.m_pDrawerBar = m_barMaker.makeObjectBar(idDrawerBar, IDS_DRAWER_BAR);
    m_bars.m_pCabinetBar = m_barMaker.makeObjectBar(idCabinetBar, IDS_CABINET_BAR);
    // No cabinet or drawer is chosen yet. The section bar shows its label alone, because it needs
    // a drawer of 0 or more, while the drawer bar does ask the content with -1.
    BuildDrawersMenuButton(-1);
    BuildSectionsMenuButton(-1, -1);
    BuildCabinetsMenuButton();

    // Without a rebar the bars are aligned at the top one by one, and a null m_pReBar tells the
    // other methods to skip their band work.
    if (m_bReBarActive) {
        m_barMaker.buildRebar();
        ApplyRebarBackground();
    } else {
        m_bars.m_pReBar.reset();
        for (ToolBar *bar : m_bars.bars())
            bar->setBarStyle(barstyle::alignTop);
    }
    // Hidden in both arrangements. LoadBarLayout passes this bar over when visibility follows the
    // bands, so a visible band does not bring it back.
    m_bars.m_pNavigationMiniBar->setVisible(false);
    for (ToolBar *bar : m_bars.bars())
        bar->AdjustLayout();
    ApplyMenuLook();
    m_bBarsChanged = false;
    // The frame is told once the whole set stands and is laid out, so it does not meet a
    // half-built one.
    if (g_frame)
        g_frame->barsCreated(this);
    // A shell view's menus merged before the rebuild.
    AddInPlaceMenuButtons();
    return 1;
}

void CZRO_ToolbarManager::DestroyBars(CProgressSink *)
{
    m_bars.removeBars();
    if (m_nMenuLook != 0) {
        m_nMenuLook = 0;
        ApplyMenuLook();
    }
    // The user tools belong to the shared kit and would outlive the bars, so they are removed by
    // name here.
    if (UserToolsManager *tools = BarKit::instance().userTools())
        tools->removeAll();
    ResetToDefaults(false);
}

ToolBar *CZRO_ToolbarManager::CreateUserToolBar(const QString &name, int controlId)
{
    // The lowest free id of the range is taken, so the id of a deleted toolbar is used again. If
    // the loop finds none it ends one past the range, which the test below reads as full.
    int id = idFirstUserToolbar;
    for (; id <= idLastUserToolbar; ++id)
        if (!m_bars.barById(id))
            break;
    // A requested id wins if no bar has it; otherwise the free id found above stays. A caller that
    // depends on its id must compare it afterwards, as UpdateLogoBar does.
    if (controlId && !m_bars.barById(controlId))
        id = controlId;
    if (id > idLastUserToolbar) {
        // The number in the message is worked out from the range, both ends counted, so it follows
        // a change of the two constants.
        prompts().error({ .text
            = loadString(IDS_CANNOT_CREATE_MORE_THAN_USER)
                  .replace(QStringLiteral("%d"), QString::number(idLastUserToolbar - idFirstUserToolbar + 1)),
            .textId = IDS_CANNOT_CREATE_MORE_THAN_USER });
        return nullptr;
    }
    auto bar = std::make_unique<CQXHToolBar>();
    bar->setControlId(id);
    bar->setTitle(name);
    EnableToolbarCustomizeButton(bar.get());
    bar->AdjustLayout();
    ToolBar *raw = bar.get();
    // The list takes over the bar, and raw stays valid until DeleteUserToolBar or the clearing of
    // the list destroys it.
    m_bars.m_userToolbars.push_back(std::move(bar));
    if (m_bars.m_pReBar) {
        m_bars.m_pReBar->addBand(id, rbbs::BREAK);
        RebarBandInfo info;
        info.fMask = rbbim::CHILDSIZE | rbbim::SIZE | rbbim::IDEALSIZE;
        info.cxMinChild = pf::u32(BarKit::instance().buttonSize.width());
        info.cyMinChild = pf::u32(BarKit::instance().buttonSize.height());
        m_bars.m_pReBar->setBandInfo(m_bars.m_pReBar->bandCount() - 1, info);
    } else {
        // Without a rebar there is no band to hold the new bar, so it starts floating.
        raw->setFloating(true);
    }
    if (g_frame)
        g_frame->userToolbarAdded(raw);
    SetModified();
    return raw;
}

bool CZRO_ToolbarManager::DeleteUserToolBar(ToolBar *bar, bool ask)
{
    // The search runs over the user toolbars alone, so a fixed bar is not found and the answer is
    // false.
    for (auto it = m_bars.m_userToolbars.begin(); it != m_bars.m_userToolbars.end(); ++it) {
        if (it->get() != bar)
            continue;
        bool &warn = CToolbarHooks::warnings().deleteToolbar;
        if (ask && warn
            && !m_customizing.askQuestion(IDS_DO_YOU_REALLY_WANT_DELETE_TOOLBAR,
                loadString(IDS_DO_YOU_REALLY_WANT_DELETE_TOOLBAR).replace(QStringLiteral("%s"), bar->title()),
                warn, pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION))
            return false;
        // The frame hears of the removal while the bar still exists. The band goes next, as it is
        // found through the bar's id.
        if (g_frame)
            g_frame->userToolbarRemoved(bar);
        if (m_bars.m_pReBar) {
            const int band = m_bars.m_pReBar->findBand(bar->controlId());
            if (band >= 0)
                m_bars.m_pReBar->bands().erase(m_bars.m_pReBar->bands().begin() + band);
        }
        // This destroys the bar and makes both the pointer and the iterator invalid, so the loop
        // must be left at once.
        m_bars.m_userToolbars.erase(it);
        SetModified();
        return true;
    }
    return false;
}

bool CZRO_ToolbarManager::SetAddressBarWidth(int &width)
{
    // The width goes both ways: a value outside 100 to 1600, such as 50, is replaced by the width
    // in use, so the caller can show it again.
    if (width < 100 || width > 1600) {
        width = m_nAddressWidth;
        return false;
    }
    // Ends the round trip: when the box reports back the width it was just given, the stored value
    // is equal already and nothing more happens.
    if (width == m_nAddressWidth)
        return false;
    m_nAddressWidth = width;
    // Stored first: the box reports its new width back through here.
    if (CQXH_AddressBar *address = m_bars.addressBar()) {
        address->SetBoxWidth(width);
        m_bars.notifyBar(address);
    }
    if (m_bars.m_pReBar) {
        const int band = m_bars.m_pReBar->findBand(idAddressBar);
        // The new width goes into the band's ideal width; its present and smallest widths are left
        // alone.
        if (band >= 0)
            m_bars.m_pReBar->bands()[size_t(band)].info.cxIdeal = pf::u32(width);
    }
    if (g_frame)
        g_frame->rebarChanged();
    SetModified();
    return true;
}

// ---- the object bars

void CZRO_ToolbarManager::BuildDrawersMenuButton(int cabinet)
{
    // Before the bars are built there is nothing to fill.
    if (!m_bars.m_pDrawerBar)
        return;
    startObjectBar(m_bars.m_pDrawerBar, IDS_DRAWERS_LABEL);
    // The cabinet's drawers come from the Desktop Manager's content.
    if (m_content && cabinet >= -1) {
        // A pop-up of these buttons starts with a single placeholder item, so the sections are
        // asked for when it opens and not here. A cabinet below -1 leaves just the label.
        addObjectMenuButtons(m_bars.m_pDrawerBar, m_content->drawers(cabinet), dynmenu::drawerFirst,
            dynmenu::drawerLast, dynmenu::sectionsPlaceholder);
    }
    EnableToolbarCustomizeButton(m_bars.m_pDrawerBar);
    m_bars.m_pDrawerBar->AdjustLayout();
    m_bars.notifyBar(m_bars.m_pDrawerBar);
}

void CZRO_ToolbarManager::BuildSectionsMenuButton(int cabinet, int drawer)
{
    if (!m_bars.m_pSectionBar)
        return;
    startObjectBar(m_bars.m_pSectionBar, IDS_SECTIONS_LABEL);
    if (m_content && drawer >= 0) {
        // Section ids run on through the drawers of a cabinet. If drawers 0 and 1 hold 3 and 5
        // sections, drawer 2 starts at sectionFirst + 8 and its second section is sectionFirst +
        // 9. An id thus names the same section whichever drawer the bar shows, until the content
        // changes.
        unsigned base = dynmenu::sectionFirst;
        for (int d = 0; d < drawer; ++d)
            base += unsigned(m_content->sections(cabinet, d).size());
        const std::vector<IToolbarContent::Object> sections = m_content->sections(cabinet, drawer);
        for (size_t i = 0; i < sections.size(); ++i) {
            const unsigned id = base + unsigned(i);
            if (id > dynmenu::sectionLast)
                break; // the range ends here
            // Section commands join the kit's basic commands one by one, as far as the shown
            // drawer needs them.
            BarKit::instance().addBasicCommand(id);
            auto b = std::make_unique<CQXHToolbarButton>(
                id, sections[i].icon, DoubleAmpersands(sections[i].name));
            m_bars.m_pSectionBar->InsertButton(std::move(b));
        }
    }
    EnableToolbarCustomizeButton(m_bars.m_pSectionBar);
    m_bars.m_pSectionBar->AdjustLayout();
    m_bars.notifyBar(m_bars.m_pSectionBar);
}

void CZRO_ToolbarManager::BuildCabinetsMenuButton()
{
    if (!m_bars.m_pCabinetBar)
        return;
    startObjectBar(m_bars.m_pCabinetBar, IDS_CABINETS_LABEL);
    if (m_content) {
        addObjectMenuButtons(m_bars.m_pCabinetBar, m_content->cabinets(), dynmenu::cabinetFirst,
            dynmenu::cabinetLast, dynmenu::drawersPlaceholder);
    }
    EnableToolbarCustomizeButton(m_bars.m_pCabinetBar);
    m_bars.m_pCabinetBar->AdjustLayout();
    m_bars.notifyBar(m_bars.m_pCabinetBar);
}

int CZRO_ToolbarManager::UpdateLogoBar()
{
    ToolBar *logo = m_bars.barById(idLogoToolbar);
    // A folder set on the manager goes before the program's own folder.
    const QString folder = m_logoFolder.isEmpty() ? GetAppFolder() : m_logoFolder;
    const QString path = QDir(folder).filePath(QStringLiteral("Logo.bmp"));
    if (!QFileInfo(path).isFile()) {
        // Without the picture the bar is to go, but the user may be asked first; a refusal keeps
        // it.
        if (logo)
            DeleteUserToolBar(logo, true);
        return 0;
    }
    if (!logo) {
        logo = CreateUserToolBar(QStringLiteral("Logo"), idLogoToolbar);
        if (!logo || logo->controlId() != idLogoToolbar)
            return 0;
        logo->InsertButton(std::make_unique<CQXHLogoButton>(0), 0);
    }
    // Button 0 need not be the logo when the bar came from a stored layout, so its type is tested
    // and another button is left as it is.
    if (auto *button = dynamic_cast<CQXHLogoButton *>(logo->GetButton(0)))
        button->LoadPicture(path);
    // Turns off the customise button that CreateUserToolBar gave the bar.
    logo->EnableCustomizeButton(false, 0, QString());
    logo->AdjustLayout();
    m_bars.notifyBar(logo);
    return 1;
}

void CZRO_ToolbarManager::RefreshBars()
{
    m_commandButtons.RefreshButtonImages();
    ApplyRebarBackground();
    UpdateLogoBar();
    // The object bars may be missing when no bars were built. Their label settings are kept in the
    // manager and laid on the bars here, which is how values read by Serialize reach them.
    if (m_bars.m_pCabinetBar)
        m_bars.m_pCabinetBar->setTextLabels(m_bCabinetBarLabels);
    if (m_bars.m_pDrawerBar)
        m_bars.m_pDrawerBar->setTextLabels(m_bDrawerBarLabels);
    if (m_bars.m_pSectionBar)
        m_bars.m_pSectionBar->setTextLabels(m_bSectionBarLabels);
    for (ToolBar *bar : m_bars.bars())
        m_bars.notifyBar(bar);
}

void CZRO_ToolbarManager::OnIdleUpdate()
{
    if (IToolbarFrame *host = frame())
        host->idleUpdate();
}

void CZRO_ToolbarManager::RefreshAfterLoad()
{
    // The folder-list entries and the pop-ups' records name items of the
    // desktop that is gone.
    m_menuEntries.ForgetAll();
    m_shellMenus.ResetMenuRecords(false);
    BuildCabinetsMenuButton();
    // The bars are told of the change (their hosts lay them out again); the
    // desktop itself stays unchanged, as it was just read.
    RefreshBars();
    if (IToolbarFrame *host = frame())
        host->updateCommandState();
}

// ---- commands

int CZRO_ToolbarManager::OnBarCommand(unsigned id)
{
    // BarOfCommand can know a command and still give no bar. The command then ends here with 0 and
    // is not tried as anything else.
    if (ToolBar *bar = nullptr; m_bars.BarOfCommand(id, &bar)) {
        if (!bar)
            return 0;
        m_bars.setBarVisible(bar, !bar->isVisible());
        return 1;
    }
    switch (id) {
    case ID_BAR_LABELS:
        // The bar under customising is used for one label command and then forgotten, so the next
        // one needs a newly chosen bar.
        if (m_bars.m_pCustomizeBar && m_bars.m_pCustomizeBar->AllowShowTextLabels()) {
            m_bars.m_pCustomizeBar->setTextLabels(!m_bars.m_pCustomizeBar->textLabels());
            m_bars.notifyBar(m_bars.m_pCustomizeBar);
            m_bars.m_pCustomizeBar = nullptr;
        }
        return 0;
    case ID_BAR_SHORTCUT: // the Shortcut Bar slot stays empty
        return 1;
    case ID_BAR_GO_BUTTON:
        m_bShowGoButton = !m_bShowGoButton;
        if (CQXH_AddressBar *address = m_bars.addressBar()) {
            address->ShowGoButton(m_bShowGoButton);
            m_bars.notifyBar(address);
        }
        SetModified();
        return 0;
    case ID_OPEN_USER_MENU_ITEM:
    case ID_OPEN_FAVORITE:
        // The entry of a folder list that was chosen last.
        if (!m_menuEntries.itemToOpen())
            return 0;
        return OpenItem(m_menuEntries.itemToOpen()) ? 1 : 0;
    default:
        break;
    }
    // Both ends belong to the range. The answer is 1 only when a tools manager exists and ran the
    // tool.
    if (id >= dynmenu::userCommandFirst && id <= dynmenu::userCommandLast) {
        UserToolsManager *tools = BarKit::instance().userTools();
        return tools && tools->invokeTool(id) ? 1 : 0;
    }
    return 0;
}

// Starts from enabled and unchecked and corrects that in a fixed order: single commands, commands
// of bars, commands from 0x8000 up, which the content answers, and last the lower ids, which take
// their state from the button's style.
void CZRO_ToolbarManager::OnUpdateBarCommand(unsigned id, unsigned style, bool *enabled, bool *checked) const
{
    *enabled = true;
    *checked = false;
    switch (id) {
    case ID_BAR_LABELS:
        *enabled = m_bars.m_pCustomizeBar != nullptr;
        *checked = m_bars.m_pCustomizeBar && m_bars.m_pCustomizeBar->textLabels();
        return;
    case ID_BAR_STATUS_BAR:
        *checked = g_frame && g_frame->isStatusBarVisible();
        return;
    case ID_BAR_SHORTCUT:
        return;
    case ID_BAR_GO_BUTTON:
        *checked = m_bShowGoButton;
        return;
    default:
        break;
    }
    // A fixed bar's command stays enabled even without its bar, because its id lies below the user
    // toolbar commands. A user toolbar's command without a bar is greyed.
    if (ToolBar *bar = nullptr; m_bars.BarOfCommand(id, &bar)) {
        *checked = bar && bar->isVisible();
        *enabled = bar != nullptr || id < dynmenu::userToolbarCommandFirst;
        return;
    }
    // If the content does not know the command, it keeps the enabled and unchecked state set at
    // the top.
    if (id >= 0x8000) {
        bool e = true, c = false;
        if (m_content && m_content->updateCommand(id, &e, &c)) {
            *enabled = e;
            *checked = c;
        }
        return;
    }
    *enabled = !(style & buttonstyle::disabled);
    *checked = style & buttonstyle::checked;
}

void CZRO_ToolbarManager::BuildToolbarsMenu(Menu *popup, unsigned first)
{
    // The pop-up is emptied down to its placeholder, so it can be built again without doubled
    // items.
    while (popup->count() > 0)
        popup->deleteAt(0);
    auto item = [popup](unsigned id) { popup->append(mf::STRING, id, commandPart(id, 2)); };
    // A 0 in the list stands for a separator.
    for (unsigned id : { ID_BAR_MENU_BAR, ID_BAR_STATUS_BAR, 0, ID_BAR_COMMANDS, ID_BAR_FILTERS,
             ID_BAR_NAVIGATION, ID_BAR_NAVIGATION_MINIBAR, ID_BAR_VIEWS, ID_BAR_WEB_BROWSER, ID_BAR_ADDRESS,
             0, ID_BAR_CABINET, ID_BAR_DRAWER, ID_BAR_SECTION, 0 })
        id ? item(id) : popup->appendSeparator();
    for (const auto &bar : m_bars.m_userToolbars) {
        // A bar's place in the id range becomes its place in the command range: the bar
        // idFirstUserToolbar + 3 gets first + 3.
        const unsigned cmd = unsigned(bar->controlId() - idFirstUserToolbar) + first;
        popup->append(mf::STRING | (bar->isVisible() ? mf::CHECKED : 0), cmd, DoubleAmpersands(bar->title()));
        BarKit::instance().addBasicCommand(cmd);
    }
    if (!m_bars.m_userToolbars.empty())
        popup->appendSeparator();
    // The last entry depends on the bar being customised. The address bar offers its Go button,
    // another bar its text labels if it allows them, and without such a bar neither appears.
    if (m_bars.m_pCustomizeBar && m_bars.m_pCustomizeBar->AllowShowTextLabels()
        && m_bars.m_pCustomizeBar != m_bars.m_pAddressBar) {
        popup->append(mf::STRING | (m_bars.m_pCustomizeBar->textLabels() ? mf::CHECKED : 0), ID_BAR_LABELS,
            commandPart(ID_BAR_LABELS, 2));
        BarKit::instance().addBasicCommand(ID_BAR_LABELS);
        popup->appendSeparator();
    } else if (m_bars.m_pCustomizeBar && m_bars.m_pCustomizeBar == m_bars.m_pAddressBar) {
        popup->append(mf::STRING | (m_bShowGoButton ? mf::CHECKED : 0), ID_BAR_GO_BUTTON,
            commandPart(ID_BAR_GO_BUTTON, 2));
        BarKit::instance().addBasicCommand(ID_BAR_GO_BUTTON);
        popup->appendSeparator();
    }
    item(ID_CUSTOMIZE_COMMANDS);
    // Check marks of the bars that show.
    for (int pos = 0; pos < popup->count(); ++pos) {
        const Menu::Item *it = popup->itemAt(pos);
        bool enabled = true, checked = false;
        // User toolbars got their check mark when they were appended, and the 64 commands from
        // first on cover them. Separators and the customise command have no state to show.
        if (it->isSeparator() || (it->id >= first && it->id <= first + 63) || it->id == ID_CUSTOMIZE_COMMANDS)
            continue;
        OnUpdateBarCommand(it->id, 0, &enabled, &checked);
        popup->setFlags(
            it->id, mf::CHECKED | mf::GRAYED, (checked ? mf::CHECKED : 0) | (enabled ? 0 : mf::GRAYED));
    }
}

void CZRO_ToolbarManager::OnInitMenuPopup(Menu *menu)
{
    // One of the selection's shell menus: the shell fills its own pop-ups.
    if (Menu *parent = menu && m_shellMenus.shellFileMenu()
            ? FindParentMenu(m_shellMenus.shellFileMenu(), menu)
            : nullptr) {
        int position = 0;
        // The parent was found through this very menu, so the loop stops at its position. The
        // content needs that position to start the shell's own filling.
        while (position < parent->count() && parent->subMenu(position) != menu)
            ++position;
        if (m_content)
            m_content->initSelectionSubMenu(menu, position);
        return;
    }
    // Only a pop-up that holds nothing but the state placeholder is extended. With the separator
    // and two commands it has 4 items, so a second call adds nothing.
    if (!menu || menu->count() != 1 || menu->itemAt(0)->id != ID_SELECT_STATE_DUMMY)
        return;
    menu->appendSeparator();
    for (unsigned id : { ID_NEW_STATE, ID_STATE_MANAGER })
        menu->append(mf::STRING, id, commandPart(id, 2));
}

void CZRO_ToolbarManager::ExpandWebGroup(Menu *popup, unsigned placeholder)
{
    // The table is built at the first call and kept. The first id of a row is the placeholder, a 0
    // in its list a separator.
    static const std::pair<unsigned, std::vector<unsigned>> groups[] = {
        { ID_WEB_FILE_ITEMS,
            { ID_WEB_OPEN, ID_WEB_SAVE_AS, 0, ID_WEB_PAGE_SETUP, ID_WEB_PRINT, ID_WEB_PRINT_PREVIEW, 0,
                ID_WEB_MAIL, 0, ID_WEB_PAGE_PROPERTIES } },
        { ID_WEB_EDIT_ITEMS,
            { ID_WEB_UNDO, ID_WEB_REDO, 0, ID_WEB_CUT, ID_WEB_COPY, ID_WEB_PASTE, 0, ID_WEB_SELECT_ALL,
                ID_WEB_CLEAR_SELECTION, 0, ID_WEB_FIND_ON_THIS_PAGE } },
        { ID_WEB_VIEW_ITEMS,
            { ID_WEB_BACK, ID_WEB_STOP, ID_WEB_REFRESH, ID_WEB_ZOOM_PAGE, 0, ID_WEB_TEXT_SIZE,
                ID_WEB_ENCODING, 0, ID_WEB_VIEW_SOURCE } },
        { ID_WEB_TOOLS_ITEMS,
            { ID_WEB_PAGE_INFORMATION, 0, ID_WEB_START_RECORDING, ID_WEB_STOP_RECORDING, 0,
                ID_WEB_INTERNET_PROPERTIES } },
    };
    // Commands of the groups above that open a pop-up of their own; a command not found here
    // becomes a plain item.
    static const std::pair<unsigned, std::vector<unsigned>> subMenus[] = {
        { ID_WEB_BACK, { ID_WEB_BACK, ID_WEB_FORWARD, ID_WEB_HOME } },
        { ID_WEB_TEXT_SIZE,
            { ID_WEB_LARGEST, ID_WEB_LARGER, ID_WEB_MEDIUM, ID_WEB_SMALLER, ID_WEB_SMALLEST } },
        { ID_WEB_MAIL, { ID_SEND_PAGE_BY_MAIL, ID_SEND_LINK_BY_MAIL } },
        { ID_WEB_ENCODING, { ID_ENCODING_DUMMY } },
        { ID_WEB_ZOOM_PAGE,
            { ID_WEB_25_PERCENT, ID_WEB_50_PERCENT, ID_WEB_ACTUAL_SIZE_100_PERCENT, ID_WEB_150_PERCENT,
                ID_WEB_200_PERCENT, 0, ID_WEB_ZOOM_IN_10_PERCENT, ID_WEB_ZOOM_OUT_10_PERCENT } },
    };
    const auto group = std::find_if(std::begin(groups), std::end(groups),
        [placeholder](const auto &g) { return g.first == placeholder; });
    if (group == std::end(groups))
        return;
    const bool webPage = m_content && m_content->activeViewIsWebPage();
    // A placeholder may stand in the pop-up more than once. Each round deletes the one it found
    // before it inserts, and the groups do not hold their own placeholder, so the search comes to
    // an end.
    for (int pos = FindMenuItemByCommand(popup, placeholder); pos >= 0;
         pos = FindMenuItemByCommand(popup, placeholder)) {
        // The position now names the gap. Counting it up with each insert keeps the order: a
        // placeholder at 2 is replaced by items at 2, 3, 4 and so on. Without a web page the
        // placeholder just goes.
        popup->deleteAt(pos);
        if (!webPage)
            continue;
        for (const unsigned id : group->second) {
            if (id == 0) {
                popup->insert(pos++, mf::SEPARATOR, 0, QString());
                continue;
            }
            const auto sub = std::find_if(
                std::begin(subMenus), std::end(subMenus), [id](const auto &m) { return m.first == id; });
            if (sub == std::end(subMenus)) {
                popup->insert(pos++, mf::STRING, id, commandPart(id, 2));
                continue;
            }
            // The encoding pop-up gets a placeholder of its own, which OnShowPopupMenu fills when
            // that pop-up opens.
            auto items = std::make_unique<Menu>();
            for (const unsigned item : sub->second) {
                if (item == 0)
                    items->appendSeparator();
                else if (item == ID_ENCODING_DUMMY)
                    items->append(mf::STRING, item, QStringLiteral("Encoding Dummy Item"));
                else
                    items->append(mf::STRING, item, commandPart(item, 2));
            }
            // "Go To" has no command of its own.
            const bool goTo = id == ID_WEB_BACK;
            popup->insert(pos++, mf::POPUP, goTo ? 0 : id, goTo ? loadString(IDS_GO_TO) : commandPart(id, 2),
                std::move(items));
        }
    }
}

// Prepares a pop-up just before it shows; false means it is not to open. Panels are offered it
// first. Then the steps of the two tables run until one acts, and what is left gets the shell
// view's and the web groups.
bool CZRO_ToolbarManager::OnShowPopupMenu(Menu *popup)
{
    // The menu loop ended.
    if (!popup) {
        m_shellMenus.OnMenuLoopEnd();
        return true;
    }
    // During a drag from outside the bars the pop-ups stay closed.
    if (s_bExternalDragCustomize)
        return false;
    if (m_content && m_content->offerPopupToPanels(popup))
        return true;
    // The shell view's menus come back to the menu bar once customising
    // has ended.
    if (m_shellMenus.sharedMenu() && m_shellMenus.extraButtonCount() == 0
        && !BarKit::instance().isCustomizeMode())
        AddInPlaceMenuButtons();
    // While the user customises or the object manager is open, placeholders are not filled: most
    // pop-ups with one are refused and the others show as they are.
    const bool suppressed = BarKit::instance().isCustomizeMode() || m_customizing.pagesOpen()
        || (m_content && m_content->isObjectManagerOpen());
    // Answers the first id of the range that the pop-up holds. 0 means none, so 0 cannot serve as
    // a placeholder.
    auto present = [popup](unsigned first, unsigned last) -> unsigned {
        for (unsigned id = first; id <= last; ++id)
            if (FindMenuItemByCommand(popup, id) >= 0)
                return id;
        return 0;
    };
    // A list with nothing to show: the placeholder goes, nothing takes its place.
    auto emptyItem = [popup](unsigned placeholder) {
        const int pos = FindMenuItemByCommand(popup, placeholder);
        if (pos >= 0)
            popup->deleteAt(pos);
    };
    // What a placeholder does when present; the first present one acts.
    enum class Act { List, Toolbars, ViewType, Nothing, Refuse, RefuseSuppressed, UserList };
    struct Step
    {
        unsigned first, last;
        Act act;
    };
    // The steps ahead of the user command items. Their order matters, since the first placeholder
    // found decides what happens to the pop-up.
    static const Step before[] = { { ID_HISTORY_BACK_DUMMY, ID_HISTORY_FORWARD_DUMMY, Act::List },
        { ID_WEB_BACK_DUMMY, ID_WEB_FORWARD_DUMMY, Act::List },
        { ID_ENCODING_DUMMY, ID_ENCODING_DUMMY, Act::List },
        { ID_VIEW_MODE_DUMMY, ID_VIEW_MODE_DUMMY, Act::ViewType },
        { ID_FIND_DUMMY, ID_FIND_DUMMY, Act::List },
        { ID_TOOLBARS_DUMMY, ID_TOOLBARS_DUMMY, Act::Toolbars } };
    // The steps tried once the user command items are in place.
    static const Step after[] = { { ID_USER_COMMANDS_DUMMY, ID_USER_COMMANDS_DUMMY, Act::UserList },
        { ID_DUMMY_ITEM, ID_DUMMY_ITEM, Act::Nothing },
        { ID_SELECT_STATE_DUMMY, ID_SELECT_STATE_DUMMY, Act::List },
        { ID_CABINET_DUMMY, ID_CABINET_DUMMY, Act::List },
        { ID_OTHER_CABINET_DUMMY, ID_OTHER_CABINET_DUMMY, Act::List },
        { ID_SELECT_DRAWER_DUMMY, ID_SELECT_DRAWER_DUMMY, Act::List },
        { ID_BOOKMARK_DUMMY, ID_BOOKMARK_DUMMY, Act::UserList },
        { ID_SECTION_IN_CABINET_DUMMY, ID_SECTION_IN_CABINET_DUMMY, Act::List },
        { ID_SECTION_IN_DRAWER_DUMMY, ID_SECTION_IN_DRAWER_DUMMY, Act::List },
        { ID_SECTIONS_PLACEHOLDER_FIRST, ID_SECTIONS_PLACEHOLDER_LAST, Act::List },
        { ID_OTHER_SECTIONS_PLACEHOLDER_FIRST, ID_OTHER_SECTIONS_PLACEHOLDER_LAST, Act::List },
        { ID_DRAWERS_PLACEHOLDER_FIRST, ID_DRAWERS_PLACEHOLDER_LAST, Act::List },
        { ID_USER_COMMAND_PLACEHOLDER_FIRST, ID_USER_COMMAND_PLACEHOLDER_LAST, Act::UserList },
        { ID_SELECT_SKIN_DUMMY, ID_SELECT_SKIN_DUMMY, Act::Refuse },
        { ID_PREVIEW_DUMMY, ID_PREVIEW_DUMMY, Act::List },
        { ID_FAVORITES_DUMMY, ID_FAVORITES_DUMMY, Act::UserList },
        { ID_WEB_SMALLEST, ID_WEB_SMALLEST, Act::RefuseSuppressed },
        { ID_WEB_ACTUAL_SIZE_100_PERCENT, ID_WEB_ACTUAL_SIZE_100_PERCENT, Act::RefuseSuppressed },
        { ID_RECENT_DESKTOPS_DUMMY, ID_RECENT_DESKTOPS_DUMMY, Act::List },
        { ID_CHANGE_TO_FILTER_DUMMY, ID_CHANGE_TO_FILTER_DUMMY, Act::List },
        { ID_CHANGE_TO_FILTER_GROUP_DUMMY, ID_CHANGE_TO_FILTER_GROUP_DUMMY, Act::List },
        { ID_SELECT_FILTER_DUMMY, ID_SELECT_FILTER_DUMMY, Act::List },
        { ID_SELECT_PAGE_TAB_DUMMY, ID_SELECT_PAGE_TAB_DUMMY, Act::List },
        { ID_LOGIN_DUMMY, ID_LOGIN_DUMMY, Act::List }, { ID_LOGOUT_DUMMY, ID_LOGOUT_DUMMY, Act::List },
        { ID_FILTER_GROUP_PLACEHOLDER_FIRST, ID_FILTER_GROUP_PLACEHOLDER_LAST, Act::List } };
    // 1: handled, 0: refused, -1: not this step.
    auto run = [&](const Step &step) -> int {
        const unsigned id = present(step.first, step.last);
        if (!id)
            return -1;
        switch (step.act) {
        case Act::Refuse:
            return 0;
        case Act::RefuseSuppressed:
            // When nothing is suppressed the step counts as not met, so the pop-up goes on to the
            // groups at the end and shows its own items.
            return suppressed ? 0 : -1;
        case Act::Nothing:
            return suppressed ? 0 : 1;
        default:
            break;
        }
        // The acts left from here on fill lists, so they share this one refusal.
        if (suppressed)
            return 0;
        switch (step.act) {
        case Act::Toolbars:
            BuildToolbarsMenu(popup, dynmenu::userToolbarCommandFirst);
            break;
        case Act::ViewType: {
            // With a shell view: its view modes, else the four of the
            // program; without one the list stays empty.
            if (!m_shellMenus.shellView()) {
                emptyItem(id);
                break;
            }
            popup->clear();
            // Cleared again on failure, so nothing the shell view may have put in stays ahead of
            // the program's four modes.
            if (!m_shellMenus.AddShellViewModes(popup, 0)) {
                popup->clear();
                // The active panel's mode carries the check.
                const int current = m_content ? m_content->activePanelViewMode() : 0;
                // The content counts its modes from 1: the large icons command gives 0 + 1, the
                // command one above it 1 + 1. A current mode of 0 therefore checks none of the
                // four.
                for (unsigned mode :
                    { ID_VIEW_LARGE_ICONS, ID_VIEW_SMALL_ICONS, ID_VIEW_LIST, ID_VIEW_DETAILS })
                    popup->append(
                        mf::STRING | (int(mode - ID_VIEW_LARGE_ICONS) + 1 == current ? mf::CHECKED : 0), mode,
                        commandPart(mode, 2));
                // Only a links view has a page of its own to switch to; its
                // own list of modes carries that switch already.
                if (m_content && m_content->activePanelShowsLinksView()) {
                    popup->appendSeparator();
                    popup->append(mf::STRING, ID_WEB_MODE, commandPart(ID_WEB_MODE, 2));
                }
            }
            break;
        }
        case Act::UserList:
            if (id == ID_USER_COMMANDS_DUMMY) {
                InsertUserCommands(popup, id);
            } else if (id == ID_FAVORITES_DUMMY) {
                BuildFavoritesMenu(popup, id, ID_OPEN_FAVORITE);
            } else if (id == ID_BOOKMARK_DUMMY) {
                // The links library's root, the desktop item the engine finds
                // it as; without the library it lists nothing.
                const pf::shell::IdList root
                    = pf::shell::makeRootItem(pf::shell::CLSID_LinksRoot, pf::shell::sortbyte::LinksRoot);
                if (!BuildFolderMenu(popup, id, root.data()))
                    emptyItem(id);
            } else {
                // A user command folder that cannot be listed refuses the whole pop-up, unlike the
                // bookmarks, whose placeholder is merely removed.
                return BuildFolderMenu(popup, id, nullptr) ? 1 : 0;
            }
            break;
        default:
            // A list the content does not fill loses its placeholder, yet the step counts as
            // handled and the pop-up opens.
            if (!m_content || !m_content->fillPopup(popup, id))
                emptyItem(id);
            break;
        }
        return 1;
    };
    // An answer of 0 or 1 ends the work at once; -1 lets the next step try.
    for (const Step &step : before)
        if (const int r = run(step); r >= 0)
            return r == 1;
    // These items stand among others in a pop-up, so filling them does not end the work and the
    // steps below still get their turn.
    if (present(ID_USER_COMMAND_ITEMS, ID_USER_COMMAND_ITEMS) && !suppressed) {
        InsertUserCommands(popup, ID_USER_COMMAND_ITEMS);
    }
    for (const Step &step : after)
        if (const int r = run(step); r >= 0)
            return r == 1;
    if (suppressed)
        return true;
    // The shell view's groups (39353 always goes empty), the web groups,
    // then a pop-up of the shell view's own menus.
    for (unsigned placeholder = ID_SYSTEM_FILE_ITEMS; placeholder <= ID_SYSTEM_EMPTY_ITEMS; ++placeholder)
        m_shellMenus.FillSystemPlaceholder(popup, placeholder);
    for (unsigned group = ID_WEB_FILE_ITEMS; group <= ID_WEB_TOOLS_ITEMS; ++group)
        ExpandWebGroup(popup, group);
    // A pop-up of the shell view's own is handed over whole and leaves before the separators are
    // tidied, so the view's separators stay as it set them.
    if (const unsigned record = present(firstRecordPlaceholder, lastRecordPlaceholder)) {
        m_shellMenus.FillSystemPlaceholder(popup, record);
        return true;
    }
    // Groups that came out empty leave their separators side by side, so this has to follow the
    // filling.
    RemoveRedundantMenuSeparators(popup);
    return true;
}

// ---- the records

void CZRO_ToolbarManager::SaveBarLayout(pf::Archive &ar)
{
    // A shell view's menu buttons are no part of the menu bar's record.
    const bool merged = m_shellMenus.extraButtonCount() > 0;
    // The buttons are taken off for the time of writing and put back at the end.
    if (merged)
        RemoveInPlaceMenuButtons();
    // Fixed toolbars, in the order the kit knows them.
    for (ToolBar *bar : BarKit::instance().allToolbars()) {
        const int id = bar->controlId();
        // The kit lists toolbars of the whole program. Only those this manager owns, and of them
        // the ones with a record, are written.
        const bool ours = std::any_of(m_bars.m_ownedBars.begin(), m_bars.m_ownedBars.end(),
            [bar](const auto &b) { return b.get() == bar; });
        if (!ours || !m_barMaker.isRecordedFixedBar(bar))
            continue;
        // The id stands in front of the blob, so a reader can decide whether to use the bytes or
        // step over them.
        ar << pf::i32(id);
        writeBlob(ar, [bar](pf::Archive &inner) {
            bar->Serialize(inner);
            inner << pf::u8(bar->isVisible() ? 1 : 0);
        });
    }
    // -1 ends a list. Three lists follow one another, the fixed bars, the empty one of sizing bars
    // and the user toolbars, and LoadBarLayout reads them in this order.
    ar << pf::i32(-1);
    ar << pf::i32(-1); // no sizing bars
    for (const auto &bar : m_bars.m_userToolbars) {
        ar << pf::i32(bar->controlId());
        writeBlob(ar, [&bar](pf::Archive &inner) {
            bar->Serialize(inner);
            inner << pf::u8(bar->isVisible() ? 1 : 0);
        });
    }
    ar << pf::i32(-1);
    // If the rebar setting was changed after the bars were built, the frame's dock state describes
    // the other arrangement, so a 0 is written in its place. Without a frame the state is written
    // with length 0.
    const bool sameMode = m_bUseReBar == m_bReBarActive;
    ar << pf::i32(sameMode ? 1 : 0);
    if (sameMode) {
        const QByteArray state = g_frame ? g_frame->saveDockState() : QByteArray();
        ar << pf::u32(state.size());
        ar.Write(state.constData(), pf::u32(state.size()));
    }
    std::vector<Rebar *> rebars;
    if (m_bars.m_pReBar)
        rebars.push_back(m_bars.m_pReBar.get());
    // Called with an empty list too when there is no rebar, so this section stands in the record
    // in both cases.
    SerializeRebarLayout(ar, rebars);
    if (merged)
        AddInPlaceMenuButtons();
}

// The address bar and the object bars are left out because their visibility comes from their
// bands; user toolbars have a list of their own, and locked bars are not written.
bool CToolbarBarMaker::isRecordedFixedBar(const ToolBar *bar) const
{
    const int id = bar->controlId();
    const CZRO_ToolbarManager &m = m_manager;
    return !isUserToolbarId(id) && bar != m.m_bars.m_pAddressBar && bar != m.m_bars.m_pSectionBar
        && bar != m.m_bars.m_pDrawerBar && bar != m.m_bars.m_pCabinetBar && id != pf::ui::wid::SpareBar1
        && id != pf::ui::wid::SpareBar2 && !bar->isLocked();
}

// LoadBarLayout asks this to tell bars with a stored visible mark from those whose band alone
// decides.
bool CToolbarBarMaker::hasOwnRecord(const ToolBar *bar) const
{
    return isUserToolbarId(bar->controlId()) || isRecordedFixedBar(bar);
}

// With apply false the same bytes are read and dropped, so the archive ends at the same place.
// False as the answer means an id that cannot stand there; Serialize then gives up the load.
bool CZRO_ToolbarManager::LoadBarLayout(pf::Archive &ar, bool apply)
{
    auto inRange = [](pf::i32 id) { return id >= 0xE800 && id <= 0xE87F; };
    pf::i32 id = 0;
    ar >> id;
    auto readBar = [](ToolBar *bar, const QByteArray &bytes) {
        readInto(bytes, [bar](pf::Archive &inner) {
            // The visible mark follows the bar's own data, in the order SaveBarLayout wrote them.
            bar->Serialize(inner);
            pf::u8 visible = 1;
            inner >> visible;
            bar->setVisible(visible != 0);
        });
        bar->AdjustLayout();
    };
    while (id != -1) {
        if (!inRange(id))
            return false;
        // The bytes are read before the bar is looked up, so a skipped bar does not shift what
        // follows.
        const QByteArray bytes = readBlob(ar);
        ToolBar *bar = m_bars.barById(id);
        if (!apply)
            ; // read past
        else if (bar && !isUserToolbarId(id) && bar != m_bars.m_pAddressBar && bar != m_bars.m_pSectionBar
            && bar != m_bars.m_pDrawerBar && bar != m_bars.m_pCabinetBar)
            readBar(bar, bytes);
        else
            qCInfo(lcToolbars) << "stored bar" << id << "skipped: no such bar";
        ar >> id;
    }
    for (ar >> id; id != -1; ar >> id)
        readBlob(ar); // sizing bars: none here
    for (ar >> id; id != -1; ar >> id) {
        // Refused are an id outside the user range and one that a bar already has, since two bars
        // must not share a control id.
        if (!isUserToolbarId(id) || m_bars.barById(id))
            return false;
        const QByteArray bytes = readBlob(ar);
        if (!apply)
            continue;
        auto bar = std::make_unique<CQXHToolBar>();
        bar->setControlId(id);
        readBar(bar.get(), bytes);
        ToolBar *raw = bar.get();
        m_bars.m_userToolbars.push_back(std::move(bar));
        // Bands for the user toolbars have to be there before the rebar layout is read below, as
        // that layout covers them too.
        if (m_bars.m_pReBar) {
            m_bars.m_pReBar->addBand(id, rbbs::BREAK);
        } else {
            raw->setFloating(false);
        }
    }
    pf::i32 hasDock = 0;
    ar >> hasDock;
    QByteArray dock;
    if (hasDock) {
        dock = readBlob(ar);
    }
    std::vector<Rebar *> rebars;
    // With an empty list the stored rebar layout is read without a rebar to take it.
    if (m_bars.m_pReBar && apply)
        rebars.push_back(m_bars.m_pReBar.get());
    SerializeRebarLayout(ar, rebars);
    if (!apply)
        return true;
    // Bar visibility follows the bands. The object bars and the address bar
    // have no record of their own: their band alone says whether they show.
    if (m_bars.m_pReBar) {
        for (const Rebar::Band &band : m_bars.m_pReBar->bands()) {
            ToolBar *bar = m_bars.barById(band.childId);
            if (!bar || bar == m_bars.m_pNavigationMiniBar)
                continue;
            const bool shown = !(band.info.fStyle & rbbs::HIDDEN);
            // A hidden band hides its bar. Under a visible band a bar with its own record keeps
            // its stored state, so one stored as hidden stays hidden, while a bar without a record
            // shows.
            bar->setVisible(shown && (bar->isVisible() || !m_barMaker.hasOwnRecord(bar)));
        }
    }
    if (g_frame) {
        // The frame learns of the user toolbars before it restores the dock state, and the bars
        // are reported last, when their final state is set.
        for (const auto &bar : m_bars.m_userToolbars)
            g_frame->userToolbarAdded(bar.get());
        g_frame->rebarChanged();
        if (!dock.isEmpty())
            g_frame->restoreDockState(dock);
        for (ToolBar *bar : m_bars.bars())
            g_frame->barChanged(bar);
    }
    return true;
}

void CZRO_ToolbarManager::Serialize(pf::Archive &ar)
{
    BarKit &kit = BarKit::instance();
    if (ar.IsStoring()) {
        // The numbers of the kit's data go in front, so a reader can tell whether the bar blocks
        // further on are in a form it knows.
        ar << recordVersion << pf::i32(kitDataMajor) << pf::i32(kitDataMinor);
        ar << pf::i32(m_nAddressWidth) << pf::i32(m_bLargeImages) << pf::i32(m_bUseReBar)
           << pf::i32(m_bHotImages) << pf::i32(m_bToolbarBackground);
        m_guidToolbarBackground.Serialize(ar);
        ar << pf::i32(m_nMenuLook) << pf::i32(m_bCabinetNoInstantSelect) << pf::i32(m_bDrawerNoInstantSelect)
           << pf::i32(m_bOpenFoldersInWindow);
        const bool large = kit.options.largeIcons;
        // The option's present value is swapped out for the writing alone and put back right
        // after, so the record keeps the value the manager started with.
        kit.options.largeIcons = m_bKitLargeIconsAtBuild;
        SerializeToolbarOptions(ar);
        kit.options.largeIcons = large;
        for (const unsigned id : m_lstBasicCommands)
            ar << pf::i32(id);
        // 0 ends the list of commands, which has no count in front.
        ar << pf::i32(0);
        kit.usage.Serialize(ar);
        SaveBarLayout(ar);
        ar << pf::i32(m_bUserCmdNoAutoSelect);
        m_guidMenuBackground.Serialize(ar);
        ar << pf::i32(m_nMenuBackgroundParam);
        // The user switches the labels on the bars themselves, so the settings are fetched from
        // them just before they are written.
        if (m_bars.m_pCabinetBar)
            m_bCabinetBarLabels = m_bars.m_pCabinetBar->textLabels();
        if (m_bars.m_pDrawerBar)
            m_bDrawerBarLabels = m_bars.m_pDrawerBar->textLabels();
        if (m_bars.m_pSectionBar)
            m_bSectionBarLabels = m_bars.m_pSectionBar->textLabels();
        ar << pf::i32(m_bCabinetBarLabels) << pf::i32(m_bDrawerBarLabels) << pf::i32(m_bSectionBarLabels)
           << pf::i32(m_bCheckSubfolderContent) << pf::i32(m_bShowGoButton) << pf::i32(m_bToolbarUpdateDone);
        ClearModified(true);
        return;
    }

    pf::u8 version = 0;
    ar >> version;
    // Records before version 6 carry no kit numbers and count as 5 and 81.
    pf::i32 major = 5, minor = 81;
    if (version >= 6)
        ar >> major >> minor;
    if (version >= 1) {
        pf::i32 v = 0;
        ar >> v;
        m_nAddressWidth = v;
        ar >> v;
        m_bLargeImages = v != 0;
        ar >> v;
        m_bUseReBar = v != 0;
        ar >> v;
        m_bHotImages = v != 0;
        ar >> v;
        m_bToolbarBackground = v != 0;
        // The old bitmap's use is given back here, and the new one is entered once its id has been
        // read.
        releaseBitmapUse(m_guidToolbarBackground);
        CGuid background;
        background.Serialize(ar);
        pf::i32 look = 0, cabinet = 0, drawer = 0, folders = 0;
        ar >> look >> cabinet >> drawer >> folders;
        m_nMenuLook = look;
        m_bCabinetNoInstantSelect = cabinet != 0;
        m_bDrawerNoInstantSelect = drawer != 0;
        m_bOpenFoldersInWindow = folders != 0;
        m_guidToolbarBackground = addBitmapUse(background);
        SerializeToolbarOptions(ar);
        // Remembered for the next save, which writes this value instead of the option's present
        // one.
        m_bKitLargeIconsAtBuild = kit.options.largeIcons;
        m_lstBasicCommands.clear();
        for (;;) {
            pf::i32 id = 0;
            ar >> id;
            if (id == 0)
                break;
            m_lstBasicCommands.push_back(unsigned(id));
        }
        // Older records knew other looks: 1 stays 1 and anything from 2 up becomes 3. The minus
        // sign asks for the notice, so a stored 5 turns into -3 and ApplyMenuLook, called by
        // CreateBars, makes it 3.
        if (version <= 6 && m_nMenuLook != 0)
            m_nMenuLook = -(m_nMenuLook >= 2 ? 3 : m_nMenuLook);
        kit.usage.Serialize(ar);
        // The settings read so far shape the bars, and the layout that follows needs bars to be
        // read into, so the build belongs exactly here.
        CreateBars();
        // Another kit's bar blocks are not ours to interpret: the section is
        // read past (its frame is ours) and the default bars stay.
        const bool sameKit = major == kitDataMajor && minor == kitDataMinor;
        if (!sameKit)
            qCInfo(lcToolbars) << "bar layout of kit data version" << major << minor
                               << "not applied; default bars";
        // After a false the archive's place in the record is unknown, so the load is broken off
        // instead of reading on.
        if (!LoadBarLayout(ar, sameKit))
            throw pf::ArchiveException(pf::ArchiveException::badIndex);
        pf::i32 noAuto = 0;
        ar >> noAuto;
        m_bUserCmdNoAutoSelect = noAuto != 0;
        releaseBitmapUse(m_guidMenuBackground);
        CGuid menuBackground;
        menuBackground.Serialize(ar);
        m_guidMenuBackground = addBitmapUse(menuBackground);
        pf::i32 param = 100;
        ar >> param;
        m_nMenuBackgroundParam = param;
        // CreateBars applied the look before the menu background and its parameter were read, so
        // it is made once more with the new values.
        ApplyMenuLook();
    }
    // Later versions added their fields at the end. A shorter record stops at its version, and the
    // settings it lacks keep the values they have.
    if (version >= 2) {
        pf::i32 a = 0, b = 0, c = 0;
        ar >> a >> b >> c;
        m_bCabinetBarLabels = a != 0;
        m_bDrawerBarLabels = b != 0;
        m_bSectionBarLabels = c != 0;
    }
    if (version >= 3) {
        pf::i32 v = 0;
        ar >> v;
        m_bCheckSubfolderContent = v != 0;
    }
    if (version >= 5) {
        pf::i32 v = 0;
        ar >> v;
        m_bShowGoButton = v != 0;
        // The bars were made before the switch was read.
        if (CQXH_AddressBar *address = m_bars.addressBar())
            address->ShowGoButton(m_bShowGoButton);
    }
    // A record below version 8 has no such mark and leaves it false, although a newly made manager
    // starts with true.
    m_bToolbarUpdateDone = false;
    if (version >= 8) {
        pf::i32 v = 0;
        ar >> v;
        m_bToolbarUpdateDone = v != 0;
    }
    // Needed after the last fields: the label settings were read after the bars were made and
    // reach them here.
    RefreshBars();
    // Comes last, because RefreshBars can add or drop the logo bar and thereby mark the manager as
    // modified, though it was just read.
    ClearModified(true);
}

void CZRO_ToolbarManager::SerializeUserTools(pf::Archive &ar)
{
    UserToolsManager *tools = BarKit::instance().userTools();
    if (!tools)
        return;
    if (ar.IsStoring()) {
        ar.WriteCount(pf::u32(tools->tools().size()));
        for (const auto &tool : tools->tools())
            ar.WriteObject(tool.get());
    } else {
        const pf::u32 count = ar.ReadCount();
        // The count comes from the record, so it is checked, with 2 bytes for a tool, before the
        // loop relies on it.
        ar.requireBytes(count, 2);
        // The tools are gathered apart. If one cannot be read, the exception frees those gathered
        // so far and the kit keeps its old tools.
        std::vector<std::unique_ptr<UserTool>> read;
        for (pf::u32 i = 0; i < count; ++i) {
            pf::Serializable *object = ar.ReadObject(&CQXHUserTool::classInfo);
            auto *tool = dynamic_cast<UserTool *>(object);
            if (!tool) {
                // An object of another class has no owner yet, so it is deleted before the throw.
                // A null object passes through here as well, and deleting null does nothing.
                delete object;
                throw pf::ArchiveException(pf::ArchiveException::badClass);
            }
            read.emplace_back(tool);
        }
        // The old tools go only after the whole list was read.
        tools->removeAll();
        for (auto &tool : read)
            tools->addTool(std::move(tool));
    }
    m_bToolsModified = false;
}
