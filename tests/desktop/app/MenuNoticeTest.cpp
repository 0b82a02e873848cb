// The main frame hears of every context menu while it is tracked: the
// Desktop Manager sends it message 1033 with 1 before and 0 after, and the
// frame counts the menus open. Each kind of menu is shown in the running
// program, chosen from or dismissed, and the frame's count is read while
// the menu is up and after it.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/FolderViewDrops.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ui/ContentEditors.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/content/ui/SkinEditor.h"
#include "desktop/content/ui/SkinManagerEditor.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QFile>

#include <functional>

using namespace pf::ui;
using namespace pf::dnd;

namespace {

// Starts the real program and shows its context menus without a user. The fixture replaces both
// routes a menu takes to the screen with one answering function, which counts the menu, reads the
// document's open state at that moment and returns the id in pick if the menu holds it. The first
// test runs a table of menu kinds twice each and reads the state during and after; the second
// records the messages themselves. The replaced routes go back before the program closes.
class MenuNotice : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        installContentUi();
        // Installed before the app is made, so a question asked while the program starts is
        // answered with 0 instead of waiting for a user.
        scope = std::make_unique<ModalResponderScope>([](const ModalRequest &) { return 0; });
        DesktopAppEnvironment environment = quietEnvironment();
        environment.instanceChannel = QStringLiteral("-");
        environment.documentFactory = CDesktopManagerDocument::programFactory();
        app = std::make_unique<CDesktopApp>(QStringList {}, nullptr, environment);
        // A failed assertion ends SetUp only; TearDown still runs, which is why it tests app for
        // null.
        ASSERT_TRUE(app->InitInstance());
        frame = app->mainFrame();
        ASSERT_NE(frame, nullptr);
        doc = dynamic_cast<CDesktopManagerDocument *>(app->document());
        ASSERT_NE(doc, nullptr);
        dm = doc->manager();
        // Both roads a menu is shown by answer here.
        const auto answer = [this](const Menu &menu) {
            ++menus;
            // The tracker runs in place of the shown menu, so this is the moment between the
            // notice with 1 and the one with 0.
            openWhileShown = doc->contextMenuOpen();
            // Only the menu's own items are searched, not submenus. An id the menu lacks gives 0,
            // the same as a dismissal.
            for (int i = 0; i < menu.count(); ++i)
                if (menu.itemAt(i)->id == pick)
                    return pick;
            return 0u;
        };
        setPopupTracker([answer](const Menu &menu, pf::u32, int, int, QWidget *) { return answer(menu); });
        // Kept before the next assignment overwrites it, since the content services outlive this
        // fixture.
        previousPopup = contentServices().ui.popupMenu;
        contentServices().ui.popupMenu
            = [answer](QWidget *, const Menu &menu, int, int) { return answer(menu); };
    }
    void TearDown() override
    {
        // The answering function reads doc, which goes with the app, so both routes are taken back
        // before the desktop closes.
        contentServices().ui.popupMenu = previousPopup;
        setPopupTracker(nullptr);
        if (app)
            app->CloseDesktop(true);
        // The app goes before the responder scope, so questions asked on the way out are still
        // answered.
        app.reset();
        scope.reset();
        ProgramFixture::TearDown();
    }

    std::unique_ptr<ModalResponderScope> scope;
    std::unique_ptr<CDesktopApp> app;
    CZR_MainFrame *frame = nullptr;
    CDesktopManagerDocument *doc = nullptr;
    CZRO_DesktopManager *dm = nullptr;
    std::function<pf::u32(QWidget *, const Menu &, int, int)> previousPopup;
    int menus = 0;
    bool openWhileShown = false;
    unsigned pick = 0;
};

// One way of opening a menu. The loop calls show twice, so it builds its own editor each time and
// must work again on what its first run left.
struct MenuKind
{
    const char *name;
    // Shows the menu once.
    std::function<void(MenuNotice &, CZR_MainFrame *, CZRO_DesktopManager *, CDesktopManagerDocument *,
        const QString &folder)>
        show;
};

} // namespace

TEST_F(MenuNotice, EveryKindOfContextMenuIsCountedByTheFrameWhileItIsUp)
{
    // The shell's menu is asked for a real item, so the file has to be on disk before its id list
    // is made from the path.
    QFile file(m_dir.file(QStringLiteral("note.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const QPoint at(40, 40);
    const std::vector<MenuKind> kinds = {
        { "the Undo menu of the Toolbar Manager's pages",
            [at](MenuNotice &, CZR_MainFrame *f, CZRO_DesktopManager *d, CDesktopManagerDocument *,
                const QString &) {
                CModelPagesEditor editor(nullptr, d->managers().toolbarManager());
                editor.setUndoMenu(true);
                editor.ShowContextMenu(f, at);
            } },
        { "a cabinet's menu in the object tree",
            [at](MenuNotice &, CZR_MainFrame *f, CZRO_DesktopManager *d, CDesktopManagerDocument *,
                const QString &) {
                CZRO_CabinetManager *cabinets = d->GetCabinetManager();
                // An assertion in here leaves the lambda only. The loop goes on, and the menu
                // count of 0 then fails as well.
                ASSERT_NE(cabinets, nullptr);
                ASSERT_FALSE(cabinets->children().empty());
                auto editor = contentEditorFor(nullptr, cabinets->children().front());
                ASSERT_NE(editor, nullptr);
                editor->ShowContextMenu(f, at);
            } },
        { "the Duzeved Oruzoza's menu",
            [at](MenuNotice &, CZR_MainFrame *f, CZRO_DesktopManager *d, CDesktopManagerDocument *,
                const QString &) {
                auto editor = contentEditorFor(nullptr, d->GetCabinetManager());
                ASSERT_NE(editor, nullptr);
                editor->ShowContextMenu(f, at);
            } },
        { "the Skin Manager's menu",
            [at](MenuNotice &, CZR_MainFrame *f, CZRO_DesktopManager *d, CDesktopManagerDocument *,
                const QString &) {
                CSkinManagerEditor editor(nullptr, d->managers().skinManager());
                editor.ShowContextMenu(f, at);
            } },
        { "a skin's menu",
            [at](MenuNotice &, CZR_MainFrame *f, CZRO_DesktopManager *d, CDesktopManagerDocument *,
                const QString &) {
                ASSERT_TRUE(d->managers().skinManager()->EnsureDefaultSkin(d));
                ASSERT_FALSE(d->managers().skinManager()->children().empty());
                auto *skin = dynamic_cast<CZRO_Skin *>(d->managers().skinManager()->children().front());
                ASSERT_NE(skin, nullptr);
                CSkinEditor editor(nullptr, skin);
                editor.ShowContextMenu(f, at);
            } },
        { "the shell's menu of an item",
            [at](MenuNotice &, CZR_MainFrame *f, CZRO_DesktopManager *, CDesktopManagerDocument *doc,
                const QString &folder) {
                const IdList item = PidlFromPath(folder + QStringLiteral("/note.txt"));
                ASSERT_FALSE(item.isNull());
                // The call gets a pointer into item, so the list has to live until the menu has
                // ended.
                doc->engine()->menus().TrackItemContextMenu(f, at.x(), at.y(), item.data(), false, nullptr);
            } },
        { "the drop menu of the tree",
            [at](MenuNotice &, CZR_MainFrame *f, CZRO_DesktopManager *, CDesktopManagerDocument *,
                const QString &) {
                chooseDropEffectByMenu(f, at, DROPEFFECT_MOVE | DROPEFFECT_COPY, DROPEFFECT_COPY);
            } },
    };
    for (const MenuKind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Dismissed, and with the drop menu's Cancel chosen (the others do
        // not hold it: dismissed again).
        for (unsigned choice : { 0u, 51064u }) {
            // Cleared for each run; a true left from the run before would hide a missing notice.
            menus = 0;
            openWhileShown = false;
            pick = choice;
            kind.show(*this, frame, dm, doc, m_dir.path());
            // 0 would mean the menu went past both replaced routes, 2 that it was shown twice.
            EXPECT_EQ(menus, 1);
            EXPECT_TRUE(openWhileShown) << "the frame knew of the menu";
            EXPECT_FALSE(doc->contextMenuOpen()) << "and of its end";
        }
    }
}

// What the frame is sent: 1033 with 1, then 1033 with 0, once each; the
// program-wide notice reaches the current manager.
TEST_F(MenuNotice, TheFrameGetsOneAndThenZero)
{
    std::vector<std::pair<unsigned, quintptr>> sent;
    dm->wiring().setFrameMessageHandler(
        [&sent](unsigned message, quintptr wParam, qintptr lParam) -> qintptr {
            EXPECT_EQ(lParam, 0);
            sent.emplace_back(message, wParam);
            return 0;
        });
    // pick is still 0, so this menu is dismissed, and both notices are expected all the same.
    chooseDropEffectByMenu(frame, QPoint(5, 5), DROPEFFECT_COPY, DROPEFFECT_COPY);
    EXPECT_EQ(sent, (std::vector<std::pair<unsigned, quintptr>> { { 1033u, 1u }, { 1033u, 0u } }));
    sent.clear();
    // A bracket left early still closes.
    const auto leaveEarly = [] {
        // Construction sends the 1 and destruction the 0. It needs a name: an unnamed temporary
        // would end with its own statement.
        const PopupMenuNotice notice;
        return 1;
    };
    leaveEarly();
    EXPECT_EQ(sent, (std::vector<std::pair<unsigned, quintptr>> { { 1033u, 1u }, { 1033u, 0u } }));
}
