// A search page's run: what it refuses before anything runs, a run on the
// worker with cancel and its end, a failed run keeping what was shown, the
// too-many-hits and missing-feed warnings after the view, the status texts
// and the ages of the "Item Age" condition.

#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include "desktop/objects/ObjectTypes.h"
#include "desktop/search/SearchPage.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "strings/Search.h"
#include "strings/VrDesktop.h"

#include <QDateTime>
#include <QTimeZone>

#include <thread>

namespace {

// A host whose job fills `count` results of the criteria's kind, waits on
// the gate until it is opened or the search is cancelled, and answers
// `answer`.
class GatedHost : public ISearchHost
{
public:
    // The job reads count, missing and answer on the worker without a lock, so a test may set them
    // only while no search runs.
    int count = 1;
    int missing = 0;
    pf::HResult answer = pf::S_OK;
    // Open by default, so a job runs straight through unless the test shuts the gate. This flag
    // and sawCancel are atomic because the test's thread and the worker both use them.
    std::atomic<bool> open { true };
    std::atomic<bool> sawCancel { false };
    int prepared = 0;
    int removed = 0;

    // The job copies the kind because the criteria are only a reference and may be gone when it
    // runs. It also captures this, so the host must outlive the run.
    SearchJob PrepareSearch(const SearchCriteria &criteria) override
    {
        ++prepared;
        const int kind = criteria.kind;
        return [this, kind](const std::atomic<int> &cancel, SearchResultBlock &out) {
            // Either flag ends the wait. With the gate shut, cancelling is the only way out, which
            // makes the cancel test independent of timing.
            while (!open.load() && !cancel.load())
                std::this_thread::yield();
            sawCancel = cancel.load() != 0;
            out.kind = kind;
            out.missingFeedFiles = missing;
            // Results are filled in even after a cancel or with a failing answer, so it is up to
            // the page to look at the answer before taking them over.
            for (int i = 0; i < count; ++i) {
                // Every kind other than headlines gets Section objects, bookmark folders included;
                // the status texts expected below follow from that.
                if (kind == SearchCriteria::Headlines)
                    out.headlines.push_back(QByteArray("h"));
                else
                    out.objects.push_back({ pf::Guid::createNew(), ObjectType::Section });
            }
            return answer;
        };
    }
    pf::HResult RemovePage(CSearchPage *) override
    {
        ++removed;
        return pf::S_OK;
    }
};

// The view records what it was asked, in the order the page asked.
class RecordingView : public ISearchPageView
{
public:
    // The log is borrowed, not owned. The fixture's prompts go into the same list, which is how a
    // test can compare the order of view and warnings.
    explicit RecordingView(QStringList *log)
        : m_log(log)
    {
    }
    void ShowResults(const SearchResultBlock &results, int maxRows) override
    {
        m_log->append(QStringLiteral("view %1/%2").arg(results.count()).arg(maxRows));
    }
    // Only the middle group is on, so a test can tell a stored state from the manager's zeros.
    std::vector<bool> PaneGroupStates() const override { return { false, true, false }; }

private:
    QStringList *m_log;
};

// Each test or row gets its own manager, host and recorder, so remembered criteria and prompts
// never carry over.
struct PageFixture
{
    TestDesktopServices services;
    CZRO_SearchManager manager { services };
    GatedHost host;
    QStringList log;
    RecordingView view { &log };
    QString status;
    CSearchPage *page;

    PageFixture()
    {
        page = new CSearchPage(&host, &manager, services.recorder);
        page->setView(&view);
        page->SetStatusWindow([this](const QString &text) { status = text; });
        // Writes the prompt into the shared log and answers OK at once, so no test waits for a
        // user.
        services.recorder.fallback = [this](const pf::UserPrompt &p, bool *) {
            log.append(QStringLiteral("prompt %1").arg(p.textId));
            return pf::ui::IDOK;
        };
    }
    // The destructor's body runs before the members are destroyed, so the host, manager, view and
    // status text that the page points to still exist while it lets go.
    ~PageFixture() { page->Release(); }
    SearchCriteria criteria(int kind, const char *text)
    {
        SearchCriteria c;
        c.kind = kind;
        c.setText(QString::fromUtf8(text));
        return c;
    }
};

} // namespace

TEST(SearchPageRun, EmptyTextOrBadQuery_WarnsAndRunsNothing)
{
    struct Row
    {
        const char *name;
        int kind;
        const char *text;
        // An empty text is accepted when another condition narrows the search: a date kind for
        // folders, unread or an age for headlines. Objects have no such condition in these rows.
        int dateKind, unread, dateMode;
        int warning; // 0: the search runs
    } rows[] = {
        { "objects, no text", 1, "", 0, 0, 0, IDS_SEARCH_NEEDS_TERM },
        { "folders, no text", 2, "", 0, 0, 0, IDS_SEARCH_NEEDS_TERM },
        { "folders by date", 2, "", 1, 0, 0, 0 },
        { "headlines, no text", 3, "", 0, 0, 0, IDS_SEARCH_NEEDS_TERM },
        { "unread headlines", 3, "", 0, 1, 0, 0 },
        { "headlines by age", 3, "", 0, 0, 1, 0 },
        { "mixed operators", 1, "a OR b AND c", 0, 0, 0, IDS_SEARCH_BAD_QUERY },
        { "separators only", 1, "*", 0, 0, 0, IDS_SEARCH_BAD_QUERY },
        { "a query", 1, "report", 0, 0, 0, 0 },
    };
    for (const Row &r : rows) {
        PageFixture f;
        SearchCriteria c = f.criteria(r.kind, r.text);
        c.folderDateKind = r.dateKind;
        c.unreadOnly = r.unread;
        c.dateMode = r.dateMode;
        const pf::HResult result = f.page->Search(c);
        if (r.warning) {
            // A refusal comes before the host is asked for a job and before anything is
            // remembered: for the folder and headline rows the manager still has its default kind
            // 1.
            EXPECT_EQ(result, pf::E_INVALIDARG) << r.name;
            EXPECT_EQ(f.host.prepared, 0) << r.name;
            ASSERT_EQ(f.services.recorder.asked.size(), 1) << r.name;
            EXPECT_EQ(f.services.recorder.asked[0].prompt.textId, r.warning) << r.name;
            EXPECT_EQ(f.services.recorder.asked[0].prompt.captionId, IDS_VELUNOR_DESKTOP_WARNING) << r.name;
            EXPECT_EQ(f.manager.rememberedCriteria().kind, 1) << r.name;
        } else {
            EXPECT_EQ(result, pf::S_OK) << r.name;
            EXPECT_EQ(f.host.prepared, 1) << r.name;
            EXPECT_TRUE(f.services.recorder.asked.isEmpty()) << r.name;
            EXPECT_EQ(f.manager.rememberedCriteria().kind, r.kind) << r.name;
        }
    }
}

TEST(SearchPageRun, Run_RemembersCriteriaAndPaneStatesAndShowsTheResults)
{
    PageFixture f;
    f.host.count = 3;
    EXPECT_EQ(f.page->Search(f.criteria(1, "report")), pf::S_OK);
    // 500 is the manager's default hit limit, handed to the view together with the count.
    EXPECT_EQ(f.log, QStringList { QStringLiteral("view 3/500") });
    // The double space is part of the text: each object type adds its count with a comma and a
    // space, and the ending begins with another space.
    EXPECT_EQ(f.status, QStringLiteral("Found 3 Section(s),  matching search criteria"));
    // Group 1 is the one RecordingView reports as on, so Search has carried the view's states into
    // the manager.
    EXPECT_EQ(f.manager.GetPaneState()[1], 1);
    EXPECT_EQ(f.manager.GetPaneState()[0], 0);
    ASSERT_TRUE(f.page->results());
    EXPECT_EQ(f.page->results()->count(), 3);
}

// The waiter sees a running search; Cancel reaches the job, and the wait
// ends when the job returns, also when it answers E_INVALIDARG.
TEST(SearchPageRun, Cancel_ReachesTheJobAndTheWaitEndsOnEveryAnswer)
{
    for (pf::HResult answer : { pf::S_OK, pf::E_INVALIDARG }) {
        PageFixture f;
        // A shut gate keeps the job from ending before the waiter looks, so sawRunning cannot
        // depend on which thread is faster.
        f.host.open = false;
        f.host.answer = answer;
        bool sawRunning = false;
        // Search calls this while the job is on the worker. ASSERT_TRUE leaves only the lambda
        // when it fails, and needs it to return void.
        f.page->setWaiter([&](SearchRun &run) {
            sawRunning = !run.isDone();
            // Cancelling is just a request. The run counts as done when the job has noticed it and
            // returned, hence the wait that follows.
            run.cancel();
            ASSERT_TRUE(vrtest::waitUntil([&] { return run.isDone(); }));
        });
        // The job's own answer comes back from Search unchanged, whether it reports success or an
        // error.
        EXPECT_EQ(f.page->Search(f.criteria(1, "x")), answer);
        EXPECT_TRUE(sawRunning);
        EXPECT_TRUE(f.host.sawCancel);
        EXPECT_FALSE(f.page->isRunning());
    }
}

TEST(SearchPageRun, FailedRun_SaysSoAndKeepsThePreviousResults)
{
    PageFixture f;
    f.host.count = 2;
    ASSERT_EQ(f.page->Search(f.criteria(1, "x")), pf::S_OK);
    // The second job fills nine results and then fails; if the page took them over, the count and
    // status below would say 9.
    f.host.count = 9;
    f.host.answer = pf::E_FAIL;
    // Drops the first run's view entry, so the log shows that the failed run prompted but never
    // called the view.
    f.log.clear();
    EXPECT_EQ(f.page->Search(f.criteria(1, "y")), pf::E_FAIL);
    EXPECT_EQ(f.log, QStringList { QStringLiteral("prompt %1").arg(IDS_SEARCH_FAILED) });
    ASSERT_TRUE(f.page->results());
    EXPECT_EQ(f.page->results()->count(), 2);
    EXPECT_EQ(f.status, QStringLiteral("Found 2 Section(s),  matching search criteria"));
}

TEST(SearchPageRun, TooManyHitsAndMissingFeeds_AreToldAfterTheView)
{
    PageFixture f;
    // Above the limit of 500. The view and the status text still get all 750, and the limit goes
    // to the view as a separate number.
    f.host.count = 750;
    f.host.missing = 2;
    EXPECT_EQ(f.page->Search(f.criteria(3, "x")), pf::S_OK);
    EXPECT_EQ(f.log,
        (QStringList { QStringLiteral("view 750/500"),
            QStringLiteral("prompt %1").arg(IDS_SEARCH_MISSING_FEED_FILES),
            QStringLiteral("prompt %1").arg(IDS_SEARCH_TOO_MANY_HITS) }));
    EXPECT_EQ(f.status, QStringLiteral("Found 750 Headlines matching search criteria"));
    // The number of missing files is put into the prompt's text; recorded prompts are in the order
    // asked, the missing feeds first.
    EXPECT_TRUE(f.services.recorder.asked[0].prompt.text.startsWith(QStringLiteral("2 RSS folder(s)")));
    EXPECT_EQ(f.services.recorder.asked[1].prompt.captionId, IDS_SEARCH_WARNING);
}

TEST(SearchPageStatus, Texts_ByKindAndCount)
{
    // Leaves the block's kind at its default, so the text is built from the object types. The ids
    // are empty, as only the types are counted.
    auto objects = [](int cabinets, int drawers, int sections) {
        SearchResultBlock b;
        for (int i = 0; i < cabinets; ++i)
            b.objects.push_back({ {}, ObjectType::Cabinet });
        for (int i = 0; i < drawers; ++i)
            b.objects.push_back({ {}, ObjectType::Drawer });
        for (int i = 0; i < sections; ++i)
            b.objects.push_back({ {}, ObjectType::Section });
        return b;
    };
    // Fills just the list that belongs to the kind and leaves the other empty.
    auto of = [](int kind, int count) {
        SearchResultBlock b;
        b.kind = kind;
        b.folders.resize(kind == 2 ? std::size_t(count) : 0);
        b.headlines.resize(kind == 3 ? std::size_t(count) : 0);
        return b;
    };
    struct Row
    {
        SearchResultBlock block;
        // The selection is mentioned only when it is not zero. In the same way a type without hits
        // is left out: one cabinet and two sections give no word about drawers.
        int selected;
        const char *text;
    } rows[] = {
        { objects(0, 0, 0), 0, "No Objects found matching search criteria" },
        { objects(1, 0, 2), 0, "Found 1 Cabinet(s), 2 Section(s),  matching search criteria" },
        { objects(0, 3, 0), 0, "Found 3 Drawer(s),  matching search criteria" },
        { of(2, 0), 0, "No Objects found matching search criteria" },
        { of(2, 4), 0, "Found 4 Velunor Bookmark Folders matching search criteria" },
        { of(3, 0), 0, "No Headlines found matching search criteria" },
        { of(3, 5), 0, "Found 5 Headlines matching search criteria" },
        { of(3, 5), 2, "Found 5 Headlines matching search criteria - 2 Headlines selected" },
    };
    for (const Row &r : rows)
        EXPECT_EQ(searchStatusText(&r.block, r.selected), QString::fromUtf8(r.text));
    // No block, as before any search, gives an empty text rather than a "No Objects found" one.
    EXPECT_TRUE(searchStatusText(nullptr).isEmpty());
}

TEST(SearchPageStatus, DetachingTheStatusWindow_ClearsItsText)
{
    PageFixture f;
    ASSERT_EQ(f.page->Search(f.criteria(1, "x")), pf::S_OK);
    EXPECT_FALSE(f.status.isEmpty());
    // The callback is the only writer of status, so the page must call the old one with an empty
    // text before it lets go of it.
    f.page->SetStatusWindow({});
    EXPECT_TRUE(f.status.isEmpty());
}

// The 27 ages from a fixed clock, 31 May 2026 10:30 (a quarter back lands
// on the last day of February).
TEST(SearchAges, AllAges_FromAFixedClock)
{
    // UTC has no clock changes, so subtracting hours or days never shifts the time of day by an
    // extra hour.
    const QDateTime now(QDate(2026, 5, 31), QTime(10, 30), Qt::UTC);
    // The steps are 1 to 6, 12 and 18 hours, 1 to 7, 14 and 21 days, 1, 2, 3, 6 and 9 months, then
    // 1 to 5 years. Months count from the clock itself: two back from 31 May is 31 March, not the
    // 30 that going through 30 April would give.
    const char *want[] = { "2026-05-31 09:30", "2026-05-31 08:30", "2026-05-31 07:30", "2026-05-31 06:30",
        "2026-05-31 05:30", "2026-05-31 04:30", "2026-05-30 22:30", "2026-05-30 16:30", "2026-05-30 10:30",
        "2026-05-29 10:30", "2026-05-28 10:30", "2026-05-27 10:30", "2026-05-26 10:30", "2026-05-25 10:30",
        "2026-05-24 10:30", "2026-05-17 10:30", "2026-05-10 10:30", "2026-04-30 10:30", "2026-03-31 10:30",
        "2026-02-28 10:30", "2025-11-30 10:30", "2025-08-31 10:30", "2025-05-31 10:30", "2024-05-31 10:30",
        "2023-05-31 10:30", "2022-05-31 10:30", "2021-05-31 10:30" };
    // Ties the table to the number of ages, so adding one without its expected date does not
    // compile.
    static_assert(std::size(want) == CZRO_SearchManager::AgeCount);
    for (int i = 0; i < CZRO_SearchManager::AgeCount; ++i)
        EXPECT_EQ(
            searchAgeStart(now, i).toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::fromUtf8(want[i]))
            << i;
    // An index past the last age leaves the time as it was.
    EXPECT_EQ(searchAgeStart(now, 27), now);
    // Index 22 is one year back; 29 February does not exist in 2023 and becomes the 28th.
    EXPECT_EQ(
        searchAgeStart(QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC), 22).date(), QDate(2023, 2, 28));
}

TEST(SearchPageStart, StartCriteria_TakesTheRememberedKindWhenKept)
{
    PageFixture f;
    SearchCriteria c = f.criteria(3, "x");
    c.unreadOnly = 1;
    f.manager.SetCriteria(c);
    // 0 asks for the remembered criteria, 2 overrides the remembered kind, and 7, which is no
    // kind, falls back to 1.
    EXPECT_EQ(f.page->StartCriteria(0).kind, 3);
    EXPECT_EQ(f.page->StartCriteria(0).unreadOnly, 1);
    EXPECT_EQ(f.page->StartCriteria(2).kind, 2);
    EXPECT_EQ(f.page->StartCriteria(7).kind, 1);
    // Only the fifth option differs from the defaults. The manager still holds the headline
    // criteria, but with this option off a start with 0 ignores them and uses kind 1 with unread
    // unset.
    f.manager.ApplyOptions({ 1, 4, 500, 0, 0 });
    EXPECT_EQ(f.page->StartCriteria(0).kind, 1);
    EXPECT_EQ(f.page->StartCriteria(0).unreadOnly, 0);
}
