#pragma once
// The base of the Desktop Manager: the links to the application, the main
// frame and the namespace engine, the two panels (owned), the splitter, the
// block of base settings with their defaults, the base record and the
// virtual operations the rest of the program calls on the Desktop Manager
// (bodies here are the defaults; CZRO_DesktopManager overrides them).
//
// Threading: the main thread only.
// Errors: Serialize throws the archive's exceptions; a record that ends early
// leaves the settings read so far.

#include "desktop/controls/splitter/SplitterState.h"
#include "desktop/manager/PaneDrag.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/core/HResult.h"

#include <array>

QT_BEGIN_NAMESPACE
class QEvent;
class QWidget;
QT_END_NAMESPACE

class CDesktopApp;
class CProgressSink;
class CShellBrowserEngine;
class CZR_PanelApp;
class CZRO_Cabinet;
class CZRO_Skin;

namespace pf {
class IStream;
class Profile;
namespace ui {
class Menu;
}
} // namespace pf

class CZRO_DesktopManagerBase : public CZRO_BaseObject, public IPaneDragHost
{
public:
    // The base settings block, in member order (numbers of the settings
    // table minus one).
    enum BaseSetting {
        BaseSetting1,
        BaseSetting2,
        BaseSetting3,
        BaseSetting4,
        AutoPreview, // the panels preview their selection
        PreviewOnlySelected, // only while the preview window is the selected one
        PreviewDelay, // ms between selecting a file and showing it
        PreviewAsBrowser, // typed addresses in the preview: 0 never, 1 when selected, 2 also without a
                          // browser
        BaseSetting9,
        PreviewClearMode, // cleared on deselection: 0 always, 1 never, 2 unless it shows a web site
        PreviewKeepOpen, // the viewer keeps its file while the window is hidden
        WebZoomPercent,
        KeepViewZoom,
        TabSwitchDelay, // ms over a drawer or section tab before it is selected
        TreeExpandDelay, // ms over a tree item before it expands
        TreeExpandFlags, // where the pointer may rest: 16 button, 2 icon, 4 label
        NewSectionPosition, // a dropped section goes first (0) or last (1)
        PanelHistorySize,
        baseSettingCount
    };
    static constexpr pf::u8 recordVersion = 5;

    explicit CZRO_DesktopManagerBase(CDesktopApp *application);
    // Deletes the two panels when the derived class has not (DeletePanels).
    ~CZRO_DesktopManagerBase() override;

    // The base record (version 5).
    void Serialize(pf::Archive &ar) override;

    // ---- added virtual operations, in their order of declaration (most
    // bodies here do nothing or answer 0; the Desktop Manager overrides)
    virtual void IgnoredNotification(int, int, int, int, int, int);
    virtual bool IsNotSelecting() const;
    // The shut-down call of the first, then the second panel.
    virtual void DestroyManagers();
    // Remembers the main frame and the engine and makes the splitter.
    virtual bool CreateManagers(QWidget *mainFrame, CShellBrowserEngine *engine, int panelCount);
    virtual void SetDropTarget(void *target);
    virtual int ClearDropTarget(void *ignored);
    virtual void HideDragImage();
    virtual bool IsDragging() const;
    virtual int GetDragSourceKind() const;
    virtual pf::HResult GiveDragFeedback(pf::u32 effect);
    // 0x40101: cancel.
    virtual pf::HResult QueryDragEnd(pf::u32 keyState);
    virtual bool StartListDrag(QWidget *view, int ignored, int x, int y);
    virtual void StartTreeDrag(QWidget *view, void *item, int x, int y);
    virtual bool SuspendDragImage(bool hide);
    // ---- drags out of the panes: the window layer runs the loop and draws,
    // the Desktop Manager keeps the feedback.
    void setPaneDragLoop(IPaneDragLoop *loop);
    IPaneDragLoop *paneDragLoop() const { return m_dragLoop; }
    pf::HResult RunPaneDrag(const PaneDragRequest &request, pf::u32 *effect) override;
    // The panels' drop targets tell which drop kind they would take.
    void SetDragDropKind(IDragDropKind *target) { m_dragFeedback.SetDropTarget(target); }
    CDragFeedback &dragFeedback() { return m_dragFeedback; }
    // Asks the first and, when it says yes, the second panel; the last answer.
    virtual bool OnDesktopReady();
    virtual CZR_PanelApp *GetActivePanel() const;
    virtual int GetActivePanelIndex() const;
    virtual int GetPanelOpenFlags() const;
    virtual pf::HResult OpenPanelStream(
        CZR_PanelApp *panel, const QString &key, pf::u32 mode, pf::IStream **stream);
    virtual CZRO_Cabinet *FindCabinet(const CGuid &guid, bool firstWhenNull) const;
    virtual CZRO_Skin *FindSkin(const CGuid &guid, bool firstWhenNull) const;
    virtual int IgnoredRequest(int, int, int, int);
    // The previous flag.
    virtual bool SetHistoryRecording(bool on);
    virtual int RecordHistory(int event, CZR_PanelApp *panel, void *data, int extra);
    virtual void RefreshHistoryView();
    virtual void ResetDesktopSettings(bool keepLayout);
    virtual bool IsApplicationActive() const = 0;
    virtual bool IsApplicationClosing() const;
    virtual bool IsHistoryRecording() const;
    virtual bool IsObjectManagerOpen() const;
    virtual bool IsEnabled() const;
    virtual bool IsToolbarCustomizing() const;
    virtual bool IsUrlHistoryOpen() const;
    virtual void SetSelecting(bool on);
    virtual void BuildSplitterViewMenu(pf::ui::Menu *menu, int x, int y);
    virtual pf::HResult InsertSharedMenus(pf::ui::Menu *shared, pf::i32 *groupWidths);
    virtual pf::HResult RemoveSharedMenus(pf::ui::Menu *shared);
    virtual pf::HResult SetSharedMenu(CZR_PanelApp *panel, pf::ui::Menu *shared, void *oleMenu);
    virtual void StartAddressBarTimer(CZR_PanelApp *panel);
    virtual void IgnoredPanelNotice(int);
    virtual bool OnPaneCommand(unsigned id) = 0;
    virtual void ApplyPaneLooks(CZR_PanelApp *panel);
    virtual void OnActivatePanel(CZR_PanelApp *panel);
    // "Cleaning Panels..." (IDS_CLEANING_PANELS) on the sink while each panel empties
    // itself, then the line is cleared.
    virtual void ClearPanels(CProgressSink *progress);
    virtual bool PreTranslateMessage(QEvent *message) = 0;
    virtual void SetLastValue(int value);
    virtual bool OnCommand(unsigned id, unsigned code);
    virtual bool BrowseActivePanel(const pf::u8 *idList);
    virtual bool IsActivePanel(const CZR_PanelApp *panel) const;
    virtual QWidget *GetStatusBar() const;
    virtual qintptr SendToStatusBar(pf::u32 message, quintptr wParam, qintptr lParam);
    virtual void SetUrlHistorySize(int width, int height);
    virtual void UpdateTitle();

    // The splitter's layout record (the splitter window lays itself out by
    // it once the frame has one).
    SplitterState &splitterState() { return m_splitterState; }
    const SplitterState &splitterState() const { return m_splitterState; }

    // ---- accessors
    int baseSetting(BaseSetting which) const { return m_settings[which]; }
    void setBaseSetting(BaseSetting which, int value) { m_settings[which] = value; }
    // Web zoom percent and keep-view-zoom flag.
    void GetWebZoom(int *percent, bool *keep) const;
    // Stores a new size and gives it to both panels' history lists.
    void SetPanelHistorySize(int entries);
    // Profile value "Alias Auto Replace" in "Settings" (default 7): bit 0,
    // 1 and 2 are the three flags.
    void GetAliasAutoReplace(bool *first, bool *second, bool *third) const;
    void SetAliasAutoReplace(bool first, bool second, bool third);
    bool IsSerializing() const { return m_serializing; }
    CZR_PanelApp *firstPanel() const { return m_firstPanel; }
    CZR_PanelApp *secondPanel() const { return m_secondPanel; }
    int panelCount() const { return m_panelCount; }
    QWidget *mainFrame() const { return m_mainFrame; }
    CDesktopApp *application() const { return m_application; }
    CShellBrowserEngine *namespaceEngine() const { return m_engine; }
    int lastValue() const { return m_lastValue; }
    // The application profile the settings kept there go to; not owned. Without
    // one, the program's profile.
    void setProfile(pf::Profile *profile) { m_profile = profile; }
    pf::Profile &profile() const;

protected:
    // The defaults of the settings block.
    void ResetBaseSettings();
    // Deletes the first, then the second panel; each pointer is cleared once
    // its panel is gone, so a panel still finds itself while it ends.
    void DeletePanels();
    // The splitter's layout record; on reading its maximised pane is then
    // cleared.
    virtual void SerializeSplitter(pf::Archive &ar);

    CDesktopApp *m_application;
    CShellBrowserEngine *m_engine = nullptr;
    QWidget *m_mainFrame = nullptr;
    CZR_PanelApp *m_firstPanel = nullptr;
    CZR_PanelApp *m_secondPanel = nullptr;
    int m_panelCount = 0;
    SplitterState m_splitterState;
    bool m_serializing = false;
    std::array<int, baseSettingCount> m_settings {};
    int m_spare[2] = { 0, 0 };
    int m_lastValue = 0;
    pf::Profile *m_profile = nullptr;
    CDragFeedback m_dragFeedback { nullptr };
    IPaneDragLoop *m_dragLoop = nullptr;
    const PaneDragRequest *m_paneDrag = nullptr; // while it runs
};
