// The Desktop Manager's command switch: the desktop-wide commands, the
// manager windows, the ranges of the Toolbar Manager, the states, the
// recent desktops and the panes, and everything else handed to the panel.
// A command whose subsystem is not built yet calls its manager's stand-in,
// which answers that it cannot: the command answers false and is logged.

#include "commands/CommandIds.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ProfileSettings.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/states/IStateUi.h"
#include "desktop/states/OptionsBlock.h"
#include "desktop/states/PanelViewList.h"
#include "desktop/states/ZRO_DesktopSettings.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_GraphicsManager.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "desktop/web/ZR_RasManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "platform/com/ComPtr.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/registry/Profile.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Both ends belong to the range, so a last id such as ID_PANE_LAST still matches and two
// neighbouring ranges must not share an id.
bool inRange(unsigned id, unsigned first, unsigned last)
{
    return id >= first && id <= last;
}

// Passed as the code of a posted ID_DESKTOP_WIZARD, so that OnCommand can tell the second,
// deferred arrival of the command from the first one, which comes from the menu.
constexpr unsigned wizardMarker = 0xFEFEFEFE;
// The ids a shell browser keeps for its own menu items.
constexpr unsigned kBrowserMenuFirst = 0xA000, kBrowserMenuLast = 0xBF00;

// Ids the Toolbar Manager carries out itself through OnBarCommand. OnCommand tests this before the
// state, pane and manager window ranges, so an id added here no longer reaches those.
bool isToolbarRange(unsigned id)
{
    return id == ID_BAR_LABELS || id == ID_BAR_MENU_BAR || inRange(id, ID_BAR_SHORTCUT, ID_BAR_GO_BUTTON)
        || id == ID_OPEN_USER_MENU_ITEM || inRange(id, ID_USER_COMMAND_FIRST, ID_USER_COMMAND_LAST)
        || inRange(id, ID_USER_TOOLBAR_COMMAND_FIRST, ID_USER_TOOLBAR_COMMAND_LAST);
}

// Ids of the desktop's span that no command takes.
bool isUnnamed(unsigned id)
{
    // OnCommand refuses these ids before it looks at any other range, so ID_DISCONNECT ends here
    // with false although ID_CONNECT is carried out further down.
    return inRange(id, ID_SPARE_AFTER_MANAGERS_FIRST, ID_SPARE_AFTER_MANAGERS_LAST)
        || inRange(id, ID_SPARE_AFTER_TIPS_FIRST, ID_SPARE_AFTER_TIPS_LAST)
        || inRange(id, ID_SPARE_AFTER_SECTION_VIEWS_FIRST, ID_SPARE_AFTER_SECTION_VIEWS_LAST)
        || id == ID_SPARE_AFTER_MAIL_TO_SUPPORT || id == ID_DISCONNECT
        || inRange(id, ID_DESKTOP_RESERVED_FIRST, ID_DESKTOP_RESERVED_LAST);
}

// The manager windows: the object selected, the tabs, whether the
// remembered mode is passed and whether the row remembers the window's mode.
struct ManagerRow
{
    unsigned id;
    // Both go unchanged to ShowObjectManager: ID_CUSTOMIZE_COMMANDS and ID_CUSTOMIZE_USER_COMMANDS
    // select the same Toolbar Manager and differ only in their tab, 0 against 1. Rows that ask for
    // no particular place hold -1.
    int row, tab;
    // True lets the saved objectManagerMode decide whether the tree pane is shown; false opens
    // without the tree. The two rows of the options tree are the exception, as showManagerWindow
    // passes them a fixed true.
    bool rememberedMode;
    // True raises rememberMode before the window opens, which makes exchangeObjectManagerValues
    // store the tree mode when that window closes.
    bool remembers;
};
// An id belongs here as soon as it opens a manager window, and it then also needs a case in
// showManagerWindow, or that method answers 0 for it. Ids must be unique, because the search stops
// at the first match.
constexpr ManagerRow managerRows[] = { { ID_DESKTOP_MANAGER, -1, -1, true, true },
    { ID_TOOLBAR_MANAGER, 1, 0, true, true }, { ID_SKIN_MANAGER, -1, -1, true, true },
    { ID_GRAPHICS_MANAGER, -1, -1, true, true }, { ID_LINK_MANAGER, -1, -1, true, true },
    { ID_TEMPLATE_MANAGER, -1, -1, true, true }, { ID_STATE_MANAGER, -1, -1, true, true },
    { ID_DUZEVED_ORUZOZA, 0, 0, true, true }, { ID_FILTER_MANAGER, -1, -1, true, true },
    { ID_SHORTCUT_MANAGER, -1, -1, true, true }, { ID_ALIAS_MANAGER, 0, 0, true, false },
    { ID_POPUP_MANAGER, 0, 0, true, false }, { ID_LOGIN_MANAGER, 0, 0, true, false },
    { ID_EXPORT_IMPORT_MANAGER, 0, 0, true, false }, { ID_ZOZ_IVURAVO, 0, 0, true, false },
    { ID_SEARCH_MANAGER, 0, 0, true, false }, { ID_CUSTOMIZE_COMMANDS, 1, 0, false, false },
    { ID_CUSTOMIZE_SHORTCUTS, 0, 0, false, false }, { ID_CUSTOMIZE_USER_COMMANDS, 1, 1, false, false },
    { ID_CUSTOMIZE_TOOLBARS, 0, 0, false, false }, { ID_CUSTOMIZE_FILTERS, -1, -1, true, true },
    { ID_CUSTOMIZE_FILTER_GROUPS, -1, -1, true, true },
    { ID_CUSTOMIZE_CURRENT_DESKTOP, -1, -1, false, false },
    { ID_CUSTOMIZE_DESKTOP_SETTINGS, 0, 0, false, false }, { ID_CUSTOMIZE_PREVIEW, 0, 0, false, false } };

// The pointer leads into the static table, so it stays valid and nobody frees it. Null means that
// the id opens no manager window.
const ManagerRow *managerRowOf(unsigned id)
{
    const auto it = std::find_if(
        std::begin(managerRows), std::end(managerRows), [id](const ManagerRow &r) { return r.id == id; });
    return it == std::end(managerRows) ? nullptr : it;
}

} // namespace

// Used twice on the way of a command: showManagerWindow asks it before opening a window, and
// OnCommand asks it last, for what its own switch left over. An id added here therefore still
// loses to an earlier branch of OnCommand.
CManagerObject *CDesktopCommandSupport::standInManagerOf(unsigned id) const
{
    // Filters and search.
    if (id == ID_DESKTOP_SEARCH)
        return m_dm.managers().searchManager();
    // Web tools.
    if (id == ID_LOGIN_MANAGER || id == ID_LOGIN_SUBMENU || id == ID_LOGOUT_SUBMENU)
        return m_dm.managers().loginManager();
    if (id == ID_ZOZ_IVURAVO)
        return m_dm.managers().rssManager();
    // The first range takes in both its ends, but OnCommand handles ID_NEW_WEB_POPUP_WINDOW at its
    // start, and ID_CONNECT on its own while a RAS manager exists. From there ID_CONNECT gets this
    // far only without one.
    if (id == ID_POPUP_MANAGER || inRange(id, ID_NEW_WEB_POPUP_WINDOW, ID_CONNECT)
        || inRange(id, ID_SEND_SECTION_LINK_BY_MAIL, ID_SEND_ALL_CABINET_LINKS_BY_MAIL))
        return m_dm.managers().popupManager();
    // Exchange.
    if (id == ID_EXPORT_IMPORT_MANAGER || id == ID_EXPORT_WIZARD || id == ID_IMPORT_WIZARD
        || id == ID_EXPORT_TO_RSS || id == ID_EXPORT_TO_OPML)
        return m_dm.managers().exportImportManager();
    // Null sends showManagerWindow on to its own switch and lets OnCommand answer false.
    return nullptr;
}

// The outcome goes to the log only; a missing manager and one that refuses are logged alike, and
// the caller learns of neither.
void CDesktopCommandSupport::runStandIn(unsigned id)
{
    CManagerObject *manager = standInManagerOf(id);
    if (!manager || !manager->RunCommand(id, 0))
        qCInfo(lcDesktopCore) << "command" << id << "was not carried out";
}

// An open pop-up menu has to win over the focus, because a menu can be opened on a panel that is
// not the active one and its command is meant for that panel. The result can be null, which
// callers test for.
CZR_PanelApp *CDesktopCommandSupport::commandPanel() const
{
    // The panel whose pop-up menu is open, else the focused, else the active.
    for (CZR_PanelApp *panel : { m_dm.firstPanel(), m_dm.secondPanel() })
        if (panel && panel->menuContext().pane != 0)
            return panel;
    if (m_dm.firstPanel() && m_dm.firstPanel()->HasFocus())
        return m_dm.firstPanel();
    if (m_dm.secondPanel() && m_dm.secondPanel()->HasFocus())
        return m_dm.secondPanel();
    return m_dm.GetActivePanel();
}

namespace {

// The name of the viewer the view's current page shows its content in;
// empty when a previewer shows none.
QString viewerNameOf(const CZR_PanelView *view)
{
    // The view, its link and the link's previewer may each be missing; every step passes the null
    // on, so the caller gets an empty name instead of a crash.
    CPreviewerLink *link = view ? view->GetPagePreviewer(-1, false) : nullptr;
    IPreviewer *previewer = link ? link->previewer() : nullptr;
    return previewer ? previewer_ops::ViewerName(previewer) : QString();
}

} // namespace

// Builds two lists for the dialog, one row for each panel and then one for each open view. The
// dialog does its closing through the callbacks in the rows and holds no panel logic of its own.
void CDesktopCommandSupport::ShowPanelViews()
{
    // Without a user interface nobody could see the list, so it is not even gathered.
    if (!m_dm.states().stateContext().ui)
        return;
    CPanelViewList list;
    CZR_PanelApp *const panels[] = { m_dm.firstPanel(), m_dm.secondPanel() };
    // Each close looks again: a view closed meanwhile (by the view limit or
    // another row) stays closed.
    for (int p = 0; p < 2; ++p) {
        CZR_PanelApp *panel = panels[p];
        if (!panel)
            continue;
        PanelViewEntry row;
        // Panels are numbered from 1 in the dialog: index 0 becomes panel 1 and index 1 panel 2,
        // also when the first panel is missing.
        row.panel = p + 1;
        // A panel without an active view still gets its row, with only the panel number and the
        // close callback filled in.
        if (CZR_PanelView *view = panel->activeView()) {
            row.content = view->GetPresentItemText();
            row.pageTabs = view->pageCount();
            row.viewer = viewerNameOf(view);
        }
        // The active view is looked up when the callback runs, not now, so after one close a
        // second call acts on whichever view is active by then. Only the panel pointer is
        // captured, and it has to outlive the dialog.
        row.close = [panel] { panel->CloseSectionView(panel->activeView()); };
        list.panels.push_back(std::move(row));
    }
    for (int p = 0; p < 2; ++p) {
        CZR_PanelApp *panel = panels[p];
        if (!panel)
            continue;
        // All views of the first panel come before those of the second, each group in the order of
        // its panel's open views.
        for (CZR_PanelView *view : panel->openViews().views()) {
            PanelViewEntry row;
            row.panel = p + 1;
            row.section = view->section();
            // The section may be null. Its drawer is then null as well and both names stay empty,
            // but the view is still listed and can be closed.
            row.drawer = row.section ? row.section->parentObject() : nullptr;
            row.sectionName = row.section ? row.section->GetDisplayName() : QString();
            row.drawerName = row.drawer ? row.drawer->GetDisplayName() : QString();
            row.content = view->GetPresentItemText();
            row.pageTabs = view->pageCount();
            row.current = view == panel->activeView();
            row.viewer = viewerNameOf(view);
            // The view pointer may be stale by the time this runs. It is first looked up among the
            // open views and handed on only if found, so the order of these two steps matters.
            row.close = [panel, view] {
                if (panel->openViews().contains(view))
                    panel->CloseSectionView(view);
            };
            list.views.push_back(std::move(row));
        }
    }
    IOptionsOwners *owners = m_dm.states().optionsOwners();
    // Without option owners the box starts at 1. The dialog gets the address of this local
    // variable and may change it, which is why it is read again after the call.
    pf::i32 confirm = owners ? owners->programSwitch(optionslot::closeSelectedSectionViews) : 1;
    // The dialog runs inside the next call, so the count must be raised before it and lowered
    // after it; a return added in between would leave the count too high for good.
    ++m_modalCount;
    m_dm.states().stateContext().ui->panelViews(list, &confirm);
    --m_modalCount;
    // Only a zero is written back, and without owners there is nowhere to keep it.
    if (owners && !confirm)
        owners->setProgramSwitch(optionslot::closeSelectedSectionViews, 0);
}

bool CDesktopCommandSupport::confirmCloseAllViews(bool keepCurrent)
{
    // One switch of the desktop options silences both questions.
    IOptionsOwners *owners = m_dm.states().optionsOwners();
    // With the switch off the answer is yes without a question. Without owners there is no switch
    // to read and the question is asked.
    if (owners && !owners->programSwitch(optionslot::closeAllSectionViews))
        return true;
    const int text = keepCurrent ? IDS_CLOSE_ALL_VIEWS_KEEP_QUESTION : IDS_CLOSE_ALL_VIEWS_QUESTION;
    bool dontShow = false;
    const int answer
        = m_dm.prompts().askDontShow({ .text = pf::StringTable::text(text),
                                         .textId = text,
                                         .style = pf::ui::MB_OKCANCEL | pf::ui::MB_ICONQUESTION },
            &dontShow);
    if (dontShow && owners)
        owners->setProgramSwitch(optionslot::closeAllSectionViews, 0);
    // Only OK closes the views; Cancel and whatever else the prompt may return keep them.
    return answer == pf::ui::IDOK;
}

// The closing window is read before the opening one is set, so when both are given the new window
// takes over the values the old one has just handed back.
void CDesktopCommandSupport::exchangeObjectManagerValues(
    CZR_ObjectManager *closing, CZR_ObjectManager *opening)
{
    DesktopManagerValues &kept = m_dm.values();
    // Points into the kept values themselves, so GetSavedValues writes straight into them and
    // nothing has to be copied back.
    int *values = kept.objectManagerValues;
    if (closing) {
        closing->GetSavedValues(&values[0], &values[1]);
        // A manager window keeps the tree pane as the user left it.
        if (kept.rememberMode)
            closing->GetFinalMode(&kept.objectManagerMode);
    }
    if (opening)
        opening->SetSavedValues(values[0], values[1]);
}

// Three answers: -1 means that the id is no manager window and OnCommand goes on looking, 0 that
// it is one but was not carried out, 1 that the window was asked for. OnCommand tests for 0 or
// more first and then turns 0 into false.
int CDesktopCommandSupport::showManagerWindow(unsigned id)
{
    const ManagerRow *row = managerRowOf(id);
    if (!row)
        return -1;
    if (CManagerObject *standIn = standInManagerOf(id); standIn && !standIn->CanRunCommand(id))
        return standIn->RunCommand(id, 0) ? 1 : 0;
    // Stays null when the chosen manager does not exist; the window then opens on the Desktop
    // Manager itself.
    CZRO_BaseObject *select = nullptr;
    switch (id) {
    case ID_DESKTOP_MANAGER:
    case ID_CUSTOMIZE_CURRENT_DESKTOP:
        // "Customize Current Desktop..." opens the live desktop's pages.
        select = m_dm.managers().currentDesktop();
        break;
    case ID_SKIN_MANAGER:
        select = m_dm.managers().skinManager();
        break;
    case ID_STATE_MANAGER:
        select = m_dm.managers().stateManager();
        break;
    case ID_GRAPHICS_MANAGER:
        select = m_dm.managers().graphicsManager();
        break;
    case ID_CUSTOMIZE_DESKTOP_SETTINGS:
    case ID_CUSTOMIZE_PREVIEW: {
        // The options tree alone, its root or the Viewer node selected.
        if (!m_dm.managers().desktopSettings())
            return 0;
        // The root stays selected unless a child of type ViewerOptions is found. For
        // ID_CUSTOMIZE_PREVIEW without such a child the window therefore still opens, at the root.
        CZRO_BaseObject *shown = m_dm.managers().desktopSettings();
        if (id == ID_CUSTOMIZE_PREVIEW)
            for (CZRO_BaseObject *node : m_dm.managers().desktopSettings()->children())
                if (node->GetTypeCode() == ObjectType::ViewerOptions)
                    shown = node;
        ++m_modalCount;
        // The settings go in as the first argument, where the other managers pass null. The tree
        // is always shown here, and since this case returns at once, rememberMode and the saved
        // mode play no part in the opening.
        m_dm.ShowObjectManager(m_dm.managers().desktopSettings(), shown, row->row, row->tab, true, false,
            id == ID_CUSTOMIZE_PREVIEW ? IDS_CUSTOMIZE_VIEWER : 0);
        --m_modalCount;
        return 1;
    }
    case ID_LINK_MANAGER:
        select = m_dm.managers().linkManager();
        break;
    case ID_TEMPLATE_MANAGER:
        select = m_dm.managers().templateManager();
        break;
    case ID_DUZEVED_ORUZOZA:
        select = m_dm.GetCabinetManager();
        break;
    case ID_ALIAS_MANAGER:
        select = m_dm.managers().aliasManager();
        break;
    case ExchangeCommand::ExportImportManager:
        select = m_dm.managers().exportImportManager();
        break;
    case ID_SHORTCUT_MANAGER:
    case ID_CUSTOMIZE_SHORTCUTS:
        select = m_dm.managers().shortcutManager();
        break;
    case ID_FILTER_MANAGER:
        select = m_dm.managers().filterManager();
        break;
    case ID_SEARCH_MANAGER:
        select = m_dm.managers().searchManager();
        break;
    case ID_CUSTOMIZE_FILTERS:
        // The list belongs to the filter manager, which must be tested before it is asked for its
        // list.
        select = m_dm.managers().filterManager() ? m_dm.managers().filterManager()->filterList() : nullptr;
        break;
    case ID_CUSTOMIZE_FILTER_GROUPS:
        select = m_dm.managers().filterManager() ? m_dm.managers().filterManager()->groupList() : nullptr;
        break;
    case ID_TOOLBAR_MANAGER:
    case ID_CUSTOMIZE_COMMANDS:
    case ID_CUSTOMIZE_USER_COMMANDS:
    case ID_CUSTOMIZE_TOOLBARS:
        select = m_dm.managers().toolbarManager();
        break;
    case ID_POPUP_MANAGER:
        select = m_dm.managers().popupManager();
        break;
    case ID_ZOZ_IVURAVO:
        select = m_dm.managers().rssManager();
        break;
    // ID_LOGIN_MANAGER is the row without a case of its own: if its manager says it can run the
    // command, it ends here and the command counts as not carried out.
    default:
        // Every other row's manager is a stand-in (above).
        return 0;
    }
    // Has to be set before the window opens: a modal window closes inside ShowObjectManager, and
    // the closing exchange already reads this flag.
    if (row->remembers)
        m_dm.values().rememberMode = 1;
    // The Toolbar Manager's window runs modally (its customisation mode
    // reaches the bars under it).
    const bool modal = select && select == m_dm.managers().toolbarManager();
    // The customising rows pass mode 0: their window opens on its pages alone.
    const bool treeShown = row->rememberedMode && m_dm.values().objectManagerMode != 0;
    ++m_modalCount;
    // For ID_CUSTOMIZE_USER_COMMANDS with a Toolbar Manager present this passes row 1, tab 1, no
    // tree and modal. For ID_SKIN_MANAGER it passes -1 and -1, the tree as last saved, and not
    // modal.
    m_dm.ShowObjectManager(nullptr, select ? select : &m_dm, row->row, row->tab, treeShown, modal, 0);
    --m_modalCount;
    // A window that did not open leaves no mode to take back.
    if (!m_objectManager)
        m_dm.values().rememberMode = 0;
    // Answers 1 even when no window came up, so OnCommand treats the command as done and tries no
    // other handler.
    return 1;
}

namespace {
// What a favourite opens: its parsing name, a shortcut's or an Internet
// shortcut's target instead of the shortcut itself.
QString favoriteTarget(pidl_t item)
{
    pf::ComPtr<pf::shell::IShellFolder> folder;
    pf::shell::IdList last;
    // An item whose parent folder cannot be bound gives an empty text, which ID_OPEN_FAVORITE
    // takes as nothing to open.
    if (!PidlBindToParent(item, folder.put(), &last))
        return {};
    QString text = GetFolderItemName(folder.get(), last.data(), pf::shell::shgdn::FORPARSING);
    const pf::u32 attributes
        = GetPidlAttributesOf(item, pf::shell::sfgao::FOLDER | pf::shell::sfgao::FILESYSTEM);
    const QFileInfo file(text);
    // A folder outside the file system is asked for its shortcut target. Ordinary directories fail
    // this test and are no files either, so they keep their parsing name.
    if ((attributes & pf::shell::sfgao::FOLDER) && !(attributes & pf::shell::sfgao::FILESYSTEM))
        text = GetShortcutTargetName(folder.get(), last.data());
    else if (file.isFile() && file.suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
        text = ReadInternetShortcutUrl(text);
    else if (file.isFile() && file.suffix().compare(QLatin1String("lnk"), Qt::CaseInsensitive) == 0)
        text = ResolveShortcutPath(text);
    // Whatever matched none of the three cases is returned under its parsing name, for example a
    // document or a directory.
    return text;
}
} // namespace

// Needs a cabinet to start from: that of the active panel, or else the first child of the cabinet
// manager. If neither exists, nothing happens and the caller is not told.
void CZRO_DesktopManager::RunDesktopWizard()
{
    if (!m_managers.m_cabinetManager)
        return;
    const CZR_PanelApp *panel = GetActivePanel();
    const CZRO_BaseObject *cabinet
        = panel && panel->cabinet() ? panel->cabinet() : m_managers.m_cabinetManager->GetChildAt(0);
    if (!cabinet)
        return;
    ++m_commandSupport.m_modalCount;
    // The cabinet is handed over by its GUID, not by pointer.
    m_managers.m_cabinetManager->RunDesktopWizard(cabinet->objectGuid(), mainFrame());
    --m_commandSupport.m_modalCount;
}

// The first branch that matches decides, so the order of the tests is part of the behaviour. True
// means handled, even where nothing was done on purpose; false means refused, failed or unknown.
bool CZRO_DesktopManager::OnCommand(unsigned id, unsigned code)
{
    IDesktopFrame &frame = m_wiring.frame();
    IDesktopFileCommands &application = m_wiring.application();
    // While the toolbars are being customised or a Desktop Management window is open, every
    // command is refused here, including those posted earlier that arrive only now.
    if (IsToolbarCustomizing() || GetObjectManager())
        return false;
    // The kit's menu option held back for a context menu is given back
    // before any command runs.
    if (m_managers.m_toolbarManager)
        m_managers.m_toolbarManager->shellMenus().HandBackMenuOption();
    // A focused internal-browser window is offered the command first.
    if (id != ID_ABOUT_VELUNOR_DESKTOP && id != ID_VELUNOR_DESKTOP_HELP) {
        if (IBrowserWindows *browsers = browserWindows();
            browsers && browsers->OfferCommandToFocusedFrame(id))
            return true;
    }
    // Must stand before the lookup in standInManagerOf, whose pop-up range begins with this very
    // id.
    if (id == ID_NEW_WEB_POPUP_WINDOW) {
        m_addressBar.OnNewWebPopupWindow();
        return true;
    }
    if (inRange(id, ID_EXIT_VELUNOR_DESKTOP, ID_PANE_LAST)) {
        if (isUnnamed(id))
            return false;
        // OnBarCommand reports failure with a negative number, so 0 counts as success. Without a
        // Toolbar Manager these ids are refused.
        if (isToolbarRange(id))
            return m_managers.m_toolbarManager && m_managers.m_toolbarManager->OnBarCommand(id) >= 0;
        if (inRange(id, ID_STATE_FIRST, ID_STATE_LAST))
            return OnStateCommand(id);
        if (inRange(id, ID_RECENT_DESKTOP_FIRST, ID_RECENT_DESKTOP_LAST)) {
            // The index starts at 0: ID_RECENT_DESKTOP_FIRST + 2 opens the entry with index 2.
            application.openRecentDesktop(int(id - ID_RECENT_DESKTOP_FIRST));
            return true;
        }
        if (inRange(id, ID_STATE_HISTORY_FIRST, ID_STATE_HISTORY_LAST))
            return OnStateCommand(id);
        if (id == ID_CLEAR_HISTORY || id == ID_NEW_STATE || id == ID_DESKTOP_BACK || id == ID_DESKTOP_FORWARD)
            return OnStateCommand(id);
        if (inRange(id, ID_PANE_HIDE_FIRST, ID_PANE_LAST)) {
            OnPaneCommand(id);
            return true;
        }
        // Asked before the switch below, so a case added there for an id that has a row in
        // managerRows would never be reached.
        if (const int shown = m_commandSupport.showManagerWindow(id); shown >= 0)
            return shown > 0;
        // In read-only mode save, save as and new do nothing but still answer true, so the command
        // is not passed on. Opening another desktop stays possible.
        const bool readOnly = application.isReadOnly();
        switch (id) {
        case ID_EXIT_VELUNOR_DESKTOP:
            frame.postSystemCommand(IDesktopFrame::scClose);
            return true;
        case ID_ABOUT_VELUNOR_DESKTOP: {
            ++m_commandSupport.m_modalCount;
            const int result = m_wiring.dialogs().aboutDialog();
            --m_commandSupport.m_modalCount;
            // This one result leads on to the maker's web address; any other just ends the dialog.
            if (result == 9) {
                const QString address = pf::StringTable::text(IDS_MAKER_WEB_ADDRESS);
                m_wiring.addressBar().setAddressText(address);
                OpenAddress(address, 2);
            }
            return true;
        }
        case ID_MANAGER_SPAN_NONE: // handled, no action
            return true;
        case ID_TIP_OF_THE_DAY:
            ShowTipOfTheDay(true);
            return true;
        case ID_SAVE_DESKTOP:
            if (!readOnly)
                application.saveDesktop();
            return true;
        case ID_LOAD_DESKTOP:
            application.openDesktop();
            return true;
        case ID_SAVE_DESKTOP_AS:
            if (!readOnly)
                application.saveDesktopAs();
            return true;
        case ID_NEW_DESKTOP:
            if (!readOnly)
                application.newDesktop();
            return true;
        case ID_GO_TO_ADDRESS:
        case ID_ADDRESS_ENTER:
            OpenAddress(QString(), 2);
            return true;
        case ID_MAXIMIZE_RESTORE_WINDOW: {
            const int state = frame.frameState();
            // A full-screen or minimised frame is left alone. Otherwise a maximised one is
            // restored and a normal one maximised.
            if (frame.isFullScreen() || state == IDesktopFrame::Minimised)
                return true;
            frame.postSystemCommand(
                state == IDesktopFrame::Maximised ? IDesktopFrame::scRestore : IDesktopFrame::scMaximize);
            return true;
        }
        case ID_RESTORE_WINDOW: {
            // Unlike the toggle above, this also brings back a minimised window; only full screen
            // and the normal state are left as they are.
            if (!frame.isFullScreen() && frame.frameState() != IDesktopFrame::Normal)
                frame.postSystemCommand(IDesktopFrame::scRestore);
            return true;
        }
        case ID_NEW_SKIN: {
            // A copy of the Template Manager's skin template at the end of
            // the skins, shown in the Desktop Management window.
            CZRO_Skin *made = m_managers.m_skinManager
                ? m_managers.m_skinManager->NewSkin(INSERT_LAST, nullptr)
                : nullptr;
            if (!made) {
                qCInfo(lcDesktopCore) << "no new skin was made";
                return false;
            }
            // The new skin already exists at this point, so the desktop counts as changed whatever
            // the user does in the window that follows.
            SetModified();
            ++m_commandSupport.m_modalCount;
            ShowObjectManager(nullptr, made, -1, -1, false, false, IDS_CREATE_NEW_SKIN, true);
            --m_commandSupport.m_modalCount;
            return true;
        }
        case ID_REFRESH_TV_LV_IN_BOTH_PANEL:
            for (CZR_PanelApp *panel : { m_firstPanel, m_secondPanel })
                if (panel)
                    panel->OnCommand(ID_REFRESH_ALL_OPENED_TREE_AND_LIST_VIEWS_IN_SELECTED_PANEL, 0);
            return true;
        case ID_VIEW_CAPTIONS:
            if (m_paneLayout.m_splitter)
                m_paneLayout.m_splitter->SetPaneCaptions(!m_paneLayout.m_splitter->ShowsCaptions());
            // Recorded after the switch, so the last digit tells the new state: 0x40001 when the
            // captions are now shown, 0x40000 when they are hidden or there is no splitter.
            RecordHistory(
                0x40000 + (m_paneLayout.m_splitter && m_paneLayout.m_splitter->ShowsCaptions() ? 1 : 0),
                nullptr, nullptr, 0);
            UpdateTitle();
            return true;
        case ID_FULL_SCREEN_ON_OFF:
            frame.setFullScreen(!frame.isFullScreen());
            return true;
        case ID_ZOOM_VIEW_ON_OFF:
            if (m_paneLayout.m_splitter) {
                if (m_paneLayout.m_splitter->MaximizedPane() >= 0) {
                    m_paneLayout.m_splitter->RestoreMaximizedPane();
                } else {
                    // Comes before ActivePane is read, so that the pane to maximise is taken from
                    // refreshed tracking. A negative result means no active pane, and nothing is
                    // maximised.
                    m_paneLayout.m_splitter->RefreshFocusTracking();
                    if (m_paneLayout.m_splitter->ActivePane() >= 0)
                        m_paneLayout.m_splitter->MaximizePane(m_paneLayout.m_splitter->ActivePane());
                }
            }
            RecordHistory(0x50000, nullptr, nullptr, 0);
            return true;
        case ID_VELUNOR_DESKTOP_HELP:
            ShowHelp();
            return true;
        case ID_FIND_COMPUTER:
            // No computer search of the Windows network here.
            qCInfo(lcDesktopCore) << "command" << id << "has no meaning here";
            return false;
        case ID_ADDRESS_BAR_EDIT:
            m_addressBar.ShowAddressDropDown();
            return true;
        case ID_AUTO_PREVIEW_ON_OFF:
            setBaseSetting(AutoPreview, baseSetting(AutoPreview) ? 0 : 1);
            // The setting is read again after the switch, so the panels refresh only when preview
            // is now on; switching it off leaves them untouched.
            if (baseSetting(AutoPreview)) {
                // Both panels preview their selection now.
                if (m_firstPanel)
                    m_firstPanel->UpdatePreview();
                if (m_secondPanel)
                    m_secondPanel->UpdatePreview();
            }
            return true;
        case ID_BAR_STATUS_BAR:
            ShowControlBar(!frame.isStatusBarVisible());
            return true;
        case ID_SWAP_PANEL_VIEWS:
            SwapPanels();
            return true;
        case ID_DESKTOP_WIZARD:
            // The first pass arrives with another code, posts the command again with the marker
            // and returns. The second pass goes through all the tests above once more and only
            // then runs the wizard.
            if (code != wizardMarker) {
                // The wizard starts after the menu that chose it has closed.
                frame.postCommand(ID_DESKTOP_WIZARD, qintptr(wizardMarker));
                return true;
            }
            RunDesktopWizard();
            return true;
        case ID_CLOSE_ALL_SECTION_VIEWS:
        case ID_CLOSE_ALL_SECTION_VIEWS_KEEP_CURRENT:
        case ID_CLOSE_SECTION_VIEWS_SHOW_LIST:
            if (!GetActivePanel())
                return true;
            // The list is handled before the question, because there the user picks single views
            // and nothing closes as a whole.
            if (id == ID_CLOSE_SECTION_VIEWS_SHOW_LIST) {
                m_commandSupport.ShowPanelViews();
                return true;
            }
            if (!m_commandSupport.confirmCloseAllViews(id == ID_CLOSE_ALL_SECTION_VIEWS_KEEP_CURRENT))
                return true;
            // Both panels close their views.
            for (CZR_PanelApp *panel : { m_firstPanel, m_secondPanel }) {
                if (!panel)
                    continue;
                // Row and tab are read once, before the first view closes, so the loops compare
                // against the place that was current when the command came.
                const int row = panel->treeTabs()->CurRow();
                if (id == ID_CLOSE_ALL_SECTION_VIEWS) {
                    // Here the tab argument is -1 for each row instead of one call per tab;
                    // afterwards the panel is sent home, as no view is meant to remain.
                    for (int r = 0; r < panel->treeTabs()->RowCount(); ++r)
                        panel->CloseSectionViews(r, -1);
                    panel->OnCommand(ID_DESKTOP_HOME, 0);
                } else {
                    const int current = panel->treeTabs()->CurTab();
                    for (int r = 0; r < panel->treeTabs()->RowCount(); ++r)
                        for (int t = 0; t < panel->treeTabs()->TabCount(r); ++t)
                            if (r != row || t != current)
                                panel->CloseSectionViews(r, t);
                }
            }
            return true;
        case ID_MAIL_TO_SUPPORT:
            // The address comes from the profile if one is stored there, otherwise from the string
            // table.
            m_wiring.opener().openWithDesktop(QStringLiteral("mailto:")
                + profile().GetProfileString(profilesettings::settingsSection,
                    QStringLiteral("Support Email"), pf::StringTable::text(IDS_SUPPORT_EMAIL)));
            return true;
        case ID_NEW_FILTER:
        case ID_NEW_FILTER_GROUP:
            // The result is dropped on purpose of the flow: a full list has already shown its own
            // message, so the command counts as handled either way.
            m_commandSupport.NewFilterCommand(id == ID_NEW_FILTER_GROUP);
            return true;
        case ID_NEW_MAIL:
            m_wiring.opener().openWithDesktop(QStringLiteral("mailto:"));
            return true;
        default:
            break;
        }
        if (id == ID_CLEANUP_INTERNET) {
            m_states.RunInternetCleanup();
            return true;
        }
        if (id == ID_ENABLE_DISABLE_POPUP_KILLER && m_managers.m_popupManager) {
            m_managers.m_popupManager->setEnabled(!m_managers.m_popupManager->enabled());
            return true;
        }
        if (id == ID_CONNECT && m_managers.m_rasManager) {
            // Works as a toggle: a connection value of 0 passes true, any other value passes
            // false.
            m_managers.m_rasManager->Connect(m_managers.m_rasManager->connection() == 0);
            return true;
        }
        // The rows of subsystems not built yet: their stand-in answers.
        if (CManagerObject *manager = m_commandSupport.standInManagerOf(id)) {
            const bool done = manager->RunCommand(id, code);
            if (!done)
                qCInfo(lcDesktopCore) << "command" << id << "was not carried out";
            return done;
        }
        // An id of the desktop's span that nobody took ends here and is never offered to a panel.
        return false;
    }
    if (inRange(id, ID_FOLDER_UP, ID_LOGOUT_LAST)) {
        // Stands before the general panel dispatch below, since a merged shell view must get the
        // first chance at this id.
        if (id == ID_VIEW_TYPE) {
            // A merged shell view steps through its own view modes.
            if (m_managers.m_toolbarManager && m_managers.m_toolbarManager->CycleShellViewMode())
                return true;
            CZR_PanelApp *panel = m_commandSupport.commandPanel();
            return panel && panel->OnCommand(id, code);
        }
        if (inRange(id, ID_FIND_EXTENSION_FIRST, ID_FIND_EXTENSION_LAST)) {
            // The Find-extension list stays empty: no shell extensions here.
            return false;
        }
        if (id == ID_OPEN_FAVORITE) {
            // The favourite last chosen in a Favorites menu, in the active
            // panel.
            pidl_t item = m_managers.m_toolbarManager
                ? m_managers.m_toolbarManager->menuEntries().itemToOpen()
                : nullptr;
            CZR_PanelApp *panel = GetActivePanel();
            const QString text = item && panel ? favoriteTarget(item) : QString();
            if (!text.isEmpty())
                panel->OpenLink(text, GetPanelOpenFlags(), 1, -1);
            // Counts as handled even when no favourite was chosen, there is no active panel or the
            // target came out empty.
            return true;
        }
        CZR_PanelApp *panel = m_commandSupport.commandPanel();
        if (!panel)
            return true;
        if (!panel->OnCommand(id, code))
            return false;
        // Follows the command and only on success: commandPanel chose the panel by its menu
        // context, which the command itself may still need.
        panel->OnMenuClosed();
        return true;
    }
    // Must precede the test for ids below 0x8000, which could otherwise pass a reserved id to the
    // active panel.
    if (inRange(id, ID_PANEL_RESERVED_FIRST, ID_PANEL_RESERVED_LAST))
        return false;
    // The selection's shell menu the Toolbar Manager shows has its own ids.
    if (CZRO_ToolbarManager *bars = m_managers.m_toolbarManager; bars && bars->shellMenus().shellFileMenu()
        && inRange(id, bars->shellMenus().shellIdFirst(), bars->shellMenus().shellIdLast()))
        return bars->InvokeShellFileCommand(id);
    // These go to the active panel, not to the one commandPanel would choose. The test for the
    // shell menu comes first, so while that menu is shown its ids win over this range: 0xA000 and
    // 0xBF00 both still belong here, 0x9FFF does not.
    if (id < 0x8000 || inRange(id, kBrowserMenuFirst, kBrowserMenuLast)) {
        CZR_PanelApp *panel = GetActivePanel();
        return panel && panel->OnCommand(id, code);
    }
    return false;
}

// Creates the object first and then opens the window on it, so the new filter or group is already
// in its list while the user edits it.
bool CDesktopCommandSupport::NewFilterCommand(bool group)
{
    if (!m_dm.managers().filterManager())
        return false;
    // A new filter (group) at the end of its list, named as its kind.
    CZRO_BaseObject *made = group
        ? static_cast<CZRO_BaseObject *>(
            m_dm.managers().filterManager()->AddGroup(objectTypeText(ObjectType::FilterGroup)))
        : m_dm.managers().filterManager()->AddFilter(objectTypeText(ObjectType::Filter));
    // A null result is taken as a full list, and the message names the limit that applies to the
    // kind asked for.
    if (!made) {
        const int limit = group ? CZRO_FilterGroupList::maxGroups : CZRO_FilterList::maxFilters;
        const int textId = group ? IDS_MAX_FILTER_GROUPS : IDS_MAX_FILTERS;
        // The limit is put in place of %d in the text, while textId still names the unfilled
        // string.
        m_dm.prompts().warning(
            { .text = pf::StringTable::text(textId).replace(QLatin1String("%d"), QString::number(limit)),
                .textId = textId,
                .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                .captionId = IDS_VELUNOR_DESKTOP_WARNING });
        return false;
    }
    // Reached only once an object was made, so a full list does not mark the desktop as changed.
    m_dm.SetModified();
    ++m_modalCount;
    m_dm.ShowObjectManager(nullptr, made, -1, -1, false, false,
        group ? IDS_CREATE_NEW_FILTER_GROUP : IDS_CREATE_NEW_FILTER, true);
    --m_modalCount;
    // True tells that the object was made, not how the window was left.
    return true;
}
