// States on the real program: a state taken from the live main window puts
// it back, Back in the history returns to the change, and the state with
// its shortcut survives a save and a reopen of the desktop file, whose
// "ZR States" stream python3-olefile finds whole.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/ToolBar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace pf::ui;

namespace {

int answerYes(const ModalRequest &r)
{
    if (r.kind == ModalRequest::Kind::Dialog)
        return dynamic_cast<MessageDialogBase *>(r.dialog) ? MessageDialogBase::IDC_NO
                                                           : int(QDialog::Rejected);
    return (r.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

// What python3-olefile finds of a stream of the file: "missing", or whether
// the sum of its bytes matches the one stored in its last four ("sum ok").
QByteArray oleStreamCheck(const QString &path, const QString &stream)
{
    static const char script[] = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
if not ole.exists(sys.argv[2]):
    sys.stdout.write('missing')
else:
    data = ole.openstream(sys.argv[2]).read()
    ok = len(data) > 4 and sum(data[:-4]) & 0xFFFFFFFF == int.from_bytes(data[-4:], 'little')
    sys.stdout.write('sum ok' if ok else 'sum bad')
)";
    QByteArray out, err;
    const int rc = vrtest::runTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(script), path, stream }, &out, &err);
    EXPECT_EQ(rc, 0) << err.toStdString();
    return out;
}

// The "ZR States" stream of a desktop file as our reader decodes it: its
// version text and the bytes after it.
std::pair<QString, QByteArray> statesStream(const QString &path)
{
    auto *file = new CDesktopFileStorage;
    std::pair<QString, QByteArray> out;
    if (pf::succeeded(file->Open(path, false, true))) {
        CChecksumStreamFile stream;
        if (stream.OpenStream(file, QStringLiteral("ZR States"), pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE)) {
            COXCompressedFile coder;
            coder.Attach(&stream, COXCompressedFile::modeRead);
            pf::Archive ar(&coder, pf::Archive::load);
            ar >> out.first;
            char buffer[4096];
            while (const pf::u32 n = ar.Read(buffer, sizeof buffer))
                out.second.append(buffer, qsizetype(n));
            ar.Close();
            coder.Close();
            stream.Close();
        }
    }
    file->Release();
    return out;
}

CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

CZRO_Cabinet *addCabinet(CZRO_DesktopManager *dm, const QString &name)
{
    auto *cabinet = new CZRO_Cabinet;
    cabinet->setObjectGuid(newGuid());
    cabinet->SetName(name, true);
    for (int d = 0; d < 2; ++d) {
        auto *drawer = new CZRO_Drawer(cabinet);
        drawer->setObjectGuid(newGuid());
        drawer->SetName(QStringLiteral("%1 drawer %2").arg(name).arg(d + 1), true);
        auto *section = new CZRO_Section(drawer);
        section->setObjectGuid(newGuid());
        section->SetName(QStringLiteral("%1 section %2").arg(name).arg(d + 1), true);
    }
    dm->GetCabinetManager()->AddChild(cabinet, INSERT_LAST);
    return cabinet;
}

class StatesProgram : public ProgramFixture
{
protected:
    static DesktopAppEnvironment environment()
    {
        DesktopAppEnvironment env = quietEnvironment();
        env.documentFactory = CDesktopManagerDocument::programFactory();
        return env;
    }
};

} // namespace

TEST_F(StatesProgram, AStatePutsTheWindowBackAndSurvivesASave)
{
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
        frame->statusBar()->setVisible(true);
        QCoreApplication::processEvents();

        CZRO_DesktopState *state = dm->stateManager()->NewState(INSERT_LAST, nullptr);
        ASSERT_NE(state, nullptr);
        state->SetName(QStringLiteral("Wide"), true);
        state->options().main[stateoption::toolbarVisibility] = 1;
        ASSERT_TRUE(state->Capture());
        EXPECT_EQ(state->snapshot().windowRect, wide);
        ASSERT_TRUE(state->hasCommand());
        command = state->GetCommandId();
        ASSERT_TRUE(state->AssignShortcut(0x0D, 'W')); // Ctrl+Shift+W
        EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));

        frame->setGeometry(10, 10, 1150, 780);
        frame->statusBar()->setVisible(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry().size() == QSize(1150, 780); }));
        QTest::qWait(50); // a window manager's later move by the frame: nothing signals it
        const QRect other = frame->geometry();
        EXPECT_FALSE(state->EqualsLiveDesktop(nullptr));

        ASSERT_TRUE(dm->OnStateCommand(command));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == wide; }));
        EXPECT_TRUE(frame->statusBar()->isVisible());
        EXPECT_TRUE(frame->updatesEnabled());
        EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));

        // The history knows the state was selected; Back returns to the
        // desktop before it, Forward to the state again.
        CZRO_StateHistory *history = dm->stateHistory();
        ASSERT_GE(history->entryCount(), 2);
        EXPECT_EQ(std::next(history->entries().begin())->text, QStringLiteral("State \"Wide\" selected"));
        pf::ui::ToolBar *menu = dm->toolbarManager()->barById(59398);
        const bool menuShown = menu && menu->isVisible();
        ASSERT_TRUE(dm->OnStateCommand(32818));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == other; }));
        EXPECT_EQ(menu && menu->isVisible(), menuShown);
        ASSERT_TRUE(dm->OnStateCommand(32819));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == wide; }));
        EXPECT_EQ(menu && menu->isVisible(), menuShown);

        // Two states and an option set are what the file keeps.
        ASSERT_NE(dm->stateManager()->NewState(INSERT_LAST, nullptr), nullptr);
        dm->stateManager()->optionSets().resize(1);
        dm->stateManager()->optionSets()[0].name = QStringLiteral("Bars only");
        pf::MemFile memory;
        {
            pf::Archive ar(&memory, pf::Archive::store);
            dm->stateManager()->Serialize(ar);
            ar.Close();
        }
        stored = memory.Detach();
        ASSERT_TRUE(app.SaveDesktopFile(file, true, false));
        app.CloseDesktop(true);
    }
    const auto [version, part] = statesStream(file);
    EXPECT_EQ(version, QStringLiteral("Desktop States Ver.2.3"));
    EXPECT_EQ(part.toHex(), stored.toHex());
    // Compressed and summed as every stream; its content the reopen reads.
    EXPECT_EQ(oleStreamCheck(file, QStringLiteral("ZR States")), QByteArray("sum ok"));

    CDesktopApp app({}, {}, environment());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(app.OpenDesktopFile(file, false, false, true, false));
    auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
    CZRO_StateManager *states = doc->manager()->stateManager();
    CZRO_DesktopState *back = states->FindStateByCommand(command);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), QStringLiteral("Wide"));
    EXPECT_EQ(states->stateCount(), 2);
    ASSERT_EQ(states->optionSets().size(), 1u);
    EXPECT_EQ(states->optionSets()[0].name, QStringLiteral("Bars only"));
    EXPECT_EQ(back->snapshot().windowRect.size(), QSize(1000, 700));
    EXPECT_EQ(back->GetShortcutText(), QStringLiteral("Ctrl + Shift + W"));
    app.CloseDesktop(true);
}

// With VR_SHOTS set (under a window manager): the real window after a state
// was selected, with the Back drop-down open.
TEST_F(StatesProgram, Shots)
{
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
    CZRO_DesktopState *state = dm->stateManager()->NewState(INSERT_LAST, nullptr);
    state->SetName(QStringLiteral("Mail & News"), true);
    state->options().main[stateoption::toolbarVisibility] = 1;
    state->Capture();
    frame->statusBar()->setVisible(false);
    ASSERT_TRUE(dm->OnStateCommand(state->GetCommandId()));
    QTest::qWait(300); // the restored window painted for the shot
    pf::ui::Menu entries;
    dm->stateHistory()->FillHistoryMenu(&entries, true);
    pf::ui::installMenuTracker();
    QTimer::singleShot(800, [shots] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/history-back.png"));
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    const QPoint at = frame->mapToGlobal(QPoint(20, 60));
    pf::ui::trackPopupMenu(entries, pf::ui::tpm::RETURNCMD, at.x(), at.y(), frame);
    pf::ui::Menu states;
    dm->stateManager()->FillStatesMenu(&states, 32996, 33123, true, 0);
    QTimer::singleShot(800, [shots] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/states-menu.png"));
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    pf::ui::trackPopupMenu(states, pf::ui::tpm::RETURNCMD, at.x(), at.y(), frame);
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
    pf::ui::ToolBar *bar = dm->toolbarManager()->barById(59452); // the Views bar
    ASSERT_NE(bar, nullptr);
    const bool barShown = bar->isVisible();

    CZRO_DesktopState *state = dm->stateManager()->NewState(INSERT_LAST, nullptr);
    ASSERT_NE(state, nullptr);
    state->options().main[stateoption::toolbarVisibility] = 1;
    ASSERT_TRUE(state->Capture());
    ASSERT_TRUE(panel->ShowCabinet(cabinets[2], 0, 0));
    dm->toolbarManager()->setBarVisible(bar, !barShown);
    QCoreApplication::processEvents();
    ASSERT_EQ(panel->cabinet(), cabinets[2]);
    EXPECT_FALSE(state->EqualsLiveDesktop(nullptr));
    ASSERT_TRUE(dm->OnStateCommand(state->GetCommandId()));
    EXPECT_EQ(panel->cabinet(), cabinets[0]);
    EXPECT_EQ(bar->isVisible(), barShown);

    ASSERT_TRUE(panel->ShowCabinet(cabinets[2], 0, 0));
    dm->RestartHistory();
    for (CZRO_Cabinet *cabinet : cabinets) {
        ASSERT_TRUE(panel->ShowCabinet(cabinet, 0, 0));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(panel->cabinet(), cabinets[2]);
    ASSERT_TRUE(dm->OnStateCommand(32818));
    ASSERT_TRUE(dm->OnStateCommand(32818));
    EXPECT_EQ(panel->cabinet(), cabinets[0]);
    pf::ui::Menu forward;
    dm->stateHistory()->FillHistoryMenu(&forward, false);
    ASSERT_EQ(forward.count(), 2);
    EXPECT_EQ(forward.itemAt(0)->text, QStringLiteral("Panel 1 - Cabinet \"Home\" selected"));
    EXPECT_EQ(forward.itemAt(1)->text, QStringLiteral("Panel 1 - Cabinet \"Music\" selected"));
    app.CloseDesktop(true);
}
