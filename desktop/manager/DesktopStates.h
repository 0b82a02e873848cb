#pragma once
// The Desktop Manager's side of the desktop states: the live desktop the
// states capture and apply, the owners of the options tree's settings, the
// history of the arrangement, its settings and its recording switch, the
// state commands, and the Internet clean-up the program runs and asks about
// while it closes.

#include "desktop/states/ZRO_DesktopState.h"
#include <QString>
#include <memory>

class CDesktopStateBridge;
class CDesktopOptionsBridge;
class IStateDesktop;
class IOptionsOwners;
class IStateUi;
class CProgressSink;
class StateOptions;
class CZRO_DesktopManager;

class CDesktopStates
{
public:
    explicit CDesktopStates(CZRO_DesktopManager &owner);
    ~CDesktopStates();
    CDesktopStates(const CDesktopStates &) = delete;
    CDesktopStates &operator=(const CDesktopStates &) = delete;

    // ---- desktop states (DesktopStates.cpp)
    // A change of the desktop's arrangement for the history (code, panel
    // index or -1, text, options or null), while the history records and
    // the Desktop Management window is closed; whether it was recorded.
    bool RecordHistoryAction(pf::u32 code, int panel, const QString &text, const StateOptions *options);
    // How the states reach the user (the program's dialogs; not owned).
    void setStateUi(IStateUi *ui) { m_stateContext.ui = ui; }
    void setStatePrompts(pf::IUserPrompts *prompts) { m_stateContext.prompts = prompts; }
    StateContext &stateContext() { return m_stateContext; }
    IStateDesktop *liveDesktop() const;
    // "New State": a state of the live desktop at the end, shown in the
    // Desktop Management window titled "Create New State".
    bool CreateStateInManager();
    // The state commands' enabled state; false for another id.
    bool UpdateStateCommand(unsigned id, bool *enabled);
    void SyncHistorySettings(bool load);
    // A bar was shown or hidden: the states hear it.
    void OnBarVisibilityChanged(int barId, bool visible);
    // The history's size; the history takes it too.
    void setHistorySize(int size);
    IOptionsOwners *optionsOwners() const;
    // "Cleanup Internet...": asks, then runs in a progress window.
    bool RunInternetCleanup();
    // Closing: whether the cleanup runs (asked with "&Skip Cleanup" as the
    // dialog's Cancel), and the run in the closing window.
    bool PrepareCloseCleanup();
    void RunCloseCleanup(CProgressSink *window);

private:
    friend class CZRO_DesktopManager;
    CZRO_DesktopManager &m_dm;
    std::unique_ptr<CDesktopStateBridge> m_stateBridge;
    // The owners of the options tree's settings.
    std::unique_ptr<CDesktopOptionsBridge> m_optionsBridge;
    StateContext m_stateContext;
    // SetHistoryRecording's switch: the history records only while it is on.
    bool m_historyRecording = false;
};
