// The notify window of new headlines, end to end: a feed served on
// 127.0.0.1 gains headlines, the refresh service (with a clock the test
// moves) merges them and hands the feed to the real window.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/feeds/FeedServer.h"
#include "tests/support/WaitFor.h"

#include "links/core/LinkLibrary.h"
#include "links/feeds/FeedFiles.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/RSS_Update.h"
#include "links/feeds/ui/RSS_NotifyWnd.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <cstring>

using namespace linktest;

namespace {

// Runs the refresh service and its notify window against a local feed server. SetUp() redirects
// the registry to a temporary directory, attaches a desktop file to the library, and gives the
// service a fixed clock, a short tick and a maker for the window; the tests call Start() before
// they use window(). Some tests let the server grow a feed and force a refresh, so headlines
// travel the whole way; others write a headline file and hand the feed straight to the window.
// Placement is tested on the window class directly, without starting the service.
constexpr double kStart = 46000.25;

// Finds a control by its numeric id, which the window's children carry as their object name in
// decimal. The result is null if no child of type T has that name.
template <typename T> T *control(QWidget *window, int id)
{
    return window->findChild<T *>(QString::number(id));
}

class NotifyWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.running());
        // The registry is program-wide state. From here until TearDown() puts the old one back,
        // access through Registry::program() goes to the temporary directory.
        oldRegistry = pf::Registry::replaceProgram(
            std::make_unique<pf::Registry>(dir.filePath(QStringLiteral("reg"))));
        // The cache folder and the file map outlive a single test, so both start empty; otherwise
        // a feed could meet a file left by an earlier run.
        QDir(FeedCacheFolder(false)).removeRecursively();
        ResetFeedFileMap();
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), linkfolder::hostOpmlExport), pf::S_OK);
        root = library.root();
        settings.set(LinkSettings::AutoUpdate, 0);
        settings.set(LinkSettings::NotifyHideSeconds, 20);
        settings.set(LinkSettings::PlaySound, 0);
        FeedServiceTiming timing;
        // The clock stands still, so passing time cannot make a feed due. That is why refreshAll()
        // sets the force flag on the node.
        timing.now = [] { return kStart; };
        timing.startDelay = std::chrono::milliseconds(0);
        timing.tick = std::chrono::milliseconds(5);
        update = std::make_unique<CRSS_Update>(settings, timing);
        // Reports a connection at all times, so the refreshes do not depend on the network of the
        // machine running the test.
        update->setConnectionCheck([] { return true; });
        // The window gets the fixture's own settings object, so a colour or switch that a test
        // sets is the one the window reads.
        update->setNotifyWindowMaker(
            [this](CRSS_Update &service) { return std::make_unique<CRSS_NotifyWnd>(service, settings); });
    }
    void TearDown() override
    {
        // The service goes first because it owns the window, which stores its position when it is
        // destroyed; the temporary registry must still be in place then, so the old one returns
        // last. The root lets go of the host before the host is destroyed.
        update.reset();
        library.root()->AttachHost(nullptr, 0);
        host.reset();
        ResetFeedFileMap();
        pf::Registry::replaceProgram(std::move(oldRegistry));
    }
    // The cast relies on the maker in SetUp(), which creates this class and no other.
    CRSS_NotifyWnd *window() const { return static_cast<CRSS_NotifyWnd *>(update->notifyWindow()); }
    bool refreshAll(CSF_Node *node)
    {
        node->m_bForceRefresh = true;
        update->SetRefreshAll(true);
        // Waits for both signs: the round has ended and no download is still running. Returns
        // false if the wait runs out first.
        return vrtest::waitUntil([&] { return !update->IsRefreshingAll() && update->runningCount() == 0; });
    }
    void bump(const char *name)
    {
        // Asks the server for /bump/ and the feed's name from a separate Python process.
        // Afterwards /grow/ with that name serves two more headlines: items 3 and 4 after the
        // first bump, 5 and 6 after the second.
        vrtest::runTool(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import urllib.request,sys;urllib.request.urlopen(sys.argv[1]).read()"),
                server.url(QByteArray("/bump/").append(name).constData()) });
    }
    // The feed's headline file holds these headlines (title, link), each new.
    static void storeNewHeadlines(CSF_Node *node, const QList<std::pair<QString, QString>> &headlines)
    {
        // Writes the file a download would have left, without a refresh, and then marks it valid
        // on the node. The store is a local one, so the node's own m_pFeed stays as it was.
        CRSS_Feed store;
        for (const auto &[title, link] : headlines) {
            auto item = std::make_unique<CRSS_Item>();
            item->title() = title;
            item->link() = link;
            item->flags = kHeadlineNew;
            store.m_items.push_back(std::move(item));
        }
        store.m_loaded = true;
        // A failed ASSERT leaves only this helper, not the test. Callers therefore wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(store.SaveToFile(node->GetFeedFilePath(nullptr)), 0);
        node->m_bFeedFileValid = 1;
    }
    // Top-level rows are feeds and their children headlines, giving texts such as "news/news item
    // 3". Sorting them makes the comparisons independent of the order in the tree.
    QStringList headlineTexts()
    {
        QStringList texts;
        QTreeWidget *tree = control<QTreeWidget>(window(), CRSS_NotifyWnd::IDC_TREE);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c)
                texts << tree->topLevelItem(i)->text(0) + u'/' + tree->topLevelItem(i)->child(c)->text(0);
        texts.sort();
        return texts;
    }
    // A feed with a headline file of the two served headlines, registered.
    CSF_Node *knownFeed(const char *name)
    {
        // The first refresh fetches the two headlines the server starts with and stores them, so
        // those of a later bump stand out as new against the file.
        CSF_Node *node = makeChild(
            root, 1, QString::fromLatin1(name), server.url(QByteArray("/grow/").append(name).constData()));
        update->Register(node);
        EXPECT_TRUE(refreshAll(node));
        return node;
    }

    Library library;
    QTemporaryDir dir;
    std::unique_ptr<pf::Registry> oldRegistry;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    // Borrowed from the library, which owns it.
    CSF_Top *root = nullptr;
    FeedServer server;
    LinkSettings settings;
    std::unique_ptr<CRSS_Update> update;
};

} // namespace

TEST_F(NotifyWindow, NewHeadlinesShowUnderTheirFeedWithCountAndCountdown)
{
    ASSERT_EQ(update->Start(LinkFeedHost()), 1);
    ASSERT_TRUE(window());
    CSF_Node *node = knownFeed("news");
    EXPECT_FALSE(window()->isVisible()) << "the first download announces nothing";
    bump("news");
    ASSERT_TRUE(refreshAll(node));
    ASSERT_TRUE(vrtest::waitUntil([&] { return window()->isVisible(); }));
    // Items 1 and 2 came with the first download and are not news; the window lists what the bump
    // added.
    EXPECT_EQ(headlineTexts(),
        (QStringList { QStringLiteral("news/news item 3"), QStringLiteral("news/news item 4") }));
    EXPECT_EQ(
        control<QLabel>(window(), CRSS_NotifyWnd::IDC_COUNT)->text(), QStringLiteral("2 new headline(s)"));
    EXPECT_EQ(control<QLabel>(window(), CRSS_NotifyWnd::IDC_COUNTDOWN)->text(),
        QStringLiteral("Time to hide - 20 sec"));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Velunor Bookmark - RSS Update Report"));
    EXPECT_TRUE(window()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window()->testAttribute(Qt::WA_ShowWithoutActivating));

    // The picture is taken only when a folder and a display are named in the environment; no check
    // below depends on it.
    const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
    if (!shots.isEmpty() && qEnvironmentVariableIsSet("DISPLAY")) {
        vrtest::waitUntil(
            [&] { return window()->isActiveWindow() || window()->windowHandle()->isExposed(); });
        QProcess::execute(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"),
                shots + QStringLiteral("/notify-window.png") });
    }

    // The pin stops the countdown; unpinning starts it again.
    QToolButton *pin = control<QToolButton>(window(), CRSS_NotifyWnd::IDC_PIN);
    pin->click();
    EXPECT_TRUE(window()->isPinned());
    EXPECT_EQ(window()->countdown(), 0);
    EXPECT_TRUE(control<QLabel>(window(), CRSS_NotifyWnd::IDC_COUNTDOWN)->text().isEmpty());
    pin->click();
    // The countdown starts over from the full 20 seconds of the setting, not from where the pin
    // stopped it.
    EXPECT_EQ(window()->countdown(), 20);
    // Hide empties the window; the next new headlines bring it back.
    control<QToolButton>(window(), CRSS_NotifyWnd::IDC_HIDE)->click();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_TRUE(headlineTexts().isEmpty());
    // Hiding also releases the pin, so the next showing counts down again.
    EXPECT_FALSE(window()->isPinned());
    bump("news");
    ASSERT_TRUE(refreshAll(node));
    ASSERT_TRUE(vrtest::waitUntil([&] { return window()->isVisible(); }));
    // Items 3 and 4 were dropped by Hide and do not come back with the new ones.
    EXPECT_EQ(headlineTexts(),
        (QStringList { QStringLiteral("news/news item 5"), QStringLiteral("news/news item 6") }));
}

TEST_F(NotifyWindow, ASummaryShowsOnceAndAShownFeedAddsNothing)
{
    ASSERT_EQ(update->Start(LinkFeedHost()), 1);
    CSF_Node *node = makeChild(root, 1, QStringLiteral("Twins"), server.url("/grow/twins"));
    // Two headlines with different links but the same title: the window lists a title once under
    // its feed, so two entries give one row. The "&amp;" in the file is shown as "&".
    ASSERT_NO_FATAL_FAILURE(storeNewHeadlines(node,
        { { QStringLiteral("Same words &amp; more"), QStringLiteral("http://x/a") },
            { QStringLiteral("Same words &amp; more"), QStringLiteral("http://x/b") } }));
    // AddFeed() hands the feed over and ShowNewHeadlines() fills the tree, returning how many rows
    // it added: 1 now, and 0 when the same feed comes a second time.
    window()->AddFeed(node);
    EXPECT_EQ(window()->ShowNewHeadlines(), 1);
    EXPECT_EQ(headlineTexts(), QStringList { QStringLiteral("Twins/Same words & more") });
    EXPECT_EQ(
        control<QLabel>(window(), CRSS_NotifyWnd::IDC_COUNT)->text(), QStringLiteral("1 new headline(s)"));
    EXPECT_FALSE(node->m_pFeed) << "a store loaded for the window is let go again";
    window()->AddFeed(node);
    EXPECT_EQ(window()->ShowNewHeadlines(), 0);
    EXPECT_EQ(headlineTexts().size(), 1);
    // New colours reach the listed headlines.
    settings.set(LinkSettings::ColourNew, 0x00FF00);
    // The colour is stored on the tree items, so a changed setting reaches rows already listed
    // when Recolour() goes over them.
    window()->Recolour();
    QTreeWidget *tree = control<QTreeWidget>(window(), CRSS_NotifyWnd::IDC_TREE);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->foreground(0).color(), QColor(0, 255, 0));
}

// A double click on a headline and its "Show" ask the host to open the
// feed; a feed's own row opens nothing.
TEST_F(NotifyWindow, ShowAndADoubleClickOpenTheHeadlinesFeed)
{
    ASSERT_EQ(update->Start(LinkFeedHost()), 1);
    CSF_Node *node = makeChild(root, 1, QStringLiteral("Opened"), server.url("/grow/opened"));
    ASSERT_NO_FATAL_FAILURE(
        storeNewHeadlines(node, { { QStringLiteral("Fresh words"), QStringLiteral("http://x/fresh") } }));
    window()->AddFeed(node);
    ASSERT_EQ(window()->ShowNewHeadlines(), 1);
    QTreeWidget *tree = control<QTreeWidget>(window(), CRSS_NotifyWnd::IDC_TREE);
    QTreeWidgetItem *feed = tree->topLevelItem(0);
    ASSERT_TRUE(feed && feed->childCount() == 1);
    emit tree->itemDoubleClicked(feed, 0);
    EXPECT_TRUE(host->openedItems.isEmpty());
    emit tree->itemDoubleClicked(feed->child(0), 0);
    // The command acts on the current row, so the headline has to be made current first.
    tree->setCurrentItem(feed->child(0));
    window()->RunCommand(CRSS_NotifyWnd::ID_SHOW_HEADLINE);
    const pf::shell::IdList expected = node->GetAbsoluteIdList();
    // One opening from the double click and one from the command; the feed's own row added none.
    ASSERT_EQ(host->openedItems.size(), 2);
    for (const pf::shell::IdList &opened : host->openedItems)
        EXPECT_TRUE(opened == expected);
}

TEST_F(NotifyWindow, WithTheWindowOffTheTreeFillsUnseen)
{
    // The setting stops the showing, not the collecting. The window still exists and its tree
    // fills, so the test waits for the tree and not for visibility.
    settings.set(LinkSettings::ShowNotifyWindow, 0);
    ASSERT_EQ(update->Start(LinkFeedHost()), 1);
    CSF_Node *node = knownFeed("quiet");
    bump("quiet");
    ASSERT_TRUE(refreshAll(node));
    ASSERT_TRUE(vrtest::waitUntil([&] { return headlineTexts().size() == 2; }));
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(NotifyWindow, PlacementKeepsTheWindowInsideTheWorkArea)
{
    // PlaceRect() works from the area it is given, so these cases need no real screen.
    const QRect area(0, 0, 1280, 900);
    struct Row
    {
        const char *name;
        QRect stored;
        QRect placed;
    };
    // Size is limited first, then the corner is moved. A left edge of 1100 with width 400 would
    // end at 1500, so it becomes 1280 - 400 = 880; a top of 800 with height 300 becomes 900 - 300
    // = 600. With nothing stored a 300 by 200 window goes to 1280 - 300 = 980 and 900 - 200 = 700.
    const Row rows[] = {
        { "nothing stored: bottom right", QRect(), QRect(980, 700, 300, 200) },
        { "inside stays", QRect(10, 20, 400, 300), QRect(10, 20, 400, 300) },
        { "off to the right ends at the edge", QRect(1100, 100, 400, 300), QRect(880, 100, 400, 300) },
        { "negative corner goes to 0", QRect(-50, -20, 400, 300), QRect(0, 0, 400, 300) },
        { "wider than the area takes its width", QRect(100, 100, 2000, 300), QRect(0, 100, 1280, 300) },
        { "below the bottom moves up", QRect(100, 800, 400, 300), QRect(100, 600, 400, 300) },
    };
    for (const Row &r : rows)
        EXPECT_EQ(CRSS_NotifyWnd::PlaceRect(r.stored, area), r.placed) << r.name;
}

TEST_F(NotifyWindow, ThePositionIsKeptAndAnOffScreenOneIsPulledIn)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    pf::RegistryKey key;
    ASSERT_EQ(
        pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, CRSS_NotifyWnd::positionKey(), &key),
        0u);
    // Left, top, right and bottom, in that order. The differences are 900 - 500 = 400 and 310 - 10
    // = 300, the size the window must keep although its corner is moved back on screen.
    const pf::i32 off[4] = { area.right() + 500, area.top() + 10, area.right() + 900, area.top() + 310 };
    key.setBinary(QStringLiteral("Position"), QByteArray(reinterpret_cast<const char *>(off), sizeof off));
    {
        // The constructor reads the stored position and the destructor writes the current one, so
        // the inner block has to end before the value is read back.
        CRSS_NotifyWnd notify(*update, settings);
        EXPECT_TRUE(area.contains(notify.geometry())) << notify.geometry().x();
        EXPECT_EQ(notify.geometry().size(), QSize(400, 300));
        notify.setGeometry(area.left() + 30, area.top() + 40, 320, 220);
    }
    QByteArray bytes;
    ASSERT_EQ(key.readBinary(QStringLiteral("Position"), &bytes), 0u);
    ASSERT_EQ(bytes.size(), 16);
    pf::i32 saved[4];
    // Copied instead of cast, because the bytes of a QByteArray need not be aligned for 32-bit
    // numbers.
    std::memcpy(saved, bytes.constData(), sizeof saved);
    EXPECT_EQ(saved[0], area.left() + 30);
    EXPECT_EQ(saved[2] - saved[0], 320);
    EXPECT_EQ(saved[3] - saved[1], 220);
}
