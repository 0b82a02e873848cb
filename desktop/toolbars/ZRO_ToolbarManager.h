#pragma once
// The Toolbar Manager: the menu bar, the six default toolbars, the address
// bar, the Cabinet, Drawer and Section Bars, the user-defined toolbars and
// the rebar of the main frame, as bar models; their settings; the command
// images; the commands that show and hide bars and the pop-ups whose lists
// are generated as they open. Its records are "ZR Toolbars" (Serialize)
// and "ZR UserTools" (SerializeUserTools).
//
// The models work without a window; the frame's host (IToolbarFrame) puts
// them on screen. One manager is current at a time (current()).
//
// Errors: Serialize throws the archive's exceptions on damaged data (the
// stream routine rebuilds the default bars) and answers 0 when the bar
// layout is refused; counts and lengths are checked against the bytes left.
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/toolbars/IToolbarContent.h"
#include "desktop/toolbars/ToolbarBarMaker.h"
#include "desktop/toolbars/ToolbarBarSet.h"
#include "desktop/toolbars/ToolbarCommandButtons.h"
#include "desktop/toolbars/ToolbarCustomize.h"
#include "desktop/toolbars/ToolbarHooks.h"
#include "desktop/toolbars/ToolbarMenuEntries.h"
#include "desktop/toolbars/ToolbarShellMenus.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "platform/core/HResult.h"
#include "platform/core/MessageBoxStyle.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CProgressSink;
class CQXHMenuBar;
class CQXH_AddressBar;
class CQXHToolbarButton;
class CQXHUserTool;
class CQXHToolBar;
class IToolbarFrame;

namespace pf::shell {
class IViewCommands;
}
namespace pf::ui {
class Menu;
class Rebar;
class ToolBar;
class ToolbarButton;
class ToolbarMenuButton;
} // namespace pf::ui

class CZRO_ToolbarManager : public CManagerObject
{
public:
    // Control ids of the bars.
    enum : int {
        idRebar = 59396,
        idMenuBar = 59398,
        idNavigationMiniBar = 59445,
        idWebBrowserBar = 59446,
        idCabinetBar = 59448,
        idDrawerBar = 59449,
        idSectionBar = 59450,
        idAddressBar = 59451,
        idViewsBar = 59452,
        idNavigationBar = 59453,
        idFiltersBar = 59454,
        idCommandsBar = 59455,
        idFirstUserToolbar = 59456,
        idLastUserToolbar = 59519,
        idLogoToolbar = 59519,
    };
    static constexpr int kitDataMajor = 100, kitDataMinor = 1;
    static constexpr unsigned char recordVersion = 8;

    explicit CZRO_ToolbarManager(const DesktopServices &services);
    ~CZRO_ToolbarManager() override;

    static CZRO_ToolbarManager *current();
    // The frame host for every manager (the main frame installs it).
    static void setFrame(IToolbarFrame *frame);
    static IToolbarFrame *frame();
    void setContent(IToolbarContent *content)
    {
        m_content = content;
        m_catalog.setContent(content);
    }
    IToolbarContent *content() const { return m_content; }

    void Serialize(pf::Archive &ar) override;
    void SerializeUserTools(pf::Archive &ar);
    bool IsUserToolsModified() const { return m_bToolsModified; }
    void SetUserToolsModified(bool modified) { m_bToolsModified = modified; }
    void Clear(CProgressSink *progress);
    void ResetToDefaults(bool fromDesktop);
    void ApplyMenuLook();
    int ResetBasicCommands(std::vector<unsigned> *list, bool confirm);
    int CountBitmapUsers(const CGuid &bitmap, int value1, int value2) const;

    // Building and removing the bars.
    int CreateBars();
    void DestroyBars(CProgressSink *progress = nullptr);
    // A control id of 0 takes the lowest free one of the user-toolbar range.
    pf::ui::ToolBar *CreateUserToolBar(const QString &name, int controlId = 0);
    bool DeleteUserToolBar(pf::ui::ToolBar *bar, bool ask = true);
    bool SetAddressBarWidth(int &width);
    // The user dragged the address box to this width: kept only while the
    // bars are customised, and shown on the open Bars page.
    void OnAddressWidthChanged(int width);
    void BuildDrawersMenuButton(int cabinet);
    void BuildSectionsMenuButton(int cabinet, int drawer);
    void BuildCabinetsMenuButton();
    void RefreshBars();
    // The "Logo" toolbar exists while Logo.bmp is in the program's folder;
    // 1 when it shows the picture.
    int UpdateLogoBar();
    // Where Logo.bmp is looked for (the program's folder unless set).
    void setLogoFolder(const QString &folder) { m_logoFolder = folder; }
    void EnableToolbarCustomizeButton(pf::ui::ToolBar *bar);

    // Commands.
    int OnBarCommand(unsigned id);
    // The update of a bar command's button: enabled and checked.
    void OnUpdateBarCommand(unsigned id, unsigned buttonStyle, bool *enabled, bool *checked) const;
    // Fills a pop-up about to open; true when it may show as it now is.
    bool OnShowPopupMenu(pf::ui::Menu *popup);
    // A pop-up of the frame's own menus about to open: the lone state
    // placeholder gains "New State..." and "State Manager...".
    void OnInitMenuPopup(pf::ui::Menu *menu);
    // ---- a shell view's menus merged into the bars' menus (ToolbarShellMenus.cpp)
    using ShellMenuRecord = CToolbarShellMenus::Record;
    static constexpr unsigned firstRecordPlaceholder = CToolbarShellMenus::firstRecordPlaceholder,
                              lastRecordPlaceholder = CToolbarShellMenus::lastRecordPlaceholder;
    CToolbarShellMenus &shellMenus() { return m_shellMenus; }
    pf::HResult InsertMenus(pf::ui::Menu *shared, int widths[6])
    {
        return m_shellMenus.InsertMenus(shared, widths);
    }
    pf::HResult SetMenu(pf::ui::Menu *shared, QObject *viewWindow, pf::shell::IViewCommands *view)
    {
        return m_shellMenus.SetMenu(shared, viewWindow, view);
    }
    pf::HResult RemoveMenus(pf::ui::Menu *shared) { return m_shellMenus.RemoveMenus(shared); }
    void AddInPlaceMenuButtons() { m_shellMenus.AddInPlaceMenuButtons(); }
    void RemoveInPlaceMenuButtons() { m_shellMenus.RemoveInPlaceMenuButtons(); }
    unsigned CycleShellViewMode() { return m_shellMenus.CycleShellViewMode(); }
    bool InvokeShellFileCommand(unsigned id) { return m_shellMenus.InvokeShellFileCommand(id); }
    // Rebar mode: every band shows the background picture when it is on,
    // else none.
    void ApplyRebarBackground();
    void RestoreMenuCommands() { m_shellMenus.RestoreMenuCommands(); }
    // Where CycleShellViewMode posts (the main frame).
    std::function<void(unsigned id)> postFrameCommand;

    // The web group at the placeholder: the browser's commands while the
    // active view is a web page, else the placeholder only goes.
    void ExpandWebGroup(pf::ui::Menu *popup, unsigned placeholder);
    void BuildToolbarsMenu(pf::ui::Menu *popup, unsigned first);
    static bool IsPopupOnlyCommand(unsigned id);

    // ---- customisation: the pages and their operations (ToolbarCustomize.cpp)
    using PagesFactory
        = std::function<std::unique_ptr<IToolbarPages>(CZRO_ToolbarManager *manager, CCtrlTab2DDlg *dialog)>;
    // The UI's maker of the pages (none in a program without windows).
    static void setPagesFactory(PagesFactory factory);
    // What the program installs into every manager: CToolbarHooks.
    using DialUpHooks = CToolbarHooks::DialUpHooks;

    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    bool SaveEditState(int reserved) override;
    void RestoreEditState(CZR_ObjectManager *manager) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;
    bool AllowDefaultReturn() override;
    bool AllowDefaultEscape() override;
    int GetImageIndex(bool selected) const override;
    bool ApplyGeneralPage(CCtrlTab2DDlgPage *page);
    void ConnectPages();
    void SnapshotOptions();
    // The pages, their copies, the snapshot, the customisation mode and its
    // button menu (ToolbarCustomize.cpp).
    CToolbarCustomizing &customizing() { return m_customizing; }
    int ResetButton(pf::ui::ToolBar *bar, int index);
    int RestoreButtonText(pf::ui::ToolBar *bar, pf::ui::ToolbarButton *button);
    // The Button Appearance dialog for a button of the bar (the widget
    // target installs it); after OK the bar is laid out again. False when
    // cancelled or when no dialog is installed.
    bool EditButtonAppearance(pf::ui::ToolBar *bar, pf::ui::ToolbarButton *button, QWidget *parent = nullptr);
    using ButtonAppearanceEditor = CToolbarHooks::ButtonAppearanceEditor;
    // The customisation mode's button menu (584) and its commands.
    enum ButtonMenuCommand : unsigned {
        idButtonMenuReset = 51127,
        idButtonMenuDelete = 51128,
        idButtonMenuAppearance = 51129,
        idButtonMenuImage = 51130,
        idButtonMenuText = 51131,
        idButtonMenuImageAndText = 51132,
        idButtonMenuStartGroup = 51133,
    };
    static constexpr int buttonMenu = 584;
    int ResetToolbar(pf::ui::ToolBar *bar, bool noConfirm);
    int ResetAllToolbars(bool noConfirm);
    int ResetCommandTexts(bool countOnly, int *count, bool noConfirm);
    int ResetCommandUsage(bool confirm);
    // After a desktop was loaded, in this order: a notice when the bars'
    // texts are mostly of another language (while "Check TB Language" is
    // on; true when it showed), and the one-time offer to update bars of an
    // older record (1 when they were reset).
    bool CheckToolbarLanguage();
    int OfferToolbarUpdate();
    bool AskReloadAfterChanges();
    using Warnings = CToolbarHooks::Warnings;
    int m_nShortcutBarPosition = 0;

    // The bars: finding them, listing them, showing and hiding them.
    CToolbarBarSet &barSet() { return m_bars; }
    const CToolbarBarSet &barSet() const { return m_bars; }
    bool toolbarUpdatePending() const { return !m_bToolbarUpdateDone; }
    // The lookups the reader runs through.
    // `apply` false reads the section past without touching a bar.
    bool LoadBarLayout(pf::Archive &ar, bool apply = true);
    void SaveBarLayout(pf::Archive &ar);

    // ---- user commands (ZRO_ToolbarManagerUserTools.cpp)
    // What the user-command services ask of the user: CToolbarHooks.
    using AddUserCommandRequest = CToolbarHooks::AddUserCommandRequest;
    using UserCommandUi = CToolbarHooks::UserCommandUi;
    // Program-wide switches of the questions (on: asked), for the run.
    // The temporary customisation a drag of outside data over a bar starts
    // (Alt held): no generated list fills a pop-up while it runs.
    static bool s_bExternalDragCustomize;
    static bool s_bWarnDeleteUserCommand;
    static bool s_bAddUserCommandDialogOnDrop;
    static bool s_bWarnIncorrectUserCommand;

    // A new tool; null (and a message) when every id is in use.
    CQXHUserTool *NewUserTool();
    CQXHUserTool *FindUserToolByItem(pidl_t item, bool dropDown) const;
    CQXHUserTool *FindUserToolByCommand(const QString &command, const QString *arguments) const;
    std::unique_ptr<pf::ui::ToolbarButton> CreateUserCommandButton(unsigned id, const QString &text) const;
    bool OpenItem(pidl_t item);
    // The active panel shows the item (a folder browsed to, a file offered).
    bool ShowItemInPanel(pidl_t item);
    void OnUserToolAdded(CQXHUserTool *tool);
    bool OnUserToolDeleting(CQXHUserTool *tool);
    void OnUserToolRenamed(CQXHUserTool *tool);
    // Kinds: 1 added, 2 deleted, 3 moved, 4 label changed, 5 drop-down changed.
    void OnUserToolChanged(int kind, unsigned id);
    void UpdateUserToolButtons(CQXHUserTool *tool);
    int CountCommandButtons(unsigned id) const;
    void RemoveCommandFromToolbars(unsigned id);
    void ResolveUserToolsUnderPath(const QString &prefix);
    // With no new prefix only counts the tools an alias change would touch.
    int RenameUserToolPaths(const QString &oldPrefix, const QString *newPrefix);
    void EnumUserToolsUnderPath(
        const QString &prefix, const std::function<void(const QString &path)> &callback) const;
    bool ValidateUserCommand(CQXHUserTool *tool);
    void InsertUserCommands(pf::ui::Menu *popup, unsigned placeholder);
    bool BuildFolderMenu(pf::ui::Menu *popup, unsigned placeholder, pidl_t folder);
    bool BuildFavoritesMenu(pf::ui::Menu *popup, unsigned placeholder, unsigned itemCommand);
    bool GetCommandTooltip(const pf::ui::ToolbarButton &button, QString *text) const;
    // The command buttons across the bars: images, state labels, renamed texts.
    CToolbarCommandButtons &commandButtons() { return m_commandButtons; }
    // The generated lists' entries, their items and images.
    CToolbarMenuEntries &menuEntries() { return m_menuEntries; }
    // The bars at idle: their buttons follow the commands' state.
    void OnIdleUpdate();
    // A desktop was loaded: the menu entries and records bound to the old
    // desktop's items go, and the bars show the new one's menus and states.
    void RefreshAfterLoad();
    // Outside data dropped on a bar: a shell item, or an address with its
    // title and second text. A ready user-command button, or null when
    // nothing is to be inserted (cancelled, no id left, nothing usable).
    struct DroppedData
    {
        IdList item;
        QString address;
        QString title;
        QString arguments;
        bool shift = false;
    };
    std::unique_ptr<pf::ui::ToolbarButton> DropOnToolbar(const DroppedData &drop);
    // A right click on a bar (null: the bars' area beside them) at a point
    // in the bar's coordinates: Handled when a menu was shown or nothing is
    // to be, ToolbarsMenu when the frame is to show the Toolbars pop-up
    // (38916) with the bar as the one the pop-up is about.
    enum class ContextMenuResult { Handled, ToolbarsMenu };
    // `owner` is the window the shell context menu of a user command (Shift
    // held) belongs to.
    ContextMenuResult OnToolbarContextMenu(
        pf::ui::ToolBar *bar, QPoint barPoint, QPoint globalPos, bool shift, QWidget *owner = nullptr);
    // Told after each change of the user commands (the open General
    // Commands page follows); the box text the Go button's tooltip names.
    std::function<void()> m_userCommandsChanged;
    std::function<QString()> m_addressText;

    // Settings (stored in "ZR Toolbars").
    int m_nAddressWidth = 300;
    bool m_bLargeImages = false;
    bool m_bUseReBar = true;
    bool m_bHotImages = false;
    bool m_bToolbarBackground = false;
    CGuid m_guidToolbarBackground;
    int m_nMenuLook = 7;
    bool m_bCabinetNoInstantSelect = false;
    bool m_bDrawerNoInstantSelect = false;
    bool m_bOpenFoldersInWindow = false;
    bool m_bKitLargeIconsAtBuild = false;
    std::vector<unsigned> m_lstBasicCommands;
    bool m_bUserCmdNoAutoSelect = false;
    CGuid m_guidMenuBackground;
    int m_nMenuBackgroundParam = 100;
    bool m_bCabinetBarLabels = false;
    bool m_bDrawerBarLabels = false;
    bool m_bSectionBarLabels = false;
    bool m_bCheckSubfolderContent = false;
    bool m_bShowGoButton = true;
    bool m_bToolbarUpdateDone = true;
    bool m_bReBarActive = true;
    bool m_bLargeImagesActive = false;
    bool m_bHotImagesActive = false;
    bool m_bBarsChanged = false;
    bool m_bToolsModified = false;
    // The command catalogue of the customisation pages.
    CZR_CommandCatalog m_catalog;
    // A pending notice of a changed look (shown once by ApplyMenuLook).
    bool lookNoticePending() const { return m_lookNoticePending; }

private:
    void LoadCommandImages();
    void SetBasicCommands();
    CQXHToolBar *CreateToolBar(int controlId, int title);

    // Declared before the pages, so that the pages go first.
    CToolbarBarSet m_bars { *this };
    QString m_logoFolder;
    IToolbarContent *m_content = nullptr;
    bool m_lookNoticePending = false;
    friend class CToolbarShellMenus;
    friend class CToolbarBarMaker;
    CToolbarBarMaker m_barMaker { *this };
    CToolbarShellMenus m_shellMenus { *this };
    CToolbarMenuEntries m_menuEntries { *this };
    CToolbarCustomizing m_customizing { *this };
    CToolbarCommandButtons m_commandButtons { *this };
};
