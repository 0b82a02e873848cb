#pragma once
// The live desktop and its shortcut table as the desktop states see them,
// over the Desktop Manager: the main frame through the command hooks, the
// bars through the Toolbar Manager, the view layout through the splitter
// and the pane table, the panels through their settings and views.
//
// Threading: the main thread only. Not owned by the states; the Desktop
// Manager keeps it as long as itself.

#include "desktop/states/IStateDesktop.h"
#include "desktop/states/ZRO_DesktopState.h"

class CZRO_DesktopManager;

class CDesktopStateBridge final : public IStateDesktop, public IStateShortcuts
{
public:
    // The version of the dock-state blocks the frame writes: the bar style in effect (1 the rebar,
    // 0 docking bars), so that a block taken in the other style is refused. Blocks written before
    // carry 1, the rebar that bars have by default.
    static constexpr int rebarLayoutVersion = 1;
    static constexpr int dockingLayoutVersion = 0;

    explicit CDesktopStateBridge(CZRO_DesktopManager *manager)
        : m_dm(manager)
    {
    }

    // ---- IStateDesktop
    QRect windowRect() const override;
    int showState() const override;
    void setWindowPlacement(const QRect &rect, int showState) override;
    bool isFrameVisible() const override;
    void setUpdatesEnabled(bool on) override;
    int focusedPane() const override;
    void restoreFocus(int pane) override;
    std::vector<ToolbarVisibilityEntry> toolbarVisibility() const override;
    QString toolbarTitle(int barId) const override;
    void setToolbarVisible(int barId, bool visible) override;
    int toolbarLayoutVersion() const override;
    QByteArray saveToolbarLayout() const override;
    bool acceptsToolbarLayout(int version, const QByteArray &layout) const override;
    void applyToolbarLayout(int version, const QByteArray &layout) override;
    bool captionsVisible() const override;
    void setCaptionsVisible(bool visible) override;
    std::array<pf::u32, 4> viewSlots() const override;
    int maximizedPane() const override;
    int paneFlags() const override;
    std::array<double, 4> proportions() const override;
    void applyViewLayout(const std::array<pf::u32, 4> &viewSlots, bool keepProportions,
        const std::array<double, 4> &proportions, int maximizedPane) override;
    int activePanelIndex() const override;
    void capturePanel(int panel, PanelStateRecord &record) const override;
    void applyPanel(
        int panel, const PanelStateRecord &record, const PanelStateOptions &options, bool quiet) override;
    bool hasFolderView(int panel) const override;
    bool hasListSelection(int panel) const override;
    void updatePaneCaptions() override;
    void refreshPreview() override;
    bool skinKnown(const CGuid &skin) const override;
    bool cabinetExists(const CGuid &cabinet) const override;
    bool drawerExists(const CGuid &cabinet, const CGuid &drawer) const override;
    bool sectionExists(const CGuid &cabinet, const CGuid &drawer, const CGuid &section) const override;
    bool folderValid(const CGuid &section, const pf::shell::IdList &folder) const override;
    bool itemExists(const pf::shell::IdList &folder, const pf::shell::IdList &item) const override;
    bool filterValid(const CGuid &filter, const CGuid &group, const CGuid &groupFilter) const override;
    bool setHistoryRecording(bool on) override;
    bool recordHistoryAction(
        pf::u32 code, int panel, const QString &text, const StateOptions *options) override;

    // ---- IStateShortcuts
    QString checkShortcut(pf::u8 flags, pf::u16 key) const override;
    QString commandText(pf::u16 command) const override;
    CHotkeyTable *hotkeyTable() const override;
    bool addShortcut(const pf::ui::Accelerator &a, bool replace) override;
    bool removeShortcut(pf::u8 flags, pf::u16 key, pf::u16 command) override;
    void removeKey(pf::u16 command) override;
    pf::u16 findCommand(pf::u8 flags, pf::u16 key) const override;
    std::vector<pf::ui::Accelerator> shortcutsOf(pf::u16 command) const override;
    QString shortcutText(pf::u16 command) const override;
    bool releaseBinding(pf::u8 flags, pf::u16 key, pf::u16 command) override;

private:
    CZRO_DesktopManager *m_dm;
};
