// Links files between installations: a folder exported to ".vrx" with its
// icons and imported elsewhere is the same subtree with the same icon bytes,
// the file's byte sum reads right in python, a cancelled export leaves no
// file, and hostile files give a message and write nothing outside the icon
// cache.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/support/SmallDisk.h"

#include "desktop/file/ChecksumFile.h"
#include "links/core/DataFile.h"
#include "links/core/LinkFileHeader.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksExchange.h"
#include "links/core/NodeObj.h"
#include "links/core/SF_Folder.h"
#include "links/core/TreeProgress.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/serial/Archive.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QProcess>

#include <functional>

using namespace linktest;

namespace {

// A progress that asks to cancel once the bar has moved `after` times.
class CancellingProgress final : public ITreeProgress
{
public:
    // Cancelling starts with the move numbered `after`: given 5, IsCancelled() is false through
    // four SetPos() calls and true from the fifth on. With 0 it would be true from the start.
    explicit CancellingProgress(int after)
        : m_after(after)
    {
    }
    bool IsCancelled() const override { return m_moves >= m_after; }
    int GetMode() const override { return m_mode; }
    void SetMode(int mode) override { m_mode = mode; }
    qint64 GetLower() const override { return 0; }
    qint64 GetUpper() const override { return m_upper; }
    qint64 GetPos() const override { return m_pos; }
    void SetRange(qint64, qint64 upper) override { m_upper = upper; }
    // Each call counts as a move, even one that repeats the position. It still returns true after
    // the limit, so the code under test learns of the cancel through IsCancelled().
    bool SetPos(qint64 position) override
    {
        m_pos = position;
        ++m_moves;
        return true;
    }
    void SetOperationText(const QString &) override { }
    void SetActionText(const QString &) override { }
    void SetInfoText(const QString &) override { }
    void EnableCancel(bool) override { }
    void SetVisible(bool) override { }

private:
    int m_after;
    int m_moves = 0;
    int m_mode = 0;
    qint64 m_upper = 0;
    qint64 m_pos = 0;
};

// Fixture for the import and export tests: a links library whose root is attached to a host over a
// fresh desktop file. Messages to the user land in host->prompts, where the tests read them by
// text or by id, so a test that checks them clears the list just before the call it is about.
class Exchange : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The order matters: the host is built on the storage just created, the root is attached
        // to the host, and then the root gets its item id list.
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), 0), pf::S_OK);
        library.root()->Initialize(LinksRootIdList().data());
        // The tests write icons straight into the cache, so its folder has to exist before they
        // start.
        QDir().mkpath(GetIconCacheFolder());
    }
    void TearDown() override
    {
        // The root is detached while the host still exists; the other way round it would be left
        // with a pointer to a deleted host.
        library.root()->AttachHost(nullptr, 0);
        host.reset();
    }
    // The tests use type 0 for folders and links alike, and a node made without a location serves
    // as a folder. Type 1 is used for feeds and type 2 for a container of saved headlines.
    CSF_Node *make(CSF_Node *parent, pf::u16 type, const QString &name, const QString &location = {})
    {
        return makeChild(parent, type, name, location);
    }
    // The subtree as "path|type|location|comment" lines.
    static QStringList shape(const NodeData *node, const QString &prefix = {})
    {
        QStringList lines;
        for (const NodeData *c : node->children()) {
            const QString path = prefix + u'/' + c->m_strName;
            // Children are listed in their stored order, each followed by its own subtree, so
            // comparing two shapes compares order as well. The start node's own name is left out,
            // which lets a renamed copy equal its source. Icons and feed logins are not part of a
            // line.
            lines << QStringLiteral("%1|%2|%3|%4")
                         .arg(path)
                         .arg(c->type())
                         .arg(c->m_strLocation, c->m_strComment);
            lines << shape(c, path);
        }
        return lines;
    }
    QString iconPath(const QString &key) const
    {
        return QDir(GetIconCacheFolder()).filePath(key + QStringLiteral(".ico"));
    }

    Library library;
    QTemporaryDir dir;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
};

// The 32 hexadecimal digits of the GUID that the first test gives its page, which makes it the
// icon's file name in the cache too.
constexpr char kIconKey[] = "0123456789ABCDEF0123456789ABCDEF";

} // namespace

TEST_F(Exchange, Vrx_ExportedWithIconsAndImportedElsewhere_IsTheSameSubtree)
{
    CSF_Node *work = make(library.root(), 0, QStringLiteral("Work"));
    CSF_Node *page = make(work, 0, QStringLiteral("Page"), QStringLiteral("https://page.test/"));
    page->m_strComment = QStringLiteral("read later");
    // The icon's key is its GUID's four 32-bit words in hexadecimal.
    page->m_guidIcon = pf::Guid::fromWords(0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF);
    CSF_Node *feed = make(work, 1, QStringLiteral("Feed"), QStringLiteral("https://feed.test/rss"));
    feed->m_bFeedAuth = 1;
    feed->m_strFeedUser = QStringLiteral("reader");
    feed->m_strFeedPassword = QStringLiteral("secret");
    make(make(work, 0, QStringLiteral("Inner")), 0, QStringLiteral("Deep"),
        QStringLiteral("https://deep.test/"));
    // 304 bytes that are no real icon image: export and import are expected to carry an icon as
    // plain bytes.
    const QByteArray iconBytes = QByteArray("ICON") + QByteArray(300, '\x7f');
    {
        QFile icon(iconPath(QString::fromLatin1(kIconKey)));
        ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
        icon.write(iconBytes);
    }
    const QString vrx = dir.filePath(QStringLiteral("Work.vrx"));
    ASSERT_EQ(ExportNodeToLinksFile(work, vrx, linksfile::withIcons, nullptr, nullptr), 0);
    // Names that begin with a dot are hidden files, so without QDir::Hidden a leftover would not
    // be listed.
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral(".Work.vrx.*") }, QDir::Files | QDir::Hidden),
        QStringList())
        << "no temporary file is left";

    // The byte sum as an outside tool reads it.
    QProcess python;
    // The script reads the first four bytes as a little-endian number, then adds up all bytes but
    // the last four, modulo 2^32, and compares the sum with those last four. The expected
    // 0xfed92002 therefore stands in the file as 02 20 d9 fe.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys,struct\nd=open(sys.argv[1],'rb').read()\n"
                           "m=struct.unpack('<I',d[:4])[0]\n"
                           "print(hex(m), sum(d[:-4]) & 0xFFFFFFFF == struct.unpack('<I',d[-4:])[0])"),
            vrx });
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("0xfed92002 True"));

    // With the icon gone from the cache, the bytes read at the end can have come from the links
    // file alone.
    QFile::remove(iconPath(QString::fromLatin1(kIconKey)));
    CSF_Node *other = make(library.root(), 0, QStringLiteral("Other"));
    // A child of the same name is put in the way on purpose, to force the name clash.
    make(other, 0, QStringLiteral("Work"));
    host->prompts.clear();
    ASSERT_EQ(ImportLinksFile(other, vrx, nullptr, nullptr), 0)
        << host->prompts.texts().join(u'|').toStdString();
    CSF_Node *copy = CSF_Node::fromData(other->findChild(QStringLiteral("Copy of Work")));
    ASSERT_TRUE(copy) << "the clash gives the copy its own name";
    EXPECT_EQ(shape(copy), shape(work));
    // The feed's login is checked by hand because shape() does not show it.
    const NodeData *feedCopy = copy->FindChildByName(QStringLiteral("Feed"));
    ASSERT_TRUE(feedCopy);
    EXPECT_EQ(feedCopy->m_strFeedUser, QStringLiteral("reader"));
    EXPECT_TRUE(feedCopy->m_strFeedPassword.isEmpty()) << "the password is typed again after an import";
    QFile icon(iconPath(QString::fromLatin1(kIconKey)));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_EQ(icon.readAll(), iconBytes);
}

TEST_F(Exchange, Vrx_ACancelledExportLeavesNoFileAndKeepsAnOldOne)
{
    CSF_Node *work = make(library.root(), 0, QStringLiteral("Work"));
    // Fifty links give the progress enough to move through, so the cancel at the fifth move falls
    // inside the export and not after it.
    for (int i = 0; i < 50; ++i)
        make(work, 0, QStringLiteral("Link %1").arg(i), QStringLiteral("https://site%1.test/").arg(i));
    const QString vrx = dir.filePath(QStringLiteral("Work.vrx"));
    CancellingProgress cancel(5);
    // A cancelled export answers 2, apart from 0 for success and the 1 that other tests here get
    // for a failure.
    EXPECT_EQ(ExportNodeToLinksFile(work, vrx, 0, &cancel, nullptr), 2);
    EXPECT_FALSE(QFile::exists(vrx));
    {
        QFile old(vrx);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the earlier export");
    }
    // A new progress is needed, as the first has already reached its limit and would cancel before
    // any work was done.
    CancellingProgress again(5);
    EXPECT_EQ(ExportNodeToLinksFile(work, vrx, 0, &again, nullptr), 2);
    QFile old(vrx);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the earlier export"));
    // Hidden files are counted too, so a temporary file left by either export would make it three.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "the desktop file and the old one";
}

TEST_F(Exchange, Vrx_HostileFilesGiveAMessageAndWriteNothingOutsideTheIconCache)
{
    CSF_Node *work = make(library.root(), 0, QStringLiteral("Work"));
    make(work, 0, QStringLiteral("Page"), QStringLiteral("https://page.test/"));
    // A file made as an export is, with the icon section given by the case.
    const auto writeFile = [&](const QString &path, const std::function<void(pf::Archive &)> &icons) {
        // The file goes through the same checksum class, header and tree writer as the program's
        // own code uses, so everything before the icon section is well formed. What each case then
        // reports is down to its icons.
        CChecksumFile out;
        ASSERT_TRUE(out.Open(path, pf::DiskFile::modeCreate | pf::DiskFile::modeWrite));
        pf::Archive ar(&out, pf::Archive::store, 4096);
        CLinkFileHeader header;
        header.m_magic = CLinkFileHeader::kExportMagic;
        header.m_words[0] = 0;
        // Two nodes: Work and its Page.
        header.setNodeCount(2);
        header.Serialize(ar);
        work->SerializeTree(ar, false, nullptr, nullptr, 0, nullptr, false, false);
        icons(ar);
        // The archive is closed before the file beneath it, because it may still hold up to 4096
        // bytes that have not been written.
        ar.Close();
        out.Close();
    };
    const QString outside = dir.filePath(QStringLiteral("evil.ico"));
    struct Case
    {
        const char *what;
        std::function<void(pf::Archive &)> icons;
        // Tells whether message 125 is expected. The last case has no icon section at all, and
        // that is no error.
        bool iconMessage;
    };
    const Case cases[] = {
        { "a key that climbs out",
            [](pf::Archive &ar) {
                // The icon section is a marker and a count, then for each icon a key string, a
                // 32-bit size and that many bytes. The key climbs eight folders up and then into
                // /tmp; as ".." at the top stays at the top, a cache up to eight levels deep would
                // lead to /tmp/evil.ico.
                ar << linksfile::iconSectionMarker << pf::u32(1);
                ar.WriteStringBytes("../../../../../../../../tmp/evil");
                ar << pf::u32(4);
                ar.Write("EVIL", 4);
            },
            true },
        { "a key of 31 digits",
            [](pf::Archive &ar) {
                // One digit short of the 32 a key has, with size and bytes in order, so the length
                // of the key is the one thing wrong.
                ar << linksfile::iconSectionMarker << pf::u32(1);
                ar.WriteStringBytes("0123456789ABCDEF0123456789ABCDE");
                ar << pf::u32(4);
                ar.Write("ICON", 4);
            },
            true },
        { "a size beyond an icon's",
            [](pf::Archive &ar) {
                // The size is one past the limit and no bytes follow it, so the reader has to
                // judge the number itself before it reads an icon.
                ar << linksfile::iconSectionMarker << pf::u32(1);
                ar.WriteStringBytes(kIconKey);
                ar << pf::u32(linksfile::maxIconBytes + 1);
            },
            true },
        { "a count beyond the icons",
            [](pf::Archive &ar) { ar << linksfile::iconSectionMarker << pf::u32(1000000); }, true },
        { "no icon section", [](pf::Archive &) {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("hostile.vrx"));
        QFile::remove(path);
        writeFile(path, c.icons);
        CSF_Node *into = make(library.root(), 0, QStringLiteral("Into"));
        host->prompts.clear();
        // Bad icons do not fail the import: it answers 0, the nodes come in, and the message alone
        // tells of the icons.
        EXPECT_EQ(ImportLinksFile(into, path, nullptr, nullptr), 0);
        EXPECT_EQ(host->prompts.textIds().contains(125), c.iconMessage)
            << host->prompts.texts().join(u'|').toStdString();
        ASSERT_TRUE(into->FindChildByName(QStringLiteral("Work")));
        EXPECT_TRUE(into->FindChildByName(QStringLiteral("Work"))->FindChildByName(QStringLiteral("Page")));
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil.ico")));
        EXPECT_FALSE(QFile::exists(outside));
        // Removing the folder lets the next case make "Into" again without a name clash.
        library.root()->RemoveItem(QStringLiteral("Into"), false);
    }

    // A damaged file is refused as a whole.
    const QString path = dir.filePath(QStringLiteral("cut.vrx"));
    writeFile(path, [](pf::Archive &) {});
    QFile cut(path);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    // Half the file takes with it the byte sum at the end, so unlike the cases above nothing is
    // imported: the answer is 1 and the folder stays empty.
    cut.resize(cut.size() / 2);
    cut.close();
    CSF_Node *into = make(library.root(), 0, QStringLiteral("Into"));
    host->prompts.clear();
    EXPECT_EQ(ImportLinksFile(into, path, nullptr, nullptr), 1);
    EXPECT_FALSE(host->prompts.asked.isEmpty());
    EXPECT_TRUE(into->children().empty());
}

TEST_F(Exchange, Opml_WrittenPassesXmllintAndReadsBackWithEveryTitleAndAddress)
{
    // The names and the address hold "&", "<", ">" and a letter outside ASCII, so the export
    // passes xmllint only if it escapes and encodes them.
    CSF_Node *work = make(library.root(), 0, QStringLiteral("Work & Play"));
    make(work, 1, QStringLiteral("News <daily>"), QStringLiteral("https://news.test/rss?a=1&b=2"));
    make(work, 0, QStringLiteral("Café"), QStringLiteral("https://cafe.test/"));
    make(work, 0, QStringLiteral("Local"), QStringLiteral("/home/u/notes.txt"));
    CSF_Node *inner = make(work, 0, QStringLiteral("Inner"));
    make(inner, 10, QStringLiteral("Query"), QStringLiteral("https://query.test/q"));
    make(work, 0, QStringLiteral("Empty folder"));
    const QString opml = dir.filePath(QStringLiteral("work.opml"));
    // withNode puts Work itself into the file as the outermost outline, which is why the import
    // below finds it as one child of Back.
    ASSERT_EQ(
        ExportNodeToOpml(work, opml, opmlfile::withNode | opmlfile::feeds | opmlfile::links, nullptr), 0);
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), { QStringLiteral("--noout"), opml });
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    QProcess python;
    // Prints each outline in document order as title|address, with "-" where it has neither kind
    // of address. Six lines are expected for seven nodes, because the empty folder is not written.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys,xml.etree.ElementTree as E\n"
                           "for o in E.parse(sys.argv[1]).iter('outline'):\n"
                           "  print(o.get('title'), o.get('xmlUrl') or o.get('htmlUrl') or '-', sep='|')"),
            opml });
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
        QStringList(
            { QStringLiteral("Work & Play|-"), QStringLiteral("News <daily>|https://news.test/rss?a=1&b=2"),
                QStringLiteral("Café|https://cafe.test/"), QStringLiteral("Local|/home/u/notes.txt"),
                QStringLiteral("Inner|-"), QStringLiteral("Query|https://query.test/q") }));

    // Read back into another folder: the same feeds and links.
    CSF_Node *back = make(library.root(), 0, QStringLiteral("Back"));
    ASSERT_EQ(ImportOpmlFile(back, opml, nullptr), 0);
    const NodeData *top = back->FindChildByName(QStringLiteral("Work & Play"));
    ASSERT_TRUE(top);
    const NodeData *news
        = top->FindChildByName(QStringLiteral("News daily")); // "<" and ">" cannot stand in names
    ASSERT_TRUE(news);
    EXPECT_EQ(news->type(), 1);
    EXPECT_EQ(news->m_strLocation, QStringLiteral("https://news.test/rss?a=1&b=2"));
    ASSERT_TRUE(top->FindChildByName(QStringLiteral("Inner")));
    EXPECT_TRUE(top->FindChildByName(QStringLiteral("Inner"))->FindChildByName(QStringLiteral("Query")));
    EXPECT_FALSE(top->FindChildByName(QStringLiteral("Empty folder")));
}

TEST_F(Exchange, Opml_HandMadeDocumentsImportByTheirOwnRules)
{
    const auto writeBytes = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    QByteArray deep = "<?xml version=\"1.0\"?><opml version=\"1.0\"><body>";
    // Thirty-five outlines inside one another, L0 to L34, more than the tree can take below a
    // folder.
    for (int i = 0; i < 35; ++i)
        deep += "<outline text=\"L" + QByteArray::number(i) + "\">";
    for (int i = 0; i < 35; ++i)
        deep += "</outline>";
    deep += "</body></opml>";
    CSF_Node *into = make(library.root(), 0, QStringLiteral("Into"));
    make(into, 0, QStringLiteral("Taken"));
    // One outline for each rule. The first has text but no title, and an E9 byte that is é in
    // windows-1252 yet not valid UTF-8 there; the second has an address alone; the third has an
    // empty title and a child; the fourth has a name already taken in the folder.
    const QString mixed = writeBytes(QStringLiteral("mixed.opml"),
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<opml version=\"1.0\"><head/><body>"
        "<outline text=\"Caf\xE9\" xmlUrl=\"https://cafe.test/rss\" comment=\"hot\"/>"
        "<outline htmlUrl=\"http://WWW.Example.ORG/page/x\"/>"
        "<outline title=\"\"><outline title=\"lost child\"/></outline>"
        "<outline title=\"Taken\" htmlUrl=\"https://taken.test/\"/>"
        "</body></opml>");
    host->prompts.clear();
    ASSERT_EQ(ImportOpmlFile(into, mixed, nullptr), 0);
    const NodeData *cafe = into->FindChildByName(QString::fromUtf8("Caf\xC3\xA9"));
    ASSERT_TRUE(cafe) << "decoded by its own declaration";
    // xmlUrl makes a feed, type 1, while the outline with htmlUrl below becomes type 0.
    EXPECT_EQ(cafe->type(), 1);
    EXPECT_EQ(cafe->m_strComment, QStringLiteral("hot"));
    const NodeData *named = into->FindChildByName(QStringLiteral("www.example.org"));
    ASSERT_TRUE(named) << "an address without a title is named by its host";
    EXPECT_EQ(named->type(), 0);
    // The outline with the empty title is skipped together with its child; the child is not moved
    // up into the folder.
    EXPECT_FALSE(into->FindChildByName(QStringLiteral("lost child")));
    EXPECT_TRUE(into->FindChildByName(QStringLiteral("Copy of Taken")));

    CSF_Node *deepInto = make(library.root(), 0, QStringLiteral("Deep"));
    host->prompts.clear();
    ASSERT_EQ(ImportOpmlFile(deepInto, writeBytes(QStringLiteral("deep.opml"), deep), nullptr), 0);
    // Several levels are cut off here, yet the list holds a single message.
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 36107 })) << "told once";
    int levels = 0;
    // The file is one chain, so following the first child reaches its end.
    for (const NodeData *n = deepInto; !n->children().empty(); n = n->children().front())
        ++levels;
    // Depth 30 is the deepest a node may lie. The folder is at depth 1, so 29 outlines fit, L0 to
    // L28, and the six from L29 on are dropped.
    EXPECT_EQ(deepInto->GetDepth() + levels, 30);

    host->prompts.clear();
    // Well-formed XML whose root element is not opml is refused with 1 and message 140.
    EXPECT_EQ(
        ImportOpmlFile(into, writeBytes(QStringLiteral("bad.opml"), "<html><body/></html>"), nullptr), 1);
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 140 }));
}

TEST_F(Exchange, Vrt_ARecordListComesInLevelByLevel)
{
    NodeRecordList records;
    const auto record = [&](pf::u16 type, const QString &path, const QString &location = {}) {
        auto r = std::make_unique<CNodeObj>();
        // The node type sits in the low bits: type 1 gives 0x0901, and the import is expected to
        // yield type 1 again.
        r->m_wType = pf::u16(0x0900 | type);
        r->m_strPath = path;
        // The name is the last part of the path: "Trips\Maps" gives "Maps", and a path without a
        // backslash is its own name.
        r->m_strName = path.section(u'\\', -1);
        r->m_strLocation = location;
        records.push_back(std::move(r));
    };
    // The list is flat, and a node's place comes from its path. The folder's record stands before
    // that of the link inside it.
    record(0, QStringLiteral("Trips"));
    record(0, QStringLiteral("Trips\\Maps"), QStringLiteral("https://maps.test/"));
    // The first part of this path has no record of its own. It is the root's name, so News has to
    // land directly in the folder imported into.
    record(1, QStringLiteral("Velunor Bookmark\\News"), QStringLiteral("https://news.test/rss"));
    const QString vrt = dir.filePath(QStringLiteral("old.vrt"));
    {
        CChecksumFile out;
        ASSERT_TRUE(out.Open(vrt, pf::DiskFile::modeCreate | pf::DiskFile::modeWrite));
        pf::Archive ar(&out, pf::Archive::store, 4096);
        CLinkFileHeader header;
        header.m_version = 1;
        header.Serialize(ar);
        WriteNodeRecordList(ar, records);
        ar.Close();
        out.Close();
    }
    CSF_Node *into = make(library.root(), 0, QStringLiteral("Into"));
    ASSERT_EQ(ImportLinksFile(into, vrt, nullptr, nullptr), 0)
        << host->prompts.texts().join(u'|').toStdString();
    ASSERT_TRUE(into->FindChildByName(QStringLiteral("Trips")));
    EXPECT_EQ(into->FindChildByName(QStringLiteral("Trips"))
                  ->FindChildByName(QStringLiteral("Maps"))
                  ->m_strLocation,
        QStringLiteral("https://maps.test/"));
    ASSERT_TRUE(into->FindChildByName(QStringLiteral("News"))) << "the root's name leaves the path";
    EXPECT_EQ(into->FindChildByName(QStringLiteral("News"))->type(), 1);
}

TEST_F(Exchange, RssContainer_ExportedHeadlinesReadInFeedparser)
{
    CSF_Node *box = make(library.root(), 2, QStringLiteral("Saved news"));
    {
        // The box's feed is filled under its lock. The block ends before the export starts, so the
        // export does not run with the lock held by this test.
        const QMutexLocker lock(&box->m_cs);
        CRSS_Feed *store = box->GetFeed(nullptr, true);
        ASSERT_TRUE(store);
        store->m_channel.texts[CRSS_Channel::Title] = QStringLiteral("Saved news");
        for (const char *title : { "Rain & wind", "Café opens" }) {
            auto h = std::make_unique<CRSS_Item>();
            h->title() = QString::fromUtf8(title);
            // The number is the size of the list before the headline is added, so the links end in
            // 0 and 1, as the expected output has them.
            h->link() = QStringLiteral("https://news.test/") + QString::number(store->m_items.size());
            h->received.setNow();
            store->m_items.push_back(std::move(h));
        }
        store->m_loaded = true;
    }
    const QString path = dir.filePath(QStringLiteral("saved.xml"));
    ASSERT_EQ(ExportRssContainer(box, path, nullptr, nullptr), 0);
    QProcess python;
    // feedparser serves as an outside reader. Its bozo flag is set for a document that is not well
    // formed, so False is the good answer, and the version shows that the file is recognized as
    // RSS 2.0.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys,feedparser\n"
                           "d=feedparser.parse(sys.argv[1])\n"
                           "print(d.version, bool(d.bozo), d.feed.title, d.encoding, sep='|')\n"
                           "for e in d.entries: print(e.title, e.link, sep='|')"),
            path });
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
        QStringList({ QStringLiteral("rss20|False|Saved news|utf-8"),
            QStringLiteral("Rain & wind|https://news.test/0"),
            QStringLiteral("Café opens|https://news.test/1") }))
        << python.readAllStandardError().toStdString();
    // A folder the file cannot go to: the message, and no file.
    host->prompts.clear();
    // The export does not create the missing folder: it answers 1 and gives message 32818.
    EXPECT_EQ(
        ExportRssContainer(box, dir.filePath(QStringLiteral("missing/saved.xml")), nullptr, nullptr), 1);
    EXPECT_EQ(host->prompts.textIds(), QList<int>({ 32818 }));
}

TEST_F(Exchange, ImportFile_ChoosesTheReaderByExtensionAndReadsNdfLists)
{
    CSF_Node *into = make(library.root(), 0, QStringLiteral("Imported"));
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The extension is in capitals, so choosing the reader must ignore case. The list's lines
    // build a path: ~CH gives News, ~FO gives Daily inside it, and ~PN with ~PU gives the link
    // Paper and its address.
    const QString ndf = write(QStringLiteral("list.NDF"),
        "~**:*********\r\n~CH:News\r\n~**:- - -\r\n~FO:Daily\r\n~PN:Paper\r\n~PU:http://paper.test/\r\n");
    ASSERT_EQ(ImportFileIntoNode(into, ndf, nullptr, nullptr), 0);
    const NodeData *news = into->FindChildByName(QStringLiteral("News"));
    ASSERT_TRUE(news);
    const NodeData *daily = news->FindChildByName(QStringLiteral("Daily"));
    ASSERT_TRUE(daily);
    ASSERT_TRUE(daily->FindChildByName(QStringLiteral("Paper")));
    EXPECT_EQ(
        daily->FindChildByName(QStringLiteral("Paper"))->m_strLocation, QStringLiteral("http://paper.test/"));

    struct Case
    {
        const char *what;
        QString path;
    };
    // The first file has the right extension but no entry; the second has a line that the .ndf
    // reader would take but the wrong extension. Both must end in the same message.
    const Case bad[] = {
        { "an .ndf file without any entry", write(QStringLiteral("empty.ndf"), "nothing here\r\n") },
        { "an extension no reader takes", write(QStringLiteral("list.txt"), "~CH:News\r\n") },
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.what);
        host->prompts.clear();
        // The folder already holds News from the good file, so the check is that the number of
        // children stays the same, not that there are none.
        const std::size_t before = into->children().size();
        EXPECT_EQ(ImportFileIntoNode(into, c.path, nullptr, nullptr), 1);
        EXPECT_EQ(host->prompts.textIds(), QList<int>({ 120 }));
        EXPECT_EQ(into->children().size(), before);
    }
}

// A whole tree's export comes in as the children of the folder: its levels
// count from there, so a chain that fits below the folder comes in whole.
TEST_F(Exchange, Vrx_AWholeTreeImportedCountsItsLevelsFromTheFolder)
{
    CSF_Node *deep = library.root();
    // The root is depth 0, so the chain ends at depth 29.
    for (int level = 1; level <= 29; ++level)
        deep = make(deep, 0, QStringLiteral("Level %1").arg(level));
    ASSERT_EQ(deep->GetDepth(), 29);
    const QString path = dir.filePath(QStringLiteral("tree.vrx"));
    // The export is taken before Into is made, so the file holds nothing but the chain.
    ASSERT_EQ(ExportNodeToLinksFile(library.root(), path, 0, nullptr, nullptr), 0);
    CSF_Node *into = make(library.root(), 0, QStringLiteral("Into"));
    ASSERT_EQ(ImportLinksFile(into, path, nullptr, nullptr), 0);
    const NodeData *node = into;
    for (int level = 1; level <= 29 && node; ++level)
        node = node->FindChildByName(QStringLiteral("Level %1").arg(level));
    ASSERT_TRUE(node);
    // Into lies at depth 1, and 1 + 29 = 30 is just the deepest level allowed. Were the exported
    // root counted as a level of its own, the last node would need depth 31 and would be cut off
    // with a message, so the empty prompt list below belongs to the check.
    EXPECT_EQ(node->GetDepth(), 30);
    EXPECT_TRUE(host->prompts.textIds().isEmpty());
}

// Each export that replaces a file, on a full disk: the old file keeps its
// bytes, nothing is left beside it, and the user is told.
TEST_F(Exchange, FullDisk_ExportsKeepTheOldFileAndSaySo)
{
    CSF_Node *work = make(library.root(), 0, QStringLiteral("Work"));
    // Two hundred names of more than 100 characters make over 20000 characters of titles, so the
    // export is too big to pass unnoticed on the small disk below. The headlines further down are
    // padded for the same reason.
    for (int i = 0; i < 200; ++i)
        make(work, 0, QStringLiteral("Link %1 ").arg(i) + QString(100, u'x'),
            QStringLiteral("https://site.test/%1").arg(i));
    CSF_Node *box = make(library.root(), 2, QStringLiteral("Saved news"));
    {
        const QMutexLocker lock(&box->m_cs);
        CRSS_Feed *store = box->GetFeed(nullptr, true);
        ASSERT_TRUE(store);
        for (int i = 0; i < 200; ++i) {
            auto h = std::make_unique<CRSS_Item>();
            h->title() = QStringLiteral("Headline %1 ").arg(i) + QString(100, u'y');
            store->m_items.push_back(std::move(h));
        }
        store->m_loaded = true;
    }
    // Puts both writers behind one signature, so the loop holds them to the same rules. An export
    // added here is tested without further code.
    const struct
    {
        const char *name;
        std::function<int(const QString &)> write;
    } rows[] = {
        { "opml", [&](const QString &p) { return ExportNodeToOpml(work, p, opmlfile::links, nullptr); } },
        { "container", [&](const QString &p) { return ExportRssContainer(box, p, nullptr, nullptr); } },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const QString folder = dir.filePath(QStringLiteral("disk-") + QLatin1String(r.name));
        // Each writer gets a disk of its own in its own folder, for the length of one pass of the
        // loop.
        vrtest::SmallDisk disk(folder, 16 << 10);
        ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
        const QString path = folder + QStringLiteral("/out.xml");
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old export");
        old.close();
        // The disk is filled after the old export has been written and closed; earlier there might
        // have been no room for the file that is to be kept.
        ASSERT_TRUE(disk.fillUp());
        host->prompts.clear();
        EXPECT_NE(r.write(path), 0);
        // One message, not one for each write that fails.
        EXPECT_EQ(host->prompts.asked.size(), 1);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old export"));
        old.close();
        // The list comes sorted by name: the file that fills the disk, then the old export.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files),
            (QStringList { QStringLiteral("filler"), QStringLiteral("out.xml") }));
    }
}

// A ".vrt" of each header version, imported into a folder, brings in the
// nodes it holds; a file that is none gets the message and adds nothing.
TEST_F(Exchange, Vrt_EachHeaderVersionImportsItsNodesOrSaysWhyNot)
{
    NodeRecordList records;
    for (const char *name : { "Maps", "Mail" }) {
        auto r = std::make_unique<CNodeObj>();
        r->m_wType = pf::u16(0x0900);
        r->m_strPath = QString::fromLatin1(name);
        r->m_strName = r->m_strPath;
        r->m_strLocation = QStringLiteral("https://%1.test/").arg(r->m_strName.toLower());
        records.push_back(std::move(r));
    }
    // Writes a data file and returns its path once it is closed, so it can be read at once. A
    // version of -1 leaves the header out, so the file begins with the record list itself; version
    // 0 sets the header's flag to 1, the others leave it 0.
    const auto writeVrt = [&](const QString &name, int version, bool withRecords) {
        const QString path = dir.filePath(name);
        CChecksumFile out;
        EXPECT_TRUE(out.Open(path, pf::DiskFile::modeCreate | pf::DiskFile::modeWrite));
        pf::Archive ar(&out, pf::Archive::store, 4096);
        if (version >= 0) {
            CLinkFileHeader header;
            header.m_version = pf::u32(version);
            header.m_flags = version == 0 ? 1 : 0;
            header.Serialize(ar);
        }
        if (withRecords)
            WriteNodeRecordList(ar, records);
        else
            ar.WriteCount(0);
        ar.Close();
        out.Close();
        return path;
    };
    QString made = dir.filePath(QStringLiteral("made.vrt"));
    QString message;
    ASSERT_EQ(CreateDataFile(made, &message), 0u) << message.toStdString();
    const QString foreign = dir.filePath(QStringLiteral("foreign.vrt"));
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG\r\n\x1a\n not a links file at all, only long enough to look at");
    }
    struct Case
    {
        const char *what;
        QString path;
        QStringList names; // what comes in, in order
        // The message ids expected. An empty list also stands for success: the loop derives the
        // result from it, 0 without messages and 1 with one.
        QList<int> messages;
    };
    const QStringList both { QStringLiteral("Maps"), QStringLiteral("Mail") };
    // The files are written while this array is being built, so they are all in place before the
    // first import.
    const Case cases[] = {
        { "version 2, as the data-file maker writes it", writeVrt(QStringLiteral("v2.vrt"), 2, true), both,
            {} },
        { "version 1", writeVrt(QStringLiteral("v1.vrt"), 1, true), both, {} },
        { "version 0", writeVrt(QStringLiteral("v0.vrt"), 0, true), both, {} },
        { "no header, a bare record list", writeVrt(QStringLiteral("bare.vrt"), -1, true), both, {} },
        { "the data-file maker's own empty file", made, {}, {} },
        { "not a links file", foreign, {}, { 33085 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is named after the case, so each case has its own and none has to be removed.
        CSF_Node *into = make(library.root(), 0, QString::fromLatin1(c.what));
        host->prompts.clear();
        const int result = ImportFileIntoNode(into, c.path, nullptr, nullptr);
        EXPECT_EQ(result, c.messages.isEmpty() ? 0 : 1) << host->prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(host->prompts.textIds(), c.messages);
        QStringList names;
        for (const NodeData *child : into->children()) {
            names << child->m_strName;
            EXPECT_EQ(child->type(), 0) << child->m_strName.toStdString();
            EXPECT_EQ(
                child->m_strLocation, QStringLiteral("https://%1.test/").arg(child->m_strName.toLower()));
        }
        EXPECT_EQ(names, c.names);
    }
}

// A refused file's message is the text alone: no system text for "no error".
TEST_F(Exchange, Opml_ARefusedFileSaysWhyAndNothingAfter)
{
    const QString path = dir.filePath(QStringLiteral("broken.opml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?><html><body>not an outline</body></html>");
    // Closing flushes the text to disk before the import opens the file under its path.
    f.close();
    CSF_Node *into = make(library.root(), 0, QStringLiteral("Into"));
    EXPECT_EQ(ImportFileIntoNode(into, path, nullptr, nullptr), 1);
    ASSERT_EQ(host->prompts.textIds(), QList<int> { 140 });
    const QString text = host->prompts.texts().constFirst();
    EXPECT_TRUE(text.startsWith(QStringLiteral("OPML file: \"%1\"").arg(path))) << text.toStdString();
    // The system's text for error code 0 speaks of an operation completed successfully, which must
    // not be tacked on to a refusal.
    EXPECT_FALSE(text.contains(QLatin1String("successfully"))) << text.toStdString();
    EXPECT_TRUE(into->children().empty());
}

// Names with references as text, characters XML forbids and letters beyond
// the BMP: the OPML passes xmllint and reads back as the names less the
// forbidden characters.
TEST_F(Exchange, Opml_EveryNameComesBackAsItWasWritten)
{
    // A name as given to the node, and the name expected after export and import.
    struct Row
    {
        QString name;
        QString kept;
    };
    // U+1D11E takes two UTF-16 units in a QString, and the pair has to be written to the file as
    // one character.
    const QString clef = QString::fromUcs4(U"Clef \U0001D11E");
    const Row rows[] = {
        { QStringLiteral("&#169; Copy"), QStringLiteral("&#169; Copy") },
        { QStringLiteral("It&amp;#146;s"), QStringLiteral("It&amp;#146;s") },
        { QStringLiteral("Bell\x07 and\x01 unit\x1F"), QStringLiteral("Bell and unit") },
        { clef, clef },
    };
    CSF_Node *work = make(library.root(), 0, QStringLiteral("Names"));
    for (int i = 0; i < int(std::size(rows)); ++i)
        make(work, 0, rows[i].name, QStringLiteral("https://names.test/%1").arg(i));
    const QString opml = dir.filePath(QStringLiteral("names.opml"));
    // Without withNode the links stand at the top of the file, so they are looked for directly
    // below Back.
    ASSERT_EQ(ExportNodeToOpml(work, opml, opmlfile::links, nullptr), 0);
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), { QStringLiteral("--noout"), opml });
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    CSF_Node *back = make(library.root(), 0, QStringLiteral("Back"));
    ASSERT_EQ(ImportOpmlFile(back, opml, nullptr), 0);
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const NodeData *node = back->FindChildByName(rows[i].kept);
        ASSERT_TRUE(node) << rows[i].kept.toStdString();
        // The row's number is in the address, so a name that came back on the wrong node would be
        // noticed.
        EXPECT_EQ(node->m_strLocation, QStringLiteral("https://names.test/%1").arg(i));
    }
}

TEST_F(Exchange, Vrt_TakingOverADataFileDropsTheRootsKeptItemIds)
{
    make(library.root(), 0, QStringLiteral("Before"));
    ASSERT_EQ(library.root()->RebuildItemIds(true), 1);
    // The list has to be built before the conversion, or the check at the end would hold without
    // anything having been dropped.
    ASSERT_TRUE(library.root()->IsItemListBuilt());
    const QString dataFile = dir.filePath(QStringLiteral("empty.vrt"));
    ASSERT_EQ(CreateDataFile(dataFile, nullptr), 0u);

    // The root is not passed in: the conversion works on the library's own root and replaces its
    // content with that of the empty data file, so the node Before is gone afterwards.
    ASSERT_EQ(ConvertToStreamVersion(dataFile, QString(), nullptr), pf::S_OK);

    // The kept list named the node just replaced; the next listing builds it anew.
    EXPECT_TRUE(library.root()->children().empty());
    EXPECT_FALSE(library.root()->IsItemListBuilt());
}
