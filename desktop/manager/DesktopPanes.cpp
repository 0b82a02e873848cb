// The Desktop Manager's panes: which panel view shows in which cell of the
// desktop view, the splitter's view commands and notices, swapping the
// panels and the focus.

#include "desktop/file/ProgressSink.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"

#include "commands/CommandIds.h"
#include "desktop/manager/DesktopToolbarContent.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/states/InternetCleanup.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "platform/serial/Archive.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <algorithm>

namespace {

// The four command ranges must lie one after the other in this order: OnPaneCommand tells them
// apart only by comparing an id with the start of the next range.
constexpr unsigned firstHide = ID_PANE_HIDE_FIRST;
constexpr unsigned firstAdd = ID_PANE_ADD_FIRST;
constexpr unsigned firstChange = ID_PANE_CHANGE_FIRST;
constexpr unsigned firstExpand = ID_PANE_EXPAND_FIRST;
constexpr unsigned lastPaneCommand = ID_PANE_LAST;
constexpr int layoutNotice = 0x50000;
// Cells are numbered row by row: 0 left top, 1 right top, 2 left bottom, 3 right bottom. The code
// below calculates with that: index ^ 1 is the neighbour in the same row, index ^ 2 the neighbour
// in the same column, and 3 - index the cell diagonally opposite.
constexpr int LT = CDesktopPaneTable::LeftTop, RT = CDesktopPaneTable::RightTop,
              LB = CDesktopPaneTable::LeftBottom, RB = CDesktopPaneTable::RightBottom;

} // namespace

CZR_PanelApp *CDesktopPaneLayout::panelAt(int index) const
{
    // Any index but 0 and 1 gives null, and so does a panel that does not exist, so callers test
    // the result and need no range check of their own.
    return index == 0 ? m_dm.firstPanel() : index == 1 ? m_dm.secondPanel() : nullptr;
}

QWidget *CDesktopPaneLayout::paneWindowOf(const PaneEntry &entry) const
{
    // The entry is tested first because an empty cell has panel -1. This lookup takes
    // GetViewWindow, while showPaneWindow takes GetPaneWnd, the call that addPaneAtCorner and
    // changePaneView also use for a window about to go into the splitter.
    CZR_PanelApp *panel = entry.occupied() ? panelAt(entry.panel) : nullptr;
    return panel ? panel->GetViewWindow(entry.view) : nullptr;
}

QWidget *CDesktopPaneLayout::showPaneWindow(const PaneEntry &entry)
{
    CZR_PanelApp *panel = entry.occupied() ? panelAt(entry.panel) : nullptr;
    return panel ? panel->GetPaneWnd(entry.view, true) : nullptr;
}

void CDesktopPaneLayout::layoutChanged(const QString &text)
{
    // The pane operations call this once the table holds its new contents, so the layout is
    // complete when the history entry is made.
    m_dm.RecordHistory(layoutNotice, nullptr, nullptr, 0);
    m_lastLayoutText = text;
}

int CZRO_DesktopManager::CellAtPoint(int x, int y) const
{
    // -1 stands for no cell; BuildSplitterViewMenu adds nothing to the menu then.
    return m_paneLayout.m_splitter ? m_paneLayout.m_splitter->CellAtPoint(x, y) : -1;
}

namespace {

// The expand item's text for the cell the menu was opened on, empty when
// the layout gives it none; `keep` is the splitter's keep-proportions switch.
int expandTextFor(const CDesktopPaneTable &table, int cell, bool keep)
{
    const int horz = IDS_MENU_EXPAND_VIEW_HORZ, vert = IDS_MENU_EXPAND_VIEW_VERT;
    auto on = [&](int pane) { return table[pane].occupied(); };
    const int occupied = table.OccupiedCount();
    if (occupied == 3) {
        int empty = 0;
        // Exactly one of the four cells is empty here, so the loop stops before it runs past cell
        // 3.
        while (on(empty))
            ++empty;
        // The cells that get H with kept proportions, and those that get V
        // without, for each empty cell.
        static constexpr int withKeep[4][2] = { { 1, 3 }, { 0, 2 }, { 1, 3 }, { 0, 2 } };
        // Worked example with cell 0 empty: with kept proportions cells 1 and 3, the full column,
        // get the horizontal text; without them cells 2 and 3, the full row, get the vertical one.
        // The remaining occupied cell returns 0 and so has no expand item.
        static constexpr int withoutKeep[4][2] = { { 2, 3 }, { 2, 3 }, { 0, 1 }, { 0, 1 } };
        const int(&cells)[2] = keep ? withKeep[empty] : withoutKeep[empty];
        return cell == cells[0] || cell == cells[1] ? (keep ? horz : vert) : 0;
    }
    if (occupied != 2)
        return 0;
    // Two panes on a diagonal can grow either way, so the switch decides. Two panes in one row or
    // one column ignore the switch, just as expandPane sets its own value of keep for those
    // layouts.
    if ((on(LT) && on(RB)) || (on(RT) && on(LB)))
        return keep ? horz : vert;
    if (on(LT) && on(RT))
        return horz;
    if (on(LB) && on(RB))
        return horz;
    return vert; // a left or right column
}

} // namespace

void CZRO_DesktopManager::BuildSplitterViewMenu(pf::ui::Menu *menu, int x, int y)
{
    namespace mf = pf::ui::mf;
    using pf::ui::Menu;
    // The items go in front of whatever the menu already holds. A point outside the four cells, or
    // a missing splitter, leaves the menu untouched.
    const int cell = CellAtPoint(x, y);
    if (!menu || cell < 0 || cell > 3)
        return;
    pf::ui::BarKit &kit = pf::ui::BarKit::instance();
    // Ids of items that carry a command pass through here, so the bar kit has the command before
    // the item is put in. The popups use 0xFFFF instead and are not registered.
    auto known = [&kit](unsigned id) {
        kit.addBasicCommand(id);
        return id;
    };
    // Without a second panel only the first panel's three views are offered.
    const int panels = m_secondPanel ? 2 : 1;
    auto viewText = [](int panel, int kind) {
        QString number = pf::StringTable::text(IDS_PANEL_NUMBER);
        number.replace(QLatin1String("%d"), QString::number(panel + 1));
        return number + QLatin1Char(' ') + CZR_Panel::GetPaneTypeName(kind);
    };
    // One item for each panel view no cell shows.
    auto fillViews = [&](Menu *into, unsigned first, int place) {
        // The id packs place, panel and kind as 8 * place + 4 * panel + kind. Place 2, panel 1,
        // kind 2 gives 16 + 4 + 2 = 22, and OnPaneCommand takes it apart again: 22 / 8 = 2, (22 /
        // 4) % 2 = 1, 22 % 4 = 2. Both sides must change together, and each range needs room for
        // 32 ids.
        for (int panel = 0; panel < panels; ++panel)
            for (int kind = 0; kind < 3; ++kind)
                if (m_paneLayout.m_paneTable.FindCell(panel, kind) < 0)
                    into->append(mf::STRING, known(first + unsigned(8 * place + 4 * panel + kind)),
                        viewText(panel, kind));
    };
    auto change = std::make_unique<Menu>();
    fillViews(change.get(), firstChange, cell);
    // Read now because the menu is moved into its parent item further down. It is empty when every
    // view already has a cell, which can happen with one panel and three panes; two panels have
    // six views for four cells, so some are always left.
    const bool changeEmpty = change->count() == 0;

    auto add = std::make_unique<Menu>();
    static constexpr int cornerTexts[] = { IDS_MENU_CORNER_LEFT_TOP, IDS_MENU_CORNER_RIGHT_TOP,
        IDS_MENU_CORNER_LEFT_BOTTOM, IDS_MENU_CORNER_RIGHT_BOTTOM };
    // An occupied corner still gets its submenu but is grayed, so the four corners keep their
    // positions in the menu.
    for (int corner = 0; corner < 4; ++corner) {
        auto views = std::make_unique<Menu>();
        fillViews(views.get(), firstAdd, corner);
        add->append(mf::POPUP | (m_paneLayout.m_paneTable[corner].occupied() ? mf::GRAYED : 0), 0xFFFF,
            pf::StringTable::text(cornerTexts[corner]), std::move(views));
    }
    const int occupied = m_paneLayout.m_paneTable.OccupiedCount();

    // The separator goes in first and is pushed down by the inserts that follow. The final order
    // is change, add, hide, expand if there is one, then the separator and the earlier items. The
    // fixed positions 0 to 3 depend on this sequence.
    menu->insert(0, mf::SEPARATOR, 0, QString());
    menu->insert(0, mf::POPUP | (changeEmpty ? mf::GRAYED : 0), 0xFFFF,
        pf::StringTable::text(IDS_MENU_CHANGE_VIEW_TO), std::move(change));
    menu->insert(1, mf::POPUP | (occupied == 4 ? mf::GRAYED : 0), 0xFFFF,
        pf::StringTable::text(IDS_MENU_ADD_VIEW_AT_CORNER), std::move(add));
    // Grayed under the same condition that makes hidePane refuse: fewer than two occupied cells.
    menu->insert(2, occupied >= 2 ? mf::STRING : mf::GRAYED, known(firstHide + unsigned(cell)),
        pf::StringTable::text(IDS_MENU_HIDE_THIS_VIEW));
    const bool keep = m_paneLayout.m_splitter ? m_paneLayout.m_splitter->KeepProportions()
                                              : m_splitterState.KeepProportions != 0;
    if (const int text = expandTextFor(m_paneLayout.m_paneTable, cell, keep))
        menu->insert(3, mf::STRING, known(firstExpand + unsigned(cell)), pf::StringTable::text(text));
}

bool CZRO_DesktopManager::OnPaneCommand(unsigned id)
{
    // False means either that the id is no pane command or that the operation refused it, so a
    // caller cannot tell the two apart from the result.
    if (id < firstHide || id > lastPaneCommand)
        return false;
    if (id < firstAdd)
        return m_paneLayout.hidePane(int(id - firstHide));
    if (id < firstChange) {
        // The remainder can be 3, which the menu never produces; addPaneAtCorner and
        // changePaneView turn it down with their test view > 2.
        const int code = int(id - firstAdd);
        return m_paneLayout.addPaneAtCorner(code / 8, (code / 4) % 2, code % 4);
    }
    if (id < firstExpand) {
        const int code = int(id - firstChange);
        return m_paneLayout.changePaneView(code / 8, (code / 4) % 2, code % 4);
    }
    return m_paneLayout.expandPane(int(id - firstExpand));
}

bool CDesktopPaneLayout::hidePane(int pane)
{
    if (pane < 0 || pane > 3 || !m_paneTable[pane].occupied())
        return false;
    // The last pane stays: an empty desktop view has nothing to take the focus.
    if (m_paneTable.OccupiedCount() < 2)
        return false;
    const PaneEntry entry = m_paneTable[pane];
    if (m_splitter) {
        // The maximized state is ended first, so the splitter is not asked to remove the pane it
        // currently shows maximized.
        if (m_splitter->MaximizedPane() == pane)
            m_splitter->RestoreMaximizedPane();
        m_splitter->RefreshFocusTracking();
        // The focus moves on while the pane is still in the splitter. The search goes up from the
        // pane and wraps round: for pane 3 it tries 0, 1, 2. It always finds a cell, because at
        // least two are occupied at this point.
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
    // The panel gives up the view only after the splitter has let go of its window. The entry is
    // cleared afterwards, with panel -1 marking the cell as empty.
    if (CZR_PanelApp *panel = panelAt(entry.panel))
        panel->ReleaseView(entry.view);
    m_paneTable[pane] = PaneEntry { 0, -1 };
    layoutChanged();
    m_dm.SyncPreviewerFocus(true);
    return true;
}

bool CDesktopPaneLayout::addPaneAtCorner(int corner, int panelIndex, int view)
{
    // Null for a panel index other than 0 and 1 and for a second panel that does not exist; both
    // end in a refusal before anything is changed.
    CZR_PanelApp *panel = panelAt(panelIndex);
    // A view sits in one cell at a time, and a corner holds one view.
    if (!panel || view > 2 || corner > 3 || m_paneTable[corner].occupied()
        || m_paneTable.FindCell(panelIndex, view) >= 0)
        return false;
    QWidget *window = panel->GetPaneWnd(view, true);
    if (m_splitter)
        m_splitter->AddPane(corner, window);
    // The table is written before the panel refreshes its placement and looks, so a lookup in the
    // table during those calls finds the new cell.
    m_paneTable[corner] = PaneEntry { pf::u16(view), pf::i16(panelIndex) };
    panel->RefreshPlacement();
    m_dm.ApplyPaneLooks(panel);
    layoutChanged();
    return true;
}

bool CDesktopPaneLayout::changePaneView(int pane, int panelIndex, int view)
{
    CZR_PanelApp *panel = panelAt(panelIndex);
    // Here the cell must be occupied, the reverse of addPaneAtCorner. The number of panes stays
    // the same, so the rule about the last pane in hidePane needs no check. Choosing the view the
    // cell already shows is refused too, since FindCell finds it.
    if (!panel || view > 2 || pane > 3 || !m_paneTable[pane].occupied()
        || m_paneTable.FindCell(panelIndex, view) >= 0)
        return false;
    const PaneEntry old = m_paneTable[pane];
    // The new window is fetched before the old one is replaced, and the old view is released only
    // after that, so the cell goes straight from one window to the other.
    QWidget *window = panel->GetPaneWnd(view, true);
    if (m_splitter) {
        m_splitter->RefreshFocusTracking();
        // Asked before the replacement, because the active window may be the very one that leaves.
        // The new window is then activated in its place.
        const bool wasActive = m_splitter->ActivePane() == pane;
        m_splitter->ReplacePane(pane, window);
        if (wasActive)
            m_splitter->ActivatePane(pane);
    }
    if (CZR_PanelApp *oldPanel = panelAt(old.panel))
        oldPanel->ReleaseView(old.view);
    m_paneTable[pane] = PaneEntry { pf::u16(view), pf::i16(panelIndex) };
    m_dm.ApplyPaneLooks(panel);
    layoutChanged();
    return true;
}

void CDesktopPaneLayout::movePane(int from, int to)
{
    // Expects an occupied source and an empty target, as the target's entry is overwritten. The
    // window is read before RemovePane, since the cell no longer holds it afterwards, and it is
    // removed before being added so that it never sits in two cells.
    if (m_splitter) {
        QWidget *window = m_splitter->PaneWindow(from);
        m_splitter->RemovePane(from);
        m_splitter->AddPane(to, window);
    }
    m_paneTable[to] = m_paneTable[from];
    m_paneTable[from] = PaneEntry { 0, -1 };
}

bool CDesktopPaneLayout::expandPane(int k)
{
    if (k < 0 || k > 3)
        return false;
    // At the end the splitter's switch is always set to the opposite of keep. As long as keep
    // still has the current value the call therefore flips the switch; the two-pane cases below
    // overwrite it to force a certain result.
    bool keep = m_splitter ? m_splitter->KeepProportions() : m_dm.splitterState().KeepProportions != 0;
    QWidget *remembered = nullptr;
    bool hadActive = false;
    // The active pane is remembered by its window and not by its cell, because the moves below can
    // put the same window into another cell. Redrawing is off until the panes have reached their
    // places.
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
        // Only the cell diagonal to the empty one needs a move. With cell 1 empty and k = 2, kept
        // proportions move cell 3 into cell 1, else cell 0 moves into it. For the other two cells
        // flipping the switch is enough.
        if (k == 3 - empty) {
            // Kept proportions fill the cell from its column, else from its row.
            movePane(keep ? empty ^ 2 : empty ^ 1, empty);
            moved = true;
        }
    } else if (occupied == 2) {
        // Each two-pane layout ends with its panes at left top and right bottom. A row sets keep
        // to true and so leaves the switch off; a column sets it to false and leaves the switch
        // on; a diagonal flips it.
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
            // The panes keep their rows: right top goes to left top and left bottom to right
            // bottom. Both targets are empty, so the order of the two moves does not matter.
            movePane(RT, LT);
            movePane(LB, RB);
        } else {
            moved = false;
        }
    }
    if (moved) {
        if (m_dm.firstPanel())
            m_dm.firstPanel()->RefreshPlacement();
        if (m_dm.secondPanel())
            m_dm.secondPanel()->RefreshPlacement();
    }
    if (m_splitter) {
        m_splitter->SetRedraw(true);
        // The focus is put back only if it was in a pane before and the active pane no longer
        // holds the same window.
        if (hadActive) {
            m_splitter->RefreshFocusTracking();
            const int active = m_splitter->ActivePane();
            if (!remembered || active < 0 || m_splitter->PaneWindow(active) != remembered)
                for (int cell = 0; cell < 4; ++cell)
                    if (remembered && m_splitter->PaneWindow(cell) == remembered)
                        m_splitter->ActivatePane(cell);
        }
        // If keep equals the switch, the switch is turned over; otherwise it already has the
        // wanted value and only a redraw is due. For two panes in the top row keep is true: a
        // switch that is on goes off, one that is off stays off.
        if (keep == m_splitter->KeepProportions())
            m_splitter->SetKeepProportions(!keep);
        else
            m_splitter->Redraw();
    } else {
        // No window: the layout record carries the switch.
        if (keep == (m_dm.splitterState().KeepProportions != 0))
            m_dm.splitterState().KeepProportions = keep ? 0 : 1;
    }
    // Reported even if no pane moved, because the switch has changed in that case.
    layoutChanged();
    return true;
}

bool CZRO_DesktopManager::OnSplitterNotify(int code, int value1, int value2, int cell)
{
    // True tells the caller that the notice was handled. The first group changes nothing in the
    // table and only reports the layout as changed.
    switch (code) {
    case -1011:
    case -1002:
    case -1001:
        m_paneLayout.layoutChanged();
        return true;
    case -1009:
        // Only the table is exchanged here and no splitter call is made, so the table follows a
        // swap on the splitter's side. The remainder keeps both indices within the four cells for
        // values from 0 up.
        std::swap(m_paneLayout.m_paneTable[value1 % 4], m_paneLayout.m_paneTable[value2 % 4]);
        m_paneLayout.layoutChanged();
        return true;
    case -1000:
        // Hiding goes through the same command as the menu item, so the rules of hidePane apply.
        // Its result is dropped, and the notice reports false in either case.
        if (m_paneLayout.m_paneTable.OccupiedCount() >= 2 && cell >= 0 && cell < 4)
            OnPaneCommand(firstHide + unsigned(cell));
        return false;
    default:
        return false;
    }
}

void CZRO_DesktopManager::SwapPanels()
{
    m_paneLayout.m_paneTable.SwapPanels();
    // Both are noted as cell numbers before the refill, which removes and adds the panes again.
    // ApplyPaneLayout lets the focus follow the view into its new cell, but here it must stay in
    // the same cell, so it is set once more afterwards.
    const int active = m_paneLayout.m_splitter ? m_paneLayout.m_splitter->ActivePane() : -1;
    const int maximized = m_paneLayout.m_splitter ? m_paneLayout.m_splitter->MaximizedPane() : -1;
    if (m_paneLayout.m_splitter)
        m_paneLayout.m_splitter->SetRedraw(false);
    ApplyPaneLayout();
    if (m_paneLayout.m_splitter) {
        m_paneLayout.m_splitter->SetRedraw(true);
        if (active >= 0)
            m_paneLayout.m_splitter->ActivatePane(active);
        else
            m_paneLayout.m_splitter->ClearActivePane();
        m_paneLayout.m_splitter->Redraw();
        // Comes last, when all cells are filled and drawn again, as the refill has taken every
        // pane out of the splitter.
        if (maximized >= 0)
            m_paneLayout.m_splitter->MaximizePane(maximized);
    }
    m_paneLayout.layoutChanged(pf::StringTable::text(IDS_PANELS_SWAP));
}

void CZRO_DesktopManager::ApplyPaneLayout()
{
    // Without a splitter there are no windows to arrange; the table keeps the layout.
    if (!m_paneLayout.m_splitter)
        return;
    // The focused view is looked for again after the cells are refilled.
    int focusedPanel = -1, focusedView = -1;
    const int active = m_paneLayout.m_splitter->ActivePane();
    if (active >= 0 && active < 4) {
        // The view is found by comparing windows and not by reading the table, because callers
        // such as SwapPanels have already changed the table while the splitter still shows the old
        // arrangement.
        QWidget *window = m_paneLayout.m_splitter->PaneWindow(active);
        for (int p = 0; p < 2 && focusedPanel < 0; ++p)
            if (CZR_PanelApp *panel = m_paneLayout.panelAt(p))
                for (int v = 0; v < 3; ++v)
                    if (window && panel->GetViewWindow(v) == window) {
                        focusedPanel = p;
                        focusedView = v;
                    }
    }
    // Emptied first, so no window is asked to sit in two cells at once.
    for (int cell = 0; cell < 4; ++cell)
        if (m_paneLayout.m_splitter->PaneWindow(cell))
            m_paneLayout.m_splitter->RemovePane(cell);
    for (int cell = 0; cell < 4; ++cell)
        if (m_paneLayout.m_paneTable[cell].occupied())
            m_paneLayout.m_splitter->AddPane(
                cell, m_paneLayout.showPaneWindow(m_paneLayout.m_paneTable[cell]));
    // A preview pane no cell shows previews nothing.
    for (int p = 0; p < 2; ++p)
        if (CZR_PanelApp *panel = m_paneLayout.panelAt(p);
            panel && m_paneLayout.m_paneTable.FindCell(p, 2) < 0 && panel->preview().isPaneShown())
            panel->HidePane(2);
    if (m_firstPanel)
        m_firstPanel->RefreshPlacement();
    if (m_secondPanel)
        m_secondPanel->RefreshPlacement();
    ApplyPaneLooks(m_firstPanel);
    ApplyPaneLooks(m_secondPanel);
    // Searched in the new table. If the view has no cell any more, or no pane was active,
    // FocusActivePane picks one.
    const int cell = focusedPanel >= 0 ? m_paneLayout.m_paneTable.FindCell(focusedPanel, focusedView) : -1;
    if (cell >= 0)
        m_paneLayout.m_splitter->ActivatePane(cell);
    else
        FocusActivePane();
}

bool CZRO_DesktopManager::FocusActivePane()
{
    const bool done = m_paneLayout.FocusSomePane();
    // The focus may not move (it is in that pane already, or the window is
    // not active yet), and then no focus change names the active pane: the
    // panel hears of it here.
    const int cell = m_paneLayout.m_splitter ? m_paneLayout.m_splitter->ActivePane() : -1;
    // Done whatever FocusSomePane returned; the result only tells whether the splitter activated a
    // pane.
    if (cell >= 0 && cell < 4 && m_paneLayout.m_paneTable[cell].occupied())
        if (CZR_PanelApp *panel = m_paneLayout.panelAt(m_paneLayout.m_paneTable[cell].panel))
            panel->NoteActiveView(m_paneLayout.m_paneTable[cell].view);
    return done;
}

bool CDesktopPaneLayout::FocusSomePane()
{
    // The focus events reach the windows through the event loop afterwards;
    // nothing is pumped here.
    if (!m_splitter)
        return false;
    // The tracking is refreshed before ActivePane is read, so the answer reflects where the focus
    // is now.
    m_splitter->RefreshFocusTracking();
    const int active = m_splitter->ActivePane();
    if (active >= 0 && active < 4 && m_paneTable[active].occupied())
        return m_splitter->ActivatePane(active);
    // Comes before the fixed order below, so that a maximized pane is not passed over for another
    // one.
    const int maximized = m_splitter->MaximizedPane();
    if (maximized >= 0 && maximized < 4)
        return m_splitter->ActivatePane(maximized);
    // Pairs of panel and view: view 1 of the first panel, then of the second, then view 0 of each.
    // View 2, the preview, is reached only by the last loop, when no other view has a cell.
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
    // Deferred: the detached previewer holder follows the focused pane (the
    // file browser's preview views, which detach their previewers).
}

void CZRO_DesktopManager::ResetDesktop(CProgressSink *progress)
{
    ClearPanels(progress);
    ClearManagers(ClearFilters | ClearCabinets | ClearTemplates | ClearSkins | ClearStates | ClearToolbars
            | ClearGraphics | ClearShortcuts,
        progress);
    if (m_managers.m_internetCleanup)
        m_managers.m_internetCleanup->ResetSettings();
    if (m_managers.m_loginManager)
        m_managers.m_loginManager->ClearLogins();
    if (progress)
        progress->SetAction(IDS_CLEANING_DESKTOP);
    // The splitter drops each window before the panel releases the view. The table gets its
    // defaults only after the loop, which needs the old entries; the cells then stay empty until
    // ApplyPaneLayout fills them.
    for (int cell = 0; cell < 4; ++cell) {
        const PaneEntry entry = m_paneLayout.m_paneTable[cell];
        if (!entry.occupied())
            continue;
        if (m_paneLayout.m_splitter)
            m_paneLayout.m_splitter->RemovePane(cell);
        if (CZR_PanelApp *panel = m_paneLayout.panelAt(entry.panel))
            panel->ReleaseView(entry.view);
    }
    m_paneLayout.m_paneTable.SetResetDefaults();
    m_values.homePage = QStringLiteral("about:blank");
    m_values.searchPage = QStringLiteral("https://duckduckgo.com/");
    // With no active panel, the next OnActivatePanel counts as a change even for the same panel
    // and runs its full activation.
    m_panelSide.m_activePanel = nullptr;
}

QString CDesktopPaneLayout::MakeTitle(const QString &desktopName) const
{
    QString title = pf::StringTable::text(IDS_VELUNOR_DESKTOP_TITLE);
    title.replace(QLatin1String("%s"), desktopName);
    const bool captions = m_splitter ? m_splitter->ShowsCaptions() : m_dm.splitterState().ShowCaptions != 0;
    // Pane captions already name the panel and view, so the short title is enough. Otherwise the
    // title gets " : ", the panel's text, " - " and the caption of one view.
    if (captions)
        return title;
    title += QStringLiteral(" : ");
    const int index = m_dm.GetActivePanelIndex();
    if (index == 0)
        title += pf::StringTable::text(IDS_PANEL_NUMBER_FIRST);
    else if (index == 1)
        title += pf::StringTable::text(IDS_PANEL_NUMBER_SECOND);
    if (CZR_PanelApp *panel = m_dm.GetActivePanel()) {
        // View 1 is named whenever it has a cell, even if another pane is active. If it has none,
        // the active pane's view is taken, provided it belongs to this panel, and view 0
        // otherwise.
        int view = 1;
        if (m_paneTable.FindCell(index, 1) < 0) {
            const int active = m_splitter ? m_splitter->ActivePane() : -1;
            view = active >= 0 && m_paneTable[active].panel == index ? m_paneTable[active].view : 0;
        }
        // The full caption: the title has named the panel already.
        title += QStringLiteral(" - ") + panel->GetPaneCaption(view, true);
    }
    return title;
}

void CZRO_DesktopManager::UpdateTitle()
{
    IDesktopFrame &frame = m_wiring.frame();
    const QString title = m_paneLayout.MakeTitle(m_wiring.application().desktopName());
    // Compared first because this runs on each activation and caption change, mostly with the same
    // text.
    if (frame.frameTitle() != title)
        frame.setFrameTitle(title);
}

// ---- what the panels ask

CZRO_Cabinet *CDesktopPanelSide::panelCabinet(const CGuid &guid, bool firstWhenNull) const
{
    return m_dm.FindCabinet(guid, firstWhenNull);
}

int CDesktopPanelSide::panelNumber(const CZR_Panel *panel) const
{
    // Numbers start at 1, and 0 means neither panel. panelStatus subtracts 1 to get the index for
    // the history, so an unknown panel becomes -1 there.
    if (panel && panel == m_dm.firstPanel())
        return 1;
    if (panel && panel == m_dm.secondPanel())
        return 2;
    return 0;
}

void CDesktopPanelSide::panelActivated(CZR_Panel *panel, bool active)
{
    // Losing the activation is ignored: the old panel stays active until the other one takes over,
    // and OnActivatePanel deactivates it then.
    if (!active)
        return;
    if (panel == m_dm.firstPanel())
        m_dm.OnActivatePanel(m_dm.firstPanel());
    else if (panel == m_dm.secondPanel())
        m_dm.OnActivatePanel(m_dm.secondPanel());
}

bool CDesktopPanelSide::isActivePanel(const CZR_Panel *panel) const
{
    return panel && panel == m_activePanel;
}

bool CZRO_DesktopManager::IsActivePanel(const CZR_PanelApp *panel) const
{
    return panel && panel == m_panelSide.m_activePanel;
}

void CZRO_DesktopManager::OnActivatePanel(CZR_PanelApp *panel)
{
    // A reference, so the assignment below changes m_activePanel itself. A null panel changes
    // nothing and only brings the bars and title up to date for the active one.
    CZR_PanelApp *&active = m_panelSide.m_activePanel;
    if (panel && panel != active) {
        // The address bar goes with the focus from one panel to the other.
        if (active) {
            active->BindAddressBar(false);
            active->OnPanelDeactivated();
        }
        // Set before OnPanelActivated, so that isActivePanel already answers for the new panel if
        // it is asked during that call.
        active = panel;
        panel->OnPanelActivated();
    }
    // When the active panel does not take the address bar, the bar is emptied along with the
    // remembered address, so the other panel's address does not stay visible.
    if (active && !active->BindAddressBar(true)) {
        m_addressBar.m_addressShown.clear();
        m_wiring.addressBar().showAddress(QString(), 1);
    }
    StartAddressBarTimer(active);
    m_panelSide.RefreshObjectBars();
    UpdateTitle();
    SyncPreviewerFocus(true);
}

void CDesktopPanelSide::panelStatus(CZR_Panel *panel, int code, const QString &text)
{
    // Kept for each code; only codes that EventOf knows go on to the history.
    m_lastStatusCode = code;
    m_lastStatusText = text;
    // A change of the panel's arrangement goes to the history as well.
    if (CZRO_StateHistory::EventOf(pf::u32(code)) >= 0)
        m_dm.states().RecordHistoryAction(pf::u32(code), panelNumber(panel) - 1, text, nullptr);
}

void CDesktopPanelSide::panelMenusChanged(CZR_Panel *panel)
{
    // The object bars show the active panel's cabinet.
    if (panel && panel == m_activePanel)
        RefreshObjectBars();
}

ContentServices &CDesktopPanelSide::panelContent() const
{
    return m_dm.managers().content();
}

int CDesktopPanelSide::maxOpenViews() const
{
    return m_dm.values().maxOpenViews;
}

IPanelOwner::DragOverSettings CDesktopPanelSide::dragOverSettings() const
{
    using B = CZRO_DesktopManagerBase;
    return { m_dm.baseSetting(B::TabSwitchDelay), m_dm.baseSetting(B::TreeExpandDelay),
        m_dm.baseSetting(B::TreeExpandFlags), m_dm.baseSetting(B::NewSectionPosition) != 0 };
}

void CDesktopPanelSide::SetListViewQueueSize(int size)
{
    // Clamped before the comparison: with 100 stored, a request for 150 becomes 100 and counts as
    // no change.
    size = std::clamp(size, 0, 100);
    if (size == m_dm.values().listViewQueueSize)
        return;
    m_dm.values().listViewQueueSize = size;
    // Deferred: both panels' queues of recently shown list views take the size (the panels' view queue).
}

void CDesktopPanelSide::panelCaptionsChanged(CZR_Panel *panel)
{
    // A new cabinet or drawer shows in the captions first.
    if (panel && panel == m_activePanel) {
        RefreshObjectBars();
        m_dm.StartAddressBarTimer(m_activePanel);
    }
    m_dm.UpdateTitle();
}

void CDesktopPanelSide::setMaxOpenViews(int count)
{
    if (count < 0)
        return;
    m_dm.values().maxOpenViews = count;
    if (m_dm.firstPanel())
        m_dm.firstPanel()->openViews().SetMaxCount(count);
    if (m_dm.secondPanel())
        m_dm.secondPanel()->openViews().SetMaxCount(count);
}

void CDesktopPanelSide::ShowPanels()
{
    // Both panels are loaded before ApplyPaneLayout, which asks them for their windows. Recording
    // starts after the layout and focus are set.
    for (CZR_PanelApp *panel : { m_dm.firstPanel(), m_dm.secondPanel() })
        if (panel) {
            panel->OnLoaded();
            panel->setStartupPending(false);
        }
    m_dm.ApplyPaneLayout();
    m_dm.FocusActivePane();
    RefreshObjectBars();
    // The history starts at the desktop as it is shown now.
    m_dm.SetHistoryRecording(true);
    if (m_dm.managers().stateHistory()) {
        m_dm.states().SyncHistorySettings(true);
        m_dm.managers().stateHistory()->Clear(false);
    }
}

void CDesktopPanelSide::RefreshObjectBars()
{
    if (CDesktopToolbarContent *content = m_dm.managers().toolbarContent())
        content->RefreshObjectBars();
}

void CZRO_DesktopManager::SerializeSplitter(pf::Archive &ar)
{
    // Without a splitter the base class handles the record. With one, a maximized pane is restored
    // after loading only; saving leaves it as it is.
    if (!m_paneLayout.m_splitter) {
        CZRO_DesktopManagerBase::SerializeSplitter(ar);
        return;
    }
    m_paneLayout.m_splitter->Serialize(ar);
    if (ar.IsLoading())
        m_paneLayout.m_splitter->RestoreMaximizedPane();
}

DesktopManagerValues::AutosaveChoice CZRO_DesktopManager::ChoiceToAutosaveMode(int choice)
{
    // Choices 0 to 3 survive the way through AutosaveModeToChoice and back. An unknown choice such
    // as 7 gives mode 0 without a question and so comes back as 1.
    switch (choice) {
    case 0:
        return { 0, true };
    case 2:
        return { 1, false };
    case 3:
        return { 2, false };
    default:
        // 1, and anything unknown: no automatic saving, no question.
        return { 0, false };
    }
}

int CZRO_DesktopManager::AutosaveModeToChoice(int mode, bool ask)
{
    switch (mode) {
    // The question matters only for mode 0, where it separates choice 0 from choice 1. An unknown
    // mode falls back to choice 0, which asks.
    case 0:
        return ask ? 0 : 1;
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 0;
    }
}
