/*
 * Checks that feed texts of several kinds and encodings are read into a CRSS_Feed and written out
 * again without loss. Bytes go through ParseText into the store, WriteRss or WriteRssBytes turns
 * the store back into XML, and a second store reads that for comparison. The writer's bool chooses
 * between the full form, which has the program's own elements, and plain RSS. Written files also
 * go to xmllint and feedparser, so those tests need both tools installed. A store filled by hand
 * must have m_loaded set before it is written.
 */
#include "links/feeds/FeedCodes.h"
#include "links/feeds/RSS_Feed.h"

#include "tests/support/GTestQt.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTimeZone>

namespace {

QByteArray fixture(const char *name)
{
    QFile f(vrtest::dataFile(QStringLiteral("feeds/") + QString::fromLatin1(name)));
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. If the file
    // does not open, the failure is recorded and the caller goes on with empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QStringList itemTitles(const CRSS_Feed &f)
{
    QStringList out;
    for (const auto &i : f.m_items)
        out << i->title();
    return out;
}

// The QFile closes when it leaves scope, so the bytes are on disk before an outside tool opens the
// returned path. Opening for writing truncates, which lets loops use the same name again.
QString writeFile(const vrtest::TempDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.file(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// What feedparser reads of a file: the feed's title and each entry's title,
// link and publication date as seconds since the epoch (-1 without one).
QJsonObject readWithFeedparser(const QString &path)
{
    // feedparser gives published_parsed in universal time, so the script turns it into seconds
    // with calendar.timegm; time.mktime would shift it by the machine's zone. 'bozo' is
    // feedparser's mark for a feed it found malformed.
    const QString script = QStringLiteral(
        "import sys, json, calendar, feedparser\n"
        "d = feedparser.parse(sys.argv[1])\n"
        "out = {'bozo': int(d.bozo), 'title': d.feed.get('title', ''), 'entries': []}\n"
        "for e in d.entries:\n"
        "    p = e.get('published_parsed')\n"
        "    out['entries'].append({'title': e.get('title', ''), 'link': e.get('link', ''),\n"
        "        'date': calendar.timegm(p) if p else -1})\n"
        "print(json.dumps(out))\n");
    QByteArray out, err;
    EXPECT_EQ(vrtest::runTool(
                  QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path }, &out, &err),
        0)
        << err.constData();
    // If the tool fails or prints no JSON this is an empty object, and the caller's comparisons
    // then see default values.
    return QJsonDocument::fromJson(out).object();
}

// --noout makes xmllint check that the file is well-formed without printing it. Its error text
// becomes the failure message.
void expectXmllintPasses(const QString &path)
{
    QByteArray out, err;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &out, &err), 0)
        << err.constData();
}

} // namespace

TEST(RssRead, FixturesOfEachKind)
{
    struct Row
    {
        const char *file;
        const char *title;
        QStringList items;
        const char *encoding;
        const char *version;
    };
    // Titles are compared as decoded Unicode, so a wrong reading of Latin-1 or windows-1251 shows
    // up here. The encoding name keeps the spelling found, as "utf-8" beside "UTF-8" shows. The
    // program's own file counts as version 2.0.
    const Row rows[] = {
        { "rss091.xml", "Caf\u00e9 News", { "First headline", "Second headline" }, "ISO-8859-1", "0.91" },
        { "rss20.xml", "Two Point Oh",
            { "Tom & Jerry <live>", "Quote \u2019s and \u201cmarks\u201d", "No date at all" }, "UTF-8",
            "2.0" },
        { "rss10.rdf", "Resource Feed", { "Eins", "Zwei" }, "utf-8", "1.0" },
        { "rss-cp1251.xml", "\u041d\u043e\u0432\u043e\u0441\u0442\u0438 \u0434\u043d\u044f",
            { "\u041f\u0435\u0440\u0432\u0430\u044f \u043d\u043e\u0432\u043e\u0441\u0442\u044c" },
            "windows-1251", "2.0" },
        { "own.vr_rss", "Own headline file", { "Read and important", "Plain" }, "ISO-8859-1", "2.0" },
    };
    for (const Row &r : rows) {
        CRSS_Feed f;
        ASSERT_EQ(f.ParseText(fixture(r.file)), FeedOk) << r.file;
        EXPECT_TRUE(f.m_loaded) << r.file;
        EXPECT_EQ(f.m_channel.texts[CRSS_Channel::Title], QString::fromUtf8(r.title)) << r.file;
        EXPECT_EQ(itemTitles(f), r.items) << r.file;
        EXPECT_EQ(f.m_encoding, QString::fromLatin1(r.encoding)) << r.file;
        EXPECT_EQ(f.m_channel.texts[CRSS_Channel::Version], QString::fromLatin1(r.version)) << r.file;
    }
}

// Follows single elements into the store for RSS 0.91, 2.0, 1.0 and the program's own form, where
// different source elements end in the same text slots.
TEST(RssRead, ElementsOfChannelAndHeadlines)
{
    CRSS_Feed old;
    ASSERT_EQ(old.ParseText(fixture("rss091.xml")), FeedOk);
    EXPECT_EQ(old.m_channel.texts[CRSS_Channel::ImageUrl], QStringLiteral("http://news.example/logo.gif"));
    EXPECT_EQ(old.m_channel.texts[CRSS_Channel::ImageWidth], QStringLiteral("88"));
    EXPECT_EQ(old.m_items[0]->link(), QStringLiteral("http://news.example/1"));
    EXPECT_EQ(old.m_items[0]->description(), QStringLiteral("One <b>bold</b> word"));

    CRSS_Feed two;
    ASSERT_EQ(two.ParseText(fixture("rss20.xml")), FeedOk);
    // A description is HTML held as text, so its inner &amp; stays escaped. Titles are plain text
    // with the & already decoded.
    EXPECT_EQ(two.m_items[0]->description(), QStringLiteral("<p>Raw <b>HTML</b> &amp; stays</p>"));
    EXPECT_EQ(two.m_items[0]->texts[CRSS_Item::Category], QStringLiteral("Cartoons"));
    // The date is stored as the feed's text, zone name included; it becomes a moment when
    // CRSS_Date parses it.
    EXPECT_EQ(two.m_items[0]->texts[CRSS_Item::PubDate], QStringLiteral("Mon, 14 Dec 2026 20:00:00 EST"));
    EXPECT_EQ(two.m_channel.texts[CRSS_Channel::Ttl], QStringLiteral("60"));

    CRSS_Feed rdf;
    ASSERT_EQ(rdf.ParseText(fixture("rss10.rdf")), FeedOk);
    EXPECT_EQ(rdf.m_channel.texts[CRSS_Channel::Language], QStringLiteral("de"));
    EXPECT_EQ(rdf.m_channel.texts[CRSS_Channel::Copyright], QStringLiteral("Publisher Ltd"));
    EXPECT_EQ(rdf.m_channel.texts[CRSS_Channel::WebMaster], QStringLiteral("Editor"));
    EXPECT_EQ(rdf.m_channel.texts[CRSS_Channel::ImageTitle], QStringLiteral("RDF image"));
    // RSS 1.0 links keep their trailing blank; dc:date dates the headline
    // (a headline's date in RSS 1.0), and the headline without one has none.
    EXPECT_EQ(rdf.m_items[0]->link(), QStringLiteral("http://rdf.example/1 "));
    EXPECT_EQ(rdf.m_items[0]->texts[CRSS_Item::PubDate], QStringLiteral("Tue, 15 Dec 2026 13:05:07 +0000"));
    // The stored text must be one that Parse accepts. Comparing in universal time keeps the check
    // free of the machine's zone.
    CRSS_Date dcDate;
    ASSERT_TRUE(dcDate.Parse(rdf.m_items[0]->texts[CRSS_Item::PubDate]));
    EXPECT_EQ(dcDate.toDateTime().toUTC(), QDateTime(QDate(2026, 12, 15), QTime(13, 5, 7), Qt::UTC));
    EXPECT_TRUE(rdf.m_items[1]->texts[CRSS_Item::PubDate].isEmpty());

    CRSS_Feed own;
    ASSERT_EQ(own.ParseText(fixture("own.vr_rss")), FeedOk);
    // Flags are bits and can be combined. A headline without marks has 0, and one without a
    // received date holds an invalid date, not the current time.
    EXPECT_EQ(own.m_items[0]->flags, kHeadlineRead | kHeadlineImportant);
    EXPECT_EQ(own.m_items[0]->received.toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(20, 0, 0)));
    EXPECT_EQ(own.m_items[1]->flags, 0u);
    EXPECT_FALSE(own.m_items[1]->received.isValid());
    EXPECT_TRUE(own.m_updateDate.isValid());
}

TEST(RssRead, BadInputGivesACodeAndAnEmptyStore)
{
    struct Row
    {
        QByteArray text;
        int result;
        bool loaded;
    };
    // Being RSS is decided by a complete rss root: one with an unknown child is accepted and gives
    // a loaded store with no headlines. A text cut off inside the second headline is refused as a
    // whole, even though the first was complete, so no half-read feed remains. The long run of '<'
    // must end in the same error code as other junk.
    const Row rows[] = {
        { QByteArray(), FeedEmptyText, false },
        { "<html><title>page</title></html>", FeedNotRss, false },
        { "just text", FeedNotRss, false },
        { "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>cut", FeedNotRss, false },
        { "<rss version=\"2.0\"><other/></rss>", FeedOk, true },
        { "<rss><channel><item><title>a</title></item><item><title>b", FeedNotRss, false },
        { QByteArray(100000, '<'), FeedNotRss, false },
    };
    for (const Row &r : rows) {
        CRSS_Feed f;
        // The headline put in beforehand shows that ParseText empties the store on failure as well
        // as on success.
        f.m_items.push_back(std::make_unique<CRSS_Item>());
        EXPECT_EQ(f.ParseText(r.text), r.result) << r.text.left(60).constData();
        EXPECT_EQ(f.m_loaded, r.loaded) << r.text.left(60).constData();
        EXPECT_TRUE(f.m_items.empty());
    }
}

TEST(RssWrite, UnloadedStoreWritesNothing)
{
    CRSS_Feed f;
    // The old content shows that the output is cleared even when nothing is written and 0 is
    // returned.
    QString text = QStringLiteral("old");
    EXPECT_EQ(f.WriteRss(&text, true), 0);
    EXPECT_TRUE(text.isEmpty());
}

// The full form has to carry what plain RSS has no place for: the flags, the received dates and
// the time of the last update.
TEST(RssWrite, FullFormRoundTripKeepsFlagsAndDates)
{
    CRSS_Feed f;
    ASSERT_EQ(f.ParseText(fixture("rss20.xml")), FeedOk);
    f.m_updateDate.setDateTime(QDateTime(QDate(2026, 12, 15), QTime(13, 5, 7)));
    f.m_items[0]->flags = kHeadlineNew | kHeadlineImportant;
    f.m_items[1]->flags = 0;
    f.m_items[0]->received.setDateTime(QDateTime(QDate(2026, 11, 1), QTime(8, 0, 0)));
    QString text;
    ASSERT_EQ(f.WriteRss(&text, true), 1);
    // The root is vr_rss here, while the plain form uses rss; ParseText accepts both.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<vr_rss")));
    CRSS_Feed back;
    // This passes the text as a QString, already decoded, so the UTF-8 named in the declaration
    // has no bytes to apply to.
    ASSERT_EQ(back.ParseText(text), FeedOk);
    // The loop indexes both lists by the same i, so the test must stop here if the sizes differ.
    ASSERT_EQ(back.m_items.size(), f.m_items.size());
    for (size_t i = 0; i < f.m_items.size(); ++i) {
        EXPECT_TRUE(back.m_items[i]->IsEqual(*f.m_items[i])) << i;
        EXPECT_EQ(back.m_items[i]->flags, f.m_items[i]->flags) << i;
        EXPECT_EQ(back.m_items[i]->received.toDateTime(), f.m_items[i]->received.toDateTime()) << i;
    }
    EXPECT_EQ(back.m_updateDate.toDateTime(), f.m_updateDate.toDateTime());
    // The first headline has flags and the second has 0, yet there is one element: zero is written
    // by leaving the element out and read back as 0.
    EXPECT_EQ(text.count(QStringLiteral("<vr_itemflags>")), 1);
}

TEST(RssWrite, PlainFormHasNoOwnElementsAndDeclaresLatin1ByDefault)
{
    CRSS_Feed f;
    ASSERT_EQ(f.ParseText(fixture("rss20.xml")), FeedOk);
    // The encoding taken from the fixture is removed so that the writer has to choose its default.
    // The update date and the flag are set so that their absence from the output proves the plain
    // form leaves them out.
    f.m_encoding.clear();
    f.m_updateDate.setNow();
    f.m_items[0]->flags = kHeadlineRead;
    QByteArray bytes;
    // The fixture's second title contains the quote U+2019, which is 8217 in decimal and has no
    // place in Latin-1.
    ASSERT_EQ(f.WriteRssBytes(&bytes, false), 1);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<rss version=\"2.0\">"));
    EXPECT_FALSE(bytes.contains("vr_"));
    // Characters Latin-1 lacks travel as references.
    EXPECT_TRUE(bytes.contains("&#8217;"));
}

TEST(RssWrite, OutsideReadersAcceptBothForms)
{
    vrtest::TempDir dir;
    struct Row
    {
        const char *fixture;
        const char *encoding;
    };
    // The second value replaces the encoding the fixture was read with. An empty name and one that
    // no codec knows must still give a document that outside tools can read.
    const Row rows[] = { { "rss20.xml", "UTF-8" }, { "rss091.xml", "" }, { "rss-cp1251.xml", "windows-1251" },
        { "rss20.xml", "x-unknown-encoding" } };
    for (const Row &r : rows) {
        CRSS_Feed f;
        ASSERT_EQ(f.ParseText(fixture(r.fixture)), FeedOk);
        f.m_encoding = QString::fromLatin1(r.encoding);
        // A character no XML document may hold is dropped, not written.
        f.m_items[0]->description() += QChar(0x01);
        for (bool full : { false, true }) {
            QByteArray bytes;
            ASSERT_EQ(f.WriteRssBytes(&bytes, full), 1);
            const QString path = writeFile(dir, full ? "full.xml" : "plain.xml", bytes);
            expectXmllintPasses(path);
            // The full form is checked for well-formedness alone. Its root is the program's own,
            // so feedparser is given just the plain form.
            if (full)
                continue;
            const QJsonObject parsed = readWithFeedparser(path);
            EXPECT_EQ(
                parsed.value(QStringLiteral("title")).toString(), f.m_channel.texts[CRSS_Channel::Title])
                << r.fixture << r.encoding;
            const QJsonArray entries = parsed.value(QStringLiteral("entries")).toArray();
            // Stops before the loop, which uses the index of feedparser's entry to pick the
            // store's headline.
            ASSERT_EQ(entries.size(), qsizetype(f.m_items.size())) << r.fixture;
            for (qsizetype i = 0; i < entries.size(); ++i) {
                const QJsonObject e = entries[i].toObject();
                const CRSS_Item &item = *f.m_items[size_t(i)];
                EXPECT_EQ(e.value(QStringLiteral("title")).toString(), item.title()) << r.fixture << i;
                EXPECT_EQ(e.value(QStringLiteral("link")).toString(), item.link()) << r.fixture << i;
                // The program's own 12-hour form is not RFC 822; feedparser
                // misreads it, so only the feed's RFC 822 dates are compared.
                const QString &pubDate = item.texts[CRSS_Item::PubDate];
                if (pubDate.contains(QLatin1String(" PM")) || pubDate.contains(QLatin1String(" AM")))
                    continue;
                CRSS_Date date;
                // -1 stands for "no date" on both sides: the script prints it when feedparser
                // found none, and here it is used when Parse fails.
                const qint64 expected
                    = date.Parse(item.texts[CRSS_Item::PubDate]) ? date.toDateTime().toSecsSinceEpoch() : -1;
                // JSON numbers arrive as double, which holds seconds since the epoch exactly.
                EXPECT_EQ(qint64(e.value(QStringLiteral("date")).toDouble()), expected) << r.fixture << i;
            }
        }
    }
}

namespace {

// A feed whose one headline carries `text` as its title and description.
QByteArray feedWith(const QString &text, const char *encoding)
{
    CRSS_Feed f;
    // Nothing has been parsed, so the mark is set by hand; without it the writer would return 0
    // and leave the bytes empty.
    f.m_loaded = true;
    f.m_encoding = QString::fromLatin1(encoding);
    f.m_channel.texts[CRSS_Channel::Title] = QStringLiteral("Channel ") + text;
    f.m_channel.texts[CRSS_Channel::Link] = QStringLiteral("http://feed.test/");
    auto item = std::make_unique<CRSS_Item>();
    item->texts[CRSS_Item::Title] = text;
    item->texts[CRSS_Item::Description] = text;
    item->texts[CRSS_Item::Link] = QStringLiteral("http://feed.test/1");
    f.m_items.push_back(std::move(item));
    QByteArray bytes;
    // The plain form is written because feedparser reads the result.
    EXPECT_EQ(f.WriteRssBytes(&bytes, false), 1);
    return bytes;
}

} // namespace

// Every text goes through the writer and back unchanged (less the characters
// no XML document may hold), in both forms and in Latin-1 and UTF-8, and
// xmllint and feedparser read the same text.
TEST(RssRoundTrip, EveryTextComesBackAsItWasWritten)
{
    vrtest::TempDir dir;
    struct Row
    {
        const char *what;
        QString text;
        QString kept; // what a reader may see
    };
    // In a QString each of these two characters is a surrogate pair. Latin-1 output must join the
    // pair into one reference, since XML does not allow a reference to half of it.
    const QString nonBmp = QString::fromUcs4(U"Clef \U0001D11E and \U0001F600");
    const Row rows[] = {
        { "a character reference as text", QStringLiteral("&#169; 2026"), QStringLiteral("&#169; 2026") },
        { "an escaped reference as text", QStringLiteral("It&amp;#146;s"), QStringLiteral("It&amp;#146;s") },
        { "markup characters", QStringLiteral("Tom & Jerry <live> \"q\" 'a'"),
            QStringLiteral("Tom & Jerry <live> \"q\" 'a'") },
        { "a CDATA end", QStringLiteral("x ]]> y"), QStringLiteral("x ]]> y") },
        { "control characters", QStringLiteral("bell\x07 one\x01 tab\tend\x1F"),
            QStringLiteral("bell one tab\tend") },
        { "letters beyond the BMP", nonBmp, nonBmp },
        { "a lone surrogate", QStringLiteral("half ") + QChar(0xD800) + QStringLiteral(" gone"),
            QStringLiteral("half  gone") },
    };
    for (const Row &r : rows) {
        for (const char *encoding : { "UTF-8", "ISO-8859-1" }) {
            // Names the row and the encoding in every failure below, including those raised inside
            // the helpers.
            SCOPED_TRACE(std::string(r.what) + " in " + encoding);
            for (bool full : { false, true }) {
                CRSS_Feed f;
                f.m_loaded = true;
                f.m_encoding = QString::fromLatin1(encoding);
                f.m_channel.texts[CRSS_Channel::Title] = r.text;
                auto item = std::make_unique<CRSS_Item>();
                item->texts[CRSS_Item::Title] = r.text;
                item->texts[CRSS_Item::Description] = r.text;
                f.m_items.push_back(std::move(item));
                QByteArray bytes;
                ASSERT_EQ(f.WriteRssBytes(&bytes, full), 1);
                const QString path = writeFile(dir, full ? "full.xml" : "plain.xml", bytes);
                expectXmllintPasses(path);
                CRSS_Feed back;
                // Reading the bytes, not a QString, makes the declared encoding part of the round
                // trip.
                ASSERT_EQ(back.ParseText(bytes), FeedOk);
                EXPECT_EQ(back.m_channel.texts[CRSS_Channel::Title], r.kept);
                ASSERT_EQ(back.m_items.size(), 1u);
                EXPECT_EQ(back.m_items[0]->title(), r.kept);
                EXPECT_EQ(back.m_items[0]->description(), r.kept);
                // A second save and load changes nothing more.
                QByteArray again;
                // The second store writes with the encoding it read from the declaration. Equal
                // bytes therefore show that the name survived too, and that unwanted characters
                // were all removed by the first write.
                ASSERT_EQ(back.WriteRssBytes(&again, full), 1);
                EXPECT_EQ(again, bytes);
            }
            const QString path = writeFile(dir, "feed.xml", feedWith(r.text, encoding));
            const QJsonObject parsed = readWithFeedparser(path);
            // 0 means feedparser met nothing malformed in the plain form.
            EXPECT_EQ(parsed.value(QStringLiteral("bozo")).toInt(), 0);
            EXPECT_EQ(parsed.value(QStringLiteral("title")).toString(), QStringLiteral("Channel ") + r.kept);
        }
    }
}

// An outside feed's references are decoded once: "&amp;#146;" is the text
// "&#146;", "&#169;" and "&#xA9;" the character.
TEST(RssRead, ReferencesAreDecodedOnce)
{
    // "&amp;#146;" loses one layer and stops at "&#146;". "&#1;" names a character XML forbids, so
    // it remains as literal text. Inside CDATA nothing is decoded, and "&#169; raw" keeps its
    // reference.
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
                            "<title>It&amp;#146;s &#169; &#xA9; &#x1D11E; &#1;</title>"
                            "<item><title><![CDATA[&#169; raw]]></title></item></channel></rss>";
    CRSS_Feed f;
    ASSERT_EQ(f.ParseText(text), FeedOk);
    EXPECT_EQ(f.m_channel.texts[CRSS_Channel::Title],
        QString::fromUcs4(U"It&#146;s \u00A9 \u00A9 \U0001D11E &#1;"));
    EXPECT_EQ(itemTitles(f), QStringList { QStringLiteral("&#169; raw") });
}

// UTF-16 and UTF-32 feeds, with and without a byte-order mark, read like
// their UTF-8 twin.
TEST(RssRead, WideEncodingsReadLikeTheirUtf8Twin)
{
    // The body has no declaration of its own; document() puts one in front, and one row encodes
    // the body bare. The title mixes Latin, Chinese and a character outside the BMP, so it covers
    // both one-unit and two-unit characters in UTF-16.
    const QString body
        = QString::fromUcs4(U"<rss version=\"2.0\"><channel><title>Caf\u00e9 \u65b0\u805e \U0001F600</title>"
                            U"<item><title>Eins &amp; zwei</title></item></channel></rss>");
    const auto document = [&](const char *declared) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QString::fromLatin1(declared))
            + body;
    };
    CRSS_Feed twin;
    // The twin goes through the same reader, so the rows compare two readings and not a reading
    // with a literal.
    ASSERT_EQ(twin.ParseText(document("UTF-8").toUtf8()), FeedOk);
    struct Row
    {
        const char *what;
        QStringConverter::Encoding encoding;
        const char *declared;
        bool bom;
        bool declaration;
    };
    // Without a mark the bytes must show the width and order: '<' is 3C 00 in UTF-16 LE, 00 3C in
    // BE, and has three zero bytes in UTF-32. With marks, UTF-32 LE starts FF FE 00 00, whose
    // first two bytes are also the UTF-16 LE mark, so the longer one has to be considered first.
    const Row rows[] = {
        { "UTF-16 LE with a mark", QStringConverter::Utf16LE, "UTF-16", true, true },
        { "UTF-16 BE with a mark", QStringConverter::Utf16BE, "UTF-16", true, true },
        { "UTF-16 LE without", QStringConverter::Utf16LE, "UTF-16LE", false, true },
        { "UTF-16 BE without", QStringConverter::Utf16BE, "UTF-16BE", false, true },
        { "UTF-16 LE without a declaration", QStringConverter::Utf16LE, "", false, false },
        { "UTF-32 LE with a mark", QStringConverter::Utf32LE, "UTF-32", true, true },
        { "UTF-32 BE with a mark", QStringConverter::Utf32BE, "UTF-32", true, true },
        { "UTF-32 LE without", QStringConverter::Utf32LE, "UTF-32", false, true },
        { "UTF-32 BE without", QStringConverter::Utf32BE, "UTF-32", false, true },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // QStringEncoder writes no byte-order mark by default; WriteBom asks for one.
        QStringEncoder encoder(
            r.encoding, r.bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        const QByteArray bytes = encoder.encode(r.declaration ? document(r.declared) : body);
        CRSS_Feed f;
        ASSERT_EQ(f.ParseText(bytes), FeedOk);
        EXPECT_EQ(f.m_channel.texts[CRSS_Channel::Title], twin.m_channel.texts[CRSS_Channel::Title]);
        EXPECT_EQ(itemTitles(f), itemTitles(twin));
        // Written again, it is UTF-8 and says so.
        QByteArray out;
        // The wide source encoding is not carried into the output, and the titles must survive the
        // change.
        ASSERT_EQ(f.WriteRssBytes(&out, true), 1);
        CRSS_Feed back;
        ASSERT_EQ(back.ParseText(out), FeedOk);
        EXPECT_EQ(back.m_channel.texts[CRSS_Channel::Title], twin.m_channel.texts[CRSS_Channel::Title]);
    }
}

// "ADT" reads as the zone table's +0400 unless the feed's other dates are
// North American: then it is Atlantic Daylight, -0300.
TEST(RssRead, AdtFollowsTheFeedsOwnZones)
{
    struct Row
    {
        const char *what;
        const char *otherDate; // of the second headline
        int utcHour; // of "10:00:00 ADT"
    };
    // The ADT headline says 10:00. At +0400 that is 06:00 universal, at -0300 it is 13:00. An
    // empty second date or a European zone keeps the table's value, while AST, "edt" in small
    // letters or a numeric -0300 switches it.
    const Row rows[] = {
        { "alone", "", 6 },
        { "beside Atlantic Standard", "Mon, 14 Dec 2026 09:00:00 AST", 13 },
        { "beside Eastern Daylight", "Mon, 14 Dec 2026 09:00:00 edt", 13 },
        { "beside -0300", "Mon, 14 Dec 2026 09:00:00 -0300", 13 },
        { "beside a European zone", "Mon, 14 Dec 2026 09:00:00 CET", 6 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QByteArray text
            = QByteArray("<rss version=\"2.0\"><channel><title>Zones</title>"
                         "<item><title>A</title><pubDate>Tue, 15 Dec 2026 10:00:00 ADT</pubDate></item>"
                         "<item><title>B</title><pubDate>")
            + r.otherDate + "</pubDate></item></channel></rss>";
        CRSS_Feed f;
        ASSERT_EQ(f.ParseText(text), FeedOk);
        CRSS_Date date;
        // Parse alone reads ADT as +0400 and sees nothing of the other headlines, so a result of
        // 13:00 means ParseText has already changed the stored date text.
        ASSERT_TRUE(date.Parse(f.m_items[0]->texts[CRSS_Item::PubDate]));
        EXPECT_EQ(date.toDateTime().toUTC(), QDateTime(QDate(2026, 12, 15), QTime(r.utcHour, 0), Qt::UTC));
        // The neighbour's date is just evidence for the choice and must stay exactly as the feed
        // wrote it, "edt" included.
        EXPECT_EQ(f.m_items[1]->texts[CRSS_Item::PubDate], QString::fromLatin1(r.otherDate)) << "others stay";
    }
}
