// RSS and OPML of a small desktop, read back by xmllint, python3-feedparser
// and Python's xml.etree, and the library XML of the same tree.

#include "tests/desktop/content/ContentTestSupport.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/exchange/ExpImpTemplate.h"
#include "desktop/exchange/ExportWriters.h"
#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/LibraryFile.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestDesktopServices.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs a tool to its end and returns its exit code. A tool that cannot be started, or is still
// running after 60 seconds, gives -1 and leaves out as it was, so a missing xmllint or python3
// fails the caller's comparison with 0.
int run(const QString &program, const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    // The arguments go over as a list with no shell between, so a script with quotes and line
    // breaks arrives unchanged.
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    // Standard error is appended because xmllint's complaints and Python's assertion texts land
    // there; the tests print out when the exit code is wrong.
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

// Holds one cabinet, one drawer and two sections, Site with a web address and Folder with a
// directory, plus an export template whose tree is built from them. Each test chooses nodes in
// that tree and then calls a writer or builder on the template.
class FeedExport : public contenttest::ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        cabinets = new CZRO_CabinetManager(vrtest::unpromptedServices());
        auto *cab = new CZRO_Cabinet(cabinets);
        cab->SetName(QStringLiteral("Work"), true);
        auto *dr = new CZRO_Drawer(cab);
        dr->SetName(QStringLiteral("News"), true);
        web = new CZRO_Section(dr);
        web->SetName(QStringLiteral("Site"), true);
        // The address holds an ampersand on purpose: it must be escaped in the files and come back
        // plain from the parsers.
        web->SetWebLink(QStringLiteral("http://127.0.0.1/a?x=1&y=2"), QString(), QString(), CGuid(), true);
        web->setComment(QStringLiteral("Notes & more"));
        folder = new CZRO_Section(dr);
        folder->SetName(QStringLiteral("Folder"), true);
        // Folder points at a directory and has no web address, so the feeds must leave it out even
        // when it is checked.
        folder->ShareText(QDir::tempPath(), 0, QString(), QString(), CGuid());
        for (CZRO_BaseObject *o : { (CZRO_BaseObject *)cab, (CZRO_BaseObject *)dr, (CZRO_BaseObject *)web,
                 (CZRO_BaseObject *)folder })
            o->setObjectGuid(CGuid(1));
        tmpl.AttachToManager(nullptr);
        // Children appear in the order they were created, which the tests rely on: childAt(0)
        // three times from the root is Site, and childAt(1) at the last step is Folder. A failure
        // here skips the test body, though TearDown still runs.
        ASSERT_TRUE(tmpl.BuildTreeFromDesktop(cabinets));
        tmpl.rssTexts[0] = QStringLiteral("Channel");
        tmpl.rssTexts[1] = QStringLiteral("http://127.0.0.1/");
        tmpl.rssTexts[2] = QStringLiteral("Links");
    }
    void TearDown() override
    {
        // The manager was made after the base set-up, so it goes before the base is torn down.
        CZRO_BaseObject::deleteOwned(cabinets);
        ContentTest::TearDown();
    }
    // Checks every leaf from the root down. A test that changes the desktop and builds the tree
    // again calls this after the rebuild, since the new tree needs its own choices.
    void checkAll() { tmpl.root()->SetChecked(true, CExpImpNode::AllLeaves, false); }

    CZRO_CabinetManager *cabinets = nullptr;
    CZRO_Section *web = nullptr;
    CZRO_Section *folder = nullptr;
    CExportTemplate tmpl;
    // The directory and all files written into it are removed with the fixture.
    QTemporaryDir dir;
};

} // namespace

TEST_F(FeedExport, RssReadsBackInFeedparser)
{
    checkAll();
    const QString path = dir.filePath(QStringLiteral("f.xml"));
    ASSERT_TRUE(WriteRssFile(tmpl, path, nullptr));
    QString out;
    // With --noout xmllint prints only its complaints, so out stays useful as the failure message.
    EXPECT_EQ(run(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &out), 0)
        << out.toStdString();
    // feedparser sets bozo when the XML is not well formed, though it may still return entries, so
    // that is tested first. Two sections are checked but one entry is expected, because Folder has
    // no web address. The link must come back with a plain ampersand.
    const QString script = QStringLiteral(R"(
import sys, feedparser
f = feedparser.parse(sys.argv[1])
assert not f.bozo, f.bozo_exception
assert f.feed.title == 'Channel' and f.feed.generator == 'Velunor Desktop'
assert 'language' not in f.feed
assert len(f.entries) == 1, f.entries
e = f.entries[0]
assert e.title == 'Site' and e.link == 'http://127.0.0.1/a?x=1&y=2', (e.title, e.link)
assert e.description == 'Notes & more', e.description
assert e.published_parsed is not None
print('ok')
)");
    // After -c the script text is not counted as an argument, so path is sys.argv[1].
    EXPECT_EQ(run(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path }, &out), 0)
        << out.toStdString();
}

TEST_F(FeedExport, OpmlOutlinesAndTheEmptyCase)
{
    checkAll();
    const QString path = dir.filePath(QStringLiteral("f.opml"));
    ASSERT_TRUE(WriteOpmlFile(tmpl, path, nullptr));
    QString out;
    EXPECT_EQ(run(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &out), 0)
        << out.toStdString();
    // The raw bytes are searched for the escaped ampersand because a parser would undo the escape
    // before it could be seen. The outlines nest as cabinet, drawer, section; a None for xmlUrl
    // means the attribute is absent, not empty.
    const QString script = QStringLiteral(R"(
import sys, xml.etree.ElementTree as ET
raw = open(sys.argv[1], 'rb').read()
assert b'x=1&amp;y=2' in raw
body = ET.parse(sys.argv[1]).getroot().find('body')
cab = body.findall('outline')
assert [c.get('title') for c in cab] == ['Work']
links = cab[0].find('outline').findall('outline')
assert [(l.get('title'), l.get('htmlUrl'), l.get('xmlUrl')) for l in links] == [('Site', 'http://127.0.0.1/a?x=1&y=2', None)], links
print('ok')
)");
    EXPECT_EQ(run(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path }, &out), 0)
        << out.toStdString();

    // Nothing checked: an empty body and a channel without items.
    tmpl.root()->ClearChecked();
    EXPECT_TRUE(BuildOpmlText(tmpl, nullptr).contains(QStringLiteral("<body/>")));
    // The search text has no closing bracket, so an item with attributes would be found too.
    EXPECT_FALSE(BuildRssText(tmpl, QDateTime::currentDateTime(), nullptr).contains(QStringLiteral("<item")));
}

TEST_F(FeedExport, RssDateIsRfc822InEnglish)
{
    // One-digit hour, minute and second show the zero padding: 9:5:7 must become 09:05:07. The
    // time is in UTC, hence +0000, and the day and month names must be English whatever the
    // locale.
    const QDateTime when(QDate(2026, 12, 18), QTime(9, 5, 7), Qt::UTC);
    EXPECT_EQ(Rfc822Date(when), QStringLiteral("Fri, 18 Dec 2026 09:05:07 +0000"));
}

TEST_F(FeedExport, LibraryXmlAndFileRoundTrip)
{
    // Only the web section checked: one BOOK, one CHAPTER, one PAGE.
    web->SetDisplaySetting(2, 0x00FF00);
    // Checking the leaf alone is enough to bring its cabinet and drawer into the output, which the
    // three counts of 1 below confirm.
    tmpl.root()->childAt(0)->childAt(0)->childAt(0)->SetChecked(true, CExpImpNode::AllLeaves, false);
    int books = 0, chapters = 0, pages = 0;
    const QString xml = BuildLibraryXml(tmpl, nullptr, &books, &chapters, &pages);
    EXPECT_EQ(std::tuple(books, chapters, pages), std::tuple(1, 1, 1));
    EXPECT_TRUE(xml.contains(QStringLiteral("<PAGEURL>http://127.0.0.1/a?x=1&amp;y=2</PAGEURL>")))
        << xml.toStdString();
    // The colour was set after the tree was built and still shows up, so the builder reads it from
    // the section and not from a copy in the tree. The foreground was never set, and its attribute
    // must be missing altogether.
    EXPECT_TRUE(xml.contains(QStringLiteral("clr_bg=\"0x00FF00\"")));
    EXPECT_FALSE(xml.contains(QStringLiteral("clr_fg=")));
    const QString path = dir.filePath(QStringLiteral("l.tmx"));
    tmpl.description = QStringLiteral("From the test");
    // Success is the number 1 here, not just any value other than zero.
    ASSERT_EQ(WriteLibraryFile(tmpl, path, nullptr), 1);
    QString description;
    ASSERT_TRUE(ReadLibraryFileInfo(path, &description, &books, &chapters, &pages));
    EXPECT_EQ(description, QStringLiteral("From the test"));
    EXPECT_EQ(pages, 1);

    // The folder section alone gives an empty PAGEURL and no SCRIPT.
    tmpl.root()->ClearChecked();
    tmpl.root()->childAt(0)->childAt(0)->childAt(1)->SetChecked(true, CExpImpNode::AllLeaves, false);
    const QString folderXml = BuildLibraryXml(tmpl, nullptr, &books, &chapters, &pages);
    EXPECT_TRUE(folderXml.contains(QStringLiteral("<PAGEURL/>"))) << folderXml.toStdString();
    EXPECT_FALSE(BuildRssText(tmpl, QDateTime::currentDateTime(), nullptr).contains(QStringLiteral("<item")));
}

TEST_F(FeedExport, LibraryFileImportsIntoAFreshDesktop)
{
    // The second argument is the link's script; the import below must ask before it carries this
    // over.
    web->SetWebLink(
        QStringLiteral("http://127.0.0.1/s"), QStringLiteral("alert(1)"), QString(), CGuid(), true);
    web->SetCaption(QStringLiteral("Shown"));
    // The link and caption changed after SetUp built the tree, so it is built again before
    // writing.
    ASSERT_TRUE(tmpl.BuildTreeFromDesktop(cabinets));
    checkAll();
    tmpl.passwordProtection = 1;
    tmpl.password = QStringLiteral("books and pages");
    const QString path = dir.filePath(QStringLiteral("in.tmx"));
    ASSERT_EQ(WriteLibraryFile(tmpl, path, nullptr), 1);

    // The same file is imported twice: answering no must drop the script and keep the page,
    // answering yes must keep both.
    struct Row
    {
        int answer;
        bool script;
    } rows[] = { { pf::ui::IDNO, false }, { pf::ui::IDYES, true } };
    for (const Row &r : rows) {
        // Each row gets an empty desktop, so the second import does not meet objects left by the
        // first.
        auto *fresh = new CZRO_CabinetManager(vrtest::unpromptedServices());
        CImportTemplate imp;
        imp.setDesktop({ fresh, nullptr, nullptr, nullptr, nullptr, {}, {}, {}, {} });
        imp.AttachToManager(nullptr);
        imp.exportPath = path;
        int asked = 0;
        // Supplies the right password and counts the calls, so that a second request during
        // RunImport would show.
        imp.passwordAsker = [&asked](const QString &, QString *out) {
            ++asked;
            *out = QStringLiteral("books and pages");
            return true;
        };
        TestDesktopServices desktopServices;
        RecordingPrompts &ui = desktopServices.recorder;
        // The answer is laid down before loading, keyed by a piece of the question's text.
        ui.answer(QStringLiteral("carry scripts"), r.answer);
        ASSERT_EQ(imp.LoadImportFile(desktopServices, nullptr), 1);
        ASSERT_EQ(imp.root()->CountNodes(CExpImpNode::Section, false), 2);
        // The cabinet keeps its identity through the file: the node carries the id of the exported
        // cabinet.
        EXPECT_EQ(imp.root()->childAt(0)->objectUid, cabinets->cabinetAt(0)->objectGuid());
        imp.root()->SetChecked(true, CExpImpNode::AllLeaves, false);
        ASSERT_EQ(imp.RunImport(desktopServices, nullptr), 1);
        EXPECT_EQ(asked, 1); // once for the wizard, not again for the import
        ASSERT_EQ(fresh->children().size(), 1u);
        CZRO_BaseObject *drawer = fresh->cabinetAt(0)->GetChildAt(0);
        ASSERT_TRUE(drawer);
        auto *site = dynamic_cast<CZRO_Section *>(drawer->FindChildByName(QStringLiteral("Site")));
        ASSERT_TRUE(site);
        EXPECT_EQ(site->caption(), QStringLiteral("Shown"));
        ASSERT_TRUE(site->link());
        EXPECT_EQ(site->link()->GetAddressOrPath(), QStringLiteral("http://127.0.0.1/s"));
        // For the no row script is false, so the link's script must be empty; for the yes row it
        // must not be.
        EXPECT_EQ(site->link()->script().isEmpty(), !r.script);
        // The folder section came as a blank page.
        auto *folderPage = dynamic_cast<CZRO_Section *>(drawer->FindChildByName(QStringLiteral("Folder")));
        ASSERT_TRUE(folderPage);
        EXPECT_EQ(folderPage->link()->GetAddressOrPath(), QStringLiteral("about:blank"));
        CZRO_BaseObject::deleteOwned(fresh);
    }
}

// Names and comments holding characters XML forbids, references as text and
// letters beyond the BMP: both documents pass xmllint and read back as the
// texts less the forbidden characters.
TEST_F(FeedExport, ControlCharactersAreLeftOutOfBothDocuments)
{
    web->SetName(QStringLiteral("Si\x01te &#169; ") + QString::fromUcs4(U"\U0001F600"), true);
    web->setComment(QStringLiteral("Notes\x02 & \x1Fmore"));
    ASSERT_TRUE(tmpl.BuildTreeFromDesktop(cabinets));
    checkAll();
    const QString rss = dir.filePath(QStringLiteral("c.xml"));
    const QString opml = dir.filePath(QStringLiteral("c.opml"));
    ASSERT_TRUE(WriteRssFile(tmpl, rss, nullptr));
    ASSERT_TRUE(WriteOpmlFile(tmpl, opml, nullptr));
    for (const QString &path : { rss, opml }) {
        QString out;
        EXPECT_EQ(run(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path }, &out), 0)
            << out.toStdString();
    }
    // This is a raw string, so Python and not C++ expands \U0001F600 in the expected name.
    const QString script = QStringLiteral(R"(
import sys, feedparser, xml.etree.ElementTree as ET
name = 'Site &#169; \U0001F600'
f = feedparser.parse(sys.argv[1])
assert not f.bozo, f.bozo_exception
e = f.entries[0]
assert e.title == name, repr(e.title)
assert e.description == 'Notes & more', repr(e.description)
links = ET.parse(sys.argv[2]).getroot().find('body').find('outline').find('outline').findall('outline')
assert [l.get('title') for l in links] == [name], [l.get('title') for l in links]
print('ok')
)");
    QString out;
    EXPECT_EQ(run(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, rss, opml }, &out), 0)
        << out.toStdString();
}
