#pragma once
// A panel's two-level tab control as the panel logic sees it: rows are
// drawers, tabs are section views. CPanelTabsModel holds the rows and tabs
// and runs the changing/changed protocol; the window adapter of the program
// derives from it and mirrors every change into its CCtrlPeTab2D, tests use
// it as it stands.
//
// Protocol: a selection with notification first asks the owner
// (OnRowChanging / OnTabChanging) and, when allowed, reports it
// (OnRowChanged / OnTabChanged); a refused change leaves the selection.
// Threading: the main thread only.

#include "desktop/text/Guid.h"

#include <QString>

#include <array>
#include <vector>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class CPanelTabsModel;
class CSkinSettings;
class CZRO_BaseObject;
class CZR_PanelView;

// What the panel hands over for a drawer row or a section tab.
struct PanelTabItem
{
    QString caption;
    QString tooltip;
    // Display settings 2, 4, 1, 3, 5 of the object, then its sixth value.
    std::array<int, 6> settings { -1, -1, -1, -1, -1, 0 };
    CGuid icon;
};

class IPanelTabsOwner
{
public:
    virtual bool OnRowChanging(CPanelTabsModel *tabs, int row) = 0;
    virtual void OnRowChanged(CPanelTabsModel *tabs, int row) = 0;
    virtual bool OnTabChanging(CPanelTabsModel *tabs, int row, int tab, bool silent) = 0;
    virtual void OnTabChanged(CPanelTabsModel *tabs, int row, int tab) = 0;

protected:
    ~IPanelTabsOwner() = default;
};

class CPanelTabsModel
{
public:
    struct Tab
    {
        PanelTabItem item;
        CZR_PanelView *view = nullptr;
        QWidget *window = nullptr;
        bool enabled = true;
    };
    struct Row
    {
        PanelTabItem item;
        CZRO_BaseObject *drawer = nullptr;
        std::vector<Tab> tabs;
        int curTab = -1;
    };

    explicit CPanelTabsModel(IPanelTabsOwner *owner = nullptr)
        : m_owner(owner)
    {
    }
    virtual ~CPanelTabsModel() = default;
    void setOwner(IPanelTabsOwner *owner) { m_owner = owner; }
    // The control id ("8192" for the tree pane's, "12288" for the list's).
    int controlId = 0;

    // A position outside 0..count means the end; the position taken, -1.
    virtual int InsertRow(int position, const PanelTabItem &item, CZRO_BaseObject *drawer);
    virtual int InsertTab(
        int row, int position, const PanelTabItem &item, CZR_PanelView *view, QWidget *window);
    virtual bool RemoveTab(int row, int tab);
    virtual bool RemoveRow(int row);
    virtual void RemoveAll();
    virtual bool SetRowItem(int row, const PanelTabItem &item);
    virtual bool SetTabItem(int row, int tab, const PanelTabItem &item);
    virtual bool SetTabWindow(int row, int tab, QWidget *window);
    // Moves to the new position; the position reached, -1.
    virtual int MoveRow(int row, int position);
    virtual int MoveTab(int row, int tab, int position);
    virtual bool EnableTab(int row, int tab, bool enable);
    // With notification the owner is asked and told; the row takes its
    // remembered tab.
    virtual bool SelectRow(int row, bool notify = true);
    // Tab -1 clears the row's selection; keepRow leaves the current row.
    virtual bool SelectTab(int row, int tab, bool notify = true);
    // The row's remembered tab, without a selection.
    virtual void SetRowCurTab(int row, int tab);
    virtual void ShowRowStrip(bool show) { m_rowStripShown = show; }
    virtual void ShowTabStrip(bool show) { m_tabStripShown = show; }
    // The strips' styles (0 to 35; others are refused and keep the old one)
    // and the tab attribute value of the row strip and of the tab strips.
    virtual void SetStyles(int rowStyle, int tabStyle, int rowValue, int tabValue);
    int rowStyle() const { return m_rowStyle; }
    int tabStyle() const { return m_tabStyle; }
    int rowStyleValue() const { return m_rowValue; }
    int tabStyleValue() const { return m_tabValue; }
    virtual void SetRedraw(bool) { }
    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
    // The skin's look of this pane's tab control (the settings stay the
    // skin's); null gives the control's default look: no background, no
    // tab bitmaps, default colours and fonts.
    virtual void SetSkinLook(const CSkinSettings *settings);
    bool hasSkinLook() const { return m_hasSkinLook; }
    // The background bitmaps of the skin's look the control paints with.
    const std::array<CGuid, 5> &skinBitmaps() const { return m_skinBitmaps; }

    int RowCount() const { return int(m_rows.size()); }
    int TabCount(int row) const { return validRow(row) ? int(m_rows[row].tabs.size()) : 0; }
    CZRO_BaseObject *RowDrawer(int row) const { return validRow(row) ? m_rows[row].drawer : nullptr; }
    CZR_PanelView *TabView(int row, int tab) const;
    QWidget *TabWindow(int row, int tab) const;
    const PanelTabItem *RowItem(int row) const { return validRow(row) ? &m_rows[row].item : nullptr; }
    const PanelTabItem *TabItem(int row, int tab) const;
    bool IsTabEnabled(int row, int tab) const;
    int RowCurTab(int row) const { return validRow(row) ? m_rows[row].curTab : -1; }
    int CurRow() const { return m_curRow; }
    int CurTab() const { return validRow(m_curRow) ? m_rows[m_curRow].curTab : -1; }
    bool isEnabled() const { return m_enabled; }
    bool rowStripShown() const { return m_rowStripShown; }
    bool tabStripShown() const { return m_tabStripShown; }

protected:
    bool validRow(int row) const { return row >= 0 && row < int(m_rows.size()); }
    bool validTab(int row, int tab) const
    {
        return validRow(row) && tab >= 0 && tab < int(m_rows[row].tabs.size());
    }
    IPanelTabsOwner *m_owner;
    std::vector<Row> m_rows;
    int m_curRow = -1;
    bool m_enabled = true;
    bool m_rowStripShown = true;
    bool m_tabStripShown = true;
    bool m_hasSkinLook = false;
    int m_rowStyle = 26;
    int m_tabStyle = 0;
    int m_rowValue = 0;
    int m_tabValue = 0;
    std::array<CGuid, 5> m_skinBitmaps {};
};
