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
#include "desktop/manager/DesktopAddressBar.h"
#include "desktop/manager/DesktopCommandHooks.h"
#include "desktop/manager/DesktopCommandSupport.h"
#include "desktop/manager/DesktopKeys.h"
#include "desktop/manager/DesktopManagerSet.h"
#include "desktop/manager/DesktopManagerStreams.h"
#include "desktop/manager/DesktopManagerValues.h"
#include "desktop/manager/DesktopManagerWiring.h"
#include "desktop/manager/DesktopPaneLayout.h"
#include "desktop/manager/DesktopPaneTable.h"
#include "desktop/manager/DesktopPanelSide.h"
#include "desktop/manager/DesktopStates.h"
#include "desktop/manager/ZRO_DesktopManagerBase.h"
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

// The managers and stores are declared with their set (DesktopManagerSet.h).
class CProgressSink;
class DesktopServices;
class IPreviewer;
class IPreviewerSite;
struct PreviewerRect;
namespace pf {
class IUserPrompts;
}

// The services of the desktop's content, with the shell and links library
// calls they name. A base made before the object tree, so the objects still
// reach it while they go with the tree.
struct CDesktopContentStore
{
    CDesktopContentStore();
    CDesktopContentStore(const CDesktopContentStore &) = delete;
    CDesktopContentStore &operator=(const CDesktopContentStore &) = delete;

    CContentShell m_contentShell;
    CContentLinkLibrary m_contentLibrary;
    ContentServices m_content;
};

class CZRO_DesktopManager : private CDesktopContentStore,
                            public CZRO_DesktopManagerBase,
                            public IContentServicesOwner
{
    friend class CDesktopManagerSet;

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

    // The services reach the user for the Desktop Manager and every manager
    // it makes (not owned, outliving it).
    // The command hooks are the program's windows (not owned, outliving it).
    CZRO_DesktopManager(CDesktopApp *application, QWidget *mainFrame, const DesktopServices &services,
        const DesktopCommandHooks &commandHooks);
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
    // Other kinds do nothing (true).
    enum RecreateKind { RecreateFilters = 1, RecreateCabinets = 2, RecreateTemplates = 4 };
    bool RecreateManager(int kind);
    bool IsDesktopModified() const;
    bool IsDesktopSettingsModified() const;
    bool LoadBuiltInIcons();
    bool EnsureReservedIcons();
    bool ResetBitmaps();
    int CountBitmapUsers(const CGuid &bitmap, int value1, int value2) const;
    CZR_PanelApp *GetFocusedPanel() const;
    // The values the settings records, the options tree and the history
    // keep (DesktopManagerValues.h).
    DesktopManagerValues &values() { return m_values; }
    // What the Desktop Manager does for its two panels: it is their owner,
    // keeps the active one, status notices, view limits, showing them.
    CDesktopPanelSide &panelSide() { return m_panelSide; }

    // The managers' streams of the desktop file and the panels' streams.
    CDesktopManagerStreams &streams() { return m_streams; }

    // What the program wires into the Desktop Manager: its hooks and callbacks.
    CDesktopManagerWiring &wiring() { return m_wiring; }

    // The desktop's states, history and options owners, and the Internet clean-up.
    CDesktopStates &states() { return m_states; }

    // The keyboard: the shortcut table, its translation and the extended menu switch.
    CDesktopKeys &keys() { return m_keys; }

    // What the commands share: the stand-ins, the manager windows, the status texts and the generated menus.
    CDesktopCommandSupport &commandSupport() { return m_commandSupport; }

    // The desktop view's panes: the splitter, the pane table and their changes.
    CDesktopPaneLayout &paneLayout() { return m_paneLayout; }

    // The desktop's managers and stores (null before CreateManagers).
    CDesktopManagerSet &managers() { return m_managers; }
    // The services of the content objects below it.
    ContentServices *ownContentServices() const override;

    // The address bar's refresh, drop-downs and opening state.
    CDesktopAddressBar &addressBar() { return m_addressBar; }

    // The class-wide settings record of the Desktop Manager's own record
    // (its version is DesktopManagerValues::StaticData::version).
    void SerializeStaticData(pf::Archive &ar, CProgressSink *progress);
    // The settings record of "ZR Desktop" (DesktopManagerValues::
    // settingsVersion): the base record, the pane table, the frame's
    // captions, the static data, the addresses, the start-up state, the page
    // options and the Internet clean-up. A later version is refused with an
    // archive exception.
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
    int GetImageIndex(bool selected) const override;
    // The children-list page "General" as row 0, page 0 of the dialog.
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    // The open Desktop Management window, else the parent's answer.
    CZR_ObjectManager *GetObjectManager() const override;
    // The Desktop Management window closed: the remembered pane (or the
    // first one shown) has the focus again and a changed desktop is saved as
    // the autosave asks.
    void FinishDesktopUpdate() override;
    // Opens the Desktop Management window over the root (null: the whole
    // desktop) with `select` chosen (its page at row and tab unless -1),
    // titled "Velunor Desktop Management" and " - " the string when an id is
    // given; nothing when a window is open. Without the tree pane Enter
    // closes and Escape cancels; a branch is fixed. Modal: the object chosen
    // when it ends with OK. With `newObject` the selected object was just
    // made for the window: an ending other than OK takes it away again.
    CZRO_BaseObject *ShowObjectManager(CZRO_BaseObject *root, CZRO_BaseObject *select, int row, int tab,
        bool treeShown, bool modal, int titleId, bool newObject = false);
    // A shell view's menus merged into the bars' menus, through the Toolbar
    // Manager; only the active panel's view hands its menu over.
    pf::HResult InsertSharedMenus(pf::ui::Menu *shared, pf::i32 *groupWidths) override;
    pf::HResult RemoveSharedMenus(pf::ui::Menu *shared) override;
    pf::HResult SetSharedMenu(CZR_PanelApp *panel, pf::ui::Menu *shared, void *oleMenu) override;
    pf::HResult OpenPanelStream(
        CZR_PanelApp *panel, const QString &key, pf::u32 mode, pf::IStream **stream) override;
    bool IsActivePanel(const CZR_PanelApp *panel) const override;
    // While a Desktop Management window is up.
    bool IsObjectManagerOpen() const override;
    // While the address bar's URL history drop-down shows.
    bool IsUrlHistoryOpen() const override;
    // The main frame's status bar, as the frame recorded it when the
    // desktop became ready (none before, and after the frame is gone).
    QWidget *GetStatusBar() const override;
    void OnActivatePanel(CZR_PanelApp *panel) override;

    // A splitter notice (code, the two values of -1009, the cell of -1000):
    // true when it was handled.
    bool OnSplitterNotify(int code, int value1, int value2, int cell);
    void SwapPanels();
    // The desktop wizard for the cabinet the active panel shows (else the
    // first cabinet).
    void RunDesktopWizard();
    void ApplyPaneLayout();
    bool FocusActivePane();
    void SyncPreviewerFocus(bool flag);
    // Empties the panels and every manager before a load or a new desktop;
    // the pane table takes its fixed defaults.
    virtual void ResetDesktop(CProgressSink *progress);
    // Writes the pane layout's title (MakeTitle) into the main frame when it
    // differs.
    void UpdateTitle() override;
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
    int RecordHistory(int event, CZR_PanelApp *panel, void *data, int extra) override;
    // The history's event flags and size from (load) or into the settings.
    // A fresh history of the size set, recording on (after start-up and
    // after another desktop opened); the previous recording flag.
    bool RestartHistory();
    // The enabled and checked state of a command from 0x8000 on (the button
    // style's bits for the ids the table leaves to it).
    void OnUpdateCommandUI(unsigned id, unsigned style, bool *enabled, bool *checked);
    // A previewer for a window of the file browser or the internal browser:
    // its window made in `window` over `client` (the window's client area;
    // none without a window), its viewers and options the first panel's
    // previewer's; null when none can be made. The caller gives it back
    // with ReleasePreviewer, which retires it.
    pf::ComPtr<IPreviewer> GetPreviewerForWindow(
        QWidget *window, const PreviewerRect &client, IPreviewerSite *site);
    pf::HResult ReleasePreviewer(pf::ComPtr<IPreviewer> previewer);

    // ---- opening addresses, files and links (DesktopAddress.cpp)
    // A null text takes the address bar's; mode 2 from the address bar, 3
    // from outside.
    void OpenAddress(const QString &text, int mode);
    // The address bar follows the active panel's location 200 ms after the
    // last change (calls in between start the wait again).
    void StartAddressBarTimer(CZR_PanelApp *panel) override;
    bool OpenFileInPanel(const QString &path, int mode);
    void OpenExternalPath(const QString &path);
    bool OpenLinkText(const QString &link, const QString &parameters);
    void ShowAddressFolderDropDown();
    void ShowHelp();
    void ShowTipOfTheDay(bool forced);
    bool ShowControlBar(bool show);
    void RefreshToolbars();
    // The bars take their images again and the window with both panels is
    // drawn anew (after the icon store changed).
    void RedrawImages();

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

    // The program became active or inactive (IsApplicationActive); the
    // previewers' windows hear of it from Qt itself.
    void OnActivateApp(bool active) { m_applicationActive = active; }
    // The options page's four-way save choice (0 ask, 1 never, 2 after a
    // change, 3 timed) and the application's autosave mode with the
    // ask-before-saving flag (DesktopManagerValues::AutosaveChoice).
    static DesktopManagerValues::AutosaveChoice ChoiceToAutosaveMode(int choice);
    static int AutosaveModeToChoice(int mode, bool ask);
    // After a load: the start-up state is applied; one that is gone or
    // holds invalid components is told or asked about first.
    void SelectStartupState();

    // ---- members
    // Never null.
    const DesktopServices &services() const { return *m_services; }
    pf::IUserPrompts &prompts() const;
    CZR_Images *iconStore() const { return m_managers.m_iconStore; }
    CZRO_CabinetManager *GetCabinetManager() const { return m_managers.m_cabinetManager; }

protected:
    // Through the desktop view when it exists.
    void SerializeSplitter(pf::Archive &ar) override;
    // The Duzeved Oruzoza the desktop makes (tests bring their own cabinets).
    virtual CZRO_CabinetManager *NewCabinetManager();
    // A panel of the desktop view (tests bring their own).
    virtual CZR_PanelApp *NewPanel(CShellBrowserEngine *engine);

private:
    void SortManagers();

    const DesktopServices *m_services;
    DesktopManagerValues m_values;
    CDesktopManagerStreams m_streams { *this };
    CDesktopManagerWiring m_wiring;
    CDesktopStates m_states { *this };
    CDesktopKeys m_keys { *this };
    CDesktopCommandSupport m_commandSupport { *this };
    CDesktopPaneLayout m_paneLayout { *this };
    CDesktopManagerSet m_managers { *this };
    CDesktopAddressBar m_addressBar { *this };

    bool m_selecting = false;
    bool m_applicationActive = true;
    // Last, so the panels' command host and the previewers go first.
    CDesktopPanelSide m_panelSide { *this };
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
