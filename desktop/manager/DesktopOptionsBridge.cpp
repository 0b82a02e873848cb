#include "desktop/manager/DesktopOptionsBridge.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/PanelNewObjects.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelTabRows.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/states/InternetCleanup.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "interfaces/PreviewerInterfaces.h"
#include "platform/registry/Profile.h"
#include "platform/shell/IdList.h"

#include <QCoreApplication>

CDesktopOptionsBridge::CDesktopOptionsBridge(CZRO_DesktopManager *manager)
    : m_dm(manager)
{
    m_switches.fill(1);
    // The panels' caption switches as a new panel shows them.
    for (auto &panel : m_panelSwitches) {
        panel.fill(1);
        panel[3] = 0;
    }
}

bool *CDesktopOptionsBridge::switchOwner(int slot) const
{
    // The switches the code that asks keeps itself; the bridge keeps the
    // rest.
    StateContext &states = m_dm->states().stateContext();
    CZRO_ToolbarManager::Warnings &bars = CToolbarHooks::warnings();
    CZR_PanelApp::FilterOptions &filters = CZR_PanelApp::filterOptions();
    namespace os = optionslot;
    const std::pair<int, bool *> owners[] = {
        { os::deleteFilter, &CZRO_Filter::confirmDeleteSwitch() },
        { os::deleteFilterGroup, &CZRO_FilterGroup::confirmDeleteSwitch() },
        { os::deleteSection, &CZRO_Section::confirmDeleteSwitch() },
        { os::deleteDrawer, &CZRO_Drawer::confirmDeleteSwitch() },
        { os::deleteCabinet, &CZRO_Cabinet::confirmDeleteSwitch() },
        { os::deleteSkin, &CZRO_Skin::confirmDeleteSwitch() },
        { os::deleteState, &states.confirmStateDelete },
        { os::deleteOptionSet, &states.confirmOptionSetDelete },
        { os::deleteToolbar, &bars.deleteToolbar },
        { os::resetToolbar, &bars.resetToolbar },
        { os::resetAllToolbars, &bars.resetAll },
        { os::hotImages, &bars.imageColor },
        { os::toolbarStyle, &bars.rebarStyle },
        { os::imageSize, &bars.iconSize },
        { os::deleteUserCommand, &CZRO_ToolbarManager::s_bWarnDeleteUserCommand },
        { os::clearHistory, &states.confirmClearHistory },
        { os::reloadDesktop, &bars.reload },
        { os::resetBasicCommands, &bars.resetBasicCommands },
        { os::resetRecentCommands, &bars.resetUsage },
        { os::userCommandSyntax, &CZRO_ToolbarManager::s_bWarnIncorrectUserCommand },
        { os::addUserCommandDialog, &CZRO_ToolbarManager::s_bAddUserCommandDialogOnDrop },
        { os::addSectionDialog, &CZR_PanelApp::s_newSectionDialogOnDrop },
        { os::closeSectionView, &CZR_PanelApp::s_confirmCloseSection },
        { os::closeDrawerSectionViews, &CZR_PanelApp::s_confirmCloseDrawer },
        { os::removeMediaAlias, &CZRO_AliasManager::s_askRemoveMedia },
        { os::removeUserAlias, &CZRO_AliasManager::s_askRemoveUser },
        { os::convertPathToAlias, &CZRO_AliasManager::s_askConvert },
        { os::disableFiltersWithBar, &filters.disableWithBar },
        { os::enableFiltersWithBar, &filters.enableWithBar },
        { os::movingHomeSection, &m_dm->managers().content().homeHints },
        { os::filterBarNotShown, &filters.warnBarNotShown },
        { os::filtersNotActivated, &filters.warnFiltersNotEnabled },
        { os::invalidHistoryAction, &states.showInvalidHistoryEntries },
    };
    for (const auto &[owned, flag] : owners)
        if (owned == slot)
            return flag;
    for (const auto &[owned, flag] : ownedSwitches())
        if (owned == slot)
            return flag;
    return nullptr;
}

std::vector<std::pair<int, bool *>> &CDesktopOptionsBridge::ownedSwitches()
{
    static std::vector<std::pair<int, bool *>> owned;
    return owned;
}

void CDesktopOptionsBridge::setSwitchOwner(int slot, bool *flag)
{
    std::vector<std::pair<int, bool *>> &owned = ownedSwitches();
    std::erase_if(owned, [slot](const auto &entry) { return entry.first == slot; });
    if (flag)
        owned.emplace_back(slot, flag);
}

std::optional<int> CDesktopOptionsBridge::managerSwitch(int slot) const
{
    namespace os = optionslot;
    if (const CZRO_ExportImportManager *e = m_dm->managers().exportImportManager()) {
        if (slot == os::deleteExportTemplate)
            return e->settings().confirmDeleteTemplate();
        if (slot == os::syncExportTemplate)
            return e->settings().confirmTemplateSync();
        if (slot == os::cancelExportWizard)
            return e->settings().confirmCancelWizard();
        if (slot == os::syncImportSettings)
            return e->settings().confirmUpdateImportSettings();
    }
    if (const CZRO_PopupManager *p = m_dm->managers().popupManager()) {
        if (slot == os::removePopupEntry)
            return p->confirmRemoveEntry();
        if (slot == os::closePopupWindow)
            return p->confirmClosePopup();
    }
    return std::nullopt;
}

bool CDesktopOptionsBridge::setManagerSwitch(int slot, int value)
{
    namespace os = optionslot;
    const bool on = value != 0;
    if (CZRO_ExportImportManager *e = m_dm->managers().exportImportManager()) {
        if (slot == os::deleteExportTemplate)
            return e->settings().SetConfirmDeleteTemplate(on), true;
        if (slot == os::syncExportTemplate)
            return e->settings().SetConfirmTemplateSync(on), true;
        if (slot == os::cancelExportWizard)
            return e->settings().SetConfirmCancelWizard(on), true;
        if (slot == os::syncImportSettings)
            return e->settings().SetConfirmUpdateImportSettings(on), true;
    }
    if (CZRO_PopupManager *p = m_dm->managers().popupManager()) {
        // The Popup Manager keeps them in its stream.
        if (slot == os::removePopupEntry || slot == os::closePopupWindow) {
            const bool was = slot == os::removePopupEntry ? p->confirmRemoveEntry() : p->confirmClosePopup();
            if (was != on) {
                slot == os::removePopupEntry ? p->setConfirmRemoveEntry(on) : p->setConfirmClosePopup(on);
                p->SetModified();
            }
            return true;
        }
    }
    return false;
}

int CDesktopOptionsBridge::programSwitch(int slot) const
{
    // The cleanup keeps its history warning in its own record.
    if (slot == optionslot::cleanupHistoryWarning && m_dm->managers().internetCleanup())
        return m_dm->managers().internetCleanup()->historyWarningOption;
    if (const std::optional<int> kept = managerSwitch(slot))
        return *kept ? 1 : 0;
    if (const bool *owner = switchOwner(slot))
        return *owner ? 1 : 0;
    return slot >= 0 && slot < optionslot::count ? m_switches[size_t(slot)] : 0;
}

void CDesktopOptionsBridge::setProgramSwitch(int slot, int value)
{
    if (setManagerSwitch(slot, value))
        return;
    if (bool *owner = switchOwner(slot)) {
        *owner = value != 0;
        return;
    }
    if (slot == optionslot::cleanupHistoryWarning && m_dm->managers().internetCleanup()) {
        CInternetCleanup *cleanup = m_dm->managers().internetCleanup();
        if (cleanup->historyWarningOption != value) {
            cleanup->historyWarningOption = value;
            cleanup->SetChanged(true);
        }
        return;
    }
    if (slot >= 0 && slot < optionslot::count)
        m_switches[size_t(slot)] = value;
}

int CDesktopOptionsBridge::pageTabConfirm(int i) const
{
    const CPageOptions *p = m_dm->managers().pageOptions();
    if (!p)
        return 1;
    return i == 0 ? p->confirmClosePage : i == 1 ? p->confirmCloseAll : p->confirmDisable;
}

void CDesktopOptionsBridge::setPageTabConfirm(int i, int value)
{
    if (CPageOptions *p = m_dm->managers().pageOptions())
        (i == 0 ? p->confirmClosePage : i == 1 ? p->confirmCloseAll : p->confirmDisable) = value;
}

// The feeds' two confirmations are the RSS Manager's; its block comes from
// the links library first.
void CDesktopOptionsBridge::refreshFeedSettings()
{
    if (CZRO_RSSManager *rss = m_dm->managers().rssManager())
        rss->PullLinkSettings();
}

int CDesktopOptionsBridge::feedConfirm(int i) const
{
    const CZRO_RSSManager *rss = m_dm->managers().rssManager();
    if (!rss)
        return m_feedConfirms[size_t(i & 1)];
    return (i & 1) ? rss->confirmRemoveOldHeadlines() : rss->confirmDeleteHeadline();
}

void CDesktopOptionsBridge::setFeedConfirms(int deleteHeadline, int removeOld)
{
    if (CZRO_RSSManager *rss = m_dm->managers().rssManager()) {
        rss->setFeedConfirms(deleteHeadline, removeOld);
        // The library asks its own question before a headline goes.
        rss->PushLinkSettings();
    } else
        m_feedConfirms = { deleteHeadline, removeOld };
}

int CDesktopOptionsBridge::value(Value which) const
{
    // The zoom is the Desktop Manager's record.
    if (which == Value::ZoomPercent)
        return m_dm->baseSetting(CZRO_DesktopManagerBase::WebZoomPercent);
    if (which == Value::KeepPreviousZoom)
        return m_dm->baseSetting(CZRO_DesktopManagerBase::KeepViewZoom);
    if (int *owner = intOwner(which))
        return *owner;
    if (const bool *flag = flagOwner(which))
        return *flag ? 1 : 0;
    return m_folderSearchOrder;
}

// The values the program reads where it acts: the Desktop Manager's record
// and the new objects' switches.
int *CDesktopOptionsBridge::intOwner(Value which) const
{
    DesktopManagerValues &v = m_dm->values();
    switch (which) {
    case Value::OpenFiles:
        return &v.openFilesPolicy;
    case Value::ExternalLinksInPopup:
        return &v.pathSwitches[0];
    case Value::UserLinksInPopup:
        return &v.pathSwitches[1];
    case Value::AddressBarMode:
        return &v.addressBarMode;
    default:
        return nullptr;
    }
}

bool *CDesktopOptionsBridge::flagOwner(Value which) const
{
    switch (which) {
    case Value::PromptInaccessible:
        return &m_dm->values().promptInaccessible;
    case Value::SelectNewCabinet:
        return &newObjectOptions().showNewCabinet;
    case Value::SwitchNewDrawer:
        return &newObjectOptions().selectNewDrawer;
    case Value::SwitchNewSection:
        return &newObjectOptions().selectNewSection;
    default:
        return nullptr;
    }
}

void CDesktopOptionsBridge::setValue(Value which, int value)
{
    if (which == Value::ZoomPercent || which == Value::KeepPreviousZoom) {
        const auto setting = which == Value::ZoomPercent ? CZRO_DesktopManagerBase::WebZoomPercent
                                                         : CZRO_DesktopManagerBase::KeepViewZoom;
        if (m_dm->baseSetting(setting) != value) {
            m_dm->setBaseSetting(setting, value);
            m_dm->SetModified();
        }
        return;
    }
    if (which == Value::FolderSearchOrder) {
        m_folderSearchOrder = value;
        return;
    }
    // The options node marks the desktop changed after its Apply.
    if (int *owner = intOwner(which))
        *owner = value;
    else if (bool *flag = flagOwner(which))
        *flag = value != 0;
}

void CDesktopOptionsBridge::refreshAddressBarMode()
{
    m_dm->addressBar().RefreshAddressBar();
}

int CDesktopOptionsBridge::profileInt(const QString &section, const QString &entry, int fallback) const
{
    return pf::Profile::program().GetProfileInt(section, entry, fallback);
}

void CDesktopOptionsBridge::setProfileInt(const QString &section, const QString &entry, int value)
{
    pf::Profile::program().WriteProfileInt(section, entry, value);
}

// The file browser's view settings are the shell engine's; when it cannot
// read them (-1) the page hides their items.
int CDesktopOptionsBridge::shellSetting(int n) const
{
    return m_dm->wiring().opener().engineViewSetting(n);
}

void CDesktopOptionsBridge::setShellSetting(int n, int value)
{
    m_dm->wiring().opener().setEngineViewSetting(n, value);
}

// The archive types and the watching are the shell engine's.
bool CDesktopOptionsBridge::archiveTypeShown(int type) const
{
    return m_dm->wiring().opener().engineArchiveType(type);
}

bool CDesktopOptionsBridge::setArchiveTypeShown(int type, bool shown)
{
    return m_dm->wiring().opener().setEngineArchiveType(type, shown);
}

bool CDesktopOptionsBridge::archiveWatching() const
{
    return m_dm->wiring().opener().engineArchiveWatching();
}

bool CDesktopOptionsBridge::setArchiveWatching(bool on)
{
    return m_dm->wiring().opener().setEngineArchiveWatching(on);
}

void CDesktopOptionsBridge::refreshShellFolders()
{
    m_dm->wiring().opener().engineApplyArchiveOptions();
}

void CDesktopOptionsBridge::pumpMessages(int n)
{
    for (int i = 0; i < n && QCoreApplication::instance(); ++i)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The first panel's previewer keeps the word (its option bits); without a
// previewer the bridge keeps it.
pf::u32 CDesktopOptionsBridge::previewerSettings() const
{
    PreviewerOptionsRecord record;
    std::vector<int> viewers;
    if (!readPreviewerOptions(record, viewers))
        return m_previewerSettings;
    return record.optionBits;
}

void CDesktopOptionsBridge::setPreviewerSettings(pf::u32 word)
{
    m_previewerSettings = word;
    PreviewerOptionsRecord record;
    std::vector<int> viewers;
    const auto options = readPreviewerOptions(record, viewers);
    if (!options)
        return;
    // The viewer order read with the bits goes back unchanged.
    record.optionBits = word;
    options->SetOptions(&record);
}

void CDesktopOptionsBridge::redrawFirstPanel()
{
    if (CZR_PanelApp *panel = m_dm->paneLayout().panelAt(0))
        panel->UpdatePreview();
}

pf::u32 CDesktopOptionsBridge::defaultBrowserState(pf::u32 mask) const
{
    return m_dm->wiring().application().defaultBrowserState(mask);
}

void CDesktopOptionsBridge::registerDefaultBrowser(pf::u32 word, pf::u32 changed)
{
    m_dm->wiring().application().registerDefaultBrowser(word, changed);
}

namespace {

// A panel's thirteen switches in the block's order: the panel number in
// the tree, list and preview captions, the drawer and section names in the
// tree and list captions, the filter name, the cabinet name in the three
// captions, the current folder's name, its complete path, then the shared
// list type and the further setting.
constexpr pf::i32 CZR_PanelSettings::*panelSwitchFields[optionslot::panelSlots] = {
    &CZR_PanelSettings::captionNumberTree,
    &CZR_PanelSettings::captionNumberList,
    &CZR_PanelSettings::captionNumberPreview,
    &CZR_PanelSettings::captionPathTree,
    &CZR_PanelSettings::captionPathList,
    &CZR_PanelSettings::captionFilter,
    &CZR_PanelSettings::captionCabinetTree,
    &CZR_PanelSettings::captionCabinetList,
    &CZR_PanelSettings::captionCabinetPreview,
    &CZR_PanelSettings::captionItemList,
    &CZR_PanelSettings::reserved2,
    &CZR_PanelSettings::shareViewMode,
    &CZR_PanelSettings::reserved1,
};

} // namespace

// The panels' record keeps them; without a panel the bridge does.
int CDesktopOptionsBridge::panelSwitch(int panel, int i) const
{
    if (i < 0 || i >= optionslot::panelSlots)
        return 0;
    if (const CZR_PanelApp *p = m_dm->paneLayout().panelAt(panel))
        return p->settings().*panelSwitchFields[i];
    return m_panelSwitches[size_t(panel & 1)][size_t(i)];
}

void CDesktopOptionsBridge::setPanelSwitch(int panel, int i, int value)
{
    if (i < 0 || i >= optionslot::panelSlots)
        return;
    m_panelSwitches[size_t(panel & 1)][size_t(i)] = value;
    if (CZR_PanelApp *p = m_dm->paneLayout().panelAt(panel);
        p && p->settings().*panelSwitchFields[i] != value) {
        p->settings().*panelSwitchFields[i] = value;
        m_dm->SetModified();
    }
}

void CDesktopOptionsBridge::refreshPanelCaptions(int panel)
{
    if (CZR_PanelApp *p = m_dm->paneLayout().panelAt(panel))
        p->UpdatePaneCaptions();
}

bool CDesktopOptionsBridge::historyEnabled() const
{
    return m_dm->values().historyEnabled;
}

void CDesktopOptionsBridge::setHistoryEnabled(bool on)
{
    m_dm->values().historyEnabled = on;
}

int CDesktopOptionsBridge::historySize() const
{
    return m_dm->values().historySize;
}

void CDesktopOptionsBridge::setHistorySize(int size)
{
    m_dm->states().setHistorySize(size);
}

std::array<pf::i32, 31> CDesktopOptionsBridge::historyEvents() const
{
    CZRO_StateHistory *h = m_dm->managers().stateHistory();
    return h ? h->eventFlags : std::array<pf::i32, 31> {};
}

void CDesktopOptionsBridge::setHistoryEvents(const std::array<pf::i32, 31> &events)
{
    if (CZRO_StateHistory *h = m_dm->managers().stateHistory()) {
        h->eventFlags = events;
        h->Clear(false);
    }
}

void CDesktopOptionsBridge::resetHistory()
{
    m_dm->RestartHistory();
}

int CDesktopOptionsBridge::panelStartMode(int panel) const
{
    const CZR_PanelApp *p = m_dm->paneLayout().panelAt(panel);
    return p ? (p->settings().keepSelection ? 1 : 0) : -1;
}

void CDesktopOptionsBridge::setPanelStartMode(int panel, int mode)
{
    if (CZR_PanelApp *p = m_dm->paneLayout().panelAt(panel); p && p->settings().keepSelection != mode) {
        p->settings().keepSelection = mode;
        m_dm->SetModified();
    }
}

CGuid CDesktopOptionsBridge::startupState() const
{
    return m_dm->values().startupState;
}

void CDesktopOptionsBridge::setStartupState(const CGuid &state)
{
    if (!(m_dm->values().startupState == state)) {
        m_dm->values().startupState = state;
        m_dm->SetModified();
    }
}

std::vector<std::pair<QString, CGuid>> CDesktopOptionsBridge::states() const
{
    std::vector<std::pair<QString, CGuid>> list;
    if (CZRO_StateManager *manager = m_dm->managers().stateManager())
        for (int i = 0; i < manager->stateCount(); ++i)
            if (CZRO_DesktopState *state = manager->stateAt(i))
                list.emplace_back(state->GetName(), state->objectGuid());
    return list;
}

bool CDesktopOptionsBridge::desktopProtected() const
{
    return m_dm->wiring().application().desktopProtected();
}

void CDesktopOptionsBridge::setDesktopPassword(const QString &password)
{
    m_dm->wiring().application().setDesktopPassword(password);
}

int CDesktopOptionsBridge::autosaveMode() const
{
    return m_dm->wiring().application().autosave().first;
}

int CDesktopOptionsBridge::autosaveMinutes() const
{
    return m_dm->wiring().application().autosave().second;
}

void CDesktopOptionsBridge::setAutosave(int mode, int minutes)
{
    m_dm->wiring().application().setAutosave(mode, minutes);
}

bool CDesktopOptionsBridge::confirmSaving() const
{
    return m_dm->values().askBeforeSaving;
}

void CDesktopOptionsBridge::setConfirmSaving(bool confirm)
{
    m_dm->values().askBeforeSaving = confirm;
}

QString CDesktopOptionsBridge::templatesPath() const
{
    return pf::Profile::program().GetProfileString(
        QStringLiteral("Settings"), QStringLiteral("Desktop Templates Path"));
}

void CDesktopOptionsBridge::setTemplatesPath(const QString &path)
{
    pf::Profile::program().WriteProfileString(
        QStringLiteral("Settings"), QStringLiteral("Desktop Templates Path"), path);
}

QString CDesktopOptionsBridge::webPageAddress(bool search) const
{
    return m_dm->values().webPage(search);
}

void CDesktopOptionsBridge::setWebPageAddresses(const QString &home, const QString &search)
{
    DesktopManagerValues &v = m_dm->values();
    if (v.webPage(false) == home && v.webPage(true) == search)
        return;
    v.setPageAddresses(home, search);
    m_dm->SetModified();
}

std::pair<ICleanupUi::Choice, int> CDesktopOptionsBridge::cleanupSettings() const
{
    const CInternetCleanup *c = m_dm->managers().internetCleanup();
    return c ? std::pair { c->settings(), int(c->confirmBeforeClosing) }
             : std::pair { ICleanupUi::Choice {}, 1 };
}

void CDesktopOptionsBridge::setCleanupSettings(const ICleanupUi::Choice &choice, int confirm)
{
    if (CInternetCleanup *c = m_dm->managers().internetCleanup())
        c->SetSettings(choice, confirm);
}

SplitterValues CDesktopOptionsBridge::splitterValues() const
{
    const SplitterState &s = m_dm->splitterState();
    return { s.BarWidth, s.MarginX, s.FrameStyle, s.CaptionIcons, s.CaptionHeightFromFont,
        s.FixedCaptionHeight, s.PercentX, s.PercentY, s.CaptionFont };
}

void CDesktopOptionsBridge::setSplitterValues(const SplitterValues &v)
{
    // The record the desktop file keeps, then the window showing it.
    SplitterState &s = m_dm->splitterState();
    s.BarWidth = s.BarHeight = v.barWidth;
    s.MarginX = s.MarginY = v.margin;
    s.FrameStyle = v.border;
    s.CaptionIcons = v.captionIcons;
    s.CaptionHeightFromFont = v.captionHeightFromFont;
    s.FixedCaptionHeight = v.fixedCaptionHeight;
    s.PercentX = pf::u16(v.percentX);
    s.PercentY = pf::u16(v.percentY);
    s.CaptionFont = v.captionFont;
    if (IDesktopSplitter *window = m_dm->paneLayout().splitter())
        window->TakeSettings(s);
    m_dm->SetModified();
}

DragDropValues CDesktopOptionsBridge::dragDropValues() const
{
    using S = CZRO_DesktopManagerBase;
    return { m_dm->baseSetting(S::TabSwitchDelay), m_dm->baseSetting(S::TreeExpandDelay),
        m_dm->baseSetting(S::TreeExpandFlags), m_dm->baseSetting(S::NewSectionPosition) };
}

void CDesktopOptionsBridge::setDragDropValues(const DragDropValues &v)
{
    using S = CZRO_DesktopManagerBase;
    m_dm->setBaseSetting(S::TabSwitchDelay, v.tabDelay);
    m_dm->setBaseSetting(S::TreeExpandDelay, v.treeDelay);
    m_dm->setBaseSetting(S::TreeExpandFlags, v.expandFlags);
    m_dm->setBaseSetting(S::NewSectionPosition, v.dropPosition);
    m_dm->SetModified();
}

int CDesktopOptionsBridge::listViewQueueSize() const
{
    return m_dm->values().listViewQueueSize;
}

void CDesktopOptionsBridge::setListViewQueueSize(int size)
{
    m_dm->panelSide().SetListViewQueueSize(size);
}

std::pair<int, int> CDesktopOptionsBridge::tabTextLimits() const
{
    return { CPanelTabRows::drawerLabelWidth(), CPanelTabRows::sectionLabelWidth() };
}

void CDesktopOptionsBridge::setTabTextLimits(int drawer, int section)
{
    if (!CZR_Panel::SetTabLabelWidths(drawer, section))
        return;
    for (int i = 0; i < 2; ++i)
        if (CZR_PanelApp *panel = m_dm->paneLayout().panelAt(i))
            panel->RefreshTabTexts();
}

PageTabValues CDesktopOptionsBridge::pageTabValues() const
{
    const CPageOptions *p = m_dm->managers().pageOptions();
    if (!p)
        return {};
    return { { p->insertNextToCurrent, p->activateNewPage, p->showPageIcons, p->showSiteIcons,
                 p->keepPagesOnFolderChange, p->closePagesWhenHidden, p->closePagesWhenAutoHidden,
                 p->maxPageTabs, p->maxTabTextLength },
        { p->newPageFromAddressBar, p->newPageFromLinkCommand, p->newPageFromShortcut,
            p->newPageFromAutoPopup, p->newPageFromPopupCommand, p->newPageFromNewPopupCommand,
            p->newPageFromWebSearch, p->newPageFromHistory },
        { p->doubleClickAction, p->ctrlLeftClickAction, p->middleClickAction, p->ctrlRightClickAction } };
}

void CDesktopOptionsBridge::setPageTabValues(const PageTabValues &v)
{
    CPageOptions *p = m_dm->managers().pageOptions();
    if (!p)
        return;
    pf::i32 *settings[] = { &p->insertNextToCurrent, &p->activateNewPage, &p->showPageIcons,
        &p->showSiteIcons, &p->keepPagesOnFolderChange, &p->closePagesWhenHidden,
        &p->closePagesWhenAutoHidden, &p->maxPageTabs, &p->maxTabTextLength };
    pf::i32 *newTabs[] = { &p->newPageFromAddressBar, &p->newPageFromLinkCommand, &p->newPageFromShortcut,
        &p->newPageFromAutoPopup, &p->newPageFromPopupCommand, &p->newPageFromNewPopupCommand,
        &p->newPageFromWebSearch, &p->newPageFromHistory };
    pf::i32 *mouse[]
        = { &p->doubleClickAction, &p->ctrlLeftClickAction, &p->middleClickAction, &p->ctrlRightClickAction };
    for (size_t i = 0; i < v.settings.size(); ++i)
        *settings[i] = v.settings[i];
    for (size_t i = 0; i < v.newTabs.size(); ++i)
        *newTabs[i] = v.newTabs[i];
    for (size_t i = 0; i < v.mouse.size(); ++i)
        *mouse[i] = v.mouse[i];
    p->maxPageTabs = CPageOptions::ClampPageTabs(p->maxPageTabs);
    p->maxTabTextLength = CPageOptions::ClampTextLength(p->maxTabTextLength);
    m_dm->SetModified();
}

void CDesktopOptionsBridge::refreshPageBars()
{
    for (int i = 0; i < 2; ++i)
        if (CZR_PanelApp *panel = m_dm->paneLayout().panelAt(i))
            panel->RefreshAllPageBars();
}

namespace {

constexpr std::pair<int PreviewValues::*, CZRO_DesktopManagerBase::BaseSetting> previewFields[] = {
    { &PreviewValues::automatic, CZRO_DesktopManagerBase::AutoPreview },
    { &PreviewValues::delay, CZRO_DesktopManagerBase::PreviewDelay },
    { &PreviewValues::onlySelected, CZRO_DesktopManagerBase::PreviewOnlySelected },
    { &PreviewValues::asBrowser, CZRO_DesktopManagerBase::PreviewAsBrowser },
    { &PreviewValues::clearMode, CZRO_DesktopManagerBase::PreviewClearMode },
    { &PreviewValues::keepOpen, CZRO_DesktopManagerBase::PreviewKeepOpen },
};

} // namespace

PreviewValues CDesktopOptionsBridge::previewValues() const
{
    PreviewValues v;
    for (const auto &[field, setting] : previewFields)
        v.*field = m_dm->baseSetting(setting);
    return v;
}

void CDesktopOptionsBridge::setPreviewValues(const PreviewValues &v)
{
    if (v == previewValues())
        return;
    for (const auto &[field, setting] : previewFields)
        m_dm->setBaseSetting(setting, v.*field);
    m_dm->SetModified();
}

namespace {

// An interface of the first panel's previewer, or null.
template <class I> pf::ComPtr<I> previewerInterface(IPreviewer *previewer, const pf::Guid &iid)
{
    void *p = nullptr;
    if (!previewer || pf::failed(previewer->QueryInterface(iid, &p)))
        return {};
    return pf::ComPtr<I>::adopt(static_cast<I *>(p));
}

IPreviewer *firstPreviewer(CZRO_DesktopManager *dm)
{
    CZR_PanelApp *panel = dm->paneLayout().panelAt(0);
    return panel ? panel->preview().ownPreviewer() : nullptr;
}

} // namespace

pf::ComPtr<IPreviewerOptions> CDesktopOptionsBridge::readPreviewerOptions(
    PreviewerOptionsRecord &record, std::vector<int> &viewers) const
{
    IPreviewer *previewer = firstPreviewer(m_dm);
    auto options = previewerInterface<IPreviewerOptions>(previewer, IID_IPreviewerOptions);
    if (!options)
        return {};
    viewers.assign(size_t(std::max(previewer->GetViewerCount(), 0)) + 8, 0);
    record.viewerCount = int(viewers.size());
    record.viewerTypes = viewers.data();
    options->GetOptions(&record);
    record.viewerCount = std::clamp(record.viewerCount, 0, int(viewers.size()));
    return options;
}

ViewerValues CDesktopOptionsBridge::viewerValues() const
{
    ViewerValues values;
    IPreviewer *previewer = firstPreviewer(m_dm);
    if (!previewer)
        return values;
    const auto associations
        = previewerInterface<IPreviewerAssociations>(previewer, IID_IPreviewerAssociations);
    for (int id = 1; id <= 64; id <<= 1) {
        if (previewer->IsValidViewerType(id) != pf::S_OK)
            continue;
        ViewerEntry entry;
        entry.id = id;
        char text[512] = {};
        if (previewer->GetViewerName(id, text, int(sizeof text)) > 0)
            entry.name = QString::fromUtf8(text);
        if (associations) {
            if (pf::succeeded(associations->GetDefaultExtensions(id, text, int(sizeof text), ',')))
                entry.fileTypes = QString::fromUtf8(text);
            char *list = nullptr;
            int length = 0;
            if (associations->GetExtensionsOfType(id, &list, &length, '|') == pf::S_OK && list) {
                entry.extensions
                    = QString::fromUtf8(list, length).split(QLatin1Char('|'), Qt::SkipEmptyParts);
                pf::shell::shellFree(list);
            }
        }
        values.viewers.push_back(std::move(entry));
    }
    for (int i = 0; i < previewer->GetViewerCount(); ++i)
        values.order.push_back(previewer->GetViewerType(i));
    if (const auto options = previewerInterface<IPreviewerOptions>(previewer, IID_IPreviewerOptions)) {
        PreviewerOptionsRecord record;
        options->GetOptions(&record);
        values.urlAsText = record.showShortcutsAsFiles;
    }
    return values;
}

void CDesktopOptionsBridge::setViewerValues(const ViewerValues &values, bool extensions, bool order)
{
    IPreviewer *previewer = firstPreviewer(m_dm);
    if (!previewer)
        return;
    if (extensions)
        if (const auto associations
            = previewerInterface<IPreviewerAssociations>(previewer, IID_IPreviewerAssociations)) {
            associations->RemoveAllAssociations();
            for (const ViewerEntry &viewer : values.viewers)
                for (const QString &extension : viewer.extensions)
                    associations->SetAssociation(extension.toUtf8().constData(), viewer.id);
        }
    if (order)
        if (const auto options = previewerInterface<IPreviewerOptions>(previewer, IID_IPreviewerOptions)) {
            PreviewerOptionsRecord record;
            options->GetOptions(&record);
            std::vector<int> ids = values.order;
            record.viewerCount = int(ids.size());
            record.viewerTypes = ids.data();
            record.showShortcutsAsFiles = values.urlAsText;
            options->SetOptions(&record);
        }
    m_dm->SetModified();
}
