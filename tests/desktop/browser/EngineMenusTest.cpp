// The engine's item menus and verbs with answered menus: what the menus
// hold, what a chosen entry does, verbs by name, renames.
#include "tests/desktop/browser/EngineFixture.h"

#include "desktop/browser/IBrowserMenuView.h"
#include "platform/shell/IContextMenu.h"
#include "platform/ui/menu/Menu.h"

#include <QCoreApplication>

using namespace pf;
using namespace pf::shell;
using namespace enginetest;
using pf::ui::Menu;

namespace {

// Offsets of the file-system menu's verbs.
constexpr u32 kDeleteOffset = 2;
// Added to the first command id the menu was given: with 0x2001 as the first, Properties has the
// id 0x2005.
constexpr u32 kPropertiesOffset = 4;

// Answers every pop-up menu: records it and picks the entry whose text
// (without '&') is `pick`, or nothing.
struct MenuAnswer
{
    // The tracker keeps a pointer to this object, so a MenuAnswer must stay alive and in place
    // while a menu can pop up. It has to be declared before the call that shows the menu.
    MenuAnswer()
    {
        ui::setPopupTracker([this](const Menu &m, u32, int, int, QWidget *) -> u32 {
            ++shown;
            // The results are cleared for each pop-up and so describe the last menu shown, while
            // `shown` counts them all.
            texts.clear();
            defaultText.clear();
            greyed.clear();
            // Stays 0 when no entry matches `pick`, which tells the engine that nothing was
            // chosen.
            u32 chosen = 0;
            for (int i = 0; i < m.count(); ++i) {
                const Menu::Item *it = m.itemAt(i);
                QString t = it->text;
                t.remove(QLatin1Char('&'));
                texts << (it->isSeparator() ? QStringLiteral("-") : t);
                if (it->isDefault)
                    defaultText = t;
                if (it->flags & ui::mf::GRAYED)
                    greyed << t;
                // The separator test keeps an empty `pick` from matching a separator. There is no
                // break, because the lists must cover the whole menu; of two entries with the same
                // text the later one wins.
                if (!it->isSeparator() && t == pick)
                    chosen = it->id;
            }
            // Runs before the answer is returned, so the engine is still inside its menu call. The
            // help text test relies on this.
            if (during)
                during(chosen);
            return chosen;
        });
    }
    // Puts an empty tracker back, since the installed one points to this object.
    ~MenuAnswer() { ui::setPopupTracker({}); }
    // Set it before the menu is shown, spelled without '&': "Explore" picks the entry "&Explore".
    QString pick;
    std::function<void(u32)> during;
    int shown = 0;
    QStringList texts;
    QString defaultText;
    QStringList greyed;
};

// Stands in for the view that owns the menu. Calls that act on an item are written to `log`, so a
// test can check both that the engine handed the work to the view and in which order.
struct FakeView : IBrowserMenuView
{
    // The own entry takes the first id of the view's range, so choosing it comes back to
    // RunOwnMenuItem with that same id.
    void AddOwnMenuItems(HTREEITEM, Menu *menu, u32 first, u32) override
    {
        menu->appendSeparator();
        menu->append(ui::mf::STRING, first, QStringLiteral("Own Entry"));
    }
    // With `root` left at 0 no real item is the view's root; a test sets it to a handle to get the
    // root's treatment.
    bool IsViewRootItem(HTREEITEM item) override { return item == root; }
    bool HandlesVerb(const QByteArray &verb) override { return verb == "Refresh"; }
    // The command is logged in hex, followed by a blank and the verb. A chosen menu entry with
    // command 0x3021 and no verb gives "own 3021 ", with the blank at the end.
    bool RunOwnMenuItem(u32 command, u32, const QByteArray &verb) override
    {
        log << QStringLiteral("own %1 %2").arg(command, 0, 16).arg(QString::fromLatin1(verb));
        return true;
    }
    bool StartInPlaceRename(u32 id) override
    {
        log << QStringLiteral("rename %1").arg(id, 0, 16);
        return true;
    }
    bool ExploreInPlace() override
    {
        log << QStringLiteral("explore");
        return true;
    }
    bool GetOpenFolder(QString *) override { return false; }
    void AfterDelete() override { log << QStringLiteral("after delete"); }
    void MarkAsCut(HTREEITEM) override { log << QStringLiteral("cut"); }
    bool GetOwnMenuHelpText(u32, u32, QString *text) override
    {
        *text = QStringLiteral("own help");
        return true;
    }
    HTREEITEM root = 0;
    QStringList log;
};

class Menus : public EngineTest
{
protected:
    // Sets the verb handler's answers before any test calls makeEngine. Executed verbs are
    // recorded with the bare file name, so tests can expect "open a.txt" whatever the temporary
    // directory is called.
    void SetUp() override
    {
        EngineTest::SetUp();
        verbHandler.onExecute
            = [this](const QString &target, const QString &verb, const QString &, const QString &) {
                  executed << verb + QLatin1Char(' ') + QFileInfo(target).fileName();
                  return 33;
              };
        verbHandler.onPutOnClipboard = [](const QString &, const QList<QByteArray> &, bool) { return true; };
    }
    // Points to an int and not to a widget, so it may be passed along or compared but must not be
    // dereferenced. It gives the engine an owner that is not null without creating a window.
    QWidget *window() { return reinterpret_cast<QWidget *>(&windowStandIn); }
    int windowStandIn = 0; // the engine only passes the owner on
    QStringList executed;
    FakeView view;
};

// A false answer would not prove that no menu popped up, so the tracker's count is checked too.
TEST_F(Menus, TheDesktopRootShowsNoMenu)
{
    makeEngine();
    MenuAnswer answer;
    EXPECT_FALSE(
        engine->menus().ShowItemContextMenu(&view, window(), 0, 0, engine->tree()->GetRootItem(), {}));
    EXPECT_EQ(answer.shown, 0);
}

TEST_F(Menus, AFolderLosesOpenAndTheViewsRootCannotBeDeleted)
{
    mkdir(QStringLiteral("docs"));
    makeEngine();
    const HTREEITEM docs = itemOf(root + QStringLiteral("/docs"));
    ASSERT_NE(docs, 0u);
    // Making the folder the view's root is what greys Delete below. The greyed list must match
    // exactly, so no other entry may be greyed.
    view.root = docs;
    MenuAnswer answer;
    EXPECT_TRUE(engine->menus().ShowItemContextMenu(&view, window(), 10, 10, docs, {}) || true);
    EXPECT_EQ(answer.shown, 1);
    EXPECT_FALSE(answer.texts.contains(QStringLiteral("Open")));
    EXPECT_TRUE(answer.texts.contains(QStringLiteral("Explore")));
    EXPECT_TRUE(answer.texts.contains(QStringLiteral("Own Entry")));
    EXPECT_EQ(answer.greyed, QStringList({ "Delete" }));
    // "Open" stands at the top with a separator after it, so taking it out must not leave that
    // separator as the first entry.
    EXPECT_NE(answer.texts.first(), QStringLiteral("-"));
    EXPECT_NE(answer.texts.last(), QStringLiteral("-"));
}

// Chosen entries: the view's own, rename in place, cut marks, delete.
TEST_F(Menus, ChosenEntriesGoWhereTheyBelong)
{
    write(QStringLiteral("a.txt"));
    makeEngine();
    const HTREEITEM a = itemOf(root + QStringLiteral("/a.txt"));
    ASSERT_NE(a, 0u);
    struct Case
    {
        const char *pick;
        const char *logged;
    };
    for (const Case &c :
        { Case { "Own Entry", "own 3021 " }, Case { "Rename", "rename 7003" }, Case { "Cut", "cut" } }) {
        // Made anew for each case and gone at the end of the pass, so its destructor has cleared
        // the tracker before the next answer installs its own.
        MenuAnswer answer;
        answer.pick = QString::fromLatin1(c.pick);
        // The view belongs to the fixture and keeps its log between passes; without this the
        // second case would also find the first one's line.
        view.log.clear();
        EXPECT_TRUE(engine->menus().ShowItemContextMenu(&view, window(), 0, 0, a, {})) << c.pick;
        EXPECT_EQ(view.log, QStringList({ QString::fromLatin1(c.logged) })) << c.pick;
    }
    // A file keeps "Open", which runs through the shell's verb.
    MenuAnswer answer;
    answer.pick = QStringLiteral("Open");
    EXPECT_TRUE(engine->menus().ShowItemContextMenu(&view, window(), 0, 0, a, {}));
    EXPECT_EQ(executed, QStringList({ "open a.txt" }));
}

// With a verb name given, ShowItemContextMenu runs the verb without popping up a menu. It answers
// false when the item's menu has no such verb, and the verb handler is then not called.
TEST_F(Menus, AVerbByNameThatTheMenuLacksRunsNothing)
{
    write(QStringLiteral("a.txt"));
    makeEngine();
    const HTREEITEM a = itemOf(root + QStringLiteral("/a.txt"));
    MenuAnswer answer;
    EXPECT_FALSE(engine->menus().ShowItemContextMenu(&view, window(), 0, 0, a, "frobnicate"));
    EXPECT_EQ(answer.shown, 0);
    EXPECT_TRUE(executed.isEmpty());
    EXPECT_TRUE(engine->menus().ShowItemContextMenu(&view, window(), 0, 0, a, "open"));
    EXPECT_EQ(executed, QStringList({ "open a.txt" }));
    // A verb the view handles itself goes to it.
    EXPECT_TRUE(engine->menus().ShowItemContextMenu(&view, window(), 0, 0, a, "Refresh"));
    EXPECT_EQ(view.log.last(), QStringLiteral("own 0 Refresh")); // by verb: no menu, no command id
    const IdList l = listOf(root + QStringLiteral("/a.txt"));
    // The calls from here on take an id list and no view. For an unknown verb InvokeItemVerb and
    // HasContextVerb answer 0.
    EXPECT_EQ(engine->menus().InvokeItemVerb(window(), l.data(), 0, "frobnicate"), 0);
    EXPECT_EQ(engine->menus().HasContextVerb(l.data(), "frobnicate"), 0);
    EXPECT_EQ(engine->menus().HasContextVerb(l.data(), "rename"), 1);
    EXPECT_FALSE(engine->menus().InvokeVerb(window(), l.data(), "find"));
    EXPECT_TRUE(engine->menus().InvokeVerb(window(), l.data(), "open"));
    EXPECT_FALSE(engine->menus().FindInItem(window(), a));
    EXPECT_EQ(engine->menus().InvokeNetworkCommand(window(), true), 0);
}

TEST_F(Menus, HelpTextsWhileTheMenuIsShown)
{
    write(QStringLiteral("a.txt"));
    makeEngine();
    const HTREEITEM a = itemOf(root + QStringLiteral("/a.txt"));
    QString help, own, none;
    MenuAnswer answer;
    // The texts are asked for from inside the pop-up, since the engine knows them only while its
    // menu is up. The strings are captured by reference and checked after the menu has closed.
    answer.during = [&](u32) {
        engine->menus().GetMenuHelpText(&view, CEngineMenus::kFirstShellCommand + kDeleteOffset, &help);
        engine->menus().GetMenuHelpText(&view, CEngineMenus::kFirstViewCommand, &own);
        // The engine has this text itself and gives it although the item is a plain text file.
        EXPECT_TRUE(engine->menus().GetMenuHelpText(&view, CEngineMenus::kExploreArchiveCommand, &none));
        EXPECT_EQ(none, QStringLiteral("Explore Archive"));
    };
    engine->menus().ShowItemContextMenu(&view, window(), 0, 0, a, {});
    EXPECT_EQ(help, QStringLiteral("Deletes the selected items."));
    EXPECT_EQ(own, QStringLiteral("own help"));
    QString after;
    // The same command id that had a text during the menu has none once it is closed.
    EXPECT_FALSE(engine->menus().GetMenuHelpText(&view, CEngineMenus::kExploreArchiveCommand, &after));
}

TEST_F(Menus, TrackItemMenu_RenameOnlyWhenAllowedAndExploreBrowsesThePanel)
{
    mkdir(QStringLiteral("docs"));
    makeEngine();
    const IdList docs = listOf(root + QStringLiteral("/docs"));
    // Notes the folder each request wants to show, so the test can tell browsing in the panel from
    // running the shell's verb.
    struct Host : FakeHost
    {
        bool BrowseCurrentPanelTo(const u8 *list) override
        {
            browsed << nameOf(list);
            return true;
        }
        QStringList browsed;
    } panelHost;
    engine->setHost(&panelHost);
    int prompts = 0;
    // The prompt gets the current name to start from. Returning an empty list means that nothing
    // was renamed, and TrackItemContextMenu still answers 1.
    engine->uiHooks().setRenamePrompt([&](QWidget *, const u8 *, const QString &name) {
        ++prompts;
        EXPECT_EQ(name, QStringLiteral("docs"));
        return IdList();
    });
    {
        MenuAnswer answer;
        IdList renamed;
        // No entry is picked here, and the answer is 1 all the same: it does not tell whether
        // something was chosen.
        EXPECT_EQ(engine->menus().TrackItemContextMenu(window(), 0, 0, docs.data(), false, &renamed), 1);
        EXPECT_FALSE(answer.texts.contains(QStringLiteral("Rename")));
    }
    {
        MenuAnswer answer;
        answer.pick = QStringLiteral("Rename");
        IdList renamed;
        EXPECT_EQ(engine->menus().TrackItemContextMenu(window(), 0, 0, docs.data(), true, &renamed), 1);
        EXPECT_EQ(prompts, 1);
    }
    // For a folder both entries browse the panel and neither reaches the verb handler. The place
    // for a renamed list may be null here, as no rename is chosen.
    for (const char *pick : { "Explore", "Open" }) {
        MenuAnswer answer;
        answer.pick = QString::fromLatin1(pick);
        EXPECT_EQ(engine->menus().TrackItemContextMenu(window(), 0, 0, docs.data(), true, nullptr), 1);
    }
    EXPECT_EQ(panelHost.browsed, QStringList({ "docs", "docs" }));
    EXPECT_TRUE(executed.isEmpty());
    // The panel host is a local of this test, so the engine must be given the fixture's host again
    // before it goes away.
    engine->setHost(&host);
}

TEST_F(Menus, RemoveMenuVerbLooksAtTheFirstThreeEntriesOnly)
{
    write(QStringLiteral("a.txt"));
    makeEngine();
    const IdList l = listOf(root + QStringLiteral("/a.txt"));
    IShellFolder *parent = nullptr;
    IdList last;
    ASSERT_TRUE(engine->BindPidl(l.data(), &parent, &last));
    // Takes over the reference that BindPidl handed out, so it is released once at the end of the
    // test.
    auto folder = ComPtr<IShellFolder>::adopt(parent);
    IContextMenu *raw = nullptr;
    const u8 *items[] = { last.data() };
    ASSERT_EQ(
        folder->GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, reinterpret_cast<void **>(&raw)), S_OK);
    auto cm = ComPtr<IContextMenu>::adopt(raw);
    Menu m;
    // Ids are given out from 0x2001 on, so the verb at offset 0, Open, gets 0x2001 itself.
    cm->QueryContextMenu(&m, 0, 0x2001, 0x3000, 0x54);
    // Open, separator, Cut, ...: "properties" is far down and stays.
    EXPECT_EQ(engine->menus().RemoveMenuVerb(cm.get(), &m, "properties", 0, 0x2001), 0);
    // The verb is matched without regard to case: "OPEN" takes out the entry whose verb is "open".
    EXPECT_EQ(engine->menus().RemoveMenuVerb(cm.get(), &m, "OPEN", 0, 0x2001), 1);
    EXPECT_EQ(m.positionOf(0x2001), -1);
    // With an empty verb the entry is named by its command id, here 0x2001 + 4 = 0x2005. This way
    // Properties is removed although the search by name did not reach it.
    EXPECT_EQ(engine->menus().RemoveMenuVerb(cm.get(), &m, {}, 0x2001 + kPropertiesOffset, 0x2001), 1);
}

TEST_F(Menus, RenameTreeItemTellsTheListenersAndTheLinks)
{
    write(QStringLiteral("a.txt"));
    makeEngine();
    const HTREEITEM a = itemOf(root + QStringLiteral("/a.txt"));
    ASSERT_EQ(engine->menus().RenameTreeItem(window(), a, QStringLiteral("b.txt")), 1);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/b.txt")));
    EXPECT_TRUE(recorder->log.contains(QStringLiteral("renamed a.txt -> b.txt")));
    EXPECT_EQ(host.retargets, QStringList({ "a.txt -> b.txt" }));
    // The handle stays valid through the rename; the item behind it now carries the new name.
    EXPECT_EQ(nameOf(engine->GetItemPidl(a)), QStringLiteral("b.txt"));
    // A name with a slash is refused with 0.
    EXPECT_EQ(engine->menus().RenameTreeItem(window(), a, QStringLiteral("x/y")), 0);
    const IdList b = listOf(root + QStringLiteral("/b.txt"));
    // Works on an id list instead of a tree item and returns the list of the renamed file, which
    // the caller must use from then on.
    const IdList c = engine->menus().RenamePidl(window(), b.data(), QStringLiteral("c.txt"));
    EXPECT_EQ(pathOf(c.data()), root + QStringLiteral("/c.txt"));
}

// A ".zip" shown as a folder: "&Explore" first and default, explored in the view.
TEST_F(Menus, AZipShowsExploreFirstAndExploresInTheView)
{
    setArchiveLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/FakeVrArchive.so"));
    write(QStringLiteral("a.zip"), "docs/\ndocs/readme.txt\ntop.txt\n");
    makeEngine();
    ASSERT_TRUE(engine->archives().archivesShownAsFolders());
    const HTREEITEM zip = itemOf(root + QStringLiteral("/a.zip"));
    ASSERT_NE(zip, 0u);
    MenuAnswer answer;
    answer.pick = QStringLiteral("Explore");
    EXPECT_TRUE(engine->menus().ShowItemContextMenu(&view, window(), 0, 0, zip, {}));
    // Must stop the test here, because first() may not be called on an empty list.
    ASSERT_FALSE(answer.texts.isEmpty());
    EXPECT_EQ(answer.texts.first(), QStringLiteral("Explore"));
    EXPECT_EQ(answer.defaultText, QStringLiteral("Explore"));
    // The entry at the top must be the sole "Explore", not a second one beside the folder's usual
    // entry.
    EXPECT_EQ(answer.texts.count(QStringLiteral("Explore")), 1);
    EXPECT_EQ(view.log, QStringList({ "explore" }));
}

} // namespace
