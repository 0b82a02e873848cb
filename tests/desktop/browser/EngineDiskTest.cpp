// The engine against a real disk: the options record, the rename rule of
// the refresh, the tree against find, changes by another process, the
// worker's stop and a burst of ten thousand files.
#include "tests/desktop/browser/EngineFixture.h"
#include "tests/support/WaitFor.h"

#include "platform/com/ClassRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/UiThread.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/ShellTypes.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <atomic>

using namespace pf;
using namespace pf::shell;
using namespace enginetest;

namespace {

// Builds a record of 273 bytes: the present byte, three 32-bit values with the low byte first,
// then a list block of exactly 260 bytes. A period of -5 goes in as 0xFFFFFFFB, so its bytes are
// FB FF FF FF.
QByteArray recordBytes(i32 period, u32 usable, u32 fileOption, const QByteArray &list)
{
    QByteArray b;
    b.append(char(1));
    for (u32 v : { u32(period), usable, fileOption })
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    b.append(list.left(260));
    // A list of 6 bytes gets 254 zeros behind it. A list of 260 bytes gets none, which lets a row
    // fill the block with no end mark at all.
    b.append(QByteArray(260 - std::min<qsizetype>(260, list.size()), '\0'));
    return b;
}

// Load and store go through the same SerializeBrowserOptions; the direction of the archive decides
// which way the bytes travel.
void load(CShellBrowserEngine &e, const QByteArray &bytes)
{
    MemFile f;
    f.Attach(bytes);
    Archive ar(&f, Archive::load);
    e.options().SerializeBrowserOptions(ar);
}

QByteArray store(CShellBrowserEngine &e)
{
    MemFile f;
    {
        // The inner block closes and destroys the archive before the file hands over its bytes, so
        // nothing written is still held by the archive when Detach runs.
        Archive ar(&f, Archive::store);
        e.options().SerializeBrowserOptions(ar);
        ar.Close();
    }
    return f.Detach();
}

TEST_F(EngineTest, OptionsRecordRoundTripsByteExact)
{
    makeEngine();
    // Made by hand: present, 250 ms, no archive class here, file option 2,
    // ".zip" and ".tar".
    const QByteArray golden = QByteArray::fromHex("01"
                                                  "fa000000"
                                                  "00000000"
                                                  "02000000")
        + QByteArray(".zip\0.tar\0\0", 11) + QByteArray(249, '\0');
    // 1 + 3 * 4 + 260 bytes. The two extensions take 11 bytes with their zeros and the closing
    // one, and 249 zeros fill the block.
    ASSERT_EQ(golden.size(), 273);
    load(*engine, golden);
    EXPECT_EQ(engine->options().pollPeriod(), 250);
    EXPECT_EQ(engine->archives().fileOption(), 2);
    EXPECT_EQ(engine->archives().archiveExtensions(), QStringList({ ".zip", ".tar" }));
    // The flag in the golden bytes is 0, so equality also needs the archive class to be
    // unregistered while this test runs.
    EXPECT_EQ(store(*engine), golden);
}

struct BadRecordRow
{
    const char *name;
    i32 period;
    QByteArray list;
    // What the engine holds after reading; it differs from the input where the reader mends the
    // value.
    int expectedPeriod;
    QStringList expectedList;
};

class BadRecord : public EngineTest, public testing::WithParamInterface<BadRecordRow>
{
};

TEST_P(BadRecord, ReadsAsMended)
{
    makeEngine();
    const BadRecordRow &row = GetParam();
    // Each row stores the flag as 1, so where the class is not registered the 0 expected below
    // cannot be a mere echo of the input.
    load(*engine, recordBytes(row.period, 1, 0, row.list));
    EXPECT_EQ(engine->options().pollPeriod(), row.expectedPeriod);
    EXPECT_EQ(engine->archives().archiveExtensions(), row.expectedList);
    // The stored archive-class flag is ignored: what is written is whether
    // the class can be made now.
    const char usable = com::ClassRegistry::instance().isRegistered(CLSID_ZipFolder) ? 1 : 0;
    // Byte 0 is the present byte and bytes 1 to 4 are the period, so the flag sits at bytes 5 to
    // 8, low byte first.
    EXPECT_EQ(store(*engine).mid(5, 4), QByteArray(1, usable) + QByteArray(3, '\0'));
    // What is written reads back as itself: load, store, load, store give
    // the same bytes.
    const QByteArray once = store(*engine);
    load(*engine, once);
    EXPECT_EQ(store(*engine), once);
}

// A period out of range falls back to the default of 100 and is not moved to the nearest limit: 9
// gives 100, not 10. The list lengths are written out because the literals hold zeros, at which a
// plain C string would end. In the last row E9 is followed by no continuation byte, so it is not
// valid UTF-8, and the list is read as Windows-1252, where E9 is é.
const BadRecordRow kBadRecords[] = {
    { "PeriodTooShort", 9, QByteArray(".zip\0\0", 6), 100, { ".zip" } },
    { "PeriodTooLong", 10001, QByteArray(".zip\0\0", 6), 100, { ".zip" } },
    { "PeriodAtTheEdges", 10, QByteArray(".rar\0\0", 6), 10, { ".rar" } },
    { "LhaAndLzhTakenOut", 100, QByteArray(".lzh\0.zip\0.lha\0\0", 16), 100, { ".zip" } },
    { "NoDoubleZeroEndsAtTheBlock", 100, QByteArray(260, 'x'), 100, { QString(260, QLatin1Char('x')) } },
    { "NegativePeriod", -5, QByteArray(), 100, {} },
    // Written back as an empty entry it would end the list there.
    { "ByteOrderMarkAloneIsKept", 100, QByteArray("\xEF\xBB\xBF\0.zip\0.tar\0\0", 15), 100,
        { QStringLiteral("\uFEFF"), ".zip", ".tar" } },
    { "TwoByteOrderMarksAreKept", 100, QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\0\0", 8), 100,
        { QStringLiteral("\uFEFF\uFEFF") } },
    { "NotUtf8ReadsAsWindows1252", 100, QByteArray(".z\xE9\0\0", 5), 100, { QStringLiteral(".z\u00E9") } },
};

INSTANTIATE_TEST_SUITE_P(Rows, BadRecord, testing::ValuesIn(kBadRecords), vrtest::RowName());

// The record is a single zero byte, so the reader has to stop right after it. The period and the
// eight extensions are the ones a new engine starts with; compare NegativePeriod, where a present
// record with an empty list does clear the extensions.
TEST_F(EngineTest, OptionsRecordWithoutPresentByteLeavesOptions)
{
    makeEngine();
    load(*engine, QByteArray(1, '\0'));
    EXPECT_EQ(engine->options().pollPeriod(), 100);
    EXPECT_EQ(engine->archives().archiveExtensions().size(), 8);
}

// The folder d with the sub-folders x, y, z, expanded.
class Refresh : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Four sub-folders, counting w. They are made before the engine starts, so the first
        // expansion already finds them.
        for (const char *f : { "d/x", "d/y", "d/z", "d/w" })
            mkdir(QLatin1String(f));
        makeEngine();
        d = itemOf(root + QStringLiteral("/d"));
        // A fatal failure in SetUp keeps the test body from running, so the tests below can use d
        // without checking it.
        ASSERT_NE(d, 0u);
        engine->tree()->Expand(d);
        ASSERT_EQ(engine->tree()->children(d).size(), 4u);
        // Drops whatever was logged while the branch was opened; the tests compare the whole log
        // with what their own change causes.
        recorder->log.clear();
    }
    // Gives the names in tree order without sorting, so the comparisons check the position of an
    // item as well as its presence.
    QStringList childNames() const
    {
        QStringList n;
        for (HTREEITEM c : engine->tree()->children(d))
            n << nameOf(engine->GetItemPidl(c));
        return n;
    }
    HTREEITEM d = 0;
};

TEST_F(Refresh, ARenamedFolderIsOneRenameAndRetargetsLinks)
{
    // Looked up without expanding or creating anything, so this is the handle the item already had
    // before the rename.
    const HTREEITEM x
        = engine->FindTreeItem(listOf(root + QStringLiteral("/d/x")).data(), false, false, false);
    ASSERT_TRUE(QDir(root).rename(QStringLiteral("d/x"), QStringLiteral("d/xx")));
    EXPECT_TRUE(engine->refresh().RefreshItem(d, nullptr));
    // The log is read without pumping events first, so the notices have to be delivered before
    // RefreshItem returns.
    EXPECT_EQ(recorder->log, QStringList({ "renamed x -> xx" }));
    EXPECT_EQ(host.retargets, QStringList({ "x -> xx" }));
    EXPECT_EQ(childNames(), QStringList({ "w", "xx", "y", "z" }));
    // The item kept its handle.
    EXPECT_EQ(engine->FindTreeItem(listOf(root + QStringLiteral("/d/xx")).data(), false, false, false), x);
}

TEST_F(Refresh, ADeleteWithAnUnrelatedCreateIsARemovalAndAnInsertion)
{
    mkdir(QStringLiteral("d/new")); // made first, so it cannot take y's inode
    ASSERT_TRUE(QDir(root + QStringLiteral("/d/y")).removeRecursively());
    EXPECT_TRUE(engine->refresh().RefreshItem(d, nullptr));
    // One name gone and one new, the same counts as in a rename. The two are different folders on
    // disk, so they stay two notices, the removal first, and no link is re-targeted.
    EXPECT_EQ(recorder->log, QStringList({ "removed y", "added new" }));
    EXPECT_TRUE(host.retargets.isEmpty());
    EXPECT_EQ(childNames(), QStringList({ "new", "w", "x", "z" }));
}

// With two names gone and two new the refresh does not pair them up: listeners get one refill
// notice for d in place of single renames.
TEST_F(Refresh, TwoRenamesRefillTheBranch)
{
    ASSERT_TRUE(QDir(root).rename(QStringLiteral("d/x"), QStringLiteral("d/x2")));
    ASSERT_TRUE(QDir(root).rename(QStringLiteral("d/y"), QStringLiteral("d/y2")));
    EXPECT_TRUE(engine->refresh().RefreshItem(d, nullptr));
    EXPECT_EQ(recorder->log, QStringList({ "refilled d" }));
    EXPECT_EQ(childNames(), QStringList({ "w", "x2", "y2", "z" }));
}

TEST_F(Refresh, TheLastFolderGoneEmptiesTheItem)
{
    for (const char *f : { "d/x", "d/y", "d/z", "d/w" })
        QDir(root + QLatin1Char('/') + QLatin1String(f)).removeRecursively();
    EXPECT_TRUE(engine->refresh().RefreshItem(d, nullptr));
    EXPECT_TRUE(engine->tree()->children(d).empty());
    // The expand indicator has to go along with the children, or the item would still offer to
    // open.
    EXPECT_FALSE(engine->tree()->ItemHasChildren(d));
}

// The wait cursor is on while the engine reads a folder on the
// user-interface thread: each read changes the children between the first
// "on" and the last "off", and every "on" has its "off".
TEST_F(Refresh, TheWaitCursorCoversEachReadOfAFolder)
{
    // The count is taken inside the hook, so every entry shows how far the tree had got at the
    // moment the cursor changed.
    std::vector<std::pair<bool, size_t>> calls; // on/off, children of d then
    engine->uiHooks().setWaitCursor(
        [&](bool on) { calls.emplace_back(on, engine->tree()->children(d).size()); });
    // The rows depend on their order, because each starts from the tree the one before it left: v
    // takes d from 4 children to 5, u from 5 to 6, and the last row empties the item and fills it
    // again with all 6.
    const struct
    {
        const char *name;
        std::function<void()> run;
        size_t before, after;
    } rows[] = {
        { "a user refresh",
            [&] {
                mkdir(QStringLiteral("d/v"));
                EXPECT_TRUE(engine->refresh().RefreshItem(d, nullptr));
            },
            4, 5 },
        { "a re-read of the item (archive reloads, options)",
            [&] {
                mkdir(QStringLiteral("d/u"));
                engine->refresh().RefreshTreeItem(d, false);
            },
            5, 6 },
        { "the first fill after a reset",
            [&] {
                // The children go before the reading starts, so the first "on" already sees 0.
                engine->tree()->DeleteChildren(d);
                engine->refresh().ResetItemExpansion(d, true);
                engine->tree()->Expand(d);
            },
            0, 6 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        calls.clear();
        row.run();
        ASSERT_FALSE(calls.empty());
        // The first call must be an "on" with the old count and the last an "off" with the new
        // one, which places the change of the children between them.
        EXPECT_EQ(calls.front(), std::make_pair(true, row.before));
        EXPECT_EQ(calls.back(), std::make_pair(false, row.after));
        const auto ons = std::count_if(calls.begin(), calls.end(), [](const auto &c) { return c.first; });
        // As many "on" as "off" calls. Nested pairs are allowed, since their order in between is
        // not looked at.
        EXPECT_EQ(size_t(ons) * 2, calls.size());
    }
}

// The whole tree of an expanded item as find prints it.
QStringList treeAsFind(CShellBrowserEngine &e, HTREEITEM item)
{
    QStringList out;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM h) {
        const ShellItemData *d = e.tree()->GetItemData(h);
        // The letters match the %y of find for folders and plain files. An archive such as
        // three.zip has to come out as a file here for the comparison to hold.
        out << (QLatin1String(d->kind == KindFileSystemFolder ? "d " : "f ") + pathOf(d->absolute.data()));
        if (d->kind != KindFileSystemFolder)
            return;
        // Expanding is what reads the folder, so the walk leaves the whole branch open. The watch
        // tests call this function for that effect alone.
        e.tree()->Expand(h);
        // Walks a copy of the list, because expanding a child adds items to the tree while the
        // loop runs.
        for (HTREEITEM c : std::vector<HTREEITEM>(e.tree()->children(h)))
            walk(c);
    };
    walk(item);
    // The tree has its own order and find prints in disk order; both sides are sorted so that only
    // the content counts.
    out.sort();
    return out;
}

// Each line is the type letter and the path, which starts with the folder as given, so the folder
// itself is in the output too, just as treeAsFind begins with the item itself.
QStringList findOutput(const QString &folder, const char *format = "%y %p\n")
{
    QByteArray out;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/find"),
                  { folder, QStringLiteral("-printf"), QLatin1String(format) }, &out),
        0);
    QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

class Favorites : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Asked for after the base SetUp, which has turned on the test mode of QStandardPaths and
        // set the registry.
        fav = specialFolderPath(csidl::FAVORITES, true);
        ASSERT_FALSE(fav.isEmpty());
        QDir(fav).removeRecursively();
        QDir().mkpath(fav);
        for (const char *f : { "a/b", "a/c", "e" })
            QDir().mkpath(fav + QLatin1Char('/') + QLatin1String(f));
        for (const char *f : { "top.url", "a/one.txt", "a/b/two.txt", "a/b/three.zip", "e/four" })
            vrtest::writeFileBytes(fav + QLatin1Char('/') + QLatin1String(f), "x");
        makeEngine();
        // makeEngine sets both scopes to root, so they can be moved to this folder only after it
        // has run.
        recorder->scope = fav;
        host.scope = fav;
        favItem = itemOf(fav);
        ASSERT_NE(favItem, 0u);
    }
    void TearDown() override
    {
        QDir(fav).removeRecursively();
        EngineTest::TearDown();
    }
    // Runs the script in a process of its own and waits for its end, so the changes are complete
    // on disk when it returns; true means exit code 0.
    bool shell(const QString &script)
    {
        return vrtest::runTool(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), script }) == 0;
    }
    QString fav;
    HTREEITEM favItem = 0;
};

TEST_F(Favorites, ExpandedTreeEqualsFind)
{
    // The set-up holds no hidden names. Such a name would be printed by find but not shown by the
    // tree.
    EXPECT_EQ(treeAsFind(*engine, favItem), findOutput(fav));
}

// A folder's children come in its own order (folders first, names without
// case, then bytes), whatever order the disk gives them; a child folder
// shows the indicator exactly when expanding it would show something.
TEST_F(Favorites, ChildrenComeInTheFolderOrderAndShowWhetherTheyHoldAnything)
{
    const QString dir = fav + QStringLiteral("/order");
    for (const char *f : { "b.txt", "B2.txt", "a.txt", "A.txt", "\xC3\x84pfel.txt", "10.txt", "9.txt",
             "zz.txt", "Zed/in.txt", "hiddenonly/.secret", "deep/sub/x.txt" })
        vrtest::writeFileBytes(dir + QLatin1Char('/') + QString::fromUtf8(f), "x");
    for (const char *f : { "alpha", "target" })
        QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(f));
    // Holds nothing but a link to a folder, which has to count as content for the indicator.
    QDir().mkpath(dir + QStringLiteral("/linkonly"));
    ASSERT_TRUE(QFile::link(dir + QStringLiteral("/target"), dir + QStringLiteral("/linkonly/to")));

    const HTREEITEM item = itemOf(dir);
    ASSERT_NE(item, 0u);
    engine->tree()->Expand(item);
    const std::vector<HTREEITEM> kids = engine->tree()->children(item);
    QStringList shown;
    std::vector<IdList> relatives;
    for (HTREEITEM h : kids) {
        shown << recorder->name(h);
        // CompareIDs takes lists relative to the folder, so these are kept and not the absolute
        // ones.
        relatives.push_back(IdList::copyOf(engine->tree()->GetItemData(h)->relative.data()));
    }
    // The folder's own comparison, one pair at a time.
    IShellFolder *folder = engine->tree()->GetItemData(kids[0])->parentFolder.get();
    std::vector<size_t> byFolder(kids.size());
    for (size_t i = 0; i < byFolder.size(); ++i)
        byFolder[i] = i;
    // The indices start as 0, 1, 2 and so on in tree order. If the folder's comparison agrees with
    // the tree the sort leaves them as they are, and being stable it does not move equal items.
    std::stable_sort(byFolder.begin(), byFolder.end(), [&](size_t a, size_t b) {
        return compareOrder(folder->CompareIDs(0, relatives[a].data(), relatives[b].data())) < 0;
    });
    for (size_t i = 0; i < byFolder.size(); ++i)
        EXPECT_EQ(byFolder[i], i) << shown.join(QLatin1Char(' ')).toStdString();

    // Gives the position in the tree, or -1 for a name that is not shown.
    const auto at = [&](const char *name) { return shown.indexOf(QString::fromUtf8(name)); };
    struct Before
    {
        const char *first, *second;
    };
    // Fixed pairs, so that a wrong comparison in the folder cannot confirm itself. A.txt and a.txt
    // are equal without case, so the bytes decide: 41 before 61. 9.txt comes before 10.txt
    // although the character 1 sorts before 9, so digits compare by their number.
    for (const Before &b : { Before { "alpha", "Zed" }, Before { "Zed", "9.txt" },
             Before { "A.txt", "a.txt" }, Before { "a.txt", "b.txt" }, Before { "b.txt", "B2.txt" },
             Before { "B2.txt", "zz.txt" }, Before { "9.txt", "10.txt" } }) {
        ASSERT_GE(at(b.first), 0) << b.first;
        // If the second name were not shown its position would be -1 and this would fail as well,
        // so checking the first name above is enough.
        EXPECT_LT(at(b.first), at(b.second)) << b.first << " before " << b.second;
    }
    struct Indicator
    {
        const char *name;
        bool children;
    };
    for (const Indicator &c :
        { Indicator { "alpha", false }, Indicator { "Zed", true }, Indicator { "hiddenonly", false },
            Indicator { "linkonly", true }, Indicator { "deep", true } }) {
        const qsizetype i = at(c.name);
        ASSERT_GE(i, 0) << c.name;
        // The children themselves have not been expanded here, so the indicator has to be right
        // before the tree opens them.
        EXPECT_EQ(engine->tree()->ItemHasChildren(kids[size_t(i)]), c.children) << c.name;
    }
}

TEST_F(Favorites, ChangesByAnotherProcessReachTheListenersAndTheTree)
{
    treeAsFind(*engine, favItem); // expands all
    engine->watch().StartWatching();
    recorder->log.clear();
    ASSERT_TRUE(shell(QStringLiteral("cd '%1' && mv a/one.txt a/uno.txt").arg(fav)));
    // Each step is waited for before the next change is made, which fixes the order of the log.
    // The limits 1, 3 and 5 are the running totals of notices.
    ASSERT_TRUE(waitPumping([&] { return recorder->log.size() >= 1; }, 10000));
    ASSERT_TRUE(shell(QStringLiteral("cd '%1' && touch a/made.txt && rm a/b/two.txt").arg(fav)));
    ASSERT_TRUE(waitPumping([&] { return recorder->log.size() >= 3; }, 10000));
    // A move between two folders is reported as a removal and an insertion, so it adds two notices
    // and no re-target.
    ASSERT_TRUE(shell(QStringLiteral("cd '%1' && mv e/four a/c/four").arg(fav)));
    ASSERT_TRUE(waitPumping([&] { return recorder->log.size() >= 5; }, 10000));
    EXPECT_EQ(recorder->log,
        QStringList({ "renamed one.txt -> uno.txt", "added made.txt", "removed two.txt", "removed four",
            "added four" }));
    EXPECT_EQ(host.retargets, QStringList({ "one.txt -> uno.txt" }));
    EXPECT_EQ(treeAsFind(*engine, favItem), findOutput(fav));
    engine->watch().StopWatching(true);
}

TEST_F(Favorites, StopWatchingReturnsWithinItsBoundWhileAWorkerIsHeld)
{
    treeAsFind(*engine, favItem);
    struct Hold
    {
        Event entered { Event::Reset::Manual };
        Event release { Event::Reset::Manual };
    };
    // Shared with the hook by value, so the events outlive the engine for as long as a worker is
    // still inside the hook.
    auto hold = std::make_shared<Hold>();
    engine->environment().setWorkerEntryHook([hold] {
        hold->entered.set();
        // The worker would stay for up to 30 seconds by itself, far beyond the 3 seconds allowed
        // to StopWatching below.
        hold->release.wait(30000);
    });
    engine->environment().setStopTimeout(300);
    engine->watch().StartWatching();
    engine->watch().QueueFolderRefresh(listOf(fav + QStringLiteral("/a")).data());
    // Goes on only when a worker is really inside the hook; otherwise the stop could find nothing
    // to wait for and the test would prove nothing.
    ASSERT_TRUE(waitPumping([&] { return hold->entered.isSignalled(); }, 10000));
    QElapsedTimer t;
    t.start();
    engine->watch().StopWatching(true);
    // The stop timeout is 300 ms; the rest is room for a slow machine.
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(engine->watch().isWatching());
    // The held worker ends on its own and never reaches the engine again
    // (the address sanitizer build sees a use after the engine goes). Once
    // it has ended, the copies of the hook it kept are gone with it.
    engine.reset();
    hold->release.set();
    // A count of 1 leaves just the pointer of this test, so the hook and its copies are gone.
    EXPECT_TRUE(waitPumping([&] { return hold.use_count() == 1; }, 10000));
}

// Applies the notices about one folder's children to its own set of names.
// When a folder above it is listed afresh (a busy /tmp after a lost queue),
// the folder is a new item: found and opened again, as the views do.
struct Mirror : ChangeListener
{
    Mirror(CShellBrowserEngine *e, HTREEITEM folder)
        : engine(e)
        , folder(folder)
        , list(IdList::copyOf(e->GetItemPidl(folder)))
    {
        reload();
    }
    // Takes the names from the tree as it is now. Without a folder the set stays empty.
    void reload()
    {
        names.clear();
        if (!folder)
            return;
        for (HTREEITEM c : engine->tree()->children(folder))
            names.insert(nameOf(engine->GetItemPidl(c)));
    }
    void ItemsAdded(HTREEITEM parent, int count, const AddedItem *items) override
    {
        if (parent != folder)
            return;
        for (int i = 0; i < count; ++i) {
            const QString n = nameOf(engine->GetItemPidl(items[i].item));
            // A notice that does not fit the names known so far is counted: an added name already
            // there, or a removed or renamed one not there.
            if (names.contains(n))
                ++outOfOrder;
            names.insert(n);
        }
    }
    void ItemsRemoved(HTREEITEM parent, int count, const HTREEITEM *, const u8 *const *lists) override
    {
        if (parent != folder)
            return;
        // The names come from the lists passed along, not from the handles of the removed items.
        for (int i = 0; i < count; ++i)
            if (!names.remove(nameOf(lists[i])))
                ++outOfOrder;
    }
    void ItemRenamed(HTREEITEM item, const u8 *o, const u8 *n) override
    {
        if (engine->tree()->GetParentItem(item) != folder)
            return;
        if (!names.remove(nameOf(o)))
            ++outOfOrder;
        names.insert(nameOf(n));
    }
    void ItemRefilled(HTREEITEM item) override
    {
        if (item != folder) {
            const u8 *refilled = engine->GetItemPidl(item);
            // A folder above has a list that the kept list starts with; refills elsewhere in the
            // tree are ignored.
            if (!refilled || !listStartsWith(list.data(), refilled))
                return;
            // Found again once the engine is done with the refill.
            ++ancestorRefills;
            // The old handle is dropped at once, so notices about children match nothing until the
            // queued call has found the folder again.
            folder = 0;
            QMetaObject::invokeMethod(
                &context,
                [this] {
                    // Searches by the kept list, expanding and creating items on the way, since
                    // the refill may have left this folder without an item.
                    folder = engine->FindTreeItem(list.data(), true, true, false);
                    if (folder)
                        engine->tree()->Expand(folder);
                    // Also runs when the folder was not found, and then leaves the names empty.
                    reload();
                },
                Qt::QueuedConnection);
            return;
        }
        reload();
    }
    // Receiver of the queued call: if the mirror is destroyed first, Qt drops the call and it
    // cannot touch a dead object.
    QObject context;
    CShellBrowserEngine *engine;
    HTREEITEM folder;
    // A copy of its own, which still names the folder when its handle is no longer good.
    IdList list;
    int ancestorRefills = 0;
    QSet<QString> names;
    int outOfOrder = 0;
};

TEST_F(Favorites, ABurstOfTenThousandFilesIsFollowed)
{
    const QString dir = fav + QStringLiteral("/e");
    const HTREEITEM e = itemOf(dir);
    engine->tree()->Expand(e);
    // Made after the expansion, because it takes its starting names from the children the tree has
    // by then.
    Mirror mirror(engine.get(), e);
    engine->dispatch().AddChangeListener(&mirror);
    engine->watch().StartWatching();
    const QString script
        = QStringLiteral("import os\n"
                         "d = '%1'\n"
                         "for i in range(10000):\n"
                         "    open(os.path.join(d, 'f%05d' % i), 'w').close()\n"
                         "for i in range(1000):\n"
                         "    os.rename(os.path.join(d, 'f%05d' % i), os.path.join(d, 'r%05d' % i))\n"
                         "for i in range(1000, 2000):\n"
                         "    os.remove(os.path.join(d, 'f%05d' % i))\n")
              .arg(dir);
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script }), 0);
    QSet<QString> disk;
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        disk.insert(n);
    // The file four from the set-up plus 10000 new ones less 1000 removed; the 1000 renames leave
    // the count alone.
    ASSERT_EQ(disk.size(), 9001);
    QElapsedTimer t;
    t.start();
    const auto treeNames = [&] {
        QSet<QString> n;
        // An empty set cannot equal the disk, so the wait goes on while the folder is being looked
        // for again.
        if (!mirror.folder)
            return n;
        for (HTREEITEM c : engine->tree()->children(mirror.folder))
            n.insert(nameOf(engine->GetItemPidl(c)));
        return n;
    };
    // Sanitizer builds run several times slower: the bound is stretched for them.
    const bool converged
        = waitPumping([&] { return mirror.names == disk && treeNames() == disk; }, vrtest::scaledMs(5000));
    EXPECT_TRUE(converged) << "mirror " << mirror.names.size() << ", tree " << treeNames().size() << " after "
                           << t.elapsed() << " ms, " << mirror.ancestorRefills << " refills above the folder";
    EXPECT_EQ(mirror.outOfOrder, 0);
    engine->watch().StopWatching(true);
    // The mirror is a local and the engine lives on until TearDown, so it is taken off the list
    // before it goes out of scope.
    engine->dispatch().RemoveChangeListener(&mirror);
}

} // namespace
