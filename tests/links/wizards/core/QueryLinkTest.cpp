// The news query link: each page's part, splitting a link into the parts,
// the usable-query rule and the value lists.

#include "tests/support/GTestQt.h"

#include "links/wizards/core/QueryLink.h"

namespace {

TEST(QueryListOperations, CountGetAndPartEnd)
{
    EXPECT_EQ(query::CountItems(u"", u'|'), 0);
    EXPECT_EQ(query::CountItems(u"a", u'|'), 1);
    EXPECT_EQ(query::CountItems(u"a|b", u'|'), 2);
    EXPECT_EQ(query::CountItems(u"a|b|", u'|'), 2);
    EXPECT_EQ(query::CountItems(u"a||b", u'|'), 3);
    EXPECT_EQ(query::GetItem(u"a||b", u'|', 2), QString());
    EXPECT_EQ(query::GetItem(u"a||b", u'|', 3), QStringLiteral("b"));
    EXPECT_EQ(query::GetItem(u"alone", u'|', 1), QStringLiteral("alone"));
    EXPECT_EQ(query::FindPartEnd(u"(x)&n=5&k=a", 0), 3);
    EXPECT_EQ(query::FindPartEnd(u"(x)&n=5&k=a", 4), 7);
    EXPECT_EQ(query::FindPartEnd(u"plain", 0), 5);
}

TEST(QueryKeywordPart, RowsBecomeGroupsJoinedByTheEarlierConnector)
{
    QueryKeywords k;
    k.rows[0] = { queryAnyWords, QStringLiteral("red apple") };
    k.rows[1] = { queryExactPhrase, QStringLiteral("green tea") };
    k.connectors[0] = queryNot;
    EXPECT_EQ(k.Save(), QStringLiteral("(red OR apple) NOT (\"green tea\")"));

    struct Row
    {
        std::array<QueryKeywords::Row, 4> rows;
        std::array<int, 3> connectors;
        const char *part;
    } rows[] = {
        { {}, { 0, 0, 0 }, "" },
        // Rows 2 and 3 only: the connector after row 2 joins them.
        { { { {}, { queryAllWords, QStringLiteral("a b c") }, { queryAnyWords, QStringLiteral("d") }, {} } },
            { queryNot, queryOr, queryAnd }, "(a AND b AND c) OR (d)" },
        // Rows 1 and 3: the connector after row 1.
        { { { { queryAnyWords, QStringLiteral("x") }, {}, { queryAnyWords, QStringLiteral("y") }, {} } },
            { queryNot, queryOr, queryAnd }, "(x) NOT (y)" },
        { { { { queryExactPhrase, QString() }, {}, {}, {} } }, { 0, 0, 0 }, "" },
    };
    for (const Row &r : rows) {
        QueryKeywords w;
        w.rows = r.rows;
        w.connectors = r.connectors;
        EXPECT_EQ(w.Save(), QLatin1String(r.part));
    }
}

TEST(QueryKeywordPart, LoadingGivesTheRowsBack)
{
    QueryKeywords k;
    k.rows[0] = { queryAllWords, QStringLiteral("a b") };
    k.rows[1] = { queryExactPhrase, QStringLiteral("c d") };
    k.rows[2] = { queryAnyWords, QStringLiteral("single") };
    k.rows[3] = { queryAnyWords, QStringLiteral("e f") };
    k.connectors = { queryOr, queryNot, queryAnd };
    QueryKeywords back;
    back.Load(k.Save());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back.rows[i].mode, k.rows[i].mode) << i;
        EXPECT_EQ(back.rows[i].text, k.rows[i].text) << i;
    }
    EXPECT_EQ(back.connectors, k.connectors);
}

TEST(QueryHeadlinePart, ModesCountAndLoading)
{
    QueryHeadline h;
    h.includeWords = QStringLiteral("one two three");
    h.includeMode = queryAllWords;
    EXPECT_EQ(h.Save(), QStringLiteral("&n=30&k=one two three"));
    h.includeMode = queryAnyWords;
    h.excludeWords = QStringLiteral("no");
    h.countIndex = 0;
    EXPECT_EQ(h.Save(), QStringLiteral("&n=5&k=one|two|three&k=!no"));

    QueryHeadline back;
    back.Load(h.Save());
    EXPECT_EQ(back.includeMode, queryAnyWords);
    EXPECT_EQ(back.includeWords, QStringLiteral("one two three"));
    EXPECT_EQ(back.excludeWords, QStringLiteral("no"));
    EXPECT_EQ(back.countIndex, 0);

    struct Row
    {
        const char *part;
        int index;
    } counts[] = { { "&n=12", 2 }, { "&n=49", 6 }, { "&n=500", 6 }, { "&n=1", 0 }, { "", 4 } };
    for (const Row &r : counts) {
        QueryHeadline c;
        c.Load(QLatin1String(r.part));
        EXPECT_EQ(c.countIndex, r.index) << r.part;
    }
}

TEST(QueryAdditionalPart, AnyDaysAndEnglishAreNeverSent)
{
    QueryAdditional a;
    EXPECT_EQ(a.Save(), QString());
    a.daysIndex = 8;
    a.tickers = QStringLiteral("IBM|MSFT");
    a.languageIndex = 5;
    EXPECT_EQ(a.Save(), QStringLiteral("&f=14&b=IBM|MSFT&g=German"));
    QueryAdditional back;
    back.Load(QStringLiteral("&f=10&b=IBM|MSFT&g=German"));
    EXPECT_EQ(back.daysIndex, 8); // the first entry not smaller than 10
    EXPECT_EQ(back.tickers, QStringLiteral("IBM|MSFT"));
    EXPECT_EQ(back.languageIndex, 5);
    back.Load(QStringLiteral("&f=31&g=Klingon"));
    EXPECT_EQ(back.daysIndex, 0);
    EXPECT_EQ(back.languageIndex, 0);
}

TEST(QueryFilterParts, CategoriesIndustriesRegionsAndEditorial)
{
    QueryCategories c;
    c.boxes = { 0, 2, 371 };
    EXPECT_EQ(c.Save(), QStringLiteral("&c=ASP news|utilities: general"));
    QueryCategories cb;
    cb.Load(QStringLiteral("&c=ASP news|utilities: general"));
    EXPECT_EQ(cb.boxes, (std::array<int, 3> { 2, 371, 0 }));

    QueryIndustries ind;
    ind.selected = { int(QueryIndustryList().indexOf(QStringLiteral("Utilities"))),
        int(QueryIndustryList().indexOf(QStringLiteral("Arts"))) };
    EXPECT_EQ(ind.Save(), QStringLiteral("&kw=Arts|Utilities"));
    QueryIndustries ib;
    ib.Load(ind.Save());
    EXPECT_EQ(ib.Save(), ind.Save());

    QueryLocation loc;
    loc.TickExclude(0, true);
    loc.TickInclude(12, true);
    loc.TickInclude(1, true);
    EXPECT_EQ(loc.Save(), QStringLiteral("&lr=Americas|US regional")) << "include clears exclude";
    loc.TickExclude(13, true);
    EXPECT_EQ(loc.Save(), QStringLiteral("&lr=!UK regional"));
    QueryLocation lb;
    lb.Load(QStringLiteral("&lr=!UK regional|Africa"));
    EXPECT_TRUE(lb.exclude[13] && lb.exclude[0]);
    EXPECT_FALSE(lb.include[0]);

    QueryEditorial e;
    e.ranks = { true, false, true, false };
    e.subscription = e.premium = e.duplicates = true;
    EXPECT_EQ(e.Save(), QStringLiteral("&r=!1|3&exclude=sp&d=earliest"));
    QueryEditorial eb;
    eb.Load(e.Save());
    EXPECT_EQ(eb.ranks, e.ranks);
    EXPECT_TRUE(eb.subscription && eb.premium && eb.duplicates && !eb.registration);
}

TEST(QueryLinkWhole, AFullLinkRoundTripsThroughItsParts)
{
    QueryKeywords k;
    k.rows[0] = { queryAnyWords, QStringLiteral("red apple") };
    QueryHeadline h;
    h.includeWords = QStringLiteral("big");
    h.excludeWords = QStringLiteral("small");
    QueryAdditional a;
    a.daysIndex = 3;
    QueryCategories c;
    c.boxes = { 5, 0, 0 };
    QueryIndustries ind;
    ind.selected = { 0 };
    QueryLocation loc;
    loc.TickInclude(3, true);
    QueryEditorial e;
    e.ranks[1] = true;

    QueryParts parts { k.Save(), h.Save(), a.Save(), c.Save(), ind.Save(), loc.Save(), e.Save() };
    const QString link = parts.Link(QStringLiteral("news.example"));
    EXPECT_TRUE(link.startsWith(QStringLiteral("http://news.example/page?query=(red OR apple)&n=30&k=big")));
    EXPECT_TRUE(link.endsWith(QStringLiteral("&r=!2&o=rss002")));

    // Every page loads its part and saves it again without changes.
    const QueryParts split = QueryParts::Split(link);
    QueryKeywords k2;
    k2.Load(split.keywords);
    QueryHeadline h2;
    h2.Load(split.headline);
    QueryAdditional a2;
    a2.Load(split.additional);
    QueryCategories c2;
    c2.Load(split.categories);
    QueryIndustries i2;
    i2.Load(split.industries);
    QueryLocation l2;
    l2.Load(split.location);
    QueryEditorial e2;
    e2.Load(split.editorial);
    const QueryParts again { k2.Save(), h2.Save(), a2.Save(), c2.Save(), i2.Save(), l2.Save(), e2.Save() };
    EXPECT_EQ(again.Link(QStringLiteral("news.example")), link);

    // A page not visited keeps its split part, in key order.
    EXPECT_EQ(split.headline, QStringLiteral("&k=big&k=!small&n=30"));
    // Unknown keys are dropped.
    EXPECT_EQ(QueryParts::Split(QStringLiteral("http://h/page?query=(x)&zz=1&o=rss002")).keywords,
        QStringLiteral("(x)&zz=1"));
}

TEST(QueryLinkWhole, SpecialCharactersInValuesAreEncodedAndComeBack)
{
    QueryKeywords k;
    k.rows[0] = { queryExactPhrase, QStringLiteral("AT&T 100% #1 C++") };
    const QString part = k.Save();
    EXPECT_EQ(part, QStringLiteral("(\"AT%26T 100%25 %231 C%2B%2B\")"));
    QueryHeadline h;
    h.includeWords = QStringLiteral("a&k=!b");
    const QueryParts parts = [&] {
        QueryParts p;
        p.keywords = part;
        p.headline = h.Save();
        return QueryParts::Split(p.Link(QStringLiteral("h")));
    }();
    QueryKeywords back;
    back.Load(parts.keywords);
    EXPECT_EQ(back.rows[0].text, QStringLiteral("AT&T 100% #1 C++"));
    QueryHeadline hb;
    hb.Load(parts.headline);
    EXPECT_EQ(hb.includeWords, QStringLiteral("a&k=!b"));
    EXPECT_TRUE(hb.excludeWords.isEmpty());
}

TEST(QueryLinkWhole, UsableQueries)
{
    QString QueryParts::*const fields[]
        = { &QueryParts::keywords, &QueryParts::headline, &QueryParts::additional, &QueryParts::categories,
              &QueryParts::industries, &QueryParts::location, &QueryParts::editorial };
    struct Row
    {
        int field;
        const char *text;
        bool usable;
    } rows[] = {
        { 0, "", false },
        { 0, "(x)", true },
        { 1, "&n=30&k=a", true },
        { 1, "&n=30&k=!a", false },
        { 2, "&b=IBM", true },
        { 2, "&f=3&g=German", false },
        { 3, "&c=ASP news", true },
        { 4, "&kw=Arts", true },
        { 5, "&lr=Europe", false },
        { 6, "&r=!1&exclude=s", false },
    };
    for (const Row &r : rows) {
        QueryParts parts;
        parts.*fields[r.field] = QLatin1String(r.text);
        EXPECT_EQ(parts.HasQuery(), r.usable) << r.text;
    }
}

TEST(QueryValueLists, CategoriesAndIndustries)
{
    ASSERT_EQ(QueryCategoryList().size(), 372);
    EXPECT_EQ(QueryCategoryList().first(), QStringLiteral("No Selection"));
    EXPECT_EQ(QueryCategoryList().last(), QStringLiteral("utilities: general"));
    ASSERT_EQ(QueryIndustryList().size(), 41);
    EXPECT_EQ(QueryIndustryList().last(), QStringLiteral("Utilities"));
    EXPECT_TRUE(std::is_sorted(QueryIndustryList().begin(), QueryIndustryList().end()));
    EXPECT_EQ(SplitResourceLines("a\r\nb"), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
}

} // namespace
