// The folder-queue worker's refresh, the handlers' edge cases and the tree's
// handles.
#include "tests/desktop/browser/EngineFixture.h"

#include "desktop/browser/ShellItemTree.h"
#include "platform/shell/IContextMenu.h"

#include <QHash>

#include <random>

using namespace pf;
using namespace pf::shell;
using namespace enginetest;

namespace {

// The item handle is left out of the log, so a test sees just the two flags, folders first.
// ShowsItem and CanRefreshView agree to everything, which leaves RefreshView as the one place
// where a test can hold a refresh back.
struct States : ChangeListener
{
    void FolderState(HTREEITEM item, bool folders, bool files) override
    {
        log.push_back(QStringLiteral("%1 %2").arg(int(folders)).arg(int(files)));
    }
    bool ShowsItem(HTREEITEM) override { return true; }
    bool CanRefreshView(int) override { return true; }
    // Counts the call before comparing. With busyTries at 1 the first call gives 1 > 1, false, and
    // the second 2 > 1, true; at 0 the first call already succeeds.
    bool RefreshView(int, int, int) override { return ++tries > busyTries; }
    QStringList log;
    int tries = 0;
    int busyTries = 0;
};

// Gives the tests a Favorites folder with two branches, "shut", which is never expanded, and
// "open", which is expanded with one file in it, plus an expanded ordinary folder, "plain",
// outside Favorites.
class Handlers : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        fav = specialFolderPath(csidl::FAVORITES, true);
        // Entries left by an earlier run would change the item counts and logs that the tests
        // compare, so the folder is emptied first and then rebuilt.
        QDir(fav).removeRecursively();
        QDir().mkpath(fav + QStringLiteral("/shut/inner"));
        QDir().mkpath(fav + QStringLiteral("/open"));
        vrtest::writeFileBytes(fav + QStringLiteral("/open/keep.txt"), "x");
        mkdir(QStringLiteral("plain/sub"));
        makeEngine();
        // The dispatcher gets the address of a fixture member, so TearDown has to take it out
        // again before the fixture goes.
        engine->dispatch().AddChangeListener(&states);
        favItem = itemOf(fav);
        engine->tree()->Expand(favItem);
        engine->tree()->Expand(itemOf(fav + QStringLiteral("/open")));
        engine->tree()->Expand(itemOf(root + QStringLiteral("/plain")));
        recorder->scope = fav;
        // Cleared last, since the expansions above may log as well; each test then starts from
        // empty logs.
        recorder->log.clear();
        states.log.clear();
    }
    void TearDown() override
    {
        // Goes before the base teardown, as the dispatcher is reached through the engine. After a
        // test that has already removed the listener the call finds nothing, and its result is
        // ignored.
        engine->dispatch().RemoveChangeListener(&states);
        QDir(fav).removeRecursively();
        EngineTest::TearDown();
    }
    QString fav;
    HTREEITEM favItem = 0;
    States states;
};

TEST_F(Handlers, AFileInANeverExpandedFavoritesFolderOnlyMarksItsParent)
{
    const HTREEITEM shut = itemOf(fav + QStringLiteral("/shut"), false, false);
    // A zero handle means the item is not in the tree. Both checks hold the precondition: the
    // folder is listed but its children were never read.
    ASSERT_NE(shut, 0u);
    ASSERT_FALSE(engine->tree()->WasExpanded(shut));
    vrtest::writeFileBytes(fav + QStringLiteral("/shut/new.txt"), "x");
    const size_t before = engine->tree()->itemCount();
    EXPECT_EQ(
        engine->dispatch().OnItemCreated(listOf(fav + QStringLiteral("/shut/new.txt")).data(), true), S_OK);
    EXPECT_EQ(engine->tree()->itemCount(), before);
    EXPECT_TRUE(engine->tree()->ItemHasChildren(shut));
    // "shut" already holds the folder "inner", yet the expected folders flag is 0: the notice
    // speaks of the file that arrived, not of all that the folder contains.
    EXPECT_EQ(states.log, QStringList({ "0 1" }));
}

TEST_F(Handlers, AFileOutsideTheListingFoldersIsRefused)
{
    // SetUp has expanded "plain", so the refusal below cannot come from a parent that the tree has
    // not listed; it turns on the new item being a file.
    write(QStringLiteral("plain/file.txt"));
    const size_t before = engine->tree()->itemCount();
    EXPECT_EQ(engine->dispatch().OnItemCreated(listOf(root + QStringLiteral("/plain/file.txt")).data(), true),
        E_FAIL);
    EXPECT_EQ(engine->tree()->itemCount(), before);
    // A folder there is inserted.
    mkdir(QStringLiteral("plain/made"));
    EXPECT_EQ(
        engine->dispatch().OnItemCreated(listOf(root + QStringLiteral("/plain/made")).data(), true), S_OK);
    // S_OK alone does not prove an insertion, since a notice about an unlisted folder also gets
    // S_OK. Finding a nonzero handle does.
    EXPECT_NE(
        engine->FindTreeItem(listOf(root + QStringLiteral("/plain/made")).data(), false, false, false), 0u);
    // Already there: 1.
    EXPECT_EQ(engine->dispatch().OnItemCreated(listOf(root + QStringLiteral("/plain/made")).data(), true),
        HResult(1));
}

TEST_F(Handlers, AListenerRegistersOnceAndABusyViewIsTriedAgainOnTheNextPoll)
{
    // SetUp registered this same address, so the second registration is refused.
    EXPECT_FALSE(engine->dispatch().AddChangeListener(&states));
    states.busyTries = 1;
    engine->watch().StartWatching();
    engine->dispatch().DeferViewRefreshForPath(fav + QStringLiteral("/open"));
    engine->dispatch().DeferViewRefreshForPath(fav + QStringLiteral("/open")); // once in the list
    // If the path stood in the list twice, this one run would call RefreshView twice and tries
    // would be 2.
    engine->dispatch().RunDeferredViewRefresh();
    EXPECT_EQ(states.tries, 1); // busy: kept for the next poll
    engine->dispatch().RunDeferredViewRefresh();
    EXPECT_EQ(states.tries, 2);
    engine->dispatch().RunDeferredViewRefresh();
    EXPECT_EQ(states.tries, 2); // done: out of the list
    engine->watch().StopWatching(true);
    // The first removal succeeds and the second has nothing left to remove, which also shows that
    // the refused registration above added no second entry.
    EXPECT_TRUE(engine->dispatch().RemoveChangeListener(&states));
    EXPECT_FALSE(engine->dispatch().RemoveChangeListener(&states));
}

TEST_F(Handlers, AFolderRefreshOnTheWorkerBringsTheBranchToTheDisk)
{
    // Changes the notices never told of: the refresh of the folder finds them.
    const QString open = fav + QStringLiteral("/open");
    QDir(open).rename(QStringLiteral("keep.txt"), QStringLiteral("kept.txt"));
    engine->watch().StartWatching();
    // The changed folder is named in the first list and there is no second one. The work is
    // finished on a worker, so the test waits for the log instead of reading it right after the
    // call.
    engine->hostBrowser().OnChangeNotify(shcne::UPDATEDIR, listOf(open).data(), nullptr);
    ASSERT_TRUE(waitPumping([&] { return !recorder->log.isEmpty(); }, 5000));
    EXPECT_EQ(recorder->log, QStringList({ "renamed keep.txt -> kept.txt" }));
    vrtest::writeFileBytes(open + QStringLiteral("/a.txt"), "x");
    vrtest::writeFileBytes(open + QStringLiteral("/b.txt"), "x");
    QDir().mkpath(open + QStringLiteral("/sub"));
    // The rename entry has to go before the next wait: left in the log, it would count towards the
    // three entries waited for, and the wait could end after two additions.
    recorder->log.clear();
    engine->watch().QueueFolderRefresh(listOf(open).data());
    ASSERT_TRUE(waitPumping([&] { return recorder->log.size() >= 3; }, 5000));
    QStringList added = recorder->log;
    added.sort(); // one notice with the three, in the folder's order
    EXPECT_EQ(added, QStringList({ "added a.txt", "added b.txt", "added sub" }));
    QStringList children;
    for (HTREEITEM c : engine->tree()->children(itemOf(open, false, false)))
        children << recorder->name(c);
    // Not sorted, unlike the additions above, because the tree's own order is being checked: the
    // folder first, then the files by name, with the renamed file in its new place.
    EXPECT_EQ(children, QStringList({ "sub", "a.txt", "b.txt", "kept.txt" }));
    engine->watch().StopWatching(true);
}

TEST_F(EngineTest, AFolderOnARemoteMountIsPolledAndRefreshedOnAWorker)
{
    mkdir(QStringLiteral("net/a"));
    makeEngine();
    const QString net = root + QStringLiteral("/net");
    // The slash in the prefix test keeps a sibling out: with net as "/r/net", "/r/net/a" matches
    // and "/r/network" does not. The path is captured by value, so the test function stays valid
    // whatever becomes of the local. It is set before the folder is expanded and watched.
    engine->environment().setRemoteFolderTest(
        [net](const QString &p) { return p == net || p.startsWith(net + QLatin1Char('/')); });
    const HTREEITEM item = itemOf(net);
    engine->tree()->Expand(item);
    engine->watch().StartWatching();
    recorder->log.clear();
    mkdir(QStringLiteral("net/b"));
    // No notice tells of it: the poll sees the folder's time move, waits two
    // polls and refreshes the folder on a worker.
    ASSERT_TRUE(waitPumping([&] { return !recorder->log.isEmpty(); }, 5000));
    EXPECT_EQ(recorder->log, QStringList({ "added b" }));
    engine->watch().StopWatching(true);
}

TEST(ShellItemTree, HandlesAreNeverReusedAndChildrenAreFoundByTheirBytes)
{
    CShellItemTree tree;
    // Each child is a file item that differs from its siblings in name alone, so equal names give
    // equal bytes.
    auto data = [](const char *name) {
        auto d = std::make_unique<ShellItemData>();
        d->relative = makeFsItem(ItemKind::File, 0, name);
        return d;
    };
    const HTREEITEM root = tree.InsertItem(0, std::make_unique<ShellItemData>(), true);
    std::vector<HTREEITEM> kids;
    for (int i = 0; i < 40; ++i)
        kids.push_back(tree.InsertItem(root, data(QByteArray::number(i).constData()), false));
    // Child 7 is deleted and then inserted again under the same name. The bytes are equal, so the
    // lookup must find the new item, while the old handle must stay dead for whoever still holds
    // it.
    const HTREEITEM gone = kids[7];
    tree.DeleteItem(gone);
    EXPECT_FALSE(tree.Contains(gone));
    const HTREEITEM fresh = tree.InsertItem(root, data("7"), false);
    EXPECT_NE(fresh, gone);
    EXPECT_EQ(tree.FindChildByBytes(root, makeFsItem(ItemKind::File, 0, "7").data()), fresh);
    // Relisting changes the bytes a child is found by and keeps its handle: "3" stops matching and
    // "three" leads to the same kids[3].
    tree.RelistChild(kids[3], makeFsItem(ItemKind::File, 0, "three"));
    EXPECT_EQ(tree.FindChildByBytes(root, makeFsItem(ItemKind::File, 0, "3").data()), 0u);
    EXPECT_EQ(tree.FindChildByBytes(root, makeFsItem(ItemKind::File, 0, "three").data()), kids[3]);
    std::vector<HTREEITEM> deleted;
    tree.setDeleteHandler([&](HTREEITEM h, ShellItemData *) { deleted.push_back(h); });
    tree.DeleteItem(root);
    // 40 children less the deleted one plus the fresh one make 40, and the root makes 41. The
    // handler was set after the first deletion, so that one is not counted.
    EXPECT_EQ(deleted.size(), 41u);
    EXPECT_EQ(deleted.back(), root); // children first
    EXPECT_EQ(tree.itemCount(), 0u);
}

// A large folder's children stay findable by their bytes through many
// insertions, deletions and renames (the index grows and closes its gaps).
TEST(ShellItemTree, ALargeFolderFindsEveryChildThroughInsertsDeletesAndRenames)
{
    CShellItemTree tree;
    const HTREEITEM root = tree.InsertItem(0, std::make_unique<ShellItemData>(), true);
    const auto item = [](const QByteArray &name) { return makeFsItem(ItemKind::File, 0, name); };
    // Records which handle each living name should have. Every change to the tree is made here
    // too, and the checks compare the two.
    QHash<QByteArray, HTREEITEM> model;
    // A fixed seed gives the same run of numbers each time, so a failure can be repeated.
    std::mt19937 random(45);
    // Shared by the "n" and "r" names and never turned back, so no name is used twice and a
    // dropped name must stay unfindable.
    int next = 0;
    const auto insert = [&] {
        const QByteArray name = "n" + QByteArray::number(next++);
        ShellItemData d;
        d.relative = item(name);
        model.insert(name, tree.InsertItem(root, std::move(d), false));
    };
    // Needs a model that is not empty, as it divides by its size; the 600 items inserted up front
    // leave room for the deletions. The key is returned by value and so survives the take() that
    // follows.
    const auto anyName = [&] {
        auto it = model.begin();
        std::advance(it, random() % model.size());
        return it.key();
    };
    for (int i = 0; i < 600; ++i)
        insert();
    for (int step = 0; step < 3000; ++step) {
        switch (random() % 3) {
        case 0:
            insert();
            break;
        case 1: {
            const QByteArray name = anyName();
            // take() removes the name and hands over its handle in one step, keeping model and
            // tree alike.
            tree.DeleteItem(model.take(name));
            break;
        }
        default: {
            const QByteArray name = anyName();
            const QByteArray renamed = "r" + QByteArray::number(next++);
            const HTREEITEM h = model.take(name);
            tree.RelistChild(h, item(renamed));
            model.insert(renamed, h);
        }
        }
        // The full comparison runs at steps 99, 199 and so on up to 2999, 30 times in all.
        if (step % 100 != 99)
            continue;
        for (auto it = model.cbegin(); it != model.cend(); ++it)
            ASSERT_EQ(tree.FindChildByBytes(root, item(it.key()).data()), it.value()) << it.key().constData();
        // Probes every seventh number for names that must not be found: deleted ones, renamed
        // ones, and numbers that went to an "r" name. Living names are skipped.
        for (int gone = 0; gone < next; gone += 7) {
            const QByteArray n = "n" + QByteArray::number(gone);
            if (!model.contains(n)) {
                ASSERT_EQ(tree.FindChildByBytes(root, item(n).data()), 0u) << n.constData();
            }
        }
    }
    // The lookups above cannot see a stray child under a name they do not ask for; the count can.
    EXPECT_EQ(tree.children(root).size(), size_t(model.size()));
}

} // namespace

namespace {

TEST_F(EngineTest, AnUnknownHandleGetsTheNeutralAnswers)
{
    mkdir(QStringLiteral("d"));
    makeEngine();
    const HTREEITEM d = itemOf(root + QStringLiteral("/d"));
    QString name;
    // The real handle is asked first, so the refusals below are due to the handle and not to the
    // engine's setup.
    ASSERT_TRUE(engine->GetItemAddressName(d, &name));
    EXPECT_EQ(name, root + QStringLiteral("/d"));
    void *menu = nullptr;
    EXPECT_TRUE(engine->GetItemUIObject(nullptr, d, IID_IContextMenu, &menu));
    if (menu)
        static_cast<IUnknown *>(menu)->Release();

    const HTREEITEM unknown = 0x7FFFFFF0;
    EXPECT_EQ(engine->GetItemPidl(unknown), nullptr);
    EXPECT_EQ(engine->GetItemAttributes(unknown), 0u);
    EXPECT_EQ(engine->GetItemKind(unknown), -1);
    EXPECT_EQ(engine->GetItemIconIndex(unknown, false), -1);
    EXPECT_FALSE(engine->GetItemDisplayInfo(unknown, &name, nullptr, nullptr, nullptr));
    EXPECT_FALSE(engine->GetItemAddressName(unknown, &name));
    // The variable was not reset after the Release above and may still hold the old address, so
    // the null check shows that a refused call clears its output.
    EXPECT_FALSE(engine->GetItemUIObject(nullptr, unknown, IID_IContextMenu, &menu));
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(engine->BindItemOwnFolder(unknown), nullptr);
    EXPECT_EQ(engine->GetFolderOfItem(unknown), nullptr);
    EXPECT_FALSE(engine->IsArchiveItem(unknown));
    EXPECT_FALSE(engine->names().GetItemName(unknown, 0, &name));
    EXPECT_TRUE(engine->names().GetItemTargetPath(unknown).isEmpty());
    EXPECT_FALSE(engine->archives().CanModifyArchive(unknown));
    // The one question here that an unknown handle answers with true.
    EXPECT_TRUE(engine->refresh().CheckArchiveItem(nullptr, unknown));
    EXPECT_EQ(engine->FindChildByPidl(unknown, makeFsItem(ItemKind::Folder, 0, "x").data(), true), 0u);
    EXPECT_EQ(engine->GetFirstChild(unknown, 0), 0u);
    EXPECT_FALSE(engine->HasChildren(unknown, 0));
    // The root's own folder is none, its folder the desktop.
    EXPECT_EQ(engine->BindItemOwnFolder(engine->tree()->GetRootItem()), nullptr);
    // adopt takes over the reference that the call returned, so it is given back when desk goes
    // out of scope.
    ComPtr<IShellFolder> desk
        = ComPtr<IShellFolder>::adopt(engine->GetFolderOfItem(engine->tree()->GetRootItem()));
    EXPECT_TRUE(desk);

    // No links library here: nothing is re-rooted, nothing is saved.
    const IdList saved = makeRootItem(CLSID_LinksRoot).concat(makeFsItem(ItemKind::Folder, 0, "x"));
    EXPECT_TRUE(engine->hostBrowser().TranslateLinksPath(saved.data()).isNull());
    EXPECT_EQ(engine->links().SaveLinksData(nullptr, false), HResult(1));
    EXPECT_EQ(engine->links().SaveLinksData(nullptr, true), HResult(1))
        << "a save never fails for its absence";

    // release() hands the raw lists over to the array. The null in the middle must be stepped
    // over, and the freed entries must be null afterwards so that nobody frees them again.
    u8 *lists[3] = { IdList::empty().release(), nullptr, makeFsItem(ItemKind::File, 0, "f").release() };
    CEngineOptions::FreePidlArray(lists, 3);
    EXPECT_EQ(lists[0], nullptr);
    EXPECT_EQ(lists[2], nullptr);
}

} // namespace

namespace {

TEST_F(EngineTest, ANoticeAboutAnUnlistedFolderDoesNotGrowTheTree)
{
    // The parent, "away", lies two levels below the root folder and is never expanded here, so it
    // has no node that could take the new folder. The answer is still S_OK, and only the item
    // count shows that nothing was inserted.
    mkdir(QStringLiteral("far/away/made"));
    makeEngine();
    const size_t before = engine->tree()->itemCount();
    EXPECT_EQ(
        engine->dispatch().OnItemCreated(listOf(root + QStringLiteral("/far/away/made")).data(), true), S_OK);
    EXPECT_EQ(engine->tree()->itemCount(), before);
}

} // namespace
