#pragma once
// The owners of the options block on the live desktop: the program-wide
// switches the program's dialogs read, the page options, the Internet
// cleanup's history warning, the Desktop Manager's values (the folder
// search order among them), the program's profile and the default-browser
// registration (through the command hooks).
//
// Threading: the main thread only.

#include "desktop/states/OptionsBlock.h"
#include "platform/com/ComPtr.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

class CZRO_DesktopManager;
class IPreviewerOptions;
struct PreviewerOptionsRecord;

class CDesktopOptionsBridge final : public IOptionsOwners
{
public:
    explicit CDesktopOptionsBridge(CZRO_DesktopManager *manager);

    // A switch that the widgets asking it keep themselves (the shortcut
    // pages' two): the Options page reads and sets that flag. Null forgets.
    static void setSwitchOwner(int slot, bool *flag);

    int programSwitch(int slot) const override;
    void setProgramSwitch(int slot, int value) override;
    int pageTabConfirm(int i) const override;
    void setPageTabConfirm(int i, int value) override;
    void refreshFeedSettings() override;
    int feedConfirm(int i) const override;
    void setFeedConfirms(int deleteHeadline, int removeOld) override;
    int value(Value which) const override;
    void setValue(Value which, int value) override;
    void refreshAddressBarMode() override;
    int profileInt(const QString &section, const QString &entry, int fallback) const override;
    void setProfileInt(const QString &section, const QString &entry, int value) override;
    int shellSetting(int n) const override;
    void setShellSetting(int n, int value) override;
    bool archiveTypeShown(int type) const override;
    bool setArchiveTypeShown(int type, bool shown) override;
    bool archiveWatching() const override;
    bool setArchiveWatching(bool on) override;
    void refreshShellFolders() override;
    void pumpMessages(int n) override;
    pf::u32 previewerSettings() const override;
    void setPreviewerSettings(pf::u32 word) override;
    void redrawFirstPanel() override;
    pf::u32 defaultBrowserState(pf::u32 mask) const override;
    void registerDefaultBrowser(pf::u32 word, pf::u32 changed) override;
    int panelSwitch(int panel, int i) const override;
    void setPanelSwitch(int panel, int i, int value) override;
    void refreshPanelCaptions(int panel) override;
    bool historyEnabled() const override;
    void setHistoryEnabled(bool on) override;
    int historySize() const override;
    void setHistorySize(int size) override;
    std::array<pf::i32, 31> historyEvents() const override;
    void setHistoryEvents(const std::array<pf::i32, 31> &events) override;
    void resetHistory() override;
    int panelStartMode(int panel) const override;
    void setPanelStartMode(int panel, int mode) override;
    CGuid startupState() const override;
    void setStartupState(const CGuid &state) override;
    std::vector<std::pair<QString, CGuid>> states() const override;
    bool desktopProtected() const override;
    void setDesktopPassword(const QString &password) override;
    int autosaveMode() const override;
    int autosaveMinutes() const override;
    void setAutosave(int mode, int minutes) override;
    bool confirmSaving() const override;
    void setConfirmSaving(bool confirm) override;
    QString templatesPath() const override;
    void setTemplatesPath(const QString &path) override;
    QString webPageAddress(bool search) const override;
    void setWebPageAddresses(const QString &home, const QString &search) override;
    std::pair<ICleanupUi::Choice, int> cleanupSettings() const override;
    void setCleanupSettings(const ICleanupUi::Choice &choice, int confirm) override;
    SplitterValues splitterValues() const override;
    void setSplitterValues(const SplitterValues &values) override;
    DragDropValues dragDropValues() const override;
    void setDragDropValues(const DragDropValues &values) override;
    int listViewQueueSize() const override;
    void setListViewQueueSize(int size) override;
    std::pair<int, int> tabTextLimits() const override;
    void setTabTextLimits(int drawer, int section) override;
    PageTabValues pageTabValues() const override;
    void setPageTabValues(const PageTabValues &values) override;
    void refreshPageBars() override;
    PreviewValues previewValues() const override;
    void setPreviewValues(const PreviewValues &values) override;
    ViewerValues viewerValues() const override;
    void setViewerValues(const ViewerValues &values, bool extensions, bool order) override;

private:
    CZRO_DesktopManager *m_dm;
    // The program-wide switches by slot: 1 (show the dialog) at start.
    std::array<int, optionslot::count> m_switches;
    // Without the RSS Manager.
    std::array<int, 2> m_feedConfirms { 1, 1 };
    int m_folderSearchOrder = 0x1F;
    std::array<std::array<int, optionslot::panelSlots>, 2> m_panelSwitches;
    pf::u32 m_previewerSettings = 0;

private:
    // Where a value lives: an int or a flag of its owner; null for others.
    int *intOwner(Value which) const;
    bool *flagOwner(Value which) const;
    // Where a switch that its own code keeps lives; null for the bridge's.
    bool *switchOwner(int slot) const;
    // The switches the managers keep (the Export/Import and Popup
    // Managers); none for another slot or without the manager.
    std::optional<int> managerSwitch(int slot) const;
    bool setManagerSwitch(int slot, int value);
    static std::vector<std::pair<int, bool *>> &ownedSwitches();
    // The first panel's previewer options with its viewer order (read into
    // `viewers`); null without a previewer.
    pf::ComPtr<IPreviewerOptions> readPreviewerOptions(
        PreviewerOptionsRecord &record, std::vector<int> &viewers) const;
};
