#pragma once
// What the Desktop Manager does for its two panels: the last status notice a
// panel gave (the status bar shows it), the main frame's status bar, both
// panels' open-view and list-view limits, both panels showing their stored
// cabinets after start-up and the object bars following the active panel.

#include <QString>

class QWidget;
class CZRO_DesktopManager;

class CDesktopPanelSide
{
public:
    explicit CDesktopPanelSide(CZRO_DesktopManager &owner)
        : m_dm(owner)
    {
    }
    CDesktopPanelSide(const CDesktopPanelSide &) = delete;
    CDesktopPanelSide &operator=(const CDesktopPanelSide &) = delete;

    // The list views each panel keeps from recently visited sections (0
    // none, up to 100).
    void SetListViewQueueSize(int size);
    // 0: no limit. Both panels take the new maximum.
    void setMaxOpenViews(int count);
    // The last status notice of a panel (the status bar shows it).
    int lastStatusCode() const { return m_lastStatusCode; }
    QString lastStatusText() const { return m_lastStatusText; }
    void SetStatusBar(QWidget *bar);
    // Both panels show their stored cabinets; the start-up hold ends.
    void ShowPanels();
    // The Cabinet, Drawer and Section Bars follow the active panel.
    void RefreshObjectBars();

private:
    friend class CZRO_DesktopManager;
    CZRO_DesktopManager &m_dm;
    int m_lastStatusCode = 0;
    QString m_lastStatusText;
};
