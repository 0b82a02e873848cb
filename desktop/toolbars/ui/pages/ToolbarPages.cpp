/*
 * Builds the Toolbar Manager's pages, files them in an array indexed by ToolbarPage, and carries
 * out the manager's requests on them. The constructor creates and wires the pages and, given a
 * dialog, inserts them as three new rows. removeFromDialog later takes them out and empties the
 * array, so from then on the accessors return null and callers have to expect that.
 * RegisterToolbarPages connects all this to the manager through a factory and three hooks, one of
 * which runs SetFrameCustomizeMode.
 */
#include "desktop/toolbars/ui/pages/ToolbarPages.h"

#include "desktop/toolbars/ui/pages/DlgButtonAppearance.h"

#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/toolbars/ToolbarPageMakers.h"
#include "desktop/toolbars/ui/pages/CommandLibraryPages.h"
#include "desktop/toolbars/ui/pages/ToolbarOptionsPages.h"
#include "desktop/toolbars/ui/pages/ToolbarSetupPage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Customize.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

using pf::loadString;

namespace {

int idx(ToolbarPage kind)
{
    return int(kind);
}

// The argument plays no part: the first top-level QMainWindow that holds a BarContainer is taken.
// The result is null when there is none, so callers must test it.
QMainWindow *mainWindowOf(const CZRO_ToolbarManager *)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->findChild<pf::ui::BarContainer *>())
            return main;
    return nullptr;
}

} // namespace

// With a null dialog the pages are created and filed but stay unattached, and the destructor or
// removeFromDialog deletes them.
CToolbarPages::CToolbarPages(CZRO_ToolbarManager *manager, CCtrlTab2DDlg *dialog)
{
    auto *setup = new CDP_Toolbars_Setup;
    setup->m_pManager = manager;
    if (QMainWindow *main = mainWindowOf(manager))
        setup->m_pStatusBar = main->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    auto *general = new CDP_Toolbars_GeneralCommands;
    general->m_pManager = manager;
    general->m_strAllCommands = manager->m_catalog.allCommandsName();
    auto *basic = new CDP_Toolbars_BasicCommands;
    basic->m_pManager = manager;
    basic->m_strAllCommands = manager->m_catalog.allCommandsName();
    auto *toolbar = new CDP_Toolbars_ToolbarOptions;
    auto *appearance = new CDP_Toolbars_Appearance;
    auto *menu = new CDP_Toolbars_MenuOptions;
    auto *barsPage = new CDP_Toolbars_BarOptions;
    auto *links = new CDP_Toolbars_LinkButtons;
    for (CToolbarOptionsPageBase *p :
        std::initializer_list<CToolbarOptionsPageBase *> { toolbar, appearance, menu, barsPage, links })
        p->m_pManager = manager;
    m_pages[idx(ToolbarPage::Toolbars)] = setup;
    m_pages[idx(ToolbarPage::GeneralCommands)] = general;
    m_pages[idx(ToolbarPage::BasicCommands)] = basic;
    m_pages[idx(ToolbarPage::ToolbarOptions)] = toolbar;
    m_pages[idx(ToolbarPage::Appearance)] = appearance;
    m_pages[idx(ToolbarPage::MenuOptions)] = menu;
    m_pages[idx(ToolbarPage::BarOptions)] = barsPage;
    m_pages[idx(ToolbarPage::LinkButtons)] = links;
    m_pages[idx(ToolbarPage::UserCommands)] = MakeToolbarPage(614, manager);
    if (!dialog)
        return;
    // The rows go after those the dialog already has: with 2 rows present, Toolbars becomes row 2,
    // Commands row 3 and Options row 4.
    const int first = dialog->rowCount();
    const auto row
        = [&](int at, int caption, int tip) { dialog->InsertRow(at, loadString(caption), loadString(tip)); };
    const auto add = [&](int r, int at, int caption, int tip, ToolbarPage kind) {
        dialog->InsertPage(r, at, loadString(caption), loadString(tip), m_pages[idx(kind)]);
    };
    row(first, IDS_TAB_TOOLBARS, IDS_TAB_TOOLBARS_DESC);
    add(first, 0, IDS_TAB_TOOLBARS, IDS_TAB_TOOLBARS_DESC, ToolbarPage::Toolbars);
    row(first + 1, IDS_TAB_COMMANDS, IDS_TAB_COMMANDS_DESC);
    add(first + 1, 0, IDS_TAB_GENERAL, IDS_TAB_GENERAL_DESC, ToolbarPage::GeneralCommands);
    const bool user = m_pages[idx(ToolbarPage::UserCommands)] != nullptr;
    if (user)
        add(first + 1, 1, IDS_TAB_USER_COMMANDS, IDS_TAB_USER_COMMANDS_DESC, ToolbarPage::UserCommands);
    // Leaves no gap in the tab positions: Basic takes tab 1 when the user commands page is null
    // and tab 2 when it is there.
    add(first + 1, user ? 2 : 1, IDS_TAB_BASIC, IDS_TAB_BASIC_DESC, ToolbarPage::BasicCommands);
    row(first + 2, IDS_TAB_OPTIONS, IDS_TAB_OPTIONS_DESC);
    add(first + 2, 0, IDS_TAB_TOOLBAR, IDS_TAB_TOOLBAR_DESC, ToolbarPage::ToolbarOptions);
    add(first + 2, 1, IDS_TAB_APPEARANCE, IDS_TAB_APPEARANCE_DESC, ToolbarPage::Appearance);
    add(first + 2, 2, IDS_TAB_MENU, IDS_TAB_MENU_DESC, ToolbarPage::MenuOptions);
    add(first + 2, 3, IDS_TAB_BARS, IDS_TAB_BARS_DESC, ToolbarPage::BarOptions);
    add(first + 2, 4, IDS_TAB_LINKS, IDS_TAB_LINKS_DESC, ToolbarPage::LinkButtons);
}

CToolbarPages::~CToolbarPages()
{
    // Pages never given to a dialog are ours to delete.
    for (CCtrlTab2DDlgPage *&p : m_pages) {
        // A page with a dialog or a parent widget is owned there, so deleting it here would free
        // it twice.
        if (p && !p->m_pDlg && !p->parent())
            delete p;
        p = nullptr;
    }
}

// The array has int(ToolbarPage::None) entries, so None would index one past its end and is
// answered with null instead.
CCtrlTab2DDlgPage *CToolbarPages::page(ToolbarPage kind) const
{
    return kind == ToolbarPage::None ? nullptr : m_pages[idx(kind)];
}

// The static_cast holds because the constructor puts just this type in the slot; the same goes for
// the two accessors below.
CDP_Toolbars_Setup *CToolbarPages::setupPage() const
{
    return static_cast<CDP_Toolbars_Setup *>(m_pages[idx(ToolbarPage::Toolbars)]);
}

CDP_Toolbars_GeneralCommands *CToolbarPages::generalPage() const
{
    return static_cast<CDP_Toolbars_GeneralCommands *>(m_pages[idx(ToolbarPage::GeneralCommands)]);
}

CDP_Toolbars_BasicCommands *CToolbarPages::basicPage() const
{
    return static_cast<CDP_Toolbars_BasicCommands *>(m_pages[idx(ToolbarPage::BasicCommands)]);
}

bool CToolbarPages::isChanged(ToolbarPage kind) const
{
    const CCtrlTab2DDlgPage *p = page(kind);
    return p && p->m_bChanged;
}

void CToolbarPages::clearChanged(ToolbarPage kind)
{
    if (CCtrlTab2DDlgPage *p = page(kind))
        p->m_bChanged = false;
}

void CToolbarPages::activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const
{
    dialog->GetActivePageIndex(row, tab);
}

// The position is stored in the dialog in any case; a dialog already on screen is also switched at
// once, provided the row exists.
void CToolbarPages::openOnTab(CCtrlTab2DDlg *dialog, int row, int tab)
{
    dialog->InitialRow = row;
    dialog->InitialTab = tab;
    if (dialog->isVisible() && dialog->container() && row < dialog->rowCount())
        dialog->container()->SelectTab(row, tab);
}

void CToolbarPages::showTabStrip(CCtrlTab2DDlg *dialog, bool show)
{
    if (dialog && dialog->container())
        dialog->container()->ShowTabStrip(show);
}

// The options pages and the basic commands page are told apart by dynamic_cast; a page of another
// kind is left as it is.
void CToolbarPages::reload(ToolbarPage kind, bool keepChanges)
{
    CCtrlTab2DDlgPage *p = page(kind);
    if (!p)
        return;
    if (auto *options = dynamic_cast<CToolbarOptionsPageBase *>(p))
        options->Reload(keepChanges);
    else if (auto *basic = dynamic_cast<CDP_Toolbars_BasicCommands *>(p))
        basic->Reload(keepChanges);
}

// A page that is not created yet reports no change.
void CToolbarPages::markChanged(ToolbarPage kind)
{
    if (CCtrlTab2DDlgPage *p = page(kind); p && p->isCreated())
        p->OnDataChanged();
}

void CToolbarPages::barVisibilityChanged(pf::ui::ToolBar *bar, bool visible)
{
    if (CDP_Toolbars_Setup *setup = setupPage())
        setup->OnBarVisibilityChanged(bar, visible);
}

void CToolbarPages::fillCommands()
{
    if (CDP_Toolbars_GeneralCommands *general = generalPage())
        general->FillCommands();
}

// Escape belongs to the list only while an in-place editor has the focus; otherwise the dialog may
// have it. The other default key belongs to the list as soon as the focus is anywhere in it.
bool CToolbarPages::focusOwnsDefaultKeys(bool escape) const
{
    CDP_Toolbars_Setup *setup = setupPage();
    return setup && (escape ? setup->editingInList() : setup->focusInList());
}

void CToolbarPages::removeFromDialog(CCtrlTab2DDlg *dialog)
{
    // The flag is set before any page is deactivated or removed: the Bars page's CanDeactivate
    // then returns true without checking the width, so an invalid width cannot bring up its
    // message on the way out.
    for (CCtrlTab2DDlgPage *p : m_pages)
        if (auto *options = dynamic_cast<CToolbarOptionsPageBase *>(p))
            options->m_bGoingAway = true;
    if (dialog) {
        if (CCtrlTab2DDlgPage *active = dialog->GetActivePage(); active && active->isCreated())
            active->DeactivatePage();
        for (CCtrlTab2DDlgPage *&p : m_pages) {
            if (p)
                dialog->RemovePage(p, true);
            // Cleared so that the destructor and the accessors no longer touch a page that has
            // left the dialog.
            p = nullptr;
        }
        return;
    }
    for (CCtrlTab2DDlgPage *&p : m_pages) {
        delete p;
        p = nullptr;
    }
}

void SetFrameCustomizeMode(QMainWindow *frame, QWidget *dialog, bool on)
{
    if (!frame)
        return;
    if (on) {
        // Only the bars work under the open dialog: the panes stay off.
        frame->setEnabled(true);
        // The panes are disabled one by one because Qt keeps an explicitly disabled child off when
        // its parent is enabled; the bars, not disabled themselves, come on with the frame.
        if (QWidget *central = frame->centralWidget())
            central->setEnabled(false);
        for (QDockWidget *dock : frame->findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly))
            dock->setEnabled(false);
        if (QStatusBar *status = frame->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
            status->setEnabled(false);
    } else {
        if (QWidget *central = frame->centralWidget())
            central->setEnabled(true);
        for (QDockWidget *dock : frame->findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly))
            dock->setEnabled(true);
        if (QStatusBar *status = frame->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
            status->setEnabled(true);
        // Back under the dialog's modal loop, the dialog itself kept on.
        if (dialog && dialog->isVisible() && pf::ui::ownerModalDepth() > 0) {
            frame->setEnabled(false);
            // Must follow the line above: disabling a widget spreads to its children, which would
            // take in a dialog parented to the frame.
            dialog->setEnabled(true);
        }
    }
}

// The lambdas capture nothing: the manager comes in as an argument or is fetched with current()
// when the hook runs, so no manager has to exist yet at registration.
void RegisterToolbarPages()
{
    CZRO_ToolbarManager::setPagesFactory([](CZRO_ToolbarManager *manager, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<IToolbarPages>(std::make_unique<CToolbarPages>(manager, dialog));
    });
    CToolbarHooks::setBeepHook([] { pf::ui::messageBeep(pf::ui::MB_ICONASTERISK); });
    CToolbarHooks::setButtonAppearanceEditor([](pf::ui::ToolbarButton *button, bool inMenu, QWidget *parent,
                                                 CZRO_ToolbarManager *manager) {
        CDlgButtonAppearance dialog(button, parent ? parent : QApplication::activeWindow(), inMenu, manager);
        return dialog.DoModal() == CDlgButtonAppearance::idOk;
    });
    CToolbarHooks::setCustomizeModeHook([](bool on) {
        QMainWindow *frame = mainWindowOf(CZRO_ToolbarManager::current());
        SetFrameCustomizeMode(frame, pf::ui::ownerModalDialog(), on);
    });
}
