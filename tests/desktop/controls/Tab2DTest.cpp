/*
 * Drives the two-level tab control and its single strips as a user and an owner would, and checks
 * selection, page lifetime, layout, colours and pictures. The selection and layout tests build a
 * Fixture of two rows with three counting pages each, act through the control's calls or through
 * mouse and key events on its strips, then compare the control, the strips and the page counters.
 * Tests that need stored pictures create a StoreScope before their control, because it installs
 * the shared bitmap store and must outlast the control.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "platform/ui/ControlId.h"
#include "tests/support/TestDesktopServices.h"

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QToolButton>

namespace {

// A page that counts what happens to it.
struct Counts
{
    int created = 0;
    int destroyed = 0;
    int activated = 0;
    int deactivated = 0;
};

// Adds to the counters and then hands over to the base class, so showing and hiding still work as
// for a real page. The counters live outside the page, which lets a test read them after the page
// has been destroyed.
class CountingPage : public CCtrlTab2DDlgPage
{
public:
    explicit CountingPage(Counts *counts)
        : m_counts(counts)
    {
    }
    ~CountingPage() override { ++m_counts->destroyed; }
    bool ActivatePage(QWidget *parent, CCtrlTab2D *tabCtrl) override
    {
        ++m_counts->activated;
        return CCtrlTab2DDlgPage::ActivatePage(parent, tabCtrl);
    }
    bool DeactivatePage() override
    {
        ++m_counts->deactivated;
        return CCtrlTab2DDlgPage::DeactivatePage();
    }

protected:
    // Counts the building of the page's contents, not its construction. That is why created stays
    // 0 for a page that exists but has not been shown yet.
    bool OnInitDialog() override
    {
        ++m_counts->created;
        new QLineEdit(this);
        m_bReady = true;
        return true;
    }

private:
    Counts *m_counts;
};

// A control whose owner may refuse tab changes.
class VetoTab2D : public CCtrlTab2D
{
public:
    // Matched by tab index alone, so a refused 2 is refused in both rows.
    std::set<int> refusedTabs;
    // Row and tab of the changes reported to the owner, oldest first; back() is the latest.
    std::vector<std::pair<int, int>> changed;

protected:
    bool OnTabChanging(int row, int tab) override { return refusedTabs.count(tab) == 0; }
    void OnTabChanged(int row, int tab) override { changed.emplace_back(row, tab); }
};

// Starts with nothing selected, so the current row is -1 until a test picks one. The pages are
// handed to the control, but the array keeps their addresses for checks; an entry dangles once its
// tab has been removed with destruction.
struct Fixture
{
    VetoTab2D tabs;
    Counts counts[2][3];
    CountingPage *pages[2][3] {};

    Fixture()
    {
        tabs.resize(500, 300);
        for (int r = 0; r < 2; ++r) {
            tabs.InsertRow(-1, QStringLiteral("Row %1").arg(r));
            for (int t = 0; t < 3; ++t) {
                pages[r][t] = new CountingPage(&counts[r][t]);
                // Position 99 lies past the end and so appends, which keeps tab t of row r at
                // index t, in step with pages[r][t] and counts[r][t].
                tabs.InsertTab(r, 99, QStringLiteral("Tab %1.%2").arg(r).arg(t), pages[r][t]);
            }
        }
        // A child widget counts as visible only when its parents are shown, so the isVisible()
        // checks depend on this.
        tabs.show();
    }
    pf::ui::TabStrip *tabStrip()
    {
        return pf::ui::findControl<pf::ui::TabStrip>(&tabs, CCtrlTab2D::tabStripId);
    }
    pf::ui::TabStrip *rowStrip()
    {
        return pf::ui::findControl<pf::ui::TabStrip>(&tabs, CCtrlTab2D::rowStripId);
    }
};

TEST(CtrlTab2D, TheFirstTabOfARowIsRememberedAndShownWithTheRow)
{
    Fixture f;
    EXPECT_EQ(f.tabs.GetCurRow(), -1);
    EXPECT_EQ(f.counts[0][0].created, 0); // pages wait for their first showing
    // Tab -2 is no index but asks for the row's remembered tab. Inserting the first tab has made
    // that tab 0, although nothing was shown.
    ASSERT_TRUE(f.tabs.SelectTab(0, -2));
    EXPECT_EQ(f.tabs.GetCurRow(), 0);
    EXPECT_EQ(f.tabs.GetCurTab(), 0);
    EXPECT_EQ(f.counts[0][0].created, 1);
    EXPECT_TRUE(f.pages[0][0]->isVisible());
    // The page sits inside the page rectangle with a margin of 5 on all four sides.
    EXPECT_EQ(f.pages[0][0]->geometry(), f.tabs.layoutRects().page.toQRect().adjusted(5, 5, -5, -5));
}

TEST(CtrlTab2D, TheStripsVetoReachesTheOwnerByMouseAndKeys)
{
    Fixture f;
    f.tabs.SelectTab(0, 0);
    f.tabs.refusedTabs = { 2 };
    pf::ui::TabStrip *strip = f.tabStrip();
    ASSERT_TRUE(strip);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(2).center());
    EXPECT_EQ(f.tabs.GetCurTab(), 0);
    // The owner is asked before the page is built, so a refused tab costs no page.
    EXPECT_EQ(f.counts[0][2].created, 0);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    EXPECT_EQ(f.tabs.GetCurTab(), 1);
    EXPECT_FALSE(f.pages[0][0]->isVisible());
    EXPECT_TRUE(f.pages[0][1]->isVisible());
    strip->setFocus();
    // From tab 1 the right arrow leads to the refused tab 2 and the selection stays. The left
    // arrow then leads to tab 0, which is allowed, so keys follow the same rule as clicks.
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_EQ(f.tabs.GetCurTab(), 1);
    QTest::keyClick(strip, Qt::Key_Left);
    EXPECT_EQ(f.tabs.GetCurTab(), 0);
    EXPECT_EQ(f.tabs.changed.back(), std::make_pair(0, 0));
}

TEST(CtrlTab2D, RemovingTheCurrentTabSelectsItsLeftNeighbour)
{
    Fixture f;
    f.tabs.SelectTab(0, 2);
    // The last argument decides the page's fate: true destroys it with the tab, false just hides
    // it and gives it back to the caller.
    ASSERT_TRUE(f.tabs.RemoveTab(0, 2, true));
    EXPECT_EQ(f.tabs.GetCurTab(), 1);
    EXPECT_EQ(f.counts[0][2].destroyed, 1);
    EXPECT_EQ(f.tabStrip()->count(), 2);
    EXPECT_EQ(f.tabStrip()->GetCurSel(), 1);
    // The first: the new first tab; the only one: none.
    f.tabs.SelectTab(0, 0);
    // Two tabs are left, 0.0 and 0.1. Removing the first has no left neighbour to fall back on, so
    // index 0 stays current and now means Tab 0.1; removing that one too leaves -1.
    f.tabs.RemoveTab(0, 0, false);
    EXPECT_EQ(f.tabs.GetCurTab(), 0);
    EXPECT_EQ(f.tabs.GetTabText(0, 0), QStringLiteral("Tab 0.1"));
    f.tabs.RemoveTab(0, 0, true);
    EXPECT_EQ(f.tabs.GetCurTab(), -1);
    EXPECT_EQ(f.tabs.GetTabCount(0), 0);
    delete f.pages[0][0]; // hidden, not destroyed, still the owner's
}

TEST(CtrlTab2D, AGreyedRememberedTabLeavesItsRowWithNone)
{
    Fixture f;
    f.tabs.SelectTab(1, 1, true); // only remembered for row 1
    EXPECT_EQ(f.tabs.GetCurRow(), -1);
    EXPECT_EQ(f.tabs.GetRowCurTab(1), 1);
    f.tabs.SelectTab(0, 0);
    f.tabs.EnableTab(1, 1, false);
    // Selecting the row succeeds even though its remembered tab 1 is disabled. No other tab is
    // picked in its place, so the control has a current row with no current tab and builds no
    // page.
    ASSERT_TRUE(f.tabs.SelectRow(1));
    EXPECT_EQ(f.tabs.GetCurRow(), 1);
    EXPECT_EQ(f.tabs.GetCurTab(), -1);
    EXPECT_EQ(f.tabStrip()->GetCurSel(), -1);
    EXPECT_EQ(f.counts[1][1].created, 0);
    // A click on an enabled tab still works.
    QTest::mouseClick(f.tabStrip(), Qt::LeftButton, {}, f.tabStrip()->tabRect(0).center());
    EXPECT_EQ(f.tabs.GetCurTab(), 0);
}

TEST(CtrlTab2D, PagesSurviveRowSwitches)
{
    Fixture f;
    f.tabs.SelectTab(0, 1);
    // Row 1 has had no selection yet, so it opens on its first tab.
    QTest::mouseClick(f.rowStrip(), Qt::LeftButton, {}, f.rowStrip()->tabRect(1).center());
    EXPECT_EQ(f.tabs.GetCurRow(), 1);
    EXPECT_EQ(f.tabs.GetCurTab(), 0);
    EXPECT_EQ(f.counts[0][1].deactivated, 1);
    EXPECT_FALSE(f.pages[0][1]->isVisible());
    EXPECT_EQ(f.counts[0][1].destroyed, 0);
    QTest::mouseClick(f.rowStrip(), Qt::LeftButton, {}, f.rowStrip()->tabRect(0).center());
    EXPECT_EQ(f.tabs.GetCurTab(), 1); // the row's remembered tab
    EXPECT_EQ(f.counts[0][1].created, 1); // built once
    // Two showings, one before and one after the visit to row 1, against a single building: the
    // page is hidden in between and reused.
    EXPECT_EQ(f.counts[0][1].activated, 2);
    EXPECT_TRUE(f.pages[0][1]->isVisible());
    // Destroying the control destroys every page, shown or never shown.
}

TEST(CtrlTab2D, RedrawOffFreezesTheLayoutUntilItIsOnAgain)
{
    Fixture f;
    f.tabs.SelectTab(0, 0);
    const WinRect before = f.tabs.layoutRects().page;
    f.tabs.SetRedraw(false);
    f.tabs.resize(300, 200);
    // The size has gone from 500 x 300 to 300 x 200, but the rectangles still describe the old
    // one. Code that reads them while redraw is off gets the frozen layout.
    EXPECT_EQ(f.tabs.layoutRects().page, before);
    f.tabs.SetRedraw(true);
    // The row strip stands on the right by default, so the page has to end exactly where it
    // begins.
    EXPECT_EQ(f.tabs.layoutRects().page.right, f.tabs.layoutRects().row.left);
    EXPECT_LT(f.tabs.layoutRects().page.right, before.right);
}

TEST(CtrlTab2D, ThePageAreaContinuesTheCurrentTabsOwnColour)
{
    CCtrlTab2D tabs;
    tabs.resize(300, 200);
    // The margins make room for the sampled point: 3 pixels inside the page rectangle lies within
    // the 10 that the page's window leaves free.
    tabs.m_nMarginX = tabs.m_nMarginY = 10;
    tabs.InsertRow(-1, QStringLiteral("Row"));
    CtrlTabInfo coloured;
    coloured.mask = CtrlTabInfo::Text | CtrlTabInfo::Color80;
    coloured.text = QStringLiteral("Coloured");
    // A COLORREF holds red in its lowest byte: 0x00C0FF is red FF, green C0, blue 00, which is
    // QColor(0xFF, 0xC0, 0x00) below. Entry 2 goes with the Color80 flag, and entry 0 with
    // Color20.
    coloured.colors[2] = 0x00C0FF; // orange as a COLORREF
    auto *window = new QWidget;
    tabs.InsertWndTab(0, -1, coloured, window);
    tabs.SetTabActiveColor(0x808080);
    tabs.show();
    const QPoint margin = tabs.layoutRects().page.toQRect().topLeft() + QPoint(3, 3);
    // No current tab: the tab strip's active background.
    EXPECT_EQ(QColor(tabs.grab().toImage().pixel(margin)), QColor(0x80, 0x80, 0x80));
    tabs.SelectTab(0, 0);
    EXPECT_EQ(QColor(tabs.grab().toImage().pixel(margin)), QColor(0xFF, 0xC0, 0x00));
}

TEST(CtrlTab2D, StylesPutTheStripsOnTheirSides)
{
    Fixture f;
    f.tabs.SelectTab(0, 0);
    // The strip's position numbers are not the layout's side numbers: right is 2 here but 4 in the
    // layout input.
    EXPECT_EQ(f.rowStrip()->position(), 2); // style 26: right
    // 500 wide, less the offset of 5 at the outer edge.
    EXPECT_EQ(f.tabs.layoutRects().row.right, 495);
    ASSERT_TRUE(f.tabs.SetTabStyle(5)); // bottom
    EXPECT_EQ(f.tabs.layoutRects().tab.bottom, 300 - 5);
    // A style that the rows do not accept is refused with false.
    EXPECT_FALSE(f.tabs.SetRowStyle(36));
}

TEST(CtrlTab2D, MovedTabsAndRowsKeepTheirContentAndSelection)
{
    Fixture f;
    f.tabs.SelectTab(0, 1);
    // Tabs 0.0, 0.1, 0.2 become 0.0, 0.2, 0.1. Text and page travel together, and the current
    // index follows the moved tab from 1 to 2, in the control and in its strip alike.
    EXPECT_EQ(f.tabs.MoveTab(0, 1, 5), 1); // clamped to the end
    EXPECT_EQ(f.tabs.GetTabText(0, 2), QStringLiteral("Tab 0.1"));
    EXPECT_EQ(f.tabs.GetTabPage(0, 2), f.pages[0][1]);
    EXPECT_EQ(f.tabs.GetCurTab(), 2);
    EXPECT_EQ(f.tabStrip()->GetCurSel(), 2);
    EXPECT_EQ(f.tabStrip()->tabText(2), QStringLiteral("Tab 0.1"));
    // Row 0 changes places with row 1 and takes its three tabs along, so the current row becomes 1
    // while the same tab stays current.
    EXPECT_EQ(f.tabs.MoveRow(0, 1), 1);
    EXPECT_EQ(f.tabs.GetCurRow(), 1);
    EXPECT_EQ(f.tabs.GetRowText(1), QStringLiteral("Row 0"));
    EXPECT_EQ(f.tabs.GetTabText(1, 2), QStringLiteral("Tab 0.1"));
    EXPECT_EQ(f.tabs.GetTabText(0, 0), QStringLiteral("Tab 1.0"));
    EXPECT_EQ(f.tabs.GetTabPage(0, 0), f.pages[1][0]);
    // A move onto the row's own index changes nothing and answers 0.
    EXPECT_EQ(f.tabs.MoveRow(1, 1), 0);
}

TEST(CtrlTab2D, HitAreasAndDropIndexes)
{
    Fixture f;
    f.tabs.SelectTab(0, 0);
    f.tabs.EnableTab(0, 2, false);
    int tab = -1, area = 0;
    // tabRect() is in the strip's coordinates, while HitTest() and GetDropIndex() take points of
    // the whole control, hence the shift by the strip's position.
    const QRect rowTab = f.rowStrip()->tabRect(1).translated(f.rowStrip()->pos());
    ASSERT_TRUE(f.tabs.HitTest(rowTab.center(), &tab, &area));
    EXPECT_EQ(area, 2);
    EXPECT_EQ(tab, 1);
    const QRect greyed = f.tabStrip()->tabRect(2).translated(f.tabStrip()->pos());
    f.tabs.HitTest(greyed.center(), &tab, &area);
    // A disabled tab in the tab strip answers 4100, that is 4 plus 4096. The drop query below
    // answers plain 4 for the same tab, so a greyed tab can still take a drop beside it.
    EXPECT_EQ(area, 4100);
    // A point near the right edge of tab 2 means the place after it, index 3, which is the end of
    // the row.
    EXPECT_EQ(f.tabs.GetDropIndex(QPoint(greyed.right() - 2, greyed.center().y()), &area), 3);
    EXPECT_EQ(area, 4);
    f.tabs.HitTest(f.tabs.layoutRects().page.toQRect().center(), &tab, &area);
    EXPECT_EQ(area, 32);
    EXPECT_EQ(f.tabs.GetDropIndex(f.tabs.layoutRects().page.toQRect().center(), &area), -1);
    EXPECT_EQ(area, 64);
    EXPECT_FALSE(f.tabs.HitTest(QPoint(-1, 5), &tab, &area));
    // The flag picks the tab strip when true and the row strip when false. Marking one strip
    // clears the other, so a single marker shows at a time.
    f.tabs.ShowDropMarker(1, true);
    EXPECT_EQ(f.tabStrip()->dropMarker(), 1);
    f.tabs.ShowDropMarker(0, false);
    EXPECT_EQ(f.tabStrip()->dropMarker(), -1);
    EXPECT_EQ(f.rowStrip()->dropMarker(), 0);
}

// Red grows by 20 a column and green by 20 a row, up to 180, so a pixel's colour tells its place
// in the tile and a shift by one pixel shows. PNG keeps the colours exactly, which lets painted
// pixels be compared with `out`.
QByteArray tilePng(QImage *out)
{
    QImage tile(10, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x)
            tile.setPixel(x, y, qRgb(20 * x, 20 * y, 128));
    }
    *out = tile;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return bytes;
}

// Makes a store with one known tile the current one for as long as the object lives. Declare it
// before any control that uses pictures: locals die in reverse order, so the control is then gone
// before the store is.
struct StoreScope
{
    CZR_BMPManager store { vrtest::unpromptedServices() };
    QImage tile;
    StoreScope()
    {
        store.AddDefaultBitmap();
        const QByteArray png = tilePng(&tile);
        // The same tile answers for any id. The bytes are captured by value because the store
        // calls this after the constructor's local has gone.
        store.SetPictureSource([png](const CGuid &) { return png; });
        CZR_BMPManager::setCurrentStore(&store);
    }
    ~StoreScope() { CZR_BMPManager::setCurrentStore(nullptr); }
};

// A tab that is not current draws its face in its 0x20 colour (else the
// strip's) and its text in its 0x40 colour, which a look's default gives as
// the text colour: a black default text colour leaves the face as it was.
TEST(CtrlSftTab, ATabNotCurrentTakesItsFaceAndTextFromTheirOwnColours)
{
    struct Case
    {
        const char *name;
        pf::i32 face; // the tab's own 0x20 colour, -1 for none
        QColor expectedFace; // null: not black
    };
    const Case cases[] = {
        { "strip's face", -1, QColor() },
        { "own face", 0x0000FF, QColor(0xFF, 0, 0) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CCtrlSftTab strip;
        strip.SetStyle(26);
        strip.SetDefaultColor(1, 0x000000); // the text of tabs not current
        CtrlTabInfo first;
        first.mask = CtrlTabInfo::Text;
        first.text = QStringLiteral("Current");
        CtrlTabInfo second;
        // The colour flag is set in both cases, so the first also shows that a colour of -1 falls
        // back to the strip's face.
        second.mask = CtrlTabInfo::Text | CtrlTabInfo::Color20;
        second.text = QStringLiteral("WWWWWWWW");
        second.colors[0] = c.face;
        strip.InsertTab(-1, first);
        strip.InsertTab(-1, second);
        strip.setCurrentIndex(0);
        strip.resize(400, 120);
        const QImage shot = strip.grab().toImage();
        // The 4 pixels cut off each side keep the tab's border out of the count, and make the top
        // left pixel one of face rather than text.
        const QRect tab = strip.tabRect(1).adjusted(4, 4, -4, -4);
        ASSERT_FALSE(tab.isEmpty());
        int black = 0;
        for (int y = tab.top(); y <= tab.bottom(); ++y)
            for (int x = tab.left(); x <= tab.right(); ++x)
                black += QColor(shot.pixel(x, y)) == QColor(Qt::black);
        EXPECT_GT(black, 0) << "the text is drawn in black";
        EXPECT_LT(black, tab.width() * tab.height() / 2) << "the face is not";
        const QColor corner(shot.pixel(tab.topLeft()));
        if (c.expectedFace.isValid())
            EXPECT_EQ(corner, c.expectedFace);
        else
            EXPECT_NE(corner, QColor(Qt::black));
    }
}

TEST(CtrlSftTab, DefaultColoursRecolourTabsWithoutTheirOwn)
{
    CCtrlSftTab strip;
    CtrlTabInfo own;
    own.mask = CtrlTabInfo::Text | CtrlTabInfo::Color80;
    own.text = QStringLiteral("Own");
    own.colors[2] = 0x0000FF;
    CtrlTabInfo plain;
    plain.mask = CtrlTabInfo::Text | CtrlTabInfo::Image;
    plain.text = QStringLiteral("Plain");
    plain.imagePlacement = 3;
    strip.SetStyle(26);
    strip.InsertTab(-1, own);
    strip.InsertTab(-1, plain);
    // -1 means that neither the tab nor the strip gives a colour. Once the strip has a default, a
    // tab without its own colour answers with that, a tab's own colour still wins, and an index
    // past the end answers -1.
    EXPECT_EQ(strip.GetTabColor(1, 0x80), -1);
    strip.SetDefaultColor(0, 0x00FF00); // selected background
    EXPECT_EQ(strip.GetTabColor(1, 0x80), 0x00FF00);
    EXPECT_EQ(strip.GetTabColor(0, 0x80), 0x0000FF);
    EXPECT_EQ(strip.GetTabColor(5, 0x80), -1);
    // From an upright side style to a top one: placement 3 becomes 7.
    EXPECT_EQ(strip.tabPlacement(1), 3);
    strip.SetStyle(21);
    EXPECT_EQ(strip.tabPlacement(1), 7);
    // Disabled on insertion, enabled again through the state.
    CtrlTabInfo off;
    off.mask = CtrlTabInfo::Text | CtrlTabInfo::State;
    off.state = CtrlTabInfo::Disabled;
    EXPECT_FALSE(strip.IsTabEnabled(strip.InsertTab(-1, off)));
    // The second argument names the bits to change and the third their new values, so Disabled is
    // cleared in the same call that sets Enabled.
    strip.SetTabState(2, CtrlTabInfo::Enabled | CtrlTabInfo::Disabled, CtrlTabInfo::Enabled);
    EXPECT_TRUE(strip.IsTabEnabled(2));
}

TEST(CtrlSftTab, PicturesByIdNeedTheirCallbacks)
{
    CCtrlSftTab strip;
    strip.AddTab(QStringLiteral("Pictured"));
    const CGuid id(-7);
    // No callbacks are given and none are held from before, so the picture cannot be made and the
    // call fails.
    EXPECT_FALSE(strip.SetTabImageId(0, id, 0, nullptr, nullptr, 0));
    int draws = 0;
    auto size = [](const CGuid &, int value) { return value ? QSize(32, 32) : QSize(16, 16); };
    auto draw = [&](QPainter *p, const QRect &r, const CGuid &, int) {
        ++draws;
        p->fillRect(r, Qt::red);
    };
    ASSERT_TRUE(strip.SetTabImageId(0, id, 8, size, draw, 0));
    // The picture is drawn at once, when the id is set, not when the strip paints; this strip is
    // never shown.
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(strip.tabImageId(0), id);
    EXPECT_EQ(strip.tabPlacement(0), 8);
    EXPECT_FALSE(strip.tabPicture(0).isNull());
    // Callbacks given as null keep the current ones.
    ASSERT_TRUE(strip.SetTabImageId(0, CGuid(-8), 0, nullptr, nullptr, -1));
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(strip.tabImageId(0), CGuid(-8));
}

// The strip's image value: non-zero draws the pictures large, drawn
// pictures are drawn again with the value, and the tabs grow to hold them.
TEST(CtrlSftTab, TheImageValueDrawsThePicturesLarge)
{
    CCtrlSftTab strip;
    strip.AddTab(QStringLiteral("Drawn"));
    CtrlTabInfo pictured;
    pictured.mask = CtrlTabInfo::Text | CtrlTabInfo::Image;
    pictured.text = QStringLiteral("Icon");
    pictured.imageKind = 4;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    pictured.icon = QIcon(red);
    strip.InsertTab(-1, pictured);
    std::vector<int> drawnWith;
    auto size = [](const CGuid &, int value) { return value ? QSize(32, 32) : QSize(16, 16); };
    auto draw = [&](QPainter *p, const QRect &r, const CGuid &, int value) {
        drawnWith.push_back(value);
        p->fillRect(r, Qt::blue);
    };
    ASSERT_TRUE(strip.SetTabImageId(0, CGuid(-7), 0, size, draw, -1));
    const QSize smallStrip = strip.sizeHint();
    strip.SetImageValue(1);
    EXPECT_EQ(strip.pictureSide(), 32);
    // The 0 comes from setting the id and the 1 from the new image value, which had the picture
    // made again at 32 x 32.
    EXPECT_EQ(drawnWith, (std::vector<int> { 0, 1 }));
    EXPECT_EQ(strip.tabPicture(0).availableSizes().value(0), QSize(32, 32));
    EXPECT_GT(strip.sizeHint().width(), smallStrip.width());
    EXPECT_GE(strip.sizeHint().height(), 38);
    strip.SetImageValue(1);
    EXPECT_EQ(drawnWith.size(), 2u) << "the same value draws nothing again";
    strip.SetImageValue(0);
    EXPECT_EQ(strip.pictureSide(), 16);
    EXPECT_EQ(strip.sizeHint(), smallStrip);
}

TEST(CtrlTab2D, GetThenSetAppearanceChangesNothing)
{
    StoreScope scope;
    const CGuid id(-1);
    CCtrlTab2D tabs;
    tabs.SetRowUsesInactiveBitmap(true);
    tabs.SetRowInactiveColor(0x123456);
    // Taken after the control has been set up, so the uses it holds itself are part of the base
    // figure.
    const int uses = scope.store.GetBitmapRefCount(id);
    CtrlTab2DAppearance record;
    tabs.GetAppearance(&record);
    EXPECT_EQ(scope.store.GetBitmapRefCount(id), uses + 5); // the record holds five
    const int withRecord = uses + 5;
    // The control takes the record's pictures and lets go of its old ones, so the count stands
    // still. The record keeps its own five references all the same, and they have to be given back
    // through releaseRefs().
    ASSERT_TRUE(tabs.SetAppearance(record));
    EXPECT_EQ(scope.store.GetBitmapRefCount(id), withRecord);
    CtrlTab2DAppearance again;
    tabs.GetAppearance(&again);
    EXPECT_EQ(again.rowInactiveColor, 0x123456);
    EXPECT_EQ(again.rowUsesInactiveBitmap, 1);
    EXPECT_EQ(again.rowStyle, 26);
    again.releaseRefs();
    record.releaseRefs();
    EXPECT_EQ(scope.store.GetBitmapRefCount(id), uses);
}

TEST(CtrlTab2D, ARowTileRunsOnAcrossTheStripsEdge)
{
    StoreScope scope;
    CCtrlTab2D tabs;
    tabs.resize(400, 200);
    tabs.InsertRow(-1, QStringLiteral("A"));
    tabs.SetRowInactiveBitmap(CGuid(-1));
    tabs.SetRowUsesInactiveBitmap(true);
    // The control must be laid out before its rectangles are read for the pixel check.
    tabs.show();
    const Tab2DLayout &l = tabs.layoutRects();
    ASSERT_EQ(l.rowArea.width(), 5);
    const QImage shot = tabs.grab().toImage();
    const QRect lastTab = tabs.rowStrip()->tabRect(0);
    int checked = 0;
    // From below the strip's tab to the bottom, across the strip's right
    // edge into the area beside it.
    for (int y = l.row.top + lastTab.bottom() + 3; y < l.row.bottom; y += 3) {
        // The last 12 columns of the strip and the 5 beside it, 17 in a line. The tile's phase is
        // counted from the strip's top left corner on both sides of the edge, so a pattern that
        // started afresh in the area would fail.
        for (int x = l.row.right - 12; x < l.rowArea.right; ++x) {
            const QRgb expect = scope.tile.pixel((x - l.row.left) % 10, (y - l.row.top) % 10);
            ASSERT_EQ(shot.pixel(x, y), expect) << x << "," << y;
            ++checked;
        }
    }
    // Guards against a loop that checked next to nothing because the tab reached down to the
    // bottom; at 17 points a line it takes six lines to pass.
    EXPECT_GT(checked, 100);
    // A replaced picture reaches the row strip that shows it.
    EXPECT_EQ(tabs.OnBitmapReplaced(CGuid(-1)), 1);
    EXPECT_EQ(tabs.OnBitmapReplaced(CGuid(-4)), 0);
}

} // namespace

// The last tab shown whole before the strip's scroll buttons.
int lastWholeTab(const pf::ui::TabStrip *strip)
{
    int end = strip->width();
    for (const QToolButton *b : strip->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->isVisible())
            end = std::min(end, b->x());
    int last = -1;
    for (int t = 0; t < strip->count(); ++t)
        if (strip->tabRect(t).x() >= 0 && strip->tabRect(t).right() < end)
            last = t;
    return last;
}

TEST(CtrlTab2D, AStripStepsByOneTabUntilItsEnd)
{
    CCtrlTab2D tabs;
    tabs.resize(220, 200);
    tabs.InsertRow(-1, QStringLiteral("Row"));
    Counts counts[12];
    for (int t = 0; t < 12; ++t)
        tabs.InsertTab(0, 99, QStringLiteral("A long tab %1").arg(t), new CountingPage(&counts[t]));
    tabs.SelectTab(0, 0);
    tabs.show();
    QApplication::processEvents();
    auto *strip = pf::ui::findControl<pf::ui::TabStrip>(&tabs, CCtrlTab2D::tabStripId);
    ASSERT_TRUE(strip);
    const int start = strip->tabRect(0).x();
    const int shown = lastWholeTab(strip);
    // The tabs must not all fit, or there would be nothing to scroll.
    ASSERT_LT(shown, 11);
    // At the start nothing goes back.
    EXPECT_FALSE(tabs.ScrollStripByOne(true, false));
    EXPECT_EQ(strip->tabRect(0).x(), start);
    // Each step shows one more tab whole, until the last one is.
    int steps = 0;
    // The limit of 20 ends the loop if a step moves nothing. With tabs 0 and 1 whole at the start,
    // ten steps bring tab 11 into view.
    while (lastWholeTab(strip) < 11 && steps < 20) {
        ASSERT_TRUE(tabs.ScrollStripByOne(true, true));
        QApplication::processEvents();
        ++steps;
        EXPECT_EQ(lastWholeTab(strip), shown + steps);
    }
    EXPECT_EQ(steps, 11 - shown);
    EXPECT_FALSE(tabs.ScrollStripByOne(true, true));
    EXPECT_TRUE(tabs.ScrollStripByOne(true, false));
    QApplication::processEvents();
    // One step back hides the last tab again in part or whole, leaving 10 as the last whole one.
    EXPECT_EQ(lastWholeTab(strip), 10);
    // The row strip has one row: nothing to step.
    EXPECT_FALSE(tabs.ScrollStripByOne(false, true));
}
