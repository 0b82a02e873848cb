// The files the import/export wizard writes: names by action, the links RSS
// read back by feedparser and xmllint, writing in pieces, and failures.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestFiles.h"

#include "links/wizards/core/ExportFiles.h"
#include "platform/core/HResult.h"

#include "links/feeds/RSS_Date.h"
#include "links/feeds/RSS_Feed.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Records what the writer reports. A range of -1 means SetRange was never called, which differs
// from the valid range 0 of a very small file; positions keeps every call in order, repeats
// included.
class Progress : public IExportProgress
{
public:
    void SetRange(int upper) override { range = upper; }
    void SetOperation(const QString &text) override { operation = text; }
    void SetPos(int pos) override { positions << pos; }
    int range = -1;
    QString operation;
    QList<int> positions;
};

// Reads the file with python's feedparser in a separate process, so the export is judged by a
// reader that shares no code with it. Dates come back as UTC seconds, or -1 when absent, and a
// missing description stays null and so differs from an empty one. If the tool fails, the object
// is empty and the caller's checks fail as well.
QJsonObject feedparser(const QString &path)
{
    const QString script = QStringLiteral(
        "import sys, json, calendar, feedparser\n"
        "d = feedparser.parse(sys.argv[1])\n"
        "out = {'bozo': int(d.bozo), 'title': d.feed.get('title', ''), 'generator': d.feed.get('generator', "
        "''),\n"
        "       'date': calendar.timegm(d.feed.published_parsed) if d.feed.get('published_parsed') else -1,\n"
        "       'entries': []}\n"
        "for e in d.entries:\n"
        "    p = e.get('published_parsed')\n"
        "    out['entries'].append({'title': e.get('title', ''), 'link': e.get('link', ''),\n"
        "        'description': e.get('description', None), 'date': calendar.timegm(p) if p else -1})\n"
        "print(json.dumps(out))\n");
    QByteArray out;
    QByteArray err;
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(vrtest::runTool(
                  QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path }, &out, &err),
        0)
        << err.constData();
    return QJsonDocument::fromJson(out).object();
}

// With --noout xmllint parses the file without printing it; exit code 0 means the XML is
// well-formed.
void expectXmllintPasses(const QString &path)
{
    QByteArray out;
    QByteArray err;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &out, &err), 0)
        << err.constData();
}

TEST(ExportFileNames, ExtensionsFollowTheAction)
{
    // A fitting extension is kept in any letter case, so "a.Xml" stays. An extension belonging to
    // another export is replaced, "a.opml" becoming "a.vrx", while a foreign one is kept and added
    // to, "a.txt" becoming "a.txt.xml". In "/t.d/a" the dot belongs to the folder and does not
    // count as an extension.
    struct Row
    {
        const char *path;
        int action;
        const char *corrected;
    } rows[] = {
        { "/t/a.Xml", actionExportContainer, "/t/a.Xml" },
        { "/t/a.txt", actionExportContainer, "/t/a.txt.xml" },
        { "/t/a.opml", actionExportFile, "/t/a.vrx" },
        { "/t/a.OPML", actionExportOpml, "/t/a.OPML" },
        { "/t/a.vrx", actionExportOpml, "/t/a.opml" },
        { "/t/a", actionExportLinksRss, "/t/a.xml" },
        { "/t.d/a", actionExportFile, "/t.d/a.vrx" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(CorrectExportPath(QLatin1String(r.path), r.action), QLatin1String(r.corrected)) << r.path;
    // Label and pattern are separated by "|" and the list is closed by "||".
    EXPECT_EQ(ExportFilter(actionExportOpml), QStringLiteral("OPML Files (*.opml)|*.opml||"));

    vrtest::TempDir dir;
    QString folder;
    // The file itself need not exist, only its folder. A bare "x.vrx" names no folder at all and
    // is told apart from a folder that is missing.
    EXPECT_EQ(CheckExportDirectory(dir.file(QStringLiteral("x.vrx")), &folder), ExportDirectory::ok);
    EXPECT_EQ(folder, dir.path());
    EXPECT_EQ(
        CheckExportDirectory(dir.file(QStringLiteral("none/x.vrx")), &folder), ExportDirectory::missing);
    EXPECT_EQ(CheckExportDirectory(QStringLiteral("x.vrx"), &folder), ExportDirectory::notSpecified);
}

TEST(LinksRss, TickedLinksInRowOrderWithDatesReadByOutsideTools)
{
    LinksRssHeader header;
    header.title = QStringLiteral("My links");
    header.language = QStringLiteral("en");
    // The first flag is the tick and the second says whether the row has a node; both must be true
    // for a link to be exported. Two rows qualify, and they keep the order given here, so "Zeta"
    // comes before "Äpfel".
    const QList<LinksRssRow> rows {
        { true, true, QStringLiteral("Zeta & Co"), QStringLiteral("http://z.example/?a=1&b=2"),
            QStringLiteral("last letter") },
        { false, true, QStringLiteral("Unticked"), QStringLiteral("http://u.example/"), QString() },
        { true, false, QStringLiteral("No node"), QStringLiteral("http://n.example/"), QString() },
        { true, true, QString::fromUtf8("Äpfel"), QStringLiteral("http://a.example/Case/Path"), QString() },
    };
    CRSS_Date now;
    // An afternoon hour is chosen on purpose: a 12-hour format would write " PM " and be caught by
    // the check below.
    now.setDateTime(QDateTime(QDate(2026, 12, 19), QTime(13, 5, 7)));
    QByteArray bytes;
    ASSERT_TRUE(BuildLinksRss(header, rows, now, &bytes));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE(bytes.contains(" PM ")) << "24-hour dates";

    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("links.xml"));
    Progress progress;
    RecordingPrompts prompts;
    // The bytes pass through the real writer, so the outside tools read just what a user would
    // get; 0 stands for success.
    ASSERT_EQ(
        WriteExportText(path, bytes, QStringLiteral("Exporting Links to a RSS Feed XML File"), &progress),
        0u);
    expectXmllintPasses(path);
    const QJsonObject read = feedparser(path);
    // feedparser sets bozo when a feed is not well-formed, though it may still return entries from
    // it.
    EXPECT_EQ(read.value(QLatin1String("bozo")).toInt(), 0);
    EXPECT_EQ(read.value(QLatin1String("title")).toString(), QStringLiteral("My links"));
    EXPECT_EQ(read.value(QLatin1String("generator")).toString(), QStringLiteral("Velunor Desktop"));
    // Seconds since the epoch do not depend on the time zone, so the local time in now can be
    // compared with what feedparser read.
    const qint64 expected = now.toDateTime().toSecsSinceEpoch();
    EXPECT_EQ(read.value(QLatin1String("date")).toInteger(), expected);
    const QJsonArray entries = read.value(QLatin1String("entries")).toArray();
    ASSERT_EQ(entries.size(), 2);
    // The "&" in this title and in the link below has to be escaped on writing, or the file would
    // not be valid XML; read back, it is a plain "&" again.
    EXPECT_EQ(entries[0].toObject().value(QLatin1String("title")).toString(), QStringLiteral("Zeta & Co"));
    EXPECT_EQ(entries[0].toObject().value(QLatin1String("link")).toString(),
        QStringLiteral("http://z.example/?a=1&b=2"));
    EXPECT_EQ(
        entries[0].toObject().value(QLatin1String("description")).toString(), QStringLiteral("last letter"));
    // Rows carry no date of their own, so each item gets the moment of the export, like the feed
    // itself.
    EXPECT_EQ(entries[0].toObject().value(QLatin1String("date")).toInteger(), expected);
    EXPECT_EQ(entries[1].toObject().value(QLatin1String("title")).toString(), QString::fromUtf8("Äpfel"));
    EXPECT_EQ(entries[1].toObject().value(QLatin1String("link")).toString(),
        QStringLiteral("http://a.example/Case/Path"));
    EXPECT_TRUE(entries[1].toObject().value(QLatin1String("description")).isNull())
        << "no comment, no description";

    // No title: no title element; the generator and date stay.
    ASSERT_TRUE(BuildLinksRss({}, {}, now, &bytes));
    EXPECT_FALSE(bytes.contains("<title>"));
    EXPECT_TRUE(bytes.contains("<generator>Velunor Desktop</generator>"));
    EXPECT_TRUE(bytes.contains("<pubDate>"));
}

TEST(ExportWriting, PiecesOf512MoveTheProgress)
{
    vrtest::TempDir dir;
    // The range is the size divided by 512 without the remainder, and one position is reported per
    // piece, never above the range. 513 bytes give range 1 and two pieces, so 1 is reported twice;
    // 10 bytes give range 0 and a single report of 0.
    struct Row
    {
        int size;
        int range;
        QList<int> positions;
    } rows[] = { { 512, 1, { 1 } }, { 513, 1, { 1, 1 } }, { 1536, 3, { 1, 2, 3 } }, { 10, 0, { 0 } } };
    for (const Row &r : rows) {
        const QString path = dir.file(QStringLiteral("f%1.xml").arg(r.size));
        Progress p;
        ASSERT_EQ(WriteExportText(path, QByteArray(r.size, 'x'), QStringLiteral("op"), &p), 0u);
        EXPECT_EQ(p.range, r.range) << r.size;
        EXPECT_EQ(p.positions, r.positions) << r.size;
        // The size on disk shows that the last, partly filled piece was written too.
        EXPECT_EQ(QFileInfo(path).size(), r.size);
    }
}

TEST(ExportWriting, FullDiskKeepsTheOldFileAndIsTold)
{
    vrtest::TempDir dir;
    const QString folder = dir.file(QStringLiteral("disk"));
    // 16 << 10 is 16384 bytes, small enough to be filled quickly.
    vrtest::SmallDisk disk(folder, 16 << 10);
    // Without the mount the folder would lie on the ordinary disk, the write would succeed and the
    // test would prove nothing.
    ASSERT_TRUE(disk.isMounted()) << disk.error().toStdString();
    const QString path = folder + QStringLiteral("/feed.xml");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old feed");
    old.close();
    // The old feed has to be on the disk before this call, since afterwards there is no room left
    // for it.
    ASSERT_TRUE(disk.fillUp());

    CRSS_Feed feed;
    feed.m_loaded = true;
    // The titles alone come to more than 10,000 characters, so the new feed cannot squeeze into
    // some last free bytes.
    for (int i = 0; i < 100; ++i) {
        auto item = std::make_unique<CRSS_Item>();
        item->title() = QStringLiteral("Item %1 ").arg(i) + QString(100, u'z');
        feed.m_items.push_back(std::move(item));
    }
    RecordingPrompts prompts;
    EXPECT_EQ(WriteFeedFile(path, feed, nullptr, prompts), pf::win32::ERROR_DISK_FULL);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].prompt.textId, 32818);
    // Opened again by name, so this reads whatever file now stands under that path.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old feed"));
    // The list names every file in the folder, so a half-written temporary file left behind would
    // show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
        (QStringList { QStringLiteral("feed.xml"), QStringLiteral("filler") }));
}

TEST(ExportWriting, FailuresAreToldAndKeepTheOldFile)
{
    vrtest::TempDir dir;
    CRSS_Feed feed;
    feed.m_loaded = true;
    feed.m_channel.texts[CRSS_Channel::Title] = QStringLiteral("Container");
    auto item = std::make_unique<CRSS_Item>();
    item->title() = QStringLiteral("One");
    feed.m_items.push_back(std::move(item));

    RecordingPrompts prompts;
    // Neither "no" nor "such" exists, and the writer is expected to report this and not to create
    // them.
    const QString missing = dir.file(QStringLiteral("no/such/feed.xml"));
    EXPECT_NE(WriteFeedFile(missing, feed, nullptr, prompts), 0u);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].prompt.textId, 32818);
    // The message gives the bare file name without its folder, followed by the reason.
    EXPECT_TRUE(prompts.asked[0].prompt.text.startsWith(
        QStringLiteral("Error by exporting RSS file: feed.xml\n\nError: ")));

    // A folder that cannot be written: the old file stays whole.
    const QString ro = dir.file(QStringLiteral("ro"));
    QDir().mkpath(ro);
    const QString old = ro + QStringLiteral("/links.xml");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    // Without write permission on the folder no file can be created or replaced in it, while the
    // one inside can still be read.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    LinksRssHeader header;
    header.title = QStringLiteral("T");
    // The code is kept and checked later, so the permissions can be restored before any check has
    // a chance to end the test; the temporary folder could not be emptied otherwise.
    const pf::u32 code = ExportLinksRss(old, header,
        { { true, true, QStringLiteral("a"), QStringLiteral("http://a/"), {} } }, nullptr, prompts);
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // For root the permission bits do not stop the write, so these expectations apply to ordinary
    // users.
    if (::geteuid() != 0) {
        EXPECT_EQ(code, 5u);
        // The prompts add up over the whole test: entry 0 is the missing folder, entry 1 this
        // failure.
        ASSERT_EQ(prompts.asked.size(), 2);
        EXPECT_EQ(prompts.asked[1].prompt.textId, 32818);
        QFile back(old);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), QByteArray("old"));
    }

    // The container written and read back.
    const QString good = dir.file(QStringLiteral("container.xml"));
    Progress p;
    EXPECT_EQ(WriteFeedFile(good, feed, &p, prompts), 0u);
    EXPECT_EQ(p.operation, QStringLiteral("Exporting RSS Container"));
    expectXmllintPasses(good);
    EXPECT_EQ(feedparser(good).value(QLatin1String("entries")).toArray().size(), 1);
    // This writes over the container just exported, so it also covers replacing an existing file,
    // with neither title nor rows given.
    EXPECT_EQ(ExportLinksRss(good, {}, {}, nullptr, prompts), 0u) << "a header alone is still a document";
}

} // namespace

namespace {

// Follows the container export from start to end: header texts are taken from the channel, edited
// and put back, the ticked items are copied into a second feed, and that feed is written and read
// by feedparser.
TEST(ContainerExport, TickedHeadlinesInStoreOrderWithTheHeaderTexts)
{
    CRSS_Feed copy;
    copy.m_loaded = true;
    copy.m_channel.texts[CRSS_Channel::Title] = QStringLiteral("Container");
    copy.m_channel.texts[CRSS_Channel::Docs] = QStringLiteral("not exported");
    for (int i = 0; i < 5; ++i) {
        auto item = std::make_unique<CRSS_Item>();
        item->title() = QStringLiteral("Headline %1").arg(i);
        item->link() = QStringLiteral("http://x/%1").arg(i);
        // The index becomes the second digit of the hour: item 3 is dated 13:00 UTC. That makes
        // every date different, so a mixed-up order shows in dates as well as titles.
        item->texts[CRSS_Item::PubDate] = QStringLiteral("Sat, 19 Dec 2026 1%1:00:00 +0000").arg(i);
        // A mark of 0 leaves the headline out; here that is item 2 in the middle, which shows that
        // the gap closes without disturbing the others.
        item->mergeMark = i == 2 ? 0 : 1;
        copy.m_items.push_back(std::move(item));
    }
    LinksRssHeader header = HeaderOfChannel(copy.m_channel);
    // The return value says whether any text changed. Applying the header just read must give
    // false, and one edited field is enough for true.
    EXPECT_FALSE(ApplyHeaderToChannel(header, copy.m_channel)) << "nothing changed";
    header.description = QStringLiteral("Edited");
    EXPECT_TRUE(ApplyHeaderToChannel(header, copy.m_channel));

    CRSS_Feed out;
    BuildContainerExport(copy, &out);
    // Docs is set in the source channel but has to be missing in the export, so the channel is not
    // copied as a whole.
    EXPECT_TRUE(out.m_channel.texts[CRSS_Channel::Docs].isEmpty());
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("container.xml"));
    RecordingPrompts prompts;
    ASSERT_EQ(WriteFeedFile(path, out, nullptr, prompts), 0u);
    const QJsonObject read = feedparser(path);
    EXPECT_EQ(read.value(QLatin1String("title")).toString(), QStringLiteral("Container"));
    const QJsonArray entries = read.value(QLatin1String("entries")).toArray();
    ASSERT_EQ(entries.size(), 4);
    // Maps the place in the export to the source index: the third entry is "Headline 3", dated
    // 13:00, because item 2 was left out.
    const int order[] = { 0, 1, 3, 4 };
    for (int i = 0; i < 4; ++i) {
        const QJsonObject e = entries[i].toObject();
        EXPECT_EQ(e.value(QLatin1String("title")).toString(), QStringLiteral("Headline %1").arg(order[i]));
        EXPECT_EQ(e.value(QLatin1String("date")).toInteger(),
            QDateTime(QDate(2026, 12, 19), QTime(10 + order[i], 0), Qt::UTC).toSecsSinceEpoch());
    }
}

} // namespace
