/*
 * Answers the toolbars' questions about the open desktop and passes their commands on to the
 * Desktop Manager, its panels and its other managers. A cabinet index is resolved by cabinetAt,
 * where -1 stands for the active panel's cabinet, so the object bars follow whichever panel is
 * active. Apart from the manager pointer, only the selection's shell menu is kept between calls:
 * buildSelectionMenu fills it, initSelectionSubMenu and invokeSelectionCommand use it, and
 * releaseSelectionMenu drops it.
 */
#include "desktop/manager/DesktopToolbarContent.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/panels/PanelNewObjects.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "platform/shell/IShellView.h"

namespace {

// Lists the children in their own order, the same order activeDrawerIndex counts in. A null parent
// gives an empty list, so callers pass on a failed lookup unchecked.
std::vector<IToolbarContent::Object> objectsOf(const CZRO_BaseObject *parent)
{
    std::vector<IToolbarContent::Object> out;
    if (!parent)
        return out;
    out.reserve(parent->children().size());
    for (const CZRO_BaseObject *child : parent->children())
        out.push_back({ child->GetName(), child->GetIconGuid() });
    return out;
}

} // namespace

CZRO_BaseObject *CDesktopToolbarContent::cabinetAt(int index) const
{
    // Only -1 is special here; any other index goes to the cabinet manager as it is. The result
    // can be null either way: no active panel, a panel without a cabinet, or no cabinet manager.
    if (index == -1) {
        const CZR_PanelApp *panel = m_manager->GetActivePanel();
        return panel ? panel->cabinet() : nullptr;
    }
    const CZRO_CabinetManager *cabinets = m_manager->GetCabinetManager();
    return cabinets ? cabinets->GetChildAt(index) : nullptr;
}

int CDesktopToolbarContent::activeDrawerIndex() const
{
    const CZR_PanelApp *panel = m_manager->GetActivePanel();
    const CZRO_BaseObject *cabinet = cabinetAt(-1);
    if (!panel || !cabinet)
        return -1;
    // The drawer comes from the current row of the panel's tree tabs and is then looked up by
    // pointer among the cabinet's children. With children A, B, C and the row on C the result is
    // 2; a row whose drawer is not in this cabinet gives -1.
    const CZRO_BaseObject *drawer = panel->treeTabs()->RowDrawer(panel->treeTabs()->CurRow());
    const auto &children = cabinet->children();
    const auto it = std::find(children.begin(), children.end(), drawer);
    return it == children.end() ? -1 : int(it - children.begin());
}

std::vector<IToolbarContent::Object> CDesktopToolbarContent::cabinets() const
{
    return objectsOf(m_manager->GetCabinetManager());
}

std::vector<IToolbarContent::Object> CDesktopToolbarContent::drawers(int cabinet) const
{
    return objectsOf(cabinetAt(cabinet));
}

std::vector<IToolbarContent::Object> CDesktopToolbarContent::sections(int cabinet, int drawer) const
{
    const CZRO_BaseObject *c = cabinetAt(cabinet);
    // A negative drawer, such as the -1 of activeDrawerIndex, means no current drawer and gives an
    // empty list.
    return objectsOf(c && drawer >= 0 ? c->GetChildAt(drawer) : nullptr);
}

QString CDesktopToolbarContent::objectTooltip(unsigned command) const
{
    // The command's id range decides where the object is sought: cabinets, then drawers of the
    // active cabinet, then the sections the active panel knows by command. Ids outside the two
    // fixed ranges are left to the panel, and an object not found gives an empty text.
    const CZRO_BaseObject *object = nullptr;
    if (command >= dynmenu::cabinetFirst && command <= dynmenu::cabinetLast) {
        // The offset from the range's start is the index: cabinetFirst + 2 asks for cabinet 2. It
        // cannot become -1 here, so the active cabinet is never picked by accident.
        object = cabinetAt(int(command - dynmenu::cabinetFirst));
    } else if (command >= dynmenu::drawerFirst && command <= dynmenu::drawerLast) {
        const CZRO_BaseObject *cabinet = cabinetAt(-1);
        object = cabinet ? cabinet->GetChildAt(int(command - dynmenu::drawerFirst)) : nullptr;
    } else if (const CZR_PanelApp *panel = m_manager->GetActivePanel()) {
        object = panel->GetSectionOfCommand(command);
    }
    return object ? object->GetTooltip() : QString();
}

CGuid CDesktopToolbarContent::sectionIcon(unsigned command) const
{
    const CZR_PanelApp *panel = m_manager->GetActivePanel();
    const CZRO_BaseObject *section = panel ? panel->GetSectionOfCommand(command) : nullptr;
    return section ? section->GetIconGuid() : CGuid();
}

bool CDesktopToolbarContent::fillPopup(pf::ui::Menu *popup, unsigned placeholder)
{
    return m_manager->commandSupport().FillPopup(popup, placeholder);
}

bool CDesktopToolbarContent::updateCommand(unsigned id, bool *enabled, bool *checked)
{
    m_manager->OnUpdateCommandUI(id, 0, enabled, checked);
    // The result is true for every id; the command's state travels in `enabled` and `checked`.
    return true;
}

bool CDesktopToolbarContent::isObjectManagerOpen() const
{
    return m_manager->GetObjectManager() != nullptr;
}

CZR_PanelApp *CDesktopToolbarContent::dropPanel() const
{
    CZR_PanelApp *panel = m_manager->GetActivePanel();
    return panel ? panel : m_manager->firstPanel();
}

// The section goes before the one now at the position, in the current
// drawer; `copy` opens its dialog.
bool CDesktopToolbarContent::insertLink(
    int position, const QString &address, const QString &title, const QString &script, bool copy)
{
    CZR_PanelApp *panel = dropPanel();
    // The -1 leaves the drawer to the current one. The panel comes from dropPanel, so a drop still
    // finds a target when no panel is active but a first one exists.
    return panel && AddSectionFromUrl(panel, -1, position, address, title, script, 0, copy);
}

bool CDesktopToolbarContent::insertItem(int position, const pf::u8 *item, bool copy)
{
    CZR_PanelApp *panel = dropPanel();
    return panel && item && AddSectionFromItem(panel, -1, position, item, copy);
}

bool CDesktopToolbarContent::sectionDialogOnDrop() const
{
    return CZR_PanelApp::s_newSectionDialogOnDrop;
}

QString CDesktopToolbarContent::dragPageAddress() const
{
    return GetDragPageAddress();
}

void CDesktopToolbarContent::RefreshObjectBars()
{
    // Without a toolbar manager or any bars there is nothing to rebuild, so callers may call this
    // at any time on the main thread.
    CZRO_ToolbarManager *bars = m_manager->managers().toolbarManager();
    if (!bars || !bars->barSet().hasBars())
        return;
    bars->BuildCabinetsMenuButton();
    const bool hasCabinet = cabinetAt(-1) != nullptr;
    // As -1 already means the active panel's cabinet, the case of no cabinet needs a value of its
    // own, -2.
    bars->BuildDrawersMenuButton(hasCabinet ? -1 : -2);
    // The cabinet argument stays -1 here; a missing cabinet shows as drawer -1, the same value as
    // a cabinet without a current drawer.
    bars->BuildSectionsMenuButton(-1, hasCabinet ? activeDrawerIndex() : -1);
}

bool CDesktopToolbarContent::showObjectMenu(int kind, int index, QPoint globalPos)
{
    CZR_PanelApp *panel = m_manager->GetActivePanel();
    return panel && panel->ShowPanelMenu(0, kind, index, globalPos.x(), globalPos.y());
}

bool CDesktopToolbarContent::openFolder(const QString &path)
{
    if (path.isEmpty() || !m_manager->GetActivePanel())
        return false;
    m_manager->OpenAddress(path, 2);
    return true;
}

bool CDesktopToolbarContent::openFileInPanel(const QString &path)
{
    return m_manager->OpenFileInPanel(path, 2);
}

bool CDesktopToolbarContent::openLinkText(const QString &link, const QString &parameters)
{
    return m_manager->OpenLinkText(link, parameters);
}

int CDesktopToolbarContent::isProgram(const QString &path) const
{
    return desktopaddress::isProgram(path) ? 1 : 0;
}

void CDesktopToolbarContent::removeShortcuts(unsigned command)
{
    m_manager->keys().hotkeys().RemoveKey(pf::u16(command), true);
}

void CDesktopToolbarContent::saveIfModified()
{
    m_manager->wiring().application().saveIfModified();
}

bool CDesktopToolbarContent::offerPopupToPanels(pf::ui::Menu *popup)
{
    // The first panel is asked before the second, and the first to handle the pop-up ends the
    // search, so one pop-up is never handled by both.
    for (CZR_PanelApp *panel : { m_manager->firstPanel(), m_manager->secondPanel() })
        if (panel && panel->menus().OnShowPopupMenu(popup))
            return true;
    return false;
}

namespace {
// The active panel's view shows a folder in its list pane.
const CZR_PanelView *folderView(const CZR_PanelApp *panel)
{
    const CZR_PanelView *view = panel ? panel->activeView() : nullptr;
    // An empty folder path in the list pane counts as no folder view, so callers test one pointer
    // for a missing panel, a missing view and a view showing something else.
    return view && !view->CurrentFolder(CZR_Panel::ListPane).isEmpty() ? view : nullptr;
}
} // namespace

int CDesktopToolbarContent::activePanelViewMode() const
{
    CZR_PanelApp *panel = m_manager->GetActivePanel();
    return panel ? panel->GetViewMode(true) : 0;
}

bool CDesktopToolbarContent::activePanelShowsLinksView() const
{
    const CZR_PanelApp *panel = m_manager->GetActivePanel();
    const CZR_PanelView *view = panel ? panel->activeView() : nullptr;
    return view && view->HostedLinkView();
}

int CDesktopToolbarContent::activePanelViewKind() const
{
    const CZR_PanelApp *panel = m_manager->GetActivePanel();
    if (!panel)
        return 0;
    // The preview pane shows no shell view; any view that is no folder is
    // another kind.
    if (panel->activePane() == CZR_Panel::PreviewPane)
        return CZR_Panel::PreviewPane;
    // With an active panel the answer is never 0: a panel without a view also gets 1, and 0 is
    // left for no active panel.
    return folderView(panel) ? 0x9000 : 1;
}

bool CDesktopToolbarContent::shellViewItemsAvailable() const
{
    const CZR_PanelView *view = folderView(m_manager->GetActivePanel());
    return view && view->IsViewReady();
}

bool CDesktopToolbarContent::buildSelectionMenu(pf::ui::Menu *popup, unsigned first, unsigned last)
{
    // The old menu goes before any check, so a failed build leaves no earlier menu behind that
    // invokeSelectionCommand could still run.
    releaseSelectionMenu();
    const CDesktopManagerWiring::PanelShellMenus &shell = m_manager->wiring().panelShellMenus();
    auto *view = const_cast<CZR_PanelView *>(folderView(m_manager->GetActivePanel()));
    pf::shell::IShellView *shellView = view && shell.shellView ? shell.shellView(view) : nullptr;
    // The id range includes both ends, so first equal to last is valid and leaves room for one
    // command.
    if (!popup || !shellView || last < first)
        return false;
    pf::shell::IContextMenu *raw = nullptr;
    if (pf::failed(shellView->GetItemObject(
            pf::shell::svgio::SELECTION, pf::shell::IID_IContextMenu, reinterpret_cast<void **>(&raw)))
        || !raw)
        return false;
    // GetItemObject hands over a counted reference; adopting it takes that count over without
    // adding another, and the early return below releases it.
    auto menu = pf::ComPtr<pf::shell::IContextMenu>::adopt(raw);
    if (pf::failed(menu->QueryContextMenu(popup, 0, first, last, pf::shell::cmf::NORMAL)))
        return false;
    // The members are set only after the menu has been filled, so a non-null m_selectionMenu means
    // that its ids are in the pop-up.
    m_selectionView = view;
    m_selectionMenu = menu;
    // The second interface is optional: if the menu lacks it, m_selectionMenu2 stays null and
    // initSelectionSubMenu does nothing.
    menu.queryInterface(pf::shell::IID_IContextMenu2, m_selectionMenu2);
    m_selectionFirst = first;
    m_selectionLast = last;
    return true;
}

bool CDesktopToolbarContent::invokeSelectionCommand(unsigned id)
{
    // The null test matters besides the range: after a release both bounds are 0, and id 0 would
    // pass the range test alone.
    if (!m_selectionMenu || id < m_selectionFirst || id > m_selectionLast)
        return false;
    // The view the menu was built for must still be the active one.
    if (folderView(m_manager->GetActivePanel()) != m_selectionView)
        return false;
    const CDesktopManagerWiring::PanelShellMenus &shell = m_manager->wiring().panelShellMenus();
    // When the wiring supplies a runner, it gets the unchanged id with the range; the direct call
    // below is the fallback.
    if (shell.runCommand)
        return shell.runCommand(
            m_selectionView, m_selectionMenu.get(), id, m_selectionFirst, m_selectionLast);
    pf::shell::CmInvokeCommandInfo info;
    // The shell counts commands from the start of the range given to QueryContextMenu: with first
    // 100, id 103 becomes offset 3.
    info.verbOffset = id - m_selectionFirst;
    info.show = 1;
    return pf::succeeded(m_selectionMenu->InvokeCommand(info));
}

void CDesktopToolbarContent::releaseSelectionMenu()
{
    m_selectionView = nullptr;
    m_selectionMenu = {};
    m_selectionMenu2 = {};
    m_selectionFirst = m_selectionLast = 0;
}

void CDesktopToolbarContent::initSelectionSubMenu(pf::ui::Menu *menu, int position)
{
    constexpr pf::u32 initMenuPopup = 0x0117; // WM_INITMENUPOPUP
    if (m_selectionMenu2 && menu)
        m_selectionMenu2->HandleMenuMsg(initMenuPopup, quintptr(menu), position);
}

std::vector<IToolbarContent::State> CDesktopToolbarContent::states() const
{
    std::vector<State> list;
    const CZRO_StateManager *manager = m_manager->managers().stateManager();
    for (int i = 0; manager && i < manager->stateCount(); ++i)
        if (const CZRO_DesktopState *state = manager->stateAt(i); state && state->hasCommand())
            list.push_back(
                { state->GetCommandId(), state->GetDisplayName(), state->comment(), state->GetIconGuid() });
    return list;
}

void CDesktopToolbarContent::barVisibilityChanged(int barId, bool visible)
{
    m_manager->states().OnBarVisibilityChanged(barId, visible);
}
