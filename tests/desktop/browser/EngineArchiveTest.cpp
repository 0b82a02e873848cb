// Archives as folders through a stand-in archive library: expansion, the
// comparison through two archives, the library's notices and paste.
#include "tests/desktop/browser/EngineFixture.h"

#include "archive/shell/ArchiveExports.h"
#include "desktop/browser/ArchiveHdropBlock.h"
#include "platform/core/Event.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ui/ClipboardAccess.h"

#include <QCoreApplication>
#include <QHash>

#include <dlfcn.h>

using namespace pf;
using namespace pf::shell;
using namespace enginetest;

namespace {

template <class F> F fake(const char *name)
{
    // The engine loaded the library; a second open finds the same one.
    void *h = ::dlopen(
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/FakeVrArchive.so"))
            .constData(),
        RTLD_NOW | RTLD_NOLOAD);
    F f = h ? reinterpret_cast<F>(::dlsym(h, name)) : nullptr;
    if (h)
        ::dlclose(h);
    return f;
}

// Keeps the formats in a hash in memory, so a test neither reads nor changes the desktop's
// clipboard. A format that is not there reads as empty bytes, and an emptied clipboard shows as an
// empty data_.
struct MemClipboard : dnd::ClipboardAccess
{
    bool open() override { return true; }
    void close() override { }
    bool hasFormat(u32 f) const override { return data_.contains(f); }
    QByteArray data(u32 f) const override { return data_.value(f); }
    void empty() override { data_.clear(); }
    QHash<u32, QByteArray> data_;
};

// Allows every refresh and counts the calls, so a test can tell a deferred refresh (still 0) from
// one that ran once or was repeated.
struct Views : ChangeListener
{
    bool ShowsItem(HTREEITEM) override { return true; }
    bool CanRefreshView(int) override { return true; }
    bool RefreshView(int, int, int) override
    {
        ++refreshes;
        return true;
    }
    void ArchiveOperationDone(int) override { ++operationsDone; }
    int refreshes = 0;
    int operationsDone = 0;
};

class Archives : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setArchiveLibrary(QCoreApplication::applicationDirPath() + QStringLiteral("/FakeVrArchive.so"));
        fav = specialFolderPath(csidl::FAVORITES, true);
        // Removes what an earlier run may have left in the Favorites folder. The tests compare
        // complete child lists, so a stray entry would fail them.
        QDir(fav).removeRecursively();
        QDir().mkpath(fav + QStringLiteral("/plain"));
        const QByteArray content = "docs/\ndocs/readme.txt\ntop.txt\n";
        vrtest::writeFileBytes(fav + QStringLiteral("/a.zip"), content);
        vrtest::writeFileBytes(fav + QStringLiteral("/b.zip"), content);
        vrtest::writeFileBytes(fav + QStringLiteral("/c.tar"), content);
        vrtest::writeFileBytes(fav + QStringLiteral("/d.cab"), "not an archive of ours");
        makeEngine();
        // Limits the recorder and the host to the Favorites folder, the part of the tree these
        // tests build and compare.
        recorder->scope = fav;
        host.scope = fav;
        ASSERT_TRUE(engine->archives().archiveLibraryBound());
        ASSERT_TRUE(engine->archives().archivesShownAsFolders());
        favItem = itemOf(fav);
        ASSERT_NE(favItem, 0u);
        engine->tree()->Expand(favItem);
    }
    void TearDown() override
    {
        QDir(fav).removeRecursively();
        EngineTest::TearDown();
    }
    // Expands the parent first, because the children are read from the tree and may not be there
    // before that. Gives 0 when no child has the name.
    HTREEITEM child(HTREEITEM parent, const QString &name)
    {
        engine->tree()->Expand(parent);
        for (HTREEITEM c : engine->tree()->children(parent))
            if (recorder->name(c) == name)
                return c;
        return 0;
    }
    // Some tests call this just for its side effect, to have the folder expanded and its children
    // loaded.
    QStringList childNames(HTREEITEM parent)
    {
        engine->tree()->Expand(parent);
        QStringList n;
        for (HTREEITEM c : engine->tree()->children(parent))
            n << recorder->name(c);
        return n;
    }
    QString fav;
    HTREEITEM favItem = 0;
};

TEST_F(Archives, ExpandOnceAsFoldersAndTheCabinetBindsToNothing)
{
    // The folder comes first and the files follow by name. Archives are sorted among the files,
    // although they can be expanded like folders.
    EXPECT_EQ(childNames(favItem), QStringList({ "plain", "a.zip", "b.zip", "c.tar", "d.cab" }));
    const HTREEITEM a = child(favItem, QStringLiteral("a.zip"));
    EXPECT_EQ(engine->GetItemKind(a), KindZip);
    EXPECT_EQ(childNames(a), QStringList({ "docs", "top.txt" }));
    const HTREEITEM docs = child(a, QStringLiteral("docs"));
    EXPECT_EQ(engine->GetItemKind(docs), KindArchiveSubfolder);
    EXPECT_EQ(childNames(docs), QStringList({ "readme.txt" }));
    EXPECT_TRUE(engine->archives().CanModifyArchive(a));
    // Being shown as a folder does not make an archive writable: the ZIP can be modified, the TAR
    // cannot.
    EXPECT_FALSE(engine->archives().CanModifyArchive(child(favItem, QStringLiteral("c.tar"))));
    const HTREEITEM cab = child(favItem, QStringLiteral("d.cab"));
    EXPECT_EQ(engine->GetItemKind(cab), KindFile);
    // A ".cab" that is named as a cabinet is kind 6 and binds to nothing.
    EXPECT_EQ(engine->GetPidlKind(listOf(fav + QStringLiteral("/d.cab")).data()), KindCab);
    // The item data is put together by hand because the tree's own item for d.cab is of kind
    // KindFile, as checked above, and would not take the cabinet's path through BindItemFolder.
    ShellItemData cabData;
    cabData.kind = KindCab;
    cabData.absolute = listOf(fav + QStringLiteral("/d.cab"));
    cabData.relative = cabData.absolute.last();
    EXPECT_EQ(engine->BindItemFolder(&cabData), nullptr);
}

// A folder that lists files meets its archives as it is read: they carry the
// archive bits, and only a ZIP takes drops.
TEST_F(Archives, ArchivesMetInTheFillCarryTheArchiveAttributes)
{
    const HTREEITEM a = child(favItem, QStringLiteral("a.zip"));
    const HTREEITEM c = child(favItem, QStringLiteral("c.tar"));
    const HTREEITEM d = child(favItem, QStringLiteral("d.cab"));
    // A handle of 0 would make the attribute checks below meaningless, so a missing child ends the
    // test here.
    ASSERT_TRUE(a && c && d);
    // Comparing with the whole mask demands both bits; a plain test of the masked value would pass
    // with just one of them. For d.cab neither bit may be set.
    EXPECT_EQ(engine->GetItemAttributes(a) & 0xA0000000u, 0xA0000000u);
    EXPECT_TRUE(engine->GetItemAttributes(a) & sfgao::DROPTARGET);
    EXPECT_EQ(engine->GetItemAttributes(c) & 0xA0000000u, 0xA0000000u);
    EXPECT_FALSE(engine->GetItemAttributes(c) & sfgao::DROPTARGET);
    EXPECT_EQ(engine->GetItemAttributes(d) & 0xA0000000u, 0u);
    // The five entries are plain, a.zip, b.zip, c.tar and d.cab. A sixth would mean that an
    // archive was entered twice, once as a file and once as a folder.
    EXPECT_EQ(engine->tree()->children(favItem).size(), 5u);
}

TEST_F(Archives, ComparePidlsBindsThroughEachArchive)
{
    // The same path is converted twice on purpose: the two lists are separate objects, so they can
    // be equal only by what they contain. The third list has the same inner path in another
    // archive and must differ.
    const IdList a1 = engine->archives().PidlFromArchivePath(fav + QStringLiteral("/a.zip/docs/readme.txt"));
    const IdList a2 = engine->archives().PidlFromArchivePath(fav + QStringLiteral("/a.zip/docs/readme.txt"));
    const IdList b = engine->archives().PidlFromArchivePath(fav + QStringLiteral("/b.zip/docs/readme.txt"));
    ASSERT_FALSE(a1.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_TRUE(engine->ComparePidls(a1.data(), a2.data(), true));
    EXPECT_FALSE(engine->ComparePidls(a1.data(), b.data(), true));
    // With false as the last argument, a list also matches one that lies below it: a.zip against
    // a.zip/docs/readme.txt is true.
    EXPECT_TRUE(engine->ComparePidls(listOf(fav + QStringLiteral("/a.zip")).data(), a1.data(), false));
    // The inner name as the library gives it.
    QString name;
    ASSERT_TRUE(engine->archives().GetDisplayName(a1.data(), shgdn::FORPARSING, &name));
    EXPECT_EQ(name, fav + QStringLiteral("/a.zip/docs/readme.txt"));
    // Nothing below the Favorites folder has been expanded by this test, so the lookup has to open
    // a.zip and docs on its own way down to the file.
    EXPECT_NE(engine->FindTreeItem(a1.data(), true, true, false), 0u);
}

TEST_F(Archives, TheLibrarysCallbackReachesTheListeners)
{
    const HTREEITEM a = child(favItem, QStringLiteral("a.zip"));
    // Loads the archive's children before the change. Without it, "made" could appear through a
    // first expansion and prove nothing about the callback.
    childNames(a);
    engine->watch().StartWatching();
    recorder->log.clear();
    // The file is rewritten with the new member before the list for it is made and the change is
    // fired, so whoever looks into the archive on the notice finds "made" there.
    vrtest::writeFileBytes(fav + QStringLiteral("/a.zip"), "docs/\ndocs/readme.txt\ntop.txt\nmade/\n");
    const IdList made = engine->archives().PidlFromArchivePath(fav + QStringLiteral("/a.zip/made"));
    ASSERT_FALSE(made.isNull());
    fake<void (*)(u32, const u8 *, const u8 *)>("FakeArchive_FireChange")(shcne::MKDIR, made.data(), nullptr);
    ASSERT_TRUE(waitPumping([&] { return !recorder->log.isEmpty(); }, 5000));
    // The comparison covers the whole log, so the new folder has to be reported once and nothing
    // else may be.
    EXPECT_EQ(recorder->log, QStringList({ "added made" }));
    engine->watch().StopWatching(true);
}

TEST_F(Archives, ACopyHookNoticeDefersTheViewsRefresh)
{
    Views views;
    engine->dispatch().AddChangeListener(&views);
    engine->watch().StartWatching();
    fake<void (*)(QObject *, u32, const char *)>("FakeArchive_SendCopyHook")(
        engine->treeWindow(), 1, QFile::encodeName(fav).constData());
    // Checked straight after the call, before any event is pumped. A refresh made from inside the
    // notice would already be counted here.
    EXPECT_EQ(views.refreshes, 0); // not while the library reports
    // The deferred refresh needs the event loop, which waitPumping keeps running while it waits.
    ASSERT_TRUE(waitPumping([&] { return views.refreshes == 1; }, 5000));
    engine->watch().StopWatching(true);
    engine->dispatch().RemoveChangeListener(&views);
}

TEST_F(Archives, AnOperationDoneDuringARefreshRunsAfterIt)
{
    const HTREEITEM a = child(favItem, QStringLiteral("a.zip"));
    childNames(a);
    Views views;
    engine->dispatch().AddChangeListener(&views);
    // The events are shared because the hook runs on a worker and holds its own references, which
    // stay valid even if the test function has already returned.
    auto release = std::make_shared<Event>(Event::Reset::Manual);
    auto entered = std::make_shared<Event>(Event::Reset::Manual);
    // Stops the worker at its start, which keeps the refresh busy for as long as the test needs.
    // The limit on the wait lets the worker go on even when the test fails before it calls set.
    engine->environment().setWorkerEntryHook([release, entered] {
        entered->set();
        release->wait(30000);
    });
    // Gives the folder plain a child, then refreshes the list so that plain can be expanded before
    // the watching starts.
    QDir().mkpath(fav + QStringLiteral("/plain/first"));
    engine->refresh().RefreshItem(favItem, nullptr);
    engine->tree()->Expand(child(favItem, QStringLiteral("plain")));
    engine->watch().StartWatching();
    vrtest::writeFileBytes(fav + QStringLiteral("/plain/x"), "x");
    QDir().mkpath(fav + QStringLiteral("/plain/sub"));
    engine->watch().QueueFolderRefresh(listOf(fav + QStringLiteral("/plain")).data());
    ASSERT_TRUE(waitPumping([&] { return entered->isSignalled(); }, 5000));
    // The test makes sense only if the refresh is still running when the library reports, so this
    // is checked before the notices are sent.
    ASSERT_TRUE(engine->watch().isBusy());
    fake<void (*)(QObject *, u32, const char *)>("FakeArchive_SendCopyHook")(
        engine->treeWindow(), 0x1001, QFile::encodeName(fav + QStringLiteral("/a.zip")).constData());
    fake<void (*)(QObject *)>("FakeArchive_PostDone")(engine->treeWindow());
    // Posted after the library's notice, so it runs after the notice was handled.
    bool handled = false;
    postToUi([&] { handled = true; });
    ASSERT_TRUE(waitPumping([&] { return handled; }, 5000));
    // The notice has been handled by now, but the worker is still held, so the listeners must not
    // have heard of it yet.
    EXPECT_EQ(views.operationsDone, 0);
    // Lets the refresh finish. The operation that was put off must then reach the listeners
    // without a further notice from the library.
    release->set();
    ASSERT_TRUE(waitPumping([&] { return views.operationsDone == 1; }, 5000));
    engine->watch().StopWatching(true);
    engine->dispatch().RemoveChangeListener(&views);
}

struct PathRow
{
    const char *name;
    const char *text; // below the Favorites folder
    // 0 stands for a plain path without an archive in it, and a positive number counts the items
    // that follow the archive's own: docs/readme.txt makes 2.
    int innerItems; // -1: no list
    const char *lastName;
    bool lastIsFolder;
};

class ArchivePath : public Archives, public testing::WithParamInterface<PathRow>
{
};

TEST_P(ArchivePath, ToList)
{
    const PathRow &row = GetParam();
    const IdList l = engine->archives().PidlFromArchivePath(fav + QLatin1Char('/') + QLatin1String(row.text));
    if (row.innerItems < 0) {
        EXPECT_TRUE(l.isNull());
        return;
    }
    ASSERT_FALSE(l.isNull());
    const IdList archive = listOf(fav + QStringLiteral("/a.zip"));
    if (row.innerItems == 0) {
        EXPECT_TRUE(l == listOf(fav + QLatin1Char('/') + QLatin1String(row.text)));
        return;
    }
    // The list of an inner path is the archive's own list with the inner items appended, so the
    // prefix and the count are checked separately.
    ASSERT_TRUE(l.startsWith(archive.data()));
    EXPECT_EQ(l.count(), archive.count() + row.innerItems);
    const u8 *last = lastItem(l.data());
    ASSERT_TRUE(isArchiveItem(last));
    // In an archive item the name starts at byte 11 and runs to the end of the item without a
    // closing zero. For "docs" the item is 15 bytes long, and 15 - 11 leaves the 4 letters.
    EXPECT_EQ(
        QByteArray(reinterpret_cast<const char *>(last) + 11, itemSize(last) - 11), QByteArray(row.lastName));
    // Byte 10, just before the name, is not zero when the item is a folder.
    EXPECT_EQ(last[10] != 0, row.lastIsFolder);
}

// The rows for docs with and without the closing slash expect the same single folder item. A path
// whose archive does not exist, or that runs through an ordinary folder to nothing, gives a null
// list.
const PathRow kPathRows[] = {
    { "FileInAFolder", "a.zip/docs/readme.txt", 2, "readme.txt",
        true }, // the trailing "/" makes a folder item
    { "FolderWithoutSlash", "a.zip/docs", 1, "docs", true },
    { "FolderWithSlash", "a.zip/docs/", 1, "docs", true },
    { "PlainPath", "plain", 0, "", false },
    { "NoSuchArchive", "none.zip/docs", -1, "", false },
    { "NotAnArchive", "plain/x/y", -1, "", false },
};

INSTANTIATE_TEST_SUITE_P(Rows, ArchivePath, testing::ValuesIn(kPathRows), vrtest::RowName());

// The @ in block and expected is replaced by the path of the Favorites folder, which is known only
// at run time. Block and effect are byte arrays because they contain zero bytes.
struct PasteRow
{
    const char *name;
    QByteArray block;
    QByteArray effect;
    const char *expected; // what the library was asked, "" for nothing
    bool emptied;
};

class Paste : public Archives, public testing::WithParamInterface<PasteRow>
{
};

TEST_P(Paste, FromAnArchive)
{
    const PasteRow &row = GetParam();
    MemClipboard clip;
    // Registering a format by name gives its number, so the test and the engine meet at the same
    // format without sharing a constant.
    const u32 hdrop = dnd::registerFormat(QStringLiteral("Velunor Archive HDROP Format"));
    QByteArray block = row.block;
    block.replace("@", QFile::encodeName(fav));
    clip.data_.insert(hdrop, block);
    if (!row.effect.isEmpty())
        clip.data_.insert(dnd::registerFormat(QStringLiteral("Preferred DropEffect")), row.effect);
    engine->environment().setClipboard(&clip);
    const QByteArray before = fake<const char *(*)()>("FakeArchive_LastExtract")();
    const HTREEITEM target = child(favItem, QStringLiteral("plain"));
    // The call reports true in every row, even where the block is refused and nothing is
    // extracted. What really happened shows in the library's request and in the clipboard.
    EXPECT_TRUE(engine->archives().PasteIntoFolder(target, nullptr));
    QByteArray asked = fake<const char *(*)()>("FakeArchive_LastExtract")();
    if (asked == before)
        asked.clear();
    QByteArray expected(row.expected);
    expected.replace("@", QFile::encodeName(fav));
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(clip.data_.isEmpty(), row.emptied);
}

// The lengths are given because the blocks contain zeros: "@/a.zip", a zero, "top.txt" and a zero
// are 7 + 1 + 7 + 1 = 16 bytes, without the closing empty string, so nothing is extracted. The
// effect bytes 2, 0, 0, 0 are the little-endian value for a move. With them the request ends in 1
// and the clipboard is emptied; without an effect it ends in 0 and the clipboard stays.
const PasteRow kPasteRows[] = {
    { "MoveEmptiesTheClipboard", QByteArray("@/a.zip\0docs/readme.txt\0\0", 26 + 0),
        QByteArray("\2\0\0\0", 4), "@/a.zip|docs/readme.txt;|docs|@/plain|1", true },
    { "CopyWithoutEffect", QByteArray("@/a.zip\0top.txt\0docs/\0\0", 24), QByteArray(),
        "@/a.zip|top.txt;docs/;|<none>|@/plain|0", false },
    { "NoClosingEmptyString", QByteArray("@/a.zip\0top.txt\0", 16), QByteArray(), "", false },
    { "ArchiveOnly", QByteArray("@/a.zip\0\0", 9), QByteArray(), "", false },
};

INSTANTIATE_TEST_SUITE_P(Rows, Paste, testing::ValuesIn(kPasteRows), vrtest::RowName());

} // namespace
