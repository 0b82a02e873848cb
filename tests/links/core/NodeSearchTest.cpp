// The tree's searches as the desktop asks for them: headlines of feeds
// (from their headline files, never downloaded) and containers, and link
// folders, each with the caller's matcher, dates and cancel word, over the
// real host of a desktop file.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/feeds/FeedServer.h"

#include "links/core/HeadlineStoreCache.h"
#include "links/feeds/FeedFiles.h"
#include "links/feeds/RSS_Feed.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <atomic>

using namespace linktest;

namespace {

// 1 June 2026 at noon, as an automation date.
constexpr double kJune1 = 46174.5;

// The link takes only the first four characters of the title, so "Budget passes" and "Budget
// reaction" share a link ending in "Budg". A search for "budget" thus finds nothing in the link
// field, and a hit must come from the title or the description.
std::unique_ptr<CRSS_Item> headline(const char *title, const char *description, double received, bool read)
{
    auto item = std::make_unique<CRSS_Item>();
    item->title() = QString::fromUtf8(title);
    item->description() = QString::fromUtf8(description);
    item->link() = QStringLiteral("http://news.example/") + QString::fromUtf8(title).left(4);
    item->received = CRSS_Date(received);
    // Unread has no flag of its own: it is the absence of kHeadlineRead, so an unread headline
    // starts with flags 0.
    item->flags = read ? pf::u32(kHeadlineRead) : 0u;
    return item;
}

// A matcher of whole words, as the desktop's: 0 when `context`'s word is one
// of the text's blank-separated words (any case).
int wordMatcher(void *context, const char *text)
{
    // The context is the address of the test's own QString, read anew at each call. That string
    // must outlive the search, and assigning to it changes what the next search looks for.
    const QString word = *static_cast<const QString *>(context);
    const QStringList words = QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
    // The result follows strcmp, where 0 means a match. An empty word gives 1 for any text, since
    // SkipEmptyParts leaves no empty part to equal it; the rows below with no text still expect
    // hits, so they hold only if an empty text does not depend on this verdict.
    return words.contains(word, Qt::CaseInsensitive) ? 0 : 1;
}

// Members are destroyed in reverse order, so the storage in `file` is released before `dir`
// removes the folder it lies in. The node pointers are borrowed from the tree and are good only
// while the host is attached.
class NodeSearch : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ResetFeedFileMap();
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), linkfolder::hostOpmlExport), pf::S_OK);
        root = library.root();

        // Root: "Group" holding the feed "Daily" (a headline file of three),
        // the container "Kept" (one headline of its own) and the feed "Gone"
        // whose file is missing; both feeds' addresses are the local server.
        group = makeChild(root, 0, QStringLiteral("Group"));
        // The number given to makeChild is the node's kind: 0 a link folder, 1 a feed, 2 a
        // container.
        daily = makeChild(group, 1, QStringLiteral("Daily"), server.url("/daily.xml"));
        CRSS_Feed store;
        // This store is a local that is written out and dropped. Daily itself gets no store in
        // memory, so a search can find these three headlines only through the file.
        store.m_loaded = true;
        store.m_items.push_back(headline("Budget passes", "The vote was close", kJune1, false));
        store.m_items.push_back(headline("Storm warning", "Wind and rain", kJune1 - 3, true));
        store.m_items.push_back(headline("Budget reaction", "Markets calm", kJune1 - 10, false));
        ASSERT_EQ(store.SaveToFile(daily->GetFeedFilePath(nullptr)), 0);
        // The flag says that a headline file is expected. For Gone it is set too, though no file
        // was written, and that mismatch is what missingFeedFiles counts.
        daily->m_bFeedFileValid = 1;

        kept = makeChild(root, 2, QStringLiteral("Kept"));
        // A container's headlines live in its own store rather than in a headline file, so this
        // one is put straight into memory; `true` has the store made for a node that has none yet.
        CRSS_Feed *own = kept->GetFeed(nullptr, true);
        ASSERT_TRUE(own);
        own->m_items.push_back(headline("Budget archive", "Old news", kJune1 - 400, false));

        gone = makeChild(root, 1, QStringLiteral("Gone"), server.url("/gone.xml"));
        gone->m_bFeedFileValid = 1;
    }
    void TearDown() override
    {
        // The root holds a bare pointer to the host, so it is detached first and the host
        // destroyed after.
        library.root()->AttachHost(nullptr, 0);
        host.reset();
        ResetFeedFileMap();
    }

    Library library;
    QTemporaryDir dir;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    CSF_Top *root = nullptr;
    CSF_Node *group = nullptr;
    CSF_Node *daily = nullptr;
    CSF_Node *kept = nullptr;
    CSF_Node *gone = nullptr;
    FeedServer server;
};

// Titles are sorted so that the checks do not depend on the order in which the tree is walked.
// Paths are appended in the order of the result and not sorted along, so an entry of `paths` need
// not belong to the title at the same index.
QStringList titlesOf(const LinkSearchResult &result, QStringList *paths = nullptr)
{
    QStringList titles;
    for (const QByteArray &block : result.headlines) {
        CRSS_Item item;
        item.UnpackHeadline(block);
        titles << item.title();
        // The block is a run of zero-separated parts. The texts fill indexes 0 to TextCount - 1,
        // the date is at TextCount, the flags at TextCount + 1 and the charset at TextCount + 2,
        // which puts the path at TextCount + 3. A block with fewer parts gives an empty path, as
        // value() does not fail on a bad index.
        if (paths) {
            // The node's path follows the texts, the date, the flags and the charset.
            const QList<QByteArray> parts = block.split('\0');
            *paths << QString::fromUtf8(parts.value(CRSS_Item::TextCount + 3));
        }
    }
    titles.sort();
    return titles;
}

} // namespace

TEST_F(NodeSearch, Headlines_ByTextFieldsStateAndDate)
{
    // Declared outside the loop because each request carries its address as the matcher's context;
    // every row only assigns new text to it.
    QString word;
    struct Row
    {
        const char *name;
        const char *text;
        // A bit mask: 8 takes feeds and 16 containers, so 24 takes both.
        pf::u32 kinds;
        pf::u32 fields;
        bool unreadOnly;
        // 0 sets no date condition, 1 compares the exact time of receipt and 2 compares whole
        // days.
        int dateKind;
        // The meaning depends on dateKind. With exact times 0 is "at or before" and 1 "at or
        // after"; with days 0 is "same day", 1 "before" and 3 "between", the one that uses date2.
        int compare;
        double date1;
        double date2;
        QStringList found;
        // Gone counts as missing whenever feeds are searched, whatever the text or date would have
        // let through. Only the row with kind 16 skips feeds and expects 0.
        int missing;
    };
    const pf::u32 titles = HeadlineSearchCriteria::Title;
    const pf::u32 all = titles | HeadlineSearchCriteria::Description | HeadlineSearchCriteria::Link
        | HeadlineSearchCriteria::Author;
    const QStringList budgets { QStringLiteral("Budget archive"), QStringLiteral("Budget passes"),
        QStringLiteral("Budget reaction") };
    // The headlines were received at 46174.5, 46171.5 and 46164.5, the archive one at 45774.5.
    // "Same day" asks for 46174.1, which shares the whole day 46174 with 46174.5. "Days between"
    // runs from 46164.5 to 46171.5 and keeps the headlines on both end days. "At or before"
    // 46171.5 likewise keeps "Storm warning", received at exactly that time.
    const Row rows[] = {
        { "title word", "budget", 24, titles, false, 0, 0, 0, 0, budgets, 1 },
        { "description only", "rain", 24, HeadlineSearchCriteria::Description, false, 0, 0, 0, 0,
            { QStringLiteral("Storm warning") }, 1 },
        { "field left out", "rain", 24, titles, false, 0, 0, 0, 0, {}, 1 },
        { "feeds only", "budget", 8, all, false, 0, 0, 0, 0,
            { QStringLiteral("Budget passes"), QStringLiteral("Budget reaction") }, 1 },
        { "containers only", "budget", 16, all, false, 0, 0, 0, 0, { QStringLiteral("Budget archive") }, 0 },
        { "only unread, no text", "", 24, all, true, 0, 0, 0, 0, budgets, 1 },
        { "received at or before", "", 24, all, false, 1, 0, kJune1 - 3, 0,
            { QStringLiteral("Budget archive"), QStringLiteral("Budget reaction"),
                QStringLiteral("Storm warning") },
            1 },
        { "received at or after", "budget", 24, all, false, 1, 1, kJune1 - 3, 0,
            { QStringLiteral("Budget passes") }, 1 },
        { "same day", "", 24, all, false, 2, 0, kJune1 - 0.4, 0, { QStringLiteral("Budget passes") }, 1 },
        { "days between", "", 24, all, false, 2, 3, kJune1 - 10, kJune1 - 3,
            { QStringLiteral("Budget reaction"), QStringLiteral("Storm warning") }, 1 },
        { "days before, unread", "", 24, all, true, 2, 1, kJune1 - 3, 0,
            { QStringLiteral("Budget archive"), QStringLiteral("Budget reaction") }, 1 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        word = QString::fromUtf8(row.text);
        LinkSearchRequest request;
        // Kind 3 searches headlines; the link search further down uses kind 2.
        request.kind = 3;
        request.text = row.text;
        request.kindMask = row.kinds;
        request.textFlags = row.fields;
        request.unreadOnly = row.unreadOnly;
        request.dateKind = row.dateKind;
        request.dateCompare = row.compare;
        request.date1 = row.date1;
        request.date2 = row.date2;
        request.match = wordMatcher;
        request.matchContext = &word;
        LinkSearchResult result;
        const pf::HResult found = root->Search(&request, &result);
        EXPECT_EQ(titlesOf(result), row.found);
        // A successful search returns the number of headlines found in place of a plain S_OK, so 0
        // means nothing found and is no error.
        EXPECT_EQ(found, pf::HResult(row.found.size()));
        EXPECT_EQ(result.missingFeedFiles, row.missing);
    }
    // The feeds were read from their files: the server was never asked.
    EXPECT_EQ(server.count("/daily.xml"), 0);
    EXPECT_EQ(server.count("/gone.xml"), 0);
}

TEST_F(NodeSearch, Headlines_CarryTheirNodesPathAndFollowTheStartAndSubfolders)
{
    LinkSearchRequest request;
    request.kind = 3;
    request.text = "budget";
    // No matcher is given, so the search compares text in its own way. The kind mask keeps its
    // default, and the counts below show that it covers feeds as well as containers.
    request.textFlags = HeadlineSearchCriteria::Title;
    LinkSearchResult result;
    QStringList paths;
    ASSERT_EQ(group->Search(&request, &result), pf::HResult(2));
    EXPECT_EQ(titlesOf(result, &paths),
        QStringList({ QStringLiteral("Budget passes"), QStringLiteral("Budget reaction") }));
    // The path runs from the root's own name down to the feed, joined by backslashes. Both
    // headlines come from Daily, so the same path is expected twice.
    EXPECT_EQ(paths, QStringList(2, QStringLiteral("Velunor Bookmark\\Group\\Daily")));
    EXPECT_EQ(result.missingFeedFiles, 0) << "only the start's subtree";

    // Without subfolders only the start's own children are searched.
    request.subfolders = false;
    // Kept and Gone hang directly under the root, while Daily lies one level down in Group. That
    // leaves one hit and one missing file. The result object still held two headlines from the
    // search before, so the single title below also shows that Search starts it afresh.
    ASSERT_EQ(root->Search(&request, &result), pf::HResult(1));
    EXPECT_EQ(titlesOf(result), QStringList({ QStringLiteral("Budget archive") }));
    EXPECT_EQ(result.missingFeedFiles, 1);

    // A feed searched for itself is read and let go again: no store stays.
    ASSERT_EQ(daily->Search(&request, &result), pf::HResult(2));
    EXPECT_EQ(daily->m_pFeed, nullptr);

    // A set cancel word searches nothing more.
    std::atomic<int> cancel { 1 };
    // The request keeps only the address of the word, so `cancel` has to live as long as searches
    // use this request. Any search made with it after this point finds the word already set.
    request.cancel = &cancel;
    request.subfolders = true;
    EXPECT_EQ(root->Search(&request, &result), pf::HResult(0));
    EXPECT_TRUE(result.headlines.empty());
    EXPECT_EQ(server.count("/gone.xml"), 0);
}

TEST_F(NodeSearch, Headlines_AFeedsFileIsReadOnceUntilItChanges)
{
    LinkSearchRequest request;
    request.kind = 3;
    request.text = "budget";
    request.textFlags = HeadlineSearchCriteria::Title;
    // The cache belongs to the root and not to the feed's node, which is why a file can stay read
    // in while the node's own m_pFeed is null.
    const HeadlineStoreCache &stores = root->headlineStores();
    const QStringList both { QStringLiteral("Budget passes"), QStringLiteral("Budget reaction") };
    for (int round = 0; round < 3; ++round) {
        LinkSearchResult result;
        ASSERT_EQ(daily->Search(&request, &result), pf::HResult(2));
        EXPECT_EQ(titlesOf(result), both);
    }
    // Three rounds make one read and two hits. SetUp wrote the file directly through a store of
    // its own, so it adds nothing to either count.
    EXPECT_EQ(stores.reads(), 1);
    EXPECT_EQ(stores.hits(), 2);
    EXPECT_EQ(daily->m_pFeed, nullptr) << "the node holds no store for a search";

    // A refreshed file (replaced, as the store is saved) is read again.
    CRSS_Feed fresh;
    fresh.m_loaded = true;
    fresh.m_items.push_back(headline("Budget revised", "Again", kJune1, false));
    // Saving changes the file behind the cached store. The next search must notice this from the
    // file itself, since nothing tells the cache about the save.
    ASSERT_EQ(fresh.SaveToFile(daily->GetFeedFilePath(nullptr)), 0);
    LinkSearchResult result;
    ASSERT_EQ(daily->Search(&request, &result), pf::HResult(1));
    EXPECT_EQ(titlesOf(result), QStringList { QStringLiteral("Budget revised") });
    EXPECT_EQ(stores.reads(), 2);

    // A store the views hold is searched as it is, unsaved changes too.
    ASSERT_TRUE(daily->EnsureFeedStore() == 0);
    int noDownload = 0;
    ASSERT_EQ(daily->LoadFeedFile(nullptr, false, &noDownload), 0);
    // The added headline is in memory only; the file still holds just "Budget revised". Finding
    // two proves that the node's own store goes before both the file and the cache.
    daily->m_pFeed->m_items.push_back(headline("Budget unsaved", "In memory", kJune1, false));
    ASSERT_EQ(daily->Search(&request, &result), pf::HResult(2));
    EXPECT_EQ(titlesOf(result),
        (QStringList { QStringLiteral("Budget revised"), QStringLiteral("Budget unsaved") }));
}

TEST(HeadlineStores, KeepWithinTheirBudgetTheMostRecentlyUsedFirst)
{
    QTemporaryDir dir;
    // The budget counts headlines, not stores or bytes, so the number passed here is what a store
    // weighs in the cache.
    auto storeOf = [](int headlines) {
        auto feed = std::make_shared<CRSS_Feed>();
        for (int i = 0; i < headlines; ++i)
            feed->m_items.push_back(headline("t", "d", kJune1, false));
        return std::shared_ptr<const CRSS_Feed>(feed);
    };
    // The files only have to exist, so that a stamp can be taken from them. Their content is not
    // read as a feed here, as the stores are handed over ready-made.
    auto fileOf = [&](const char *name) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(name);
        return path;
    };
    const QString a = fileOf("a"), b = fileOf("b"), c = fileOf("c");
    // With a budget of 10, two stores of four fit (8) and a third would make 12, so exactly one
    // has to go.
    HeadlineStoreCache stores(10);
    stores.keep(a, HeadlineStoreCache::stampOf(a), storeOf(4));
    stores.keep(b, HeadlineStoreCache::stampOf(b), storeOf(4));
    EXPECT_TRUE(stores.find(a)); // a is now the most recent
    stores.keep(c, HeadlineStoreCache::stampOf(c), storeOf(4)); // b goes
    EXPECT_TRUE(stores.find(a));
    EXPECT_FALSE(stores.find(b));
    EXPECT_TRUE(stores.find(c));
    EXPECT_EQ(stores.headlines(), 8);
    // Larger than the whole budget: not kept, and nothing else goes for it.
    stores.keep(b, HeadlineStoreCache::stampOf(b), storeOf(11));
    EXPECT_FALSE(stores.find(b));
    // Still 8, the four of a and the four of c: the refused store of 11 pushed out neither.
    EXPECT_EQ(stores.headlines(), 8);
    // A file gone, or not there when it was read: nothing.
    QFile::remove(c);
    EXPECT_FALSE(stores.find(c));
    stores.keep(dir.filePath("none"), HeadlineStoreCache::stampOf(dir.filePath("none")), storeOf(1));
    EXPECT_FALSE(stores.find(dir.filePath("none")));
    // Only a's four are left. The failed find of c gave back its four, and the store kept for a
    // file that does not exist added none.
    EXPECT_EQ(stores.headlines(), 4);
}

TEST_F(NodeSearch, Links_TakeTheMatchersVerdictAndTheDateCondition)
{
    // The dates are set by hand so that the rows can tell the two nodes apart: Group at 46174.5,
    // Daily at 46169.5.
    group->m_dtModified = kJune1;
    daily->m_dtModified = kJune1 - 5;
    QString word = QStringLiteral("daily");
    struct Row
    {
        const char *name;
        const char *text;
        bool matcher;
        int dateKind;
        // These codes are not those of the headline search: for links 0 is "on or after", 1 "on or
        // before" and 2 "between".
        int compare;
        double date1;
        double date2;
        QStringList found;
    };
    // In the last row each node fails one condition. Daily has the word, but its 46169.5 lies
    // before 46173.5; Group is late enough but lacks the word. Text and date must both hold, so
    // nothing is found.
    const Row rows[] = {
        { "matcher's whole word", "daily", true, 0, 0, 0, 0, { QStringLiteral("Daily") } },
        { "matcher refuses a part", "dail", true, 0, 0, 0, 0, {} },
        { "without matcher a part", "dail", false, 0, 0, 0, 0, { QStringLiteral("Daily") } },
        { "modified on or after, no text", "", true, 2, 0, kJune1 - 0.3, 0, { QStringLiteral("Group") } },
        { "modified on or before, no text", "", true, 2, 1, kJune1 - 5, 0, { QStringLiteral("Daily") } },
        { "modified between, by day", "", true, 2, 2, kJune1 - 5.4, kJune1 + 0.2,
            { QStringLiteral("Daily"), QStringLiteral("Group") } },
        { "date and text", "daily", true, 2, 0, kJune1 - 1, 0, {} },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        word = QString::fromUtf8(row.text);
        LinkSearchRequest request;
        request.kind = 2;
        request.text = row.text;
        request.kindMask = 1 | 8; // link folders and feeds
        request.textFlags = 1;
        request.dateKind = row.dateKind;
        request.dateCompare = row.compare;
        request.date1 = row.date1;
        request.date2 = row.date2;
        // With no matcher set the search accepts a part of a name, so "dail" finds Daily;
        // wordMatcher refuses the same text because it wants the whole word.
        if (row.matcher) {
            request.match = wordMatcher;
            request.matchContext = &word;
        }
        LinkSearchResult result;
        // The start node is searched along with its children, which is how Group itself can be
        // among the hits.
        ASSERT_GE(group->Search(&request, &result), pf::S_OK);
        QStringList names;
        // Hits are absolute id lists without names. The subtree holds just Group and Daily, so
        // comparing with those two is enough to name them.
        for (const pf::shell::IdList &hit : result.hits) {
            for (CSF_Node *n : { group, daily })
                if (n->GetAbsoluteIdList() == hit)
                    names << n->m_strName;
        }
        names.sort();
        EXPECT_EQ(names, row.found);
    }
}

// Found headlines copied into a container join its own; a feed or a link
// folder takes none.
TEST_F(NodeSearch, AddHeadlines_IntoAContainerOnly)
{
    auto packed = [](const char *title, pf::u32 flags) {
        CRSS_Item item;
        item.title() = QString::fromUtf8(title);
        item.link() = QStringLiteral("http://copied.example/") + QString::fromUtf8(title);
        item.received = CRSS_Date(kJune1);
        item.flags = flags;
        const QString from = QStringLiteral("Velunor Bookmark\\Group\\Daily");
        return item.PackHeadline(QStringLiteral("UTF-8"), &from);
    };
    // The low byte of the flags is state and the bits above it are lasting marks. 0x102 should
    // arrive as 0x100 and 0x201 as 0x200.
    const QByteArray blocks[] = { packed("Copied one", 0x102), packed("Copied two", 0x201) };
    EXPECT_EQ(daily->AddHeadlines(blocks, 2), pf::E_FAIL);
    EXPECT_EQ(group->AddHeadlines(blocks, 2), pf::E_FAIL);
    // A null array fails even with a count of 2, and on a node that does take headlines.
    EXPECT_EQ(kept->AddHeadlines(nullptr, 2), pf::E_FAIL);
    ASSERT_EQ(kept->AddHeadlines(blocks, 2), pf::S_OK);
    CRSS_Feed *store = kept->GetFeed(nullptr, false);
    ASSERT_TRUE(store);
    // One headline from SetUp and two copies, which are appended behind it in the order given; the
    // indexes below rely on that.
    ASSERT_EQ(store->m_items.size(), 3u);
    EXPECT_EQ(store->m_items[1]->title(), QStringLiteral("Copied one"));
    EXPECT_EQ(store->m_items[1]->flags, 0x100u) << "read stays, the state byte clears";
    EXPECT_EQ(store->m_items[2]->flags, 0x200u) << "important stays";
    EXPECT_EQ(store->m_items[2]->received.m_dt.date, kJune1);
    EXPECT_EQ(kept->m_nUnread, 2u) << "the container's own and the second";
    // The tree keeps them: the container's text holds all three.
    kept->PrepareFeedTextForWrite();
    EXPECT_TRUE(kept->m_strFeedText.contains(QLatin1String("Copied two")));
}
