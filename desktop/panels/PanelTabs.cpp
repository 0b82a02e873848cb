/*
 * Holds the rows and tabs of a two-level tab control and the selection in them: one current row,
 * and for each row the tab it remembers. Inserting, removing and moving adjust these indexes so
 * that they stay on the same row or tab. SelectRow and SelectTab run the owner's ask-then-report
 * protocol; the other setters change state without calling the owner. Drawers, views and windows
 * are plain pointers that are neither owned nor released here.
 */
#include "desktop/panels/PanelTabs.h"

#include "desktop/content/SkinSettings.h"

// Inserting at or before the current row pushes that row back, so the index follows it: with row 1
// current, an insert at 1 makes it 2. With no current row the index stays -1. The new row starts
// without tabs or a remembered tab.
int CPanelTabsModel::InsertRow(int position, const PanelTabItem &item, CZRO_BaseObject *drawer)
{
    if (position < 0 || position > RowCount())
        position = RowCount();
    m_rows.insert(m_rows.begin() + position, Row { item, drawer, {}, -1 });
    if (m_curRow >= position)
        ++m_curRow;
    return position;
}

int CPanelTabsModel::InsertTab(
    int row, int position, const PanelTabItem &item, CZR_PanelView *view, QWidget *window)
{
    if (!validRow(row))
        return -1;
    Row &r = m_rows[row];
    if (position < 0 || position > int(r.tabs.size()))
        position = int(r.tabs.size());
    r.tabs.insert(r.tabs.begin() + position, Tab { item, view, window, true });
    if (r.curTab >= position)
        ++r.curTab;
    return position;
}

// Removing the remembered tab leaves the row with none; no neighbour is picked, so the caller must
// select one. With tab 3 remembered, removing tab 1 makes it 2. The view pointer is merely
// dropped, so the caller must have fetched it before if it still has to release it.
bool CPanelTabsModel::RemoveTab(int row, int tab)
{
    if (!validTab(row, tab))
        return false;
    Row &r = m_rows[row];
    r.tabs.erase(r.tabs.begin() + tab);
    if (r.curTab == tab)
        r.curTab = -1;
    else if (r.curTab > tab)
        --r.curTab;
    return true;
}

bool CPanelTabsModel::RemoveRow(int row)
{
    if (!validRow(row))
        return false;
    m_rows.erase(m_rows.begin() + row);
    if (m_curRow == row)
        m_curRow = -1;
    else if (m_curRow > row)
        --m_curRow;
    return true;
}

void CPanelTabsModel::RemoveAll()
{
    m_rows.clear();
    m_curRow = -1;
}

bool CPanelTabsModel::SetRowItem(int row, const PanelTabItem &item)
{
    if (!validRow(row))
        return false;
    m_rows[row].item = item;
    return true;
}

bool CPanelTabsModel::SetTabItem(int row, int tab, const PanelTabItem &item)
{
    if (!validTab(row, tab))
        return false;
    m_rows[row].tabs[tab].item = item;
    return true;
}

bool CPanelTabsModel::SetTabWindow(int row, int tab, QWidget *window)
{
    if (!validTab(row, tab))
        return false;
    m_rows[row].tabs[tab].window = window;
    return true;
}

// The position is the index the row has after the move, and one out of range is refused, not taken
// as the end. For rows A B C D with C current (2), MoveRow(0, 2) gives B C A D and the index drops
// to 1. With B current (1), MoveRow(3, 0) gives D A B C and it rises to 2.
int CPanelTabsModel::MoveRow(int row, int position)
{
    if (!validRow(row) || position < 0 || position >= RowCount())
        return -1;
    const bool wasCurrent = m_curRow == row;
    Row moved = std::move(m_rows[row]);
    m_rows.erase(m_rows.begin() + row);
    m_rows.insert(m_rows.begin() + position, std::move(moved));
    if (wasCurrent)
        m_curRow = position;
    else if (m_curRow > row && m_curRow <= position)
        --m_curRow;
    else if (m_curRow < row && m_curRow >= position)
        ++m_curRow;
    return position;
}

int CPanelTabsModel::MoveTab(int row, int tab, int position)
{
    if (!validTab(row, tab) || position < 0 || position >= TabCount(row))
        return -1;
    Row &r = m_rows[row];
    const bool wasCurrent = r.curTab == tab;
    Tab moved = r.tabs[tab];
    r.tabs.erase(r.tabs.begin() + tab);
    r.tabs.insert(r.tabs.begin() + position, moved);
    if (wasCurrent)
        r.curTab = position;
    else if (r.curTab > tab && r.curTab <= position)
        --r.curTab;
    else if (r.curTab < tab && r.curTab >= position)
        ++r.curTab;
    return position;
}

// Sets just the flag: SelectTab does not look at it, and a remembered tab stays remembered when
// disabled.
bool CPanelTabsModel::EnableTab(int row, int tab, bool enable)
{
    if (!validTab(row, tab))
        return false;
    m_rows[row].tabs[tab].enabled = enable;
    return true;
}

CZR_PanelView *CPanelTabsModel::TabView(int row, int tab) const
{
    return validTab(row, tab) ? m_rows[row].tabs[tab].view : nullptr;
}

QWidget *CPanelTabsModel::TabWindow(int row, int tab) const
{
    return validTab(row, tab) ? m_rows[row].tabs[tab].window : nullptr;
}

// The pointer leads into the row's vector, so it must not be kept across inserting, removing or
// moving rows or tabs.
const PanelTabItem *CPanelTabsModel::TabItem(int row, int tab) const
{
    return validTab(row, tab) ? &m_rows[row].tabs[tab].item : nullptr;
}

bool CPanelTabsModel::IsTabEnabled(int row, int tab) const
{
    return validTab(row, tab) && m_rows[row].tabs[tab].enabled;
}

void CPanelTabsModel::SetRowCurTab(int row, int tab)
{
    if (validRow(row) && tab >= -1 && tab < int(m_rows[row].tabs.size()))
        m_rows[row].curTab = tab;
}

bool CPanelTabsModel::SelectRow(int row, bool notify)
{
    if (row != -1 && !validRow(row))
        return false;
    // Selecting the current row again succeeds without asking or telling the owner, unlike
    // SelectTab, which does both for a tab already selected.
    if (row == m_curRow)
        return true;
    if (notify && m_owner && !m_owner->OnRowChanging(this, row))
        return false;
    // Stored before the report, so the owner's handler already reads the new row from CurRow and
    // CurTab.
    m_curRow = row;
    if (notify && m_owner)
        m_owner->OnRowChanged(this, row);
    return true;
}

bool CPanelTabsModel::SelectTab(int row, int tab, bool notify)
{
    if (row == -1 && tab == -1) {
        // Repaint request of the selection: nothing to change here.
        return true;
    }
    if (!validRow(row) || (tab != -1 && !validTab(row, tab)))
        return false;
    if (row != m_curRow) {
        // Another row: a row change that shows the tab.
        const int remembered = m_rows[row].curTab;
        // The tab is set first so that the row opens on it. The owner gets the row callbacks and
        // no tab callbacks, and on a refusal the remembered tab is put back.
        m_rows[row].curTab = tab;
        if (!SelectRow(row, notify)) {
            m_rows[row].curTab = remembered;
            return false;
        }
        return true;
    }
    if (notify && m_owner && !m_owner->OnTabChanging(this, row, tab, false))
        return false;
    m_curRow = row;
    m_rows[row].curTab = tab;
    if (notify && m_owner)
        m_owner->OnTabChanged(this, row, tab);
    return true;
}

// The bitmap GUIDs are copied, so the settings need not outlive the call; null resets them to
// default GUIDs.
void CPanelTabsModel::SetSkinLook(const CSkinSettings *settings)
{
    m_hasSkinLook = settings != nullptr;
    m_skinBitmaps = settings ? settings->bitmaps : std::array<CGuid, 5> {};
}

void CPanelTabsModel::SetStyles(int rowStyle, int tabStyle, int rowValue, int tabValue)
{
    // Each style is checked by itself, while the values are stored unchecked even beside a refused
    // style. From the defaults, (40, 12, 7, 0) keeps row style 26, sets tab style 12 and stores
    // row value 7.
    if (rowStyle >= 0 && rowStyle <= 35)
        m_rowStyle = rowStyle;
    if (tabStyle >= 0 && tabStyle <= 35)
        m_tabStyle = tabStyle;
    m_rowValue = rowValue;
    m_tabValue = tabValue;
}
