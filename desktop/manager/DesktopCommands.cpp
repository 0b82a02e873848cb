// The Desktop Manager's command switch: the desktop-wide commands, the
// manager windows, the ranges of the Toolbar Manager, the states, the
// recent desktops and the panes, and everything else handed to the panel.
// A command whose subsystem is not built yet calls its manager's stand-in,
// which answers that it cannot: the command answers false and is logged.

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/states/ZRO_DesktopSettings.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_GraphicsManager.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/BrowserWindows.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/StringTable.h"
#include "strings/Commands.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

#include <algorithm>

namespace {
constexpr unsigned kCmdStateManager = 32776; // the State Manager in Desktop Management
} // namespace

namespace {

bool inRange(unsigned id, unsigned first, unsigned last)
{
    return id >= first && id <= last;
}

constexpr unsigned wizardMarker = 0xFEFEFEFE;
// The address "Mail To Support..." writes to.
constexpr char supportAddress[] = "support@velunor.example";

bool isToolbarRange(unsigned id)
{
    return id == 32828 || id == 32829 || inRange(id, 32831, 32842) || id == 32858 || inRange(id, 32868, 32995)
        || inRange(id, 33124, 33379);
}

// Ids of 32768..33880 that no row names.
bool isUnnamed(unsigned id)
{
    return id == 32786 || id == 32787 || inRange(id, 32799, 32802) || inRange(id, 32852, 32856) || id == 32861
        || id == 32867 || inRange(id, 33380, 33412);
}

// The manager windows: the object selected, the tabs, whether the
// remembered mode is passed and whether the row remembers the window's mode.
struct ManagerRow
{
    unsigned id;
    int row, tab;
    bool rememberedMode;
    bool remembers;
};
constexpr ManagerRow managerRows[] = { { 32770, -1, -1, true, true }, { 32771, 1, 0, true, true },
    { 32772, -1, -1, true, true }, { 32773, -1, -1, true, true }, { 32774, -1, -1, true, true },
    { 32775, -1, -1, true, true }, { 32776, -1, -1, true, true }, { 32777, 0, 0, true, true },
    { 32778, -1, -1, true, true }, { 32779, -1, -1, true, true }, { 32780, 0, 0, true, false },
    { 32781, 0, 0, true, false }, { 32782, 0, 0, true, false }, { 32783, 0, 0, true, false },
    { 32784, 0, 0, true, false }, { 32785, 0, 0, true, false }, { 32788, 1, 0, false, false },
    { 32789, 0, 0, false, false }, { 32790, 1, 1, false, false }, { 32791, 0, 0, false, false },
    { 32793, -1, -1, true, true }, { 32794, -1, -1, true, true }, { 32795, -1, -1, false, false },
    { 32796, 0, 0, false, false }, { 32797, 0, 0, false, false } };

const ManagerRow *managerRowOf(unsigned id)
{
    const auto it = std::find_if(
        std::begin(managerRows), std::end(managerRows), [id](const ManagerRow &r) { return r.id == id; });
    return it == std::end(managerRows) ? nullptr : it;
}

} // namespace

CManagerObject *CZRO_DesktopManager::standInManagerOf(unsigned id) const
{
    // The states and their history.
    // Deferred: the options dialog's pages (32795..32797) and the Internet
    // cleanup (32857), with the options dialog issue.
    if (inRange(id, 32795, 32797) || id == 32857)
        return m_stateManager;
    // Filters and search.
    if (id == 32785 || id == 34612)
        return m_searchManager;
    // Web tools.
    if (id == 32782 || inRange(id, 38219, 38282) || id == 37712 || id == 37713 || id == 39384 || id == 39385)
        return m_loginManager;
    if (id == 32784)
        return m_rssManager;
    if (id == 32781 || inRange(id, 32863, 32866) || inRange(id, 34613, 34615))
        return m_popupManager;
    // Exchange.
    if (id == 32783 || id == 32807 || id == 32808 || id == 32847 || id == 32862)
        return m_exportImportManager;
    // New objects from the panel (the panel's new-object dialogs).
    if (id == 34589)
        return m_cabinetManager;
    return nullptr;
}

void CZRO_DesktopManager::runStandIn(unsigned id)
{
    CManagerObject *manager = standInManagerOf(id);
    if (!manager || !manager->RunCommand(id, 0))
        qCInfo(lcDesktopCore) << "command" << id << "was not carried out";
}

CZR_PanelApp *CZRO_DesktopManager::commandPanel() const
{
    // The panel whose pop-up menu is open, else the focused, else the active.
    for (CZR_PanelApp *panel : { m_firstPanel, m_secondPanel })
        if (panel && panel->menuContext().pane != 0)
            return panel;
    if (m_firstPanel && m_firstPanel->HasFocus())
        return m_firstPanel;
    if (m_secondPanel && m_secondPanel->HasFocus())
        return m_secondPanel;
    return GetActivePanel();
}

int CZRO_DesktopManager::showManagerWindow(unsigned id)
{
    const ManagerRow *row = managerRowOf(id);
    if (!row)
        return -1;
    if (CManagerObject *standIn = standInManagerOf(id); standIn && !standIn->CanRunCommand(id))
        return standIn->RunCommand(id, 0) ? 1 : 0;
    CZRO_BaseObject *select = nullptr;
    switch (id) {
    case 32770:
        select = m_currentDesktop;
        break;
    case 32772:
        select = m_skinManager;
        break;
    case kCmdStateManager:
        select = m_stateManager;
        break;
    case 32773:
        select = m_graphicsManager;
        break;
    case 32774:
        select = m_linkManager;
        break;
    case 32775:
        select = m_templateManager;
        break;
    case 32777:
        select = m_cabinetManager;
        break;
    case 32780:
        select = m_aliasManager;
        break;
    case ExchangeCommand::ExportImportManager:
        select = m_exportImportManager;
        break;
    case 32779:
    case 32789:
        select = m_shortcutManager;
        break;
    case 32778:
        select = m_filterManager;
        break;
    case 32793:
        select = m_filterManager ? m_filterManager->filterList() : nullptr;
        break;
    case 32794:
        select = m_filterManager ? m_filterManager->groupList() : nullptr;
        break;
    case 32771:
    case 32788:
    case 32790:
    case 32791:
        select = m_toolbarManager;
        break;
    default:
        // Every other row's manager is a stand-in (above).
        return 0;
    }
    if (row->remembers)
        m_rememberMode = 1;
    // The Toolbar Manager's window runs modally (its customisation mode
    // reaches the bars under it).
    const bool modal = select && select == m_toolbarManager;
    ++m_modalCount;
    ShowObjectManager(nullptr, select ? select : this, row->row, row->tab, true, modal, 0);
    --m_modalCount;
    return 1;
}

namespace {
// What a favourite opens: its parsing name, a shortcut's or an Internet
// shortcut's target instead of the shortcut itself.
QString favoriteTarget(pidl_t item)
{
    pf::shell::IShellFolder *folder = nullptr;
    pf::shell::IdList last;
    if (!PidlBindToParent(item, &folder, &last))
        return {};
    QString text = GetFolderItemName(folder, last.data(), pf::shell::shgdn::FORPARSING);
    const pf::u32 attributes
        = GetPidlAttributesOf(item, pf::shell::sfgao::FOLDER | pf::shell::sfgao::FILESYSTEM);
    const QFileInfo file(text);
    if ((attributes & pf::shell::sfgao::FOLDER) && !(attributes & pf::shell::sfgao::FILESYSTEM))
        text = GetShortcutTargetName(folder, last.data());
    else if (file.isFile() && file.suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
        text = ReadInternetShortcutUrl(text);
    else if (file.isFile() && file.suffix().compare(QLatin1String("lnk"), Qt::CaseInsensitive) == 0)
        text = ResolveShortcutPath(text);
    folder->Release();
    return text;
}
} // namespace

bool CZRO_DesktopManager::OnCommand(unsigned id, unsigned code)
{
    const DesktopCommandHooks &ui = m_commandHooks;
    if (IsToolbarCustomizing() || GetObjectManager())
        return false;
    // Deferred: the docking kit's held pop-up-menu setting handed over first
    // (the bar kit's pop-up menus); the Toolbar Manager keeps none yet.
    // A focused internal-browser window is offered the command first.
    if (id != 32769 && id != 32821) {
        if (IBrowserWindows *browsers = browserWindows();
            browsers && browsers->OfferCommandToFocusedFrame(id))
            return true;
    }
    if (id == 32863) {
        OnNewWebPopupWindow();
        return true;
    }
    if (inRange(id, 32768, 33880)) {
        if (isUnnamed(id))
            return false;
        if (isToolbarRange(id))
            return m_toolbarManager && m_toolbarManager->OnBarCommand(id) >= 0;
        if (inRange(id, 32996, 33123))
            return OnStateCommand(id);
        if (inRange(id, 33413, 33476)) {
            if (ui.openRecentDesktop)
                ui.openRecentDesktop(int(id - 33413));
            return true;
        }
        if (inRange(id, 33477, 33732))
            return OnStateCommand(id);
        if (id == 32813 || id == 32815 || id == 32818 || id == 32819)
            return OnStateCommand(id);
        if (inRange(id, 33733, 33880)) {
            OnPaneCommand(id);
            return true;
        }
        if (const int shown = showManagerWindow(id); shown >= 0)
            return shown > 0;
        const bool readOnly = ui.isReadOnly && ui.isReadOnly();
        auto run = [](const std::function<void()> &f) {
            if (f)
                f();
        };
        switch (id) {
        case 32768:
            if (ui.postSystemCommand)
                ui.postSystemCommand(DesktopCommandHooks::scClose);
            return true;
        case 32769: {
            if (!ui.aboutDialog)
                return true;
            ++m_modalCount;
            const int result = ui.aboutDialog();
            --m_modalCount;
            if (result == 9) {
                const QString address = pf::StringTable::text(IDS_MAKER_WEB_ADDRESS);
                if (ui.setAddressText)
                    ui.setAddressText(address);
                OpenAddress(address, 2);
            }
            return true;
        }
        case 32792:
            return true;
        case 32798:
            ShowTipOfTheDay(true);
            return true;
        case 32803:
            if (!readOnly)
                run(ui.saveDesktop);
            return true;
        case 32804:
            run(ui.openDesktop);
            return true;
        case 32805:
            if (!readOnly)
                run(ui.saveDesktopAs);
            return true;
        case 32806:
            if (!readOnly)
                run(ui.newDesktop);
            return true;
        case 32809:
        case 32825:
            OpenAddress(QString(), 2);
            return true;
        case 32810: {
            const int state = ui.frameState ? ui.frameState() : DesktopCommandHooks::Normal;
            if ((ui.isFullScreen && ui.isFullScreen()) || state == DesktopCommandHooks::Minimised)
                return true;
            if (ui.postSystemCommand)
                ui.postSystemCommand(state == DesktopCommandHooks::Maximised
                        ? DesktopCommandHooks::scRestore
                        : DesktopCommandHooks::scMaximize);
            return true;
        }
        case 32811: {
            const int state = ui.frameState ? ui.frameState() : DesktopCommandHooks::Normal;
            if (!(ui.isFullScreen && ui.isFullScreen()) && state != DesktopCommandHooks::Normal
                && ui.postSystemCommand)
                ui.postSystemCommand(DesktopCommandHooks::scRestore);
            return true;
        }
        case 32812: {
            // A copy of the Template Manager's skin template at the end of
            // the skins, shown in the Desktop Management window.
            CZRO_Skin *made = m_skinManager ? m_skinManager->NewSkin(INSERT_LAST, nullptr) : nullptr;
            if (!made) {
                qCInfo(lcDesktopCore) << "no new skin was made";
                return false;
            }
            SetModified();
            ++m_modalCount;
            ShowObjectManager(nullptr, made, -1, -1, false, false, IDS_CREATE_NEW_SKIN);
            --m_modalCount;
            return true;
        }
        case 32814:
            for (CZR_PanelApp *panel : { m_firstPanel, m_secondPanel })
                if (panel)
                    panel->OnCommand(34635, 0);
            return true;
        case 32816:
            if (m_splitter)
                m_splitter->SetPaneCaptions(!m_splitter->ShowsCaptions());
            RecordHistory(0x40000 + (m_splitter && m_splitter->ShowsCaptions() ? 1 : 0), nullptr, nullptr, 0);
            UpdateTitle();
            return true;
        case 32817:
            if (ui.setFullScreen)
                ui.setFullScreen(!(ui.isFullScreen && ui.isFullScreen()));
            return true;
        case 32820:
            if (m_splitter) {
                if (m_splitter->MaximizedPane() >= 0) {
                    m_splitter->RestoreMaximizedPane();
                } else {
                    m_splitter->RefreshFocusTracking();
                    if (m_splitter->ActivePane() >= 0)
                        m_splitter->MaximizePane(m_splitter->ActivePane());
                }
            }
            RecordHistory(0x50000, nullptr, nullptr, 0);
            return true;
        case 32821:
            ShowHelp();
            return true;
        case 32822:
            // No computer search of the Windows network here.
            qCInfo(lcDesktopCore) << "command" << id << "has no meaning here";
            return false;
        case 32823:
            ShowAddressDropDown();
            return true;
        case 32824:
            setBaseSetting(AutoPreview, baseSetting(AutoPreview) ? 0 : 1);
            if (baseSetting(AutoPreview)) {
                // Both panels preview their selection now.
                if (m_firstPanel)
                    m_firstPanel->UpdatePreview();
                if (m_secondPanel)
                    m_secondPanel->UpdatePreview();
            }
            return true;
        case 32830:
            ShowControlBar(!(ui.isStatusBarVisible && ui.isStatusBarVisible()));
            return true;
        case 32843:
            SwapPanels();
            return true;
        case 32846:
            if (code != wizardMarker) {
                // The wizard starts after the menu that chose it has closed.
                if (ui.postCommand)
                    ui.postCommand(32846, qintptr(wizardMarker));
                return true;
            }
            if (CZR_PanelApp *panel = GetActivePanel(); panel && panel->cabinet() && m_cabinetManager) {
                ++m_modalCount;
                m_cabinetManager->RunDesktopWizard(panel->cabinet()->objectGuid(), mainFrame());
                --m_modalCount;
            } else if (m_cabinetManager && m_cabinetManager->GetChildAt(0)) {
                ++m_modalCount;
                m_cabinetManager->RunDesktopWizard(
                    m_cabinetManager->GetChildAt(0)->objectGuid(), mainFrame());
                --m_modalCount;
            }
            return true;
        case 32848:
        case 32849:
        case 32850:
            if (CZR_PanelApp *panel = GetActivePanel()) {
                // Deferred: the question before closing, with its switch (the
                // program-wide option switches of the desktop options).
                const int row = panel->treeTabs()->CurRow();
                if (id == 32848) {
                    for (int r = 0; r < panel->treeTabs()->RowCount(); ++r)
                        panel->CloseSectionViews(r, -1);
                    panel->OnCommand(34563, 0);
                } else if (id == 32849) {
                    const int current = panel->treeTabs()->CurTab();
                    for (int r = 0; r < panel->treeTabs()->RowCount(); ++r)
                        for (int t = 0; t < panel->treeTabs()->TabCount(r); ++t)
                            if (r != row || t != current)
                                panel->CloseSectionViews(r, t);
                } else {
                    // Deferred: the views of both panels to choose from (the
                    // Panel Views dialog of the desktop states and options).
                    qCInfo(lcDesktopCore) << "command" << id << "was not carried out";
                    return false;
                }
            }
            return true;
        case 32859:
            if (ui.openWithDesktop)
                ui.openWithDesktop(QStringLiteral("mailto:") + QLatin1String(supportAddress));
            return true;
        case 32826:
        case 32827:
            NewFilterCommand(id == 32827);
            return true;
        case 32860:
            if (ui.openWithDesktop)
                ui.openWithDesktop(QStringLiteral("mailto:"));
            return true;
        default:
            break;
        }
        // The rows of subsystems not built yet: their stand-in answers.
        if (CManagerObject *manager = standInManagerOf(id)) {
            const bool done = manager->RunCommand(id, code);
            if (!done)
                qCInfo(lcDesktopCore) << "command" << id << "was not carried out";
            return done;
        }
        return false;
    }
    if (inRange(id, 34561, 38282)) {
        if (id == 34574) {
            // A merged shell view steps through its own view modes.
            if (m_toolbarManager && m_toolbarManager->CycleShellViewMode())
                return true;
            CZR_PanelApp *panel = commandPanel();
            return panel && panel->OnCommand(id, code);
        }
        if (inRange(id, 34782, 34808)) {
            // The Find-extension list stays empty: no shell extensions here.
            return false;
        }
        if (id == 37680) {
            // The favourite last chosen in a Favorites menu, in the active
            // panel.
            pidl_t item = m_toolbarManager ? m_toolbarManager->itemToOpen() : nullptr;
            CZR_PanelApp *panel = GetActivePanel();
            const QString text = item && panel ? favoriteTarget(item) : QString();
            if (!text.isEmpty())
                panel->OpenLink(text, GetPanelOpenFlags(), 1, -1);
            return true;
        }
        if (inRange(id, 38251, 38282)) {
            runStandIn(id);
            return false;
        }
        CZR_PanelApp *panel = commandPanel();
        if (!panel)
            return true;
        if (!panel->OnCommand(id, code))
            return false;
        panel->OnMenuClosed();
        return true;
    }
    if (inRange(id, 38410, 38537))
        return false;
    // Deferred: the shell context menu's own id range while the Toolbar
    // Manager shows one (shell-view menus).
    if (id < 0x8000 || inRange(id, 40960, 48896)) {
        CZR_PanelApp *panel = GetActivePanel();
        return panel && panel->OnCommand(id, code);
    }
    return false;
}

bool CZRO_DesktopManager::NewFilterCommand(bool group)
{
    if (!m_filterManager)
        return false;
    // A new filter (group) at the end of its list, named as its kind.
    CZRO_BaseObject *made = group
        ? static_cast<CZRO_BaseObject *>(m_filterManager->AddGroup(objectTypeText(ObjectType::FilterGroup)))
        : m_filterManager->AddFilter(objectTypeText(ObjectType::Filter));
    if (!made) {
        const int limit = group ? CZRO_FilterGroupList::maxGroups : CZRO_FilterList::maxFilters;
        const int textId = group ? IDS_MAX_FILTER_GROUPS : IDS_MAX_FILTERS;
        prompts().warning(
            { .text = pf::StringTable::text(textId).replace(QLatin1String("%d"), QString::number(limit)),
                .textId = textId,
                .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                .captionId = IDS_VELUNOR_DESKTOP_WARNING });
        return false;
    }
    SetModified();
    ++m_modalCount;
    ShowObjectManager(
        nullptr, made, -1, -1, false, false, group ? IDS_CREATE_NEW_FILTER_GROUP : IDS_CREATE_NEW_FILTER);
    --m_modalCount;
    return true;
}
