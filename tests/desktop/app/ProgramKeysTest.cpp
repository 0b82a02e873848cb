// The desktop's default shortcuts sent to the program's windows as the
// window system sends them (QTest::keyClick on the QWindow): each runs its
// command exactly once with the focus in a panel or in a floating bar, none
// runs while a pop-up menu of the bar kit or the Desktop Management window
// is open, and a shortcut assigned there takes effect with Apply but not
// with Cancel. The Shortcut Manager's window: its single-page rows without
// a tab strip, the tab it reopens on, and Ctrl+Z and the menu of its tree.
// A shell view's own menu on the menu bar.

#include "tests/support/GTestQt.h"
#include "tests/support/HookedCommandUi.h"

#include "tests/desktop/app/ProgramFixture.h"
#include "tests/support/WaitFor.h"

#include "commands/CommandIds.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/ShellMenuHost.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DlgMessageDontShow.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/HotkeyTable.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/AddressBarEdit.h"
#include "desktop/toolbars/ui/AssignedShortcutsPage.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "desktop/toolbars/ui/ShortcutKeyCtrl.h"
#include "desktop/toolbars/ui/ShortcutsPage.h"
#include "desktop/toolbars/ui/pages/ToolbarSetupPage.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/keys/Accelerator.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <functional>

using namespace pf::ui;

namespace {

struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

// The key a window system sends for an accelerator of the table.
Key keyOf(const Accelerator &a)
{
    Qt::KeyboardModifiers mods;
    if (a.fVirt & Accelerator::Control)
        mods |= Qt::ControlModifier;
    if (a.fVirt & Accelerator::Shift)
        mods |= Qt::ShiftModifier;
    if (a.fVirt & Accelerator::Alt)
        mods |= Qt::AltModifier;
    if (a.key >= 'A' && a.key <= 'Z')
        return { Qt::Key(Qt::Key_A + (a.key - 'A')), mods };
    switch (a.key) {
    case 0x25:
        return { Qt::Key_Left, mods };
    case 0x27:
        return { Qt::Key_Right, mods };
    case 0x24:
        return { Qt::Key_Home, mods };
    case 0x70:
        return { Qt::Key_F1, mods };
    case 0x74:
        return { Qt::Key_F5, mods };
    case 0x6B:
        return { Qt::Key_Plus, mods | Qt::KeypadModifier };
    case 0x6D:
        return { Qt::Key_Minus, mods | Qt::KeypadModifier };
    case 0x6A:
        return { Qt::Key_Asterisk, mods | Qt::KeypadModifier };
    default:
        ADD_FAILURE() << "no key for " << a.key;
        return { Qt::Key_unknown, mods };
    }
}

QString nameOf(const Accelerator &a)
{
    const Key k = keyOf(a);
    return QKeySequence(int(k.mods & ~Qt::KeypadModifier) | int(k.key)).toString()
        + ((k.mods & Qt::KeypadModifier) ? QStringLiteral(" (keypad)") : QString());
}

class ProgramKeys : public WholeProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // As the program's start: menus pop up as QMenus, the content's
        // windows (the Desktop Management window among them) are widgets.
        pf::ui::installMenuTracker();
        installContentUi();
        // Every question the program asks on its own is answered No.
        scope = std::make_unique<ModalResponderScope>(
            [this](const ModalRequest &r) { return answer ? answer(r) : 0; });
        DesktopAppEnvironment environment = quietEnvironment();
        environment.instanceChannel = QStringLiteral("-");
        environment.documentFactory = CDesktopManagerDocument::programFactory();
        app = std::make_unique<CDesktopApp>(QStringList {}, nullptr, environment);
        ASSERT_TRUE(app->InitInstance());
        frame = app->mainFrame();
        ASSERT_NE(frame, nullptr);
        auto *doc = dynamic_cast<CDesktopManagerDocument *>(app->document());
        ASSERT_NE(doc, nullptr);
        dm = doc->manager();
        // The commands the keys post to the frame are written down, not run.
        hooks = std::make_unique<HookedCommandUi>(dm->wiring().commandHooks());
        hooks->on.postCommand = [this](unsigned id, qintptr) {
            posted.push_back(id);
            if (QApplication::activePopupWidget())
                ++postedUnderPopup;
        };
        dm->wiring().setCommandHooks(hooks->hooks());
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }

    static std::span<const Accelerator> defaults()
    {
        return { CDesktopKeys::defaultShortcuts(), size_t(CDesktopKeys::defaultShortcutCount) };
    }

    // Sends every default shortcut to the window; lists those that did not
    // post their command exactly once (or, with `none`, posted anything).
    QStringList sendDefaults(QWindow *window, bool none = false)
    {
        QStringList wrong;
        for (const Accelerator &a : defaults()) {
            posted.clear();
            const Key k = keyOf(a);
            QTest::keyClick(window, k.key, k.mods);
            QCoreApplication::processEvents();
            const std::vector<unsigned> expected
                = none ? std::vector<unsigned> {} : std::vector<unsigned> { a.cmd };
            if (posted != expected) {
                QStringList ids;
                for (unsigned id : posted)
                    ids << QString::number(id);
                wrong << QStringLiteral("%1 -> [%2]").arg(nameOf(a), ids.join(QLatin1Char(' ')));
            }
        }
        return wrong;
    }

    // The test's answer to a dialog or box; 0 without one.
    ModalResponder answer;
    CZR_MainFrame *frame = nullptr;
    CZRO_DesktopManager *dm = nullptr;
    std::vector<unsigned> posted;
    int postedUnderPopup = 0;
    // Kept until the fixture goes, after the program (its TearDown).
    std::unique_ptr<HookedCommandUi> hooks;
};

} // namespace

TEST_F(ProgramKeys, TheProgramStartsWithTheDefaultTable)
{
    const std::vector<Accelerator> &table = dm->keys().hotkeys().shortcuts();
    ASSERT_EQ(table.size(), defaults().size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(table[i].cmd, defaults()[i].cmd);
}

TEST_F(ProgramKeys, EachDefaultRunsOnce_FocusInAPanel)
{
    IDesktopSplitter *splitter = dm->paneLayout().splitter();
    ASSERT_NE(splitter, nullptr);
    int cell = 0;
    while (cell < 4 && !splitter->PaneWindow(cell))
        ++cell;
    ASSERT_LT(cell, 4);
    ASSERT_TRUE(splitter->ActivatePane(cell));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(splitter->PaneWindow(cell)->isAncestorOf(focus) || focus == splitter->PaneWindow(cell));
    EXPECT_EQ(sendDefaults(frame->windowHandle()), QStringList {});
}

TEST_F(ProgramKeys, EachDefaultRunsOnce_InAFloatingBar)
{
    // Docking mode lets the bars float; one leaves the frame as Qt floats it.
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    ASSERT_NE(bars, nullptr);
    BarContainer *container = frame->bars()->container(CZRO_ToolbarManager::idCommandsBar);
    ASSERT_NE(container, nullptr);
    container->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    container->move(frame->geometry().bottomRight() + QPoint(20, 20));
    container->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(container));
    ASSERT_TRUE(container->isFloating());
    QApplication::setActiveWindow(container);
    ASSERT_NE(container->windowHandle(), frame->windowHandle());
    EXPECT_EQ(sendDefaults(container->windowHandle()), QStringList {});
}

TEST_F(ProgramKeys, EachDefaultRunsOnce_FocusInTheAddressBox)
{
    CCtrlXPAddressBarEdit *box = frame->bars()->addressEdit();
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(sendDefaults(frame->windowHandle()), QStringList {});
}

// The keys an edit box lives by stay the box's: they edit the text and run
// no command.
TEST_F(ProgramKeys, TheAddressBoxKeepsItsEditingKeys)
{
    CCtrlXPAddressBarEdit *box = frame->bars()->addressEdit();
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QWindow *window = frame->windowHandle();
    const auto send = [&](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(window, key, mods);
        QCoreApplication::processEvents();
    };
    posted.clear();
    box->clear();
    for (Qt::Key key : { Qt::Key_A, Qt::Key_B, Qt::Key_C })
        send(key);
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
    send(Qt::Key_Home);
    EXPECT_EQ(box->cursorPosition(), 0);
    send(Qt::Key_Delete);
    EXPECT_EQ(box->text(), QStringLiteral("bc"));
    send(Qt::Key_End);
    EXPECT_EQ(box->cursorPosition(), 2);
    send(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("bc"));
    send(Qt::Key_C, Qt::ControlModifier);
    send(Qt::Key_End);
    send(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("bcbc"));
    send(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("bc"));
    send(Qt::Key_A, Qt::ControlModifier);
    send(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QString());
    send(Qt::Key_Left, Qt::ShiftModifier);
    send(Qt::Key_Backspace);
    EXPECT_EQ(posted, std::vector<unsigned> {});
}

TEST_F(ProgramKeys, NoneRunsUnderAPopupMenuOfTheBars)
{
    BarContainer *menuBar = frame->bars()->container(CZRO_ToolbarManager::idMenuBar);
    ASSERT_NE(menuBar, nullptr);
    BarWidget *widget = menuBar->barWidget();
    const QPoint first = widget->mapFromGlobal(widget->globalButtonRect(0).center());
    QStringList wrong;
    for (const Accelerator &a : defaults()) {
        posted.clear();
        postedUnderPopup = 0;
        bool opened = false;
        // The first menu of the menu bar, opened by a click; the key goes to
        // the pop-up's window while it runs.
        QTimer::singleShot(0, [&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            opened = popup != nullptr;
            if (!popup)
                return;
            const Key k = keyOf(a);
            QTest::keyClick(popup->windowHandle(), k.key, k.mods);
            QCoreApplication::processEvents();
            if (QApplication::activePopupWidget() == popup)
                popup->close();
        });
        QTest::mouseClick(widget, Qt::LeftButton, {}, first);
        ASSERT_TRUE(opened);
        // Alt closes a menu first, as on Windows; the rest of the
        // combination is then the frame's.
        const bool alt = a.fVirt & Accelerator::Alt;
        if (postedUnderPopup || (!alt && !posted.empty()))
            wrong << nameOf(a);
    }
    EXPECT_EQ(wrong, QStringList {});
}

TEST_F(ProgramKeys, NoneRunsUnderTheToolbarManagersWindow)
{
    // The window runs modally with its own loop; the keys go to it and to
    // the frame under it.
    QStringList inDialog, inFrame;
    bool ran = false;
    answer = [&](const ModalRequest &r) {
        auto *dialog = qobject_cast<CCtrlTab2DDlg *>(r.dialog);
        if (!dialog || ran)
            return 0;
        ran = true;
        inDialog = sendDefaults(dialog->windowHandle(), true);
        inFrame = sendDefaults(frame->windowHandle(), true);
        return 0;
    };
    frame->OnCommand(32771, 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(inDialog, QStringList {});
    EXPECT_EQ(inFrame, QStringList {});
    // After the window the keys are the frame's again.
    answer = {};
    EXPECT_EQ(sendDefaults(frame->windowHandle()), QStringList {});
}

// Tools -> "Customize Toolbars...": Escape with the focus in the toolbar
// list (where the window opens) closes the window as it does elsewhere.
TEST_F(ProgramKeys, EscapeInTheToolbarListClosesTheToolbarManager)
{
    bool ran = false;
    bool focusInList = false;
    bool closed = false;
    answer = [&](const ModalRequest &r) {
        auto *dialog = qobject_cast<CCtrlTab2DDlg *>(r.dialog);
        if (!dialog || ran)
            return 0;
        ran = true;
        dialog->show();
        QApplication::setActiveWindow(dialog);
        if (auto *setup = dialog->findChild<CDP_Toolbars_Setup *>(); setup && setup->list()) {
            setup->list()->setFocus();
            focusInList = setup->focusInList();
            QTest::keyClick(setup->list(), Qt::Key_Escape);
            QApplication::processEvents();
            closed = !dialog->isVisible();
        }
        if (dialog->isVisible())
            dialog->reject();
        return dialog->result();
    };
    frame->OnCommand(ID_CUSTOMIZE_TOOLBARS, 0);
    answer = {};
    EXPECT_TRUE(ran);
    EXPECT_TRUE(focusInList);
    EXPECT_TRUE(closed);
}

TEST_F(ProgramKeys, KeysInTheShortcutManagersWindowAreItsOwn)
{
    frame->OnCommand(32779, 0);
    auto *window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
    ASSERT_NE(window, nullptr);
    CCtrlTab2DDlg *dialog = window->dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto *page = dialog->findChild<CShortcutsPage *>();
    ASSERT_NE(page, nullptr);
    auto *field = findControl<CShortcutKeyCtrl>(page, CShortcutsPage::idKeyField);
    ASSERT_NE(field, nullptr);
    QApplication::setActiveWindow(dialog);
    QTest::qWait(50); // the window's queued start
    ASSERT_TRUE(page->SelectCommand(32803));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    // A combination the table holds is typed into the key field.
    EXPECT_EQ(sendDefaults(dialog->windowHandle(), true), QStringList {});
    posted.clear();
    QTest::keyClick(dialog->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("Ctrl + S"));
    EXPECT_TRUE(posted.empty());
    window->Close();
}

namespace {

// The Shortcut Manager's window, open on its Shortcuts page.
struct ShortcutWindow
{
    CZR_ObjectManagerWindow *window = nullptr;
    CCtrlTab2DDlg *dialog = nullptr;
    CShortcutsPage *page = nullptr;
    CShortcutKeyCtrl *field = nullptr;

    bool open(CZR_MainFrame *frame, CZRO_DesktopManager *dm)
    {
        frame->OnCommand(32779, 0);
        window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
        dialog = window ? window->dialog() : nullptr;
        page = dialog ? dialog->findChild<CShortcutsPage *>() : nullptr;
        field = page ? findControl<CShortcutKeyCtrl>(page, CShortcutsPage::idKeyField) : nullptr;
        if (!field || !QTest::qWaitForWindowExposed(dialog))
            return false;
        QApplication::setActiveWindow(dialog);
        // The window's queued start, and the tree's selection settled (a
        // switch releases the pages, which keeps their changes).
        QTest::qWait(50);
        return vrtest::waitUntil([&] { return !window->selectionTimer()->isActive(); }, 1000);
    }
    // Types the combination into the key field and assigns it to the
    // command.
    bool assign(pf::u16 command, Qt::Key key, Qt::KeyboardModifiers mods)
    {
        if (!page->SelectCommand(command))
            return false;
        field->setFocus();
        QTest::keyClick(dialog->windowHandle(), key, mods);
        page->OnKickIdle();
        QAction *assign = page->findChild<QAction *>(QString::number(CShortcutsPage::idAssign));
        if (!assign || !assign->isEnabled())
            return false;
        assign->trigger();
        return page->HasChanges();
    }
    void click(int id) { findControl<QPushButton>(dialog, id)->click(); }
};

} // namespace

TEST_F(ProgramKeys, AnAssignedShortcutRunsAfterApplyOrOk_NotAfterTheWindowIsCancelled)
{
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    ShortcutWindow shortcuts;
    ASSERT_TRUE(shortcuts.open(frame, dm));
    ASSERT_TRUE(shortcuts.assign(32818, Qt::Key_Q, ctrlShift));
    shortcuts.click(CCtrlTab2DDlg::idApply);
    ASSERT_TRUE(shortcuts.assign(32818, Qt::Key_J, ctrlShift));
    // The window with its tree has no Cancel button: its close box cancels.
    ASSERT_FALSE(findControl<QPushButton>(shortcuts.dialog, CCtrlTab2DDlg::IDCANCEL)->isVisible());
    shortcuts.dialog->close();
    ASSERT_TRUE(vrtest::waitUntil([&] { return dm->GetObjectManager() == nullptr; }))
        << "the window has gone";

    QApplication::setActiveWindow(frame);
    auto run = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        posted.clear();
        QTest::keyClick(frame->windowHandle(), key, mods);
        return posted;
    };
    const std::vector<unsigned> back { 32818 };
    EXPECT_EQ(run(Qt::Key_Q, ctrlShift), back) << "applied";
    EXPECT_EQ(run(Qt::Key_J, ctrlShift), std::vector<unsigned> {}) << "cancelled";
    EXPECT_EQ(run(Qt::Key_B, Qt::ControlModifier), back) << "the old one stays";

    ASSERT_TRUE(shortcuts.open(frame, dm));
    ASSERT_TRUE(shortcuts.assign(32818, Qt::Key_K, ctrlShift));
    shortcuts.click(CCtrlTab2DDlg::IDOK);
    // OK closes the window (and applies).
    EXPECT_TRUE(vrtest::waitUntil([&] { return dm->GetObjectManager() == nullptr; }));
    QApplication::setActiveWindow(frame);
    EXPECT_EQ(run(Qt::Key_K, ctrlShift), back) << "OK applies";
    EXPECT_EQ(run(Qt::Key_J, ctrlShift), std::vector<unsigned> {});
}

TEST_F(ProgramKeys, TheShortcutManagersWindowHidesItsTabStripAndReopensOnTheTabLastShown)
{
    ShortcutWindow shortcuts;
    ASSERT_TRUE(shortcuts.open(frame, dm));
    CCtrlTab2DDlgCont *tabs = shortcuts.dialog->container();
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->isTabStripShown()) << "each row holds one page";
    auto *reserved = shortcuts.dialog->findChild<CAssignedShortcutsPage *>();
    ASSERT_NE(reserved, nullptr);
    int row = -1, tab = -1;
    shortcuts.dialog->GetActivePageIndex(&row, &tab);
    ASSERT_TRUE(tabs->SelectTab(row + 1, 0));
    EXPECT_EQ(shortcuts.dialog->GetActivePage(), reserved);
    EXPECT_FALSE(tabs->isTabStripShown());

    // Away to the desktop's own node and back.
    CZRO_BaseObject *manager = shortcuts.window->currentObject();
    shortcuts.window->SelectObject(dm, false);
    shortcuts.window->SwitchToSelection();
    ASSERT_EQ(shortcuts.window->currentObject(), dm);
    EXPECT_TRUE(tabs->isTabStripShown()) << "the other pages have their tabs";
    shortcuts.window->SelectObject(manager, false);
    shortcuts.window->SwitchToSelection();
    ASSERT_EQ(shortcuts.window->currentObject(), manager);
    EXPECT_NE(qobject_cast<CAssignedShortcutsPage *>(shortcuts.dialog->GetActivePage()), nullptr)
        << "the Reserved Shortcuts page again";
    EXPECT_FALSE(tabs->isTabStripShown());
    shortcuts.window->Close();
    CZRO_ShortcutManager::setRemembered(-1, -1);
}

TEST_F(ProgramKeys, CtrlZInTheShortcutManagersTreeUndoesWhatApplyDidNotTake)
{
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    ShortcutWindow shortcuts;
    ASSERT_TRUE(shortcuts.open(frame, dm));
    CHotkeyTable &table = dm->keys().hotkeys();
    constexpr pf::u8 ctrlShiftKey = Accelerator::VirtKey | Accelerator::Control | Accelerator::Shift;
    ASSERT_TRUE(shortcuts.assign(32818, Qt::Key_Q, ctrlShift));
    EXPECT_EQ(table.FindCommand(ctrlShiftKey, 'Q'), 32818);
    QPushButton *undo = findControl<QPushButton>(shortcuts.dialog, CCtrlTab2DDlg::idUndo);
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(shortcuts.dialog->IsModified());

    // The tree's menu offers the one item while there is something to undo.
    std::vector<pf::u32> flags;
    ContentUiHooks &ui = dm->managers().content().ui;
    const auto previous = ui.popupMenu;
    ui.popupMenu = [&](QWidget *, const Menu &menu, int, int) -> pf::u32 {
        for (int i = 0; i < menu.count(); ++i)
            flags.push_back(menu.itemAt(i)->flags & mf::GRAYED);
        return 0;
    };
    shortcuts.window->editor()->ShowContextMenu(shortcuts.window->tree(), QPoint(10, 10));
    EXPECT_EQ(flags, std::vector<pf::u32> { 0 });

    shortcuts.window->tree()->setFocus();
    QTest::keyClick(shortcuts.dialog->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table.FindCommand(ctrlShiftKey, 'Q'), 0) << "undone";
    EXPECT_FALSE(shortcuts.dialog->IsModified());
    EXPECT_FALSE(undo->isEnabled());
    flags.clear();
    shortcuts.window->editor()->ShowContextMenu(shortcuts.window->tree(), QPoint(10, 10));
    EXPECT_EQ(flags, std::vector<pf::u32> { mf::GRAYED }) << "nothing left to undo";
    ui.popupMenu = previous;
    shortcuts.window->Close();
}

// The Shortcut Manager's window in the program and the frame with a shell
// view's own menu on its menu bar, for looking at them (only when
// VR_SHOT_DIR names a folder).
TEST_F(ProgramKeys, Pictures_WhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOT_DIR not set";
    ShortcutWindow shortcuts;
    ASSERT_TRUE(shortcuts.open(frame, dm));
    ASSERT_TRUE(shortcuts.page->SelectCommand(32803));
    shortcuts.dialog->grab().save(folder + QStringLiteral("/program-shortcut-manager.png"));
    shortcuts.window->Close();

    Menu shared;
    int widths[6] = {};
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    ASSERT_EQ(bars->InsertMenus(&shared, widths), pf::S_OK);
    auto own = std::make_unique<Menu>();
    own->append(mf::STRING, 0x7001, QStringLiteral("Extract &All"));
    shared.insert(3, mf::POPUP, 0, QStringLiteral("&Archive"), std::move(own));
    QObject window;
    bars->SetMenu(&shared, &window, nullptr);
    QTest::qWait(50); // the menu bar laid out and painted before the grab: nothing signals it
    frame->grab().save(folder + QStringLiteral("/program-merged-menu.png"));
    bars->RemoveMenus(&shared);
}

namespace {

// A shell view's side of the merged menus: its one command is written down.
class MergingView final : public pf::shell::IViewCommands
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **) override { return pf::E_NOINTERFACE; }
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult execCommand(pf::u32 id) override
    {
        run.push_back(id);
        return pf::S_OK;
    }
    bool isCommandEnabled(pf::u32) override { return true; }
    bool isCommandChecked(pf::u32) override { return false; }
    std::vector<pf::u32> run;
};

} // namespace

TEST_F(ProgramKeys, AShellViewsOwnMenuOpensFromTheMenuBarAndItsItemRunsInTheView)
{
    // As a panel's shell view merges: through the program's host.
    const ShellMenuHost &host = ShellMenuHost::instance();
    ASSERT_TRUE(host.insertMenus && host.setMenu && host.removeMenus);
    Menu shared;
    int widths[6] = {};
    ASSERT_EQ(host.insertMenus(&shared, widths), pf::S_OK);
    auto own = std::make_unique<Menu>();
    own->append(mf::STRING, 0x7001, QStringLiteral("Extract &All"));
    shared.insert(3, mf::POPUP, 0, QStringLiteral("&Archive"), std::move(own));
    QObject window;
    MergingView view;
    ASSERT_EQ(host.setMenu(&shared, &window, &view), pf::S_OK);

    BarContainer *menuBar = frame->bars()->container(CZRO_ToolbarManager::idMenuBar);
    ASSERT_NE(menuBar, nullptr);
    BarWidget *widget = menuBar->barWidget();
    pf::ui::ToolBar *model = widget->model();
    int last = model->GetCount() - 1;
    if (model->GetButton(last) == model->customizeButton())
        --last;
    ASSERT_EQ(model->GetButton(last)->m_text, QStringLiteral("&Archive"));
    // Room for the whole menu bar: a menu past its end would be hidden.
    frame->resize(1600, frame->height());
    QApplication::processEvents();
    ASSERT_TRUE(model->overflowButtons().empty());
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup)
            return;
        for (QAction *action : popup->actions())
            texts << action->text();
        if (!popup->actions().isEmpty())
            popup->actions().first()->trigger();
        popup->close();
    });
    QTest::mouseClick(
        widget, Qt::LeftButton, {}, widget->mapFromGlobal(widget->globalButtonRect(last).center()));
    EXPECT_EQ(texts, QStringList { QStringLiteral("Extract &All") });
    EXPECT_EQ(view.run, std::vector<pf::u32> { 0x7001 });
    EXPECT_TRUE(posted.empty()) << "not the frame's";

    host.setMenu(nullptr, nullptr, nullptr);
    host.removeMenus(&shared);
    EXPECT_NE(model->GetButton(model->GetCount() - 1)->m_text, QStringLiteral("&Archive"));
}

// The program's notices with a "Don't show" box: an information with OK
// alone; ticking the box answers that the notice is not to come again.
TEST_F(ProgramKeys, NoticesWithADontShowBoxSayWhenTheBoxWasTicked)
{
    IPanelCommandHost *host = dm->panelSide().commandHost();
    ASSERT_TRUE(host);
    for (const bool tick : { false, true }) {
        QString shown;
        bool hasNo = true;
        answer = [&](const ModalRequest &r) {
            auto *dialog = dynamic_cast<CDlgMessageDontShow *>(r.dialog);
            if (!dialog)
                return 0;
            shown = dialog->m_strMessage;
            auto *no = dialog->findChild<QPushButton *>(QStringLiteral("1324"));
            hasNo = no && !no->isHidden();
            auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("1323"));
            EXPECT_TRUE(box && !box->isHidden());
            if (box)
                box->setChecked(tick);
            dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
            return dialog->result();
        };
        EXPECT_EQ(host->showDontShowMessage(0, QStringLiteral("Nothing to filter here.")), !tick);
        EXPECT_EQ(shown, QStringLiteral("Nothing to filter here."));
        EXPECT_FALSE(hasNo) << "an information has OK alone";
    }
    answer = nullptr;
}

namespace {

// The Desktop Management window once it shows a page; null when none comes.
CCtrlTab2DDlg *shownPagesWindow()
{
    CCtrlTab2DDlg *window = nullptr;
    vrtest::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<CCtrlTab2DDlg *>(w); d && d->isVisible() && d->GetActivePage())
                window = d;
        return window != nullptr;
    });
    return window;
}

} // namespace

// "New Filter...": the window opens on the new filter with OK and Cancel;
// the name typed there is the filter's name after OK, and with "Synchronize
// Caption with Name" ticked the caption follows it. Cancel drops a typed
// name.
TEST_F(ProgramKeys, ANewFiltersTypedNameAndCaptionAreKept)
{
    CZRO_FilterManager *filters = dm->managers().filterManager();
    ASSERT_NE(filters, nullptr);
    const size_t before = filters->filterList()->children().size();
    dm->OnCommand(ID_NEW_FILTER, 0);
    CCtrlTab2DDlg *window = shownPagesWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(filters->filterList()->children().size(), before + 1);
    // The desktop refuses its commands while the window is open: the main
    // toolbar's command buttons are drawn disabled.
    ToolBar *commands = frame->bars()->container(CZRO_ToolbarManager::idCommandsBar)->model();
    ASSERT_NE(commands, nullptr);
    const auto enabledCommandButtons = [&] {
        int n = 0;
        for (int i = 0; i < commands->GetCount(); ++i) {
            const ToolbarButton *b = commands->GetButton(i);
            if (!b->IsSeparator() && b->m_id >= 0x8000 && b->m_id != ToolbarButton::noCommand
                && b != commands->customizeButton() && !(b->m_style & pf::ui::buttonstyle::disabled))
                ++n;
        }
        return n;
    };
    EXPECT_TRUE(vrtest::waitUntil([&] { return enabledCommandButtons() == 0; })) << enabledCommandButtons();
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Create New Filter")))
        << window->windowTitle().toStdString();
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("2"));
    ASSERT_NE(cancel, nullptr) << "a window that creates something can be cancelled";
    EXPECT_TRUE(cancel->isVisible());
    auto *name = window->findChild<QLineEdit *>(QStringLiteral("4001"));
    auto *sync = window->findChild<QCheckBox *>(QStringLiteral("4005"));
    ASSERT_TRUE(name && sync);
    sync->setChecked(true);
    // Typed while another window is the active one (the window manager's
    // focus follows the mouse): the field never has the focus.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Pictures"));
    auto *ok = window->findChild<QPushButton *>(QStringLiteral("1"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !window->isVisible(); }));
    const CZRO_BaseObject *made = filters->filterList()->children().back();
    EXPECT_EQ(made->GetName(), QStringLiteral("Pictures"));
    EXPECT_EQ(made->caption(), QStringLiteral("Pictures"));
    EXPECT_TRUE(vrtest::waitUntil([&] { return enabledCommandButtons() > 0; })) << "and come back after";

    dm->OnCommand(ID_NEW_FILTER, 0);
    window = shownPagesWindow();
    ASSERT_NE(window, nullptr);
    name = window->findChild<QLineEdit *>(QStringLiteral("4001"));
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Dropped"));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("2")), Qt::LeftButton);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(filters->filterList()->children().size(), before + 1) << "the cancelled filter is gone";
    EXPECT_EQ(filters->filterList()->children().back()->GetName(), QStringLiteral("Pictures"));
}

// The commands that make an object and show it in the window: whatever ends
// the window but OK (its Cancel, Escape, the close box) leaves no object
// behind, however often.
TEST_F(ProgramKeys, ACancelledNewStateSkinOrFilterLeavesNothing)
{
    const struct
    {
        unsigned command;
        const char *title;
        std::function<const CZRO_BaseObject *()> list;
    } rows[] = {
        { ID_NEW_STATE, "Create New State", [this] { return dm->managers().stateManager(); } },
        { ID_NEW_SKIN, "Create New Skin", [this] { return dm->managers().skinManager(); } },
        { ID_NEW_FILTER, "Create New Filter",
            [this] { return dm->managers().filterManager()->filterList(); } },
    };
    const std::function<void(CCtrlTab2DDlg *)> endings[] = {
        [](CCtrlTab2DDlg *w) {
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("2")), Qt::LeftButton);
        },
        [](CCtrlTab2DDlg *w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape); },
        [](CCtrlTab2DDlg *w) { w->close(); },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        ASSERT_NE(row.list(), nullptr);
        const size_t before = row.list()->children().size();
        for (const auto &end : endings) {
            dm->OnCommand(row.command, 0);
            CCtrlTab2DDlg *window = shownPagesWindow();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->windowTitle().contains(QLatin1String(row.title)))
                << window->windowTitle().toStdString();
            ASSERT_EQ(row.list()->children().size(), before + 1);
            auto *cancel = window->findChild<QPushButton *>(QStringLiteral("2"));
            ASSERT_TRUE(cancel && cancel->isVisible()) << "a window that creates something has Cancel";
            end(window);
            ASSERT_TRUE(vrtest::waitUntil([&] { return !window->isVisible(); }));
            EXPECT_EQ(row.list()->children().size(), before);
        }
    }
}

// A manager whose pages are one list (the Skin Manager, the filter lists)
// shows neither strip of tabs: there is no other page to choose.
TEST_F(ProgramKeys, AManagerOfOneListShowsNoStripOfTabs)
{
    for (unsigned command : { unsigned(ID_SKIN_MANAGER), unsigned(ID_CUSTOMIZE_FILTERS) }) {
        SCOPED_TRACE(command);
        dm->OnCommand(command, 0);
        CCtrlTab2DDlg *window = shownPagesWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->container()->isRowStripShown());
        EXPECT_FALSE(window->container()->isTabStripShown());
        window->reject();
        ASSERT_TRUE(vrtest::waitUntil([&] { return !window->isVisible(); }));
    }
}
