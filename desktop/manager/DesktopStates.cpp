// The Desktop Manager's side of the desktop states: the history's reports,
// the state commands and their menus.

#include "desktop/file/ProgressSink.h"
#include "desktop/manager/DesktopOptionsBridge.h"
#include "desktop/manager/DesktopStateBridge.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/states/InternetCleanup.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"

#include "commands/CommandIds.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"
#include "strings/States.h"

namespace {
bool inRange(unsigned id, unsigned first, unsigned last)
{
    return id >= first && id <= last;
}
} // namespace

IStateDesktop *CDesktopStates::liveDesktop() const
{
    return m_stateBridge.get();
}

IOptionsOwners *CDesktopStates::optionsOwners() const
{
    return m_optionsBridge.get();
}

void CDesktopManagerWiring::setCleanupHost(CleanupHost host)
{
    m_cleanupHost = std::move(host);
    if (m_dm.managers().internetCleanup()
        && m_dm.managers().internetCleanup()->TakeStartTimes(m_cleanupHost.traces) != 0)
        qCWarning(lcDesktopCore) << "the typed addresses could not be read for the cleanup";
}

bool CDesktopStates::PrepareCloseCleanup()
{
    CInternetCleanup *cleanup = m_dm.managers().internetCleanup();
    if (!cleanup)
        return false;
    if (cleanup->DecideCleanup(
            false, pf::loadString(IDS_SKIP_CLEANUP), m_dm.wiring().cleanupHost().ui, m_dm.prompts()))
        return true;
    cleanup->ClearDecision();
    return false;
}

void CDesktopStates::RunCloseCleanup(CProgressSink *window)
{
    if (m_dm.managers().internetCleanup())
        m_dm.managers().internetCleanup()->RunCleanup(
            false, window, m_dm.wiring().cleanupHost().ui, m_dm.prompts());
}

bool CDesktopStates::RunInternetCleanup()
{
    CInternetCleanup *cleanup = m_dm.managers().internetCleanup();
    if (!cleanup)
        return false;
    if (!cleanup->DecideCleanup(true, {}, m_dm.wiring().cleanupHost().ui, m_dm.prompts())) {
        cleanup->ClearDecision();
        return false;
    }
    std::unique_ptr<CProgressSink> window
        = m_dm.wiring().cleanupHost().progress ? m_dm.wiring().cleanupHost().progress() : nullptr;
    cleanup->RunCleanup(true, window.get(), m_dm.wiring().cleanupHost().ui, m_dm.prompts());
    return true;
}

bool CDesktopStates::RecordHistoryAction(
    pf::u32 code, int panel, const QString &text, const StateOptions *options)
{
    // While the object manager is open its pages' changes are not single
    // actions; the current desktop's pages record one entry for all of them
    // as they close.
    constexpr pf::u32 currentDesktopDialog = 0x180000;
    if (!m_dm.managers().stateHistory() || !m_dm.values().historyEnabled || !m_historyRecording
        || (m_dm.GetObjectManager() && code != currentDesktopDialog))
        return false;
    return m_dm.managers().stateHistory()->RecordAction(code, panel, text, options);
}

int CZRO_DesktopManager::RecordHistory(int event, CZR_PanelApp *panel, void *, int)
{
    const int index = panel == m_firstPanel ? 0 : panel && panel == m_secondPanel ? 1 : -1;
    return m_states.RecordHistoryAction(pf::u32(event), index, QString(), nullptr) ? 1 : 0;
}

void CZRO_DesktopManager::SelectStartupState()
{
    if (m_values.startupState == CGuid() || !m_managers.m_stateManager)
        return;
    CZRO_DesktopState *state = nullptr;
    for (int i = 0; !state && i < m_managers.m_stateManager->stateCount(); ++i)
        if (CZRO_DesktopState *s = m_managers.m_stateManager->stateAt(i);
            s && s->objectGuid() == m_values.startupState)
            state = s;
    if (!state) {
        prompts().warning({ .text = pf::StringTable::text(IDS_STARTUP_STATE_MISSING),
            .textId = IDS_STARTUP_STATE_MISSING });
        return;
    }
    if (!state->Validate(false)
        && prompts().messageBox({ .text = pf::StringTable::text(IDS_STARTUP_STATE_INVALID),
               .textId = IDS_STARTUP_STATE_INVALID,
               .style = pf::ui::MB_OKCANCEL | pf::ui::MB_ICONQUESTION })
            != pf::ui::IDOK)
        return;
    state->Apply(false, true);
}

void CDesktopStates::setHistorySize(int size)
{
    m_dm.values().historySize = size;
    if (m_dm.managers().stateHistory())
        m_dm.managers().stateHistory()->SetMaxEntries(size);
}

bool CZRO_DesktopManager::RestartHistory()
{
    if (m_managers.m_stateHistory) {
        m_managers.m_stateHistory->Clear(false);
        m_managers.m_stateHistory->SetMaxEntries(m_values.historySize);
    }
    return SetHistoryRecording(true);
}

void CDesktopStates::SyncHistorySettings(bool load)
{
    if (!m_dm.managers().stateHistory())
        return;
    if (load) {
        if (m_dm.values().staticData.stateHistoryBlockVersion >= 1
            && std::any_of(m_dm.values().staticData.stateHistoryBlock.begin(),
                m_dm.values().staticData.stateHistoryBlock.end(), [](pf::i32 v) { return v != 0; }))
            m_dm.managers().stateHistory()->eventFlags = m_dm.values().staticData.stateHistoryBlock;
        m_dm.managers().stateHistory()->SetMaxEntries(m_dm.values().historySize);
    } else {
        m_dm.values().staticData.stateHistoryBlock = m_dm.managers().stateHistory()->eventFlags;
        m_dm.values().staticData.stateHistoryBlockVersion = 1;
    }
}

bool CDesktopStates::CreateStateInManager()
{
    if (!m_dm.managers().stateManager())
        return false;
    CZRO_DesktopState *made
        = m_dm.managers().stateManager()->NewState(INSERT_LAST, m_dm.managers().currentDesktop());
    if (!made)
        return false;
    m_dm.SetModified();
    m_dm.commandSupport().enterModal();
    m_dm.ShowObjectManager(
        m_dm.managers().stateManager(), made, -1, -1, true, false, IDS_CREATE_NEW_STATE, true);
    m_dm.commandSupport().leaveModal();
    return true;
}

bool CZRO_DesktopManager::OnStateCommand(unsigned id)
{
    if (inRange(id, ID_STATE_FIRST, ID_STATE_LAST))
        return m_managers.m_stateManager && m_managers.m_stateManager->ApplyStateByCommand(id);
    if (!m_managers.m_stateHistory)
        return false;
    switch (id) {
    case ID_DESKTOP_BACK:
        m_managers.m_stateHistory->GoBack();
        return true;
    case ID_DESKTOP_FORWARD:
        m_managers.m_stateHistory->GoForward();
        return true;
    case ID_CLEAR_HISTORY:
        m_managers.m_stateHistory->Clear(true);
        return true;
    case ID_NEW_STATE:
        return m_states.CreateStateInManager();
    default:
        break;
    }
    if (inRange(id, ID_STATE_HISTORY_FIRST, ID_STATE_HISTORY_LAST))
        return m_managers.m_stateHistory->GoToEntry(id);
    return false;
}

bool CDesktopStates::UpdateStateCommand(unsigned id, bool *enabled)
{
    if (inRange(id, ID_STATE_FIRST, ID_STATE_LAST)) {
        *enabled = m_dm.managers().stateManager() && m_dm.managers().stateManager()->FindStateByCommand(id);
        return true;
    }
    switch (id) {
    case ID_DESKTOP_BACK:
        *enabled = m_dm.managers().stateHistory() && m_dm.managers().stateHistory()->canGoBack();
        return true;
    case ID_DESKTOP_FORWARD:
        *enabled = m_dm.managers().stateHistory() && m_dm.managers().stateHistory()->canGoForward();
        return true;
    case ID_CLEAR_HISTORY:
        *enabled = m_dm.managers().stateHistory() != nullptr;
        return true;
    case ID_NEW_STATE:
        *enabled = m_dm.managers().stateManager() != nullptr;
        return true;
    default:
        break;
    }
    if (inRange(id, ID_STATE_HISTORY_FIRST, ID_STATE_HISTORY_LAST)) {
        *enabled = m_dm.managers().stateHistory() && !m_dm.managers().stateHistory()->isBusy();
        return true;
    }
    return false;
}

void CDesktopStates::OnBarVisibilityChanged(int barId, bool visible)
{
    if (m_dm.managers().stateManager())
        m_dm.managers().stateManager()->NotifyStatesOfToolbarChange(barId, visible);
}
