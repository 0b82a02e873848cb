// The panel as the desktop search's source: the objects whose chosen texts
// the query matches, in the order found.

#include "tests/desktop/panels/PanelFixture.h"
#include "tests/support/RecordingPrompts.h"

#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/PanelSearch.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/SearchCriteria.h"
#include "desktop/text/Guid.h"
#include "interfaces/ILinkItemAccess.h"
#include "tests/support/TestDesktopServices.h"

using namespace paneltest;

namespace {

// Runs the desktop search of CZR_PanelApp over two small cabinets and checks which objects come
// back, in what order and with what result code. The fixture fills a cabinet manager, hands it to
// the panel through the host and owner stubs, and lets run() turn a query and its flags into a
// list of names. The remaining tests cover headline locations, rejected requests and, without the
// fixture, the translation of search criteria into a links library request.
class CabinetsHost : public IPanelCommandHost
{
public:
    pf::IUserPrompts &prompts() override { return recorder; }
    RecordingPrompts recorder;
    CZRO_CabinetManager *cabinets() const override { return manager; }
    // Not owned; null until SetUp stores the fixture's manager here, and that manager is destroyed
    // in TearDown.
    CZRO_CabinetManager *manager = nullptr;
};

// Adds a command host to the recording owner, which is how the panel under test gets from its
// owner to the cabinet manager.
class HostedOwner : public RecordingOwner
{
public:
    IPanelCommandHost *commandHost() const override { return host; }
    IPanelCommandHost *host = nullptr;
};

class PanelSearch : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // Each inner list is one drawer, named D0, D1 and so on, and its strings are section
        // names. The "!" gives a section without a link and is not part of the name, so this
        // cabinet holds D0 with Annual and Budget, and D1 with Report 2004.
        work = addCabinet(QStringLiteral("Work Report"), { { "Annual", "Budget!" }, { "Report 2004" } });
        home = addCabinet(QStringLiteral("Home"), { { "Holiday report" } });
        manager = std::make_unique<CZRO_CabinetManager>(vrtest::unpromptedServices());
        for (CZRO_Cabinet *c : PanelTest::owner.cabinets)
            manager->AddChild(c, INSERT_LAST);
        // The panel keeps pointers to these stubs, so they are wired up before it is built.
        host.manager = manager.get();
        hosted.host = &host;
        hosted.cabinets = PanelTest::owner.cabinets;
        hosted.content = &content();
        searcher = std::make_unique<CZR_PanelApp>(&hosted, nullptr, vrtest::unpromptedServices());
    }
    void TearDown() override
    {
        // The panel goes first because it works through the host and the manager. The cabinets
        // then leave the manager before it is destroyed, as they belong to the base fixture, whose
        // TearDown comes last.
        searcher.reset();
        for (CZRO_Cabinet *c : PanelTest::owner.cabinets)
            manager->RemoveChild(c, false);
        manager.reset();
        PanelTest::TearDown();
    }
    // Serves only searches that succeed, since it expects a marker and a matching count on every
    // call; the refused requests below call Search directly.
    QStringList run(const char *query, unsigned objects, unsigned texts, CZRO_Cabinet *in = nullptr,
        pf::HResult *answer = nullptr)
    {
        DesktopSearchRequest request;
        request.query = QString::fromUtf8(query);
        request.objectFlags = objects;
        request.textFlags = texts;
        request.cabinet = in;
        DesktopSearchResult result;
        const pf::HResult hr = searcher->Search(&request, &result);
        if (answer)
            *answer = hr;
        QStringList names;
        for (CZRO_BaseObject *o : result.objects)
            names << o->GetName();
        EXPECT_EQ(result.marker, 1);
        // A successful search returns the number of objects found as its result code, so three
        // matches give 3 and no match gives 0, not an error.
        EXPECT_EQ(int(hr), result.count());
        return names;
    }

    CabinetsHost host;
    HostedOwner hosted;
    std::unique_ptr<CZRO_CabinetManager> manager;
    std::unique_ptr<CZR_PanelApp> searcher;
    CZRO_Cabinet *work = nullptr;
    CZRO_Cabinet *home = nullptr;
};

TEST_F(PanelSearch, ObjectFlagsChooseTheKindsAndTheOrderIsTheTreesOrder)
{
    // Starts at -1 so that the 0 checked below must have come from Search.
    pf::HResult hr = -1;
    EXPECT_TRUE(run("report", 0, 1, nullptr, &hr).isEmpty());
    EXPECT_EQ(hr, 0);
    // Object flags add up: 1 is cabinets, 2 drawers and 4 sections, so 7 asks for all three. Text
    // flag 1 matches names, ignoring case and at any position.
    EXPECT_EQ(run("report", 7, 1), (QStringList { "Work Report", "Report 2004", "Holiday report" }));
    EXPECT_EQ(run("report", 1, 1), (QStringList { "Work Report" }));
    EXPECT_EQ(run("report", 4, 1), (QStringList { "Report 2004", "Holiday report" }));
    // Passing a cabinet limits the search to its contents, so Report 2004 in the other cabinet
    // drops out.
    EXPECT_EQ(run("report", 4, 1, home), (QStringList { "Holiday report" }));
    // Both cabinets have a D0, and objects with equal names are listed separately.
    EXPECT_EQ(run("d*", 2, 1), (QStringList { "D0", "D1", "D0" }));
}

TEST_F(PanelSearch, TheLinksPathStandsInForAnEmptyTooltip)
{
    // The sections link http://example.org/<name>.
    EXPECT_TRUE(run("example", 4, 1).isEmpty());
    EXPECT_EQ(run("example", 4, 16), (QStringList { "Annual", "Report 2004", "Holiday report" }));
    // A section without a link has nothing to offer under that flag.
    EXPECT_TRUE(run("budget", 4, 16).isEmpty());
    // One matching text is enough: Budget has no link, but its name matches under flag 1.
    EXPECT_EQ(run("budget", 4, 1 | 16), (QStringList { "Budget" }));
    work->SetTooltip(QStringLiteral("where the money goes"));
    EXPECT_EQ(run("money", 1, 4), (QStringList { "Work Report" }));
}

// A headline's location shows as its section when its folder is a
// section's feed folder (named by the section's GUID), else as it is.
TEST_F(PanelSearch, AHeadlineFromASectionsFeedShowsThatSection)
{
    // The second section of the first drawer, which is Budget in D0.
    CZRO_BaseObject *section = work->GetChildAt(0)->GetChildAt(1);
    ASSERT_TRUE(section);
    section->setObjectGuid(CGuid::fromGuid(pf::Guid::createNew()));
    // Feed folders carry the bare 32 digits of the GUID, so the braces and dashes are taken out.
    const QString feedFolder = section->objectGuid().Format().remove(u'{').remove(u'}').remove(u'-');
    ASSERT_EQ(feedFolder.size(), 32);
    const struct
    {
        // An empty shown text means the location names no section. The last row cuts the real GUID
        // to 31 digits, so a partial match must not count.
        QString location, shown;
    } rows[] = {
        { QStringLiteral("Velunor Bookmark\\Sections\\") + feedFolder,
            QStringLiteral("Section: Work Report/D0/Budget") },
        { QStringLiteral("Velunor Bookmark\\News"), QString() },
        { QStringLiteral("Velunor Bookmark\\") + QString(32, u'0'), QString() }, // no such section
        { QStringLiteral("Velunor Bookmark\\") + feedFolder.left(31), QString() },
    };
    for (const auto &row : rows)
        EXPECT_EQ(searcher->HeadlineLocationText(row.location), row.shown) << row.location.toStdString();
}

TEST_F(PanelSearch, RequestKinds)
{
    DesktopSearchResult result;
    EXPECT_EQ(searcher->Search(nullptr, &result), pf::E_INVALIDARG);
    DesktopSearchRequest request;
    // A kind outside the known ones is refused like a null request, before any searching.
    request.kind = 4;
    EXPECT_EQ(searcher->Search(&request, &result), pf::E_INVALIDARG);
    // This kind is valid, so the answer changes from E_INVALIDARG to E_FAIL: the request is
    // understood but cannot be carried out here.
    request.kind = DesktopSearchRequest::LinksUnderFolder;
    EXPECT_EQ(searcher->Search(&request, &result), pf::E_FAIL) << "no links library to search";
}

// The criteria of a search page as the links library reads them: the
// pane's age and posting-date choices become the library's date kinds and
// comparisons.
TEST(LinkSearchRequestOfCriteria, HeadlineDateChoices)
{
    struct Row
    {
        const char *name;
        // The inputs: dateMode 0 is no date, 1 an age and 2 a posting date, and it decides which
        // of the two comparisons counts. In every dated row the other comparison holds a different
        // value, so reading the wrong field fails: "posted after" has ageCompare 0 and
        // postedCompare 2, and expects 2.
        int dateMode, ageCompare, postedCompare;
        int dateKind, compare;
    };
    const Row rows[] = {
        { "none", 0, 1, 2, 0, 0 },
        { "older than an age: at or before", 1, 0, 2, 1, 0 },
        { "newer than an age: at or after", 1, 1, 0, 1, 1 },
        { "posted at: same day", 2, 1, 0, 2, 0 },
        { "posted before", 2, 0, 1, 2, 1 },
        { "posted after", 2, 0, 2, 2, 2 },
        { "posted between", 2, 0, 3, 2, 3 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SearchCriteria c;
        c.kind = SearchCriteria::Headlines;
        c.dateMode = row.dateMode;
        c.ageCompare = row.ageCompare;
        c.postedCompare = row.postedCompare;
        // The quarter day shows that the time of day survives; 46000.25 is exact in binary, so
        // plain equality works.
        c.posted1 = 46000.25;
        c.posted2 = 46010;
        c.includeSubfolders = 0;
        c.unreadOnly = 1;
        c.headlineFolders = SearchCriteria::RssContainers;
        c.headlineFields = SearchCriteria::HeadlineAuthor;
        const LinkSearchRequest r = linkSearchRequest(c);
        EXPECT_EQ(r.kind, 3u);
        EXPECT_EQ(r.dateKind, row.dateKind);
        // Without a date kind the comparison has no meaning, so it is left unchecked, while the
        // dates still have to pass through.
        if (row.dateKind) {
            EXPECT_EQ(r.dateCompare, row.compare);
        }
        EXPECT_EQ(r.date1, 46000.25);
        EXPECT_EQ(r.date2, 46010);
        EXPECT_FALSE(r.subfolders);
        EXPECT_TRUE(r.unreadOnly);
        EXPECT_EQ(r.kindMask, pf::u32(SearchCriteria::RssContainers));
        EXPECT_EQ(r.textFlags, pf::u32(SearchCriteria::HeadlineAuthor));
    }
    // Folder searches read their own set of date fields, and the kind mask comes from folderTypes
    // instead of headlineFolders.
    SearchCriteria folders;
    folders.kind = SearchCriteria::BookmarkFolders;
    folders.folderDateKind = 2;
    folders.folderDateCompare = 1;
    folders.folderDate1 = 45000;
    folders.folderTypes = SearchCriteria::VirtualFolders;
    const LinkSearchRequest r = linkSearchRequest(folders);
    EXPECT_EQ(r.kind, 2u);
    EXPECT_EQ(r.dateKind, 2);
    EXPECT_EQ(r.dateCompare, 1);
    EXPECT_EQ(r.date1, 45000);
    EXPECT_EQ(r.kindMask, pf::u32(SearchCriteria::VirtualFolders));
}

} // namespace
