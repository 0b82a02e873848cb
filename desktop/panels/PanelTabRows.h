#pragma once
// The rows and tabs of a panel's two tab controls, kept in step: finding a
// drawer's row and a section's tab, the tab items' texts, dropping a tab,
// and the user's choice in one control followed by the other.

#include "desktop/panels/PanelTabs.h"

class CZR_Panel;
class CZR_PanelView;
class CZRO_BaseObject;
class CZRO_Drawer;

// Sets a flag for the length of a scope and puts the old value back.
struct FlagScope
{
    FlagScope(bool &flag, bool value)
        : m_flag(flag)
        , m_old(flag)
    {
        m_flag = value;
    }
    ~FlagScope() { m_flag = m_old; }
    bool &m_flag;
    bool m_old;
};

class CPanelTabRows
{
public:
    explicit CPanelTabRows(CZR_Panel &panel)
        : m_panel(panel)
    {
    }
    CPanelTabRows(const CPanelTabRows &) = delete;
    CPanelTabRows &operator=(const CPanelTabRows &) = delete;

    // A drawer's or section's tab item, its texts cut to the label width.
    PanelTabItem TabItemOf(const CZRO_BaseObject *object, bool drawer) const;
    // Every tab shown available or greyed as its view can show it now.
    void RefreshTabStates();
    // Makes (row, tab) current in both controls without asking anyone.
    void ShowPlace(int row, int tab);
    CZRO_Drawer *drawerOfRow(int row) const;
    // Closes and releases the view at (row, tab) and removes the tab from
    // both controls.
    void dropTab(int row, int tab);
    int rowOfDrawer(const CZRO_BaseObject *drawer) const;
    int tabOfSection(int row, const CZRO_BaseObject *section) const;
    // Keeps currentRow/currentTab on what treeTabs shows.
    void followTreeTabs();
    void setBothEnabled(bool enabled);
    // The user's choice of a section or drawer in one control: the other
    // follows, the active view and the captions change.
    void OnTabChosen(CPanelTabsModel *tabs, int row, int tab);
    void OnRowChosen(CPanelTabsModel *tabs, int row);
    CPanelTabsModel *otherTabs(CPanelTabsModel *tabs) const;

    // The label widths of every panel's drawer and section tabs, each
    // 6..255; false when neither changed.
    static bool setLabelWidths(int drawerWidth, int sectionWidth);
    static int drawerLabelWidth() { return s_drawerWidth; }
    static int sectionLabelWidth() { return s_sectionWidth; }

private:
    CZR_Panel &m_panel;
    static int s_drawerWidth;
    static int s_sectionWidth;
};
