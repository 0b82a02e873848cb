// What a user set up in the real program is there again after the program
// ends and starts anew: the object bars switched on, the window's place and
// size, and the cabinet, drawer and section the panel showed.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/ToolBar.h"

#include <QFile>
#include <QTest>
#include <QToolBar>

namespace {

// Where the panel stands: the cabinet's name, the drawer row and section tab.
struct Place
{
    // A default Place (empty name, -1 and -1) means no place at all. The helpers below return it
    // when they can't tell or reach one, and the tests detect it by the empty cabinet name.
    QString cabinet;
    int row = -1;
    int tab = -1;
    // Compares name, row and tab together, which the EXPECT_EQ and ASSERT_EQ on whole places rely
    // on.
    bool operator==(const Place &) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages: the second
// section of the second drawer of "Work" prints as "Work 1/1".
void PrintTo(const Place &p, std::ostream *os)
{
    *os << p.cabinet.toStdString() << " " << p.row << "/" << p.tab;
}

// Starts the program several times on one desktop file. Each start builds a new CDesktopApp from
// the same m_args, so what a later start shows has to come from what an earlier one stored, not
// from objects left in memory.
class RestartKeeps : public DesktopFileFixture
{
protected:
    void SetUp() override
    {
        DesktopFileFixture::SetUp();
        // A failed ASSERT in a helper returns from that helper only; the wrapper ends SetUp as
        // well, so no cabinet is added to a desktop that was not set up.
        ASSERT_NO_FATAL_FAILURE(useStandardDesktop(QStringLiteral(VR_STANDARD_DESKTOP), &m_args));
        addSecondCabinet();
    }

    // A cabinet "Work" of two drawers with two sections each, saved.
    void addSecondCabinet()
    {
        // Answers modal requests with 0 so that no dialog waits for a user. Declared before the
        // program, it is destroyed after it and still answers while the program is being torn
        // down.
        pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &) { return 0; });
        auto app = start();
        CZRO_DesktopManager *m = manager(*app);
        ASSERT_TRUE(m);
        // Each object gets its identifier as the program's commands give it.
        const auto identified = [](CZRO_BaseObject *object) {
            CGuid guid;
            guid.Init(1);
            object->setObjectGuid(guid);
        };
        auto *cabinet = new CZRO_Cabinet;
        identified(cabinet);
        cabinet->SetName(QStringLiteral("Work"), true);
        // The tree is built from the bottom up: sections go into their drawer, full drawers into
        // the cabinet, and the cabinet into the manager last. Two of each make the last place row
        // 1, tab 1, which differs from the first place, 0/0.
        for (int d = 0; d < 2; ++d) {
            auto *drawer = new CZRO_Drawer;
            identified(drawer);
            drawer->SetName(QStringLiteral("Drawer %1").arg(d), true);
            for (int s = 0; s < 2; ++s) {
                auto *section = new CZRO_Section;
                identified(section);
                section->SetName(QStringLiteral("Section %1").arg(s), true);
                ASSERT_TRUE(drawer->AddChild(section, INSERT_LAST));
            }
            ASSERT_TRUE(cabinet->AddChild(drawer, INSERT_LAST));
        }
        // INSERT_LAST matters here: showLastPlace takes the last child of the cabinet manager and
        // so finds this cabinet.
        ASSERT_TRUE(m->GetCabinetManager()->AddChild(cabinet, INSERT_LAST));
        ASSERT_TRUE(app->SaveDesktopFile({}, true, true));
        app->CloseDesktop(true);
    }

    // Uses EXPECT because ASSERT needs a function returning void. The program is therefore
    // returned even when its start failed, with the failure recorded.
    std::unique_ptr<CDesktopApp> start()
    {
        DesktopAppEnvironment env = quietEnvironment();
        env.instanceChannel = QStringLiteral("-");
        // No document is passed to the constructor below, so it has to come from this factory.
        // manager() depends on its type: with another document class its cast would give null.
        env.documentFactory = CDesktopManagerDocument::programFactory();
        auto app = std::make_unique<CDesktopApp>(m_args, nullptr, env);
        EXPECT_TRUE(app->InitInstance());
        // Guards the comparisons that follow: on another desktop file they would say nothing about
        // what was stored.
        EXPECT_EQ(app->session().currentFile(), m_file);
        return app;
    }

    // The user's Exit: asked, saved as the program decides, closed.
    static void exitProgram(CDesktopApp &app)
    {
        // A refusal returns from this helper before CloseDesktop and is recorded as a fatal
        // failure. The tests' other closes pass true and skip this question.
        ASSERT_TRUE(app.PrepareToClose(false));
        app.CloseDesktop(false);
    }

    static CZRO_DesktopManager *manager(CDesktopApp &app)
    {
        // The cast also gives null when there is no document, so callers get null rather than a
        // wrong type.
        auto *document = dynamic_cast<CDesktopManagerDocument *>(app.document());
        return document ? document->manager() : nullptr;
    }

    static CZR_PanelApp *panel(CDesktopApp &app)
    {
        CZRO_DesktopManager *m = manager(app);
        return m ? m->GetActivePanel() : nullptr;
    }

    static Place placeOf(CDesktopApp &app)
    {
        CZR_PanelApp *p = panel(app);
        if (!p || !p->cabinet())
            return {};
        // The tab is asked for the current row, so row and tab belong together.
        return { p->cabinet()->GetName(), p->treeTabs()->CurRow(),
            p->treeTabs()->RowCurTab(p->treeTabs()->CurRow()) };
    }

    // Shows the last section of the last drawer of the last cabinet, a place
    // no fresh start opens on.
    static Place showLastPlace(CDesktopApp &app)
    {
        CZRO_DesktopManager *m = manager(app);
        CZR_PanelApp *p = panel(app);
        if (!m || !p)
            return {};
        const auto &cabinets = m->GetCabinetManager()->children();
        auto *cabinet = cabinets.empty() ? nullptr : dynamic_cast<CZRO_Cabinet *>(cabinets.back());
        // Rows and tabs count from 0, so the last one is size minus 1. No cabinet or an empty one
        // gives row -1, and the next line then leaves the children alone and gives tab -1 too.
        const int row = cabinet ? int(cabinet->children().size()) - 1 : -1;
        const int tab = row >= 0 ? int(cabinet->children()[size_t(row)]->children().size()) - 1 : -1;
        // Rejects places that prove nothing. No cabinet gives -1 + -1 = -2, a single drawer with a
        // single section gives 0 + 0 = 0, the first place; "Work" gives 1 + 1 = 2 and goes on. A
        // null cabinet thus never reaches the calls below.
        if (row + tab <= 0)
            return {};
        p->ShowCabinet(cabinet, row, tab);
        // This is the place asked for, not read back from the panel; tests compare it with placeOf
        // to see that the panel went there.
        return { cabinet->GetName(), row, tab };
    }

    static QToolBar *barOnScreen(CDesktopApp &app, int id)
    {
        // The main frame's tool bars are looked up by object name, which is the bar's id in
        // decimal digits. Null means no main frame or no such bar.
        return app.mainFrame() ? app.mainFrame()->findChild<QToolBar *>(QString::number(id)) : nullptr;
    }

    QStringList m_args;
};

} // namespace

TEST_F(RestartKeeps, ObjectBarsSwitchedOnAreOnAfterSaveAndANewStart)
{
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &) { return 0; });
    {
        // The block destroys the first program before the second one starts on the same file.
        auto app = start();
        CZRO_ToolbarManager *bars = CZRO_ToolbarManager::current();
        ASSERT_TRUE(bars);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bars->barSet().hasBars(); }, 10000));
        // Without this check, bars that are visible by default would let the test pass with
        // nothing restored.
        ASSERT_FALSE(bars->barSet().cabinetBar()->isVisible()) << "a fresh desktop hides the object bars";
        bars->OnBarCommand(32833); // Cabinet Bar
        bars->OnBarCommand(32835); // Section Bar
        ASSERT_TRUE(app->SaveDesktopFile({}, true, true));
        app->CloseDesktop(true);
    }
    auto app = start();
    CZRO_ToolbarManager *bars = CZRO_ToolbarManager::current();
    // Unlike in the first run there is no wait: the bars have to exist by the time start()
    // returns.
    ASSERT_TRUE(bars && bars->barSet().hasBars());
    EXPECT_TRUE(bars->barSet().cabinetBar()->isVisible());
    EXPECT_TRUE(bars->barSet().sectionBar()->isVisible());
    EXPECT_FALSE(bars->barSet().drawerBar()->isVisible()) << "a bar left off stays off";
    // The bar set's own answer was checked above; this looks at the tool bars inside the main
    // frame, which get up to five seconds to show.
    for (int id : { int(CZRO_ToolbarManager::idCabinetBar), int(CZRO_ToolbarManager::idSectionBar) }) {
        QToolBar *onScreen = barOnScreen(*app, id);
        ASSERT_TRUE(onScreen) << id;
        EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen->isVisible(); }, 5000)) << id;
    }
    QToolBar *drawer = barOnScreen(*app, CZRO_ToolbarManager::idDrawerBar);
    // Tells a hidden bar from an absent one, which would otherwise look the same to a user.
    ASSERT_TRUE(drawer);
    EXPECT_FALSE(drawer->isVisible());
    app->CloseDesktop(true);
}

TEST_F(RestartKeeps, WindowPlaceAndThePanelsCabinetComeBackAfterSaveAndTheSectionAsKeepSelectionSays)
{
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &) { return 0; });
    struct Row
    {
        const char *name;
        QRect window;
        pf::i32 keepSelection;
        bool storedSection; // else the cabinet's home (none here: the first)
    };
    // Both rows run on the same file, one after the other. Their rectangles differ, so the second
    // round can't pass on the window place the first one stored.
    const Row rows[] = {
        { "selection kept", QRect(50, 30, 620, 460), 1, true },
        { "home section", QRect(70, 50, 600, 440), 0, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Place shown;
        {
            auto app = start();
            app->mainFrame()->showNormal();
            app->mainFrame()->setGeometry(row.window);
            // Waiting runs the event loop until the program has noted the new rectangle; a save
            // before that could store the old one.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return app->placement().windowRect().toQRect() == row.window; }, 5000))
                << "the window's new place is tracked";
            panel(*app)->settings().keepSelection = row.keepSelection;
            shown = showLastPlace(*app);
            ASSERT_FALSE(shown.cabinet.isEmpty()) << "the desktop has a second cabinet";
            ASSERT_EQ(placeOf(*app), shown);
            ASSERT_TRUE(app->SaveDesktopFile({}, true, true));
            app->CloseDesktop(true);
        }
        auto app = start();
        EXPECT_FALSE(app->placement().isMaximised());
        EXPECT_EQ(app->placement().windowRect().toQRect(), row.window);
        EXPECT_EQ(app->mainFrame()->geometry(), row.window);
        // With the last place "Work 1/1" shown, the first row expects "Work 1/1" again and the
        // second "Work 0/0": the cabinet comes back in both, the section only when keepSelection
        // is 1.
        const Place expected = row.storedSection ? shown : Place { shown.cabinet, 0, 0 };
        EXPECT_EQ(placeOf(*app), expected);
        app->CloseDesktop(true);
    }
}

TEST_F(RestartKeeps, ExitAfterOnlyTheViewChangedKeepsIt)
{
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &) { return 0; });
    const QRect window(60, 40, 700, 500);
    Place shown;
    {
        auto app = start();
        CZRO_ToolbarManager *bars = CZRO_ToolbarManager::current();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bars && bars->barSet().hasBars(); }, 10000));
        app->mainFrame()->showNormal();
        app->mainFrame()->setGeometry(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->placement().windowRect().toQRect() == window; }, 5000));
        panel(*app)->settings().keepSelection = 1;
        shown = showLastPlace(*app);
        ASSERT_FALSE(shown.cabinet.isEmpty());
        bars->OnBarCommand(32833);
        // Nothing in this test calls SaveDesktopFile, so the window, place and bar checked below
        // can only have been stored by this exit.
        exitProgram(*app);
    }
    auto app = start();
    EXPECT_EQ(app->placement().windowRect().toQRect(), window);
    EXPECT_EQ(placeOf(*app), shown);
    CZRO_ToolbarManager *bars = CZRO_ToolbarManager::current();
    ASSERT_TRUE(bars && bars->barSet().hasBars());
    EXPECT_TRUE(bars->barSet().cabinetBar()->isVisible());
    app->CloseDesktop(true);
}

TEST_F(RestartKeeps, ExitWithNothingChangedWritesNothing)
{
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &) { return 0; });
    const auto bytes = [this] {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    const QString backup = m_dir.file(QStringLiteral("desk/Work.bak"));
    // A backup may already be there from the save in SetUp; with it gone, one found at the end was
    // made by this run.
    QFile::remove(backup);
    auto app = start();
    // Lets events queued by the start run first, so that a change they cause would show up in the
    // comparison.
    QCoreApplication::processEvents();
    exitProgram(*app);
    EXPECT_EQ(bytes(), before) << "the desktop file is left alone";
    EXPECT_FALSE(QFile::exists(backup)) << "no save made a backup";
}

// The view mode chosen from the View menu for a section's folder list
// (Details, List) is the list's mode again after Save, Exit and a new start,
// and the menu still reaches the list shown then (not a section's list made
// out of sight at the start, which took the menu over).
TEST_F(RestartKeeps, AFolderListsViewModeComesBackAfterSaveAndANewStartAndTheMenuReachesIt)
{
    pf::ui::ModalResponderScope answers([](const pf::ui::ModalRequest &) { return 0; });
    struct Row
    {
        const char *name;
        pf::u32 command, then;
        int mode, thenMode;
    };
    // The second command differs from the mode restored: after Details (4) comes List (3), after
    // List (3) comes Icons (1). Reaching thenMode therefore proves that the menu acted on the
    // list.
    const Row rows[] = {
        { "Details", pf::shell::viewcmd::DETAILS, pf::shell::viewcmd::LIST, 4, 3 },
        { "List", pf::shell::viewcmd::LIST, pf::shell::viewcmd::ICONS, 3, 1 },
    };
    const auto listMode = [](CDesktopApp &app) {
        CZR_PanelApp *p = panel(app);
        // Without a panel the answer is -1, which matches no row, so a wait on it runs until its
        // timeout.
        return p ? p->GetViewMode(true) : -1;
    };
    // The user clicks into the list and chooses a mode.
    const auto choose = [](CDesktopApp &app, pf::u32 command) {
        CZRO_ToolbarManager *bars = CZRO_ToolbarManager::current();
        // The shell view may not exist yet when start() returns; a command sent before then would
        // have no view to act on.
        if (!bars || !QTest::qWaitFor([&] { return bars->shellMenus().shellView() != nullptr; }, 10000))
            return false;
        panel(app)->OnPaneActivated(CZR_Panel::ListPane, true);
        return bars->shellMenus().OnShellViewCommand(command);
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        {
            auto app = start();
            ASSERT_TRUE(choose(*app, row.command));
            ASSERT_TRUE(QTest::qWaitFor([&] { return listMode(*app) == row.mode; }, 5000)) << listMode(*app);
            ASSERT_TRUE(app->SaveDesktopFile({}, true, true));
            exitProgram(*app);
        }
        auto app = start();
        // Checked before choosing again, since the next command changes the very mode that had to
        // come back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return listMode(*app) == row.mode; }, 10000)) << listMode(*app);
        ASSERT_TRUE(choose(*app, row.then));
        EXPECT_TRUE(QTest::qWaitFor([&] { return listMode(*app) == row.thenMode; }, 5000)) << listMode(*app);
        app->CloseDesktop(true);
    }
}
