// The Desktop Manager's panes: which panel view shows in which cell of the
// desktop view, the splitter's view commands and notices, swapping the
// panels and the focus.

#include "desktop/file/ProgressSink.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"

#include "desktop/manager/DesktopToolbarContent.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/states/InternetCleanup.h"
#include "platform/serial/Archive.h"
#include "platform/ui/StringTable.h"
#include "strings/VrDesktop.h"

namespace {

constexpr unsigned firstHide = 33733;
constexpr unsigned firstAdd = 33742;
constexpr unsigned firstChange = 33807;
constexpr unsigned firstExpand = 33872;
constexpr unsigned lastPaneCommand = 33880;
constexpr int layoutNotice = 0x50000;
constexpr int LT = CDesktopPaneTable::LeftTop, RT = CDesktopPaneTable::RightTop,
              LB = CDesktopPaneTable::LeftBottom, RB = CDesktopPaneTable::RightBottom;

} // namespace

CZR_PanelApp *CZRO_DesktopManager::panelAt(int index) const
{
    return index == 0 ? m_firstPanel : index == 1 ? m_secondPanel : nullptr;
}

QWidget *CZRO_DesktopManager::paneWindowOf(const PaneEntry &entry) const
{
    CZR_PanelApp *panel = entry.occupied() ? panelAt(entry.panel) : nullptr;
    return panel ? panel->GetViewWindow(entry.view) : nullptr;
}

void CZRO_DesktopManager::layoutChanged(const QString &text)
{
    RecordHistory(layoutNotice, nullptr, nullptr, 0);
    m_lastLayoutText = text;
}

bool CZRO_DesktopManager::OnPaneCommand(unsigned id)
{
    if (id < firstHide || id > lastPaneCommand)
        return false;
    if (id < firstAdd)
        return hidePane(int(id - firstHide));
    if (id < firstChange) {
        const int code = int(id - firstAdd);
        return addPaneAtCorner(code / 8, (code / 4) % 2, code % 4);
    }
    if (id < firstExpand) {
        const int code = int(id - firstChange);
        return changePaneView(code / 8, (code / 4) % 2, code % 4);
    }
    return expandPane(int(id - firstExpand));
}

bool CZRO_DesktopManager::hidePane(int pane)
{
    if (pane < 0 || pane > 3 || !m_paneTable[pane].occupied())
        return false;
    // The last pane stays: an empty desktop view has nothing to take the focus.
    if (m_paneTable.OccupiedCount() < 2)
        return false;
    const PaneEntry entry = m_paneTable[pane];
    if (m_splitter) {
        if (m_splitter->MaximizedPane() == pane)
            m_splitter->RestoreMaximizedPane();
        m_splitter->RefreshFocusTracking();
        if (m_splitter->ActivePane() == pane) {
            for (int step = 1; step < 4; ++step) {
                const int next = (pane + step) % 4;
                if (m_paneTable[next].occupied()) {
                    m_splitter->ActivatePane(next);
                    break;
                }
            }
        }
        m_splitter->RemovePane(pane);
    }
    if (CZR_PanelApp *panel = panelAt(entry.panel))
        panel->ReleaseView(entry.view);
    m_paneTable[pane] = PaneEntry { 0, -1 };
    layoutChanged();
    SyncPreviewerFocus(true);
    return true;
}

bool CZRO_DesktopManager::addPaneAtCorner(int corner, int panelIndex, int view)
{
    CZR_PanelApp *panel = panelAt(panelIndex);
    // A view sits in one cell at a time, and a corner holds one view.
    if (!panel || view > 2 || corner > 3 || m_paneTable[corner].occupied()
        || m_paneTable.FindCell(panelIndex, view) >= 0)
        return false;
    if (m_splitter)
        m_splitter->AddPane(corner, panel->GetViewWindow(view));
    m_paneTable[corner] = PaneEntry { pf::u16(view), pf::i16(panelIndex) };
    panel->RefreshPlacement();
    ApplyPaneLooks(panel);
    layoutChanged();
    return true;
}

bool CZRO_DesktopManager::changePaneView(int pane, int panelIndex, int view)
{
    CZR_PanelApp *panel = panelAt(panelIndex);
    if (!panel || view > 2 || pane > 3 || !m_paneTable[pane].occupied()
        || m_paneTable.FindCell(panelIndex, view) >= 0)
        return false;
    const PaneEntry old = m_paneTable[pane];
    if (m_splitter) {
        m_splitter->RefreshFocusTracking();
        const bool wasActive = m_splitter->ActivePane() == pane;
        m_splitter->ReplacePane(pane, panel->GetViewWindow(view));
        if (wasActive)
            m_splitter->ActivatePane(pane);
    }
    if (CZR_PanelApp *oldPanel = panelAt(old.panel))
        oldPanel->ReleaseView(old.view);
    m_paneTable[pane] = PaneEntry { pf::u16(view), pf::i16(panelIndex) };
    ApplyPaneLooks(panel);
    layoutChanged();
    return true;
}

void CZRO_DesktopManager::movePane(int from, int to)
{
    if (m_splitter) {
        QWidget *window = m_splitter->PaneWindow(from);
        m_splitter->RemovePane(from);
        m_splitter->AddPane(to, window);
    }
    m_paneTable[to] = m_paneTable[from];
    m_paneTable[from] = PaneEntry { 0, -1 };
}

bool CZRO_DesktopManager::expandPane(int k)
{
    if (k < 0 || k > 3)
        return false;
    bool keep = m_splitter ? m_splitter->KeepProportions() : m_splitterState.KeepProportions != 0;
    QWidget *remembered = nullptr;
    bool hadActive = false;
    if (m_splitter) {
        m_splitter->RefreshFocusTracking();
        const int active = m_splitter->ActivePane();
        hadActive = active >= 0;
        remembered = hadActive ? m_splitter->PaneWindow(active) : nullptr;
        m_splitter->SetRedraw(false);
    }
    auto on = [this](int pane) { return m_paneTable[pane].occupied(); };
    bool moved = false;
    const int occupied = m_paneTable.OccupiedCount();
    if (occupied == 3) {
        int empty = 0;
        while (on(empty))
            ++empty;
        if (k == 3 - empty) {
            // Kept proportions fill the cell from its column, else from its row.
            movePane(keep ? empty ^ 2 : empty ^ 1, empty);
            moved = true;
        }
    } else if (occupied == 2) {
        moved = true;
        if (on(LT) && on(RT)) {
            movePane(RT, RB);
            keep = true;
        } else if (on(LT) && on(LB)) {
            movePane(LB, RB);
            keep = false;
        } else if (on(RT) && on(RB)) {
            movePane(RT, LT);
            keep = false;
        } else if (on(LB) && on(RB)) {
            movePane(LB, LT);
            keep = true;
        } else if (on(RT) && on(LB)) {
            movePane(RT, LT);
            movePane(LB, RB);
        } else {
            moved = false;
        }
    }
    if (moved) {
        if (m_firstPanel)
            m_firstPanel->RefreshPlacement();
        if (m_secondPanel)
            m_secondPanel->RefreshPlacement();
    }
    if (m_splitter) {
        m_splitter->SetRedraw(true);
        if (hadActive) {
            m_splitter->RefreshFocusTracking();
            const int active = m_splitter->ActivePane();
            if (!remembered || active < 0 || m_splitter->PaneWindow(active) != remembered)
                for (int cell = 0; cell < 4; ++cell)
                    if (remembered && m_splitter->PaneWindow(cell) == remembered)
                        m_splitter->ActivatePane(cell);
        }
        if (keep == m_splitter->KeepProportions())
            m_splitter->SetKeepProportions(!keep);
        else
            m_splitter->Redraw();
    } else {
        // No window: the layout record carries the switch.
        if (keep == (m_splitterState.KeepProportions != 0))
            m_splitterState.KeepProportions = keep ? 0 : 1;
    }
    layoutChanged();
    return true;
}

bool CZRO_DesktopManager::OnSplitterNotify(int code, int value1, int value2, int cell)
{
    switch (code) {
    case -1011:
    case -1002:
    case -1001:
        layoutChanged();
        return true;
    case -1009:
        std::swap(m_paneTable[value1 % 4], m_paneTable[value2 % 4]);
        layoutChanged();
        return true;
    case -1000:
        if (m_paneTable.OccupiedCount() >= 2 && cell >= 0 && cell < 4)
            OnPaneCommand(firstHide + unsigned(cell));
        return false;
    default:
        return false;
    }
}

void CZRO_DesktopManager::SwapPanels()
{
    m_paneTable.SwapPanels();
    const int active = m_splitter ? m_splitter->ActivePane() : -1;
    const int maximized = m_splitter ? m_splitter->MaximizedPane() : -1;
    if (m_splitter)
        m_splitter->SetRedraw(false);
    ApplyPaneLayout();
    if (m_splitter) {
        m_splitter->SetRedraw(true);
        if (active >= 0)
            m_splitter->ActivatePane(active);
        else
            m_splitter->ClearActivePane();
        m_splitter->Redraw();
        if (maximized >= 0)
            m_splitter->MaximizePane(maximized);
    }
    layoutChanged(pf::StringTable::text(IDS_PANELS_SWAP));
}

void CZRO_DesktopManager::ApplyPaneLayout()
{
    if (!m_splitter)
        return;
    // The focused view is looked for again after the cells are refilled.
    int focusedPanel = -1, focusedView = -1;
    const int active = m_splitter->ActivePane();
    if (active >= 0 && active < 4) {
        QWidget *window = m_splitter->PaneWindow(active);
        for (int p = 0; p < 2 && focusedPanel < 0; ++p)
            if (CZR_PanelApp *panel = panelAt(p))
                for (int v = 0; v < 3; ++v)
                    if (window && panel->GetViewWindow(v) == window) {
                        focusedPanel = p;
                        focusedView = v;
                    }
    }
    // Emptied first, so no window is asked to sit in two cells at once.
    for (int cell = 0; cell < 4; ++cell)
        if (m_splitter->PaneWindow(cell))
            m_splitter->RemovePane(cell);
    for (int cell = 0; cell < 4; ++cell)
        if (m_paneTable[cell].occupied())
            m_splitter->AddPane(cell, paneWindowOf(m_paneTable[cell]));
    if (m_firstPanel)
        m_firstPanel->RefreshPlacement();
    if (m_secondPanel)
        m_secondPanel->RefreshPlacement();
    ApplyPaneLooks(m_firstPanel);
    ApplyPaneLooks(m_secondPanel);
    const int cell = focusedPanel >= 0 ? m_paneTable.FindCell(focusedPanel, focusedView) : -1;
    if (cell >= 0)
        m_splitter->ActivatePane(cell);
    else
        FocusActivePane();
}

bool CZRO_DesktopManager::FocusActivePane()
{
    // The focus events reach the windows through the event loop afterwards;
    // nothing is pumped here.
    if (!m_splitter)
        return false;
    m_splitter->RefreshFocusTracking();
    const int active = m_splitter->ActivePane();
    if (active >= 0 && active < 4 && m_paneTable[active].occupied())
        return m_splitter->ActivatePane(active);
    const int maximized = m_splitter->MaximizedPane();
    if (maximized >= 0 && maximized < 4)
        return m_splitter->ActivatePane(maximized);
    static constexpr int order[4][2] = { { 0, 1 }, { 1, 1 }, { 0, 0 }, { 1, 0 } };
    for (const auto &pv : order) {
        const int cell = m_paneTable.FindCell(pv[0], pv[1]);
        if (cell >= 0 && panelAt(pv[0]))
            return m_splitter->ActivatePane(cell);
    }
    for (int cell = 0; cell < 4; ++cell)
        if (m_paneTable[cell].occupied())
            return m_splitter->ActivatePane(cell);
    return false;
}

void CZRO_DesktopManager::SyncPreviewerFocus(bool)
{
    // Deferred: the detached previewer holder of the previewer pool (the
    // previewer library) follows the focused pane.
}

void CZRO_DesktopManager::ResetDesktop(CProgressSink *progress)
{
    ClearPanels(progress);
    ClearManagers(ClearFilters | ClearCabinets | ClearTemplates | ClearSkins | ClearStates | ClearToolbars
            | ClearGraphics | ClearShortcuts,
        progress);
    if (m_internetCleanup)
        m_internetCleanup->ResetSettings();
    if (progress)
        progress->SetAction(IDS_CLEANING_DESKTOP);
    for (int cell = 0; cell < 4; ++cell) {
        const PaneEntry entry = m_paneTable[cell];
        if (!entry.occupied())
            continue;
        if (m_splitter)
            m_splitter->RemovePane(cell);
        if (CZR_PanelApp *panel = panelAt(entry.panel))
            panel->ReleaseView(entry.view);
    }
    m_paneTable.SetResetDefaults();
    m_homePage = QStringLiteral("about:blank");
    m_searchPage = QStringLiteral("https://duckduckgo.com/");
    m_activePanel = nullptr;
}

QString CZRO_DesktopManager::MakeTitle(const QString &desktopName) const
{
    QString title = pf::StringTable::text(IDS_VELUNOR_DESKTOP_TITLE);
    title.replace(QLatin1String("%s"), desktopName);
    const bool captions = m_splitter ? m_splitter->ShowsCaptions() : m_splitterState.ShowCaptions != 0;
    if (captions)
        return title;
    title += QStringLiteral(" : ");
    const int index = GetActivePanelIndex();
    if (index == 0)
        title += pf::StringTable::text(IDS_PANEL_NUMBER_FIRST);
    else if (index == 1)
        title += pf::StringTable::text(IDS_PANEL_NUMBER_SECOND);
    if (CZR_PanelApp *panel = GetActivePanel()) {
        int view = 1;
        if (m_paneTable.FindCell(index, 1) < 0) {
            const int active = m_splitter ? m_splitter->ActivePane() : -1;
            view = active >= 0 && m_paneTable[active].panel == index ? m_paneTable[active].view : 0;
        }
        title += QStringLiteral(" - ") + panel->GetPaneCaption(view, false);
    }
    return title;
}

void CZRO_DesktopManager::UpdateTitle()
{
    const DesktopCommandHooks &hooks = m_commandHooks;
    if (!hooks.setFrameTitle)
        return;
    const QString title = MakeTitle(hooks.desktopName ? hooks.desktopName() : QString());
    if (!hooks.frameTitle || hooks.frameTitle() != title)
        hooks.setFrameTitle(title);
}

// ---- what the panels ask

CZRO_Cabinet *CZRO_DesktopManager::panelCabinet(const CGuid &guid, bool firstWhenNull) const
{
    return FindCabinet(guid, firstWhenNull);
}

int CZRO_DesktopManager::panelNumber(const CZR_Panel *panel) const
{
    if (panel && panel == m_firstPanel)
        return 1;
    if (panel && panel == m_secondPanel)
        return 2;
    return 0;
}

void CZRO_DesktopManager::panelActivated(CZR_Panel *panel, bool active)
{
    if (!active)
        return;
    if (panel == m_firstPanel)
        OnActivatePanel(m_firstPanel);
    else if (panel == m_secondPanel)
        OnActivatePanel(m_secondPanel);
}

bool CZRO_DesktopManager::isActivePanel(const CZR_Panel *panel) const
{
    return panel && panel == m_activePanel;
}

bool CZRO_DesktopManager::IsActivePanel(const CZR_PanelApp *panel) const
{
    return panel && panel == m_activePanel;
}

void CZRO_DesktopManager::OnActivatePanel(CZR_PanelApp *panel)
{
    if (panel && panel != m_activePanel) {
        // The address bar goes with the focus from one panel to the other.
        if (m_activePanel) {
            m_activePanel->BindAddressBar(false);
            m_activePanel->OnPanelDeactivated();
        }
        m_activePanel = panel;
        panel->OnPanelActivated();
    }
    if (m_activePanel && !m_activePanel->BindAddressBar(true)) {
        m_addressShown.clear();
        if (m_commandHooks.showAddress)
            m_commandHooks.showAddress(QString(), 1);
    }
    StartAddressBarTimer(m_activePanel);
    RefreshObjectBars();
    UpdateTitle();
    SyncPreviewerFocus(true);
}

void CZRO_DesktopManager::panelStatus(CZR_Panel *, int code, const QString &text)
{
    m_lastStatusCode = code;
    m_lastStatusText = text;
}

void CZRO_DesktopManager::panelCaptionsChanged(CZR_Panel *panel)
{
    // A new cabinet or drawer shows in the captions first.
    if (panel && panel == m_activePanel) {
        RefreshObjectBars();
        StartAddressBarTimer(m_activePanel);
    }
    UpdateTitle();
}

void CZRO_DesktopManager::setMaxOpenViews(int count)
{
    if (count < 0)
        return;
    m_maxOpenViews = count;
    if (m_firstPanel)
        m_firstPanel->openViews().SetMaxCount(count);
    if (m_secondPanel)
        m_secondPanel->openViews().SetMaxCount(count);
}

void CZRO_DesktopManager::ShowPanels()
{
    for (CZR_PanelApp *panel : { m_firstPanel, m_secondPanel })
        if (panel) {
            panel->OnLoaded();
            panel->setStartupPending(false);
        }
    ApplyPaneLayout();
    FocusActivePane();
    RefreshObjectBars();
}

void CZRO_DesktopManager::RefreshObjectBars()
{
    if (m_toolbarContent)
        m_toolbarContent->RefreshObjectBars();
}

void CZRO_DesktopManager::SerializeSplitter(pf::Archive &ar)
{
    if (!m_splitter) {
        CZRO_DesktopManagerBase::SerializeSplitter(ar);
        return;
    }
    m_splitter->Serialize(ar);
    if (ar.IsLoading())
        m_splitter->RestoreMaximizedPane();
}
