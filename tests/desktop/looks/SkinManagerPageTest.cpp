// The Skin Manager's "Skins" page (toolbar, keys, list menu) and the tree
// menus of the manager and of a skin: what each offers, greys and does.

#include "tests/support/GTestQt.h"
#include "tests/support/MenuCatcher.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ui/SkinEditor.h"
#include "desktop/content/ui/SkinManagerEditor.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "tests/support/TestDesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>

using namespace pf::ui;

namespace {

using Cmd = CDP_Object_Children::Command;

// Drives the Skin Manager's editor through its command, key and menu entry points and checks the
// skins, the list and the tool bar afterwards. The fixture joins a manager with one default skin,
// a tab dialog and the editor, and answers each delete question with Yes. Page notices travel from
// the dialog through a callback to the editor, and commands travel from the editor to the manager.
// The tests mostly build on the state left by their own earlier steps, so the order of the calls
// inside a test matters.
struct ManagerFixture
{
    // Declared before the editor, which is built with its address. Members are destroyed in
    // reverse order, so the manager outlives both the editor and the dialog.
    CZRO_SkinManager manager { vrtest::unpromptedServices() };
    CCtrlTab2DDlg dialog;
    CSkinManagerEditor editor { nullptr, &manager };

    // Each delete question answered Yes, its object line kept.
    QStringList asked;

    ManagerFixture()
    {
        // The handler is set on the class and not on this manager, and it captures the fixture.
        // The destructor puts an empty one in its place, so that no later delete calls into a
        // fixture that is gone.
        CZRO_BaseObject::SetDeleteWarningHandler([this](const QString &, const QString &item) {
            asked << item;
            return CZRO_BaseObject::DeleteWarningAnswer { true, false };
        });
        // The skin counts in the tests start from this one.
        EXPECT_TRUE(manager.AddDefaultSkin(nullptr));
        // As the Desktop Management window does: the editor hears of the shown page.
        dialog.PageActivateCallback
            = [this](void *, CCtrlTab2DDlgPage *page, bool shown) { editor.OnPageNotify(page, shown); };
        // The callback is already in place, so a page activated from here on is reported to the
        // editor.
        editor.CreatePages(&dialog);
        dialog.resize(600, 400);
        dialog.show();
        QApplication::processEvents();
    }
    ~ManagerFixture()
    {
        // Done in the destructor's body, while the dialog and the editor both still exist; the
        // members go only after it.
        editor.ReleasePages(&dialog);
        CZRO_BaseObject::SetDeleteWarningHandler({});
    }
    // The cast is not checked at run time. It relies on each child of the manager being a skin,
    // and on an index that exists.
    CZRO_Skin *skin(int i) { return static_cast<CZRO_Skin *>(manager.GetChildAt(i)); }
    QStringList names()
    {
        QStringList n;
        for (CZRO_BaseObject *c : manager.children())
            n << c->GetName();
        return n;
    }
    // Finds a button by its command number, which the tool bar's actions carry as their object
    // name. A command without a button counts as not enabled.
    bool enabled(unsigned command)
    {
        for (QAction *a : editor.listPage()->toolbar()->actions())
            if (a->objectName() == QString::number(command))
                return a->isEnabled();
        return false;
    }
};

} // namespace

TEST(SkinManagerPage, OneRowOfSkinsWithTheListToolbar)
{
    ManagerFixture f;
    // The following checks read row 0, so the test stops here if there is none.
    ASSERT_EQ(f.dialog.rowCount(), 1);
    EXPECT_EQ(f.dialog.pageCount(0), 1);
    EXPECT_FALSE(f.dialog.container()->rowStrip()->isVisible()) << "one row of one page: no strips";
    EXPECT_FALSE(f.dialog.container()->tabStrip()->isVisible());
    ASSERT_NE(f.editor.listPage(), nullptr);
    EXPECT_EQ(f.dialog.GetActivePage(), f.editor.listPage());
    EXPECT_EQ(findControl<QLabel>(f.editor.listPage(), 1229)->text(), QStringLiteral("Skins"));
    QStringList buttons;
    // Separators are actions too; they are counted apart so that the list of names holds only
    // buttons.
    int separators = 0;
    for (QAction *a : f.editor.listPage()->toolbar()->actions()) {
        if (a->isSeparator())
            ++separators;
        else
            buttons << a->objectName();
    }
    // The command numbers in tool bar order, the same names that enabled() looks for.
    EXPECT_EQ(buttons, QStringList({ "50040", "50041", "50042", "50043", "50046" }));
    EXPECT_EQ(separators, 3) << "after New, after Delete and after Move Down";
    EXPECT_EQ(f.editor.listPage()->list()->topLevelItemCount(), 1);
}

TEST(SkinManagerPage, ButtonsFollowTheSelectionAndTheLimit)
{
    ManagerFixture f;
    // With two skins the first and the last differ, so each move can be seen both on and off.
    f.manager.NewSkin(INSERT_LAST, nullptr);
    struct Case
    {
        const char *what;
        int selected; // -1: none
        bool focus;
        bool newOn, deleteOn, upOn, downOn, copyOn;
    } cases[] = {
        { "nothing selected", -1, true, true, false, false, false, false },
        { "the first", 0, true, true, true, false, true, true },
        { "the last", 1, true, true, true, true, false, true },
        { "the list without the focus", 1, false, true, false, false, false, false },
    };
    for (const Case &c : cases) {
        // The -1 never reaches GetChildAt: it becomes a null child, and the second argument below
        // becomes false with it.
        CZRO_BaseObject *child = c.selected >= 0 ? f.manager.GetChildAt(c.selected) : nullptr;
        // The focus is passed in as a flag, so no real focus has to move. The last two cases pass
        // the same skin, and the flag alone turns everything but New off.
        f.editor.UpdateChildListButtons(child, child != nullptr, f.editor.listPage()->toolbar(), c.focus);
        EXPECT_EQ(f.enabled(Cmd::New), c.newOn) << c.what;
        EXPECT_EQ(f.enabled(Cmd::Delete), c.deleteOn) << c.what;
        EXPECT_EQ(f.enabled(Cmd::MoveUp), c.upOn) << c.what;
        EXPECT_EQ(f.enabled(Cmd::MoveDown), c.downOn) << c.what;
        EXPECT_EQ(f.enabled(Cmd::CreateCopy), c.copyOn) << c.what;
    }
    // The assertion also ends the loop: if NewSkin failed, the count would stay the same and the
    // condition would hold forever.
    while (f.manager.children().size() < size_t(CSkinEditor::maxSkins))
        ASSERT_NE(f.manager.NewSkin(INSERT_LAST, nullptr), nullptr);
    f.editor.UpdateChildListButtons(f.skin(0), true, f.editor.listPage()->toolbar(), true);
    EXPECT_FALSE(f.enabled(Cmd::New)) << "128 skins";
    EXPECT_FALSE(f.enabled(Cmd::CreateCopy)) << "128 skins";
    // The limit holds in the command as well as in the button: the call reports false and the
    // count stays where it was.
    EXPECT_FALSE(f.editor.ExecuteChildListCommand(Cmd::New, nullptr));
    EXPECT_EQ(f.manager.children().size(), size_t(CSkinEditor::maxSkins));
}

TEST(SkinManagerPage, KeysOfTheList)
{
    ManagerFixture f;
    CZRO_Skin *first = f.skin(0);
    // The cases run on one manager and build on each other, so their order counts. The number of
    // skins is a running total: Ctrl+Alt+Insert takes it from 1 to 2, Alt+C from 2 to 3, and the
    // moves leave it at 3.
    struct Case
    {
        const char *what;
        bool ctrl, shift, alt;
        unsigned key;
        bool handled;
        size_t skins;
    } cases[] = {
        { "Insert alone does nothing", false, false, false, vk::INSERT, false, 1 },
        { "Ctrl+Alt+Insert makes a skin", true, false, true, vk::INSERT, true, 2 },
        { "Alt+C copies the focused skin", false, false, true, 'C', true, 3 },
        { "Alt+Down moves it", false, false, true, vk::DOWN, true, 3 },
        { "Shift+Alt+Down is not a key of the list", false, true, true, vk::DOWN, false, 3 },
        { "Alt+Up moves it back", false, false, true, vk::UP, true, 3 },
    };
    for (const Case &c : cases) {
        // The same skin is passed as the focused one each time, also after it has moved.
        EXPECT_EQ(f.editor.OnChildListKey(first, c.ctrl, c.shift, c.alt, c.key), c.handled) << c.what;
        EXPECT_EQ(f.manager.children().size(), c.skins) << c.what;
    }
    // One step down and one step up cancel out. The copy is then looked for at index 2, the end of
    // the list.
    EXPECT_EQ(f.manager.IndexOfChild(first), 0);
    EXPECT_NE(f.skin(2)->GetName(), first->GetName()) << "a copy with its own name";
    EXPECT_TRUE(f.skin(2)->GetName().startsWith(first->GetName()));
    EXPECT_NE(f.skin(2)->objectGuid(), first->objectGuid());
}

TEST(SkinManagerPage, DeleteSelectsTheNeighbour)
{
    ManagerFixture f;
    f.manager.NewSkin(INSERT_LAST, nullptr);
    f.manager.NewSkin(INSERT_LAST, nullptr);
    // The two skins were added on the manager and not through the editor, so the list is filled
    // again before a row is selected.
    f.editor.listPage()->FillList();
    CZRO_Skin *middle = f.skin(1);
    CZRO_Skin *last = f.skin(2);
    ASSERT_TRUE(f.editor.listPage()->SelectObject(middle));
    // The delete question gives the name in quotes. The text is built now, while the skin is still
    // in the manager.
    const QString middleName = QLatin1Char('"') + middle->GetName() + QLatin1Char('"');
    EXPECT_TRUE(f.editor.OnChildListKey(middle, false, false, false, vk::DEL));
    EXPECT_EQ(f.asked, QStringList { middleName }) << "deleting asked first";
    EXPECT_EQ(f.manager.children().size(), 2u);
    EXPECT_EQ(f.editor.listPage()->selectedChild(), last) << "the next skin";
    ASSERT_TRUE(f.editor.listPage()->SelectObject(last));
    // This skin is now the second of two and has none after it, so the selection has to go back to
    // index 0.
    f.editor.ExecuteChildListCommand(Cmd::Delete, last);
    EXPECT_EQ(f.editor.listPage()->selectedChild(), f.skin(0)) << "the one before the last";
    // The list has followed both deletions without another FillList.
    EXPECT_EQ(f.editor.listPage()->list()->topLevelItemCount(), 1);
    EXPECT_FALSE(f.manager.isBusy());
}

TEST(SkinManagerMenus, TheListMenuTheManagerMenuAndASkinsMenu)
{
    ManagerFixture f;
    // Takes the place of a user at the menu: last holds the entries offered, with a mark on the
    // greyed ones, and choice names the entry to pick.
    MenuCatcher menus;
    // The list's menu opens over a row only.
    f.editor.ShowChildListMenu(nullptr, {});
    EXPECT_TRUE(menus.last.isEmpty());
    menus.choice = QStringLiteral("Create Copy");
    f.editor.ShowChildListMenu(f.skin(0), {});
    EXPECT_EQ(menus.last, QStringList({ "New", "Delete", "Move Up", "Move Down", "Create Copy" }));
    // The chosen entry was carried out, not just listed: one skin became two.
    EXPECT_EQ(f.manager.children().size(), 2u);

    // The manager on the tree.
    f.skin(0)->SetName(QStringLiteral("Zeta"), false);
    // The names are given against the alphabet, so that sorting has to swap the two.
    f.skin(1)->SetName(QStringLiteral("Alpha"), false);
    menus.choice = QStringLiteral("Sort Skins by Name");
    f.editor.ShowContextMenu(nullptr, {});
    EXPECT_EQ(menus.last, QStringList({ "New Skin", "Sort Skins by Name", "Restore Deleted Skin (grey)" }));
    EXPECT_EQ(f.names(), QStringList({ "Alpha", "Zeta" }));
    // The list shows the new order without being filled again; column 1 holds the name.
    EXPECT_EQ(f.editor.listPage()->list()->topLevelItem(0)->text(1), QStringLiteral("Alpha"));
    // After sorting, index 1 is Zeta. Once it is deleted the restore entry loses its grey mark,
    // and choosing it brings Zeta back behind Alpha.
    ASSERT_TRUE(f.manager.DeleteSkin(f.skin(1)));
    menus.choice = QStringLiteral("Restore Deleted Skin");
    f.editor.ShowContextMenu(nullptr, {});
    EXPECT_EQ(menus.last.last(), QStringLiteral("Restore Deleted Skin"));
    EXPECT_EQ(f.names(), QStringList({ "Alpha", "Zeta" }));

    // A skin's menu: Delete greyed with one skin, the moves at the ends.
    {
        // A manager of its own, because the fixture's has two skins by now and Delete is greyed
        // only for a single one.
        CZRO_SkinManager single { vrtest::unpromptedServices() };
        ASSERT_TRUE(single.AddDefaultSkin(nullptr));
        CSkinEditor only(nullptr, static_cast<CZRO_Skin *>(single.GetChildAt(0)));
        // Drops the choice left from the manager's menu; this menu is only read.
        menus.choice.clear();
        only.ShowContextMenu(nullptr, {});
        EXPECT_EQ(menus.last,
            QStringList({ "Rename", "Delete (grey)", "Move Up (grey)", "Move Down (grey)", "Create Copy",
                "Insert Skin", "Add Skin", "Undo Changes (grey)" }));
    }
    CSkinEditor second(nullptr, f.skin(1));
    menus.choice = QStringLiteral("Insert Skin");
    second.ShowContextMenu(nullptr, {});
    // The slice skips Rename and takes the three entries that depend on the position. Zeta is the
    // last of two, so it can only move up.
    EXPECT_EQ(menus.last.mid(1, 3), QStringList({ "Delete", "Move Up", "Move Down (grey)" }));
    EXPECT_EQ(f.manager.children().size(), 3u);
    EXPECT_EQ(f.manager.IndexOfChild(f.skin(2)), 2) << "the new skin went before the second";
    // Zeta stood at index 1; the inserted skin took that place and pushed it to 2.
    EXPECT_EQ(f.skin(2)->GetName(), QStringLiteral("Zeta"));
    // The template's menu only undoes.
    CZRO_Skin templ(nullptr, true);
    CSkinEditor templateEditor(nullptr, &templ);
    // The choice is still Insert Skin, which this menu does not offer, so nothing is carried out.
    templateEditor.ShowContextMenu(nullptr, {});
    EXPECT_EQ(menus.last, QStringList({ "Undo Changes (grey)" }));
}

TEST(SkinManagerKeys, AltInsertAndAltUOnTheTree)
{
    ManagerFixture f;
    int beeps = 0;
    // The hook holds a reference to the local counter, so it must not outlive this test.
    setBeepHook([&beeps](unsigned) { ++beeps; });
    EXPECT_FALSE(f.editor.OnObjectKey(WM_KEYDOWN, vk::INSERT, false, false)) << "only with Alt";
    // Windows sends WM_SYSKEYDOWN for a key pressed together with Alt. The message itself carries
    // the Alt state, and both flags stay false.
    EXPECT_TRUE(f.editor.OnObjectKey(WM_SYSKEYDOWN, vk::INSERT, false, false));
    EXPECT_EQ(f.manager.children().size(), 2u);
    // The key counts as handled even with nothing to restore; the beep is the only answer.
    EXPECT_TRUE(f.editor.OnObjectKey(WM_SYSKEYDOWN, 'U', false, false));
    EXPECT_EQ(beeps, 1) << "nothing deleted to restore";
    ASSERT_TRUE(f.manager.DeleteSkin(f.skin(1)));
    EXPECT_TRUE(f.editor.OnObjectKey(WM_SYSKEYDOWN, 'U', false, false));
    EXPECT_EQ(f.manager.children().size(), 2u);
    // The counter still stands at the one beep from before, so the successful restore was silent.
    EXPECT_EQ(beeps, 1);
    setBeepHook(nullptr);
}

// A picture of the Skins page for the developer to look at: written only
// when VR_SHOTS_DIR names a folder.
TEST(SkinManagerPageShots, SavesTheSkinsPageWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    ManagerFixture f;
    f.manager.NewSkin(INSERT_LAST, nullptr)->SetName(QStringLiteral("Evening Blue"), false);
    f.manager.NewSkin(INSERT_LAST, nullptr)->SetName(QStringLiteral("Paper"), false);
    f.editor.listPage()->FillList();
    f.editor.listPage()->SelectObject(f.skin(1));
    f.editor.listPage()->list()->setFocus();
    // The second of three skins has a neighbour on each side, so both moves are shown enabled.
    f.editor.UpdateChildListButtons(f.skin(1), true, f.editor.listPage()->toolbar(), true);
    QApplication::processEvents();
    EXPECT_TRUE(f.dialog.grab().save(folder + QStringLiteral("/looks-skins-page.png")));
}
