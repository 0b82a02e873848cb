// Page tab texts and tooltips, and the merge of a page bar's tabs with its
// page list.

#include "tests/support/GTestQt.h"

#include "desktop/panels/PageRecord.h"

#include <QTemporaryDir>

namespace {

// Builds a record with the three fields these tests vary; the rest stay as newPageRecord() leaves
// them. The merge test gives each page its own window, so a page stays the same page when its
// title changes.
pf::ComPtr<CPageRecord> page(const QString &title, const QString &address, QWidget *window = nullptr)
{
    auto p = newPageRecord();
    p->title = title;
    p->address = address;
    p->pageWnd = window;
    return p;
}

// Fake windows: distinct addresses that are never touched.
QWidget *window(int n)
{
    // window(1) is 0x1000 and window(9) is 0x9000. They serve as identities to compare;
    // dereferencing one would crash.
    return reinterpret_cast<QWidget *>(quintptr(0x1000 * n));
}

// A strip held in memory, with the vector's order as the tab order. The counters count calls, so a
// merge that rebuilt the whole strip would show even if the final texts were right. They run on
// until a test zeroes them.
struct FakeStrip : IPageStrip
{
    struct Tab
    {
        QString text, tip;
        QWidget *window;
    };
    int count() const override { return int(tabs.size()); }
    QWidget *tabWindow(int i) const override { return tabs[i].window; }
    QString tabText(int i) const override { return tabs[i].text; }
    QString tabTooltip(int i) const override { return tabs[i].tip; }
    void insertTab(int i, const QString &text, const QString &tip, QWidget *w) override
    {
        // An index equal to the count appends; a larger one is undefined for the vector.
        tabs.insert(tabs.begin() + i, Tab { text, tip, w });
        ++inserts;
    }
    void removeTab(int i) override
    {
        tabs.erase(tabs.begin() + i);
        ++removes;
    }
    void setTabTexts(int i, const QString &text, const QString &tip) override
    {
        // The window stays as it was: new texts do not make it another tab.
        tabs[i].text = text;
        tabs[i].tip = tip;
        ++updates;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Tab &t : tabs)
            out << t.text;
        return out;
    }
    std::vector<Tab> tabs;
    int inserts = 0, removes = 0, updates = 0;
};

struct Pages
{
    PageList list;
};

} // namespace

TEST(PageTabText, TitleAddressHostAndCut)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(file);
    // The file must really exist, since the case below expects its bare name instead of its path.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case
    {
        const char *name;
        QString title, address;
        QString want;
    };
    const Case cases[] = {
        { "title wins", "  My page ", "http://a.example/x", "My page" },
        { "http address gives its host", "", "http://www.example.org/path/page.html", "www.example.org" },
        { "https the same", "", "HTTPS://www.example.org/path", "www.example.org" },
        { "an existing file shows its name", "", file, "notes.txt" },
        { "cut to 16 with dots", "Twenty characters!!!", "", "Twenty charac..." },
        { "no title, no address", "", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = page(c.title, c.address);
        EXPECT_EQ(pagetext::GetPageTabText(*p, 16), c.want);
    }
}

TEST(PageTabText, Tooltip_FileUrlLosesItsPrefixOnce)
{
    const auto p = page(QStringLiteral("Doc"), QStringLiteral("file:///tmp/none/doc.html"));
    // The address has 18 characters yet comes back whole, so the limit of 16 does not cut it. The
    // short title "Doc" is left out, while the 27-character title below is put in front.
    EXPECT_EQ(pagetext::GetPageTooltip(*p, 16), QStringLiteral("/tmp/none/doc.html"));
    EXPECT_EQ(p->address, QStringLiteral("/tmp/none/doc.html")) << "the record keeps the local path";
    p->title = QStringLiteral("A title longer than sixteen");
    EXPECT_EQ(pagetext::GetPageTooltip(*p, 16),
        QStringLiteral("A title longer than sixteen\n\r/tmp/none/doc.html"));
}

TEST(PageBarMerge, KeepsMatchingTabsInsertsAndRemoves)
{
    Pages pages;
    FakeStrip strip;
    for (int i = 1; i <= 3; ++i)
        pages.list.push_back(page(QStringLiteral("P%1").arg(i), {}, window(i)));
    MergePageTabs(strip, pages.list, 16);
    EXPECT_EQ(strip.texts(), (QStringList { "P1", "P2", "P3" }));

    // One page in the middle: exactly one insertion.
    strip.inserts = strip.removes = 0;
    // The counters were zeroed after the first fill, so its three insertions do not count here.
    pages.list.insert(pages.list.begin() + 1, page(QStringLiteral("New"), {}, window(9)));
    MergePageTabs(strip, pages.list, 16);
    EXPECT_EQ(strip.texts(), (QStringList { "P1", "New", "P2", "P3" }));
    EXPECT_EQ(strip.inserts, 1);
    EXPECT_EQ(strip.removes, 0);

    // A page gone and a title changed.
    pages.list[0]->title = QStringLiteral("Renamed");
    // After the insertion index 2 is P2, so Renamed, New and P3 remain.
    pages.list.erase(pages.list.begin() + 2);
    strip.inserts = strip.removes = strip.updates = 0;
    MergePageTabs(strip, pages.list, 16);
    EXPECT_EQ(strip.texts(), (QStringList { "Renamed", "New", "P3" }));
    EXPECT_EQ(strip.removes, 1);
    // Just the renamed tab is written again; New and P3 already match.
    EXPECT_EQ(strip.updates, 1);

    // An empty list empties the strip.
    MergePageTabs(strip, {}, 16);
    EXPECT_EQ(strip.count(), 0);
}
