// The Desktop Manager's answers for the command user interface: enabled
// and checked states, status texts of the list commands, the generated
// lists it fills or hands to the panels, and the host the panels' commands
// reach it through.

#include "commands/CommandIds.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/controls/core/RegHistoryEntries.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/manager/DesktopPanelCommandHost.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/states/OptionsBlock.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZR_RasManager.h"
#include "desktop/web/browser/SiteIconLoader.h"
#include "desktop/web/mail/MailLinks.h"
#include "interfaces/ILinkItemAccess.h"
#include "platform/com/ComPtr.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/VrToolbars.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

namespace {

// Both ends belong to the range, so equal bounds match exactly one id.
bool inRange(unsigned id, unsigned first, unsigned last)
{
    return id >= first && id <= last;
}

// The panel commands the focused (else the active) panel answers.
bool isPanelStateCommand(unsigned id)
{
    // The ranges follow the numeric order of the ids, so a new id placed between two bounds joins
    // this set without a change here. OnUpdateCommandUI asks this test near its end: an id that an
    // earlier branch answers does not get as far as the panel, even when it lies in one of these
    // ranges.
    return id == ID_FOLDER_UP || id == ID_REFRESH_TV_LV || inRange(id, ID_CUT, ID_FIND)
        || inRange(id, ID_VIEW_TYPE, ID_VIEW_DETAILS) || id == ID_WEB_MODE
        || inRange(id, ID_SECTION_HOME, ID_FILTERS) || inRange(id, ID_NEW_CABINET, ID_MOVE_DRAWER_FORWARDS)
        || id == ID_SELECT_ROOT_FOLDER || inRange(id, ID_FILTERS_ENABLE, ID_CUSTOMIZE_FILTER)
        || inRange(id, ID_CUSTOMIZE_SKIN, ID_VIEW_FILE) || id == ID_CLEAR_PREVIEWER
        || id == ID_SHOW_RSS_PROPERTIES || id == ID_SEND_RSS_LINKS
        || inRange(id, ID_PAGE_TABS_ENABLE_DISABLE, ID_CLOSE_ALL_PAGE_TABS_IN_PANEL)
        || id == ID_CHANGE_TO_FILTER_SUBMENU || id == ID_SELECT_FILTER_SUBMENU
        || id == ID_CHANGE_TO_FILTER_GROUP_SUBMENU
        || inRange(id, ID_SELECT_PAGE_TAB_SUBMENU, ID_LOGOUT_SUBMENU)
        || inRange(id, ID_FEED_COMMAND_FIRST, ID_FEED_COMMAND_LAST)
        || inRange(id, ID_CABINET_FIRST, ID_CABINET_LAST)
        || inRange(id, ID_DRAWER_FIRST, ID_OTHER_SECTION_LAST)
        || inRange(id, ID_WEB_BACK, ID_HISTORY_STEP_LAST)
        // Internet Home and the links folder: the panel greys them while
        // they cannot be carried out.
        || id == ID_INTERNET_HOME || id == ID_VELUNOR_BOOKMARK;
}

// The three mail commands, built with their dialogs and the mail sender.
bool isMailCommand(unsigned id)
{
    return inRange(id, ID_SEND_SECTION_LINK_BY_MAIL, ID_SEND_ALL_CABINET_LINKS_BY_MAIL);
}

// The bits of the style argument that OnUpdateCommandUI reads. A checked mark needs two of them:
// 0x10002 gives enabled and checked, while 0x10000 without the checkable bit gives enabled and
// unchecked. Adding 0x40000 disables the button and leaves its mark alone.
constexpr unsigned styleDisabled = 0x40000;
constexpr unsigned styleCheckable = 2;
constexpr unsigned styleChecked = 0x10000;

} // namespace

// The tests run from the particular to the general and the first match answers, so moving a branch
// can change who decides about an id. Every path writes both results, and neither pointer may be
// null. Toolbar buttons pass their own style bits, while markStates passes 0 for menu rows.
void CZRO_DesktopManager::OnUpdateCommandUI(unsigned id, unsigned style, bool *enabled, bool *checked)
{
    // Writes both results together, so a branch that names just the enabled state also clears the
    // mark. It returns void, which lets a branch answer and leave in one statement.
    auto set = [&](bool e, bool c = false) {
        *enabled = e;
        *checked = c;
    };
    // OnCommand refuses every command while the Desktop Management window
    // is open: its buttons and items are drawn so.
    if (m_commandSupport.objectManager())
        return set(false);
    const bool fullScreen = m_wiring.frame().isFullScreen();
    const int frame = m_wiring.frame().frameState();
    // The mail commands stand in for the web tools only without the
    // program's mail dialogs and sender.
    const bool mails = isMailCommand(id) && m_wiring.dialogs().canSendMail();
    // The return value says whether the id is one of the state commands; e says whether it can run
    // now. An id that is claimed but not possible therefore ends here, disabled, instead of trying
    // the later branches.
    if (bool e = false; m_states.UpdateStateCommand(id, &e))
        return set(e);
    // Carried out by the address bar, whatever the pop-up manager offers.
    if (id == ID_NEW_WEB_POPUP_WINDOW)
        return set(true);
    if (id == ID_ENABLE_DISABLE_POPUP_KILLER && m_managers.m_popupManager)
        return set(true, m_managers.m_popupManager->enabled());
    if (id == ID_CONNECT)
        return set(m_managers.m_rasManager != nullptr,
            m_managers.m_rasManager && m_managers.m_rasManager->connection() != 0);
    if (CManagerObject *manager = mails ? nullptr : m_commandSupport.standInManagerOf(id)) {
        // A row whose subsystem is not built: disabled until it can run.
        return set(manager->CanRunCommand(id));
    }
    switch (id) {
    case ID_SAVE_DESKTOP:
    case ID_SAVE_DESKTOP_AS:
    case ID_NEW_DESKTOP:
        return set(!m_wiring.application().isReadOnly());
    // Full screen takes precedence over the frame's state: a maximised frame in full screen shows
    // this command disabled and unchecked.
    case ID_MAXIMIZE_RESTORE_WINDOW:
        return set(!fullScreen, frame == IDesktopFrame::Maximised && !fullScreen);
    // Enabled for a minimised frame as well as a maximised one, since the test is for anything but
    // normal.
    case ID_RESTORE_WINDOW:
        return set(!fullScreen && frame != IDesktopFrame::Normal);
    case ID_VIEW_CAPTIONS:
        return set(true, m_paneLayout.m_splitter && m_paneLayout.m_splitter->ShowsCaptions());
    case ID_FULL_SCREEN_ON_OFF:
        return set(true, fullScreen);
    // The focus tracking is refreshed before the panes are asked, so this query does some work of
    // its own. A maximised pane keeps the command enabled even when no pane is active, so that the
    // zoom can be switched off again. An index of 0 or more means there is such a pane.
    case ID_ZOOM_VIEW_ON_OFF: {
        if (m_paneLayout.m_splitter)
            m_paneLayout.m_splitter->RefreshFocusTracking();
        const bool maximised = m_paneLayout.m_splitter && m_paneLayout.m_splitter->MaximizedPane() >= 0;
        return set(
            m_paneLayout.m_splitter && (maximised || m_paneLayout.m_splitter->ActivePane() >= 0), maximised);
    }
    case ID_AUTO_PREVIEW_ON_OFF:
        return set(true, baseSetting(AutoPreview) != 0);
    case ID_NEW_SKIN:
        return set(m_managers.m_skinManager != nullptr);
    case ID_FIND_COMPUTER:
    case ID_CLOSE_SECTION_VIEWS_SHOW_LIST:
        // Not carried out yet (the network's computer search, the list of
        // views to close).
        return set(false);
    case ID_BAR_STATUS_BAR:
        return set(true, m_wiring.frame().isStatusBarVisible());
    case ID_UNDO:
        return set(
            m_managers.m_toolbarManager && m_managers.m_toolbarManager->shellMenus().IsUndoAvailable());
    case ID_DUMMY_SUBMENU:
        return set(false);
    case ID_MAP_NETWORK_DRIVE:
    case ID_DISCONNECT_NETWORK_DRIVE:
    case ID_FIND_FILES_OR_FOLDERS:
        // No network drives to map or disconnect here.
        return set(false);
    default:
        break;
    }
    // The entries of the recent list have no state of their own here and follow the style passed
    // in. With style 0, as menus pass it, they come out enabled and unchecked.
    if (inRange(id, ID_RECENT_DESKTOP_FIRST, ID_RECENT_DESKTOP_LAST))
        return set(!(style & styleDisabled), (style & styleCheckable) && (style & styleChecked));
    if (inRange(id, ID_PANE_HIDE_FIRST, ID_PANE_HIDE_LAST)) {
        // The last view stays in the desktop view.
        const int cell = int(id - ID_PANE_HIDE_FIRST);
        // The bound is tested before the table is indexed, as the id range may be wider than the
        // four cells. For ID_PANE_HIDE_FIRST + 2 the cell is 2: it can be hidden when cell 2 is
        // occupied and at least one other cell is too.
        return set(cell < 4 && m_paneLayout.m_paneTable[cell].occupied()
            && m_paneLayout.m_paneTable.OccupiedCount() >= 2);
    }
    if (inRange(id, ID_FIND_EXTENSION_FIRST, ID_FIND_EXTENSION_LAST)
        || inRange(id, ID_PANEL_RESERVED_FIRST, ID_PANEL_RESERVED_LAST))
        return set(false);
    if (isPanelStateCommand(id)) {
        CZR_PanelApp *panel = m_commandSupport.commandPanel();
        if (!panel)
            return set(false);
        // The defaults stand for whatever the panel does not write: enabled, without a mark.
        bool e = true, c = false;
        panel->UpdateCommandState(id, &e, &c);
        return set(e, c);
    }
    // The default: the button's own style.
    set(!(style & styleDisabled), (style & styleCheckable) && (style & styleChecked));
}

// The order of the tests matters here too: the reason for an unavailable command is looked up
// before the cabinet, skin and panel ranges, so it replaces their descriptions. States come even
// before that. A range whose object is not found gives an empty text and does not fall back to the
// command's prompt.
QString CDesktopCommandSupport::GetCommandText(unsigned id) const
{
    // Accepts a null parent, so the callers can pass a manager that does not exist and get an
    // empty text.
    auto childDescription = [](const CZRO_BaseObject *parent, int index) {
        const CZRO_BaseObject *child = parent ? parent->GetChildAt(index) : nullptr;
        return child ? child->GetDescription() : QString();
    };
    // States are found by their command id, whereas cabinets and skins are found by position:
    // ID_SKIN_FIRST + 3 asks the skin manager for GetChildAt(3). Reordering skins therefore
    // changes which one an id describes.
    if (inRange(id, ID_STATE_FIRST, ID_STATE_LAST)) {
        const CZRO_DesktopState *state = m_dm.managers().stateManager()
            ? m_dm.managers().stateManager()->FindStateByCommand(id)
            : nullptr;
        return state ? state->GetDescription() : QString();
    }
    // A command greyed for good says why.
    if (const QString why = CZR_PanelApp::UnavailableReason(id); !why.isEmpty())
        return why;
    if (inRange(id, ID_OTHER_CABINET_FIRST, ID_OTHER_CABINET_LAST))
        return childDescription(m_dm.GetCabinetManager(), int(id - ID_OTHER_CABINET_FIRST));
    if (inRange(id, ID_CABINET_FIRST, ID_CABINET_LAST))
        return childDescription(m_dm.GetCabinetManager(), int(id - ID_CABINET_FIRST));
    if (inRange(id, ID_SKIN_FIRST, ID_SKIN_LAST))
        return childDescription(m_dm.managers().skinManager(), int(id - ID_SKIN_FIRST));
    if (inRange(id, ID_DRAWER_FIRST, ID_FILTER_GROUP_CHOICE_LAST)) {
        // The panel resolves this whole span of ids, since what they mean depends on the panel the
        // command would go to.
        const CZR_PanelApp *panel = commandPanel();
        return panel ? panel->GetCommandText(id) : QString();
    }
    QString text;
    GetCommandPrompt(id, text);
    return text;
}

// The text is cleared first, so an id in the state range without a state returns false with an
// empty text. The prefix has an effect on states alone; other commands get their plain name
// whether it is set or not. The text pointer must not be null.
bool CDesktopCommandSupport::GetStateCommandText(unsigned id, bool prefix, QString *text) const
{
    text->clear();
    if (inRange(id, ID_STATE_FIRST, ID_STATE_LAST)) {
        // The state's name, with the prefix as State "name" (what a key
        // is assigned to on the pages).
        const CZRO_DesktopState *state = m_dm.managers().stateManager()
            ? m_dm.managers().stateManager()->FindStateByCommand(id)
            : nullptr;
        if (!state)
            return false;
        const QString name = state->GetDisplayName();
        *text = prefix ? pf::StringTable::text(IDS_STATE_PREFIX).replace(QLatin1String("%s"), name) : name;
        return true;
    }
    return GetCommandName(id, *text, false);
}

// Replaces the whole content of the menu, not just the placeholder's row. A null menu is ignored.
void CDesktopCommandSupport::FillFindMenu(pf::ui::Menu *menu)
{
    namespace mf = pf::ui::mf;
    if (!menu)
        return;
    menu->clear();
    // Both commands have no meaning here (no system search dialogs, no
    // Find extensions): they show, disabled.
    for (const unsigned id : { ID_FIND_FILES_OR_FOLDERS, ID_FIND_COMPUTER }) {
        QString name;
        GetCommandName(id, name, false);
        menu->append(mf::STRING | mf::GRAYED, id, name);
    }
}

// Rebuilds the menu from the viewer's commands. They are collected in a menu of their own first,
// because not every row is taken over and some need registering. The menu must not be null;
// FillPopup has tested that before it calls.
void CDesktopCommandSupport::FillPreviewMenu(pf::ui::Menu *menu, unsigned firstId, unsigned lastId)
{
    namespace mf = pf::ui::mf;
    menu->clear();
    // The active panel's preview pane lists its viewer's commands.
    pf::ui::Menu own;
    CZR_PanelApp *panel = m_dm.GetActivePanel();
    // Without an active panel or a previewer nothing is merged, and the empty result ends as the
    // greyed row below.
    if (IPreviewer *previewer = panel ? panel->preview().ownPreviewer() : nullptr)
        previewer_ops::MergeCommands(previewer, &own, 0, int(firstId), int(lastId));
    pf::ui::BarKit &kit = pf::ui::BarKit::instance();
    for (int i = 0; i < own.count(); ++i) {
        const pf::ui::Menu::Item *item = own.itemAt(i);
        if (item->isSeparator()) {
            // Owner-drawn rows are left out. Separators are copied as they come, so one can remain
            // beside a row that was dropped.
            menu->appendSeparator();
        } else if (item->flags & mf::OWNERDRAW) {
            continue;
        } else if (item->subMenu) {
            // The sub-menu is cloned because the collected menu and what it holds go away when
            // this method returns. The commands inside it are not registered with the bar kit
            // here; that is done for plain rows.
            menu->append(item->flags, item->id, item->text, item->subMenu->clone());
        } else {
            // The test keeps a command from being registered a second time each time the menu is
            // filled.
            if (!kit.isBasicCommand(item->id))
                kit.addBasicCommand(item->id);
            menu->append(item->flags, item->id, item->text);
        }
    }
    if (menu->count() == 0)
        menu->append(mf::STRING | mf::GRAYED, 1, pf::StringTable::text(IDS_EMPTY));
}

// Fills the list a placeholder stands for and tells whether it did. The fillers differ in reach:
// the Find and preview lists replace the whole menu, while recent desktops, states, encodings and
// web history take the place of one row and keep the rows around it. fillLists relies on the
// result to choose between scanning the new rows and going on with the old ones.
bool CDesktopCommandSupport::FillPopup(pf::ui::Menu *menu, unsigned placeholder)
{
    if (!menu)
        return false;
    if (placeholder == ID_FIND_DUMMY) {
        FillFindMenu(menu);
        return true;
    }
    if (placeholder == ID_RECENT_DESKTOPS_DUMMY) {
        // The application's recent desktops in the placeholder's place.
        const int pos = menu->positionOf(placeholder);
        // The list is built aside before the placeholder is deleted, so a failure leaves the menu
        // as it was.
        pf::ui::Menu recent;
        if (pos < 0
            || !m_dm.wiring().application().buildRecentDesktops(
                &recent, ID_RECENT_DESKTOP_FIRST, ID_RECENT_DESKTOP_LAST))
            return false;
        menu->deleteAt(pos);
        // Going backwards with a fixed position keeps the order. With pos 2 and the rows A, B, C,
        // first C goes in at 2, then B at 2 pushes it to 3, then A at 2, which leaves A, B, C at
        // 2, 3 and 4.
        for (int i = recent.count() - 1; i >= 0; --i) {
            const pf::ui::Menu::Item *item = recent.itemAt(i);
            menu->insert(pos, item->flags, item->id, item->text);
        }
        return true;
    }
    if (placeholder == ID_SELECT_STATE_DUMMY) {
        // "Select State": the states in the placeholder's place.
        const int pos = menu->positionOf(placeholder);
        if (pos < 0 || !m_dm.managers().stateManager())
            return false;
        // The placeholder goes first, so pos is now the place where the first state belongs. Here
        // the row is gone even when the state manager then reports false.
        menu->deleteAt(pos);
        return m_dm.managers().stateManager()->FillStatesMenu(menu, ID_STATE_FIRST, ID_STATE_LAST, true, pos);
    }
    if (placeholder == ID_HISTORY_BACK_DUMMY || placeholder == ID_HISTORY_FORWARD_DUMMY)
        return m_dm.managers().stateHistory()
            && m_dm.managers().stateHistory()->FillHistoryMenu(menu, placeholder == ID_HISTORY_BACK_DUMMY);
    if (placeholder == ID_ENCODING_DUMMY || placeholder == ID_WEB_BACK_DUMMY
        || placeholder == ID_WEB_FORWARD_DUMMY) {
        // The encodings and the web history of the active panel's page, in
        // the placeholder's place.
        CZR_PanelApp *panel = m_dm.GetActivePanel();
        const int pos = menu->positionOf(placeholder);
        if (!panel || pos < 0)
            return false;
        // Three placeholders share one filler through two flags: encodings pass true and false,
        // web back false and true, web forward false and false. As with the recent desktops, the
        // placeholder stays when the filler fails.
        pf::ui::Menu generated;
        if (!panel->web().FillWebMenu(
                &generated, placeholder == ID_ENCODING_DUMMY, placeholder == ID_WEB_BACK_DUMMY))
            return false;
        menu->deleteAt(pos);
        for (int i = generated.count() - 1; i >= 0; --i) {
            const pf::ui::Menu::Item *item = generated.itemAt(i);
            menu->insert(pos, item->flags, item->id, item->text);
        }
        return true;
    }
    if (placeholder == ID_PREVIEW_DUMMY) {
        FillPreviewMenu(menu, ID_WEB_BACK, ID_PREVIEWER_COMMAND_LAST);
        return true;
    }
    // The drawer choice belongs to the active panel even when another panel would receive
    // commands; the remaining placeholders go to the command panel. No panel means false.
    const bool activeOnly = placeholder == ID_SELECT_DRAWER_DUMMY;
    CZR_PanelApp *panel = activeOnly ? m_dm.GetActivePanel() : commandPanel();
    return panel && panel->menus().FillPlaceholder(menu, placeholder);
}

// The width may be null when the caller does not need it. It is set to 0 when there is no window,
// whatever the provider wrote, so a caller can't lay out against a bar that does not exist.
pf::shell::IBrowserStatusBar *CDesktopPanelSide::statusWindow(int *width) const
{
    int w = 0;
    const CDesktopManagerWiring::StatusWindowProvider &provider = m_dm.wiring().statusWindowProvider();
    pf::shell::IBrowserStatusBar *window = provider ? provider(&w) : nullptr;
    if (width)
        *width = window ? w : 0;
    return window;
}

// The host is made at the first request and then kept, so all panels share one. It carries state
// between calls, among it the queued idle calls and the last mail choice. It stays owned here;
// callers must not delete it.
IPanelCommandHost *CDesktopPanelSide::commandHost() const
{
    if (!m_panelHost)
        m_panelHost = std::make_unique<CDesktopPanelCommandHost>(&m_dm);
    return m_panelHost.get();
}

bool CDesktopPanelSide::reportUnavailableSections() const
{
    return m_dm.values().promptInaccessible;
}

// ---- the panels' host

CZRO_CabinetManager *CDesktopPanelCommandHost::cabinets() const
{
    return m_manager->GetCabinetManager();
}

// A value outside the four roots leaves the switch and gives null.
CZRO_BaseObject *CDesktopPanelCommandHost::root(Root which) const
{
    switch (which) {
    case CabinetsRoot:
        return m_manager->GetCabinetManager();
    case CurrentDesktopRoot:
        return m_manager->managers().currentDesktop();
    case SkinsRoot:
        return m_manager->managers().skinManager();
    case FiltersRoot:
        return m_manager->managers().filterManager();
    }
    return nullptr;
}

void CDesktopPanelCommandHost::showObjectManager(
    CZRO_BaseObject *root, CZRO_BaseObject *select, int row, int tab, int titleId)
{
    // With nothing to select, the root itself is selected.
    m_manager->ShowObjectManager(root, select ? select : root, row, tab, false, false, titleId);
}

// An object without a parent can't be deleted this way and gives false. The parent does the
// removal, and the object is not used after that, since it may no longer exist.
bool CDesktopPanelCommandHost::deleteObject(CZRO_BaseObject *object)
{
    CZRO_BaseObject *parent = object ? object->parentObject() : nullptr;
    if (!parent || !parent->DeleteChild(object))
        return false;
    // The removal is a change like any other: the autosave setting decides.
    saveIfModified();
    return true;
}

// Unlike deleteObject, this does not ask for a save afterwards. A result of 0 from MoveChild
// counts as not moved.
bool CDesktopPanelCommandHost::moveObject(CZRO_BaseObject *object, int delta)
{
    CZRO_BaseObject *parent = object ? object->parentObject() : nullptr;
    return parent && parent->MoveChild(object, delta) != 0;
}

void CDesktopPanelCommandHost::saveIfModified()
{
    m_manager->wiring().application().saveIfModified();
}

void CDesktopPanelCommandHost::postCommand(unsigned id, qintptr lParam)
{
    m_manager->wiring().frame().postCommand(id, lParam);
}

bool CDesktopPanelCommandHost::isEngineBusy() const
{
    // A test function, when set, replaces the opener's answer entirely. Both whenEngineIdle and
    // RunEngineIdleCalls go through here and so follow it.
    if (m_busyTest)
        return m_busyTest();
    return m_manager->wiring().opener().engineBusy();
}

// With an idle engine the call runs at once, before this returns; with a busy one it waits for
// RunEngineIdleCalls. Callers must be ready for both, and whatever the call captures must still be
// valid when it runs later.
void CDesktopPanelCommandHost::whenEngineIdle(std::function<void()> call)
{
    if (!isEngineBusy()) {
        call();
        return;
    }
    m_idleCalls.push_back(std::move(call));
}

// Runs the waiting calls in the order they were queued. While the engine is busy they stay in the
// queue for the next run.
void CDesktopPanelCommandHost::RunEngineIdleCalls()
{
    if (isEngineBusy())
        return;
    std::vector<std::function<void()>> calls;
    // The queue is emptied before the first call runs. A call may itself use whenEngineIdle and
    // add to m_idleCalls, which would invalidate the iteration if it walked that vector directly;
    // such additions wait for the next run.
    calls.swap(m_idleCalls);
    for (auto &call : calls)
        call();
}

int CDesktopPanelCommandHost::searchOptions() const
{
    // The folder search order of the Desktop Settings' options.
    const IOptionsOwners *owners = m_manager->states().optionsOwners();
    // Without the options' owners the answer is 0x1F, the five lowest bits set.
    return owners ? owners->value(IOptionsOwners::Value::FolderSearchOrder) : 0x1F;
}

bool CDesktopPanelCommandHost::engineSelectFolder(const QString &folder)
{
    return m_manager->wiring().opener().engineSelectFolder(folder);
}

bool CDesktopPanelCommandHost::engineInvokeVerb(const pf::u8 *list, const QByteArray &verb)
{
    // A null list is refused here and does not reach the opener.
    return list && m_manager->wiring().opener().engineInvokeVerb(list, verb);
}

void CDesktopPanelCommandHost::engineRefreshFolder(const QString &folder)
{
    m_manager->wiring().opener().engineRefreshFolder(folder);
}

void CDesktopPanelCommandHost::engineRefreshTree()
{
    m_manager->wiring().opener().engineRefreshTree();
}

pf::IUserPrompts &CDesktopPanelCommandHost::prompts()
{
    return m_manager->prompts();
}

bool CDesktopPanelCommandHost::isBlocked() const
{
    return m_manager->wiring().frame().popupOpen();
}

bool CDesktopPanelCommandHost::desktopEditingAllowed() const
{
    return !m_manager->wiring().application().isReadOnly();
}

void CDesktopPanelCommandHost::knowMenuCommand(unsigned id)
{
    pf::ui::BarKit::instance().addBasicCommand(id);
}

int CDesktopPanelCommandHost::extendedMenuSetting() const
{
    return m_manager->keys().extendedMenuSetting();
}

CPageOptions *CDesktopPanelCommandHost::pageOptions() const
{
    return m_manager->managers().pageOptions();
}

bool CDesktopPanelCommandHost::isPortableEdition() const
{
    return m_manager->services().isPortableMode();
}

IPanelCommandHost::PreviewSettings CDesktopPanelCommandHost::previewSettings() const
{
    // The panels preview their selection while auto-preview is on.
    using S = CZRO_DesktopManagerBase;
    // The settings are copied at the moment of the call, so a panel has to ask again to see a
    // later change. The delay and the clear mode pass as numbers; the others become flags, where
    // any value but 0 means on.
    PreviewSettings settings;
    settings.onSelect = autoPreview();
    settings.delay = m_manager->baseSetting(S::PreviewDelay);
    settings.onActivate = m_manager->baseSetting(S::PreviewOnlySelected) != 0;
    settings.isBrowser = m_manager->baseSetting(S::PreviewAsBrowser) != 0;
    settings.clearMode = m_manager->baseSetting(S::PreviewClearMode);
    settings.keepContent = m_manager->baseSetting(S::PreviewKeepOpen) != 0;
    return settings;
}

int CDesktopPanelCommandHost::handOverPage(const QString &text, bool toLinks)
{
    return m_manager->wiring().application().handOverPage(text, toLinks);
}

bool CDesktopPanelCommandHost::isClosing() const
{
    return m_manager->IsApplicationClosing();
}

QWidget *CDesktopPanelCommandHost::previewerWindow() const
{
    return m_manager->wiring().frame().popupOwner();
}

QWidget *CDesktopPanelCommandHost::previewerStatusWindow() const
{
    return m_manager->wiring().frame().statusWindow();
}

bool CDesktopPanelCommandHost::addressBarHasFocus() const
{
    return m_manager->wiring().addressBar().addressHasFocus();
}

void CDesktopPanelCommandHost::paneLooksChanged(CZR_Panel *panel)
{
    // The cast gives null for a null panel and for one that is not a CZR_PanelApp; both are
    // ignored.
    if (auto *app = dynamic_cast<CZR_PanelApp *>(panel))
        m_manager->ApplyPaneLooks(app);
}

void CDesktopPanelCommandHost::raiseMainWindow()
{
    IDesktopFrame &frame = m_manager->wiring().frame();
    // The restore command is sent to a minimised frame alone, so a maximised one stays maximised
    // when it is raised.
    if (frame.frameState() == IDesktopFrame::Minimised)
        frame.postSystemCommand(IDesktopFrame::scRestore);
    frame.raiseFrame();
}

void CDesktopPanelCommandHost::showWaitNotice(const QString &text)
{
    m_manager->wiring().frame().showWaitNotice(text);
}

// Gives out a pointer to a member, which is valid as long as this host. The callbacks are
// installed at the first call and kept; a set desktopStorage marks that this has been done.
const CZR_LinkLibraryHost::Application *CDesktopPanelCommandHost::linkLibraryApplication() const
{
    // Without an open desktop file the host has no storage: the links tree
    // starts empty and is written at the desktop's first save.
    CZR_LinkLibraryHost::Application &application = m_linkLibrary;
    if (!application.desktopStorage) {
        CZRO_DesktopManager *manager = m_manager;
        application.desktopStorage = [manager]() -> pf::IStorage * {
            // The container is asked for at each call, so the links follow whichever desktop file
            // is open at that time. AddRef gives the caller a reference of its own, which it has
            // to release; null is returned when no file is open.
            CDesktopFileStorage *file = manager->services().desktopContainer();
            if (file)
                file->AddRef();
            return file;
        };
        // A conversion writes through a host of its own, and a save's mark
        // is cleared once the save is done.
        application.markChanged = [manager] { manager->wiring().SetLinksDataChanged(true); };
    }
    return &application;
}

pf::ComPtr<ILinkItemAccess> CDesktopPanelCommandHost::linksRoot() const
{
    return m_manager->wiring().linksItemAccess();
}

pf::shell::IdList CDesktopPanelCommandHost::linksRootList() const
{
    return m_manager->wiring().linksRootList();
}

CZRO_Skin *CDesktopPanelCommandHost::findSkin(const CGuid &guid, bool firstWhenNull) const
{
    return m_manager->FindSkin(guid, firstWhenNull);
}

void CDesktopPanelCommandHost::listPanelInSkin(CZRO_Skin *skin, ISkinPanel *panel, bool listed)
{
    if (!skin || !panel)
        return;
    if (listed)
        skin->AddPanel(panel);
    else
        skin->RemovePanel(panel);
}

// True means that the load has started, not that icons have arrived. They come later through the
// callback, which may also end without any when the bytes can't be decoded. A previewer without a
// location gives false at once.
bool CDesktopPanelCommandHost::loadSiteIcons(CZR_Panel *panel, IPreviewer *previewer)
{
    QString location;
    if (!panel || !previewer || previewer_ops::Location(previewer, &location) != pf::S_OK)
        return false;
    // The previewer is kept for the answer; the panel is looked for again
    // then, since it may have gone.
    pf::ComPtr<IPreviewer> held(previewer);
    // The callback captures the manager and not this host, so the manager has to be there when the
    // answer comes. The captured ComPtr holds a reference to the previewer until the callback
    // itself is destroyed.
    CZRO_DesktopManager *manager = m_manager;
    const pf::HResult started
        = siteicons::StartSiteIconLoad(location, nullptr, [manager, panel, held](const QByteArray &bytes) {
              // Both sizes have to decode; one alone leaves the panel's icons as they are.
              QImage small, large;
              if (!siteicons::DecodeSiteIcon(bytes, &small, &large) || small.isNull() || large.isNull())
                  return;
              // The captured panel pointer is merely compared until it matches one of the
              // manager's present panels, and is used after that. The cast brings both sides to
              // the same base type before the addresses are compared.
              for (CZR_PanelApp *p : { manager->firstPanel(), manager->secondPanel() }) {
                  if (p && static_cast<CZR_Panel *>(p) == panel)
                      panel->OnSiteIcons(held.get(), QVariant::fromValue(QIcon(QPixmap::fromImage(small))),
                          QVariant::fromValue(QIcon(QPixmap::fromImage(large))));
              }
          });
    return started == pf::S_OK;
}

IPanelCommandHost::ViewerValues CDesktopPanelCommandHost::viewerValues() const
{
    // The values fill the struct by position, so their order must follow its fields.
    return { m_manager->baseSetting(CZRO_DesktopManagerBase::WebZoomPercent),
        m_manager->baseSetting(CZRO_DesktopManagerBase::KeepViewZoom) };
}

bool CDesktopPanelCommandHost::autoPreview() const
{
    return m_manager->baseSetting(CZRO_DesktopManagerBase::AutoPreview) != 0;
}

void CDesktopPanelCommandHost::addDesktopItems(pf::ui::Menu *menu, int x, int y)
{
    m_manager->BuildSplitterViewMenu(menu, x, y);
}

QString CDesktopPanelCommandHost::commandText(unsigned id) const
{
    QString text;
    GetCommandName(id, text, false);
    return text;
}

namespace {

// The placeholders of the generated lists (cabinets, drawers, sections,
// filters, states, page tabs, logins).
bool isListPlaceholder(unsigned id)
{
    return inRange(id, ID_LOGIN_DUMMY, ID_CHANGE_TO_FILTER_GROUP_DUMMY)
        || inRange(id, ID_SECTIONS_PLACEHOLDER_FIRST, ID_FILTER_GROUP_PLACEHOLDER_LAST);
}

// Fills the generated lists of a menu before it shows, as the program's own
// pop-up menus do when they open. A filler replaces the whole (sub-)menu
// that holds its placeholder; a list nobody can give yet leaves a greyed
// "Empty" rather than its placeholder's text.
using FilledLists = std::vector<std::pair<const pf::ui::Menu *, unsigned>>;

// Works on the menu in place and records each filled list with its placeholder, so that
// showPopupMenu can repeat the filling when a sub-menu opens. The recorded menu pointers are not
// owned and hold as long as the menu tree does. Both a sub-menu and a scan of freshly filled rows
// count as one level deeper, which ends a filler that keeps producing placeholders.
void fillLists(CZRO_DesktopManager *manager, pf::ui::Menu *menu, int depth, FilledLists *filled)
{
    namespace mf = pf::ui::mf;
    // Cabinets hold drawers, drawers sections: a few levels at most.
    if (depth > 6)
        return;
    // The count is read anew in each pass, as rows are removed while the loop runs.
    for (int i = 0; i < menu->count(); ++i) {
        pf::ui::Menu::Item *item = menu->itemAt(i);
        if (item->subMenu) {
            fillLists(manager, item->subMenu.get(), depth + 1, filled);
            continue;
        }
        if (!isListPlaceholder(item->id))
            continue;
        // The id is copied because the filler may delete the row that item points to; item must
        // not be used after the call.
        const unsigned placeholder = item->id;
        const bool done = manager->commandSupport().FillPopup(menu, placeholder);
        // A filler that kept its placeholder must not be asked again.
        for (int pos = menu->positionOf(placeholder); pos >= 0; pos = menu->positionOf(placeholder))
            menu->deleteAt(pos);
        // After a successful fill the index no longer matches the rows. The nested call scans the
        // menu again from row 0, including rows before and after the list, so this loop has
        // nothing left to do.
        if (done) {
            filled->emplace_back(menu, placeholder);
            fillLists(manager, menu, depth + 1, filled);
            break;
        }
        // Deleting row i moves the next row up to i. With i at 3, the former row 4 is now 3; going
        // back to 2 lets the loop's increment land on 3, so no row is skipped.
        --i;
    }
    if (menu->count() == 0)
        menu->append(mf::STRING | mf::GRAYED, 1, pf::StringTable::text(IDS_EMPTY));
}

// The update-UI of every command of a menu before it shows, as the
// program's menus get it: greyed and checked marks. An item its menu made
// greyed (an "Empty" list) stays greyed.
void markStates(CZRO_DesktopManager *manager, pf::ui::Menu *menu)
{
    namespace mf = pf::ui::mf;
    // Rows that open a sub-menu are not marked themselves; their content is. Separators and rows
    // with id 0 have no command to ask about and keep their flags.
    for (int i = 0; i < menu->count(); ++i) {
        pf::ui::Menu::Item *item = menu->itemAt(i);
        if (item->subMenu) {
            markStates(manager, item->subMenu.get());
            continue;
        }
        if (item->isSeparator() || !item->id)
            continue;
        // Style 0 carries no disabled or checked bit, so a command that falls back to its style
        // shows enabled and without a mark.
        bool enabled = true, checked = false;
        manager->OnUpdateCommandUI(item->id, 0, &enabled, &checked);
        if (item->flags & mf::GRAYED)
            enabled = false;
        // Both marks are cleared and set afresh while the other flags stay. A row that was checked
        // when built loses its mark unless the command reports it as checked now.
        item->flags = (item->flags & ~(mf::GRAYED | mf::CHECKED)) | (enabled ? 0 : mf::GRAYED)
            | (checked ? mf::CHECKED : 0);
    }
}

} // namespace

// Shows the menu, waits for the choice and runs it. The order is fixed: lists are filled before
// the states are marked, so that generated rows get their marks too, and the panels drop their
// menu context after the command has run, since the command may need it.
void CDesktopPanelCommandHost::showPopupMenu(const pf::ui::Menu &built, int x, int y, int)
{
    IDesktopFrame &ui = m_manager->wiring().frame();
    // The clone takes all the changes, so the caller's menu keeps its placeholders and can be
    // shown again. It must stay alive until tracking is over, because the list of filled menus
    // points into it.
    const std::unique_ptr<pf::ui::Menu> menu = built.clone();
    // Filling a list of another cabinet's drawers makes that cabinet the
    // menu's; the one whose sub-menu the user opens is, as when each list is
    // filled as it opens.
    CZR_PanelApp *panels[] = { m_manager->firstPanel(), m_manager->secondPanel() };
    CZRO_Cabinet *menuCabinets[2] = {};
    for (int i = 0; i < 2; ++i)
        menuCabinets[i] = panels[i] ? panels[i]->menuContext().cabinet : nullptr;
    FilledLists filled;
    fillLists(m_manager, menu.get(), 0, &filled);
    // Puts back the cabinets noted before the filling; a missing panel is passed over.
    for (int i = 0; i < 2; ++i)
        if (panels[i])
            panels[i]->menuContext().cabinet = menuCabinets[i];
    markStates(m_manager, menu.get());
    CZRO_DesktopManager *manager = m_manager;
    // The hook refers to the local list of filled menus, so it must not stay installed after this
    // method returns. The former hook is kept and put back right after tracking.
    pf::ui::SubMenuOpening before = pf::ui::setSubMenuOpening([manager, &filled](const pf::ui::Menu &sub) {
        for (const auto &[list, placeholder] : filled)
            if (list == &sub) {
                // The rows built here are thrown away; the filler is run again for what it does to
                // the panel's menu cabinet. The menu on screen keeps its rows.
                pf::ui::Menu again;
                manager->commandSupport().FillPopup(&again, placeholder);
            }
    });
    const pf::u32 id = pf::ui::trackPopupMenu(*menu, pf::ui::tpm::RETURNCMD, x, y, ui.popupOwner());
    pf::ui::setSubMenuOpening(std::move(before));
    // An id of 0 means that the menu was closed without a choice. The former hook is already back
    // in place by now, so a command that opens a menu of its own does not meet this one's.
    if (id)
        ui.runMenuCommand(id);
    // The menu is over: the panels forget what it was opened on, also after a
    // command they did not run (a pane command left the bars on that pane).
    for (CZR_PanelApp *panel : { m_manager->firstPanel(), m_manager->secondPanel() })
        if (panel)
            panel->OnMenuClosed();
}

bool CDesktopPanelCommandHost::managerCommand(unsigned id, qintptr lParam)
{
    CManagerObject *manager = m_manager->commandSupport().standInManagerOf(id);
    const bool done = manager && manager->RunCommand(id, lParam);
    if (!done)
        qCInfo(lcDesktopCore) << "command" << id << "was not carried out";
    return done;
}

bool CDesktopPanelCommandHost::hasLoginManager() const
{
    return m_manager->managers().loginManager() != nullptr;
}

bool CDesktopPanelCommandHost::loginCommand(unsigned id, IPreviewer *previewer)
{
    CZRO_LoginManager *logins = m_manager->managers().loginManager();
    if (!logins)
        return false;
    // The logout test comes first because the login branch has no upper bound of its own, so the
    // login ids must lie below kFirstLogoutCommand. The offset is the position:
    // kFirstLogoutCommand + 2 logs out of entry 2. A logout counts as handled whatever comes of
    // it, while a login returns PlayLogin's own result.
    if (id >= kFirstLogoutCommand) {
        logins->Logout(int(id - kFirstLogoutCommand), previewer);
        return true;
    }
    return logins->PlayLogin(int(id - kFirstLoginCommand), previewer);
}

bool CDesktopPanelCommandHost::playLogin(const QUuid &id, IPreviewer *previewer)
{
    CZRO_LoginManager *logins = m_manager->managers().loginManager();
    return logins && logins->PlayLoginById(id, previewer);
}

bool CDesktopPanelCommandHost::fillLoginMenu(pf::ui::Menu *menu, unsigned first, unsigned last, bool logout)
{
    CZRO_LoginManager *logins = m_manager->managers().loginManager();
    if (!logins)
        return false;
    if (logout)
        logins->FillLogoutMenu(menu, first, last);
    else
        logins->FillLoginMenu(menu, first, last);
    // The whole id range is registered, not just the ids the menu uses now, so it does not matter
    // how many logins there are.
    for (unsigned id = first; id <= last; ++id)
        knowMenuCommand(id);
    return true;
}

QUuid CDesktopPanelCommandHost::findLoginForUrl(const QString &url) const
{
    // Starts as a null id, which is what the caller gets when there is no login manager.
    QUuid id;
    if (CZRO_LoginManager *logins = m_manager->managers().loginManager())
        logins->FindLoginForUrl(url, &id);
    return id;
}

bool CDesktopPanelCommandHost::canManagerCommand(unsigned id) const
{
    CManagerObject *manager = m_manager->commandSupport().standInManagerOf(id);
    return manager && manager->CanRunCommand(id);
}

// With run false this merely asks whether the step is possible, which suits the drawing of a
// button. With run true the same test comes first, so an impossible step returns false without
// reaching OnStateCommand.
bool CDesktopPanelCommandHost::desktopHistoryStep(bool forward, bool run)
{
    const unsigned id = forward ? ID_DESKTOP_FORWARD : ID_DESKTOP_BACK;
    bool enabled = false;
    if (!m_manager->states().UpdateStateCommand(id, &enabled) || !enabled)
        return false;
    return !run || m_manager->OnStateCommand(id);
}

CZRO_FilterManager *CDesktopPanelCommandHost::filterManager() const
{
    return m_manager->managers().filterManager();
}

CZRO_SearchManager *CDesktopPanelCommandHost::searchManager() const
{
    return m_manager->managers().searchManager();
}

QStringList CDesktopPanelCommandHost::filterHistory() const
{
    CRegHistoryEntries *history = m_manager->managers().filterHistory();
    QStringList entries = history ? history->entries() : QStringList();
    // In Qt a null string equals an empty one, so this removes every empty entry of either kind.
    // It works on a copy and leaves the stored history alone.
    entries.removeAll(QString());
    return entries;
}

void CDesktopPanelCommandHost::addFilterHistory(const QString &text)
{
    // Newest first, each text once (case ignored), as many as the setting keeps.
    if (CRegHistoryEntries *history = m_manager->managers().filterHistory(); history && !text.isEmpty())
        history->Add(text);
}

bool CDesktopPanelCommandHost::clipboardOffers(const QString &mimeType) const
{
    return m_manager->wiring().frame().clipboardOffers(mimeType);
}

bool CDesktopPanelCommandHost::canSendMailLinks() const
{
    return m_manager->wiring().dialogs().canSendMail();
}

// False means that mail can't be sent at all. A cancelled dialog returns true, since the command
// has been dealt with, and keeps the remembered comment choice.
bool CDesktopPanelCommandHost::sendMailLinks(MailLinkNode &root, int dialog)
{
    IDesktopDialogs &dialogs = m_manager->wiring().dialogs();
    if (!dialogs.canSendMail())
        return false;
    const auto send
        = [&dialogs](const QString &subject, const QString &text) { return dialogs.sendMail(subject, text); };
    const int choice = dialogs.mailLinksDialog(root, dialog, m_mailIncludeComment);
    if (choice < 0)
        return true;
    // This dialog sends one section from the root's own name, address and comment, while the
    // others pass the whole tree to SendNodeMail.
    if (dialog == 799) {
        // A section without comment leaves the choice as it was.
        if (!root.comment.isEmpty())
            m_mailIncludeComment = choice;
        // A choice of 0 sends an empty comment in place of the section's own.
        linkmail::SendSectionLinkMail(root.name, root.address, choice ? root.comment : QString(), send);
        return true;
    }
    // Remembered in the host, so the next mail dialog is opened with this choice.
    m_mailIncludeComment = choice;
    linkmail::SendNodeMail(root, choice != 0, send);
    return true;
}
