#pragma once
// The root of the open desktop: owns every manager of the desktop (icons,
// bitmaps, filters, links, skins, templates, cabinets, states, toolbars,
// shortcuts, export and import, aliases, pop-ups, logins, feeds, search), the
// panels and the program-wide helpers, and saves and loads each manager
// through a stream of its own in the desktop file (the stream table).
//
// Ownership: the application owns the Desktop Manager outright; the managers
// with a type code are its children in the object tree, the stores, the
// state history, the link tools and the panels are members only.
// Lifecycle: constructed (no managers) -> CreateManagers -> DestroyManagers
// -> deleted. CreateDesktopObjects replaces the desktop's managers
// wholesale, ClearManagers empties them in place.
// Globals: the constructor makes the object the current Desktop Manager
// (GetDesktopManager) and the icon store of desktop objects its own (through
// GetIconStore); the destructor clears the global when it is this object.
// Threading: the main thread only.
// Errors: CreateManagers shows its message through the services' message host and answers
// false; the stream routines answer the codes of StreamResult and hand the
// system error to the desktop file's last-error field; they show nothing,
// but for the cabinets a load drops (see droppedCabinets).

#include "desktop/file/StreamResult.h"
#include "desktop/looks/SkinLook.h"
#include "desktop/manager/DesktopCommandHooks.h"
#include "desktop/manager/DesktopPaneTable.h"
#include "desktop/manager/ZRO_DesktopManagerBase.h"
#include "desktop/panels/PanelOwner.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/text/Guid.h"
#include "desktop/toolbars/HotkeyTable.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IdList.h"

#include <QDateTime>
#include <QSize>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class CDesktopFileStorage;
class ILinkItemAccess;
class CDesktopStateBridge;
class CDesktopOptionsBridge;
class IStateUi;
class IOptionsOwners;
class ICleanupTraces;
class ICleanupUi;
class CProgressSink;
class CDesktopPanelCommandHost;
class CPreviewerManager;
class IPreviewer;
class IPreviewerSite;
struct PreviewerRect;
class IPanelCommandHost;
class QKeyEvent;
class CDesktopToolbarContent;
class IDesktopSplitter;
class DesktopServices;
class CInternetCleanup;
class CPageOptions;
class CZR_LinkToolList;
class CUrlHistoryDropDown;
class CZR_BMPManager;
class CZR_Images;
class CManagerObject;
class CZRO_AliasManager;
class CZRO_CabinetManager;
class CZRO_DesktopSettings;
class CZRO_DesktopState;
class CZRO_ExportImportManager;
class CZRO_FilterManager;
class CZRO_GraphicsManager;
class CZRO_LinkManager;
class CZRO_LoginManager;
class CZR_RasManager;
class CZRO_PopupManager;
class CZRO_RSSManager;
class CZRO_SearchManager;
class CZRO_ShortcutManager;
class CZRO_SkinManager;
class CZRO_StateHistory;
class CZRO_StateManager;
class CZRO_TemplateManager;
class CZRO_ToolbarManager;

class QTimer;
class CZR_PanelView;
namespace pf {
class IUserPrompts;
}
namespace pf::shell {
class IContextMenu;
class IShellView;
} // namespace pf::shell

class CZRO_DesktopManager : public CZRO_DesktopManagerBase, public IPanelOwner
{
public:
    // Bits of ClearManagers, in the order they are cleared.
    enum ClearFlag : unsigned {
        ClearFilters = 0x01,
        ClearCabinets = 0x02,
        ClearTemplates = 0x04,
        ClearGraphics = 0x08,
        ClearSkins = 0x10,
        ClearStates = 0x20,
        ClearToolbars = 0x40,
        ClearShortcuts = 0x100,
    };
    static constexpr int builtInIconCount = 8;
    static constexpr int defaultShortcutCount = 27;
    static constexpr int firstLinkToolCommand = 32868;
    static constexpr int lastLinkToolCommand = 32995;
    static constexpr pf::u8 staticDataVersion = 8;

    // The services reach the user for the Desktop Manager and every manager
    // it makes (not owned, outliving it); without them the unwired ones
    // (unwiredDesktopServices(): nothing shown, no progress window).
    CZRO_DesktopManager(
        CDesktopApp *application, QWidget *mainFrame, const DesktopServices *services = nullptr);
    ~CZRO_DesktopManager() override;

    bool CreateManagers(QWidget *mainFrame, CShellBrowserEngine *engine, int panelCount) override;
    // (Re)creates the stores and managers of the desktop; false after an
    // exception, with everything made here deleted again.
    bool CreateDesktopObjects();
    void DestroyManagers() override;
    // Empties the managers of the set bits; always resets the built-in icon
    // ids and the state history. The state history's answer.
    int ClearManagers(unsigned flags, CProgressSink *progress);
    // Makes a manager anew (the cabinets with their default cabinet) and
    // sorts the managers again; false when that failed.
    enum RecreateKind { RecreateCabinets = 2, RecreateTemplates = 4 };
    bool RecreateManager(int kind);
    bool IsDesktopModified() const;
    bool IsDesktopSettingsModified() const;
    // The links library's data changed (its host let go of the storage
    // after a change or a write); the desktop counts as modified.
    void SetLinksDataChanged(bool changed) { m_linksDataChanged = changed; }
    bool linksDataChanged() const { return m_linksDataChanged; }
    // The links library inside the desktop, as the namespace engine
    // attaches it: its root (null while not attached) and whether its tree
    // has unsaved changes.
    struct LinksLibraryHooks
    {
        std::function<pf::ComPtr<ILinkItemAccess>()> root;
        std::function<bool()> modified;
        std::function<pf::shell::IdList()> rootList;
    };
    void setLinksLibraryHooks(LinksLibraryHooks hooks) { m_linksLibrary = std::move(hooks); }
    // What the links library's folder of an item says of it: its kind and
    // target text; false when the item is none of its folders.
    bool LinkFolderOf(const pf::u8 *list, pf::u32 *kind, QString *target) const;
    pf::ComPtr<ILinkItemAccess> linksItemAccess() const;
    // The item list of the links root the engine shows; null without one.
    pf::shell::IdList linksRootList() const;
    bool LoadBuiltInIcons();
    bool EnsureReservedIcons();
    bool ResetBitmaps();
    int CountBitmapUsers(const CGuid &bitmap, int value1, int value2) const;
    CZR_PanelApp *GetFocusedPanel() const;

    // ---- the manager streams of the desktop file
    // Loads or saves the stream of a bit of the stream mask through its row
    // of the stream table; a code of StreamResult (Done for a bit that is
    // not a manager's: there is nothing to do).
    int Stream(pf::u32 bit, CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress);
    // What a load does for a manager whose stream it does not read.
    void ResetStream(pf::u32 bit);
    // Files of version 1.5 and later carry the links library's "VR Data"
    // stream; without it every reopen would start the links-data conversion.
    // Until the links library writes its tree here, an empty stream is made
    // when the file has none (an existing one is left as it is). A code of
    // StreamResult.
    int ensureLinksDataStream(CDesktopFileStorage *file);

    // The class-wide settings record of the Desktop Manager's own record.
    void SerializeStaticData(pf::Archive &ar, CProgressSink *progress);
    // The settings record of "ZR Desktop" (version 6): the base record,
    // the pane table, the frame's captions, the static data, the addresses,
    // the start-up state, the page options and the Internet clean-up. A
    // version above 6 is refused with an archive exception.
    static constexpr pf::u8 settingsVersion = 6;
    void Serialize(pf::Archive &ar) override;

    // ---- overrides of the base's operations
    bool IsNotSelecting() const override;
    CZR_PanelApp *GetActivePanel() const override;
    int GetActivePanelIndex() const override;
    int GetPanelOpenFlags() const override;
    CZRO_Cabinet *FindCabinet(const CGuid &guid, bool firstWhenNull) const override;
    CZRO_Skin *FindSkin(const CGuid &guid, bool firstWhenNull) const override;
    bool SetHistoryRecording(bool on) override;
    void ResetDesktopSettings(bool keepLayout) override;
    bool IsApplicationActive() const override;
    bool IsHistoryRecording() const override;
    bool IsToolbarCustomizing() const override;
    void SetSelecting(bool on) override;
    void SetUrlHistorySize(int width, int height) override;
    bool IsApplicationClosing() const override;
    bool OnPaneCommand(unsigned id) override;
    bool PreTranslateMessage(QEvent *message) override;
    // A mouse button pressed in `window`: the text of the web view holding it
    // (its address), empty outside web views.
    void RememberWebViewText(QObject *window);
    const QString &rememberedWebViewText() const { return m_webViewText; }
    int GetImageIndex(bool selected) const override;
    // The children-list page "General" as row 0, page 0 of the dialog.
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    // The open Desktop Management window, else the parent's answer.
    CZR_ObjectManager *GetObjectManager() const override;
    // The Desktop Management window opened: the splitter's active cell is
    // remembered.
    void ObjectManagerOpened();
    // The window closed: the remembered pane (or the first one shown) has
    // the focus again and a changed desktop is saved as the autosave asks.
    void FinishDesktopUpdate() override;
    // Opens the Desktop Management window over the root (null: the whole
    // desktop) with `select` chosen (its page at row and tab unless -1),
    // titled "Velunor Desktop Management" and " - " the string when an id is
    // given; nothing when a window is open. Without the tree pane Enter
    // closes and Escape cancels; a branch is fixed. Modal: the object chosen
    // when it ends with OK.
    // "New Filter..." / "New Filter Group...": one at the end of its list,
    // shown in the Desktop Management window; false when the list is full
    // (after its message).
    bool NewFilterCommand(bool group);
    CZRO_BaseObject *ShowObjectManager(CZRO_BaseObject *root, CZRO_BaseObject *select, int row, int tab,
        bool treeShown, bool modal, int titleId);
    bool HasGeneralPage() const override;
    // A shell view's menus merged into the bars' menus, through the Toolbar
    // Manager; only the active panel's view hands its menu over.
    pf::HResult InsertSharedMenus(pf::ui::Menu *shared, pf::i32 *groupWidths) override;
    pf::HResult RemoveSharedMenus(pf::ui::Menu *shared) override;
    pf::HResult SetSharedMenu(CZR_PanelApp *panel, pf::ui::Menu *shared, void *oleMenu) override;
    // ---- what the panels ask (IPanelOwner)
    CZRO_Cabinet *panelCabinet(const CGuid &guid, bool firstWhenNull) const override;
    int panelNumber(const CZR_Panel *panel) const override;
    void panelActivated(CZR_Panel *panel, bool active) override;
    bool isActivePanel(const CZR_Panel *panel) const override;
    void panelStatus(CZR_Panel *panel, int code, const QString &text) override;
    void panelMenusChanged(CZR_Panel *panel) override;
    void panelCaptionsChanged(CZR_Panel *panel) override;
    int maxOpenViews() const override { return m_maxOpenViews; }
    DragOverSettings dragOverSettings() const override;
    // The list views each panel keeps from recently visited sections (0
    // none, up to 100).
    int listViewQueueSize() const { return m_listViewQueueSize; }
    void SetListViewQueueSize(int size);
    pf::HResult openPanelStream(
        CZR_Panel *panel, const QString &key, pf::u32 mode, pf::IStream **out) override;
    // A panel keeps at most this many streams; a new key beyond evicts the
    // one written longest ago.
    static constexpr int maxPanelStreams = 100;
    // The element name of a panel stream's key: its last 31 characters, with
    // the characters compound files refuse or that name paths replaced.
    static QString panelStreamElement(const QString &key);
    pf::HResult OpenPanelStream(
        CZR_PanelApp *panel, const QString &key, pf::u32 mode, pf::IStream **stream) override;
    // The clock of the streams' last-write marks (tests set their own).
    void setPanelStreamClock(std::function<QDateTime()> clock) { m_panelStreamClock = std::move(clock); }
    // 0: no limit. Both panels take the new maximum.
    void setMaxOpenViews(int count);
    // The last status notice of a panel (the status bar shows it).
    int lastStatusCode() const { return m_lastStatusCode; }
    QString lastStatusText() const { return m_lastStatusText; }
    bool IsActivePanel(const CZR_PanelApp *panel) const override;
    // While a Desktop Management window is up.
    bool IsObjectManagerOpen() const override;
    // While the address bar's URL history drop-down shows.
    bool IsUrlHistoryOpen() const override;
    // The main frame's status bar, as the frame recorded it when the
    // desktop became ready (none before, and after the frame is gone).
    QWidget *GetStatusBar() const override;
    void SetStatusBar(QWidget *bar);
    void OnActivatePanel(CZR_PanelApp *panel) override;
    // Both panels show their stored cabinets; the start-up hold ends.
    void ShowPanels();
    // The Cabinet, Drawer and Section Bars follow the active panel.
    void RefreshObjectBars();

    // ---- the desktop view's panes
    // The splitter window of the desktop view (not owned; none headless).
    void setSplitter(IDesktopSplitter *splitter) { m_splitter = splitter; }
    IDesktopSplitter *splitter() const { return m_splitter; }
    // A splitter notice (code, the two values of -1009, the cell of -1000):
    // true when it was handled.
    bool OnSplitterNotify(int code, int value1, int value2, int cell);
    void SwapPanels();
    void ApplyPaneLayout();
    bool FocusActivePane();
    void SyncPreviewerFocus(bool flag);
    // Empties the panels and every manager before a load or a new desktop;
    // the pane table takes its fixed defaults.
    virtual void ResetDesktop(CProgressSink *progress);
    // The main frame's title for the desktop's name.
    QString MakeTitle(const QString &desktopName) const;
    // Writes MakeTitle into the main frame when it differs.
    void UpdateTitle() override;
    // The text of the last layout notice (the swap's "Panels swap").
    QString lastLayoutText() const { return m_lastLayoutText; }
    CZR_PanelApp *panelAt(int index) const;
    // The splitter cell under a screen point, -1 for none.
    int CellAtPoint(int x, int y) const;
    // Puts "Change View to", "Add View at Corner", "Hide this View" and the
    // expand item for the cell under the point at the top of the menu.
    void BuildSplitterViewMenu(pf::ui::Menu *menu, int x, int y) override;

    // ---- commands (DesktopCommands.cpp, DesktopCommandStates.cpp,
    // DesktopAddress.cpp, DesktopKeys.cpp)
    // Every menu, toolbar and key command: true when handled (also by doing
    // nothing), false when nobody took it or its subsystem cannot run it yet.
    bool OnCommand(unsigned id, unsigned code) override;
    bool OnStateCommand(unsigned id);
    // "New WEB Popup window": a page of the active panel when the page
    // options say so, else an internal browser window.
    void OnNewWebPopupWindow();
    // ---- desktop states (DesktopStates.cpp)
    // A change of the desktop's arrangement for the history (code, panel
    // index or -1, text, options or null), while the history records and
    // the Desktop Management window is closed; whether it was recorded.
    bool RecordHistoryAction(pf::u32 code, int panel, const QString &text, const StateOptions *options);
    int RecordHistory(int event, CZR_PanelApp *panel, void *data, int extra) override;
    // How the states reach the user (the program's dialogs; not owned).
    void setStateUi(IStateUi *ui) { m_stateContext.ui = ui; }
    void setStatePrompts(pf::IUserPrompts *prompts) { m_stateContext.prompts = prompts; }
    StateContext &stateContext() { return m_stateContext; }
    IStateDesktop *liveDesktop() const;
    // "New State": a state of the live desktop at the end, shown in the
    // Desktop Management window titled "Create New State".
    bool CreateStateInManager();
    // The state commands' enabled state; false for another id.
    bool UpdateStateCommand(unsigned id, bool *enabled);
    // The history's event flags and size from (load) or into the settings.
    // A fresh history of the size set, recording on (after start-up and
    // after another desktop opened); the previous recording flag.
    bool RestartHistory();
    void SyncHistorySettings(bool load);
    // A bar was shown or hidden: the states hear it.
    void OnBarVisibilityChanged(int barId, bool visible);
    void setCommandHooks(DesktopCommandHooks hooks) { m_commandHooks = std::move(hooks); }
    // The main frame's private messages (the app installs the frame's
    // handler); without a handler the answer is 0.
    static constexpr unsigned frameMenuNotice = 1033; // WM_USER + 9
    using FrameMessageHandler = std::function<qintptr(unsigned message, quintptr wParam, qintptr lParam)>;
    void setFrameMessageHandler(FrameMessageHandler handler) { m_frameMessage = std::move(handler); }
    qintptr SendToMainFrame(unsigned message, quintptr wParam, qintptr lParam);
    // Told before (true) and after (false) a context menu is tracked; the
    // program-wide notice of the menus comes here for the current manager.
    void NotifyPopupMenu(bool open);
    const DesktopCommandHooks &commandHooks() const { return m_commandHooks; }
    // The shell side of a panel view's file list, which only the app's views
    // know: the list's shell view (null when the view has none), and the
    // running of a command chosen from a shell menu built in first..last
    // for that view.
    struct PanelShellMenus
    {
        std::function<pf::shell::IShellView *(CZR_PanelView *view)> shellView;
        std::function<bool(
            CZR_PanelView *view, pf::shell::IContextMenu *menu, unsigned id, unsigned first, unsigned last)>
            runCommand;
    };
    void setPanelShellMenus(PanelShellMenus menus) { m_panelShellMenus = std::move(menus); }
    const PanelShellMenus &panelShellMenus() const { return m_panelShellMenus; }
    // The enabled and checked state of a command from 0x8000 on (the button
    // style's bits for the ids the table leaves to it).
    void OnUpdateCommandUI(unsigned id, unsigned style, bool *enabled, bool *checked);
    // The status text of a list command; empty for none.
    QString GetCommandText(unsigned id) const;
    bool GetStateCommandText(unsigned id, bool prefix, QString *text) const;
    // Fills the generated list of a placeholder: false when none is ours.
    bool FillPopup(pf::ui::Menu *menu, unsigned placeholder);
    void FillFindMenu(pf::ui::Menu *menu);
    // Which manager carries a command whose subsystem is not built yet;
    // null for every other command.
    CManagerObject *standInManagerOf(unsigned id) const;
    // The panel that holds the focus, else the active panel.
    CZR_PanelApp *commandPanel() const;
    // Raised around every modal dialog a command runs.
    int modalCount() const { return m_modalCount; }
    IPanelCommandHost *commandHost() const override;
    // The previewers the panels let go, closed at idle once they are ready.
    CPreviewerManager &previewerManager();
    // A previewer for a window of the file browser or the internal browser:
    // its window made in `window` over `client` (the window's client area;
    // none without a window), its viewers and options the first panel's
    // previewer's; null when none can be made. The caller gives it back
    // with ReleasePreviewer, which retires it.
    pf::ComPtr<IPreviewer> GetPreviewerForWindow(
        QWidget *window, const PreviewerRect &client, IPreviewerSite *site);
    pf::HResult ReleasePreviewer(pf::ComPtr<IPreviewer> previewer);
    pf::shell::IBrowserStatusBar *statusWindow(int *width) const override;
    // The main window gives its status bar (with its width) to the views;
    // the provider answers null once the window is gone.
    using StatusWindowProvider = std::function<pf::shell::IBrowserStatusBar *(int *width)>;
    void setStatusWindow(StatusWindowProvider provider) { m_statusWindow = std::move(provider); }

    // ---- opening addresses, files and links (DesktopAddress.cpp)
    // A null text takes the address bar's; mode 2 from the address bar, 3
    // from outside.
    void OpenAddress(const QString &text, int mode);
    // The address bar follows the active panel's location 200 ms after the
    // last change (calls in between start the wait again).
    void StartAddressBarTimer(CZR_PanelApp *panel) override;
    void RefreshAddressBar();
    bool isAddressBarTimerPending() const;
    // What the active panel showed at the last refresh: 1 nothing, 2 an
    // item, 3 a web address.
    int locationKind() const { return m_locationKind; }
    // The location of a panel and its kind (1, 2 or 3).
    static int PanelLocation(const CZR_PanelApp *panel, QString *text);
    // Command 32823: the URL history under the address box when the active
    // panel shows something with an address, else the folder drop-down.
    void ShowAddressDropDown();
    bool OpenFileInPanel(const QString &path, int mode);
    void OpenExternalPath(const QString &path);
    bool OpenLinkText(const QString &link, const QString &parameters);
    void ShowAddressFolderDropDown();
    bool isFolderDropDownOpen() const { return m_dropDownOpen; }
    QSize folderDropDownSize() const { return QSize(m_dropDownWidth, m_dropDownHeight); }
    void setFolderDropDownSize(QSize size)
    {
        m_dropDownWidth = size.width();
        m_dropDownHeight = size.height();
    }
    void ShowHelp();
    void ShowTipOfTheDay(bool forced);
    bool ShowControlBar(bool show);
    void RefreshToolbars();
    bool isOpeningAddress() const { return m_openingAddress; }
    // 0 none, 1 web documents, 2 every file but programs, 3 what the
    // previewer shows.
    int openFilesPolicy() const { return m_openFilesPolicy; }
    void setOpenFilesPolicy(int policy) { m_openFilesPolicy = policy; }

    // ---- keys (DesktopKeys.cpp)
    // The keyboard shortcut table's translation of a key; true when a
    // command ran.
    bool TranslateShortcut(QKeyEvent *event);
    // "Panel Extended Menu" as the panels consult it (-1: not read yet).
    int extendedMenuSetting() const;
    // Ctrl+Shift+Alt+Menu: the stored value turns to 1 when it was 0 or
    // less, else to 0; the new value.
    int ToggleExtendedMenu();
    // The program's own registry key is the portable one while it runs portable.
    bool usesPortableKeys() const;

    // The one operation the Desktop Manager adds: the view that has the
    // selection in the active panel (none yet).
    virtual QWidget *GetSelectedPanelView() const;

    // ---- links of the whole desktop
    // Every link whose path is the source or lies below it (whole
    // components) is rewritten to begin with the target; its holders are
    // marked modified. The number of holders' links changed.
    int MarkLinksWithPath(const QString &source, const QString &target);
    // The callback hears the text of every holder's link that begins with
    // the prefix (placeholder and alias names compare without case).
    void ForEachLinkWithPrefix(
        const QString &prefix, const std::function<void(const QString &)> &callback) const;
    // The alias's medium came or went: the sections whose links go through
    // it are told to the panels, which ask their state again.
    void RefreshAliasLinks(const QString &aliasName, bool available);

    // The program tells while it closes (IsApplicationClosing).
    void SetApplicationClosing(bool closing) { m_applicationClosing = closing; }
    // Which panel view each cell of the desktop view shows.
    CDesktopPaneTable &paneTable() { return m_paneTable; }
    const CDesktopPaneTable &paneTable() const { return m_paneTable; }
    // The option words of the settings record (1 to 4).
    int optionWord(int n) const;
    void setOptionWord(int n, int value);
    void setPanelOpenFlags(int flags) { m_panelOpenFlags = flags; }
    // The blank page and the search page address.
    void setPageAddresses(const QString &home, const QString &search)
    {
        m_homePage = home;
        m_searchPage = search;
    }
    void setObjectManagerMode(int mode) { m_objectManagerMode = mode; }
    bool askBeforeSaving() const { return m_askBeforeSaving; }
    void setAskBeforeSaving(bool ask) { m_askBeforeSaving = ask; }
    // The options page's four-way save choice (0 ask, 1 never, 2 after a
    // change, 3 timed) and the application's autosave mode (0 none, 1 at
    // idle after a change, 2 timed) with the ask-before-saving flag.
    struct AutosaveChoice
    {
        int mode = 0;
        bool ask = false;
        bool operator==(const AutosaveChoice &) const = default;
    };
    static AutosaveChoice ChoiceToAutosaveMode(int choice);
    static int AutosaveModeToChoice(int mode, bool ask);
    const CGuid &startupState() const { return m_startupState; }
    void setStartupState(const CGuid &state) { m_startupState = state; }
    // After a load: the start-up state is applied; one that is gone or
    // holds invalid components is told or asked about first.
    void SelectStartupState();
    // The main frame's caption painting, active [0] and inactive [1].
    std::array<CCaptionLook, 2> &frameCaptions() { return m_frameCaptions; }
    bool isStatusBarShown() const { return m_statusBarShown; }
    // The program-wide option switches of the options tree, in its order:
    // 42 switches, one more switch, then three values.
    static constexpr int programOptionCount = 46;
    const std::array<int, programOptionCount> &programOptions() const { return m_programOptions; }
    int storedSwitch(int i) const { return m_storedSwitches[i]; }
    int pathSwitch(int i) const { return m_pathSwitches[i]; }
    int objectManagerValue(int i) const { return m_objectManagerValues[i]; }
    int objectManagerMode() const { return m_objectManagerMode; }
    int rememberMode() const { return m_rememberMode; }
    int storedValue() const { return m_storedValue; }
    bool isHistoryEnabled() const { return m_historyEnabled; }
    void setHistoryEnabled(bool on) { m_historyEnabled = on; }
    // The history's size; the history takes it too.
    void setHistorySize(int size);
    int urlPopupWidth() const { return m_urlPopupWidth; }
    int urlPopupHeight() const { return m_urlPopupHeight; }

    // ---- members
    // Never null.
    const DesktopServices *services() const { return m_services; }
    pf::IUserPrompts &prompts() const;
    CHotkeyTable &hotkeys() { return m_hotkeys; }
    // Takes a combination from the command that holds it: state commands go
    // to the State Manager, user commands keep theirs (false), others lose it.
    bool ReleaseKeyBinding(pf::u8 fVirt, pf::u16 key, pf::u16 cmd);
    CZRO_StateHistory *stateHistory() const { return m_stateHistory; }
    CUrlHistoryDropDown *urlHistory() const { return m_urlHistory; }
    CZR_Images *iconStore() const { return m_iconStore; }
    CZR_BMPManager *bitmapManager() const { return m_bitmapManager; }
    CZRO_FilterManager *filterManager() const { return m_filterManager; }
    CZRO_LinkManager *linkManager() const { return m_linkManager; }
    CZRO_SkinManager *skinManager() const { return m_skinManager; }
    CZRO_TemplateManager *templateManager() const { return m_templateManager; }
    CZRO_CabinetManager *GetCabinetManager() const { return m_cabinetManager; }
    CZRO_StateManager *stateManager() const { return m_stateManager; }
    CZRO_ToolbarManager *toolbarManager() const { return m_toolbarManager; }
    CZRO_ShortcutManager *shortcutManager() const { return m_shortcutManager; }
    CZR_LinkToolList *linkTools() const { return m_linkTools; }
    CZRO_ExportImportManager *exportImportManager() const { return m_exportImportManager; }
    CZRO_AliasManager *aliasManager() const { return m_aliasManager; }
    CZRO_PopupManager *popupManager() const { return m_popupManager; }
    CZRO_LoginManager *loginManager() const { return m_loginManager; }
    CZRO_RSSManager *rssManager() const { return m_rssManager; }
    CZRO_SearchManager *searchManager() const { return m_searchManager; }
    CInternetCleanup *internetCleanup() const { return m_internetCleanup; }
    CZR_RasManager *rasManager() const { return m_rasManager.get(); }
    // The desktop-wide page-tab settings; made by CreateManagers, gone after
    // DestroyManagers.
    CPageOptions *pageOptions() const { return m_pageOptions.get(); }
    CZRO_GraphicsManager *graphicsManager() const { return m_graphicsManager; }
    CZRO_DesktopSettings *desktopSettings() const { return m_desktopSettings; }
    IOptionsOwners *optionsOwners() const;
    // What the Internet cleanup removes and asks with, and the progress
    // window of a run; the start times are taken when it is given.
    struct CleanupHost
    {
        ICleanupTraces *traces = nullptr;
        ICleanupUi *ui = nullptr;
        std::function<std::unique_ptr<CProgressSink>()> progress;
    };
    void setCleanupHost(CleanupHost host);
    // "Cleanup Internet...": asks, then runs in a progress window.
    bool RunInternetCleanup();
    // Closing: whether the cleanup runs (asked with "&Skip Cleanup" as the
    // dialog's Cancel), and the run in the closing window.
    bool PrepareCloseCleanup();
    void RunCloseCleanup(CProgressSink *window);
    CZRO_DesktopState *currentDesktop() const { return m_currentDesktop; }
    const CGuid &builtInIcon(int index) const { return m_builtInIcons[index]; }

    // The 27 default keyboard shortcuts.
    static const pf::ui::Accelerator *defaultShortcuts();
    // The reserved id of an icon: first word the code, the others all ones.
    static CGuid reservedIconId(int code);

    // The class-wide values of the static data record, by record version.
    struct StaticData
    {
        std::array<pf::i32, 10> classValues {}; // filter .. State Manager
        std::array<pf::i32, 2> panel {};
        std::array<pf::i32, 5> options {};
        pf::i32 historyOptions = 0;
        pf::u8 stateHistoryBlockVersion = 1;
        std::array<pf::i32, 31> stateHistoryBlock {};
        pf::i32 cabinetSecond = 0;
        std::array<pf::i32, 2> stateHistory {};
        std::array<pf::i32, 13> toolbarManager {};
        std::array<pf::i32, 2> panelMore {};
        pf::i32 panelP6 = 0, browserB6a = 0, browserB6b = 1;
        pf::i32 panelP7 = 14, browserB7 = 1;
        std::array<pf::i32, 2> advancedOptions {};
    };
    StaticData &staticData() { return m_staticData; }
    int historySize() const { return m_historySize; }
    int urlHistorySize() const { return m_urlHistorySize; }
    int filterHistorySize() const { return m_filterHistorySize; }
    QString homePage() const { return m_homePage; }
    QString searchPage() const { return m_searchPage; }
    // The web views' home or search page ("about:blank" when none is set).
    QString webPage(bool search) const;
    // A new web window, or a page the "New WEB Popup window" command opens,
    // starts on the home page (the Internet options' choice), else blank.
    static bool newWebWindowsShowHome();

protected:
    // Through the desktop view when it exists.
    void SerializeSplitter(pf::Archive &ar) override;
    // The Duzeved Oruzoza the desktop makes (tests bring their own cabinets).
    virtual CZRO_CabinetManager *NewCabinetManager();
    // A panel of the desktop view (tests bring their own).
    virtual CZR_PanelApp *NewPanel(CShellBrowserEngine *engine);

private:
    void deleteDesktopObjects();
    void bindSkinTemplate();
    // Gives the content objects the desktop's skins, window and options.
    void bindContentServices();
    // The alias file and the conversion options, once the managers exist.
    void loadAliases();
    void dropToolAndWebManagers();
    // Takes the blocker away from the web views first.
    void dropPopupManager();
    void showCreateError(int textId);
    void SortManagers();
    QWidget *paneWindowOf(const PaneEntry &entry) const;
    // FocusActivePane's choice of the cell to activate.
    bool FocusSomePane();
    // The entry's window as a cell takes it (a preview pane previews again).
    QWidget *showPaneWindow(const PaneEntry &entry);
    void layoutChanged(const QString &text = {});
    bool hidePane(int pane);
    bool addPaneAtCorner(int corner, int panel, int view);
    bool changePaneView(int pane, int panel, int view);
    bool expandPane(int k);
    void movePane(int from, int to);

    const DesktopServices *m_services;
    CHotkeyTable m_hotkeys;
    CZRO_StateHistory *m_stateHistory = nullptr;
    CUrlHistoryDropDown *m_urlHistory = nullptr;
    CZR_Images *m_iconStore = nullptr;
    CZR_BMPManager *m_bitmapManager = nullptr;
    CZRO_FilterManager *m_filterManager = nullptr;
    CZRO_LinkManager *m_linkManager = nullptr;
    CZRO_SkinManager *m_skinManager = nullptr;
    CZRO_TemplateManager *m_templateManager = nullptr;
    CZRO_CabinetManager *m_cabinetManager = nullptr;
    CZRO_StateManager *m_stateManager = nullptr;
    CZRO_ToolbarManager *m_toolbarManager = nullptr;
    CZRO_ShortcutManager *m_shortcutManager = nullptr;
    CZR_LinkToolList *m_linkTools = nullptr;
    CZRO_ExportImportManager *m_exportImportManager = nullptr;
    CZRO_AliasManager *m_aliasManager = nullptr;
    CZRO_PopupManager *m_popupManager = nullptr;
    CZRO_LoginManager *m_loginManager = nullptr;
    CZRO_RSSManager *m_rssManager = nullptr;
    CZRO_SearchManager *m_searchManager = nullptr;
    CInternetCleanup *m_internetCleanup = nullptr;
    std::unique_ptr<CZR_RasManager> m_rasManager;
    std::unique_ptr<CPageOptions> m_pageOptions;
    // What the Toolbar Manager's object bars show (made with the manager).
    std::unique_ptr<CDesktopToolbarContent> m_toolbarContent;
    CZRO_GraphicsManager *m_graphicsManager = nullptr;
    CZRO_DesktopSettings *m_desktopSettings = nullptr;
    CZRO_DesktopState *m_currentDesktop = nullptr;
    std::unique_ptr<CDesktopStateBridge> m_stateBridge;
    // The owners of the options tree's settings.
    std::unique_ptr<CDesktopOptionsBridge> m_optionsBridge;
    CleanupHost m_cleanupHost;
    StateContext m_stateContext;
    std::array<CGuid, builtInIconCount> m_builtInIcons;
    StaticData m_staticData;

    // Settings of ResetDesktopSettings.
    int m_urlPopupWidth = 200;
    int m_urlPopupHeight = 250;
    int m_objectManagerValues[2] = { -1, -1 };
    int m_objectManagerMode = 1;
    // The open Desktop Management window (not owned).
    CZR_ObjectManager *m_objectManager = nullptr;
    QWidget *m_statusBar = nullptr;
    int m_savedActiveCell = -1;
    int m_rememberMode = 0;
    QString m_homePage;
    QString m_searchPage;
    CZR_PanelApp *m_activePanel = nullptr;
    int m_storedSwitches[3] = { 1, 1, 1 };
    int m_panelOpenFlags = 31;
    int m_pathSwitches[2] = { 1, 1 };
    int m_storedValue = 0;
    int m_filterHistorySize = 40;
    bool m_historyEnabled = true;
    int m_historySize = 50;
    int m_urlHistorySize = 30;
    bool m_selecting = false;
    bool m_historyRecording = false;
    bool m_applicationActive = true;
    bool m_applicationClosing = false;
    CDesktopPaneTable m_paneTable;
    int m_maxOpenViews = 10;
    int m_listViewQueueSize = 0;
    std::function<QDateTime()> m_panelStreamClock;
    StatusWindowProvider m_statusWindow;
    int m_lastStatusCode = 0;
    QString m_lastStatusText;
    QString m_webViewText;
    IDesktopSplitter *m_splitter = nullptr;
    QString m_lastLayoutText;
    bool m_askBeforeSaving = true;
    CGuid m_startupState;
    std::array<CCaptionLook, 2> m_frameCaptions { CCaptionLook::Default(true), CCaptionLook::Default(false) };
    bool m_statusBarShown = true;
    std::array<int, programOptionCount> m_programOptions {};
    // The General page while the properties dialog shows it.
    void *m_generalPage = nullptr;
    // ---- the commands' state
    bool cycleFocus(bool backwards);
    void runStandIn(unsigned id);
    int showManagerWindow(unsigned id);
    // The question before every view of both panels closes (keeping each
    // panel's current one or not); true to close.
    bool confirmCloseAllViews(bool keepCurrent);
    // "Panel Views" over the open views of both panels.
    void ShowPanelViews();
    DesktopCommandHooks m_commandHooks;
    FrameMessageHandler m_frameMessage;
    PanelShellMenus m_panelShellMenus;
    mutable std::unique_ptr<CDesktopPanelCommandHost> m_panelHost;
    std::unique_ptr<CPreviewerManager> m_previewerManager;
    int m_modalCount = 0;
    bool m_openingAddress = false;
    // The next address-bar refresh shows the place even when it did not change.
    bool m_addressStale = false;
    std::shared_ptr<QTimer> m_addressTimer;
    int m_locationKind = 1;
    QString m_addressShown;
    int m_openFilesPolicy = 1;
    bool m_dropDownOpen = false;
    // The folder drop-down's last size (in the Desktop Manager's record).
    int m_dropDownWidth = 200;
    int m_dropDownHeight = 250;
    mutable int m_extendedMenu = -1;
    bool m_linksDataChanged = false;
    LinksLibraryHooks m_linksLibrary;
};

// ---- program-wide accessors (only called while a Desktop Manager exists)
CZRO_DesktopManager *GetDesktopManager();
CZR_Images *GetIconStore();
CZR_BMPManager *GetBitmapManager();
CZRO_SkinManager *GetPanelSkinManager();
CZR_Images *GetDesktopIconStore();
// The page options of the current Desktop Manager (null while it has none).
CPageOptions *GetPageOptions();
// The import engine's replacement stores while it reads or merges an export
// file; null for none.
void SetImportStores(CZR_Images *icons, CZR_BMPManager *bitmaps, CZRO_SkinManager *skins);

// The tests of what the user typed or chose (DesktopAddress.cpp).
namespace desktopaddress {
// A program: an executable file or a program by its type (never run by us
// as a document).
bool isProgram(const QString &path);
// The file as one file: URL for the desktop's opener.
QString openerTarget(const QString &path);
} // namespace desktopaddress
