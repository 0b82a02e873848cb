#pragma once
// A panel's tab model shown in a CCtrlPeTab2D: every change of the model is
// made in the control too, and the user's clicks in the control run the
// model's changing/changed protocol with the panel. While the model itself
// changes the control, the control's own callbacks are let through and not
// passed on, so a change is reported once.
//
// Ownership: the control is a child of the given parent (its frame).
// Threading: the main thread only.

#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/panels/PanelTabs.h"

#include <functional>

class CPanelTabControl : public CPanelTabsModel, public PeTab2DOwner
{
public:
    // id 0x2000 (tree pane) or 0x3000 (list pane) is the control's objectName.
    CPanelTabControl(int id, QWidget *parent);
    ~CPanelTabControl() override;

    CCtrlPeTab2D *control() const { return m_control; }

    int InsertRow(int position, const PanelTabItem &item, CZRO_BaseObject *drawer) override;
    int InsertTab(
        int row, int position, const PanelTabItem &item, CZR_PanelView *view, QWidget *window) override;
    bool RemoveTab(int row, int tab) override;
    bool RemoveRow(int row) override;
    void RemoveAll() override;
    bool SetRowItem(int row, const PanelTabItem &item) override;
    bool SetTabItem(int row, int tab, const PanelTabItem &item) override;
    bool SetTabWindow(int row, int tab, QWidget *window) override;
    int MoveRow(int row, int position) override;
    int MoveTab(int row, int tab, int position) override;
    bool EnableTab(int row, int tab, bool enable) override;
    bool SelectRow(int row, bool notify = true) override;
    bool SelectTab(int row, int tab, bool notify = true) override;
    void ShowRowStrip(bool show) override;
    void ShowTabStrip(bool show) override;
    void SetStyles(int rowStyle, int tabStyle, int rowValue, int tabValue) override;
    void SetRedraw(bool on) override;
    void SetEnabled(bool enabled) override;
    // The control takes the skin's look (keeping its styles and strips).
    void SetSkinLook(const CSkinSettings *settings) override;
    // How a skin's record becomes a tab control's look; the looks give it
    // once (without it a skin leaves the default look).
    using SkinAppearance = std::function<CtrlTab2DAppearance(const CSkinSettings &)>;
    static void SetSkinAppearance(SkinAppearance convert);

    // ---- the control's callbacks
    void OnTabRowChanged(CCtrlPeTab2D *control, int row) override;
    void OnTabChanged(CCtrlPeTab2D *control, int row, int tab) override;
    bool CanChangeTabRow(CCtrlPeTab2D *control, int row) override;
    bool CanChangeTab(CCtrlPeTab2D *control, int row, int tab, bool flag) override;

private:
    // Puts the model's selection into the control.
    void syncSelection();
    static CtrlTabInfo infoOf(const PanelTabItem &item, pf::u32 mask);

    CCtrlPeTab2D *m_control;
    int m_mirroring = 0;
};
