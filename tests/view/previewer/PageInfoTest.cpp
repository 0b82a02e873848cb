// What the page-information dialog lists, from a snapshot fixture of a page:
// the General texts and META rows, the links (named by alt text, stylesheets
// resolved by URL rules), the forms and fields (password masked), the
// media; sorting by header clicks; the dialog's place brought on screen;
// Save As of a media item from a local server.

#include "view/previewer/PageInfo.h"
#include "tests/support/LocalHttpServer.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace page_info;

namespace {

// Checks the functions that turn a page snapshot into the dialog's rows, and those that sort rows,
// store list settings, place the window and save a media item. Most list tests begin with
// fixture(), which parses this JSON into a fresh PageSnapshot, and compare what the collect
// functions build from it. Cases the JSON does not hold are put together by hand from the snapshot
// structs. Expected rows depend on the order, the indexes and the empty fields here, so a change
// to this text must be carried into the tests that read it.
const char *const kFixture = R"({
 "url": "http://127.0.0.1:8000/dir/page.htm", "title": "Fixture", "charset": "windows-1252",
 "lastModified": "12/01/2026 10:00:00",
 "meta": [ {"httpEquiv": "Content-Type", "content": "text/html; charset=windows-1252"},
           {"name": "description", "content": "\r\nfirst line\r\nsecond"},
           {"name": "", "httpEquiv": ""} ],
 "links": [ {"index": 4, "kind": "link", "href": "http://127.0.0.1:8000/dir/s.css", "rawHref": "s.css", "rel": "stylesheet"},
            {"index": 5, "kind": "link", "href": "http://127.0.0.1:8000/favicon.png", "rawHref": "/favicon.png", "rel": "icon", "type": "image/x-icon"},
            {"index": 9, "kind": "a", "href": "http://127.0.0.1:8000/dir/a%20b.htm", "rawHref": "a%20b.htm", "text": "Second page"},
            {"index": 11, "kind": "a", "href": "http://127.0.0.1:8000/dir/logo.htm", "rawHref": "logo.htm", "text": "", "alt": "Logo"},
            {"index": 14, "kind": "area", "href": "http://127.0.0.1:8000/map.htm", "alt": "Map"} ],
 "forms": [ {"index": 0, "name": "login", "method": "post", "action": "http://127.0.0.1:8000/login",
             "fields": [ {"index": 20, "tag": "input", "type": "text", "name": "user", "value": "ann"},
                         {"index": 21, "tag": "input", "type": "password", "name": "pass", "value": "s3cret"},
                         {"index": 22, "tag": "select", "type": "select-multiple", "name": "colours",
                          "options": ["red", "green"], "selectedIndex": 1, "multiple": true} ] } ],
 "media": [ {"index": 30, "kind": "img", "src": "http://127.0.0.1:8000/dir/p%20q.png", "width": 120, "height": 90, "alt": "Picture",
             "title": "A picture", "fileSize": 1234567},
            {"index": 31, "kind": "embed", "src": "http://127.0.0.1:8000/dir/sound.wav", "type": "audio/wav", "width": 0, "height": 0} ]
})";

// EXPECT is used because a gtest ASSERT cannot leave a function that returns a value; on a parse
// failure the test is marked failed but goes on with whatever was read.
pf::web::PageSnapshot fixture()
{
    pf::web::PageSnapshot s;
    EXPECT_TRUE(pf::web::readSnapshot(kFixture, &s));
    return s;
}

TEST(PageInfoLists, GeneralTakesTheTypeFromTheMetaContentType)
{
    const General g = collectGeneral(fixture());
    EXPECT_EQ(g.title, QStringLiteral("Fixture"));
    // The type is the part of the META content before the ';': "text/html; charset=windows-1252"
    // gives "text/html".
    EXPECT_EQ(g.type, QStringLiteral("text/html"));
    EXPECT_EQ(g.charset, QStringLiteral("windows-1252"));
    ASSERT_EQ(g.meta.size(), 2) << "a META without name and http-equiv is skipped";
    // This META has no name, so its http-equiv is shown in the name's place.
    EXPECT_EQ(g.meta[0].name, QStringLiteral("Content-Type"));
    // The leading line break is dropped and the inner one becomes a single space.
    EXPECT_EQ(g.meta[1].content, QStringLiteral("first line second"));
    pf::web::PageSnapshot plain;
    plain.meta.append({ QString(), QStringLiteral("content-type"), QStringLiteral("text/plain") });
    EXPECT_EQ(collectGeneral(plain).type, QStringLiteral("text/html")) << "no ';' and no quote: the default";
}

TEST(PageInfoLists, LinksListEachKindWithItsNameAndAddress)
{
    const QList<LinkRow> links = collectLinks(fixture());
    struct Expected
    {
        const char *name, *address, *type;
    };
    // Rows keep the snapshot's order. For a link element the rel decides the outcome: "stylesheet"
    // gives its own type, while "icon" is named Icon but typed Related Link. The fourth anchor has
    // an empty text, so its alt, "Logo", becomes the name.
    const Expected expected[] = {
        { "Stylesheet", "http://127.0.0.1:8000/dir/s.css", "Stylesheet" },
        { "Icon", "http://127.0.0.1:8000/favicon.png", "Related Link" },
        { "Second page", "http://127.0.0.1:8000/dir/a%20b.htm", "Anchor" },
        { "Logo", "http://127.0.0.1:8000/dir/logo.htm", "Anchor" },
        { "Map", "http://127.0.0.1:8000/map.htm", "Area" },
    };
    // The count is asserted because the loop indexes expected[] with the row number.
    ASSERT_EQ(links.size(), int(std::size(expected)));
    for (int i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].name, QString::fromUtf8(expected[i].name)) << i;
        EXPECT_EQ(links[i].address, QString::fromUtf8(expected[i].address)) << i;
        EXPECT_EQ(links[i].type, QString::fromUtf8(expected[i].type)) << i;
    }
    // The row keeps the escaped address, as the expected list above shows with "a%20b.htm"; only
    // the form meant for reading has the space.
    EXPECT_EQ(displayAddress(links[2].address), QStringLiteral("http://127.0.0.1:8000/dir/a b.htm"));
}

// A link is known by its title, then its text; an anchor then by its name
// attribute, then by its picture's alternative text.
TEST(PageInfoLists, ALinksNameIsItsTitleThenTextThenNameThenAlt)
{
    // The four anchor cases take away the strongest remaining source one at a time, so each shows
    // the next in line. The two link cases show that a title wins over the name taken from rel,
    // and that rel supplies the name when the title is empty.
    struct Case
    {
        const char *kind, *title, *text, *nameAttribute, *alt, *rel, *expected;
    } cases[] = { { "a", "Titled", "text", "named", "alt", "", "Titled" },
        { "a", "", "text", "named", "alt", "", "text" }, { "a", "", "", "named", "alt", "", "named" },
        { "a", "", "", "", "alt", "", "alt" }, { "link", "Print", "", "", "", "stylesheet", "Print" },
        { "link", "", "", "", "", "icon", "Icon" } };
    // All cases go into one page, so row i has to answer for case i and the row count must match
    // before comparing.
    pf::web::PageSnapshot page;
    for (const Case &c : cases) {
        pf::web::SnapshotLink l;
        l.kind = QString::fromLatin1(c.kind);
        l.href = QStringLiteral("http://127.0.0.1:8000/x");
        l.title = QString::fromLatin1(c.title);
        l.text = QString::fromLatin1(c.text);
        l.nameAttribute = QString::fromLatin1(c.nameAttribute);
        l.alt = QString::fromLatin1(c.alt);
        l.rel = QString::fromLatin1(c.rel);
        page.links.append(l);
    }
    const QList<LinkRow> rows = collectLinks(page);
    ASSERT_EQ(rows.size(), int(std::size(cases)));
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].name, QString::fromLatin1(cases[i].expected)) << i;
}

TEST(PageInfoLists, FieldsMaskPasswordsAndShowTheSelectedOption)
{
    const pf::web::PageSnapshot s = fixture();
    ASSERT_EQ(collectForms(s).size(), 1);
    EXPECT_EQ(collectForms(s)[0].method, QStringLiteral("post"));
    const QList<FieldRow> fields = collectFields(s.forms[0]);
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0].value, QStringLiteral("ann"));
    // The mask is one fixed text: the six characters here and the single character in the odd form
    // below give the same value, so the length is not shown either.
    EXPECT_EQ(fields[1].value, QString::fromLatin1(kMaskedValue));
    EXPECT_FALSE(fields[1].value.contains(QLatin1String("s3cret")));
    EXPECT_EQ(fields[2].type, QStringLiteral("select-multiple"));
    // The value comes from the options: selectedIndex 1 in { red, green } is "green".
    EXPECT_EQ(fields[2].value, QStringLiteral("green"));
    // A snapshot that calls a list a password (the fuzzer's find) still masks it.
    pf::web::SnapshotForm odd;
    // The field is tagged as a select and has no options; the password type must win over the tag,
    // or "p" could show through.
    pf::web::SnapshotField field;
    field.tag = QStringLiteral("select");
    field.type = QStringLiteral("password");
    field.value = QStringLiteral("p");
    odd.fields.append(field);
    EXPECT_EQ(collectFields(odd).first().value, QString::fromLatin1(kMaskedValue));
}

TEST(PageInfoLists, MediaHoldImagesEmbedsAndIconsInDocumentOrder)
{
    const QList<MediaRow> media = collectMedia(fixture());
    // Two rows come from the media array and one from the links: the icon link has index 5 and so
    // stands before the image at 30 and the embed at 31. The stylesheet link is not listed.
    ASSERT_EQ(media.size(), 3);
    EXPECT_EQ(media[0].type, QStringLiteral("Icon"));
    EXPECT_EQ(media[1].type, QStringLiteral("Image"));
    EXPECT_EQ(media[1].imageSize(), QStringLiteral("120 x 90"));
    EXPECT_EQ(media[1].title, QStringLiteral("A picture"));
    EXPECT_EQ(media[1].fileSize, 1234567);
    EXPECT_EQ(media[2].type, QStringLiteral("Embed"));
    EXPECT_EQ(media[2].typeAttribute, QStringLiteral("audio/wav"));
    EXPECT_TRUE(media[2].imageSize().isEmpty()) << "only images have an image size";
    // -1 stands for an unknown size, which wholeNumber() turns into an empty text.
    EXPECT_EQ(media[2].fileSize, -1) << "only images have a file size";
}

TEST(PageInfoLists, FileSizesAreWholeNumbersGroupedByTheLocale)
{
    // A default-constructed QLocale takes the current default, which is kept here to be put back.
    // The default holds for the whole process, so later tests would otherwise inherit the German
    // grouping. The checks are EXPECTs so that a failure still reaches the restore.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(wholeNumber(123456), QStringLiteral("123,456"));
    EXPECT_EQ(wholeNumber(0), QStringLiteral("0"));
    EXPECT_TRUE(wholeNumber(-1).isEmpty()) << "unknown";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(wholeNumber(1234567), QStringLiteral("1.234.567"));
    QLocale::setDefault(before);
}

TEST(PageInfoLists, PicturesArePreviewedByTheirTypeOrKind)
{
    const QList<MediaRow> media = collectMedia(fixture());
    ASSERT_EQ(media.size(), 3);
    EXPECT_TRUE(previewsAsImage(media[0])) << "an icon link of type image/x-icon";
    EXPECT_TRUE(previewsAsImage(media[1])) << "an image without a type";
    EXPECT_FALSE(previewsAsImage(media[2])) << "an embed of type audio/wav";
    // The row says Icon but has no type attribute, which is not enough for a preview; adding an
    // image type turns the answer round, and upper case does not matter.
    MediaRow bare;
    bare.type = QStringLiteral("Icon");
    EXPECT_FALSE(previewsAsImage(bare)) << "a kind that names no picture, no type";
    bare.typeAttribute = QStringLiteral("IMAGE/PNG");
    EXPECT_TRUE(previewsAsImage(bare));
}

TEST(PageInfoLists, StoredListSettingsReadInOrderUpToTheFirstMissing)
{
    // Four values come out in a fixed order: column count, widths, sort column, descending flag.
    // The cases below rely on that order when they keep only the first few.
    const QList<QPair<QString, QByteArray>> written
        = writeListSettings(QStringLiteral("Fields"), { 40, 120, 80, 200 }, SortState { 2, true });
    ASSERT_EQ(written.size(), 4);
    // Names are the list's prefix plus a suffix, and numbers are four bytes with the lowest first.
    // The explicit length is needed because the literal holds zero bytes, at which a plain string
    // would end.
    EXPECT_EQ(written[0], qMakePair(QStringLiteral("FieldsColumnsCount"), QByteArray("\x04\0\0\0", 4)));
    // Four widths of four bytes each make 16 bytes: 40 is 0x28, 120 is 0x78, 80 is 0x50 and 200 is
    // 0xC8.
    EXPECT_EQ(written[1].second, QByteArray("\x28\0\0\0\x78\0\0\0\x50\0\0\0\xC8\0\0\0", 16));
    // This and the next name are matched letter by letter when reading, so their exact spelling is
    // part of the stored format.
    EXPECT_EQ(written[2], qMakePair(QStringLiteral("FieldsSortIndex"), QByteArray("\x02\0\0\0", 4)));
    EXPECT_EQ(written[3], qMakePair(QStringLiteral("FieldsSortDescanding"), QByteArray("\x01\0\0\0", 4)));

    struct Case
    {
        const char *name;
        int keep; // values kept of the written four, in order
        QByteArray countBytes; // replaces the count when not empty
        int columns;
        QList<int> widths;
        int sortColumn;
        bool descending;
    };
    const SortState defaults { 0, false };
    // Reading stops at the first gap: with two values kept the widths are used, but the sort falls
    // back to column 0 ascending. The count guards all the rest, so asking for 5 columns when 4
    // are stored, or finding a count of one byte, discards the widths and sort even though they
    // are present.
    const Case cases[] = {
        { "all four", 4, {}, 4, { 40, 120, 80, 200 }, 2, true },
        { "no descending flag", 3, {}, 4, { 40, 120, 80, 200 }, 2, false },
        { "no sort column", 2, {}, 4, { 40, 120, 80, 200 }, 0, false },
        { "count only", 1, {}, 4, {}, 0, false },
        { "nothing", 0, {}, 4, {}, 0, false },
        { "another column count", 4, {}, 5, {}, 0, false },
        { "a short count", 4, QByteArray("\x04", 1), 4, {}, 0, false },
    };
    for (const Case &c : cases) {
        QHash<QString, QByteArray> stored;
        for (int i = 0; i < c.keep; ++i)
            stored.insert(written[i].first, written[i].second);
        // insert() replaces the value already stored under that name, so the other three remain
        // valid and only the count is bad.
        if (!c.countBytes.isEmpty())
            stored.insert(QStringLiteral("FieldsColumnsCount"), c.countBytes);
        // A missing name gives an empty QByteArray from QHash::value(), and that is how the reader
        // learns of the gap.
        const ListSettings read
            = readListSettings([&stored](const QString &name) { return stored.value(name); },
                QStringLiteral("Fields"), c.columns, defaults);
        EXPECT_EQ(read.widths, c.widths) << c.name;
        EXPECT_EQ(read.sort.column, c.sortColumn) << c.name;
        EXPECT_EQ(read.sort.descending, c.descending) << c.name;
    }
    // Widths all 0 leave the default shares.
    QHash<QString, QByteArray> zero { { QStringLiteral("ColumnsCount"), QByteArray("\x02\0\0\0", 4) },
        { QStringLiteral("ColumnsWidth"), QByteArray(8, '\0') } };
    // The prefix is empty here, so the names are the bare suffixes. The count of 2 matches and
    // eight bytes hold two widths, which leaves the zeros as the only reason for an empty result.
    EXPECT_TRUE(readListSettings([&zero](const QString &n) { return zero.value(n); }, QString(), 2, defaults)
                    .widths.isEmpty());
}

TEST(PageInfoLists, ThreeClicksSortAscendingDescendingAscending)
{
    QList<LinkRow> links = collectLinks(fixture());
    SortState state;
    std::vector<std::pair<QString, bool>> seen;
    for (int click = 0; click < 3; ++click) {
        // clickColumn() changes only the state; the rows move when sortRows() is called with it.
        // The rows are sorted in place, so each round starts from the order the last one left.
        clickColumn(&state, 1);
        sortRows(&links, state);
        seen.emplace_back(links.first().name, state.descending);
    }
    // Of the five names Icon comes first in the alphabet and Stylesheet last, so the first row
    // alone tells the direction.
    EXPECT_EQ(seen[0], std::make_pair(QStringLiteral("Icon"), false));
    EXPECT_EQ(seen[1], std::make_pair(QStringLiteral("Stylesheet"), true));
    EXPECT_EQ(seen[2], std::make_pair(QStringLiteral("Icon"), false));
    clickColumn(&state, 3);
    EXPECT_FALSE(state.descending) << "another column starts ascending";
    sortRows(&links, state);
    // Column 3 is the type, where Anchor comes before Area, Related Link and Stylesheet.
    EXPECT_EQ(links.first().type, QStringLiteral("Anchor"));
    // "No." sorts by document order as numbers.
    clickColumn(&state, 0);
    sortRows(&links, state);
    // The indexes are 4, 5, 9, 11 and 14. Compared as text, 11 would come first.
    EXPECT_EQ(links.first().index, 4);
}

TEST(PageInfoPlace, SavedPlacesComeBackOnTheWorkArea)
{
    const QRect work(0, 0, 1280, 900);
    struct Case
    {
        QRect saved, expected;
    };
    // A place is moved by as little as needed and shrunk only when it is larger than the work
    // area. The third case sticks out on the right and below, so it moves to x = 1280 - 500 = 780
    // and y = 900 - 500 = 400 with its size kept. The last is too large both ways and is cut to
    // 1280 x 900 at the origin.
    const Case cases[] = {
        { QRect(100, 100, 500, 500), QRect(100, 100, 500, 500) },
        { QRect(-900, -700, 500, 500), QRect(0, 0, 500, 500) },
        { QRect(1200, 800, 500, 500), QRect(780, 400, 500, 500) },
        { QRect(-10, -10, 2000, 1000), QRect(0, 0, 1280, 900) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitToWorkArea(c.saved, work), c.expected);
    // Pages run from 0 to 3, and a number outside that range goes to the nearer end.
    EXPECT_EQ(clampPage(7), 3);
    EXPECT_EQ(clampPage(-3), 0);
    EXPECT_EQ(clampPage(2), 2);
}

TEST(PageInfoSaveAs, A200IsSavedByteExactAnErrorLeavesNoFile)
{
    // The bytes step by 7 and wrap at 256, so 3000 of them pass through every byte value, zeros
    // and line breaks included. A save that treated the data as text or stopped at a zero would
    // differ from the source.
    QByteArray wav("RIFF");
    for (int i = 0; i < 3000; ++i)
        wav.append(char(i * 7));
    LocalHttpServer server([&](const LocalHttpRequest &r) {
        if (r.path == "/dir/sound.wav")
            return LocalHttpServer::answer(200, wav, "audio/wav");
        return LocalHttpServer::answer(404, "<html>missing</html>");
    });
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("sound.wav"));
    const QString source = dir.filePath(QStringLiteral("expected.wav"));
    QFile expected(source);
    ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
    expected.write(wav);
    // Closing writes out what QFile still buffers; cmp runs as another process and reads the file
    // from disk.
    expected.close();
    QString error;
    ASSERT_EQ(SaveMedia(QString::fromUtf8(server.url("/dir/sound.wav")), good, &error), 0)
        << error.toStdString();
    // cmp exits with 0 only when both files are identical byte for byte.
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), { good, source }), 0);

    const QString missing = dir.filePath(QStringLiteral("missing.wav"));
    // The server answers this path with 404 and an HTML body. That must count as a failure,
    // although there is a body that could be written.
    EXPECT_NE(SaveMedia(QString::fromUtf8(server.url("/dir/gone.wav")), missing, &error), 0);
    EXPECT_FALSE(QFile::exists(missing)) << "no error page and no partial file";
    EXPECT_FALSE(error.isEmpty());
    // A failed save over an existing file keeps the old file.
    EXPECT_NE(SaveMedia(QString::fromUtf8(server.url("/dir/gone.wav")), good, &error), 0);
    // The expected file serves again: equal bytes show that the failed save neither emptied nor
    // replaced the good one.
    EXPECT_EQ(QProcess::execute(QStringLiteral("cmp"), { good, source }), 0);
}

} // namespace
