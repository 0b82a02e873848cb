#pragma once
// What the Toolbar Manager's nine customisation pages share with it: the
// copies of the settings the pages edit (filled by ConnectPages, read back
// by SaveEditState), the option snapshot Cancel goes back to, and what the
// manager asks of the pages themselves (IToolbarPages, made by the UI).
//
// The pages own no settings: each edits its part of CToolbarPagesData and
// reports the change through the page base, which marks the page changed
// (m_bChanged) and asks the manager (ApplyPage).
//
// Threading: the main thread only.

#include "desktop/text/Guid.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/core/Types.h"
#include "platform/ui/menu/LogFont.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

namespace pf::ui {
class ToolBar;
}
class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class CZRO_ToolbarManager;
class QWidget;

enum class ToolbarPage {
    Toolbars,
    GeneralCommands,
    UserCommands,
    BasicCommands,
    ToolbarOptions,
    Appearance,
    MenuOptions,
    BarOptions,
    LinkButtons,
    None,
};

struct CToolbarPagesData
{
    // "Toolbar": style 0 Normal, 1 Normal Look 2000, 2 Rebar; size 0..3
    // (2 x large images + large icons); colour 1 only under the mouse.
    int styleIndex = -1;
    int sizeIndex = -1;
    int colorIndex = -1;
    bool tooltips = false;
    bool shortcutsInTooltips = false;
    bool rebar() const { return styleIndex == 2; }
    bool look2000() const { return styleIndex == 1; }
    bool largeImages() const { return sizeIndex >= 2; }
    bool largeIcons() const { return sizeIndex == 1 || sizeIndex == 3; }
    bool hotImages() const { return colorIndex == 1; }

    // "Appearance".
    bool useBackground = false;
    CGuid background;
    int look = -1;
    CGuid lookBitmap;
    pf::ui::LogFont font;
    pf::i32 highlight = -1; // COLORREF; the system highlight colour when "Default"

    // "Menu".
    int animation = -1;
    bool shadows = false;
    bool recentlyUsed = false;
    bool fullMenuDelay = false;

    // "Bars".
    int addressWidth = 0;
    bool showGoButton = false;
    bool cabinetNoInstantSelect = false;
    bool drawerNoInstantSelect = false;
    int shortcutBarPosition = -1;

    // "Links".
    int openMode = -1;
    bool userCmdNoAutoSelect = false;
    bool checkSubfolderContent = false;

    // "Basic Commands": the page's copy (no duplicates).
    std::vector<unsigned> basicCommands;
};

// The kit's and the manager's toolbar options when the pages were made or
// last applied, for Cancel.
struct CToolbarOptionSnapshot
{
    bool look2000 = false;
    bool tooltips = true;
    bool shortcutsInTooltips = true;
    bool largeIcons = false;
    int menuAnimation = 0; // taken, not restored
    int addressWidth = 0;
    bool largeImages = false;
    bool useReBar = true;
    bool hotImages = false;
};

// The pages as the manager sees them.
class IToolbarPages
{
public:
    virtual ~IToolbarPages() = default;
    virtual CCtrlTab2DDlgPage *page(ToolbarPage kind) const = 0;
    ToolbarPage kindOf(const CCtrlTab2DDlgPage *page) const
    {
        for (int k = 0; k < int(ToolbarPage::None); ++k)
            if (page && this->page(ToolbarPage(k)) == page)
                return ToolbarPage(k);
        return ToolbarPage::None;
    }
    // The page's changed mark (the page base's).
    virtual bool isChanged(ToolbarPage kind) const = 0;
    virtual void clearChanged(ToolbarPage kind) = 0;
    // The dialog's side: its current row and tab, the tab it opens on, and
    // the current row's tab strip.
    virtual void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const = 0;
    virtual void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) = 0;
    virtual void showTabStrip(CCtrlTab2DDlg *dialog, bool show) = 0;
    // The page's fields from the copies again; with keepChanges false its
    // changed mark goes too.
    virtual void reload(ToolbarPage kind, bool keepChanges) = 0;
    // Marks the page changed as a change by the user would (the dialog's
    // Apply and Undo follow).
    virtual void markChanged(ToolbarPage kind) = 0;
    // A bar was shown or hidden anywhere (the setup page's check box).
    virtual void barVisibilityChanged(pf::ui::ToolBar *bar, bool visible) = 0;
    // The General page's command list after the user commands changed.
    virtual void fillCommands() = 0;
    // The focus is in the user-command editor or the toolbar list, where
    // Enter belongs to the control; Esc belongs to it only while the list
    // edits a name in place (else Esc closes the window).
    virtual bool focusOwnsDefaultKeys(bool escape) const = 0;
    virtual void removeFromDialog(CCtrlTab2DDlg *dialog) = 0;
};

// The Toolbar Manager's side of the customisation: the pages themselves,
// their copies and the option snapshot, whether the pages are open, the
// customisation mode and its button menu, and the warning questions. The
// manager owns one.
class CToolbarCustomizing
{
public:
    explicit CToolbarCustomizing(CZRO_ToolbarManager &manager)
        : m_manager(manager)
    {
    }
    CToolbarCustomizing(const CToolbarCustomizing &) = delete;
    CToolbarCustomizing &operator=(const CToolbarCustomizing &) = delete;

    CToolbarPagesData &pageData() { return m_pageData; }
    CToolbarOptionSnapshot &optionSnapshot() { return m_snapshot; }
    // The "Toolbar" page's copies from the manager and the kit (that page
    // loads its own when it opens and when it is reloaded).
    void LoadToolbarOptionsCopy();
    // The pages while they are made (null without windows or when closed).
    IToolbarPages *pages() const { return m_pages.get(); }
    // Bars are customised (on) or not; `full` switches the kit's mode too
    // and takes the shell view's menu buttons off the menu bar meanwhile.
    bool SetCustomizeMode(bool on, bool full);
    // While the pages are open no generated list fills a pop-up.
    void setPagesOpen(bool open) { m_pagesOpen = open; }
    bool pagesOpen() const { return m_pagesOpen; }
    // The bars' customisation mode of the kit is on.
    static bool IsCustomizing();
    // Whether a bar can be reset (the six default toolbars and the menu bar).
    static bool CanResetBar(const pf::ui::ToolBar *bar);
    // A right click in the customisation mode: the button under the point
    // becomes the selected one and its menu runs (object bars: none).
    void OnCustomizeButtonMenu(pf::ui::ToolBar *bar, QPoint barPoint, QPoint globalPos, QWidget *owner);
    // The program's question box with its do-not-show-again box (Yes/No
    // unless the style says OK only): the warning's switch is cleared when
    // the box is ticked; true for Yes (or OK).
    bool askQuestion(int textId, const QString &text, bool &ask,
        unsigned style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION);

private:
    CZRO_ToolbarManager &m_manager;
    CToolbarPagesData m_pageData;
    CToolbarOptionSnapshot m_snapshot;
    bool m_pagesOpen = false;
    // The manager's page operations run them.
    friend class CZRO_ToolbarManager;
    std::unique_ptr<IToolbarPages> m_pages;
    bool m_bPagesGoingAway = false;
    bool m_bPagesChanged = false;
    bool m_bTabStripHidden = false;
};
