// The Desktop Manager's idle pass in the running program: the open Desktop
// Management window's pages run their idle update, the bars' buttons follow
// their commands' state (at most once an interval, so a busy event queue
// stays cheap), the panels forget what a closed pop-up menu was opened on
// (not while it is open, nor in a nested loop), and the end of a load refreshes the bars without
// marking the desktop changed.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"
#include "tests/support/WaitFor.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/MainFrameBars.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/bars/ToolbarButton.h"
#include "platform/ui/bars/ui/BarWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

using namespace pf::ui;

namespace {

// Opens the Shortcut Manager's page in the Desktop Management window.
constexpr unsigned kShowShortcutManager = 32779;

class DesktopIdle : public WholeProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        pf::ui::installMenuTracker();
        installContentUi();
        scope = std::make_unique<ModalResponderScope>([](const ModalRequest &) { return 0; });
        startWholeProgram(&app, &doc);
        ASSERT_NE(doc, nullptr);
        frame = app->mainFrame();
        dm = doc->manager();
        ASSERT_NE(dm, nullptr);
    }

    // A command button of a shown bar, with the disabled mark its command's
    // state does not have.
    ToolbarButton *buttonShowingAWrongState()
    {
        CZRO_ToolbarManager *bars = dm->managers().toolbarManager();
        if (!bars)
            return nullptr;
        for (ToolBar *bar : bars->barSet().bars()) {
            BarContainer *shown = frame->bars()->container(bar->controlId());
            if (!shown || !shown->isVisible())
                continue;
            for (int i = 0; i < bar->GetCount(); ++i) {
                ToolbarButton *b = bar->GetButton(i);
                if (b->IsSeparator() || b->m_id == 0 || b->m_id == ToolbarButton::noCommand
                    || b == bar->customizeButton())
                    continue;
                b->m_style ^= buttonstyle::disabled;
                return b;
            }
        }
        return nullptr;
    }
    // Runs the call inside that many nested event loops.
    static void runInLoops(int loops, const std::function<void()> &call)
    {
        if (loops == 0) {
            call();
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            runInLoops(loops - 1, call);
            loop.quit();
        });
        loop.exec();
    }
    static bool disabled(const ToolbarButton *b) { return b->m_style & buttonstyle::disabled; }

    CDesktopManagerDocument *doc = nullptr;
    CZR_MainFrame *frame = nullptr;
    CZRO_DesktopManager *dm = nullptr;
};

} // namespace

TEST_F(DesktopIdle, TheOpenDesktopManagementWindowRunsItsIdleUpdate)
{
    doc->OnIdle(0); // nothing open: nothing to reach
    frame->OnCommand(kShowShortcutManager, 0);
    auto *window = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
    ASSERT_NE(window, nullptr);
    CCtrlTab2DDlg *dialog = window->dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    int idles = 0;
    QObject::connect(dialog, &CCtrlTab2DDlg::idle, [&] { ++idles; });
    doc->OnIdle(0);
    EXPECT_EQ(idles, 1);
    window->Close();
    ASSERT_TRUE(vrtest::waitUntil([&] { return !dm->IsObjectManagerOpen(); }));
    doc->OnIdle(0);
    EXPECT_EQ(idles, 1);
}

TEST_F(DesktopIdle, BarButtonsFollowTheirCommandsAtIdle_AtMostOnceAnInterval)
{
    CMainFrameBars *bars = frame->bars();
    ASSERT_NE(bars, nullptr);
    bars->updateButtons();
    QElapsedTimer since;
    since.start();
    ToolbarButton *button = buttonShowingAWrongState();
    ASSERT_NE(button, nullptr);
    const bool wrong = disabled(button);
    // Right after an update the idle pass leaves the buttons alone.
    doc->OnIdle(0);
    EXPECT_EQ(disabled(button), wrong);
    // No events run meanwhile, so the bars' own timer cannot put it right:
    // only the idle pass once the interval is over.
    while (since.elapsed() <= CMainFrameBars::idleInterval)
        QThread::yieldCurrentThread();
    doc->OnIdle(0);
    EXPECT_NE(disabled(button), wrong);
}

TEST_F(DesktopIdle, PanelsForgetAMenusContextAtIdleOnceNoMenuIsOpen)
{
    const struct
    {
        const char *name;
        bool menuOpen;
        int loops; // event loops the idle pass runs in (the program's is 1)
        int drawerAfter;
    } rows[] = {
        { "no menu open", false, 0, -1 },
        { "the program's event loop", false, 1, -1 },
        { "a pop-up menu open", true, 0, 3 },
        { "a modal dialog's loop over the program's", false, 2, 3 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CZR_PanelApp *> panels;
        for (CZR_PanelApp *panel : { dm->firstPanel(), dm->secondPanel() })
            if (panel)
                panels.push_back(panel);
        ASSERT_FALSE(panels.empty());
        QMenu menu(frame);
        menu.addAction(QStringLiteral("entry"));
        if (row.menuOpen) {
            menu.popup(frame->mapToGlobal(QPoint(20, 20)));
            ASSERT_TRUE(vrtest::waitUntil([&] { return QApplication::activePopupWidget() == &menu; }));
        }
        // Set and read in the innermost loop: the program's own idle runs
        // as the loops around it wait.
        std::vector<int> after;
        runInLoops(row.loops, [&] {
            for (CZR_PanelApp *panel : panels)
                panel->menuContext().drawerIndex = 3;
            doc->OnIdle(0);
            for (CZR_PanelApp *panel : panels)
                after.push_back(panel->menuContext().drawerIndex);
        });
        EXPECT_EQ(after, std::vector<int>(panels.size(), row.drawerAfter));
        menu.close();
        ASSERT_TRUE(vrtest::waitUntil([] { return !QApplication::activePopupWidget(); }));
        doc->OnIdle(0);
        for (CZR_PanelApp *panel : panels)
            EXPECT_EQ(panel->menuContext().drawerIndex, -1);
    }
}

TEST_F(DesktopIdle, AfterALoadTheBarsShowTheCommandsStateAndTheDesktopStaysUnchanged)
{
    const QString file = m_dir.file(QStringLiteral("idle.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(file, true, true));
    ASSERT_TRUE(app->OpenDesktopFile(file, false, false, true, false));
    EXPECT_FALSE(dm->IsDesktopModified());
    ToolbarButton *button = buttonShowingAWrongState();
    ASSERT_NE(button, nullptr);
    const bool wrong = disabled(button);
    doc->RefreshAfterLoad();
    EXPECT_NE(disabled(button), wrong);
    EXPECT_FALSE(dm->IsDesktopModified());
}
