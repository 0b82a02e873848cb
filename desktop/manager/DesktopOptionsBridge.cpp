#include "desktop/manager/DesktopOptionsBridge.h"

#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/states/InternetCleanup.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "platform/registry/Profile.h"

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

int CDesktopOptionsBridge::programSwitch(int slot) const
{
    // The cleanup keeps its history warning in its own record.
    if (slot == optionslot::cleanupHistoryWarning && m_dm->internetCleanup())
        return m_dm->internetCleanup()->historyWarningOption;
    return slot >= 0 && slot < optionslot::count ? m_switches[size_t(slot)] : 0;
}

void CDesktopOptionsBridge::setProgramSwitch(int slot, int value)
{
    if (slot == optionslot::cleanupHistoryWarning && m_dm->internetCleanup()) {
        CInternetCleanup *cleanup = m_dm->internetCleanup();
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
    const CPageOptions *p = m_dm->pageOptions();
    if (!p)
        return 1;
    return i == 0 ? p->confirmClosePage : i == 1 ? p->confirmCloseAll : p->confirmDisable;
}

void CDesktopOptionsBridge::setPageTabConfirm(int i, int value)
{
    if (CPageOptions *p = m_dm->pageOptions())
        (i == 0 ? p->confirmClosePage : i == 1 ? p->confirmCloseAll : p->confirmDisable) = value;
}

// Deferred: the feeds' two confirmations come from and go to the links
// library's feed settings (links feeds); kept here until then.
void CDesktopOptionsBridge::refreshFeedSettings() { }

int CDesktopOptionsBridge::feedConfirm(int i) const
{
    return m_feedConfirms[size_t(i & 1)];
}

void CDesktopOptionsBridge::setFeedConfirms(int deleteHeadline, int removeOld)
{
    m_feedConfirms = { deleteHeadline, removeOld };
}

int CDesktopOptionsBridge::value(Value which) const
{
    return m_values[size_t(which)];
}

void CDesktopOptionsBridge::setValue(Value which, int value)
{
    m_values[size_t(which)] = value;
}

void CDesktopOptionsBridge::refreshAddressBarMode()
{
    m_dm->RefreshAddressBar();
}

int CDesktopOptionsBridge::profileInt(const QString &section, const QString &entry, int fallback) const
{
    return pf::Profile::program().GetProfileInt(section, entry, fallback);
}

void CDesktopOptionsBridge::setProfileInt(const QString &section, const QString &entry, int value)
{
    pf::Profile::program().WriteProfileInt(section, entry, value);
}

// Deferred: the file browser's view settings (hidden files, name case,
// known extensions, the attribute column) as the engine's options (the
// folder view's settings); they cannot be read until then, so the page
// hides their items.
int CDesktopOptionsBridge::shellSetting(int) const
{
    return -1;
}

void CDesktopOptionsBridge::setShellSetting(int, int) { }

// Deferred: the archive types the shell engine opens as folders and its
// watching of archive files (the engine's archive folder settings); kept
// here until then.
bool CDesktopOptionsBridge::archiveTypeShown(int type) const
{
    return type > 0 && type < 32 && (m_archiveTypes & (1u << type));
}

bool CDesktopOptionsBridge::setArchiveTypeShown(int type, bool shown)
{
    if (type <= 0 || type >= 32 || archiveTypeShown(type) == shown)
        return false;
    m_archiveTypes ^= 1u << type;
    return true;
}

bool CDesktopOptionsBridge::archiveWatching() const
{
    return m_archiveWatching;
}

bool CDesktopOptionsBridge::setArchiveWatching(bool on)
{
    const bool changed = on != m_archiveWatching;
    m_archiveWatching = on;
    return changed;
}

void CDesktopOptionsBridge::refreshShellFolders()
{
    if (const auto &refresh = m_dm->commandHooks().engineRefreshTree)
        refresh();
}

void CDesktopOptionsBridge::pumpMessages(int n)
{
    for (int i = 0; i < n && QCoreApplication::instance(); ++i)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Deferred: the first panel's previewer settings word (the previewer
// library); kept here until then.
pf::u32 CDesktopOptionsBridge::previewerSettings() const
{
    return m_previewerSettings;
}

void CDesktopOptionsBridge::setPreviewerSettings(pf::u32 word)
{
    m_previewerSettings = word;
}

void CDesktopOptionsBridge::redrawFirstPanel()
{
    if (CZR_PanelApp *panel = m_dm->panelAt(0))
        panel->UpdatePreview();
}

pf::u32 CDesktopOptionsBridge::defaultBrowserState(pf::u32 mask) const
{
    const auto &state = m_dm->commandHooks().defaultBrowserState;
    return state ? state(mask) : 0;
}

void CDesktopOptionsBridge::registerDefaultBrowser(pf::u32 word, pf::u32 changed)
{
    if (const auto &registerBrowser = m_dm->commandHooks().registerDefaultBrowser)
        registerBrowser(word, changed);
}

// Deferred: the panels' caption switches and list-type synchronisation
// (the panels' caption settings); kept here until then.
int CDesktopOptionsBridge::panelSwitch(int panel, int i) const
{
    return m_panelSwitches[size_t(panel & 1)][size_t(i)];
}

void CDesktopOptionsBridge::setPanelSwitch(int panel, int i, int value)
{
    m_panelSwitches[size_t(panel & 1)][size_t(i)] = value;
}

void CDesktopOptionsBridge::refreshPanelCaptions(int panel)
{
    if (CZR_PanelApp *p = m_dm->panelAt(panel))
        p->UpdatePaneCaptions();
}

bool CDesktopOptionsBridge::historyEnabled() const
{
    return m_dm->isHistoryEnabled();
}

void CDesktopOptionsBridge::setHistoryEnabled(bool on)
{
    m_dm->setHistoryEnabled(on);
}

int CDesktopOptionsBridge::historySize() const
{
    return m_dm->historySize();
}

void CDesktopOptionsBridge::setHistorySize(int size)
{
    m_dm->setHistorySize(size);
}

std::array<pf::i32, 31> CDesktopOptionsBridge::historyEvents() const
{
    CZRO_StateHistory *h = m_dm->stateHistory();
    return h ? h->eventFlags : std::array<pf::i32, 31> {};
}

void CDesktopOptionsBridge::setHistoryEvents(const std::array<pf::i32, 31> &events)
{
    if (CZRO_StateHistory *h = m_dm->stateHistory()) {
        h->eventFlags = events;
        h->Clear(false);
    }
}

void CDesktopOptionsBridge::resetHistory()
{
    m_dm->RestartHistory();
}
