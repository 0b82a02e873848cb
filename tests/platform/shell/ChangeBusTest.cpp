/*
 * Checks how change notices reach subscribers of the shared ChangeBus. They come from direct
 * notify calls, from a rename made through a shell folder, or from a FolderWatcher that reads the
 * kernel's inotify events, and the fixture's callback appends them to heard. Delivery is queued to
 * the listener's thread, so a test must either run the event loop through waitFor or post with
 * FLUSH before it looks at heard. Watches are set up before the changes they should see. DirWatch
 * is tested apart from the bus, by polling its signalled state.
 */
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/shell/notify/DirWatch.h"
#include "platform/shell/notify/FolderWatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace pf;
using namespace pf::shell;

namespace {

// One notice as the callback received it. For a rename, a is the old name and b the new one; b is
// null when the event concerns a single item. The lists are members, not references, so they can
// be examined after the callback has returned.
struct Heard
{
    u32 event;
    IdList a;
    IdList b;
};

// The bus is a singleton that outlives each test, while the listener state lives in this fixture.
// Every subscription made through listen must therefore end in TearDown.
class Bus : public testing::Test
{
protected:
    void SetUp() override
    {
        // This setting lives outside the fixture, so TearDown has to replace it with an empty
        // provider.
        setVolumeRootsProvider([] { return QStringList { QStringLiteral("/") }; });
    }
    void TearDown() override
    {
        // The callbacks capture this fixture; one left subscribed would write into a destroyed
        // object when a later test posts a notice.
        for (u32 t : tokens)
            ChangeBus::instance().unsubscribe(t);
        setVolumeRootsProvider({});
    }
    // The callback runs on the thread of context, which is the test's own thread, so heard needs
    // no lock. The token is kept for TearDown.
    void listen(u32 mask, const IdList &root, bool recursive)
    {
        tokens.push_back(ChangeBus::instance().subscribe(
            &context,
            [this](u32 e, const IdList &a, const IdList &b) {
                heard.push_back({ e, a, b });
            },
            mask, root, recursive));
    }
    // Runs the event loop until `n` notices arrived (or 10 s passed).
    bool waitFor(size_t n)
    {
        // Waits for at least n notices, so more may have arrived. Tests that need an exact count
        // post with FLUSH and compare the size.
        return vrtest::waitUntil([&] { return heard.size() >= n; }, 10000);
    }
    QObject context;
    std::vector<u32> tokens;
    std::vector<Heard> heard;
    vrtest::TempDir tmp;
};

// Builds an absolute list from ids alone, so no file of that name has to exist on disk.
IdList item(const char *name)
{
    return makeRootItem(CLSID_MyComputer).concat(makeFsItem(ItemKind::File, 0, name));
}

TEST_F(Bus, DeliversInOrderOnTheListenersThread)
{
    // An empty root with recursive set matches changes anywhere.
    listen(shcne::ALLEVENTS, IdList::empty(), true);
    std::thread poster([] {
        for (int i = 0; i < 50; ++i) {
            // This list is destroyed at the end of each turn, before the notice is delivered, so
            // the bus cannot rely on the pointer after notify returns.
            const IdList l = item(QByteArray::number(i).constData());
            ChangeBus::instance().notify(shcne::CREATE, l.data(), nullptr, shcnf::IDLIST);
        }
    });
    // Joining without running the event loop means all 50 notices are posted while none can be
    // delivered; heard fills only in waitFor below.
    poster.join();
    EXPECT_TRUE(heard.empty()) << "queued, not delivered on the poster's thread";
    ASSERT_TRUE(waitFor(50));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(heard[size_t(i)].a, item(QByteArray::number(i).constData()));
}

TEST_F(Bus, Flush_DeliversBeforeNotifyReturns)
{
    listen(shcne::ALLEVENTS, IdList::empty(), true);
    const IdList first = item("first"), second = item("second");
    ChangeBus::instance().notify(shcne::CREATE, first.data(), nullptr, shcnf::IDLIST);
    // The first notice is still queued at this point. FLUSH must deliver it ahead of the second
    // one, so both are present, in order, without the event loop being run by the test.
    ChangeBus::instance().notify(shcne::DELETE, second.data(), nullptr, shcnf::FLUSH);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].a, first);
    EXPECT_EQ(heard[1].event, shcne::DELETE);

    // From a worker: the blocking call runs while this thread waits in its loop.
    std::atomic<bool> returned { false };
    // A plain variable is enough, because the test reads it only after join. The expected 3 is the
    // two earlier notices plus the worker's own, which must have arrived before its notify
    // returned.
    size_t seenAtReturn = 0;
    std::thread worker([&] {
        ChangeBus::instance().notify(shcne::MKDIR, first.data(), nullptr, shcnf::FLUSH);
        seenAtReturn = heard.size();
        returned = true;
    });
    // Joining at once would deadlock: the worker waits for this thread to deliver the notice, so
    // the loop has to run until the worker reports its return.
    vrtest::waitUntil([&] { return bool(returned); }, 10000);
    worker.join();
    EXPECT_EQ(seenAtReturn, 3u);
}

TEST_F(Bus, Filters_ByMaskAndRoot)
{
    const IdList root = makeRootItem(CLSID_MyComputer).concat(makeFsItem(ItemKind::Folder, 0, "r"));
    listen(shcne::CREATE, root, false);
    const IdList direct = root.concat(makeFsItem(ItemKind::File, 0, "f"));
    const IdList deep = direct.concat(makeFsItem(ItemKind::File, 0, "g"));
    const IdList other = item("elsewhere");
    // Only the last of these four passes: the first is outside the root, the second has an event
    // not in the mask, and the third lies two levels down while the subscription is not recursive.
    // With FLUSH, a wrongly accepted notice would already be in heard, so the count of 1 is
    // conclusive.
    ChangeBus::instance().notify(shcne::CREATE, other.data(), nullptr, shcnf::FLUSH);
    ChangeBus::instance().notify(shcne::DELETE, direct.data(), nullptr, shcnf::FLUSH);
    ChangeBus::instance().notify(shcne::CREATE, deep.data(), nullptr, shcnf::FLUSH);
    ChangeBus::instance().notify(shcne::CREATE, direct.data(), nullptr, shcnf::FLUSH);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].a, direct);
}

TEST_F(Bus, OurOwnRename_IsOnePair)
{
    listen(shcne::ALLEVENTS, IdList::empty(), true);
    vrtest::writeFileBytes(tmp.file(QStringLiteral("old")), "x");
    IdList parent;
    auto desk = desktopFolder();
    ASSERT_EQ(desk->ParseDisplayName(nullptr, tmp.path(), nullptr, &parent, nullptr), S_OK);
    IShellFolder *f = nullptr;
    ASSERT_EQ(desk->BindToObject(parent.data(), IID_IShellFolder, reinterpret_cast<void **>(&f)), S_OK);
    const IdList old = makeFsItem(ItemKind::File, 0, "old");
    // No FolderWatcher runs here, so the notice comes from SetNameOf itself. The call takes an
    // item relative to its folder, but the notice must carry absolute lists, hence the concat with
    // parent below.
    EXPECT_EQ(f->SetNameOf(nullptr, old.data(), QStringLiteral("new"), 0, nullptr), S_OK);
    f->Release();
    desk->Release();
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(heard[0].event, shcne::RENAMEITEM);
    EXPECT_EQ(heard[0].a, parent.concat(old));
    EXPECT_EQ(heard[0].b, parent.concat(makeFsItem(ItemKind::File, 0, "new")));
}

TEST_F(Bus, WatchedFolder_RenameIsOnePairAndCreateDelete)
{
    FolderWatcher w;
    ASSERT_TRUE(w.watch(tmp.path()));
    ASSERT_TRUE(w.start());
    listen(shcne::ALLEVENTS, IdList::empty(), true);
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a")), "x");
    // Both names lie in the watched folder, so the two halves that inotify reports must be joined
    // into one RENAMEITEM carrying both paths.
    ASSERT_TRUE(QFile::rename(tmp.file(QStringLiteral("a")), tmp.file(QStringLiteral("b"))));
    ASSERT_TRUE(QDir().mkdir(tmp.file(QStringLiteral("sub"))));
    ASSERT_TRUE(QDir().rmdir(tmp.file(QStringLiteral("sub"))));
    // create, close-write, rename pair, mkdir, rmdir
    ASSERT_TRUE(waitFor(5));
    std::vector<u32> events;
    for (const Heard &h : heard)
        events.push_back(h.event);
    EXPECT_EQ(events,
        (std::vector<u32> {
            shcne::CREATE, shcne::UPDATEITEM, shcne::RENAMEITEM, shcne::MKDIR, shcne::RMDIR }));
    EXPECT_EQ(parsingNameOf(heard[2].a.data()), tmp.file(QStringLiteral("a")));
    EXPECT_EQ(parsingNameOf(heard[2].b.data()), tmp.file(QStringLiteral("b")));
    // The folder is gone by the time its RMDIR is examined, yet the notice must still name it.
    EXPECT_EQ(parsingNameOf(heard[4].a.data()), tmp.file(QStringLiteral("sub")));
}

TEST_F(Bus, WatchedFolder_ItsOwnRemovalIsHeard)
{
    const QString sub = tmp.file(QStringLiteral("shown"));
    ASSERT_TRUE(QDir().mkdir(sub));
    FolderWatcher w;
    ASSERT_TRUE(w.watch(sub)); // its parent is not watched
    ASSERT_TRUE(w.start());
    listen(shcne::ALLEVENTS, IdList::empty(), true);
    ASSERT_TRUE(QDir().rmdir(sub));
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(heard[0].event, shcne::RMDIR);
    EXPECT_EQ(parsingNameOf(heard[0].a.data()), sub);
}

// Renamed beside its old place, the folder is said renamed, not removed,
// even by a watcher that does not watch its parent; moved off elsewhere it
// is removed; a change inside it afterwards names its new path.
TEST_F(Bus, WatchedFolder_ItsOwnRenameIsARename)
{
    const QString sub = tmp.file(QStringLiteral("shown"));
    const QString other = tmp.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(sub));
    ASSERT_TRUE(QDir().mkdir(other));
    FolderWatcher w;
    ASSERT_TRUE(w.watch(sub));
    ASSERT_TRUE(w.start());
    listen(shcne::ALLEVENTS, IdList::empty(), true);
    const QString renamed = tmp.file(QStringLiteral("renamed"));
    ASSERT_TRUE(QDir().rename(sub, renamed));
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(heard[0].event, shcne::RENAMEFOLDER);
    EXPECT_EQ(parsingNameOf(heard[0].a.data()), sub);
    EXPECT_EQ(parsingNameOf(heard[0].b.data()), renamed);
    // An inotify watch follows the directory, not its name, so the watcher has to update the path
    // it keeps; otherwise this change would be reported under "shown".
    ASSERT_TRUE(QDir().mkdir(renamed + QStringLiteral("/inner")));
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(heard[1].event, shcne::MKDIR);
    EXPECT_EQ(parsingNameOf(heard[1].a.data()), renamed + QStringLiteral("/inner"));
    // The new parent is not watched and is not the old one, so the move counts as a removal, told
    // under the last known path, "renamed".
    ASSERT_TRUE(QDir().rename(renamed, other + QStringLiteral("/moved")));
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(heard[2].event, shcne::RMDIR);
    EXPECT_EQ(parsingNameOf(heard[2].a.data()), renamed);
}

// A change below the documents folder is told under My Documents too, and
// one told under My Documents is told under the folder's path; a change
// elsewhere has only its own name.
TEST_F(Bus, TheDocumentsFolderIsHeardUnderBothItsNames)
{
    const QString docs = tmp.file(QStringLiteral("docs"));
    ASSERT_TRUE(QDir().mkpath(docs + QStringLiteral("/inner")));
    setSpecialFolderPath(csidl::PERSONAL, docs);
    listen(shcne::ALLEVENTS, IdList::empty(), true);
    const IdList fsInner = listFromPath(QFile::encodeName(docs + QStringLiteral("/inner")));
    const IdList made = makeFsItem(ItemKind::Folder, 0, "made");
    // The same folder by its second name: the last item of the path list, placed directly below
    // the My Documents root.
    const IdList underDocs = makeRootItem(CLSID_MyDocuments).concat(fsInner.last());
    // The expected lists are in delivery order: first the name the change was told under, then the
    // other one. A change outside the documents folder yields a single notice.
    struct Case
    {
        const char *what;
        IdList told;
        std::vector<IdList> heard;
    } cases[] = {
        { "by its path", fsInner.concat(made), { fsInner.concat(made), underDocs.concat(made) } },
        { "under My Documents", underDocs.concat(made), { underDocs.concat(made), fsInner.concat(made) } },
        { "elsewhere", listFromPath(QFile::encodeName(tmp.path())).concat(made),
            { listFromPath(QFile::encodeName(tmp.path())).concat(made) } },
    };
    for (const Case &c : cases) {
        heard.clear();
        ChangeBus::instance().notify(shcne::MKDIR, c.told.data(), nullptr, shcnf::FLUSH);
        ASSERT_EQ(heard.size(), c.heard.size()) << c.what;
        // The first loop compares paths as text, so a failure prints both. The second compares the
        // lists themselves, where a failure shows only the case and the index.
        for (size_t i = 0; i < heard.size(); ++i)
            EXPECT_EQ(parsingNameOf(heard[i].a.data()), parsingNameOf(c.heard[i].data())) << c.what;
        for (size_t i = 0; i < heard.size(); ++i)
            EXPECT_TRUE(heard[i].a == c.heard[i]) << c.what << " notice " << i;
    }
    // A rename out of the folder: the new name has only its path.
    heard.clear();
    // The target lies beside the documents folder, so the second notice pairs the My Documents
    // form of the old name with the plain path of the new one.
    const IdList out = listFromPath(QFile::encodeName(tmp.path())).concat(made);
    ChangeBus::instance().notify(shcne::RENAMEFOLDER, fsInner.data(), out.data(), shcnf::FLUSH);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].a == underDocs);
    EXPECT_TRUE(heard[1].b == out);
    // The special folder setting is not part of the fixture, so it is cleared here and not by
    // TearDown.
    setSpecialFolderPath(csidl::PERSONAL, {});
}

// Another process's changes in a watched folder can land between the two
// halves of a rename; each rename is still one notice, in the order made.
TEST_F(Bus, WatchedFolder_RenamesAmidChangesElsewhereArePairs)
{
    const QString renames = tmp.file(QStringLiteral("renames"));
    const QString busy = tmp.file(QStringLiteral("busy"));
    ASSERT_TRUE(QDir().mkdir(renames));
    ASSERT_TRUE(QDir().mkdir(busy));
    const auto name
        = [&](int i) { return QFile::encodeName(renames + QLatin1Char('/') + QString::number(i)); };
    vrtest::writeFileBytes(QFile::decodeName(name(0)), "x");
    FolderWatcher w;
    ASSERT_TRUE(w.watch(renames));
    ASSERT_TRUE(w.watch(busy));
    ASSERT_TRUE(w.start());
    // Only direct children of "renames" are heard. Changes in "busy" still pass through the
    // watcher but never count towards the expected notices.
    listen(shcne::ALLEVENTS, listFromPath(QFile::encodeName(renames)), false);

    // Two events a turn, and few enough turns that the kernel's queue (16384
    // events by default) cannot overflow however slowly the watcher reads.
    constexpr int kRenames = 1000;
    std::atomic<bool> done { false };
    std::atomic<int> turns { 0 };
    std::thread other([&] {
        const QByteArray made = QFile::encodeName(busy + QStringLiteral("/d"));
        // At most 3000 turns give 6000 events, and 1000 renames give two halves each, 2000 more:
        // 8000 in all, below 16384.
        for (int i = 0; i < 3000 && !done; ++i) {
            if (::mkdir(made.constData(), 0700) == 0)
                ::rmdir(made.constData());
            ++turns;
        }
    });
    // The renames begin only once the other thread has finished a turn, so that its events can
    // fall among theirs.
    ASSERT_TRUE(vrtest::waitUntil([&] { return turns > 0; }));
    for (int i = 0; i < kRenames; ++i)
        ASSERT_EQ(::rename(name(i).constData(), name(i + 1).constData()), 0) << i;
    done = true;
    other.join();

    // Turns each notice into a line such as "renamed 0 -> 1", using last path components only. A
    // rename that was split shows up as lines starting with "other".
    const auto said = [&] {
        QStringList lines;
        for (const Heard &h : heard) {
            const QString line = QFileInfo(parsingNameOf(h.a.data())).fileName()
                + (h.b.isNull() ? QString()
                                : QStringLiteral(" -> ") + QFileInfo(parsingNameOf(h.b.data())).fileName());
            lines << (h.event == shcne::RENAMEITEM ? QStringLiteral("renamed ") : QStringLiteral("other "))
                    + line;
        }
        return lines;
    };
    // A rename is one notice, a split one at least two.
    ASSERT_TRUE(vrtest::waitUntil([&] { return heard.size() >= size_t(kRenames); }, 10000));
    QStringList expected;
    for (int i = 0; i < kRenames; ++i)
        expected << QStringLiteral("renamed %1 -> %2").arg(i).arg(i + 1);
    // Cutting to kRenames keeps this range no longer than expected, which std::mismatch needs
    // because it is given no end for the second range.
    const QStringList lines = said().mid(0, kRenames);
    const auto differ = std::mismatch(lines.begin(), lines.end(), expected.begin());
    // The message dereferences both iterators. That is valid because it is evaluated only when the
    // check fails, and then neither iterator is at its end.
    EXPECT_TRUE(differ.first == lines.end())
        << "notice " << (differ.first - lines.begin()) << ": " << differ.first->toStdString() << ", not "
        << differ.second->toStdString();
}

TEST_F(Bus, InotifyOverflow_GivesUpdateDir)
{
    FolderWatcher w;
    ASSERT_TRUE(w.watch(tmp.path()));
    // Not read yet: fill the kernel's queue (16384 events by default) first.
    QFile limitFile(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
    ASSERT_TRUE(limitFile.open(QIODevice::ReadOnly));
    // The limit is read from the running kernel, since it can be configured; a failed conversion
    // gives 0 and stops at the assertion.
    const int limit = limitFile.readAll().trimmed().toInt();
    ASSERT_GT(limit, 0);
    // Each file gives at least two events, one for its creation and one when the QFile closes at
    // the end of the turn. With a limit of 16384 this makes 8208 files and 16416 events, 32 more
    // than fit.
    for (int i = 0; i < limit / 2 + 16; ++i) {
        QFile f(tmp.file(QString::number(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The mask leaves out the notices for single files, so the first one heard is the one caused
    // by the overflow. Subscribing comes before start, which begins the reading.
    listen(shcne::UPDATEDIR, IdList::empty(), true);
    ASSERT_TRUE(w.start());
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(heard[0].event, shcne::UPDATEDIR);
    EXPECT_EQ(parsingNameOf(heard[0].a.data()), tmp.path());
}

TEST(DirWatch, SignalsAfterAChangeAndResets)
{
    vrtest::TempDir tmp;
    QDir().mkpath(tmp.file(QStringLiteral("sub")));
    // The subfolder exists before the watch begins, so its creation does not count as a change.
    // The file is then written inside it, which shows that changes below the top folder are seen
    // as well.
    DirWatch w(tmp.path(), true, DirWatch::Names | DirWatch::Folders);
    ASSERT_TRUE(w.isValid());
    EXPECT_FALSE(w.isSignalled());
    vrtest::writeFileBytes(tmp.file(QStringLiteral("sub/x")), "x");
    EXPECT_TRUE(w.isSignalled());
    // Nothing has changed since the last check, so after the reset the watch must stay
    // unsignalled.
    w.reset();
    EXPECT_FALSE(w.isSignalled());
}

} // namespace
