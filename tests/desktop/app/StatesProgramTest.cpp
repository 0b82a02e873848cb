// States on the real program: a state taken from the live main window puts
// it back, Back in the history returns to the change, and the state with
// its shortcut survives a save and a reopen of the desktop file, whose
// "ZR States" stream python3-olefile finds whole.

#include "tests/support/GTestQt.h"
#include "tests/support/HookedCommandUi.h"

#include "tests/desktop/app/SavedStreams.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "commands/CommandIds.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlSplitter.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/manager/DesktopStateBridge.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelTabs.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/states/ui/StatePages.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "desktop/toolbars/ui/ShortcutKeyCtrl.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "desktop/web/ZR_RasManager.h"
#include "desktop/web/ui/QXHToolbarRASConnectButton.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ui/BarWidget.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"
#include "tests/support/MenuCatcher.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace pf::ui;

namespace {

// Stands in for the user at every modal request. A message box that offers Yes and No gets IDYES
// and any other box IDOK. A request of the Dialog kind is not accepted: a MessageDialogBase is
// answered with its No button's id and any other dialog is rejected. A test that needs a program
// dialog confirmed has to install a responder of its own.
int answerYes(const ModalRequest &r)
{
    // The dialog kind is settled first, because its results belong to the dialog class and not to
    // the message box ids. The cast tells the program's own question dialogs from the rest, as
    // those answer with ids such as IDC_NO and a plain dialog with Rejected.
    if (r.kind == ModalRequest::Kind::Dialog)
        return dynamic_cast<MessageDialogBase *>(r.dialog) ? MessageDialogBase::IDC_NO
                                                           : int(QDialog::Rejected);
    // The mask strips the icon and default button bits, so a Yes/No box is recognised whatever
    // icon it carries. With the Win32 values, MB_YESNO with a question icon is 0x24, and 0x24 &
    // 0x0F leaves 4, which is MB_YESNO.
    return (r.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

// States refer to cabinets, drawers and sections by GUID, so the objects addCabinet builds are
// given one here. The tests later compare these values with what a state captured.
CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

// Builds a cabinet with two drawers and the given number of sections in each, and adds it after
// the cabinets already there. Names count from 1 while GetChildAt counts from 0: "Work section
// 2.1" is GetChildAt(1)->GetChildAt(0). The cabinet goes to the cabinet manager, so the returned
// pointer is only borrowed and callers do not delete it.
CZRO_Cabinet *addCabinet(CZRO_DesktopManager *dm, const QString &name, int sections = 1)
{
    auto *cabinet = new CZRO_Cabinet;
    cabinet->setObjectGuid(newGuid());
    cabinet->SetName(name, true);
    for (int d = 0; d < 2; ++d) {
        // The parent passed to the constructor is what ties a drawer to its cabinet, and below a
        // section to its drawer. No AddChild follows for them, yet the tests reach them through
        // GetChildAt.
        auto *drawer = new CZRO_Drawer(cabinet);
        drawer->setObjectGuid(newGuid());
        drawer->SetName(QStringLiteral("%1 drawer %2").arg(name).arg(d + 1), true);
        for (int t = 0; t < sections; ++t) {
            auto *section = new CZRO_Section(drawer);
            section->setObjectGuid(newGuid());
            section->SetName(QStringLiteral("%1 section %2.%3").arg(name).arg(d + 1).arg(t + 1), true);
        }
    }
    // The cabinet is added once it is complete, with its GUIDs, names and sections in place, so
    // the manager takes in a finished tree in one step. Cabinets therefore stand in the order of
    // the addCabinet calls.
    dm->GetCabinetManager()->AddChild(cabinet, INSERT_LAST);
    return cabinet;
}

// Starts no program by itself, so a test can run two programs one after the other over the same
// m_dir, the first to save a desktop file and the second to reopen it. Fixtures that need one
// running program derive from this class and keep it as a member.
class StatesProgram : public ProgramFixture
{
protected:
    // The factory makes the program create CDesktopManagerDocument objects. The tests cast
    // app.document() to that class to reach the Desktop Manager, so an environment without this
    // factory would not serve them.
    static DesktopAppEnvironment environment()
    {
        DesktopAppEnvironment env = quietEnvironment();
        env.documentFactory = CDesktopManagerDocument::programFactory();
        return env;
    }
    // The program started on its new desktop: the Desktop Manager (null when the start failed).
    static CZRO_DesktopManager *started(CDesktopApp &app)
    {
        // A failed start and a document of another class both end in null, so a caller needs one
        // check. The manager is reached through the program's document, so the pointer must not be
        // used after the program has gone.
        if (!app.InitInstance())
            return nullptr;
        auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
        return doc ? doc->manager() : nullptr;
    }
};

} // namespace

// Two programs run in turn. The first lives in an inner block, so it is closed and destroyed
// before the second starts, and only the file path, the command id and the serialised bytes cross
// from one to the other. What the second finds must therefore have come from the file.
TEST_F(StatesProgram, AStatePutsTheWindowBackAndSurvivesASave)
{
    // Declared ahead of the program, so it is destroyed after it and still answers questions asked
    // while the program closes.
    ModalResponderScope answers(answerYes);
    const QString file = m_dir.file(QStringLiteral("States.zrd"));
    pf::u16 command = 0;
    QByteArray stored;
    {
        CDesktopApp app({}, {}, environment());
        ASSERT_TRUE(app.InitInstance());
        auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
        ASSERT_NE(doc, nullptr);
        CZRO_DesktopManager *dm = doc->manager();
        CZR_MainFrame *frame = app.mainFrame();
        ASSERT_NE(frame, nullptr);
        frame->showNormal();
        frame->setGeometry(40, 50, 1000, 700);
        // A window manager may move the window by its frame: what the window
        // reports after the move counts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry().size() == QSize(1000, 700); }));
        QTest::qWait(50); // a window manager's later move by the frame: nothing signals it
        const QRect wide = frame->geometry();
        // The status bar is shown before the capture, so the state holds it as visible. It is
        // hidden later, and only an apply that really restores it makes the check after the
        // command pass.
        frame->statusBar()->setVisible(true);
        QCoreApplication::processEvents();

        CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
        ASSERT_NE(state, nullptr);
        state->SetName(QStringLiteral("Wide"), true);
        state->options().main[stateoption::toolbarVisibility] = 1;
        ASSERT_TRUE(state->Capture());
        EXPECT_EQ(state->snapshot().windowRect, wide);
        ASSERT_TRUE(state->hasCommand());
        // The command id is the handle of the state in this test. It selects the state through
        // OnStateCommand, and after the reopen FindStateByCommand has to find the same state by
        // it, so the id must survive the save.
        command = state->GetCommandId();
        ASSERT_TRUE(state->AssignShortcut(0x0D, 'W')); // Ctrl+Shift+W
        EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));

        // Size, position and status bar all move away from what was captured. The comparison with
        // the live desktop was true just before and must now be false, which shows that it follows
        // the window and does not simply agree.
        frame->setGeometry(10, 10, 1150, 780);
        frame->statusBar()->setVisible(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry().size() == QSize(1150, 780); }));
        QTest::qWait(50); // a window manager's later move by the frame: nothing signals it
        // Read back from the window, not taken from the numbers asked for, because this rectangle
        // is what Back must restore further down and a window manager may have shifted it.
        const QRect other = frame->geometry();
        EXPECT_FALSE(state->EqualsLiveDesktop(nullptr));

        ASSERT_TRUE(dm->OnStateCommand(command));
        // The geometry is polled because the window system can deliver the new size and position
        // after the command has returned. The updatesEnabled check below catches an apply that
        // leaves painting switched off.
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == wide; }));
        EXPECT_TRUE(frame->statusBar()->isVisible());
        EXPECT_TRUE(frame->updatesEnabled());
        EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));

        // The history knows the state was selected; Back returns to the
        // desktop before it, Forward to the state again.
        CZRO_StateHistory *history = dm->managers().stateHistory();
        // This is an ASSERT because the next line dereferences the second entry of the list, which
        // exists only when there are at least two.
        ASSERT_GE(history->entryCount(), 2);
        EXPECT_EQ(std::next(history->entries().begin())->text, QStringLiteral("State \"Wide\" selected"));
        pf::ui::ToolBar *menu = dm->managers().toolbarManager()->barSet().barById(59398);
        // A missing bar counts as hidden, both here and in the comparisons below, so they hold
        // without a null dereference. What is checked is that walking the history leaves the menu
        // bar's visibility as it was.
        const bool menuShown = menu && menu->isVisible();
        // 32818 is the Back command and 32819 is Forward. Back must reach the geometry the window
        // had before the state was selected, and Forward the geometry of the state.
        ASSERT_TRUE(dm->OnStateCommand(32818));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == other; }));
        EXPECT_EQ(menu && menu->isVisible(), menuShown);
        ASSERT_TRUE(dm->OnStateCommand(32819));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == wide; }));
        EXPECT_EQ(menu && menu->isVisible(), menuShown);

        // Two states and an option set are what the file keeps.
        ASSERT_NE(dm->managers().stateManager()->NewState(INSERT_LAST, nullptr), nullptr);
        dm->managers().stateManager()->optionSets().resize(1);
        dm->managers().stateManager()->optionSets()[0].name = QStringLiteral("Bars only");
        // The state manager is serialised into memory just before the save, with no change in
        // between. The stream in the file is expected to hold exactly these bytes, so the
        // comparison covers every field the manager writes without naming any of them.
        pf::MemFile memory;
        {
            pf::Archive ar(&memory, pf::Archive::store);
            dm->managers().stateManager()->Serialize(ar);
            // The archive is closed before Detach takes the buffer, so that it has finished
            // writing by then.
            ar.Close();
        }
        stored = memory.Detach();
        ASSERT_TRUE(app.SaveDesktopFile(file, true, false));
        app.CloseDesktop(true);
    }
    const auto [version, part] = savedStream(file, QStringLiteral("ZR States"));
    EXPECT_EQ(version, QStringLiteral("Desktop States Ver.2.3"));
    // Both sides are turned into hex so that a mismatch prints as readable text. Each byte becomes
    // two digits, so equal strings still mean equal bytes.
    EXPECT_EQ(part.toHex(), stored.toHex());
    // Compressed and summed as every stream; its content the reopen reads.
    EXPECT_EQ(oleStreamCheck(file, QStringLiteral("ZR States")), QByteArray("sum ok"));

    CDesktopApp app({}, {}, environment());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(app.OpenDesktopFile(file, false, false, true, false));
    // Fetched after OpenDesktopFile, so that it is the document of the opened file and not the new
    // desktop that InitInstance started with.
    auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
    CZRO_StateManager *states = doc->manager()->managers().stateManager();
    CZRO_DesktopState *back = states->FindStateByCommand(command);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), QStringLiteral("Wide"));
    // The two are "Wide" and the unnamed state added just before the save.
    EXPECT_EQ(states->stateCount(), 2);
    ASSERT_EQ(states->optionSets().size(), 1u);
    EXPECT_EQ(states->optionSets()[0].name, QStringLiteral("Bars only"));
    // Only the size is compared with fixed numbers. The position may have been shifted by the
    // window manager before the capture, so (40, 50) cannot be relied on here.
    EXPECT_EQ(back->snapshot().windowRect.size(), QSize(1000, 700));
    EXPECT_EQ(back->GetShortcutText(), QStringLiteral("Ctrl + Shift + W"));
    app.CloseDesktop(true);
}

// With VR_SHOTS set (under a window manager): the real window after a state
// was selected, with the Back drop-down open.
TEST_F(StatesProgram, Shots)
{
    // The variable is both the switch and the target directory. When it is unset or empty the test
    // reports itself as skipped, so an ordinary run needs no real screen to photograph.
    const QByteArray shots = qgetenv("VR_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "VR_SHOTS not set";
    ModalResponderScope answers(answerYes);
    CDesktopApp app({}, {}, environment());
    ASSERT_TRUE(app.InitInstance());
    auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
    CZRO_DesktopManager *dm = doc->manager();
    CZR_MainFrame *frame = app.mainFrame();
    frame->showNormal();
    frame->setGeometry(40, 40, 1000, 700);
    QTest::qWait(500); // placed and painted by the window manager for the shot
    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    state->SetName(QStringLiteral("Mail & News"), true);
    state->options().main[stateoption::toolbarVisibility] = 1;
    state->Capture();
    frame->statusBar()->setVisible(false);
    // The execution box while the state is applied: the shot is taken inside
    // the apply's own pause, in front of the window being put back.
    bool boxShown = false;
    // Armed before OnStateCommand, because that call comes back only after the apply and the box
    // would be gone by then. The flag is captured by reference and collects over the top-level
    // windows, so one visible window named 467 is enough.
    QTimer::singleShot(150, [shots, &boxShown] {
        for (QWidget *w : QApplication::topLevelWidgets())
            boxShown = boxShown || (w->isVisible() && w->objectName() == QLatin1String("467"));
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/state-execution.png"));
    });
    ASSERT_TRUE(dm->OnStateCommand(state->GetCommandId()));
    EXPECT_TRUE(boxShown);
    QTest::qWait(300); // the restored window painted for the shot
    pf::ui::Menu entries;
    dm->managers().stateHistory()->FillHistoryMenu(&entries, true);
    pf::ui::installMenuTracker();
    // trackPopupMenu does not return while the menu is open, so the picture has to be taken from a
    // timer set beforehand. The same timer closes the popup, and without that the test would wait
    // there for a user.
    QTimer::singleShot(800, [shots] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/history-back.png"));
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    const QPoint at = frame->mapToGlobal(QPoint(20, 60));
    pf::ui::trackPopupMenu(entries, pf::ui::tpm::RETURNCMD, at.x(), at.y(), frame);
    pf::ui::Menu states;
    dm->managers().stateManager()->FillStatesMenu(&states, 32996, 33123, true, 0);
    // Needed again for the second menu, since the first timer fires once. It is set right before
    // the call that opens the menu, so the 800 ms count from about the moment the popup appears.
    QTimer::singleShot(800, [shots] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/states-menu.png"));
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    pf::ui::trackPopupMenu(states, pf::ui::tpm::RETURNCMD, at.x(), at.y(), frame);
    app.CloseDesktop(true);
}

// A section copied with its GUID: the state finds the last one of the GUID,
// as the panel's own lookup does.
TEST_F(StatesProgram, AStateSelectsTheLastSectionOfItsGuid)
{
    ModalResponderScope answers(answerYes);
    CDesktopApp app({}, {}, environment());
    CZRO_DesktopManager *dm = started(app);
    ASSERT_NE(dm, nullptr);
    CZRO_Cabinet *cabinet = addCabinet(dm, QStringLiteral("Work"), 3);
    CZRO_BaseObject *drawer = cabinet->GetChildAt(0);
    for (int t = 0; t < 3; ++t)
        static_cast<CZRO_Section *>(drawer->GetChildAt(t))
            ->SetWebLink(QStringLiteral("https://example.org/%1").arg(t), {}, {}, CGuid(), true);
    // The third section now shares the first one's GUID, so a lookup by GUID has two candidates in
    // this drawer, at tabs 0 and 2.
    drawer->GetChildAt(2)->setObjectGuid(drawer->GetChildAt(0)->objectGuid());
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_TRUE(panel->ShowCabinet(cabinet, 0, 0));
    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    ASSERT_TRUE(state && state->Capture());
    // Moves the panel to the section in the middle, which has a GUID of its own. The apply then
    // has to select something, and neither candidate is already current.
    ASSERT_TRUE(panel->SelectTab(0, 1, true, true));
    ASSERT_TRUE(dm->OnStateCommand(state->GetCommandId()));
    EXPECT_EQ(panel->treeTabs()->CurRow(), 0);
    // The state was captured on tab 0, but its GUID is found at tabs 0 and 2 and the last one
    // wins, so the panel ends on tab 2.
    EXPECT_EQ(panel->treeTabs()->CurTab(), 2);
    app.CloseDesktop(true);
}

// The bars' layout kept in a state belongs to the bar style it was taken in:
// in the other style it is refused ("Toolbar Positions" invalid), and valid
// again once the bars are back in their style.
TEST_F(StatesProgram, ABarLayoutTakenInTheOtherBarStyleIsRefused)
{
    ModalResponderScope answers(answerYes);
    CDesktopApp app({}, {}, environment());
    CZRO_DesktopManager *dm = started(app);
    ASSERT_NE(dm, nullptr);
    CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
    // The test rests on starting in the rebar style: the first state must carry the rebar layout
    // version for the refusals below to mean anything.
    ASSERT_TRUE(bars->barSet().isRebarActive());
    // A state that holds the bars' layout, taken now.
    const auto layoutState = [dm] {
        CZRO_DesktopState *s = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
        if (s) {
            s->options().main[stateoption::toolbarLayout] = 1;
            // EXPECT is used because an ASSERT expands to a plain return, which does not compile
            // in a lambda that returns a pointer.
            EXPECT_TRUE(s->Capture());
        }
        return s;
    };
    CZRO_DesktopState *state = layoutState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->snapshot().toolbarLayoutVersion, CDesktopStateBridge::rebarLayoutVersion);
    EXPECT_TRUE(state->CheckComponents().toolbar);

    // The flag alone rebuilds nothing. CreateBars has to follow it to make the bars in the new
    // style, and 1 is its success value here.
    bars->m_bUseReBar = false;
    ASSERT_EQ(bars->CreateBars(), 1);
    EXPECT_FALSE(state->CheckComponents().toolbar);
    // A state taken now carries the docking style and is refused under the rebar.
    CZRO_DesktopState *docked = layoutState();
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(docked->snapshot().toolbarLayoutVersion, CDesktopStateBridge::dockingLayoutVersion);
    EXPECT_TRUE(docked->CheckComponents().toolbar);

    // Back in the rebar style the two answers trade places: the first state's layout is valid
    // again and the docked one is refused. Neither state was captured anew, so the verdict follows
    // the current bar style and is not fixed at capture.
    bars->m_bUseReBar = true;
    ASSERT_EQ(bars->CreateBars(), 1);
    EXPECT_TRUE(state->CheckComponents().toolbar);
    EXPECT_FALSE(docked->CheckComponents().toolbar);
    app.CloseDesktop(true);
}

// Three cabinets: a state puts back the cabinet and a bar after both
// changed; three selections and Back twice reach the first, and Forward
// lists both.
TEST_F(StatesProgram, CabinetsAndBarsComeBackAndBackWalksTheSelections)
{
    ModalResponderScope answers(answerYes);
    CDesktopApp app({}, {}, environment());
    ASSERT_TRUE(app.InitInstance());
    auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
    CZRO_DesktopManager *dm = doc->manager();
    CZRO_Cabinet *cabinets[3] = { addCabinet(dm, QStringLiteral("Work")),
        addCabinet(dm, QStringLiteral("Home")), addCabinet(dm, QStringLiteral("Music")) };
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ShowCabinet(cabinets[0], 0, 0));
    QCoreApplication::processEvents();
    pf::ui::ToolBar *bar = dm->managers().toolbarManager()->barSet().barById(59452); // the Views bar
    ASSERT_NE(bar, nullptr);
    // The test does not assume how the bar starts. It flips whatever it finds and expects that
    // starting value back, so a change of the default layout does not break it.
    const bool barShown = bar->isVisible();

    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    ASSERT_NE(state, nullptr);
    state->options().main[stateoption::toolbarVisibility] = 1;
    ASSERT_TRUE(state->Capture());
    // Both the cabinet and the bar change between the capture and the command, so one apply has to
    // restore the two together.
    ASSERT_TRUE(panel->ShowCabinet(cabinets[2], 0, 0));
    dm->managers().toolbarManager()->barSet().setBarVisible(bar, !barShown);
    QCoreApplication::processEvents();
    ASSERT_EQ(panel->cabinet(), cabinets[2]);
    EXPECT_FALSE(state->EqualsLiveDesktop(nullptr));
    ASSERT_TRUE(dm->OnStateCommand(state->GetCommandId()));
    EXPECT_EQ(panel->cabinet(), cabinets[0]);
    EXPECT_EQ(bar->isVisible(), barShown);

    // The state has just put "Work" back, so selecting "Work" first in the loop would change
    // nothing. Moving to "Music" before the history restarts makes all three selections real
    // changes: Music to Work, Work to Home, Home to Music.
    ASSERT_TRUE(panel->ShowCabinet(cabinets[2], 0, 0));
    dm->RestartHistory();
    for (CZRO_Cabinet *cabinet : cabinets) {
        ASSERT_TRUE(panel->ShowCabinet(cabinet, 0, 0));
        // Events run after each selection, so that work queued by one cabinet is done before the
        // next is shown and the selections do not run together.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(panel->cabinet(), cabinets[2]);
    // The first Back goes from "Music" to "Home", the second to "Work". Forward then lists the two
    // steps that were undone, the nearest first, so "Home" stands above "Music".
    ASSERT_TRUE(dm->OnStateCommand(32818));
    ASSERT_TRUE(dm->OnStateCommand(32818));
    EXPECT_EQ(panel->cabinet(), cabinets[0]);
    pf::ui::Menu forward;
    dm->managers().stateHistory()->FillHistoryMenu(&forward, false);
    ASSERT_EQ(forward.count(), 2);
    EXPECT_EQ(forward.itemAt(0)->text, QStringLiteral("Panel 1 - Cabinet \"Home\" selected"));
    EXPECT_EQ(forward.itemAt(1)->text, QStringLiteral("Panel 1 - Cabinet \"Music\" selected"));
    app.CloseDesktop(true);
}

namespace {

// The real desktop with three cabinets; the first one's second drawer has a
// section that links a folder of the disk.
class StatesOnTheDesktop : public StatesProgram
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the folder tree is made in m_dir. The folders have
        // to exist before a section is linked to them.
        StatesProgram::SetUp();
        tree = m_dir.file(QStringLiteral("Files"));
        for (const char *d : { "Documents", "Music" })
            QDir().mkpath(tree + QLatin1Char('/') + QString::fromLatin1(d));
        app = std::make_unique<CDesktopApp>(QStringList {}, nullptr, environment());
        ASSERT_TRUE(app->InitInstance());
        auto *doc = dynamic_cast<CDesktopManagerDocument *>(app->document());
        ASSERT_NE(doc, nullptr);
        dm = doc->manager();
        frame = app->mainFrame();
        ASSERT_NE(frame, nullptr);
        cabinets = { addCabinet(dm, QStringLiteral("Work"), 2), addCabinet(dm, QStringLiteral("Home"), 2),
            addCabinet(dm, QStringLiteral("Music"), 2) };
        // The second section of the second drawer of "Work", renamed "Files". Tests show it with
        // ShowCabinet(cabinets[0], 1, 1), and the views dialog lists it under this name.
        auto *files = static_cast<CZRO_Section *>(cabinets[0]->GetChildAt(1)->GetChildAt(1));
        files->SetName(QStringLiteral("Files"), true);
        const pf::shell::IdList list = pf::shell::listFromPath(QFile::encodeName(tree));
        ASSERT_TRUE(files->SetLinkFromPidl(list.data(), false));
        frame->showNormal();
        frame->setGeometry(40, 50, 1000, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry().size() == QSize(1000, 700); }));
        // The default bars come once the event loop runs.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dm->managers().toolbarManager()->barSet().barById(59452) != nullptr; }));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when a fatal check stopped SetUp, so the program may not
        // exist yet. It is closed and destroyed before the base class tears down.
        if (app)
            app->CloseDesktop(true);
        app.reset();
        StatesProgram::TearDown();
    }

    // The panel's list shows that folder of the linked section.
    static bool showsFolder(CZR_PanelApp *panel, const QString &folder)
    {
        // Navigation finishes some time after the call that starts it, so the folder is polled.
        // The active view is fetched again in each round because there may be none yet or another
        // one may have taken over. The result is false when the wait runs out.
        return QTest::qWaitFor([&] {
            CZR_PanelView *view = panel->activeView();
            return view && view->CurrentFolder(0x9000) == folder;
        });
    }

    // What "Select State" holds for the state: the command of its item.
    unsigned selectStateItem(const QString &name)
    {
        // The menu is filled the way the program fills it and the item is matched by the start of
        // its text, so anything that follows the name does not matter. If one state's name begins
        // with another's, the first match wins. No match gives 0.
        pf::ui::Menu menu;
        dm->managers().stateManager()->FillStatesMenu(&menu, 32996, 33123, true, 0);
        for (int i = 0; i < menu.count(); ++i)
            if (menu.itemAt(i)->text.startsWith(name))
                return menu.itemAt(i)->id;
        return 0;
    }

    // Questions the start or an apply asks are answered, the program's too.
    ModalResponderScope answers { answerYes };
    QString tree;
    // Tests use the manager, the frame and the cabinets below through plain pointers into this
    // program, so none of them may be touched once it is reset. It is declared after the responder
    // scope, which therefore outlives it.
    std::unique_ptr<CDesktopApp> app;
    CZRO_DesktopManager *dm = nullptr;
    CZR_MainFrame *frame = nullptr;
    std::array<CZRO_Cabinet *, 3> cabinets {};
};

} // namespace

// Everything a state holds changes, then "Select State" puts each back: the
// cabinet, drawer, section and folder of the panel, a bar, the splitter's
// bars and the window that was maximised in between.
TEST_F(StatesOnTheDesktop, SelectStatePutsBackEverythingThatChanged)
{
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->ShowCabinet(cabinets[0], 1, 1), 0);
    ASSERT_TRUE(showsFolder(panel, tree));
    // The list is taken one level below the folder the section links to. Selecting the section
    // again would show only the linked folder, so finding "Documents" at the end proves that the
    // state restored the folder too.
    ASSERT_TRUE(panel->activeView()->BrowseToFolder(tree + QStringLiteral("/Documents"), 0));
    ASSERT_TRUE(showsFolder(panel, tree + QStringLiteral("/Documents")));
    pf::ui::ToolBar *bar = dm->managers().toolbarManager()->barSet().barById(59452); // the Views bar
    ASSERT_NE(bar, nullptr);
    const bool barShown = bar->isVisible();
    auto *splitter = dynamic_cast<CCtrlSplitter *>(frame->desktopView());
    ASSERT_NE(splitter, nullptr);
    QCoreApplication::processEvents();
    // Read while the window is in its normal state. This is the rectangle it must return to after
    // having been maximised.
    const QRect normal = frame->geometry();
    // The bars stand where the user left them, not where they start.
    ASSERT_TRUE(splitter->MoveBar(SplitterState::hitBarCross, splitter->X[0] - 60, splitter->Y[0] - 40));
    splitter->RepositionPanes();
    // Copied by value after RepositionPanes, so the later move of the bars leaves these numbers
    // alone and they can serve both as the base for that move and as the expected result.
    const std::array<pf::u16, 2> barsX = splitter->X;
    const std::array<pf::u16, 2> barsY = splitter->Y;

    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    ASSERT_NE(state, nullptr);
    state->SetName(QStringLiteral("Filing"), true);
    state->options().main[stateoption::toolbarVisibility] = 1;
    ASSERT_TRUE(state->Capture());
    EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));

    // Moved first and checked alone, before the cabinet, the bar and the window change. Otherwise
    // the comparison could turn false because of one of those and would say nothing about the
    // splitter.
    ASSERT_TRUE(splitter->MoveBar(SplitterState::hitBarCross, barsX[0] + 120, barsY[0] + 90));
    splitter->RepositionPanes();
    ASSERT_NE(splitter->X, barsX);
    EXPECT_FALSE(state->EqualsLiveDesktop(nullptr)) << "the splitter alone differs";
    ASSERT_GT(panel->ShowCabinet(cabinets[2], 0, 0), 0);
    dm->managers().toolbarManager()->barSet().setBarVisible(bar, !barShown);
    frame->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isMaximized(); }));
    EXPECT_FALSE(state->EqualsLiveDesktop(nullptr));

    const unsigned item = selectStateItem(QStringLiteral("Filing"));
    // The item in the menu must carry the state's own command. It is then sent through the general
    // OnCommand route, the way a menu choice arrives, and not straight to OnStateCommand as in
    // other tests.
    ASSERT_EQ(item, state->GetCommandId());
    ASSERT_TRUE(dm->OnCommand(item, 0));
    // Both conditions are waited for together, because leaving the maximised state and reaching
    // the old rectangle may be reported separately.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isMaximized() && frame->geometry() == normal; }));
    EXPECT_EQ(panel->cabinet(), cabinets[0]);
    EXPECT_EQ(panel->treeTabs()->CurRow(), 1);
    EXPECT_EQ(panel->treeTabs()->CurTab(), 1);
    EXPECT_TRUE(showsFolder(panel, tree + QStringLiteral("/Documents")));
    EXPECT_EQ(bar->isVisible(), barShown);
    EXPECT_EQ(splitter->X, barsX);
    EXPECT_EQ(splitter->Y, barsY);
    EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));
}

// A folder opened in the list is a step of the desktop's history: Back and
// Forward come alive and walk the folders.
TEST_F(StatesOnTheDesktop, BackAndForwardWalkTheFoldersTheListShowed)
{
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->ShowCabinet(cabinets[0], 1, 1), 0);
    ASSERT_TRUE(showsFolder(panel, tree));
    QCoreApplication::processEvents();
    // The history restarts when the list already shows the linked folder, so that folder is the
    // base entry and there is nothing behind it. The pending events run first, so that the initial
    // navigation does not land in the new history.
    dm->RestartHistory();
    // Starts as true, so the false expected below can only have been written by
    // UpdateStateCommand.
    bool enabled = true;
    ASSERT_TRUE(dm->states().UpdateStateCommand(32818, &enabled));
    EXPECT_FALSE(enabled) << "a new history has nothing behind it";
    const QString documents = tree + QStringLiteral("/Documents");
    // The steps from here: the history holds the linked folder and then "Documents", so Back
    // becomes enabled and shows the linked folder. That leaves "Documents" ahead, so Forward is
    // enabled and returns to it.
    ASSERT_TRUE(panel->activeView()->BrowseToFolder(documents, 0));
    ASSERT_TRUE(showsFolder(panel, documents));
    ASSERT_TRUE(dm->states().UpdateStateCommand(32818, &enabled));
    EXPECT_TRUE(enabled) << "Back";
    ASSERT_TRUE(dm->OnStateCommand(32818));
    EXPECT_TRUE(showsFolder(panel, tree));
    ASSERT_TRUE(dm->states().UpdateStateCommand(32819, &enabled));
    EXPECT_TRUE(enabled) << "Forward";
    ASSERT_TRUE(dm->OnStateCommand(32819));
    EXPECT_TRUE(showsFolder(panel, documents));
}

// A state taken for the active panel follows the focus: applied with the
// second panel focused, the second panel gets what the first had and the
// views' slot words trade panels.
TEST_F(StatesOnTheDesktop, AnActivePanelStateFillsTheFocusedSecondPanel)
{
    CZR_PanelApp *first = dm->firstPanel();
    CZR_PanelApp *second = dm->secondPanel();
    ASSERT_NE(second, nullptr);
    ASSERT_GT(first->ShowCabinet(cabinets[0], 0, 0), 0);
    ASSERT_GT(second->ShowCabinet(cabinets[1], 0, 0), 0);
    dm->OnActivatePanel(first);
    ASSERT_EQ(dm->GetActivePanelIndex(), 0);
    CDesktopStateBridge bridge(dm);
    // The slot words are kept as they stand before anything is captured or applied. The expected
    // result is computed from them, so the test does not depend on the default arrangement of the
    // views.
    const std::array<pf::u32, 4> words = bridge.viewSlots();

    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    ASSERT_NE(state, nullptr);
    state->setOrientation(1);
    ASSERT_TRUE(state->Capture());
    ASSERT_EQ(state->snapshot().panels[0].cabinetId, cabinets[0]->objectGuid());

    // The second panel gets a third cabinet, so the apply has to change it. At the capture the
    // first panel showed "Work" and the second "Home". With the second panel focused, "Work" must
    // go there and "Home" to the first.
    ASSERT_GT(second->ShowCabinet(cabinets[2], 0, 0), 0);
    dm->OnActivatePanel(second);
    ASSERT_EQ(dm->GetActivePanelIndex(), 1);
    ASSERT_TRUE(dm->OnCommand(state->GetCommandId(), 0));
    EXPECT_EQ(second->cabinet(), cabinets[0]) << "record 1 goes to the focused panel";
    EXPECT_EQ(first->cabinet(), cabinets[1]) << "record 2 to the other";
    std::array<pf::u32, 4> flipped = words;
    // The high half of a slot word is the panel index, and XOR with 0x10000 swaps panel 0 and
    // panel 1: 0x00002 becomes 0x10002 and the reverse. A word whose high half is above 1 belongs
    // to neither panel and stays as it is.
    for (pf::u32 &w : flipped)
        if ((w >> 16) <= 1)
            w ^= 0x10000u;
    EXPECT_EQ(bridge.viewSlots(), flipped);
}

// A captured filter expression is tidied the way the filter bar tidies it,
// and one the bar would refuse is not kept at all.
TEST_F(StatesOnTheDesktop, ACapturedFilterExpressionIsTidiedOrDropped)
{
    struct Case
    {
        const char *typed;
        const char *kept;
    };
    // In the second row the text splits at the semicolons into " *.txt ", " ", "*.doc " and an
    // empty end. The parts are trimmed and the blank ones dropped, which leaves "*.txt;*.doc". A
    // slash or a colon makes the whole expression unacceptable, so those rows keep an empty string
    // and not a shortened one.
    const Case cases[] = {
        { "*.txt;*.doc", "*.txt;*.doc" },
        { " *.txt ; ;*.doc ;", "*.txt;*.doc" },
        { "docs/*.txt", "" },
        { "a:b", "" },
        { "", "" },
    };
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_NE(panel, nullptr);
    CDesktopStateBridge bridge(dm);
    for (const Case &c : cases) {
        // Written straight into the panel's settings, past the filter bar, so the untidied text
        // reaches the capture and any tidying seen in the record was done there.
        panel->settings().quickFilterText = QString::fromUtf8(c.typed);
        // A new record for each case, so an expression kept by an earlier row cannot be mistaken
        // for the result of this one.
        PanelStateRecord record;
        bridge.capturePanel(0, record);
        EXPECT_EQ(record.filterExpression, QString::fromUtf8(c.kept)) << c.typed;
    }
}

// The state's shortcut is kept in the desktop file; pressed after a reopen
// it applies the state, once.
TEST_F(StatesProgram, AShortcutKeptInTheFileAppliesItsStateOnce)
{
    ModalResponderScope answers(answerYes);
    const QString file = m_dir.file(QStringLiteral("Keys.zrd"));
    {
        CDesktopApp app({}, {}, environment());
        ASSERT_TRUE(app.InitInstance());
        CZRO_DesktopManager *dm = dynamic_cast<CDesktopManagerDocument *>(app.document())->manager();
        CZR_MainFrame *frame = app.mainFrame();
        frame->showNormal();
        frame->setGeometry(40, 50, 1000, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry().size() == QSize(1000, 700); }));
        CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
        ASSERT_NE(state, nullptr);
        state->SetName(QStringLiteral("Small"), true);
        ASSERT_TRUE(state->Capture());
        ASSERT_TRUE(state->AssignShortcut(0x0D, 'K')); // Ctrl+Shift+K
        ASSERT_TRUE(app.SaveDesktopFile(file, true, false));
        app.CloseDesktop(true);
    }

    CDesktopApp app({}, {}, environment());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(app.OpenDesktopFile(file, false, false, true, false));
    CZRO_DesktopManager *dm = dynamic_cast<CDesktopManagerDocument *>(app.document())->manager();
    CZR_MainFrame *frame = app.mainFrame();
    ASSERT_EQ(dm->managers().stateManager()->stateCount(), 1);
    CZRO_DesktopState *state = dm->managers().stateManager()->stateAt(0);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->GetName(), QStringLiteral("Small"));
    const pf::u16 command = state->GetCommandId();
    // Nothing in this program assigned the key, so a match shows that loading the file also
    // entered the shortcut in the hotkey table and did not just store it with the state.
    EXPECT_EQ(dm->keys().hotkeys().FindCommand(0x0D, 'K'), command);
    frame->showNormal();
    // Moves the window away from the stored size of 1000 by 700, so that its return to that size
    // can only be the work of the shortcut.
    frame->setGeometry(20, 20, 1150, 780);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry().size() == QSize(1150, 780); }));

    int posts = 0;
    KeepCommandHooks keep(dm->wiring());
    const DesktopCommandHooks program = dm->wiring().commandHooks();
    HookedCommandUi hooks(program);
    // Counts the posts of the state's command and passes every command on to the program's own
    // hook. Without the forwarding the key would be counted, but the state would never be applied.
    hooks.on.postCommand = [&posts, &program, command](unsigned id, qintptr value) {
        posts += id == command ? 1 : 0;
        program.frame.postCommand(id, value);
    };
    dm->wiring().setCommandHooks(hooks.hooks());
    // Taken just before the key press. The final check expects exactly one more entry, so an apply
    // that ran twice or recorded itself twice would show.
    const int entries = dm->managers().stateHistory()->entryCount();
    QApplication::setActiveWindow(frame);
    // The key is sent to the native window handle and not to a widget, so it takes the path of a
    // real key press through the application, where shortcuts are looked up. The frame is made
    // active first for the same reason.
    QTest::keyClick(frame->windowHandle(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry().size() == QSize(1000, 700); }))
        << frame->geometry().width() << "x" << frame->geometry().height() << " stored "
        << state->snapshot().windowRect.width() << "x" << state->snapshot().windowRect.height();
    EXPECT_EQ(posts, 1);
    int selected = 0;
    for (const auto &e : dm->managers().stateHistory()->entries())
        selected += e.text == QStringLiteral("State \"Small\" selected") ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(dm->managers().stateHistory()->entryCount(), entries + 1);
    app.CloseDesktop(true);
}

// "Close Section Views (show list)" lists the open views of both panels and
// closes only the checked one; the answer No to its question closes none.
TEST_F(StatesOnTheDesktop, PanelViewsClosesOnlyTheCheckedView)
{
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->ShowCabinet(cabinets[0], 1, 1), 0);
    ASSERT_TRUE(showsFolder(panel, tree));
    CZR_PanelView *view = panel->activeView();
    ASSERT_TRUE(panel->openViews().contains(view));

    // The order matters. The pass that answers No must leave the view open, and the pass that
    // answers Yes then has something to close. With the passes swapped, the No pass would find the
    // view already closed.
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes ? "yes" : "no");
        QStringList sections;
        // This scope lives for one pass and covers the fixture's own answers. The responder is
        // entered a second time while the first call is still running, because clicking OK in the
        // list dialog raises the question from inside that click.
        ModalResponderScope answers([&](const ModalRequest &r) {
            if (r.kind != ModalRequest::Kind::Dialog)
                return answerYes(r);
            // The question is looked for before the list. Its real button is clicked and the
            // dialog's result returned, so the dialog's own handling of the click is part of the
            // test. The button is found by its id, which is also its object name.
            if (auto *question = dynamic_cast<MessageDialogBase *>(r.dialog)) {
                question
                    ->findChild<QPushButton *>(
                        QString::number(yes ? MessageDialogBase::IDOK : MessageDialogBase::IDC_NO))
                    ->click();
                return r.dialog->result();
            }
            // The tree named 1578 marks the dialog with the list of views. Any other dialog that
            // comes up is turned away.
            auto *list = r.dialog->findChild<QTreeWidget *>(QStringLiteral("1578"));
            if (!list)
                return int(QDialog::Rejected);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = list->topLevelItem(i);
                sections << item->text(2);
                if (item->text(2) == QStringLiteral("Files"))
                    item->setCheckState(0, Qt::Checked);
            }
            // Button 1 confirms the list. After the answer No the dialog may still be open, and
            // then button 2 cancels it, since the responder must not return with the dialog still
            // waiting.
            r.dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
            if (r.dialog->isVisible())
                r.dialog->findChild<QPushButton *>(QStringLiteral("2"))->click();
            return r.dialog->result();
        });
        ASSERT_TRUE(dm->OnCommand(ID_CLOSE_SECTION_VIEWS_SHOW_LIST, 0));
        EXPECT_TRUE(sections.contains(QStringLiteral("Files")))
            << sections.join(QLatin1Char(',')).toStdString();
        // After No the view keeps its windows, after Yes it has none. The pointer to the view
        // itself is used in both passes.
        EXPECT_EQ(view->hasWindows(), !yes);
    }
}

// "Used Viewer" names the viewer the real previewer shows a view's page in,
// on the panel's row and on the view's own.
TEST_F(StatesOnTheDesktop, PanelViewsNamesTheViewerOfTheShownPage)
{
    CZR_PanelApp *panel = dm->firstPanel();
    ASSERT_NE(panel, nullptr);
    if (!panel->preview().ownPreviewer())
        GTEST_SKIP() << "no previewer library";
    ASSERT_GT(panel->ShowCabinet(cabinets[0], 1, 1), 0);
    ASSERT_TRUE(showsFolder(panel, tree));
    const QString notes = tree + QStringLiteral("/notes.txt");
    {
        // The inner block closes the file before the panel navigates to it, so the text is on the
        // disk when the viewer reads it.
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("A page in a viewer.\n");
    }
    CZR_PanelView *view = panel->activeView();
    ASSERT_GE(panel->Navigate(CZR_Panel::NavigateAddress, notes, CZR_Panel::ListPane), 0);
    QString viewer;
    // The viewer comes up some time after the navigation, so its name is read anew in each round.
    // While there is no link the name is empty and the wait goes on. The name found is the
    // expected value, so the test does not depend on which viewer is installed.
    ASSERT_TRUE(vrtest::waitUntil([&] {
        CPreviewerLink *link = view->GetPagePreviewer(-1, false);
        viewer = link ? previewer_ops::ViewerName(link->previewer()) : QString();
        return !viewer.isEmpty();
    }));
    QStringList panelRow, viewRow;
    ModalResponderScope answers([&](const ModalRequest &r) {
        auto *list = r.kind == ModalRequest::Kind::Dialog
            ? r.dialog->findChild<QTreeWidget *>(QStringLiteral("1578"))
            : nullptr;
        if (!list)
            return answerYes(r);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            // The first row with "1" in column 0 is taken as the panel's row. Once that is filled,
            // a later row with the same text falls through to the check for the "Files" view. Each
            // list gets two strings, a name and the viewer from column 4, hence the size checks
            // below.
            if (item->text(0) == QStringLiteral("1") && panelRow.isEmpty())
                panelRow << item->text(1) << item->text(4);
            else if (item->text(2) == QStringLiteral("Files"))
                viewRow << item->text(2) << item->text(4);
        }
        // Rejecting the dialog stands for Cancel: the rows have been read and no view may be
        // closed by it, which the last check confirms.
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(dm->OnCommand(ID_CLOSE_SECTION_VIEWS_SHOW_LIST, 0));
    ASSERT_EQ(panelRow.size(), 2);
    EXPECT_EQ(panelRow[1], viewer) << panelRow.join('|').toStdString();
    ASSERT_EQ(viewRow.size(), 2);
    EXPECT_EQ(viewRow[1], viewer);
    EXPECT_TRUE(view->hasWindows()) << "Cancel closes nothing";
}

// ---- the pages in the Desktop Management window

namespace {

// The window over the states, with the pages of `object` shown.
CZR_ObjectManagerWindow *openPagesOf(
    CZRO_DesktopManager *dm, CZR_MainFrame *frame, CZRO_BaseObject *object, unsigned command)
{
    // Opens the window through the frame's command route. Null means that there is no window, that
    // it has no dialog, or that the dialog did not appear on the screen in time, so callers check
    // the result before using it.
    frame->OnCommand(command, 0);
    auto *window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
    if (!window || !window->dialog() || !QTest::qWaitForWindowExposed(window->dialog()))
        return nullptr;
    if (object)
        window->SelectObject(object, true);
    // A selection in the tree takes effect through a timer. The object's pages can be used only
    // when that timer has run out and the object has its general page. After 3 seconds without
    // that the window is returned all the same, and the caller's own look for a page then decides.
    vrtest::waitUntil(
        [&] { return !window->selectionTimer()->isActive() && object->HasGeneralPage(); }, 3000);
    return window;
}

// Goes through the tabs row by row and selects each one, since GetActivePage only gives the page
// of the current tab. It stops at the first page of the wanted class that the condition accepts,
// so that page is left showing. When nothing matches, the result is null and the last tab stays
// selected. The condition is needed where several tabs share one page class.
template <class Page> Page *showPage(CCtrlTab2DDlg *dialog, const std::function<bool(Page *)> &which = {})
{
    for (int r = 0; r < dialog->rowCount(); ++r)
        for (int t = 0; t < dialog->pageCount(r); ++t) {
            dialog->container()->SelectTab(r, t);
            if (auto *page = qobject_cast<Page *>(dialog->GetActivePage()); page && (!which || which(page)))
                return page;
        }
    return nullptr;
}

} // namespace

TEST_F(StatesProgram, AStatesPagesEditItAndTheCurrentDesktopsMakeOneHistoryEntry)
{
    ModalResponderScope answers(answerYes);
    installContentUi();
    CDesktopApp app({}, {}, environment());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainFrame()));
    auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
    CZRO_DesktopManager *dm = doc->manager();
    CZR_MainFrame *frame = app.mainFrame();
    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    CZR_ObjectManagerWindow *window = openPagesOf(dm, frame, state, ID_STATE_MANAGER);
    ASSERT_TRUE(window);
    CCtrlTab2DDlg *dialog = window->dialog();
    // The state's Splitter page: a layout chosen reaches the state at once.
    auto *layout = showPage<CDP_State_Layout>(dialog);
    ASSERT_TRUE(layout);
    // One click must already have changed the state. No Apply is pressed before the check.
    pf::ui::findControl<QToolButton>(layout, 50020)->click();
    EXPECT_EQ(state->snapshot().paneFlags, 1);
    // The panel's General page lists the cabinets and skins with their icons.
    auto *general = showPage<CDP_State_PanelGeneral>(dialog);
    ASSERT_TRUE(general);
    for (const int list : { 4341, 4348 }) {
        auto *box = pf::ui::findControl<QComboBox>(general, list);
        ASSERT_TRUE(box);
        ASSERT_GT(box->count(), 0) << list;
        for (int i = 0; i < box->count(); ++i) {
            // Only entries that carry data are held to have an icon. An entry whose data is empty
            // is passed over.
            if (!box->itemData(i).toString().isEmpty()) {
                EXPECT_FALSE(box->itemIcon(i).isNull()) << list << " " << box->itemText(i).toStdString();
            }
        }
    }
    // Closed so that the window opens afresh on the current desktop below, with a dialog of its
    // own. The dialog pointer is fetched again after that.
    window->Close();
    // "Customize Current Desktop...": the live desktop's pages; a change
    // applied and the window closed make one history entry.
    CZRO_DesktopState *current = dm->managers().stateManager()->currentDesktop();
    ASSERT_TRUE(current);
    // Restarted before the window opens, so the entries counted at the end can only come from this
    // one round of editing.
    dm->RestartHistory();
    window = openPagesOf(dm, frame, current, ID_CUSTOMIZE_CURRENT_DESKTOP);
    ASSERT_TRUE(window);
    dialog = window->dialog();
    auto *tabs = showPage<CDP_State_Tabs>(dialog);
    ASSERT_TRUE(tabs);
    auto *size = pf::ui::findControl<QComboBox>(tabs, 4327);
    // Switches between the first two entries: index 0 becomes 1 and index 1 becomes 0. The value
    // changes whatever the current setting is.
    size->setCurrentIndex(1 - size->currentIndex());
    // In Qt, setCurrentIndex does not emit activated, which only a user's choice does. It is
    // emitted by hand so that the page takes this for such a choice.
    emit size->activated(size->currentIndex());
    dialog->OnApply();
    window->Close();
    QStringList entries;
    pf::ui::Menu back;
    dm->managers().stateHistory()->FillHistoryMenu(&back, true);
    for (int i = 0; i < back.count(); ++i)
        entries << back.itemAt(i)->text;
    EXPECT_EQ(entries.count(QStringLiteral("Multiple changes in \"Current Desktop\" dialog")), 1)
        << entries.join('|').toStdString();
    app.CloseDesktop(true);
}

// A state renamed in its pages: its buttons on the bars take the new name,
// and one that showed only its picture shows its label, the state having no
// icon of its own.
TEST_F(StatesProgram, ARenamedStatesButtonsTakeItsNewName)
{
    ModalResponderScope answers(answerYes);
    installContentUi();
    CDesktopApp app({}, {}, environment());
    CZRO_DesktopManager *dm = started(app);
    ASSERT_NE(dm, nullptr);
    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    ASSERT_TRUE(state && state->hasCommand());
    ASSERT_TRUE(state->SetName(QStringLiteral("Work"), true));
    pf::ui::ToolBar *mine = dm->managers().toolbarManager()->CreateUserToolBar(QStringLiteral("Mine"));
    ASSERT_NE(mine, nullptr);
    mine->InsertButton(
        std::make_unique<CQXHToolbarZRButton>(state->GetCommandId(), state->GetDisplayName(), CGuid()), 0);
    // InsertButton took ownership of the button, so it is fetched back from the bar. The plain
    // pointer holds as long as the bar keeps the button.
    pf::ui::ToolbarButton *button = mine->GetButton(0);
    // The label is switched off on purpose, so that the check at the end sees the rename turn it
    // on again.
    button->m_showText = false;
    CZR_ObjectManagerWindow *window = openPagesOf(dm, app.mainFrame(), state, ID_STATE_MANAGER);
    ASSERT_TRUE(window);
    ASSERT_TRUE(state->SetName(QStringLiteral("Home"), true));
    ASSERT_TRUE(state->SaveEditState(0));
    // The button is bound to the state by the command id alone. It was made with the text "Work",
    // and nothing here writes to the button after the rename, so the new text must have been
    // pushed to it.
    EXPECT_EQ(button->m_text, QStringLiteral("Home"));
    EXPECT_TRUE(button->m_showText);
    window->Close();
    app.CloseDesktop(true);
}

TEST_F(StatesProgram, PageShots)
{
    const QByteArray shots = qgetenv("VR_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "VR_SHOTS not set";
    ModalResponderScope answers(answerYes);
    installContentUi();
    CDesktopApp app({}, {}, environment());
    ASSERT_TRUE(app.InitInstance());
    auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
    CZRO_DesktopManager *dm = doc->manager();
    CZR_MainFrame *frame = app.mainFrame();
    frame->showNormal();
    frame->setGeometry(20, 20, 700, 500);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    CZRO_DesktopState *state = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    state->SetName(QStringLiteral("Evening"), true);
    {
        // The first panel on a section of a folder with an item chosen.
        const QString folder = m_dir.file(QStringLiteral("Projects"));
        for (const char *d : { "Reports", "Sketches" })
            QDir().mkpath(folder + QLatin1Char('/') + QString::fromLatin1(d));
        QFile plan(folder + QStringLiteral("/plan.txt"));
        ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
        plan.close();
        CZRO_Cabinet *cabinet = addCabinet(dm, QStringLiteral("Work"));
        auto *section = static_cast<CZRO_Section *>(cabinet->GetChildAt(0)->GetChildAt(0));
        // SetLinkFromPidl gets a pointer into a temporary list. The temporary lives until the end
        // of the full expression, so the pointer is valid throughout the call but must not be
        // stored from here.
        ASSERT_TRUE(
            section->SetLinkFromPidl(pf::shell::listFromPath(QFile::encodeName(folder)).data(), true));
        // The panel's record is filled by hand and not captured, so the pages have a complete
        // selection to show without driving the panel there. Cabinet, drawer and section have to
        // be one chain, each the parent of the next.
        PanelStateRecord &r = state->snapshot().panels[0];
        r.cabinetId = cabinet->objectGuid();
        r.drawerId = cabinet->GetChildAt(0)->objectGuid();
        r.sectionId = section->objectGuid();
        r.folder = pf::shell::listFromPath(QFile::encodeName(folder));
        r.listItem = pf::shell::listFromPath(QFile::encodeName(plan.fileName()));
        r.itemAction = 1;
        r.listViewType = 4;
        // Sets the lowest bit and leaves the other bits of each option as they were.
        for (int option : { paneloption::folder, paneloption::listItem, paneloption::itemAction })
            state->options().panel[0][option] |= 1;
    }
    // This second state exists to hold Ctrl+Shift+K, so that typing the same keys on the first
    // state's page meets a key already taken.
    CZRO_DesktopState *morning = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    morning->SetName(QStringLiteral("Morning"), true);
    ASSERT_TRUE(morning->AssignShortcut(0x0D, 'K')); // Ctrl+Shift+K
    OptionSet set;
    set.name = QStringLiteral("Window only");
    dm->managers().stateManager()->optionSets().push_back(set);
    CZR_ObjectManagerWindow *window = openPagesOf(dm, frame, state, ID_STATE_MANAGER);
    ASSERT_TRUE(window);
    CCtrlTab2DDlg *dialog = window->dialog();
    dialog->move(60, 60);
    const auto shoot = [&](const char *name) {
        QTest::qWait(400); // the window manager's frame and the page painted for the shot
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QLatin1Char('/') + QString::fromLatin1(name));
    };
    auto *options = showPage<CDP_State_Options>(dialog);
    ASSERT_TRUE(options);
    shoot("state-options.png");
    {
        // A key another state holds: the page says which state.
        auto *key = pf::ui::findControl<CShortcutKeyCtrl>(options, 4744);
        ASSERT_NE(key, nullptr);
        // The key reaches the control only when its window is active and the control has the
        // focus, so both are set before the key press.
        QApplication::setActiveWindow(dialog);
        key->setFocus();
        QTest::keyClick(key, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        auto *assignedTo = pf::ui::findControl<QLabel>(options, 4746);
        ASSERT_NE(assignedTo, nullptr);
        EXPECT_TRUE(vrtest::waitUntil(
            [&] { return assignedTo->text() == QStringLiteral("State \"Morning\""); }, 3000))
            << assignedTo->text().toStdString();
        shoot("state-options-assigned.png");
    }
    ASSERT_TRUE(showPage<CDP_State_MainWindow>(dialog));
    shoot("state-main-window.png");
    auto *layout = showPage<CDP_State_Layout>(dialog);
    ASSERT_TRUE(layout);
    shoot("state-layout.png");
    // The second panel's preview button dragged over the bottom pane, shot
    // while it is held there (xdotool moves the X server's real pointer).
    {
        QWidget *button = pf::ui::findControl<QWidget>(layout, 4366);
        CWnd_LayoutPaneSample *target = layout->pane(3);
        // Global coordinates are used for both ends, because the pointer is moved on the screen
        // from outside the program and not by events sent to a widget.
        const QPoint from = button->mapToGlobal(button->rect().center());
        const QPoint to = target->mapToGlobal(target->rect().center());
        const auto xdo = [](const QStringList &args) { QProcess::execute(QStringLiteral("xdotool"), args); };
        // The flag is shared and held by the timer's own copy of the pointer. If the check below
        // gives up first and the test returns, a timer that fires late still writes to valid
        // memory.
        auto released = std::make_shared<bool>(false);
        // Both timers are set before the button is pressed. After 300 ms the pointer goes over the
        // target, and at 900 ms the picture is taken and the button let go. The 600 ms in between
        // give the pane time to paint its reaction.
        QTimer::singleShot(300, [xdo, to] {
            xdo({ "mousemove", QString::number(to.x()), QString::number(to.y()) });
        });
        QTimer::singleShot(900, [xdo, shots, released] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString::fromLocal8Bit(shots) + QStringLiteral("/state-layout-drag.png"));
            xdo({ "mouseup", "1" });
            *released = true;
        });
        // The press is followed by a move of 12 pixels both ways, which is beyond the 10 pixels
        // that Qt asks for by default before a press counts as a drag.
        xdo({ "mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1",
            "mousemove", QString::number(from.x() + 12), QString::number(from.y() + 12) });
        ASSERT_TRUE(vrtest::waitUntil([&] { return *released; }, 5000));
        // Pane 3 is slot 3, and the value's high half, 1, is the index of the second panel, whose
        // preview was dropped there. The wait is needed because the drop is handled after the
        // button is released.
        EXPECT_TRUE(vrtest::waitUntil([&] { return state->snapshot().viewSlots[3] == 0x10002u; }, 3000));
    }
    auto *general = showPage<CDP_State_PanelGeneral>(dialog);
    ASSERT_TRUE(general);
    shoot("state-panel-general.png");
    auto *cabinets = pf::ui::findControl<QComboBox>(general, 4341);
    ASSERT_TRUE(cabinets);
    cabinets->showPopup();
    shoot("state-panel-general-cabinets.png");
    cabinets->hidePopup();
    ASSERT_TRUE(showPage<CDP_State_PanelSelection>(dialog));
    shoot("state-panel-selected.png");
    ASSERT_TRUE(showPage<CDP_State_PanelFilters>(dialog));
    shoot("state-panel-filters.png");
    // Several tabs can show this page class, so the condition picks the one for side 1.
    auto *tabs = showPage<CDP_State_Tabs>(dialog, [](CDP_State_Tabs *p) { return p->side() == 1; });
    ASSERT_TRUE(tabs);
    pf::ui::findControl<QToolButton>(tabs, 1683)->click();
    shoot("state-tabs-preview.png");
    pf::ui::findControl<QToolButton>(tabs, 1683)->click();
    window->SelectObject(dm->managers().stateManager(), false);
    vrtest::waitUntil([&] {
        return dm->managers().stateManager()->HasGeneralPage() && !window->selectionTimer()->isActive();
    });
    shoot("state-manager-states.png");
    dialog->container()->SelectTab(1, 0);
    shoot("state-manager-option-sets.png");
    window->Close();
    app.CloseDesktop(true);
}

namespace {

// The program up with the Desktop Management window's content, the messages
// answered Yes; the tests open the window on their objects.
class StatesWindow : public StatesProgram
{
protected:
    void SetUp() override
    {
        StatesProgram::SetUp();
        answers = std::make_unique<ModalResponderScope>(answerYes);
        installContentUi();
        app = std::make_unique<CDesktopApp>(QStringList {}, nullptr, environment());
        ASSERT_TRUE(app->InitInstance());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->mainFrame()));
        // The cast has to succeed for everything that follows, since the manager is the way to
        // every object the tests open. The environment's document factory provides for it.
        dm = dynamic_cast<CDesktopManagerDocument *>(app->document())->manager();
    }
    void TearDown() override
    {
        // The window goes first, because the program asks to have it closed before it shuts down.
        // The program then closes while the responder is still installed, and only after that is
        // the responder released.
        if (window)
            window->Close();
        if (app)
            app->CloseDesktop(true);
        app.reset();
        answers.reset();
        StatesProgram::TearDown();
    }
    bool open(CZRO_BaseObject *object)
    {
        window = openPagesOf(dm, app->mainFrame(), object, ID_STATE_MANAGER);
        return window != nullptr;
    }

    // Held by pointer so that a test can drop the default answers and install its own responder,
    // which records what was asked.
    std::unique_ptr<ModalResponderScope> answers;
    std::unique_ptr<CDesktopApp> app;
    CZRO_DesktopManager *dm = nullptr;
    // A guarded pointer: it turns null by itself if the window is destroyed during a test, so
    // TearDown can test it and does not close a window that has gone.
    QPointer<CZR_ObjectManagerWindow> window;
};

} // namespace

TEST_F(StatesWindow, ADoubleClickOnTheStatesPageChoosesTheStateInTheTree)
{
    dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    CZRO_DesktopState *second = dm->managers().stateManager()->NewState(INSERT_LAST, nullptr);
    ASSERT_TRUE(open(dm->managers().stateManager()));
    auto *list = window->dialog()->findChild<QTreeWidget *>(QStringLiteral("1231"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    list->setCurrentItem(list->topLevelItem(1));
    // The signal is emitted directly, without a real mouse click, so nothing has selected the row.
    // It is made current and selected by hand, as a click would have done.
    list->topLevelItem(1)->setSelected(true);
    emit list->itemDoubleClicked(list->topLevelItem(1), 1);
    EXPECT_TRUE(vrtest::waitUntil(
        [&] { return window->currentObject() == second && !window->selectionTimer()->isActive(); }, 3000));
}

TEST_F(StatesWindow, AStatesTreeMenuGreysWhatCannotBeDoneAndRunsTheRest)
{
    MenuCatcher menus(dm->managers().content().ui);
    CZRO_StateManager *manager = dm->managers().stateManager();
    CZRO_DesktopState *first = manager->NewState(INSERT_LAST, nullptr);
    CZRO_DesktopState *last = manager->NewState(INSERT_LAST, nullptr);
    ASSERT_TRUE(open(first));
    // Selects the object, waits for the delayed selection to take hold, then opens the tree's menu
    // and returns the entries the catcher recorded. The choice is written on every call and is
    // empty by default, so an entry chosen in one call is not run again by the next.
    const auto menuOf = [&](CZRO_BaseObject *object, const QString &choice = {}) {
        window->SelectObject(object, true);
        vrtest::waitUntil([&] { return !window->selectionTimer()->isActive() && object->HasGeneralPage(); });
        menus.choice = choice;
        window->editor()->ShowContextMenu(window->tree(), QPoint());
        return menus.last;
    };
    // The first of two states cannot move up, and nothing has been edited, so those two entries
    // are grey while the rest can be chosen.
    EXPECT_EQ(menuOf(first),
        QStringList({ "Rename", "Delete", "Move Up (grey)", "Move Down", "Create Copy", "Insert State",
            "Add State", "Undo Changes (grey)" }));
    EXPECT_TRUE(menuOf(last).contains(QStringLiteral("Move Down (grey)")));
    // The last state goes from index 1 to 0, so from here on the variable named first holds the
    // lower of the two.
    menuOf(last, QStringLiteral("Move Up"));
    EXPECT_EQ(manager->IndexOfChild(last), 0);
    menuOf(first, QStringLiteral("Create Copy"));
    ASSERT_EQ(manager->children().size(), 3u);
    // At the limit no state can be inserted or added.
    while (manager->children().size() < size_t(CZRO_StateManager::maxStates))
        ASSERT_TRUE(manager->NewState(INSERT_LAST, nullptr));
    const QStringList full = menuOf(first);
    EXPECT_TRUE(full.contains(QStringLiteral("Insert State (grey)"))) << full.join('|').toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("Add State (grey)")));
    // The live desktop's menu only undoes.
    EXPECT_EQ(menuOf(manager->currentDesktop()), QStringList({ "Undo Changes (grey)" }));
}

// The State Manager's node: Alt+Ins makes a state, a deleted one comes back
// by U or the menu's restore item (greyed while none is held), and sorting
// orders the states by name.
TEST_F(StatesWindow, TheStateManagersNodeMakesRestoresAndSortsStates)
{
    MenuCatcher menus(dm->managers().content().ui);
    CZRO_StateManager *manager = dm->managers().stateManager();
    StateContext &context = dm->states().stateContext();
    const bool asked = context.confirmStateDelete;
    // Deletes go through without a question in this test. The earlier setting is kept and put back
    // at the end.
    context.confirmStateDelete = false;
    CZRO_DesktopState *zulu = manager->NewState(INSERT_LAST, nullptr);
    ASSERT_TRUE(zulu && zulu->SetName(QStringLiteral("Zulu"), false));
    ASSERT_TRUE(open(manager));
    const auto menuOf = [&](const QString &choice = {}) {
        window->SelectObject(manager, false);
        vrtest::waitUntil([&] { return !window->selectionTimer()->isActive() && manager->HasGeneralPage(); });
        menus.choice = choice;
        window->editor()->ShowContextMenu(window->tree(), QPoint());
        return menus.last;
    };
    // Selects the manager's node again before each key, because earlier steps may have moved the
    // selection to a state, and waits until the selection has settled. The result tells whether
    // the editor took the key.
    const auto key = [&](unsigned message, unsigned code) {
        window->SelectObject(manager, false);
        vrtest::waitUntil([&] { return !window->selectionTimer()->isActive(); });
        return window->editor()->OnObjectKey(message, code, false, false);
    };
    EXPECT_EQ(menuOf(),
        QStringList(
            { "New State", "Sort States by Name", "Restore Deleted State (grey)", "Undo Changes (grey)" }));

    // With Alt held, Windows reports a key as WM_SYSKEYDOWN, so the message itself is what tells
    // Alt+Ins from Ins here. The second call sends the same key as WM_KEYDOWN: it is taken as
    // well, but the number of states stays at 2.
    EXPECT_TRUE(key(pf::ui::WM_SYSKEYDOWN, pf::ui::vk::INSERT));
    ASSERT_EQ(manager->stateCount(), 2);
    CZRO_DesktopState *made = manager->stateAt(1);
    ASSERT_TRUE(made->SetName(QStringLiteral("Alpha"), false));
    EXPECT_TRUE(key(pf::ui::WM_KEYDOWN, pf::ui::vk::INSERT)) << "Insert alone beeps";
    EXPECT_EQ(manager->stateCount(), 2);

    ASSERT_TRUE(manager->DeleteChild(zulu));
    ASSERT_EQ(manager->stateCount(), 1);
    EXPECT_TRUE(menuOf().contains(QStringLiteral("Restore Deleted State")));
    EXPECT_TRUE(key(pf::ui::WM_KEYDOWN, 'U'));
    ASSERT_EQ(manager->stateCount(), 2);
    // The pointers are compared, so it is the same object that returns, at index 0 where it was,
    // and not a copy of it.
    EXPECT_EQ(manager->stateAt(0), zulu) << "back at its place";
    EXPECT_TRUE(menuOf().contains(QStringLiteral("Restore Deleted State (grey)")));

    // The second delete is undone through the menu and not by the key. The order is then "Zulu"
    // before "Alpha", so the sort that follows really has something to change.
    ASSERT_TRUE(manager->DeleteChild(made));
    menuOf(QStringLiteral("Restore Deleted State"));
    ASSERT_EQ(manager->stateCount(), 2);
    menuOf(QStringLiteral("Sort States by Name"));
    EXPECT_EQ(manager->stateAt(0)->GetName(), QStringLiteral("Alpha"));
    EXPECT_EQ(manager->stateAt(1)->GetName(), QStringLiteral("Zulu"));
    context.confirmStateDelete = asked;
}

// The web tools' managers show their own pages on their nodes: the RSS
// and Update pages, the Popup Manager's pages and the login list (empty:
// no login store exists here).
// "Connect..." has no dial-up connection to offer here: it says so once,
// through the program's message box, and dials nothing.
TEST_F(StatesWindow, ConnectTellsThatNoDialUpConnectionIsDefined)
{
    QStringList told;
    // The fixture's answers go first: a scope gives back the one before it.
    answers.reset();
    answers = std::make_unique<ModalResponderScope>([&told](const ModalRequest &r) {
        told << r.text;
        return int(IDOK);
    });
    EXPECT_TRUE(dm->OnCommand(ID_CONNECT, 0));
    // The whole list is compared, so the message must have come exactly once and nothing else may
    // have been said.
    EXPECT_EQ(told, QStringList { pf::StringTable::text(IDS_NO_DIALUP_CONNECTIONS) });
    ASSERT_TRUE(dm->managers().rasManager());
    EXPECT_EQ(dm->managers().rasManager()->connection(), 0);
}

// The connect command's button: the catalogue's "Dial-up" category makes
// the dial-up button bound to the desktop's dial-up manager; on a bar it
// draws the connect picture (no connection is up), has no hang-up tooltip,
// tells on a click that no connection is defined, and a stored bar reads
// it back bound again.
TEST_F(StatesWindow, TheConnectButtonOnABarTellsThatNoConnectionIsDefined)
{
    QStringList told;
    answers.reset();
    answers = std::make_unique<ModalResponderScope>([&told](const ModalRequest &r) {
        told << r.text;
        return int(IDOK);
    });
    CZR_CommandCatalog catalog;
    catalog.Build();
    const CZR_CommandCatalog::ButtonList *dialUp = catalog.buttons(QStringLiteral("Dial-up"));
    ASSERT_TRUE(dialUp);
    ASSERT_EQ(dialUp->size(), 1u);
    // The catalogue keeps this button, so the pointer is only borrowed. The bar takes ownership of
    // what is inserted, which is why a copy is made below.
    auto *made = dynamic_cast<CQXHToolbarRASConnectButton *>(dialUp->front().get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->m_id, unsigned(ID_CONNECT));
    EXPECT_EQ(made->m_text, QStringLiteral("Connect..."));
    EXPECT_EQ(made->rasManager(), dm->managers().rasManager());

    // A copy as a drop from the customisation pages makes it.
    CZRO_ToolbarManager *toolbars = CZRO_ToolbarManager::current();
    ASSERT_TRUE(toolbars);
    ToolBar *bar = toolbars->barSet().barById(CZRO_ToolbarManager::idCommandsBar);
    ASSERT_TRUE(bar);
    // Made through the runtime class, so the copy has the real type of the button and not just the
    // base type. CopyFrom then has to bring over the binding to the dial-up manager, as the check
    // after it shows.
    std::unique_ptr<ToolbarButton> copy(
        static_cast<ToolbarButton *>(made->GetRuntimeClass()->createObject()));
    copy->CopyFrom(*made);
    auto *button = dynamic_cast<CQXHToolbarRASConnectButton *>(copy.get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->rasManager(), dm->managers().rasManager());
    // Moving the owner into the bar does not move the object, so the plain pointer taken above
    // stays good. The returned index is needed later to find the button's rectangle.
    const int index = bar->InsertButton(std::move(copy), 0);
    bar->notifyChanged();

    QString tip;
    EXPECT_FALSE(toolbars->GetCommandTooltip(*button, &tip)) << tip.toStdString();

    // Drawn with its own picture, never the disconnect one.
    const ImageCollection *images = bar->imagesFor(*button, false);
    // Draws a button on a white picture of 40 by 30 with the same flags every time, so two results
    // can be compared pixel by pixel.
    const auto drawn = [images](ToolbarButton &b) {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        b.OnDraw(p, QRect(0, 0, 40, 30), images, true, false, false, false, true);
        return image;
    };
    CQXHToolbarButton connectPicture(ID_CONNECT, -1), disconnectPicture(ID_DISCONNECT, -1);
    // This check gives the next one its meaning: if the two pictures looked alike, matching the
    // connect picture would not rule out the disconnect one.
    EXPECT_NE(drawn(connectPicture), drawn(disconnectPicture));
    EXPECT_EQ(drawn(*button), drawn(connectPicture));

    BarContainer *container = app->mainFrame()->bars()->container(CZRO_ToolbarManager::idCommandsBar);
    ASSERT_TRUE(container);
    auto *widget
        = container->findChild<BarWidget *>(QStringLiteral("bar%1").arg(CZRO_ToolbarManager::idCommandsBar));
    ASSERT_TRUE(widget);
    // The layout is redone after the insertion so that the rectangle asked for below is that of
    // the new button.
    widget->relayout();
    if (const QString shots = qEnvironmentVariable("VR_SHOTS"); !shots.isEmpty()) {
        QTest::qWait(400); // the window manager's frame and the bar painted for the shot
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QStringLiteral("/connect-button.png"));
    }
    // The button's rectangle is given in screen coordinates while mouseClick expects a position
    // inside the widget, so its centre is mapped back first.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
        widget->mapFromGlobal(widget->globalButtonRect(index).center()));
    EXPECT_TRUE(vrtest::waitUntil([&] { return !told.isEmpty(); }));
    EXPECT_EQ(told, QStringList { pf::StringTable::text(IDS_NO_DIALUP_CONNECTIONS) });

    // A stored bar reads the button back as the dial-up button, bound.
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        ar.WriteObject(button);
        ar.Close();
    }
    pf::MemFile in;
    in.Attach(file.Detach());
    pf::Archive ar(&in, pf::Archive::load);
    std::unique_ptr<pf::Serializable> read(ar.ReadObject());
    auto *loaded = dynamic_cast<CQXHToolbarRASConnectButton *>(read.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rasManager(), dm->managers().rasManager());
    EXPECT_EQ(loaded->m_text, QStringLiteral("Connect..."));
}

// Closing the program while the Desktop Management window is open: the
// user is asked to close it first and the program stays; at a forced close
// (the program's exit) it goes without a question.
TEST_F(StatesWindow, ClosingWhileTheDesktopManagementWindowIsOpenAsksToCloseItFirst)
{
    ASSERT_TRUE(open(dm->managers().stateManager()));
    QStringList told;
    answers.reset();
    answers = std::make_unique<ModalResponderScope>([&told](const ModalRequest &r) {
        told << r.text;
        return int(IDOK);
    });
    // The first attempt is refused with exactly one message, and the window is still open after
    // it, so nothing was closed along the way.
    EXPECT_FALSE(app->PrepareToClose(false));
    EXPECT_EQ(told, QStringList { pf::StringTable::text(IDS_CLOSE_DESKTOP_MANAGER_TRY_AGAIN) });
    EXPECT_TRUE(dm->IsObjectManagerOpen());
    told.clear();
    answers.reset();
    // The second responder records as before but answers by answerYes, so other questions during
    // the forced close get the usual replies. The record is only searched for the one message that
    // must not appear.
    answers = std::make_unique<ModalResponderScope>([&told](const ModalRequest &r) {
        told << r.text;
        return answerYes(r);
    });
    app->PrepareToClose(true);
    EXPECT_FALSE(dm->IsObjectManagerOpen());
    EXPECT_FALSE(told.contains(pf::StringTable::text(IDS_CLOSE_DESKTOP_MANAGER_TRY_AGAIN)));
}

TEST_F(StatesWindow, TheWebManagersNodesShowTheirPages)
{
    ASSERT_TRUE(open(dm->managers().stateManager()));
    struct Case
    {
        const char *name;
        CZRO_BaseObject *node;
        int page;
    } cases[] = {
        { "RSS Manager", dm->managers().rssManager(), 27128 },
        { "Popup Manager", dm->managers().popupManager(), 27098 },
        { "Login Manager", dm->managers().loginManager(), 27127 },
    };
    // VR_SHOTS=<dir>: a picture of each node's first page (and the RSS
    // Manager's Update page).
    const QString shots = qEnvironmentVariable("VR_SHOTS");
    // Does nothing unless VR_SHOTS is set, so the checks of this test run everywhere and only the
    // pictures depend on the variable.
    const auto shoot = [&](const QString &name) {
        if (shots.isEmpty())
            return;
        window->dialog()->raise();
        QTest::qWait(400); // the window manager's frame and the page painted for the shot
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QLatin1Char('/') + name);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.node);
        window->SelectObject(c.node, true);
        // A page is recognised by its id, which is also its object name. It appears only after the
        // selection timer has run, so both conditions are waited for.
        EXPECT_TRUE(vrtest::waitUntil([&] {
            return !window->selectionTimer()->isActive()
                && window->dialog()->findChild<QWidget *>(QString::number(c.page));
        }));
        shoot(QString::number(c.page) + QStringLiteral(".png"));
        // Only the RSS Manager has a second row that is looked at here. Row 1, tab 0 is its Update
        // page, which must be visible and not merely created.
        if (c.page == 27128) {
            window->dialog()->container()->SelectTab(1, 0);
            EXPECT_TRUE(vrtest::waitUntil([&] {
                QWidget *update = window->dialog()->findChild<QWidget *>(QStringLiteral("27129"));
                return update && update->isVisible();
            }));
            shoot(QStringLiteral("27129.png"));
        }
    }
    // This works because the Login Manager is the last of the cases, so its page is the one
    // showing when the loop ends. A case added after it would break this lookup.
    auto *logins = window->dialog()->findChild<QTreeWidget *>(QStringLiteral("2220"));
    ASSERT_TRUE(logins);
    EXPECT_EQ(logins->topLevelItemCount(), 0);
    EXPECT_FALSE(window->dialog()->container()->isRowStripShown()) << "the list page stands alone";
}
