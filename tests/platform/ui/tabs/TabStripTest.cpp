/*
 * Sends mouse, key and wheel input to a real strip widget and checks which tab ends up current and
 * which notices its owner got. Except for the style test, each test builds its own Fixture, whose
 * handler logs every notice as a pair of code and tab index and answers from refused and
 * greyedAnswer. An input test sets these answers first, sends the input, then compares GetCurSel
 * and the log. In the log 4 asks before a change, 5 follows a change made, 50 is a click on a
 * greyed tab and 51 a click with Alt.
 */
#include "tests/support/GTestQt.h"

#include "platform/ui/tabs/ui/TabStrip.h"

#include <QTest>

using pf::ui::TabStrip;

namespace {

// A strip of four tabs whose owner logs the notices and refuses changes
// to the tabs in `refused`.
struct Fixture
{
    TabStrip strip;
    std::vector<std::pair<int, int>> notices;
    std::set<int> refused;
    int greyedAnswer = 0;

    Fixture()
    {
        for (const char *t : { "One", "Two", "Three", "Four" })
            strip.InsertTab(-1, QString::fromLatin1(t));
        strip.setNoticeHandler([this](TabStrip *, int code, int index, int) {
            notices.emplace_back(code, index);
            // A nonzero answer vetoes the change; 0 lets it through, as for tabs that are not in
            // the set.
            if (code == TabStrip::changing)
                return refused.count(index) ? 1 : 0;
            if (code == TabStrip::greyedClick)
                return greyedAnswer;
            return 0;
        });
        // At 400 pixels wide the four short tabs leave free strip at the right end, which the hit
        // test uses at x = 395.
        strip.resize(400, 30);
        strip.show();
    }
    void click(int tab, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(&strip, Qt::LeftButton, mods, strip.tabRect(tab).center());
    }
};

TEST(TabStrip, InsertingRaisesNoNotice)
{
    Fixture f;
    EXPECT_TRUE(f.notices.empty());
    EXPECT_EQ(f.strip.GetCurSel(), 0);
}

TEST(TabStrip, MouseChangesPassTheVeto)
{
    Fixture f;
    f.refused = { 2 };
    f.click(2);
    EXPECT_EQ(f.strip.GetCurSel(), 0);
    // A refused change ends with the question: 4 is logged for tab 2 and no 5 follows.
    EXPECT_EQ(f.notices, (std::vector<std::pair<int, int>> { { 4, 2 } }));
    f.notices.clear();
    f.click(1);
    EXPECT_EQ(f.strip.GetCurSel(), 1);
    EXPECT_EQ(f.notices, (std::vector<std::pair<int, int>> { { 4, 1 }, { 5, 1 } }));
}

TEST(TabStrip, KeysAndWheelPassTheVeto)
{
    Fixture f;
    f.strip.setFocus();
    // Right from tab 0 asks about tab 1; the refusal leaves 0 current and the key does not go on
    // to tab 2.
    f.refused = { 1 };
    QTest::keyClick(&f.strip, Qt::Key_Right);
    EXPECT_EQ(f.strip.GetCurSel(), 0);
    f.refused.clear();
    QTest::keyClick(&f.strip, Qt::Key_Right);
    EXPECT_EQ(f.strip.GetCurSel(), 1);
    QTest::keyClick(&f.strip, Qt::Key_End);
    EXPECT_EQ(f.strip.GetCurSel(), 3);
    f.refused = { 0 };
    QTest::keyClick(&f.strip, Qt::Key_Home);
    EXPECT_EQ(f.strip.GetCurSel(), 3);
    f.refused = { 2 };
    // An angle of 120 is one wheel notch upward, which steps from tab 3 back to tab 2.
    QWheelEvent wheel(QPointF(10, 10), f.strip.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&f.strip, &wheel);
    EXPECT_EQ(f.strip.GetCurSel(), 3);
    f.refused.clear();
    QApplication::sendEvent(&f.strip, &wheel);
    EXPECT_EQ(f.strip.GetCurSel(), 2);
}

TEST(TabStrip, GreyedTabsAskTheOwnerAndAltClicksStop)
{
    Fixture f;
    f.strip.setTabGreyed(2, true);
    f.click(2);
    EXPECT_EQ(f.strip.GetCurSel(), 0);
    EXPECT_EQ(f.notices.back(), std::make_pair(50, 2));
    f.greyedAnswer = 1;
    f.click(2);
    EXPECT_EQ(f.strip.GetCurSel(), 2);
    f.notices.clear();
    f.click(1, Qt::AltModifier);
    EXPECT_EQ(f.strip.GetCurSel(), 2);
    // The lone 51 shows that no change was even asked for, so the owner's veto plays no part here.
    EXPECT_EQ(f.notices, (std::vector<std::pair<int, int>> { { 51, 1 } }));
    // Keys pass over greyed tabs.
    f.strip.setCurrentSilently(1);
    f.strip.setFocus();
    QTest::keyClick(&f.strip, Qt::Key_Right);
    EXPECT_EQ(f.strip.GetCurSel(), 3);
}

TEST(TabStrip, NoCurrentTabUntilOneIsChosen)
{
    Fixture f;
    f.strip.setCurrentSilently(-1);
    EXPECT_EQ(f.strip.GetCurSel(), -1);
    f.click(0);
    EXPECT_EQ(f.strip.GetCurSel(), 0);
    EXPECT_EQ(f.notices, (std::vector<std::pair<int, int>> { { 4, 0 }, { 5, 0 } }));
}

TEST(TabStrip, HitKindsDropIndexAndMarker)
{
    Fixture f;
    f.strip.setTabGreyed(1, true);
    // Neither a tab index nor the -1 that stands for no tab, so a call that leaves it unset shows.
    int tab = -2;
    EXPECT_EQ(f.strip.TestHit(f.strip.tabRect(0).center(), &tab), TabStrip::hitTab);
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(f.strip.TestHit(f.strip.tabRect(1).center(), &tab), TabStrip::hitGreyedTab);
    EXPECT_EQ(f.strip.TestHit(QPoint(395, 5), &tab), TabStrip::hitStrip);
    EXPECT_EQ(tab, -1);
    const QRect r = f.strip.tabRect(1);
    // Near its left edge a tab means the place in front of it, near its right edge the place
    // behind: on tab 1 that gives 1 or 2.
    EXPECT_EQ(f.strip.DropIndexAtPoint(QPoint(r.left() + 2, r.center().y())), 1);
    EXPECT_EQ(f.strip.DropIndexAtPoint(QPoint(r.right() - 2, r.center().y())), 2);
    EXPECT_EQ(f.strip.DropIndexAtPoint(QPoint(395, 5)), -1);
    // At the count the marker sits on the far edge of the last tab.
    const QRect last = f.strip.tabRect(3);
    const QRect m = f.strip.dropMarkerRect(4);
    EXPECT_EQ(m.width(), 3);
    // QRect::right() is the last pixel inside, so a marker 3 wide centred one further covers
    // right() to right() + 2.
    EXPECT_EQ(m.center().x(), last.right() + 1);
    f.strip.SetDropMarker(4);
    const QImage shot = f.strip.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(m.center().x(), m.top() + 1)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(m.center().x(), m.top() + 6)), QColor(255, 255, 0));
}

TEST(TabStrip, StylesMoveTheStripAndReportThickness)
{
    TabStrip s;
    s.InsertTab(-1, QStringLiteral("Row"));
    // Style 26 gives position 2, a vertical bar, so thickness is the hint's width; style 5 below
    // lies flat and uses the height.
    s.setTabStyle(26);
    EXPECT_EQ(s.position(), 2);
    EXPECT_EQ(s.shape(), QTabBar::RoundedEast);
    EXPECT_GT(s.controlInfo().thickness, 0);
    EXPECT_EQ(s.controlInfo().thickness, s.sizeHint().width());
    s.setTabStyle(5);
    EXPECT_EQ(s.shape(), QTabBar::RoundedSouth);
    EXPECT_EQ(s.controlInfo().thickness, s.sizeHint().height());
}

} // namespace

// Tab widths are measured once per text: a renamed tab, a tab inserted in
// front of it and a new font must still give every tab its own width.
TEST(TabStrip, TabWidthsFollowTextsInsertsAndTheFont)
{
    Fixture f;
    const int one = f.strip.tabRect(0).width();
    f.strip.setTabText(0, QStringLiteral("One with a much longer name"));
    const int renamed = f.strip.tabRect(0).width();
    EXPECT_GT(renamed, one + 40);
    // The renamed tab moves from 0 to 1, and its measured width has to move with it.
    f.strip.InsertTab(0, QStringLiteral("A"));
    EXPECT_LT(f.strip.tabRect(0).width(), renamed);
    EXPECT_EQ(f.strip.tabRect(1).width(), renamed);
    QFont big = f.strip.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    f.strip.setFont(big);
    EXPECT_GT(f.strip.tabRect(1).width(), renamed + 40);
    // A picture given after the text widens the tab at once, so the text
    // is not cut (a page's icon comes once its file is known).
    const int plain = f.strip.tabRect(1).width();
    QPixmap dot(16, 16);
    dot.fill(Qt::red);
    f.strip.setTabPicture(1, QIcon(dot), 0);
    EXPECT_EQ(f.strip.tabRect(1).width(), plain + 20);
    f.strip.setTabPicture(1, QIcon(), 0);
    EXPECT_EQ(f.strip.tabRect(1).width(), plain);
}
