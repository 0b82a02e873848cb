// The feed side of the tree's nodes and the root's section feeds, over the
// real host of a desktop file and a feed server on 127.0.0.1.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/feeds/FeedServer.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RefusedPort.h"

#include "desktop/linkclient/LinkLibClient.h"
#include "links/core/ILinkFeedChoices.h"
#include "links/core/ILinkView.h"
#include "links/core/SF_Folder.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedFiles.h"
#include "links/feeds/FeedLimits.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "strings/VrLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>

using namespace linktest;

namespace {

class SectionFeeds : public testing::Test
{
protected:
    // The headline files lie in the feed cache folder and not in `dir`, so they would outlive a
    // test. The folder is emptied before the host is attached, or a feed could find headlines that
    // a former test had stored.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(FeedCacheFolder(false)).removeRecursively();
        ResetFeedFileMap();
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), linkfolder::hostOpmlExport), pf::S_OK);
        root = library.root();
    }
    void TearDown() override
    {
        // The tree is let go while its host still exists; after this, node pointers taken during
        // the test must not be used.
        library.root()->AttachHost(nullptr, 0);
        host.reset();
        ResetFeedFileMap();
    }
    // Asks the root for the section first, and a failure there gives null. Only then does it walk
    // from the hidden groups folder to the category and on to the section, where each step can
    // count on its child being there. The returned node is borrowed, not referenced, and the
    // category is fixed to VD_Sections.
    CSF_Node *node(const char *section)
    {
        pf::IUnknown *folder = nullptr;
        if (root->GetSectionFeedFolder("VD_Sections", section, &folder) != pf::S_OK)
            return nullptr;
        // The call hands out a reference of its own. Only its success matters here, so the
        // reference is given back at once.
        folder->Release();
        CSF_Node *groups
            = CSF_Node::fromData(root->findChild(QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#")));
        CSF_Node *category = CSF_Node::fromData(groups->findChild(QStringLiteral("VD_Sections")));
        return CSF_Node::fromData(category->findChild(QString::fromLatin1(section)));
    }

    Library library;
    QTemporaryDir dir;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    CSF_Top *root = nullptr;
    FeedServer server;
};

const char *const kSection = "0123456789ABCDEF0123456789ABCDEF";

} // namespace

TEST_F(SectionFeeds, CreateMakesTheHiddenFoldersOnceAndRefusesATwin)
{
    const QByteArray address = server.url("/feed.xml").toUtf8();
    EXPECT_EQ(root->CreateSectionFeed("VD_Sections", 1, kSection, address, "Title"), pf::S_OK);
    // A section's name is unique within its category: the second call is well formed and fails as
    // E_FAIL, while a bad kind (4) or a null category is E_INVALIDARG.
    EXPECT_EQ(root->CreateSectionFeed("VD_Sections", 1, kSection, address, "Title"), pf::E_FAIL);
    EXPECT_EQ(root->CreateSectionFeed("VD_Sections", 4, "other", address, "Title"), pf::E_INVALIDARG);
    EXPECT_EQ(root->CreateSectionFeed(nullptr, 1, "other", address, "Title"), pf::E_INVALIDARG);
    CSF_Node *feed = node(kSection);
    ASSERT_TRUE(feed);
    // 65 is 0x41: the bit 0x40 of the hidden feed-side nodes plus kind 1, a feed. A container made
    // the same way has 66, which is 0x40 plus 2.
    EXPECT_EQ(feed->type() & 0xFF, 65);
    EXPECT_EQ(feed->m_strTitle, QStringLiteral("Title"));
    // Feed-side nodes stay out of the root's own listing.
    EXPECT_TRUE(root->findChild(QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#"))->type() & 0x40);

    pf::u8 *list = nullptr;
    EXPECT_EQ(root->GetSectionFeedIdList("VD_Sections", kSection, &list), pf::S_OK);
    EXPECT_TRUE(list);
    // The id list comes from the C heap and belongs to the caller, so it is given back with free
    // and not with delete.
    std::free(list);
    pf::IUnknown *folder = nullptr;
    EXPECT_EQ(root->GetSectionFeedFolder("VD_Sections", "missing", &folder), pf::E_FAIL);
    // On failure the out pointer is left null, so there is nothing to release.
    EXPECT_EQ(folder, nullptr);
    EXPECT_EQ(root->GetSectionFeedFolder("Nope", kSection, &folder), pf::E_FAIL);
}

TEST_F(SectionFeeds, ArgumentChecksComeBeforeLookups)
{
    struct Row
    {
        const char *name;
        pf::HResult result;
        pf::HResult expected;
    };
    char buffer[4];
    char *text = nullptr;
    ILinkRoot::FeedSchedule schedule;
    // The calls run while this table is being built, from the first row to the last; the loop
    // below only compares what they returned. No section exists in this test, so E_INVALIDARG can
    // only come from a check made before the lookup, and E_FAIL from the lookup itself. Renaming
    // is the exception in order: the missing category is reported although the new name is bad as
    // well.
    const Row rows[] = {
        { "copy to itself", root->CopySectionHeadlines("VD_Sections", "a", "a"), pf::E_INVALIDARG },
        { "rename missing category, bad name", root->RenameFeedCategory("Missing", "a|b"), pf::E_FAIL },
        { "channel without out", root->GetSectionChannelXml("VD_Sections", kSection, nullptr),
            pf::E_INVALIDARG },
        { "schedule without block", root->GetSectionFeedSchedule("VD_Sections", kSection, nullptr),
            pf::E_INVALIDARG },
        { "title without buffer", root->GetAddressTitle("x", nullptr, 4), pf::E_INVALIDARG },
        { "title size 0", root->GetAddressTitle("x", buffer, 0), pf::E_INVALIDARG },
        { "classify null", root->ClassifyAddress(nullptr), pf::E_INVALIDARG },
        { "classify empty", root->ClassifyAddress(""), pf::E_FAIL },
        { "remove missing", root->RemoveSectionFeed("VD_Sections", "none"), pf::E_FAIL },
        { "channel of missing", root->GetSectionChannelXml("VD_Sections", "none", &text), pf::E_FAIL },
        { "schedule of missing", root->GetSectionFeedSchedule("VD_Sections", "none", &schedule), pf::E_FAIL },
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.result, r.expected) << r.name;
}

TEST_F(SectionFeeds, RenameCategoryChecksTheNewName)
{
    // Kind 2 is a container, which needs no address.
    ASSERT_EQ(root->CreateSectionFeed("VD_Sections", 2, kSection, "", "Box"), pf::S_OK);
    EXPECT_EQ(root->RenameFeedCategory("VD_Sections", QByteArray(65, 'a')), pf::E_INVALIDARG);
    // The same name gave E_FAIL for a missing category. Here the category exists, so the check of
    // the name is reached and answers E_INVALIDARG.
    EXPECT_EQ(root->RenameFeedCategory("VD_Sections", "a|b"), pf::E_INVALIDARG);
    EXPECT_EQ(root->RenameFeedCategory("VD_Sections", "Renamed"), pf::S_OK);
    pf::IUnknown *folder = nullptr;
    // The section moves with its category: it is found under the new name without being created
    // again.
    EXPECT_EQ(root->GetSectionFeedFolder("Renamed", kSection, &folder), pf::S_OK);
    folder->Release();
    EXPECT_EQ(root->RemoveFeedCategory("Renamed"), pf::S_OK);
    // Removing the category took the section inside it as well.
    EXPECT_EQ(root->GetSectionFeedFolder("Renamed", kSection, &folder), pf::E_FAIL);
}

TEST_F(SectionFeeds, ClassifyAddressTellsFeedPageFileAndDeadServer)
{
    // Kept for the whole test, so that the address built from its port goes on refusing
    // connections while the rows run.
    const RefusedPort refused;
    ASSERT_NE(refused.port(), 0);
    const QByteArray dead = "http://" + refused.hostAndPort().toLatin1() + "/x";
    const QString local = dir.filePath(QStringLiteral("local.xml"));
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>L</title></channel></rss>");
    // Closed before the rows run, so that the text is really in the file when the address is
    // classified.
    f.close();
    struct Row
    {
        QByteArray address;
        pf::HResult result;
    };
    // The answers are 2 for a feed, 1 for a web page and 3 for a local path with no file behind
    // it. A server that cannot be reached gives an error code instead of a class. Local paths are
    // accepted beside http addresses.
    const Row rows[] = {
        { server.url("/feed.xml").toUtf8(), 2 },
        { server.url("/page.html").toUtf8(), 1 },
        { local.toUtf8(), 2 },
        { dir.filePath(QStringLiteral("none.txt")).toUtf8(), 3 },
        { dead, FeedRequestFailed },
    };
    for (const Row &r : rows)
        EXPECT_EQ(root->ClassifyAddress(r.address), r.result) << r.address.constData();
}

// An address whose server takes the connection and never answers: the
// program's thread goes on handling its events while it waits, and the wait
// ends at the stall limit with "cannot connect".
TEST_F(SectionFeeds, ClassifyingASilentServerEndsAtTheDeadlineAndKeepsTheThreadRunning)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The sockets are children of the server, which would delete them itself. Declared after it,
    // this vector is destroyed first, and a deleted socket leaves its parent, so no socket is
    // deleted twice.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        // Each connection is taken and kept open without a reply. Were it closed, the client would
        // see a lost connection and not a silent server.
        while (QTcpSocket *s = silent.nextPendingConnection())
            held.emplace_back(s);
    });
    pf::RegistryKey key;
    ASSERT_EQ(pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, FeedLimitsKey(), &key), 0u);
    // The limit is in seconds and is lowered to 1 so that the test need not sit out the normal
    // wait.
    ASSERT_EQ(key.setDword(QLatin1String(kFeedStallValue), 1), 0u);
    int ticks = 0;
    QTimer tick;
    // The timer fires only when this thread handles events, so the count shows whether the wait
    // inside ClassifyAddress kept the event loop going.
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(50);
    QElapsedTimer clock;
    clock.start();
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(silent.serverPort()) + "/never";
    EXPECT_EQ(root->ClassifyAddress(address), FeedRequestFailed);
    const qint64 took = clock.elapsed();
    // The limit lies in the registry and would hold for later tests too, so it goes as soon as the
    // call has returned.
    pf::Registry::program().deleteTree(pf::RegistryRoot::CurrentUser, FeedLimitsKey());
    // The lower bound is a little under the one second limit, as timers may fire slightly early;
    // the upper one is wide, to allow for a slow machine.
    EXPECT_GE(took, 900);
    EXPECT_LT(took, 10000);
    EXPECT_EQ(held.size(), 1u) << "the request reached the server";
    // Half of the possible ticks is enough. A wait of 1000 ms has room for 20 ticks of 50 ms, and
    // 10 are asked for.
    EXPECT_GE(ticks, int(took / 50) / 2) << "the thread's events ran during the wait";
}

// A section's address is classified on the program's thread: a peer that
// answers on that same thread (as a local helper does) is heard, not starved.
TEST_F(SectionFeeds, ClassifyingOnTheProgramsThreadKeepsItsEventsRunning)
{
    // The server has no thread of its own, so it can answer only while the test's thread handles
    // events. If ClassifyAddress blocked the thread, the reply could not be sent until the call
    // had given up.
    LocalHttpServer sameThread([](const LocalHttpRequest &) {
        return LocalHttpServer::answer(200,
            "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>T</title></channel></rss>",
            "application/rss+xml");
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(root->ClassifyAddress(sameThread.url("/same.xml")), 2);
    // A single request is enough to tell what the address is.
    EXPECT_EQ(sameThread.count("/same.xml"), 1);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(SectionFeeds, AddressTitleFillsTheBufferSafely)
{
    char buffer[64];
    // Filled with a letter, so that the closing zero has to come from the call and not from a
    // buffer that happened to be clear.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(root->GetAddressTitle(server.url("/page.html").toUtf8(), buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "A Page & Its Title");
    // A buffer of one has room only for the closing zero. The call still succeeds and gives an
    // empty title.
    char one[1] = { 'x' };
    EXPECT_EQ(root->GetAddressTitle(server.url("/page.html").toUtf8(), one, 1), 0);
    EXPECT_EQ(one[0], 0);
    char small[5];
    EXPECT_EQ(root->GetAddressTitle(server.url("/feed.xml").toUtf8(), small, 5), 0);
    // Five bytes hold four characters and the zero, so the title is cut to "Serv". A cut title is
    // a success, not an error.
    EXPECT_STREQ(small, "Serv");
    // A failed download comes back as its feed code, here FeedNotFound, in place of the 0 for
    // success.
    EXPECT_EQ(root->GetAddressTitle(server.url("/missing").toUtf8(), small, 5), FeedNotFound);
}

TEST_F(SectionFeeds, ChannelXmlScheduleAndCopiedHeadlines)
{
    ASSERT_EQ(root->CreateSectionFeed("VD_Sections", 2, "A", "", "Box A"), pf::S_OK);
    ASSERT_EQ(root->CreateSectionFeed("VD_Sections", 2, "B", "", "Box B"), pf::S_OK);
    // Not RSS: accepted, nothing changes.
    EXPECT_EQ(root->SetSectionChannel("VD_Sections", "A", "not rss"), pf::S_OK);
    // Only the channel's own fields are taken over. The item "h" is not stored, as the counts of
    // one further down show.
    EXPECT_EQ(root->SetSectionChannel("VD_Sections", "A",
                  "<rss version=\"2.0\"><channel><title>T &amp; U</title><link>http://l/</link>"
                  "<language>en</language><item><title>h</title></item></channel></rss>"),
        pf::S_OK);
    char *text = nullptr;
    ASSERT_EQ(root->GetSectionChannelXml("VD_Sections", "A", &text), pf::S_OK);
    // The text is the channel alone, without its items and under the root element vr_rss. The
    // ampersand was decoded on the way in and is escaped again here. The version appears twice, as
    // an attribute and as an element.
    EXPECT_STREQ(text,
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<vr_rss version=\"2.0\"><channel><title>T &amp; "
        "U</title><link>http://l/</link><language>en</language><version>2.0</version></channel></vr_rss>");
    // The text is the caller's, from the C heap like the id lists.
    std::free(text);

    CRSS_Feed *a = node("A")->GetFeed(nullptr, true);
    auto item = std::make_unique<CRSS_Item>();
    item->title() = QStringLiteral("kept");
    // 1 means the headline was added. It is then the only one in A, which makes the copy in B easy
    // to count.
    ASSERT_EQ(a->AddItem(item, nullptr, {}), 1);
    EXPECT_EQ(root->CopySectionHeadlines("VD_Sections", "A", "B"), pf::S_OK);
    CSF_Node *b = node("B");
    EXPECT_EQ(b->GetFeed(nullptr, true)->m_items.size(), 1u);
    // Copying also brings B's unread count up to date; the copied headline has no read mark.
    EXPECT_EQ(b->m_nUnread, 1u);

    // 46000.25 is a quarter of a day past a whole date. The fraction is exact in binary, so the
    // date can be compared for equality after the round trip.
    ILinkRoot::FeedSchedule in { 46000.25, 4, 3 };
    EXPECT_EQ(root->SetSectionFeedSchedule("VD_Sections", "A", &in), pf::S_OK);
    ILinkRoot::FeedSchedule out;
    EXPECT_EQ(root->GetSectionFeedSchedule("VD_Sections", "A", &out), pf::S_OK);
    EXPECT_EQ(out.lastUpdate, 46000.25);
    EXPECT_EQ(out.updateInterval, 4);
    EXPECT_EQ(out.cleanup, 3);

    // The container's headlines travel in its feed text.
    node("A")->PrepareFeedTextForWrite();
    CRSS_Feed back;
    ASSERT_EQ(back.ParseText(node("A")->m_strFeedText), FeedOk);
    // A fresh store parsed from the node's text finds the one headline, so the text alone is
    // enough to bring it back.
    EXPECT_EQ(back.m_items.size(), 1u);
}

TEST_F(SectionFeeds, UpdateAsksBeforeHeadlinesAreLost)
{
    const QByteArray address = server.url("/feed.xml").toUtf8();
    ASSERT_EQ(root->CreateSectionFeed("VD_Sections", 1, "F", address, "Feed"), pf::S_OK);
    ASSERT_EQ(root->CreateSectionFeed("VD_Sections", 2, "C", "", "Box"), pf::S_OK);
    struct Row
    {
        const char *section;
        int kind;
        QByteArray address;
        int answer;
        pf::HResult result;
        int asked; // text id, 0 none
    };
    // The rows run in order on the same two nodes. Changing only the case of the address is no
    // change and asks nothing. A really different address asks, and Cancel keeps the old one while
    // OK takes the new. Updating a container as a container asks nothing, but turning it into a
    // feed asks with another text, and Cancel leaves it a container.
    const Row rows[] = {
        { "F", 1, address.toUpper().replace("HTTP", "http"), pf::ui::IDCANCEL, pf::S_OK, 0 },
        { "F", 1, "http://other/", pf::ui::IDCANCEL, pf::E_FAIL, 36137 },
        { "F", 1, "http://other/", pf::ui::IDOK, pf::S_OK, 36137 },
        { "C", 2, "", pf::ui::IDCANCEL, pf::S_OK, 0 },
        { "C", 1, "http://x/", pf::ui::IDCANCEL, pf::E_FAIL, 36019 },
    };
    for (const Row &r : rows) {
        host->prompts.asked.clear();
        host->prompts.clearAnswers();
        // The fallback gives the row's answer to whatever prompt appears, so a prompt that should
        // not come is not blocked here; it shows up in textIds instead.
        host->prompts.fallback = [&](const pf::UserPrompt &, bool *) { return r.answer; };
        EXPECT_EQ(root->UpdateSectionFeed("VD_Sections", r.section, r.kind, r.address, "New"), r.result)
            << r.section << r.address.constData();
        EXPECT_EQ(host->prompts.textIds(), r.asked ? QList<int> { r.asked } : QList<int> {}) << r.section;
    }
    EXPECT_EQ(node("F")->m_strLocation, QStringLiteral("http://other/"));
    // Still 66, a container: the last row was cancelled before the kind changed.
    EXPECT_EQ(node("C")->type() & 0xFF, 66);
    EXPECT_EQ(root->RetitleSectionFeed("VD_Sections", "C", "Retitled"), pf::S_OK);
    EXPECT_EQ(node("C")->m_strTitle, QStringLiteral("Retitled"));
}

TEST_F(SectionFeeds, UpdateFeedNowReportsEveryCode)
{
    struct Row
    {
        const char *path;
        bool report;
        int returned;
        QList<int> texts;
    };
    // All rows update the same feed, so the failures hit one that already holds headlines. The
    // first two rows fetch the same address, and the second brings nothing new, hence the other
    // text. With `report` off a success is silent, while a failure is still told.
    const Row rows[] = {
        { "/feed.xml", true, 1, { 35018 } },
        { "/feed.xml", true, 1, { 35008 } },
        { "/feed.xml", false, 1, {} },
        { "/missing", false, 0, { 35014 } },
        { "/empty", false, 0, { 35037 } },
        { "/cut", true, 0, { 35013 } },
        { "/huge-length", false, 0, { IDS_RSS_TOO_LARGE } }, // a declared gigabyte
        { "/silent", false, 0, { IDS_RSS_TIMED_OUT } },
    };
    // A server that says nothing is given up after a second.
    pf::RegistryKey limits;
    ASSERT_EQ(pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, FeedLimitsKey(), &limits), 0u);
    ASSERT_EQ(limits.setDword(QLatin1String(kFeedStallValue), 1), 0u);
    // A failed ASSERT leaves the test at once, so the registry key is removed by a destructor,
    // which runs on that way out as well.
    struct DropLimits
    {
        ~DropLimits() { pf::Registry::program().deleteTree(pf::RegistryRoot::CurrentUser, FeedLimitsKey()); }
    } dropLimits;
    ASSERT_EQ(root->CreateSectionFeed("VD_Sections", 1, "F", server.url("/feed.xml").toUtf8(), "Served feed"),
        pf::S_OK);
    CSF_Node *feed = node("F");
    for (const Row &r : rows) {
        host->prompts.asked.clear();
        feed->m_strLocation = server.url(r.path);
        // The second argument is quiet and the third asks for a message on success. The result is
        // 1 after a merge and 0 after any failure.
        EXPECT_EQ(feed->UpdateFeedNow(nullptr, false, r.report), r.returned) << r.path;
        EXPECT_EQ(host->prompts.textIds(), r.texts) << r.path;
    }
    // A failed update left the headlines and the file as they were.
    ASSERT_TRUE(feed->m_pFeed);
    // Three successful fetches of the same feed still make two headlines: what is already stored
    // is merged and not added again.
    EXPECT_EQ(feed->m_pFeed->m_items.size(), 2u);
    EXPECT_EQ(feed->m_nUnread, 2u);
    const QString path = feed->GetFeedFilePath(nullptr);
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_TRUE(path.endsWith(QStringLiteral(".xml")));

    int n = 0, u = 0, o = 0, imp = 0;
    EXPECT_EQ(feed->GetFeedCounts(&n, &u, &o, &imp), 2);
    EXPECT_EQ(u, 2);
    // The result is the number of headlines marked, and the node's unread count falls to 0 with
    // it.
    EXPECT_EQ(feed->MarkAllHeadlines(1), 2);
    EXPECT_EQ(feed->m_nUnread, 0u);

    // The file it expected is gone: said after the merge.
    QFile::remove(path);
    // Without the store in memory the update has to turn to the file, which was just removed,
    // while the flag below says there should be one.
    feed->m_pFeed.reset();
    feed->m_bFeedFileValid = 1;
    feed->m_strLocation = server.url("/feed.xml");
    host->prompts.asked.clear();
    // The missing file does not make the update fail: the headlines are fetched and the result is
    // 1, with a message about the file.
    EXPECT_EQ(feed->UpdateFeedNow(nullptr, false, true), 1);
    EXPECT_EQ(host->prompts.textIds(), QList<int> { 35015 });

    // Not a feed: the unknown error, unless quiet.
    CSF_Node *groups
        = CSF_Node::fromData(root->findChild(QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#")));
    host->prompts.asked.clear();
    EXPECT_EQ(groups->UpdateFeedNow(nullptr, false, false), 0);
    EXPECT_EQ(host->prompts.textIds(), QList<int> { 35014 });
    host->prompts.asked.clear();
    // Quiet wins over `report`: the update fails as before, but nothing is shown.
    EXPECT_EQ(groups->UpdateFeedNow(nullptr, true, true), 0);
    EXPECT_TRUE(host->prompts.textIds().isEmpty());
}

TEST_F(SectionFeeds, UnreadCountsOnlyForFeedSideNodes)
{
    ASSERT_EQ(root->CreateSectionFeed("VD_Sections", 2, "C", "", "Box"), pf::S_OK);
    CSF_Node *groups
        = CSF_Node::fromData(root->findChild(QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#")));
    CSF_Node *container = node("C");
    container->SetUnreadCount(5);
    EXPECT_EQ(container->m_nUnread, 5u);
    // A link folder takes no count but 0.
    groups->m_nUnread = 3;
    // The field was set to 3 directly, past the setter, so that an ignored 5 can be told from an
    // accepted one. Zero is taken even here, so a stray count can be cleared.
    groups->SetUnreadCount(5);
    EXPECT_EQ(groups->m_nUnread, 3u);
    groups->SetUnreadCount(0);
    EXPECT_EQ(groups->m_nUnread, 0u);
}

// The desktop's client over the root, as the desktop drives it.
TEST_F(SectionFeeds, TheDesktopsClientDrivesTheRoot)
{
    CLinkLibClient client;
    ASSERT_TRUE(client.Attach(root->identity()));
    const CGuid section(1);
    EXPECT_FALSE(client.SectionFeedExists(section));
    // The client returns 0 for success. It is given an id where the root wants a category and a
    // section name, and it makes those itself.
    EXPECT_EQ(client.CreateSectionFeed(1, section, server.url("/feed.xml"), QStringLiteral("Served")), 0);
    EXPECT_TRUE(client.SectionFeedExists(section));
    EXPECT_EQ(client.CheckLinkType(server.url("/feed.xml")), 2);
    EXPECT_EQ(client.CheckLinkType(server.url("/page.html")), 1);
    QString title;
    EXPECT_GE(client.GetFeedTitle(server.url("/page.html"), title), 0);
    EXPECT_EQ(title, QStringLiteral("A Page & Its Title"));
    pf::u8 *list = nullptr;
    EXPECT_EQ(client.GetSectionFeedPidl(section, &list), 0);
    EXPECT_TRUE(list);
    std::free(list);
    // The address is the one already stored, so only the title changes and no question about lost
    // headlines is due.
    EXPECT_EQ(client.ChangeSectionFeed(section, 1, server.url("/feed.xml"), QStringLiteral("Renamed")), 0);
    // The root knows the section by the formatted text of its id, in the category VD_Sections that
    // node() searches.
    EXPECT_EQ(node(section.Format().toLatin1().constData())->m_strTitle, QStringLiteral("Renamed"));
    char *text = nullptr;
    // Called without its first two arguments the wizard makes no feed: the result is not 0 and the
    // text stays null, so there is nothing to free.
    EXPECT_NE(client.RunSectionFeedWizard(nullptr, nullptr, &text), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(client.DeleteSectionFeed(section), 0);
    EXPECT_FALSE(client.SectionFeedExists(section));
    // The client lets go of the root before TearDown detaches the host.
    client.Release();
}

namespace {

// A view that only registers: what the node does when its views come and go.
struct BareView final : ILinkNodeView
{
    void AddItem(const pf::u8 *, bool, bool) override { }
    void UpdateItem(const pf::u8 *, const pf::u8 *) override { }
    void RemoveItem(const pf::u8 *) override { }
    void DeselectAll() override { }
    // The one call that is counted. A container asks for its page again when a headline has been
    // added, and the test reads the number from here.
    void NavigatePage() override { ++pagesShown; }
    void EditLabel() override { }
    bool BrowseTo(const pf::u8 *) override { return false; }
    bool OwnsWindow(const QWidget *) const override { return false; }
    int pagesShown = 0;
};

// The link is built from the title, so two headlines made with the same title also share their
// link and count as the same headline in the replace test.
std::unique_ptr<CRSS_Item> headline(const char *title)
{
    auto item = std::make_unique<CRSS_Item>();
    item->title() = QString::fromLatin1(title);
    item->link() = QStringLiteral("http://127.0.0.1/") + item->title();
    return item;
}

// Reads the file into a store of its own, so the result tells what is on disk whatever the node
// holds in memory. -1 means the file could not be read, which keeps it apart from a valid file
// with no headlines, 0.
int storedHeadlines(const QString &path)
{
    CRSS_Feed feed;
    return feed.ParseFile(path) == FeedOk ? int(feed.m_items.size()) : -1;
}

} // namespace

TEST_F(SectionFeeds, SectionFeedKnowsWhetherItsSectionExists)
{
    ASSERT_EQ(
        root->CreateSectionFeed("VD_Sections", 1, kSection, server.url("/feed.xml").toUtf8(), "T"), pf::S_OK);
    CSF_Node *feed = node(kSection);
    EXPECT_EQ(feed->IsDesktopSectionFeed(), 1);
    // The node is unchanged; only the host now says that the section is gone. The answer is asked
    // of the host each time and not remembered.
    host->missingSections << QString::fromLatin1(kSection);
    EXPECT_EQ(feed->IsDesktopSectionFeed(), 0);
    host->missingSections.clear();
    // Only the hidden feed-side nodes belong to sections.
    CSF_Node *groups
        = CSF_Node::fromData(root->findChild(QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#")));
    EXPECT_EQ(groups->IsDesktopSectionFeed(), 0);
    // Without a host nothing can be asked (the detach lets the tree go: the
    // node is held for the question).
    feed->AddRef();
    // TearDown detaches once more after this, so detaching a root without a host has to be
    // harmless.
    library.root()->AttachHost(nullptr, 0);
    EXPECT_EQ(feed->IsDesktopSectionFeed(), 0);
    // Gives back the reference taken above; the tree no longer holds the node, so the pointer is
    // not to be used after this.
    feed->Release();
}

TEST_F(SectionFeeds, ChangedSignInIsKeptOnlyOnYes)
{
    ASSERT_EQ(
        root->CreateSectionFeed("VD_Sections", 1, "F", server.url("/feed.xml").toUtf8(), "T"), pf::S_OK);
    CSF_Node *feed = node("F");
    struct Row
    {
        const char *user;
        const char *password;
        int answer;
        int result;
        bool asked;
        const char *storedUser;
        pf::u32 auth;
    };
    // The rows build on each other. Equal values ask nothing and return 0. "No" keeps the old
    // sign-in. "Yes" stores the new one, so the same values asked again in the fourth row are no
    // longer a change. An empty name and password clear the sign-in and its flag, and this is
    // confirmed like any other change.
    const Row rows[] = {
        { "", "", pf::ui::IDYES, 0, false, "", 0 },
        { "bob", "pw", pf::ui::IDNO, 0, true, "", 0 },
        { "bob", "pw", pf::ui::IDYES, 1, true, "bob", 1 },
        { "bob", "pw", pf::ui::IDYES, 0, false, "bob", 1 },
        { "", "", pf::ui::IDYES, 1, true, "", 0 },
    };
    for (const Row &r : rows) {
        host->prompts.asked.clear();
        host->prompts.fallback = [&](const pf::UserPrompt &, bool *) { return r.answer; };
        EXPECT_EQ(feed->ConfirmFeedCredentials(QString::fromLatin1(r.user), QString::fromLatin1(r.password)),
            r.result)
            << r.user << r.answer;
        EXPECT_EQ(host->prompts.textIds(), r.asked ? QList<int> { 35033 } : QList<int> {}) << r.user;
        EXPECT_EQ(feed->m_strFeedUser, QString::fromLatin1(r.storedUser));
        EXPECT_EQ(feed->m_bFeedAuth, r.auth);
    }
}

TEST_F(SectionFeeds, DeleteAllHeadlinesEmptiesTheFeedAndItsFile)
{
    ASSERT_EQ(
        root->CreateSectionFeed("VD_Sections", 1, "F", server.url("/feed.xml").toUtf8(), "T"), pf::S_OK);
    CSF_Node *feed = node("F");
    ASSERT_EQ(feed->UpdateFeedNow(nullptr, true, false), 1);
    const QString path = feed->GetFeedFilePath(nullptr);
    // Two headlines on disk is the starting point for both halves of the test.
    ASSERT_EQ(storedHeadlines(path), 2);

    // A store it made itself is written and freed.
    feed->m_pFeed.reset();
    EXPECT_EQ(feed->DeleteAllHeadlines(), 2);
    EXPECT_FALSE(feed->m_pFeed);
    // 0 and not -1: the file is still there as a valid feed without headlines, which is why the
    // flag below stays set.
    EXPECT_EQ(storedHeadlines(path), 0);
    EXPECT_EQ(feed->m_nUnread, 0u);
    EXPECT_EQ(feed->m_bFeedFileValid, 1u);

    // A kept store stays, emptied; the file follows when the last view closes.
    ASSERT_EQ(feed->UpdateFeedNow(nullptr, true, false), 1);
    // The deleted headlines come back as unread with the next download: deleting them all leaves
    // no mark that would hold them off.
    ASSERT_EQ(feed->m_nUnread, 2u);
    // The node keeps the bare addresses of its views, so both must be unregistered before these
    // locals go.
    BareView first, second;
    feed->RegisterView(&first);
    feed->RegisterView(&second);
    EXPECT_EQ(feed->DeleteAllHeadlines(), 2);
    ASSERT_TRUE(feed->m_pFeed);
    EXPECT_TRUE(feed->m_pFeed->m_items.empty());
    EXPECT_EQ(feed->m_nUnread, 0u);
    // The store in memory is already empty while the file keeps its two headlines. With views open
    // the change waits in memory.
    EXPECT_EQ(storedHeadlines(path), 2);
    feed->UnregisterView(&first);
    // The second view is still registered, so closing the first one writes nothing.
    EXPECT_EQ(storedHeadlines(path), 2);
    feed->UnregisterView(&first); // not registered: nothing happens
    feed->UnregisterView(&second);
    EXPECT_EQ(storedHeadlines(path), 0);
    EXPECT_TRUE(feed->views().empty());

    CSF_Node *groups
        = CSF_Node::fromData(root->findChild(QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#")));
    // A link folder has no headlines, so the count is 0 and nothing else happens.
    EXPECT_EQ(groups->DeleteAllHeadlines(), 0);
}

TEST_F(SectionFeeds, ContainersTakeHeadlinesAskingBeforeAReplace)
{
    ASSERT_EQ(root->CreateSectionFeed("VD_Sections", 2, "C", "", "Box"), pf::S_OK);
    ASSERT_EQ(
        root->CreateSectionFeed("VD_Sections", 1, "F", server.url("/feed.xml").toUtf8(), "T"), pf::S_OK);
    CSF_Node *container = node("C");
    BareView view;
    container->RegisterView(&view);
    int asked = 0;
    int answer = ReplaceNo;
    // The callback refers to `asked` and `answer`, locals of this test, so it has to be taken out
    // again before they go.
    library.feed.onConfirmReplace = [&](QWidget *, const CRSS_Item &, const CRSS_Item &) {
        ++asked;
        return answer;
    };
    struct Row
    {
        const char *title;
        int answer;
        int result;
        int asked;
        size_t items;
        pf::u32 unread;
    };
    // Adding "one" again meets a headline that is already there and asks once. No and Cancel both
    // leave the store alone and return 0. Yes returns 1 but replaces, so there are still two
    // headlines and two unread. Three rows return 1, two additions and one replacement, and these
    // are the three pages shown.
    const Row rows[] = {
        { "one", ReplaceNo, 1, 0, 1, 1 },
        { "two", ReplaceNo, 1, 0, 2, 2 },
        { "one", ReplaceNo, 0, 1, 2, 2 },
        { "one", ReplaceCancel, 0, 1, 2, 2 },
        // The count follows the store, not the number of calls.
        { "one", ReplaceYes, 1, 1, 2, 2 },
    };
    for (const Row &r : rows) {
        asked = 0;
        answer = r.answer;
        EXPECT_EQ(container->AddHeadlineToContainer(headline(r.title), true, nullptr), r.result) << r.title;
        EXPECT_EQ(asked, r.asked) << r.title;
        ASSERT_TRUE(container->m_pFeed);
        EXPECT_EQ(container->m_pFeed->m_items.size(), r.items) << r.title;
        EXPECT_EQ(container->m_nUnread, r.unread) << r.title;
    }
    // The headlines are only in memory so far; the mark says that the store has something to
    // write.
    EXPECT_TRUE(container->m_pFeed->m_modified);
    // Each added headline shows the container's page again.
    EXPECT_EQ(view.pagesShown, 3);
    // The view is a local of this test and must be off the node's list before it is destroyed.
    container->UnregisterView(&view);
    library.feed.onConfirmReplace = nullptr;
    // A feed takes headlines only from its downloads.
    EXPECT_EQ(node("F")->AddHeadlineToContainer(headline("x"), true, nullptr), 0);
    // A null headline is refused with 0, even on a container that is able to take one.
    EXPECT_EQ(container->AddHeadlineToContainer(nullptr, true, nullptr), 0);
}

// A headline the user writes is neither new nor gone: it starts with no flags,
// prefilled with what the drop brought and holding what the dialog gave.
TEST_F(SectionFeeds, AHeadlineMadeByTheDialogStartsWithNoFlags)
{
    ASSERT_EQ(root->CreateSectionFeed("VD_Sections", 2, "C", "", "Box"), pf::S_OK);
    CSF_Node *container = node("C");
    QString shownTitle, shownLink;
    bool accept = false;
    // Stands in for the dialog: it notes what was filled in beforehand, writes a description, and
    // returns whether the user accepted. It reads `accept` by reference, so the same callback
    // first refuses and later agrees.
    library.feedChoices.onNewHeadline = [&](QWidget *, CRSS_Item *item) {
        shownTitle = item->title();
        shownLink = item->link();
        item->description() = QStringLiteral("Written by hand");
        return accept;
    };
    // Refusing returns 0. The description the callback had already written goes with the item.
    EXPECT_EQ(container->AddHeadlineByDialog(
                  nullptr, nullptr, QStringLiteral("Dropped"), QStringLiteral("https://news.test/a")),
        0);
    EXPECT_EQ(shownTitle, QStringLiteral("Dropped"));
    EXPECT_EQ(shownLink, QStringLiteral("https://news.test/a"));
    accept = true;
    ASSERT_EQ(container->AddHeadlineByDialog(
                  nullptr, nullptr, QStringLiteral("Dropped"), QStringLiteral("https://news.test/a")),
        1);
    // Cleared because the callback refers to locals of this test.
    library.feedChoices.onNewHeadline = {};
    ASSERT_TRUE(container->m_pFeed);
    // One and not two: the refused first attempt left nothing in the store.
    ASSERT_EQ(container->m_pFeed->m_items.size(), 1u);
    const CRSS_Item &made = *container->m_pFeed->m_items.front();
    EXPECT_EQ(made.flags, 0u);
    EXPECT_EQ(made.description(), QStringLiteral("Written by hand"));
    // With flags 0 the headline has no read mark, so it counts as unread although the user wrote
    // it.
    EXPECT_EQ(container->m_nUnread, 1u);
}
