// The headlines of a feed search: packed blocks read back, the summary,
// marks and removals of the page's copy, the RSS text (checked by xmllint
// and Python's xml.etree) and the data object with its shortcut formats,
// which a link that is no web address, or holds a line break, never gets.

#include "tests/support/GTestQt.h"

#include "desktop/search/headlines/SearchHeadlines.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"

#include <QFile>

#include <algorithm>

namespace {

// Author and receive time are the same for each headline made here, so two of them differ just by
// title, link and flags. Flags of 0 carry neither 0x100 nor 0x200, the two bits the marks tests
// switch.
CSearchHeadline headline(const QString &title, const QString &link, pf::u32 flags = 0)
{
    CSearchHeadline h;
    h.title() = title;
    h.link() = link;
    h.flags = flags;
    h.texts[CRSS_Item::Author] = QStringLiteral("ann");
    h.received.setDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6)));
    return h;
}

// A failed GetData and a successful one without bytes both come back as an empty array, so the
// tests read empty as "format not offered". The index goes into lindex: -1 asks for the data as a
// whole, 0 for the first file of FileContents.
QByteArray dataOf(pf::dnd::DataObject *data, const char *format, int index = -1)
{
    pf::dnd::FormatEtc f;
    f.cf = pf::dnd::registerFormat(QString::fromLatin1(format));
    f.lindex = index;
    QByteArray out;
    return pf::succeeded(data->GetData(f, &out)) ? out : QByteArray();
}

} // namespace

// Packs a headline, parses the block into a fresh object and compares the two. The location is no
// part of h: it goes to PackHeadline as a separate pointer and comes back in the parsed headline.
TEST(SearchHeadlines, ParsePacked_InvertsTheStoresBlock)
{
    CSearchHeadline h = headline(QStringLiteral("Title é"), QStringLiteral("http://x/a"), 0x302);
    h.texts[CRSS_Item::Guid] = QStringLiteral("g-1");
    const QString location = QStringLiteral("\\Feeds\\News");
    CSearchHeadline back;
    // ParsePacked's result is no success flag: this complete block with a location gives false,
    // and the complete one without a location gives true further down.
    EXPECT_FALSE(back.ParsePacked(h.PackHeadline(QStringLiteral("windows-1251"), &location)));
    // The expected value is a copy of h with the location added, since h itself never had one.
    // Flags, charset and time are checked separately afterwards, so the test does not rely on
    // Equals comparing them.
    EXPECT_TRUE(back.Equals([&] {
        CSearchHeadline want = h;
        want.location = location;
        return want;
    }()));
    EXPECT_EQ(back.flags, 0x302u);
    EXPECT_EQ(back.charset, QStringLiteral("windows-1251"));
    EXPECT_EQ(back.received.toDateTime(), h.received.toDateTime());

    // A block that ends right after the charset has no location.
    CSearchHeadline plain;
    EXPECT_TRUE(plain.ParsePacked(h.PackHeadline(QStringLiteral("utf-8"))));
    EXPECT_TRUE(plain.location.isEmpty());
    // Cut short anywhere: no crash, what is missing stays empty.
    const QByteArray block = h.PackHeadline(QStringLiteral("utf-8"), &location);
    // The cuts begin with an empty block (n = 0) and stay below the full size. ParsePacked's
    // result is ignored because it only tells about the location.
    for (qsizetype n = 0; n < block.size(); n += 7) {
        CSearchHeadline cut;
        cut.ParsePacked(QByteArrayView(block).first(n));
    }
}

TEST(SearchHeadlines, Summary_FromTheTitleOrTheDescriptionsFirstWords)
{
    struct Row
    {
        // A title wins and loses its tags; the description is used when the title is empty. With
        // the limit of 5, ten words become the first five plus "(...)". A description of two words
        // also gives up its last one, "two (...)", while a single word comes back bare.
        const char *title, *description, *want;
    } rows[] = {
        { "Plain title", "", "Plain title" },
        { "", "<p>one two three four five six seven eight nine ten</p>", "one two three four five (...)" },
        { "", "two words", "two (...)" },
        { "", "single", "single" },
        { "<b>bold</b> news", "", "bold news" },
    };
    for (const Row &r : rows) {
        CSearchHeadline h;
        h.title() = QString::fromUtf8(r.title);
        h.description() = QString::fromUtf8(r.description);
        EXPECT_EQ(h.GetSummary(5), QString::fromUtf8(r.want)) << r.description;
    }
}

TEST(SearchHeadlines, MarksAndRemovals_ChangeOnlyTheCopyAndSetModified)
{
    CSearchFeed feed;
    const CSearchHeadline a = headline(QStringLiteral("a"), QStringLiteral("http://x/a"));
    const CSearchHeadline b = headline(QStringLiteral("b"), QStringLiteral("http://x/b"), 0x100);
    // The feed becomes a, b, a: the duplicate is there for the removal below, and b arrives with
    // 0x100 already set. Loading sets loaded but does not count as a modification.
    feed.LoadPackedItems({ a.PackHeadline(QString()), b.PackHeadline(QString()), a.PackHeadline(QString()) });
    ASSERT_EQ(feed.items.size(), 3u);
    EXPECT_TRUE(feed.loaded);
    EXPECT_FALSE(feed.modified);
    // The result counts headlines that really changed: the two copies of a, not b, which was read
    // before. Repeating the call therefore gives 0.
    EXPECT_EQ(feed.SetReadAll(true), 2);
    EXPECT_TRUE(feed.modified);
    EXPECT_EQ(feed.SetReadAll(true), 0);
    // The feed's copies of a now carry the read mark while this a does not, and it is still found,
    // so the match does not depend on that mark.
    EXPECT_EQ(feed.RemoveItem(a), 0);
    ASSERT_EQ(feed.items.size(), 2u);
    // From a, b, a, dropping the first would leave b, a. Finding b at index 1 shows that the
    // search took the later duplicate.
    EXPECT_EQ(feed.items[1]->title(), QStringLiteral("b")) << "the last equal one goes";
    // -9 means nothing was removed, both for a headline the feed does not hold and for an index
    // past the two items left; 0 above meant success.
    EXPECT_EQ(feed.RemoveItem(headline(QStringLiteral("c"), QString())), -9);
    EXPECT_EQ(feed.RemoveItemAt(5), -9);
}

// The RSS text escapes hostile texts, writes flags only when set, and both
// xmllint and Python read every item back, characters beyond Latin-1 too.
TEST(SearchHeadlines, RssText_IsWellFormedAndReadsBackInPython)
{
    CSearchFeed feed;
    // Written raw, this title would close its own element early and open new ones, and the & in
    // the link would begin an entity reference.
    CSearchHeadline hostile = headline(
        QStringLiteral("</title><script>alert(1)</script> & <b>"), QStringLiteral("http://x/?a=1&b=2"), 0);
    // Holds a CDATA end, a comment start, both quote kinds, one letter inside Latin-1 and two
    // characters outside it, so each way of writing a character is used.
    hostile.description() = QStringLiteral("]]> <!-- \" ' é 漢字");
    CSearchHeadline marked = headline(QStringLiteral("marked"), QStringLiteral("http://x/m"), 0x300);
    feed.items.push_back(std::make_unique<CSearchHeadline>(hostile));
    feed.items.push_back(std::make_unique<CSearchHeadline>(marked));
    const QByteArray rss = feed.WriteRss();
    EXPECT_TRUE(rss.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<vr_rss"))
        << rss.left(60).toStdString();
    // The declared encoding is ISO-8859-1, so é must be the single byte E9. The other two cannot
    // be stored in it and become decimal references: U+6F22 is 28450 and U+5B57 is 23383.
    EXPECT_TRUE(rss.contains("\xE9 &#28450;&#23383;")) << "Latin-1 bytes, references beyond";
    // Two items but one element: the first has flags 0 and gets none, the second has 0x300,
    // written as eight hex digits.
    EXPECT_EQ(rss.count("<vr_itemflags>"), 1);
    EXPECT_TRUE(rss.contains("<vr_itemflags>0x00000300</vr_itemflags>"));

    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("headlines.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rss);
    // Closing flushes the buffered bytes; the tools below open the file by path and could
    // otherwise read a shortened text.
    file.close();
    QByteArray out, err;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &out, &err), 0)
        << err.toStdString();
    // The raw literal passes \n on to Python as an escape. Each item becomes title|description,
    // and writing UTF-8 through stdout.buffer keeps the output independent of the locale's
    // encoding. "or ''" turns a missing description into an empty one.
    const char script[] = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == 'vr_rss' and root.get('version') == '1.0'
items = root.findall('item')
sys.stdout.buffer.write('\n'.join(i.findtext('title') + '|' + (i.findtext('description') or '') for i in items).encode('utf-8'))
)";
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromLatin1(script), path }, &out, &err),
        0)
        << err.toStdString();
    // Compared with the unescaped originals, so each text must have been escaped exactly once. The
    // second headline has no description and ends at the bar.
    EXPECT_EQ(QString::fromUtf8(out),
        hostile.title() + QLatin1Char('|') + hostile.description() + QStringLiteral("\nmarked|"));
}

TEST(SearchHeadlines, DataObject_OffersTheShortcutOfAWebLinkOnly)
{
    struct Row
    {
        // The guid stands in when the link is empty, and the scheme is matched without regard to
        // case. In the last row the CR LF would begin a second URL line in the shortcut text, so
        // even an http link gets no shortcut.
        const char *link, *guid;
        bool shortcut;
    } rows[] = {
        { "http://example.org/story", "", true },
        { "https://example.org/s", "", true },
        { "ftp://example.org/f", "", true },
        { "", "HTTP://example.org/guid", true },
        { "", "urn:uuid:1", false },
        { "javascript:alert(1)", "", false },
        { "file:///etc/passwd", "", false },
        { "%HOME%/secret", "", false },
        { "http://example.org/a\r\nURL=file:///etc/passwd", "", false },
    };
    for (const Row &r : rows) {
        // The title holds characters that a Windows file name cannot contain; they matter for the
        // name checked in the descriptor.
        CSearchHeadline h = headline(QStringLiteral("A \"story\": yes/no?"), QString::fromUtf8(r.link));
        h.texts[CRSS_Item::Guid] = QString::fromUtf8(r.guid);
        pf::dnd::DataObject *data = headlines::makeDataObject({ &h });
        data->AddRef();
        // This format is present on every row, so an empty answer below means that the shortcut
        // was withheld, not that the object is empty.
        EXPECT_FALSE(dataOf(data, "VrLink:HeadlinesFormat").isEmpty()) << r.link;
        const QByteArray contents = dataOf(data, "FileContents", 0);
        const QByteArray descriptor = dataOf(data, "FileGroupDescriptor");
        if (r.shortcut) {
            const QString link = QString::fromUtf8(*r.link ? r.link : r.guid);
            // Checked against the shared function and then against the spelled-out text, so a
            // change inside that function cannot pass unnoticed.
            EXPECT_EQ(contents, pf::dnd::internetShortcutFileText(link)) << r.link;
            EXPECT_EQ(contents,
                "[DEFAULT]\r\nBASEURL=" + link.toUtf8() + "\r\n[InternetShortcut]\r\nURL=" + link.toUtf8()
                    + "\r\n");
            // The ANSI descriptor is a 4-byte count and one 332-byte entry, 336 in all. The name
            // is that entry's last 260 bytes and so starts at 336 - 260 = 76.
            ASSERT_EQ(descriptor.size(), 336) << r.link;
            // Building the array from a plain pointer stops at the first zero byte and drops the
            // padding. Quotes, colon, slash and question mark each became one space, with none
            // merged.
            EXPECT_EQ(QByteArray(descriptor.constData() + 76), QByteArray("A  story   yes no .url"));
        } else {
            EXPECT_TRUE(contents.isEmpty()) << r.link;
            EXPECT_TRUE(descriptor.isEmpty()) << r.link;
        }
        data->Release();
    }
}

TEST(SearchHeadlineCommands, SelectCommands_PickByState)
{
    struct Row
    {
        // 0x100 decides read and 0x200 important. The low part is not tested bit by bit: 0x205
        // contains 0x001 and is still not old, and neither is it new.
        pf::u32 flags;
        bool all, fresh, old, read, unread, important, unimportant;
    } rows[] = {
        { 0x002, true, true, false, false, true, false, true },
        { 0x001, true, false, true, false, true, false, true },
        { 0x100, true, false, false, true, false, false, true },
        { 0x302, true, true, false, true, false, true, false },
        { 0x205, true, false, false, false, true, true, false },
    };
    for (const Row &r : rows) {
        CSearchHeadline h;
        h.flags = r.flags;
        // The order must follow the command ids from SelectAll to SelectUnimportant, because the
        // loop uses the distance from SelectAll as index.
        const bool want[] = { r.all, r.fresh, r.old, r.read, r.unread, r.important, r.unimportant };
        for (unsigned c = headlinecmd::SelectAll; c <= headlinecmd::SelectUnimportant; ++c)
            EXPECT_EQ(headlines::selectedBy(c, h), want[c - headlinecmd::SelectAll]) << r.flags << " " << c;
        EXPECT_FALSE(headlines::selectedBy(headlinecmd::InvertSelection, h));
    }
    // The image depends on both marks together: importance moves a read headline from 1 to 5 but
    // an unread one from 2 to 4.
    EXPECT_EQ(headlines::stateImage(headline({}, {}, 0x300)), 5);
    EXPECT_EQ(headlines::stateImage(headline({}, {}, 0x100)), 1);
    EXPECT_EQ(headlines::stateImage(headline({}, {}, 0x200)), 4);
    EXPECT_EQ(headlines::stateImage(headline({}, {}, 0)), 2);
}

// Items that would change nothing are left out; single-link ones grey for
// several headlines.
TEST(SearchHeadlineCommands, Menu_LeavesOutWhatChangesNothing)
{
    // Keeps top-level commands alone: entries with id 0 and those nested deeper are skipped, so
    // the lists compared below do not depend on them.
    auto ids = [](const std::vector<headlines::MenuItem> &menu) {
        std::vector<unsigned> out;
        for (const auto &item : menu)
            if (item.id && item.depth == 0)
                out.push_back(item.id);
        return out;
    };
    auto has = [&](const std::vector<headlines::MenuItem> &menu, unsigned id) {
        const auto list = ids(menu);
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    const CSearchHeadline readImportant = headline({}, {}, 0x300);
    const CSearchHeadline plain = headline({}, {}, 0);
    auto one = headlines::headlineMenu({ &readImportant }, true);
    EXPECT_FALSE(has(one, headlinecmd::MarkImportant));
    EXPECT_TRUE(has(one, headlinecmd::UnmarkImportant));
    EXPECT_FALSE(has(one, headlinecmd::MarkRead));
    EXPECT_TRUE(has(one, headlinecmd::MarkUnread));
    // One headline has both marks and the other none, so each of the four commands would change
    // one of them and all stay in the menu.
    auto mixed = headlines::headlineMenu({ &readImportant, &plain }, true);
    for (unsigned id : { headlinecmd::MarkImportant, headlinecmd::UnmarkImportant, headlinecmd::MarkRead,
             headlinecmd::MarkUnread })
        EXPECT_TRUE(has(mixed, id)) << id;
    for (const auto &item : mixed) {
        if (item.id == headlinecmd::CopyLink || item.id == headlinecmd::AddAsFolder
            || item.id == headlinecmd::AddAsSection) {
            EXPECT_TRUE(item.greyed) << item.id;
        }
    }
    // With no headline chosen, exactly these three remain at the top level, in this order.
    EXPECT_EQ(ids(headlines::headlineMenu({}, false)),
        (std::vector<unsigned> {
            headlinecmd::MarkAllRead, headlinecmd::MarkAllUnread, headlinecmd::SendLinks }));
}

TEST(SearchHeadlineCommands, Marks_ChangeTheChosenOrAllAndSayWhetherAnythingChanged)
{
    CSearchFeed feed;
    feed.items.push_back(std::make_unique<CSearchHeadline>(headline(QStringLiteral("a"), {}, 0)));
    feed.items.push_back(std::make_unique<CSearchHeadline>(headline(QStringLiteral("b"), {}, 0x100)));
    // The pointer stays good throughout, since the feed holds each headline in its own allocation
    // and nothing is removed here.
    CSearchHeadline *a = feed.items[0].get();
    EXPECT_TRUE(headlines::runMark(headlinecmd::MarkImportant, feed, { a }));
    EXPECT_EQ(a->flags, 0x200u);
    EXPECT_TRUE(feed.modified);
    // Cleared by hand so that the repeated mark can show both effects of changing nothing: a false
    // result and an untouched flag.
    feed.modified = false;
    EXPECT_FALSE(headlines::runMark(headlinecmd::MarkImportant, feed, { a }));
    EXPECT_FALSE(feed.modified);
    // The empty selection does not matter to this command, which walks the whole feed. Only a
    // changes, 0x200 to 0x300, and one change is enough for true.
    EXPECT_TRUE(headlines::runMark(headlinecmd::MarkAllRead, feed, {}));
    EXPECT_EQ(a->flags, 0x300u);
    EXPECT_TRUE(headlines::runMark(headlinecmd::MarkUnread, feed, { feed.items[1].get() }));
    EXPECT_EQ(feed.items[1]->flags, 0u);
}
