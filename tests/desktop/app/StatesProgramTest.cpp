// States on the real program: a state taken from the live main window puts
// it back, Back in the history returns to the change, and the state with
// its shortcut survives a save and a reopen of the desktop file, whose
// "ZR States" stream python3-olefile finds whole.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/ToolBar.h"

#include <QCoreApplication>
#include <QStatusBar>
#include <QTest>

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
    {
        CDesktopApp app({}, {}, environment());
        ASSERT_TRUE(app.InitInstance());
        auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
        ASSERT_NE(doc, nullptr);
        CZRO_DesktopManager *dm = doc->manager();
        CZR_MainFrame *frame = app.mainFrame();
        ASSERT_NE(frame, nullptr);
        frame->showNormal();
        frame->setGeometry(40, 50, 700, 500);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == QRect(40, 50, 700, 500); }));
        frame->statusBar()->setVisible(true);
        QCoreApplication::processEvents();

        CZRO_DesktopState *state = dm->stateManager()->NewState(INSERT_LAST, nullptr);
        ASSERT_NE(state, nullptr);
        state->SetName(QStringLiteral("Wide"), true);
        state->options().main[stateoption::toolbarVisibility] = 1;
        ASSERT_TRUE(state->Capture());
        EXPECT_EQ(state->snapshot().windowRect, QRect(40, 50, 700, 500));
        ASSERT_TRUE(state->hasCommand());
        command = state->GetCommandId();
        ASSERT_TRUE(state->AssignShortcut(0x0D, 'W')); // Ctrl+Shift+W
        EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));

        frame->setGeometry(10, 10, 600, 420);
        frame->statusBar()->setVisible(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == QRect(10, 10, 600, 420); }));
        EXPECT_FALSE(state->EqualsLiveDesktop(nullptr));

        ASSERT_TRUE(dm->OnStateCommand(command));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == QRect(40, 50, 700, 500); }));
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == QRect(10, 10, 600, 420); }));
        EXPECT_EQ(menu && menu->isVisible(), menuShown);
        ASSERT_TRUE(dm->OnStateCommand(32819));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->geometry() == QRect(40, 50, 700, 500); }));
        EXPECT_EQ(menu && menu->isVisible(), menuShown);

        ASSERT_TRUE(app.SaveDesktopFile(file, true, false));
        app.CloseDesktop(true);
    }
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
    EXPECT_EQ(back->snapshot().windowRect, QRect(40, 50, 700, 500));
    EXPECT_EQ(back->GetShortcutText(), QStringLiteral("Ctrl + Shift + W"));
    app.CloseDesktop(true);
}
