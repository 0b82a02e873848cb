// The real archive library in place of the stand-in: an add, a new folder, a
// rename and a delete inside an archive shown in the tree reach the tree's
// window as 0x800 (with the record readable only then), then 0x802, and the
// engine's listeners hear of each operation.
#include "tests/desktop/browser/EngineFixture.h"

#include "archive/shell/ArchiveExports.h"
#include "archive/shell/IArchiveFolder.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Module.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMimeData>
#include <QUrl>

#include <dlfcn.h>
#include <functional>

using namespace pf;
using namespace pf::shell;
using namespace enginetest;

namespace {

QString libraryPath()
{
    return Module::programFolder() + QLatin1Char('/') + Module::fileNameFor(u"VrArchive.dll");
}

// RTLD_NOLOAD gives a handle only when the library is already loaded, so the functions found here
// work on the same state as the engine's copy. Before the engine has loaded it, or for an unknown
// name, the result is null. The dlclose gives back just the reference taken here; the returned
// pointer relies on the engine keeping the library loaded.
template <class F> F real(const char *name)
{
    void *h = ::dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_NOLOAD);
    F f = h ? reinterpret_cast<F>(::dlsym(h, name)) : nullptr;
    if (h)
        ::dlclose(h);
    return f;
}

// Sits on the tree's window and writes down what the library sends it,
// reading the record while 0x800 is handled as the engine does.
struct NoticeLog : QObject
{
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Type(QEvent::User + kArchiveCopyHookEvent)) {
            ArchiveCopyHookRecord rec {};
            // The record can be fetched only while this event is being handled, so it is read here
            // and not after the wait. A missing function and a refused read both end up as the
            // "unreadable" line, which no row expects.
            if (hook && hook(&rec)) {
                // The path is a fixed-size buffer. Setting its last byte to zero makes sure that
                // fromUtf8 stops inside it, even if the path fills it completely.
                rec.firstPath[sizeof rec.firstPath - 1] = 0;
                lines << QStringLiteral("0x800 %1 %2")
                             .arg(rec.operation)
                             .arg(QFileInfo(QString::fromUtf8(rec.firstPath)).fileName());
            } else {
                lines << QStringLiteral("0x800 unreadable");
            }
        } else if (e->type() == QEvent::Type(QEvent::User + kArchiveOperationDoneEvent)) {
            lines << QStringLiteral("0x802");
        }
        // False passes the event on to the window, so the engine still handles the notice that was
        // just written down.
        return false;
    }
    // Filled in by SetUp once the engine has loaded the library. Until then a 0x800 event is
    // logged as unreadable.
    GetCopyHookDataFn hook = nullptr;
    QStringList lines;
};

// Answers yes to every question about items and views, so that the listener itself never holds a
// notice back, and counts the finished operations.
struct DoneCounter : ChangeListener
{
    bool ShowsItem(HTREEITEM) override { return true; }
    bool CanRefreshView(int) override { return true; }
    bool RefreshView(int, int, int) override { return true; }
    void ArchiveOperationDone(int) override { ++done; }
    int done = 0;
};

class RealArchiveNotices : public EngineTest
{
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(QFileInfo(libraryPath()).isFile()) << libraryPath().toStdString();
        // The path has to be set before makeEngine, since the engine binds to the library as it is
        // made.
        setArchiveLibrary(libraryPath());
        mkdir(QStringLiteral("src/docs"));
        write(QStringLiteral("src/docs/a.txt"), "a\n");
        write(QStringLiteral("new.txt"), "new\n");
        // zip runs inside src so that the member names begin with docs/ and not with src/ or an
        // absolute path. The expected member lists of the rows rely on that.
        ASSERT_EQ(
            vrtest::runTool(QStringLiteral("/bin/sh"),
                { QStringLiteral("-c"), QStringLiteral("cd '%1/src' && zip -qr ../x.zip docs").arg(root) }),
            0);
        makeEngine();
        ASSERT_TRUE(engine->archives().archiveLibraryBound());
        const HTREEITEM rootItem = itemOf(root);
        ASSERT_NE(rootItem, 0u);
        // The archive and the folder around it are expanded so that the archive is really shown in
        // the tree when the operations report their changes.
        engine->tree()->Expand(rootItem);
        archiveItem = itemOf(root + QStringLiteral("/x.zip"));
        ASSERT_NE(archiveItem, 0u);
        engine->tree()->Expand(archiveItem);

        // This lookup has to come after makeEngine, because real() finds nothing in a library that
        // is not yet loaded.
        log.hook = real<GetCopyHookDataFn>("GetCopyHookData");
        auto reg = real<RegisterSHBrowserFn>("RegisterSHBrowser");
        ASSERT_TRUE(log.hook && reg);
        // The filter goes in before the window is registered, so no notice can arrive unseen. Qt
        // asks event filters before the window's own handler, so the log reads the record before
        // the engine does.
        engine->treeWindow()->installEventFilter(&log);
        // The host that shows the tree registers its window with the library.
        ASSERT_EQ(reg(engine->treeWindow()), 1);
        engine->dispatch().AddChangeListener(&done);

        // The operations run on a folder object made through the class registry and pointed at
        // x.zip by Initialize, not through the engine. What the engine learns about them therefore
        // has to come from the library's notices.
        ASSERT_EQ(
            com::ClassRegistry::instance().createInstance(CLSID_ZipFolder, IID_IShellFolder, folder), S_OK);
        ComPtr<IPersistFolder> persist;
        ASSERT_EQ(folder.queryInterface(IID_IPersistFolder, persist), S_OK);
        ASSERT_EQ(persist->Initialize(listOf(root + QStringLiteral("/x.zip")).data()), S_OK);
        ASSERT_EQ(folder.queryInterface(IID_IArchiveFolder, archive), S_OK);
    }
    // This also runs after a failed ASSERT in SetUp, when the engine or the functions may be
    // missing, hence the checks. The window is unregistered and the listener removed while the
    // engine still exists, and the folder objects are released before the base class tears the
    // rest down.
    void TearDown() override
    {
        if (auto unreg = real<UnregisterSHBrowserFn>("UnregisterSHBrowser"); unreg && engine)
            unreg(engine->treeWindow());
        if (engine) {
            engine->treeWindow()->removeEventFilter(&log);
            engine->dispatch().RemoveChangeListener(&done);
        }
        archive = nullptr;
        folder = nullptr;
        EngineTest::TearDown();
    }
    // Finds a member by its name, which these items hold as a zero-terminated string from byte 44
    // on. A failed enumeration and an unknown name both give a null list, so callers have to check
    // isNull.
    IdList innerItem(const char *name)
    {
        ComPtr<IEnumIDList> e;
        if (folder->EnumObjects(nullptr, 0xE0, e.put()) != S_OK)
            return {};
        for (IdList item; e->Next(&item) == S_OK;)
            if (QByteArray(reinterpret_cast<const char *>(item.data() + 44)) == name)
                return item;
        return {};
    }
    // Lists the members with unzip and not with the library under test, so the result shows what
    // was really written to the disk. The output has one name per line, and folder names end in a
    // slash.
    QStringList members()
    {
        QByteArray out;
        vrtest::runTool(
            QStringLiteral("unzip"), { QStringLiteral("-Z1"), root + QStringLiteral("/x.zip") }, &out);
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString folderPath() const { return root; }

    HTREEITEM archiveItem = 0;
    NoticeLog log;
    DoneCounter done;
    ComPtr<IShellFolder> folder;
    ComPtr<IArchiveFolder> archive;
};

// A row's function performs one operation on the fixture's archive. The operation number is the
// one expected in the 0x800 line; adding a file and making a folder share 4097.
struct NoticeRow
{
    const char *name;
    unsigned operation;
    std::function<void(RealArchiveNotices *)> run;
    QStringList members; // of x.zip afterwards
};

} // namespace

TEST_F(RealArchiveNotices, EachOperationReachesTheWindowThenTheListeners)
{
    // The rows work on one archive and build on each other, so their order matters: the rename
    // needs the new.txt of the first row, and the delete needs made/ from the second and old.txt
    // from the third.
    const NoticeRow rows[] = {
        { "add", 4097,
            [](RealArchiveNotices *t) {
                QMimeData data;
                data.setUrls({ QUrl::fromLocalFile(t->folderPath() + QStringLiteral("/new.txt")) });
                ASSERT_EQ(t->archive->AddFilesFromData(nullptr, 1, &data), S_OK);
            },
            { "docs/", "docs/a.txt", "new.txt" } },
        { "new folder", 4097,
            [](RealArchiveNotices *t) {
                ASSERT_EQ(t->archive->NewFolder(nullptr, QStringLiteral("made")), S_OK);
            },
            { "docs/", "docs/a.txt", "new.txt", "made/" } },
        { "rename", 4099,
            [](RealArchiveNotices *t) {
                const IdList item = t->innerItem("new.txt");
                ASSERT_FALSE(item.isNull());
                IdList renamed;
                ASSERT_EQ(
                    t->folder->SetNameOf(nullptr, item.data(), QStringLiteral("old.txt"), 0, &renamed), S_OK);
            },
            { "docs/", "docs/a.txt", "old.txt", "made/" } },
        { "delete", 4098,
            [](RealArchiveNotices *t) {
                // The names form a list with a zero after each one and an empty string at the end.
                // The literal's own closing zero supplies that empty string.
                ASSERT_EQ(t->archive->DeleteItems(nullptr, "made/\0old.txt\0"), S_OK);
            },
            { "docs/", "docs/a.txt" } },
    };
    int operations = 0;
    for (const NoticeRow &row : rows) {
        SCOPED_TRACE(row.name);
        log.lines.clear();
        // The count is taken before the operation runs, so a notice that arrives during the call
        // itself is not missed by the wait below.
        const int before = done.done;
        row.run(this);
        // An ASSERT inside a row's function leaves only that function. Without this check the loop
        // would go on and wait for an operation that never took place.
        if (HasFatalFailure())
            return;
        // The listener call is the last step of the chain, so once it has come, both window
        // notices must already be in the log.
        ASSERT_TRUE(waitPumping([&] { return done.done > before; }, 10000))
            << log.lines.join(u'|').toStdString();
        ++operations;
        // The whole log is compared, so a repeated notice, a wrong order or an unreadable record
        // fails as well.
        EXPECT_EQ(log.lines,
            QStringList({ QStringLiteral("0x800 %1 x.zip").arg(row.operation), QStringLiteral("0x802") }));
        EXPECT_EQ(done.done, operations) << "one listener call per operation";
        QStringList got = members();
        QStringList want = row.members;
        // The position of a member inside the archive does not matter here, so both lists are
        // sorted. A member present twice would still make them differ.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want);
    }
    ArchiveCopyHookRecord rec {};
    EXPECT_EQ(log.hook(&rec), 0) << "the record is gone once 0x800 was handled";
}

namespace {

// An archive among siblings: its own path, a path inside it and the list the
// archive library makes for it all find the archive's item, never a
// sibling's (names with spaces, non-ASCII letters and names that sort next
// to it).
struct SiblingRow
{
    const char *name;
    const char *archive; // the archive's file name
    std::vector<const char *> siblings; // folders, or archives when named *.zip
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages, in
// place of the raw bytes of the struct.
void PrintTo(const SiblingRow &row, std::ostream *os)
{
    *os << row.name;
}

class ArchiveAmongSiblings : public EngineTest, public testing::WithParamInterface<SiblingRow>
{
};

TEST_P(ArchiveAmongSiblings, EachRoadFindsTheArchive)
{
    const SiblingRow &row = GetParam();
    ASSERT_TRUE(QFileInfo(libraryPath()).isFile()) << libraryPath().toStdString();
    setArchiveLibrary(libraryPath());
    mkdir(QStringLiteral("src/docs"));
    write(QStringLiteral("src/docs/a.txt"), "a\n");
    // The archive is built as x.tmp and then moved to its final name. The move also takes x.tmp
    // away, so the next call starts a new archive and does not add to the last one. The quotes let
    // names contain spaces, but a name must not contain a single quote.
    const auto zipTo = [&](const QString &path) {
        return vrtest::runTool(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"),
                QStringLiteral("cd '%1/src' && zip -qr ../x.tmp docs && mv ../x.tmp '%2'").arg(root, path) });
    };
    // The ending decides what a sibling becomes: "test.zip" is made as a real archive, while "w3"
    // becomes a folder with a subfolder inner.
    for (const char *f : row.siblings) {
        const QString name = QString::fromUtf8(f);
        if (name.endsWith(QLatin1String(".zip")))
            ASSERT_EQ(zipTo(root + QLatin1Char('/') + name), 0);
        else
            mkdir(name + QStringLiteral("/inner"));
    }
    const QString archive = root + QLatin1Char('/') + QString::fromUtf8(row.archive);
    ASSERT_EQ(zipTo(archive), 0);
    makeEngine();
    ASSERT_TRUE(engine->archives().archiveLibraryBound());
    const HTREEITEM rootItem = itemOf(root);
    ASSERT_NE(rootItem, 0u);
    // Reached as a typed address reaches it: looked up, not expanded first.

    const auto nameOfItem = [&](HTREEITEM h) {
        const ShellItemData *d = engine->tree()->GetItemData(h);
        return d ? pathOf(d->absolute.data()) : QStringLiteral("<none>");
    };
    // The archive's own file item, as the list and the address bar give it.
    const HTREEITEM byPath = itemOf(archive);
    EXPECT_EQ(nameOfItem(byPath), archive);
    // The archive library's list of the archive and of a folder inside it.
    const IdList asFolder = engine->archives().PidlFromArchivePath(archive);
    ASSERT_FALSE(asFolder.isNull());
    // The library's own list has to lead to the very same tree item as the plain path. A second
    // item for the same archive would fail here, even with an equal name.
    const HTREEITEM byArchiveList = engine->FindTreeItem(asFolder.data(), true, true, false);
    EXPECT_EQ(byArchiveList, byPath) << nameOfItem(byArchiveList).toStdString();
    const IdList inside = engine->archives().PidlFromArchivePath(archive + QStringLiteral("/docs"));
    ASSERT_FALSE(inside.isNull());
    const HTREEITEM docs = engine->FindTreeItem(inside.data(), true, true, false);
    ASSERT_NE(docs, 0u);
    // Finding some docs folder is not enough. Its parent has to be the archive's item, which rules
    // out a match below a sibling.
    EXPECT_EQ(engine->tree()->GetParentItem(docs), byPath)
        << "docs found under " << nameOfItem(engine->tree()->GetParentItem(docs)).toStdString();
}

// The siblings surround the archive in sort order and share beginnings with it, such as "archive"
// and "archive test" beside "archive test.zip", so a lookup that settles for a near match is
// caught. The names are read as UTF-8.
const SiblingRow kSiblingRows[] = {
    { "NonAsciiSibling", "archive test.zip", { "Ünïcödé Ordner" } },
    { "SiblingThatSortsAfter", "test.zip", { "w3" } },
    { "SeveralSiblings", "archive test.zip", { "Ünïcödé Ordner", "w3", "archive", "archive test" } },
    { "NonAsciiArchive", "Ärchiv.zip", { "Ünïcödé Ordner", "zz" } },
    { "AnotherArchiveAfter", "archive test.zip", { "test.zip", "w3", "Ünïcödé Ordner" } },
    { "AnotherArchiveBefore", "test.zip", { "archive test.zip", "w3" } },
};
INSTANTIATE_TEST_SUITE_P(Rows, ArchiveAmongSiblings, testing::ValuesIn(kSiblingRows), vrtest::RowName());

} // namespace
