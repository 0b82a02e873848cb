// The import/export wizard's rules: the pages each start argument gives, the
// road every action takes forward and back, the destination's checks, the
// default file names, the buttons of the tree and file pages, the finish
// texts, the registry history of the file pages, and the news service's
// source import against python's XML-RPC server with its pace on a fake
// clock.

#include "tests/support/GTestQt.h"
#include "tests/support/RefusedPort.h"

#include "tests/links/feeds/XmlRpcServer.h"

#include "links/core/LinkRegistry.h"
#include "links/core/NodeData.h"
#include "links/core/NodeTypes.h"
#include "links/feeds/XmlRpc.h"
#include "links/wizards/core/ImpExpFlow.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QHostAddress>

namespace {

using P = ImpExpPage;

// The table is indexed by the page's number, so its order must follow ImpExpPage exactly. A page
// added in the middle of the enum needs its name at the same place here, or the roads below are
// reported under wrong names. P::none has no entry and is answered before the lookup.
const char *nameOf(P page)
{
    static const char *const names[] = { "start", "action", "favoritesDir", "favorites", "destination",
        "sourceTree", "targetTree", "toFile", "fromFile", "finish", "method", "rssInfo", "account",
        "categories", "channels", "links", "headlines" };
    return page == P::none ? "none" : names[int(page)];
}

// Turns a page list into one line of text, so a failed comparison prints a readable road. An empty
// list gives an empty string, which is how the case without pages is written.
QString road(const QList<P> &pages)
{
    QStringList names;
    for (P p : pages)
        names << QString::fromLatin1(nameOf(p));
    return names.join(u' ');
}

// The user's choices the road depends on.
struct Choices
{
    // start is the item the wizard was opened on, source the one picked on the source tree page.
    // The two lead to different roads for the container export.
    ImpExpItem start;
    ImpExpItem source;
    bool childExists = false;
};

// Checks that let the destination page pass: the name is accepted, the depth is 3, and the notice
// about too deep a folder is ignored. Only the answer on an existing child varies. The choices are
// captured by copy, so the lambdas do not depend on the caller's object.
ImpExpDestinationChecks acceptingChecks(const Choices &c)
{
    return { [](const QString &) { return true; }, [] { return 3; },
        [c](const QString &) { return c.childExists; }, [](int) {} };
}

// Next from the first page until the finish page (or a page that stays),
// then Back until the first page; both roads as page names.
std::pair<QString, QString> walk(int argument, const Choices &c)
{
    const ImpExpSetup setup = ImpExpPagesFor(argument);
    ImpExpState s;
    // Sets up the state from the page list: a start argument whose list has no action page counts
    // as a fixed action, which affects both the road and the buttons.
    s.action = setup.action;
    s.actionPagePresent = setup.pages.contains(P::action);
    s.actionPageShown = s.actionPagePresent;
    s.start = c.start;
    s.source = c.source;
    s.newName = QStringLiteral("Favorites");
    QList<P> forward { setup.pages.first() };
    // The limit of 20 pages ends the walk if the rules ever send it round in a circle; the longest
    // expected road is far shorter.
    while (forward.last() != P::finish && forward.size() < 20) {
        const P at = forward.last();
        // ImpExpNext gives the page the rules want, and ImpExpSheetStep settles it against the
        // pages this sheet has, with true for forward. Getting the same page back means that Next
        // stays, as with a plain folder chosen for the container export.
        const P to = ImpExpSheetStep(setup.pages, at,
            ImpExpNext(
                s, at, acceptingChecks(c), [] { return true; }, nullptr),
            true);
        if (to == at || to == P::none)
            break;
        forward << to;
    }
    // Back starts where the forward walk ended and uses the same state, because the way back
    // depends on what ImpExpNext stored there, such as returnPage.
    QList<P> backward { forward.last() };
    while (backward.size() < 20) {
        const P at = backward.last();
        const P to = ImpExpSheetStep(setup.pages, at, ImpExpBack(s, at, nullptr), false);
        if (to == P::none)
            break;
        backward << to;
    }
    return { road(forward), road(backward) };
}

// Builds a selected item of the given node type. The second flag sets it apart from the foreign
// item in the file name cases; a default ImpExpItem stands for nothing selected.
ImpExpItem own(int type, const char *name)
{
    return { true, true, false, type, QString::fromLatin1(name) };
}

} // namespace

TEST(ImpExpPages, EachStartArgumentGivesItsPagesAndAction)
{
    const QString all
        = QStringLiteral("start action favoritesDir favorites destination sourceTree targetTree "
                         "toFile fromFile finish method rssInfo account categories channels links "
                         "headlines");
    const struct
    {
        // Small arguments and -1 open the full wizard, where 3 preselects action 3 and -1 gives
        // action 0. From 101 on, the action is the argument less 100 and its pages come without
        // start and action, so 103 gives action 3. 100 stays action 100, and 107 still yields a
        // number, 7, but no pages.
        int argument;
        int action;
        QString pages;
    } cases[] = {
        { -1, 0, all },
        { 3, 3, all },
        { 100, 100, QStringLiteral("start finish") },
        { 101, 1, QStringLiteral("fromFile targetTree finish") },
        { 102, 2, QStringLiteral("account categories channels targetTree finish") },
        { 103, 3, QStringLiteral("sourceTree toFile finish") },
        { 104, 4, QStringLiteral("sourceTree toFile finish") },
        { 105, 5, QStringLiteral("sourceTree links rssInfo toFile finish") },
        { 106, 6, QStringLiteral("headlines rssInfo toFile finish") },
        { 107, 7, QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        const ImpExpSetup setup = ImpExpPagesFor(c.argument);
        EXPECT_EQ(setup.action, c.action);
        EXPECT_EQ(road(setup.pages), c.pages);
    }
}

TEST(ImpExpPages, TheActionListOffersWhatTheHostAndNodeAllow)
{
    // Reduces the entries to their action numbers, so that a case can state the offer and its
    // order as a plain list.
    const auto actions = [](const QList<ImpExpActionEntry> &list) {
        QList<int> numbers;
        for (const ImpExpActionEntry &e : list)
            numbers << e.action;
        return numbers;
    };
    const struct
    {
        const char *name;
        // Two conditions shape the list independently: the OPML grant adds action 4, and node type
        // 2 or 66 adds action 6. A feed, type 1, does not get the container export.
        bool opml;
        int nodeType;
        QList<int> listed;
    } cases[] = {
        { "a folder, OPML granted", true, 0, { 0, 1, 2, 3, 4, 5 } },
        { "a folder, no OPML", false, 0, { 0, 1, 2, 3, 5 } },
        { "an RSS container", true, 2, { 0, 1, 2, 3, 4, 5, 6 } },
        { "a feed-side container", false, 66, { 0, 1, 2, 3, 5, 6 } },
        { "a feed", true, 1, { 0, 1, 2, 3, 4, 5 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(actions(ImpExpActionList(c.opml, c.nodeType)), c.listed);
    }
    const QList<ImpExpActionEntry> list = ImpExpActionList(false, 0);
    // A place in the list is not the action number. Without OPML, entry 4 holds action 5, which
    // the next check relies on.
    EXPECT_EQ(list[3].text, QStringLiteral("Export To File"));
    EXPECT_EQ(list[4].description, QStringLiteral("Export Links to RSS Feed XML file"));
    // The last choice wins over the sheet's; a choice the list lacks gives the first.
    EXPECT_EQ(ImpExpSelectedAction(list, -1, 3), 3);
    EXPECT_EQ(ImpExpSelectedAction(list, 5, 3), 5);
    // The last choice, 4, is missing from this list. The result is the first entry, 0, and not the
    // sheet's own 3.
    EXPECT_EQ(ImpExpSelectedAction(list, 4, 3), 0) << "OPML is not offered";
    EXPECT_EQ(ImpExpSelectedAction(list, -1, 6), 0);
    // This value is shared by the whole process, so the check holds only as long as nothing run
    // earlier has chosen an action.
    EXPECT_EQ(ImpExpLastAction(), -1) << "none chosen at load";
}

TEST(ImpExpPages, EveryActionsRoadForwardAndBack)
{
    const ImpExpItem container = own(2, "Feeds");
    const struct
    {
        const char *name;
        int argument;
        // Braces give start, source and childExists in that order. An empty pair selects nothing,
        // which is enough for the imports.
        Choices choices;
        const char *forward;
        // The way back is not always the forward road reversed. With a container chosen on the
        // source tree, Back from headlines goes to the action page and passes over sourceTree.
        const char *backward;
    } cases[] = {
        { "favourites, a new folder name", 0, {}, "start action favoritesDir favorites destination finish",
            "finish destination favorites favoritesDir action start" },
        { "favourites into a folder that has the name", 0, { {}, {}, true },
            "start action favoritesDir favorites destination method finish",
            "finish method destination favorites favoritesDir action start" },
        { "from a file", 1, {}, "start action fromFile targetTree finish",
            "finish targetTree fromFile action start" },
        { "service feeds", 2, {}, "start action account categories channels targetTree finish",
            "finish targetTree channels categories account action start" },
        { "links file", 3, { {}, own(0, "News") }, "start action sourceTree toFile finish",
            "finish toFile sourceTree action start" },
        { "OPML", 4, { {}, own(0, "News") }, "start action sourceTree toFile finish",
            "finish toFile sourceTree action start" },
        { "links RSS", 5, { {}, own(0, "News") }, "start action sourceTree links rssInfo toFile finish",
            "finish toFile rssInfo links sourceTree action start" },
        { "container, started on one", 6, { container, {} }, "start action headlines rssInfo toFile finish",
            "finish toFile rssInfo headlines action start" },
        { "container chosen on the source tree", 6, { {}, container },
            "start action sourceTree headlines rssInfo toFile finish",
            "finish toFile rssInfo headlines action start" },
        { "container, a plain folder chosen: Next stays", 6, { {}, own(0, "News") },
            "start action sourceTree", "sourceTree action start" },
        { "fixed container export", 106, { container, {} }, "headlines rssInfo toFile finish",
            "finish toFile rssInfo headlines" },
        { "fixed links file", 103, { {}, own(0, "News") }, "sourceTree toFile finish",
            "finish toFile sourceTree" },
        { "fixed service import", 102, {}, "account categories channels targetTree finish",
            "finish targetTree channels categories account" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [forward, backward] = walk(c.argument, c.choices);
        EXPECT_EQ(forward, QString::fromLatin1(c.forward));
        EXPECT_EQ(backward, QString::fromLatin1(c.backward));
    }
}

TEST(ImpExpPages, TheDestinationChecksItsNameDepthAndExistingFolder)
{
    const struct
    {
        const char *name;
        bool nameOk;
        // -1 stands for no folder bound. 29 is the deepest level that still passes; at 30 the page
        // stays and the limit itself is reported.
        int depth;
        bool child;
        P next;
        int tooDeepLimit; // 0: not told
    } cases[] = {
        { "a refused name stays", false, 3, false, P::destination, 0 },
        { "no folder bound stays", true, -1, false, P::destination, 0 },
        { "depth 29 goes on", true, 29, false, P::finish, 0 },
        { "depth 30 is refused with the limit", true, 30, false, P::destination, 30 },
        { "a folder of that name asks the method", true, 3, true, P::method, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImpExpState s;
        // Six characters more than the name box takes, so the check below can see that the name is
        // cut before it is judged.
        s.newName = QString(70, u'n');
        QString checked;
        int told = 0;
        // Records the name it is handed, so the test sees the text the rule really checks, not the
        // one stored in the state.
        const ImpExpDestinationChecks checks { [&](const QString &n) {
                                                  checked = n;
                                                  return c.nameOk;
                                              },
            [&] { return c.depth; }, [&](const QString &) { return c.child; },
            [&](int limit) { told = limit; } };
        // The tree check is left empty, since the destination page decides from its own checks.
        EXPECT_EQ(ImpExpNext(s, P::destination, checks, {}, nullptr), c.next);
        EXPECT_EQ(checked.size(), 64) << "the name box's 64 characters are checked";
        EXPECT_EQ(told, c.tooDeepLimit);
        if (c.next == P::finish) {
            bool reset = false;
            // Follows on from the ImpExpNext call above with the same state. Several pages lead to
            // finish, so Back has to know which one was left.
            EXPECT_EQ(ImpExpBack(s, P::finish, &reset), P::destination);
            EXPECT_TRUE(reset) << "the default name comes back";
            EXPECT_TRUE(s.goingBack);
        }
    }
    // The target tree's depth check keeps its page.
    ImpExpState s;
    s.action = 1;
    // A failed depth check gives the current page back, which walk reads as a Next that stays. The
    // destination checks can be empty here.
    EXPECT_EQ(ImpExpNext(
                  s, P::targetTree, {}, [] { return false; }, nullptr),
        P::targetTree);
    EXPECT_EQ(ImpExpNext(
                  s, P::targetTree, {}, [] { return true; }, nullptr),
        P::finish);
    // Next has stored the page it left, so that Back from finish returns to the target tree.
    EXPECT_EQ(s.returnPage, P::targetTree);
}

TEST(ImpExpPages, DefaultFileNamesFollowTheChosenFolder)
{
    const struct
    {
        const char *name;
        int action;
        // The page being left when the name is proposed. Actions 3 to 5 take it from the folder
        // chosen on the source tree. Action 6 takes it on the action page already, if the wizard
        // was started on a container.
        P page;
        ImpExpItem start;
        ImpExpItem source;
        // The extension follows the action: .vrx for 3, .opml for 4, .xml for 5 and 6. A foreign
        // item's own name, "x", is not used, and a general name takes its place.
        const char *proposed; // null: none
    } cases[] = {
        { "own folder, links file", 3, P::sourceTree, {}, own(0, "News"), "News.vrx" },
        { "foreign item, OPML", 4, P::sourceTree, {}, { true, false, false, 0, QStringLiteral("x") },
            "Velunor Bookmark.opml" },
        { "links RSS", 5, P::sourceTree, {}, own(0, "Links"), "Links.xml" },
        { "nothing selected", 3, P::sourceTree, {}, {}, nullptr },
        { "started on a container", 6, P::action, own(2, "Feeds"), {}, "Feeds.xml" },
        { "started on a folder", 6, P::action, own(0, "Folder"), {}, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImpExpState s;
        s.action = c.action;
        s.start = c.start;
        s.source = c.source;
        QString proposed;
        ImpExpNext(s, c.page, {}, {}, &proposed);
        EXPECT_EQ(proposed, c.proposed ? QString::fromLatin1(c.proposed) : QString());
    }

    // The accessor returns the shared text itself, so the test empties it first, whatever ran
    // before, and once more at the end for the tests that follow.
    ImpExpLastDirectory().clear();
    EXPECT_EQ(ImpExpDefaultPath(QStringLiteral("a.vrx"), false, QString()), QDir::currentPath() + "/a.vrx")
        << "the current folder when none was used";
    // The stored folder ends in a slash, and the result has just one before the file name.
    ImpExpLastDirectory() = QStringLiteral("/data/exports/");
    EXPECT_EQ(
        ImpExpDefaultPath(QStringLiteral("a.vrx"), false, QString()), QStringLiteral("/data/exports/a.vrx"));
    EXPECT_EQ(ImpExpDefaultPath(QStringLiteral("a.vrx"), true, QStringLiteral("/mine.vrx")),
        QStringLiteral("/mine.vrx"))
        << "a typed path stays";
    ImpExpLastDirectory().clear();
}

TEST(ImpExpPages, TreeAndFilePageButtons)
{
    // Types 3 and 6 can be exported from but are refused as import targets. Type 2 is the one the
    // container export asks for.
    const ImpExpItem virtualFolder = own(3, "V"), byPath = own(6, "P"), folder = own(0, "F"),
                     container = own(2, "C");
    const struct
    {
        const char *name;
        int action;
        // When false, the action was fixed by the start argument. The links file export then has
        // the tree as its first page and loses Back, whereas the service import reaches the tree
        // after its channels page and keeps it.
        bool actionPageShown;
        ImpExpItem selected;
        int buttons;
    } cases[] = {
        { "import target on a folder", 1, true, folder, kImpExpBack | kImpExpNext },
        { "import target on a virtual folder", 1, true, virtualFolder, kImpExpBack },
        { "import target on a path folder", 1, true, byPath, kImpExpBack },
        { "container export on a folder", 6, true, folder, kImpExpBack },
        { "container export on a container", 6, true, container, kImpExpBack | kImpExpNext },
        { "links file, fixed action: no Back", 3, false, virtualFolder, kImpExpNext },
        { "OPML with the action page", 4, true, folder, kImpExpBack | kImpExpNext },
        { "service target, fixed action keeps Back", 2, false, folder, kImpExpBack | kImpExpNext },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImpExpState s;
        s.action = c.action;
        s.actionPageShown = c.actionPageShown;
        EXPECT_EQ(ImpExpTreeButtons(s, c.selected), c.buttons);
    }

    // An import by fixed action opens on the file page. No path means no Next, and no action page
    // means no Back, so the result is 0.
    ImpExpState fixedImport;
    fixedImport.action = 1;
    bool backAllowed = true;
    EXPECT_EQ(ImpExpFileButtons(fixedImport, QString(), &backAllowed), 0);
    // The call before has set backAllowed to false. Even with the action page now shown, the flag
    // passed in again keeps Back away, and the path alone brings Next.
    fixedImport.actionPageShown = true;
    EXPECT_EQ(ImpExpFileButtons(fixedImport, QStringLiteral("/a.vrx"), &backAllowed), kImpExpNext)
        << "Back stays cleared";
    // For an export the file page comes after others, so Back is there although actionPageShown
    // was not set. backAllowed is set to true again first, because the import calls had cleared
    // it.
    ImpExpState fullExport;
    fullExport.action = 3;
    backAllowed = true;
    EXPECT_EQ(
        ImpExpFileButtons(fullExport, QStringLiteral("/a.vrx"), &backAllowed), kImpExpBack | kImpExpNext);
    EXPECT_EQ(ImpExpRunningButtons(0), 0);
    EXPECT_EQ(ImpExpRunningButtons(100), 0);
    EXPECT_EQ(ImpExpRunningButtons(4), kImpExpBack | kImpExpFinish);
}

// What an OPML export of a folder would write, against the boxes ticked.
TEST(ImpExpPages, AnOpmlExportNeedsAFeedOrABookmarkItsBoxesLetIn)
{
    PlainNodeFactory factory;
    // Builds a folder with the given children and hands it over with one reference, which the
    // caller must release after use.
    const auto tree = [&](pf::u16 folderType, const QString &folderLocation,
                          const QList<std::pair<pf::u16, QString>> &children) {
        NodeData *folder = new NodeData(&factory, folderType);
        folder->m_strName = QStringLiteral("F");
        folder->m_strLocation = folderLocation;
        for (const auto &[type, location] : children) {
            NodeData *child = new NodeData(&factory, type);
            child->m_strName = QStringLiteral("c%1").arg(folder->children().size());
            child->m_strLocation = location;
            EXPECT_TRUE(folder->AddChild(child, 1, nullptr, false));
            // Gives up the test's own reference once the child is in the folder; the folder's
            // release at the end of each case then ends the tree.
            child->release();
        }
        return folder;
    };
    const QString web = QStringLiteral("http://127.0.0.1/page");
    const struct
    {
        const char *name;
        pf::u16 folderType;
        QString folderLocation;
        QList<std::pair<pf::u16, QString>> children;
        // selected says whether the folder's own entry is part of the export; rss and bookmarks
        // are the two boxes. Types 1 and 10 pass under rss, type 0 under bookmarks and only with a
        // web address. So a lone feed that is not included writes nothing even with both boxes
        // ticked, while a query folder counts without being included.
        bool selected, rss, bookmarks;
        bool writes;
    } cases[] = {
        { "bookmarks only, bookmarks unticked", links::nodeLinkFolder, {}, { { 0, web } }, false, true, false,
            false },
        { "bookmarks only, bookmarks ticked", links::nodeLinkFolder, {}, { { 0, web } }, false, false, true,
            true },
        { "a local file is no bookmark", links::nodeLinkFolder, {}, { { 0, QStringLiteral("/tmp/a.txt") } },
            false, false, true, false },
        { "a feed with RSS folders", links::nodeLinkFolder, {}, { { 1, web } }, false, true, false, true },
        { "a query counts as a feed", links::nodeLinkFolder, {}, { { 10, web } }, false, true, false, true },
        { "the selected feed itself", links::nodeFeed, web, {}, true, true, false, true },
        { "the feed itself not included", links::nodeFeed, web, {}, false, true, true, false },
        { "a query folder always counts", links::nodeNewsQuery, web, {}, false, true, false, true },
        { "the selected folder's own address", links::nodeLinkFolder, web, {}, true, false, true, true },
        { "an empty folder", links::nodeLinkFolder, {}, {}, true, true, true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NodeData *folder = tree(c.folderType, c.folderLocation, c.children);
        EXPECT_EQ(ImpExpOpmlHasContent(*folder, c.selected, c.rss, c.bookmarks), c.writes);
        folder->release();
    }
}

TEST(ImpExpPages, TitlesAndFinishTexts)
{
    // The second argument asks for the general wizard title, which wins over the action's own. An
    // unknown action such as 9 falls back to the bare program name.
    EXPECT_EQ(ImpExpWindowTitle(6, false), QStringLiteral("Velunor Bookmark - Export RSS Container"));
    EXPECT_EQ(ImpExpWindowTitle(6, true), QStringLiteral("Velunor Bookmark - Import/Export Wizard"));
    EXPECT_EQ(ImpExpWindowTitle(100, false), QStringLiteral("Velunor Bookmark - Import Favorites"));
    EXPECT_EQ(ImpExpWindowTitle(9, false), QStringLiteral("Velunor Bookmark"));
    EXPECT_EQ(ImpExpFinishTitle(5), QStringLiteral("Create XML File"));
    EXPECT_EQ(ImpExpFinishTitle(100), QStringLiteral("Completing the Favorites Import Wizard"));
    EXPECT_EQ(ImpExpFinishTitle(1), QStringLiteral("Completing the Import/Export Wizard"));
    EXPECT_TRUE(
        ImpExpFinishDescription(2).endsWith(QStringLiteral("Import RSS Feed(s) from Quillora into Velunor "
                                                           "Bookmark.")));
    // Action 100 is the favourites import started directly, so it shares its texts with action 0.
    // The finish title above is its own.
    EXPECT_EQ(ImpExpSucceededText(100), ImpExpSucceededText(0));
    EXPECT_EQ(ImpExpCancelledText(100), ImpExpCancelledText(0));
    EXPECT_EQ(ImpExpSucceededText(2), ImpExpSucceededText(1));
    EXPECT_TRUE(ImpExpCancelledText(5).isEmpty()) << "a cancelled links RSS export says nothing";
    EXPECT_TRUE(ImpExpCancelledText(6).isEmpty());
    EXPECT_TRUE(
        ImpExpSucceededText(6).startsWith(QStringLiteral("You have successfully export RSS container")));
}

TEST(ImpExpHistory, KeysByActionAndPortableEdition)
{
    // The arguments are the action, whether it is an import, and whether the portable edition
    // runs. The last changes the program part of the key, so the two editions keep separate
    // histories.
    EXPECT_EQ(ImpExpHistoryKey(1, true, false),
        QStringLiteral("Software\\Corvana\\Velunor Link\\Import Files History"));
    EXPECT_EQ(ImpExpHistoryKey(3, false, false),
        QStringLiteral("Software\\Corvana\\Velunor Link\\Export Files History"));
    EXPECT_EQ(ImpExpHistoryKey(4, false, true),
        QStringLiteral("Software\\Corvana\\Velunor Link Roamix\\Export Files History OPML"));
    // Links RSS and container export both write XML files and share one list.
    EXPECT_EQ(ImpExpHistoryKey(5, false, false), ImpExpHistoryKey(6, false, false));
    EXPECT_TRUE(ImpExpHistoryKey(6, false, false).endsWith(QStringLiteral("Export Files History XML")));
    EXPECT_EQ(ImpExpHistoryKey(0, false, false), ImpExpHistoryKey(3, false, false)) << "outside 3 to 6";
}

TEST(ImpExpHistory, SavedNewestFirstAndReadToTheFirstGap)
{
    vrtest::TempDir dir;
    // The test works on a registry kept in its temporary folder. replaceProgram hands back the one
    // that was in place, and the last line of the test puts it back.
    auto registry
        = pf::Registry::replaceProgram(std::make_unique<pf::Registry>(dir.file(QStringLiteral("registry"))));
    const QString key = ImpExpHistoryKey(3, false, false);
    // The new path goes first, and an older entry that differs only in case is dropped. The
    // spelling just used, "New.vrx", is the one that stays.
    SaveImpExpHistory(key, QStringLiteral("/b/New.vrx"),
        { QStringLiteral("/b/old.vrx"), QStringLiteral("/b/NEW.vrx"), QStringLiteral("/b/older.vrx") });
    EXPECT_EQ(LoadImpExpHistory(key),
        QStringList(
            { QStringLiteral("/b/New.vrx"), QStringLiteral("/b/old.vrx"), QStringLiteral("/b/older.vrx") }))
        << "the same path in another case is kept once";

    // Twelve older entries: only "0" to "9" are written.
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("/m/%1.vrx").arg(i);
    // The new path takes "0" and the older ones follow from "1", so "9" holds /m/8.vrx, while /m/9
    // to /m/11 are left out.
    SaveImpExpHistory(key, QStringLiteral("/m/now.vrx"), many);
    const QStringList read = LoadImpExpHistory(key);
    ASSERT_EQ(read.size(), 10);
    EXPECT_EQ(read.last(), QStringLiteral("/m/8.vrx"));
    // ":" is the character after "9" in ASCII. It is the name an eleventh entry would get if names
    // were made by counting on from "0", so it must not exist.
    const QString colon = QStringLiteral(":");
    QString none;
    EXPECT_FALSE(ReadRegistryString(pf::RegistryRoot::CurrentUser, key, &colon, &none));

    // An empty text writes nothing.
    SaveImpExpHistory(key, QString(), { QStringLiteral("/x.vrx") });
    // The list saved before is still there, so the empty text neither cleared it nor moved /x.vrx
    // to the front.
    EXPECT_EQ(LoadImpExpHistory(key).first(), QStringLiteral("/m/now.vrx"));

    // A gap at "2": only the two before it.
    const QString gapped = ImpExpHistoryKey(1, true, false);
    for (const char *name : { "0", "1", "3" })
        WriteRegistryString(pf::RegistryRoot::CurrentUser, gapped, QString::fromLatin1(name),
            QStringLiteral("/g/%1.vrx").arg(QString::fromLatin1(name)));
    EXPECT_EQ(
        LoadImpExpHistory(gapped), QStringList({ QStringLiteral("/g/0.vrx"), QStringLiteral("/g/1.vrx") }));
    pf::Registry::replaceProgram(std::move(registry));
}

TEST(ImpExpPacer, SixtySourcesTakeASecondEachAndFiftyNineDoNotWait)
{
    for (const int sources : { 60, 59 }) {
        SCOPED_TRACE(sources);
        qint64 now = 0;
        qint64 slept = 0;
        // Clock and sleep share one variable: sleeping moves now forward, so the pacer sees time
        // pass without the test really waiting.
        ImpExpPacer pacer(
            sources, [&] { return now; },
            [&](qint64 ms) {
                slept += ms;
                now += ms;
            });
        for (int i = 0; i < sources; ++i) {
            pacer.BeforeRequest();
            now += 40; // the service's answer
            pacer.AfterAdded();
        }
        if (sources == 60) {
            EXPECT_GE(now, 60000);
            // Each answer takes 40 ms, which leaves 960 ms of the second to wait. 60 × (40 + 960)
            // gives the 60000 ms checked above.
            EXPECT_EQ(slept, 60 * 960);
        } else {
            // One source below the threshold, and only the answers take time: 59 × 40 = 2360 ms.
            EXPECT_EQ(slept, 0);
            EXPECT_EQ(now, 59 * 40);
        }
    }
}

namespace {

// The service import against python's XML-RPC server, recording what the
// wizard would do.
struct ServiceRun
{
    // The callbacks capture this and the host points at the cancel member, so the object has to
    // stay where it was built for as long as the host is used.
    explicit ServiceRun(const QString &serviceHost)
    {
        host.serviceHost = serviceHost;
        host.timeoutMs = 5000;
        host.proxy = QString();
        // Notes the feed before answering, so added also counts one that is then refused. Cancel
        // is raised from inside the callback, while the import is running, which shows whether it
        // is looked at between two sources.
        host.addFeed = [this](const QString &name, const QString &location) {
            added << name + QStringLiteral(" = ") + location;
            if (cancelAfterFirst)
                cancel = true;
            return refuseAdd ? -1 : 0;
        };
        // Two kinds of trouble are kept apart: callFailed gets the code of a call that did not go
        // through, faultReported the text of a fault the service answered with.
        host.callFailed = [this](int code) { failures << code; };
        host.faultReported = [this](const QString &fault) { faults << fault; };
        host.detail = [this](const QString &text) { details << text; };
        host.cancel = &cancel;
        // Time never moves on this clock, so the time a request takes is not deducted and each
        // paced wait is a full second.
        host.clock = [] { return qint64(0); };
        host.sleep = [this](qint64 ms) { slept += ms; };
    }
    int run(
        const QList<int> &ids, const QString &password = QStringLiteral("5eb65d433a752f20d1da4eb86c784c8a"))
    {
        // Each source carries a title made from its id, so a feed listed as "t4" shows that the
        // search's title was used.
        QList<ServiceFeedSource> sources;
        for (int id : ids)
            sources.append({ QStringLiteral("t%1").arg(id), QString(), id });
        return ImportServiceFeeds(QStringLiteral("me"), password, sources, host);
    }
    ServiceImportHost host;
    std::atomic<bool> cancel { false };
    bool cancelAfterFirst = false;
    bool refuseAdd = false;
    QStringList added, faults, details;
    QList<int> failures;
    qint64 slept = 0;
};

} // namespace

TEST(ImpExpServiceImport, EachSourcesFeedIsAddedAndAFaultSkipsOnlyItsSource)
{
    RpcServer server(QStringLiteral("tests/links/wizards/core/source_info_server.py"));
    ServiceRun r(server.host());
    // Five sources give three feeds, and the result is still 0: a source that yields nothing does
    // not make the import fail.
    EXPECT_EQ(r.run({ 1, 2, 3, 4, 5 }), 0);
    EXPECT_EQ(r.added,
        QStringList({ QStringLiteral("A -b-- one = http://127.0.0.1/One.xml?A=1"),
            QStringLiteral("t4 = http://127.0.0.1/late.xml"),
            QStringLiteral("\u00dcber 5 = http://127.0.0.1/feed5.xml") }))
        << "a name made valid, the link's case kept; a title after the feed's address is not read, the "
           "search's title names it";
    EXPECT_EQ(r.faults, QStringList { QStringLiteral("no such source") });
    EXPECT_TRUE(r.failures.isEmpty());
    // The first number is the source's place in the list and not the feeds added: the text reads 5
    // of 5 although three were added. The skipped sources leave no text, hence three entries.
    EXPECT_EQ(r.details.last(), QStringLiteral("5 feed(s) of 5 imported"));
    EXPECT_EQ(r.details.size(), 3);
    EXPECT_EQ(r.slept, 0) << "five sources are not paced";

    ServiceRun wrong(server.host());
    // The server answers this login with a fault for each source. Faults only skip their source,
    // so there are two of them and the result stays 0.
    EXPECT_EQ(wrong.run({ 1, 5 }, QStringLiteral("0123")), 0);
    EXPECT_TRUE(wrong.added.isEmpty());
    EXPECT_EQ(wrong.faults, QStringList({ QStringLiteral("bad login"), QStringLiteral("bad login") }));
}

TEST(ImpExpServiceImport, FailuresAndCancelStopTheImportAndKeepWhatCameIn)
{
    RpcServer server(QStringLiteral("tests/links/wizards/core/source_info_server.py"));
    ServiceRun refused(server.host());
    refused.refuseAdd = true;
    // A feed that cannot be added ends the import with 1, and source 5 is not tried. The one entry
    // in added is the refused feed itself.
    EXPECT_EQ(refused.run({ 1, 5 }), 1);
    EXPECT_EQ(refused.added.size(), 1) << "stops at the feed that cannot be added";

    ServiceRun cancelled(server.host());
    cancelled.cancelAfterFirst = true;
    // Cancelling is not a failure: the result is 0, and the feed that came in before it stays.
    EXPECT_EQ(cancelled.run({ 1, 5, 6 }), 0);
    EXPECT_EQ(cancelled.added.size(), 1);

    // A service that is gone: the call's code is told once.
    const RefusedPort closed;
    ASSERT_NE(closed.port(), 0);
    ServiceRun dead(closed.hostAndPort());
    // Two sources but only one code, because the first call that fails ends the import.
    EXPECT_EQ(dead.run({ 1, 5 }), 1);
    EXPECT_EQ(dead.failures, QList<int> { kXmlRpcRefused });
    EXPECT_TRUE(dead.added.isEmpty());
}

TEST(ImpExpServiceImport, SixtySourcesAreAskedOneASecond)
{
    RpcServer server(QStringLiteral("tests/links/wizards/core/source_info_server.py"));
    // Both sides of the pacing threshold, now through the whole import and not the pacer alone.
    for (const int count : { 60, 59 }) {
        SCOPED_TRACE(count);
        ServiceRun r(server.host());
        QList<int> ids;
        for (int i = 0; i < count; ++i)
            ids << 10 + i;
        EXPECT_EQ(r.run(ids), 0);
        // Pacing must not cost any source: all of them are added in both runs.
        EXPECT_EQ(r.added.size(), count);
        // The fake clock stands still: each added feed waits its whole second.
        EXPECT_EQ(r.slept, count >= 60 ? 60000 : 0);
    }
}
