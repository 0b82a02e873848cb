// The headline list: how rows look by their headline's state, how sorting
// compares, and the events the owner gets, selection reports delayed.

#include "tests/support/GTestQt.h"
#include "tests/support/WaitFor.h"

#include "links/feeds/HeadlineRows.h"
#include "links/feeds/LinkSettings.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/ui/HeadlineListCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

// Drives the headline list with headlines built in memory, no download needed. The fixture fills a
// shown list with six new, unread rows and logs what the list's callback receives as triples of
// event code, value and extra; the tests then change flags or settings, or send Qt events, and
// read the result from the model or from that log. The rows point at headlines the fixture owns,
// so a test edits a headline in place and looks at what the list makes of it. The comparison
// function is also checked alone, without a widget.
std::unique_ptr<CRSS_Item> headline(const QString &title, pf::u32 flags, const QString &published = {})
{
    auto item = std::make_unique<CRSS_Item>();
    item->title() = title;
    item->flags = flags;
    item->texts[CRSS_Item::PubDate] = published;
    return item;
}

class HeadlineList : public testing::Test
{
protected:
    void SetUp() override
    {
        list.SetColumns({ QStringLiteral("R"), QStringLiteral("Headline") }, { 20, 300 });
        list.SetComparator(CompareHeadlines);
        list.SetEventCallback([this](CHeadlineListCtrl *, int event, qint64 value, qint64 extra) {
            events.append({ event, value, extra });
            return 1;
        });
        for (int i = 0; i < 6; ++i) {
            items.push_back(headline(QStringLiteral("Headline %1").arg(i), kHeadlineNew));
            QString texts[HeadlineColumnCount];
            MakeHeadlineRowTexts(*items.back(), QString(), texts);
            // Row -1 appends, so row i holds items[i] until a test sorts; the tests use one number
            // for both.
            list.InsertRow(-1, items.back().get(), HeadlineStateRank(items.back()->flags), texts);
        }
        list.resize(400, 300);
        list.show();
    }
    // Keeps the order of arrival, so first() and last() on the result are the oldest and the
    // newest event of that code.
    QList<std::array<qint64, 3>> eventsOf(int code) const
    {
        QList<std::array<qint64, 3>> out;
        for (const auto &e : events)
            if (e[0] == code)
                out << e;
        return out;
    }
    // Leaves the list as a plain click does: one row selected and focused. The clearing has to
    // come first because SetRowSelected() adds to the selection, which the Ctrl step of the
    // quick-click test relies on.
    void selectOnly(int row)
    {
        list.selectionModel()->clearSelection();
        list.SetRowSelected(row, true);
        list.SetFocusRow(row);
    }

    // Declared before the list, which is constructed from it; members are built in the order they
    // are declared.
    LinkSettings settings;
    CHeadlineListCtrl list { settings };
    std::vector<std::unique_ptr<CRSS_Item>> items;
    QList<std::array<qint64, 3>> events;
};

} // namespace

TEST(HeadlineRows, CompareHeadlinesByColumnKind)
{
    // The two dates of a and b run opposite ways: a was published a day later (19 December against
    // 18) but received a day earlier (46000 against 46001). A comparison that took the wrong date
    // column would give the wrong sign.
    const auto a
        = headline(QStringLiteral("apple"), kHeadlineRead, QStringLiteral("Sat, 19 Dec 2026 10:00:00 GMT"));
    const auto b = headline(QStringLiteral("Banana"), 0, QStringLiteral("Fri, 18 Dec 2026 10:00:00 GMT"));
    // A text that does not parse as a date. Such a headline sorts after a dated one whichever side
    // of the comparison it is on, so the table tries it on both.
    const auto undated = headline(QStringLiteral("cherry"), kHeadlineImportant, QStringLiteral("not a date"));
    a->received = CRSS_Date(46000);
    b->received = CRSS_Date(46001);
    // By character code "Zed" comes before "adam", since capitals have lower codes; the expected 1
    // holds only when case is ignored. "apple" and "Banana" do the same for the title column.
    a->texts[CRSS_Item::Author] = QStringLiteral("Zed");
    b->texts[CRSS_Item::Author] = QStringLiteral("adam");
    struct Row
    {
        const char *name;
        const CRSS_Item *x;
        const CRSS_Item *y;
        int kind;
        int expected;
    };
    const Row rows[] = {
        { "state: read 1 before unread 2", a.get(), b.get(), ColumnState, -1 },
        { "state: unread important 4 after unread 2", undated.get(), b.get(), ColumnState, 1 },
        { "titles ignore case", a.get(), b.get(), ColumnTitle, -1 },
        { "received: later is greater", b.get(), a.get(), ColumnReceived, 1 },
        { "published by date", a.get(), b.get(), ColumnPublished, 1 },
        { "a valid date before none", b.get(), undated.get(), ColumnPublished, -1 },
        { "none after a valid date", undated.get(), a.get(), ColumnPublished, 1 },
        { "authors ignore case", a.get(), b.get(), ColumnAuthor, 1 },
        { "equal", a.get(), a.get(), ColumnTitle, 0 },
        { "a missing headline is equal", a.get(), nullptr, ColumnTitle, 0 },
        { "another kind is equal", a.get(), b.get(), 9, 0 },
    };
    for (const Row &r : rows)
        EXPECT_EQ(CompareHeadlines(r.x, r.y, r.kind), r.expected) << r.name;
    // The order of read and unread turns round for important headlines: plain ones rank read 1,
    // unread 2, but important ones rank unread 4, read 5.
    EXPECT_EQ(HeadlineStateRank(kHeadlineRead | kHeadlineImportant), 5);
    EXPECT_EQ(HeadlineStateRank(kHeadlineImportant), 4);
}

TEST_F(HeadlineList, RowsShowWeightAndColourByState)
{
    settings.set(LinkSettings::ColourNew, 0x0000FF); // red as BGR
    settings.set(LinkSettings::ColourImportant, 0xFF0000); // blue
    settings.set(LinkSettings::ColourOld, -1);
    // The flags change after the rows went in, and no row is told. The model therefore has to work
    // out weight and colour from the headline when asked, not from what InsertRow() was given.
    items[1]->flags = kHeadlineNew | kHeadlineRead;
    items[2]->flags = kHeadlineOld | kHeadlineImportant;
    items[3]->flags = kHeadlineOld;
    QAbstractItemModel *model = list.model();
    const auto font = [&](int row) { return model->data(model->index(row, 1), Qt::FontRole).value<QFont>(); };
    const auto colour = [&](int row) { return model->data(model->index(row, 1), Qt::ForegroundRole); };
    EXPECT_TRUE(font(0).bold()) << "unread";
    EXPECT_FALSE(font(1).bold()) << "read";
    EXPECT_EQ(colour(0).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(colour(1).value<QColor>(), QColor(255, 0, 0)) << "read and unread differ only in weight";
    EXPECT_EQ(colour(2).value<QColor>(), QColor(0, 0, 255))
        << "Important keeps its colour whatever the state";
    EXPECT_FALSE(colour(3).isValid()) << "a colour of -1 is the list's own";
    // A message row is inserted with an image and a text but no headline, so the bold weight of
    // unread rows must not reach it.
    const int message
        = list.InsertMessageRow(kMessageRowImage, QStringLiteral("RSS Feed is empty, or invalid."));
    EXPECT_FALSE(font(message).bold());
    EXPECT_EQ(list.textAt(message, ColumnTitle), QStringLiteral("RSS Feed is empty, or invalid."));
    EXPECT_FALSE(model->data(model->index(message, 0), Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(HeadlineList, QuickClicksGiveOneReportAfterTheySettle)
{
    QElapsedTimer sinceLast;
    for (int row = 0; row < 5; ++row) {
        selectOnly(row);
        // Started after the selection, so the measured time can only be shorter than the list's
        // real wait, which keeps the lower limit strict. The one report names row 4, the last
        // selected.
        sinceLast.start();
    }
    ASSERT_TRUE(vrtest::waitUntil([&] { return !eventsOf(1).isEmpty(); }));
    EXPECT_GE(sinceLast.elapsed(), 450);
    EXPECT_EQ(eventsOf(1), (QList<std::array<qint64, 3>> { { 1, 4, 0 } }));
    // A second row with Ctrl: several, reported sooner.
    events.clear();
    // Here the clock starts before the change, so the measured time can only be too long and the
    // upper limit is the strict one.
    sinceLast.start();
    list.SetRowSelected(2, true);
    ASSERT_TRUE(vrtest::waitUntil([&] { return !eventsOf(1).isEmpty(); }));
    EXPECT_LT(sinceLast.elapsed(), 450);
    // With several rows selected the value is -1 in place of a row number, and the extra value is
    // 1 where a single selection gave 0.
    EXPECT_EQ(eventsOf(1), (QList<std::array<qint64, 3>> { { 1, -1, 1 } }));
}

TEST_F(HeadlineList, KeysClicksAndHeadersReachTheOwner)
{
    // A double click before any row settled reports nothing.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &click);
    EXPECT_TRUE(eventsOf(-3).isEmpty());
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    // Keys go to the list itself and the mouse event above to its viewport, as Qt delivers them to
    // a scroll area.
    QApplication::sendEvent(&list, &ctrlA);
    EXPECT_EQ(eventsOf(4).size(), 1);
    // A header click sorts and reports the column and direction.
    items[0]->title() = QStringLiteral("zzz");
    list.header()->sectionClicked(1);
    // Ascending order puts "zzz" after "Headline 1" to "Headline 5", so the first headline lands
    // in row 5. The event's extra value is 1 for ascending and 0 after the second click.
    EXPECT_EQ(list.itemAt(5), items[0].get());
    ASSERT_EQ(eventsOf(-108).size(), 1);
    EXPECT_EQ(eventsOf(-108).first()[1], 1);
    EXPECT_EQ(eventsOf(-108).first()[2], 1);
    list.header()->sectionClicked(1);
    EXPECT_EQ(list.itemAt(0), items[0].get()) << "a second click turns the order";
    EXPECT_EQ(eventsOf(-108).last()[2], 0);
}
