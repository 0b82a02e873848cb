#pragma once
// What the Desktop Manager does for its two panels: it answers what they ask
// (it is their owner and runs their views' drags), keeps the active panel, the last status notice a
// panel gave (the status bar shows it), the main frame's status bar, the
// panels' command host and the previewers they let go; it gives both panels
// their open-view and list-view limits, shows their stored cabinets after
// start-up and has the object bars follow the active panel.

#include "desktop/manager/PaneDrag.h"
#include "desktop/panels/IPanelOwner.h"

#include <QString>

#include <memory>

class QWidget;
class CDesktopPanelCommandHost;
class CPreviewerManager;
class CZR_PanelApp;
class CZRO_DesktopManager;
class CZRO_DesktopManagerBase;

class CDesktopPanelSide final : public IPanelOwner, public IPaneDragHost
{
public:
    explicit CDesktopPanelSide(CZRO_DesktopManager &owner);
    ~CDesktopPanelSide();
    CDesktopPanelSide(const CDesktopPanelSide &) = delete;
    CDesktopPanelSide &operator=(const CDesktopPanelSide &) = delete;

    // ---- what the panels ask
    CZRO_Cabinet *panelCabinet(const CGuid &guid, bool firstWhenNull) const override;
    int panelNumber(const CZR_Panel *panel) const override;
    void panelActivated(CZR_Panel *panel, bool active) override;
    bool isActivePanel(const CZR_Panel *panel) const override;
    void panelStatus(CZR_Panel *panel, int code, const QString &text) override;
    void panelMenusChanged(CZR_Panel *panel) override;
    void panelCaptionsChanged(CZR_Panel *panel) override;
    ContentServices &panelContent() const override;
    int maxOpenViews() const override;
    DragOverSettings dragOverSettings() const override;
    pf::HResult openPanelStream(
        CZR_Panel *panel, const QString &key, pf::u32 mode, pf::IStream **out) override;
    IPanelCommandHost *commandHost() const override;
    bool reportUnavailableSections() const override;
    pf::shell::IBrowserStatusBar *statusWindow(int *width) const override;
    // A drag out of a panel view runs in the Desktop Manager's drag loop.
    pf::HResult RunPaneDrag(const PaneDragRequest &request, pf::u32 *effect) override;

    // The Desktop Manager the panels belong to (their drags tell it).
    CZRO_DesktopManagerBase &desktopManager() const;
    CZR_PanelApp *activePanel() const { return m_activePanel; }
    // The previewers the panels let go, closed at idle once they are ready.
    CPreviewerManager &previewerManager();

    // The list views each panel keeps from recently visited sections (0
    // none, up to 100).
    void SetListViewQueueSize(int size);
    // 0: no limit. Both panels take the new maximum.
    void setMaxOpenViews(int count);
    // The last status notice of a panel (the status bar shows it).
    int lastStatusCode() const { return m_lastStatusCode; }
    QString lastStatusText() const { return m_lastStatusText; }
    // The main frame's status bar, as the frame recorded it when the
    // desktop became ready (none before, and after the frame is gone).
    void SetStatusBar(QWidget *bar) { m_statusBar = bar; }
    QWidget *statusBar() const { return m_statusBar; }
    // Both panels show their stored cabinets; the start-up hold ends.
    void ShowPanels();
    // The Cabinet, Drawer and Section Bars follow the active panel.
    void RefreshObjectBars();

private:
    friend class CZRO_DesktopManager;
    CZRO_DesktopManager &m_dm;
    CZR_PanelApp *m_activePanel = nullptr;
    int m_lastStatusCode = 0;
    QString m_lastStatusText;
    QWidget *m_statusBar = nullptr;
    mutable std::unique_ptr<CDesktopPanelCommandHost> m_panelHost;
    std::unique_ptr<CPreviewerManager> m_previewerManager;
};
