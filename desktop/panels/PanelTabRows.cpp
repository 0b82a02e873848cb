/*
 * Keeps a panel's tree and list tab controls on the same row and tab, and moves the active view,
 * the stored currentRow/currentTab and the page tabs along with them. A user's choice enters
 * through OnRowChosen or OnTabChosen; the row handler first settles which tab can be shown, then
 * goes through OnTabChosen. ShowPlace sets a place from code instead. Both controls must hold the
 * same rows and tabs in the same order, since one (row, tab) pair addresses both while the views
 * are looked up in the tree tabs.
 */
#include "desktop/panels/PanelTabRows.h"

#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PanelPageTabs.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelView.h"
#include "platform/com/ComPtr.h"

int CPanelTabRows::s_drawerWidth = 30;
int CPanelTabRows::s_sectionWidth = 30;

// Each width is judged on its own, and one out of range is skipped. With both at 30, (5, 40)
// leaves the drawer width at 30, sets the section width to 40 and returns true. Tab items built
// earlier keep their captions until TabItemOf builds them again.
bool CPanelTabRows::setLabelWidths(int drawerWidth, int sectionWidth)
{
    bool changed = false;
    if (drawerWidth >= 6 && drawerWidth <= 255 && drawerWidth != s_drawerWidth) {
        s_drawerWidth = drawerWidth;
        changed = true;
    }
    if (sectionWidth >= 6 && sectionWidth <= 255 && sectionWidth != s_sectionWidth) {
        s_sectionWidth = sectionWidth;
        changed = true;
    }
    return changed;
}

// Null for a row out of range and also for a row object that is not a CZRO_Drawer: RowDrawer gives
// null for the first, and the cast passes null through.
CZRO_Drawer *CPanelTabRows::drawerOfRow(int row) const
{
    return dynamic_cast<CZRO_Drawer *>(m_panel.m_treeTabs->RowDrawer(row));
}

int CPanelTabRows::rowOfDrawer(const CZRO_BaseObject *drawer) const
{
    for (int row = 0; row < m_panel.m_treeTabs->RowCount(); ++row)
        if (m_panel.m_treeTabs->RowDrawer(row) == drawer)
            return row;
    return -1;
}

// A bad row has a tab count of 0, so it ends in -1 just like a section that is not found.
int CPanelTabRows::tabOfSection(int row, const CZRO_BaseObject *section) const
{
    for (int tab = 0; tab < m_panel.m_treeTabs->TabCount(row); ++tab) {
        const CZR_PanelView *view = m_panel.m_treeTabs->TabView(row, tab);
        if (view && view->section() == section)
            return tab;
    }
    return -1;
}

void CPanelTabRows::followTreeTabs()
{
    // Without a current row the stored place is kept, not overwritten with -1.
    if (m_panel.m_treeTabs->CurRow() >= 0) {
        m_panel.m_settings.currentRow = m_panel.m_treeTabs->CurRow();
        m_panel.m_settings.currentTab = m_panel.m_treeTabs->CurTab();
    }
}

void CPanelTabRows::setBothEnabled(bool enabled)
{
    m_panel.m_treeTabs->SetEnabled(enabled);
    m_panel.m_listTabs->SetEnabled(enabled);
}

PanelTabItem CPanelTabRows::TabItemOf(const CZRO_BaseObject *object, bool drawer) const
{
    PanelTabItem item;
    if (!object)
        return item;
    QString tip;
    const QString stored = object->GetTooltip();
    if (!object->GetShortDisplayName(item.caption, tip, drawer ? s_drawerWidth : s_sectionWidth))
        tip = stored;
    item.tooltip = tip.isEmpty() ? stored : tip;
    // A tooltip kept as a placeholder path (desktops saved before) reads as
    // the real path.
    const QString readable = CZR_Link::ReadablePath(stored);
    // Just the tail is swapped, so text in front of the stored tooltip survives: with stored P and
    // readable R, "Name P" becomes "Name R".
    if (readable != stored && item.tooltip.endsWith(stored))
        item.tooltip = item.tooltip.chopped(stored.size()) + readable;
    static constexpr int order[5] = { 2, 4, 1, 3, 5 };
    for (int i = 0; i < 5; ++i)
        item.settings[i] = object->GetDisplaySetting(order[i]);
    item.settings[5] = 0;
    item.icon = object->GetIconGuid();
    return item;
}

// The panel's own pointers to the view (active view, page tabs, open views) are cleared before
// Close and before the reference goes, so none is left dangling. The stored currentRow/currentTab
// are not touched here; followTreeTabs brings them back in line.
void CPanelTabRows::dropTab(int row, int tab)
{
    // The tab's reference, let go once both tabs have gone.
    const auto held = pf::ComPtr<CZR_PanelView>::adopt(m_panel.m_treeTabs->TabView(row, tab));
    CZR_PanelView *view = held.get();
    if (view) {
        if (view == m_panel.m_activeView) {
            view->Activate(false, m_panel.m_activePane);
            m_panel.m_activeView = nullptr;
        }
        if (view == m_panel.m_pageView)
            m_panel.m_pageTabs->bindPageView(nullptr);
        m_panel.m_openViews.Remove(view);
        view->Close();
    }
    m_panel.m_treeTabs->RemoveTab(row, tab);
    m_panel.m_listTabs->RemoveTab(row, tab);
}

void CPanelTabRows::ShowPlace(int row, int tab)
{
    // The place shown is chosen without the changing protocol (which makes
    // a view's windows): its view has none yet when the panel was left on
    // another section, and the tab controls would show an empty page.
    if (row >= 0 && tab >= 0 && m_panel.CreateTabView(row, tab))
        m_panel.m_openViews.Touch(m_panel.m_treeTabs->TabView(row, tab));
    {
        // With notify false neither control calls its owner; the flag marks the selection as the
        // panel's own until the scope ends.
        FlagScope internal(m_panel.m_selectingInternally, true);
        m_panel.m_treeTabs->SelectTab(row, tab, false);
        m_panel.m_listTabs->SelectTab(row, tab, false);
    }
    m_panel.m_settings.currentRow = row;
    m_panel.m_settings.currentTab = tab;
    // A row or tab of -1 gives no view, which leaves the panel without an active one.
    CZR_PanelView *view = row >= 0 && tab >= 0 ? m_panel.m_treeTabs->TabView(row, tab) : nullptr;
    if (view == m_panel.m_activeView)
        return;
    if (m_panel.m_activeView)
        m_panel.m_activeView->Activate(false, m_panel.m_activePane);
    CZR_PanelView *previous = m_panel.m_activeView;
    m_panel.m_activeView = view;
    if (m_panel.m_activeView && m_panel.m_activePane)
        m_panel.m_activeView->Activate(true, m_panel.m_activePane);
    // The cached command state describes the previous view. It is dropped before
    // OnActiveViewChanged so that a reader called from there computes it for the new view.
    m_panel.m_commandStateValid = false;
    m_panel.OnActiveViewChanged(previous);
    m_panel.m_pageTabs->bindPageView(m_panel.m_activeView);
}

void CPanelTabRows::RefreshTabStates()
{
    for (int row = 0; row < m_panel.m_treeTabs->RowCount(); ++row)
        for (int tab = 0; tab < m_panel.m_treeTabs->TabCount(row); ++tab) {
            const CZR_PanelView *view = m_panel.m_treeTabs->TabView(row, tab);
            m_panel.SetTabState(row, tab, view && view->CanShowContent());
        }
}

// Expects settings.currentRow to be the chosen row already, which OnRowChosen sees to for a new
// row. The old view is deactivated before the pane gets the focus, and the new one activated after
// it.
void CPanelTabRows::OnTabChosen(CPanelTabsModel *tabs, int row, int tab)
{
    CPanelTabsModel *other = otherTabs(tabs);
    const int pane = m_panel.m_activePane;
    CZR_PanelView *previous = m_panel.m_activeView;
    if (row == m_panel.m_settings.currentRow) {
        const bool changed = m_panel.m_settings.currentTab != tab;
        m_panel.m_settings.currentTab = tab;
        // Skipped when the other control already stands on this place, as it does when OnRowChosen
        // has prepared both.
        if (other->CurRow() != row || other->RowCurTab(row) != tab) {
            FlagScope internal(m_panel.m_selectingInternally, true);
            other->SelectTab(row, tab, false);
        }
        if (m_panel.m_activeView)
            m_panel.m_activeView->Activate(false, pane);
        m_panel.m_activeView = tab >= 0
            ? m_panel.m_treeTabs->TabView(m_panel.m_settings.currentRow, m_panel.m_settings.currentTab)
            : nullptr;
        // The owner hears of a section just when the tab really changed, and not during a row
        // change, where OnRowChosen silences this and reports the drawer instead.
        if (changed && m_panel.m_owner && !m_panel.m_noticesSilenced)
            m_panel.m_owner->panelStatus(
                &m_panel, 0xC0000, m_panel.m_activeView ? m_panel.m_activeView->sectionName() : QString());
    } else {
        // A tab reported for a row other than the stored one is not taken over; the active view is
        // read again from the stored place.
        m_panel.m_activeView
            = m_panel.m_treeTabs->TabView(m_panel.m_settings.currentRow, m_panel.m_settings.currentTab);
    }
    m_panel.UpdatePaneCaptions();
    if (pane && m_panel.m_windows)
        m_panel.m_windows->focusPane(pane);
    if (pane && m_panel.m_activeView)
        m_panel.m_activeView->Activate(true, pane);
    // Choosing the same section again deactivates and reactivates its view, but is no change of
    // view and keeps the cached command state.
    if (m_panel.m_activeView != previous) {
        m_panel.m_commandStateValid = false;
        m_panel.OnActiveViewChanged(previous);
    }
    m_panel.m_pageTabs->bindPageView(m_panel.m_activeView);
}

void CPanelTabRows::OnRowChosen(CPanelTabsModel *tabs, int row)
{
    CPanelTabsModel *other = otherTabs(tabs);
    if (row != m_panel.m_settings.currentRow) {
        // No tab has index -2, so it marks the new row's tab as unsettled until OnTabChosen stores
        // the real one.
        m_panel.m_settings.currentTab = -2;
        m_panel.m_settings.currentRow = row;
        FlagScope internal(m_panel.m_selectingInternally, true);
        // The tab is remembered before the row is selected, so the other control opens the row on
        // the same tab.
        other->SetRowCurTab(row, tabs->RowCurTab(row));
        other->SelectRow(row, false);
    }
    int tab = tabs->RowCurTab(row);
    if (tab >= -1) {
        const CZR_PanelView *view = tab >= 0 ? m_panel.m_treeTabs->TabView(row, tab) : nullptr;
        // A remembered tab may have become unavailable. If tab 2 can no longer show its content
        // and FirstAvailableTab gives 0, both controls are set to 0 and OnTabChosen receives 0.
        if (tab == -1 || !view || !view->CanShowContent())
            tab = m_panel.FirstAvailableTab(row);
        m_panel.m_treeTabs->SetRowCurTab(row, tab);
        m_panel.m_listTabs->SetRowCurTab(row, tab);
        {
            FlagScope silence(m_panel.m_noticesSilenced, true);
            OnTabChosen(tabs, row, tab);
        }
        if (tab >= 0)
            m_panel.m_openViews.Touch(m_panel.m_treeTabs->TabView(row, tab));
        if (m_panel.m_owner) {
            const CZRO_Drawer *drawer = drawerOfRow(row);
            m_panel.m_owner->panelStatus(&m_panel, 0xB0000, drawer ? drawer->GetDisplayName() : QString());
        }
    }
    m_panel.UpdatePaneCaptions();
}

CPanelTabsModel *CPanelTabRows::otherTabs(CPanelTabsModel *tabs) const
{
    return tabs == m_panel.m_treeTabs ? m_panel.m_listTabs : m_panel.m_treeTabs;
}
