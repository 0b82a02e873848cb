/*
 * Tests the small previews of the settings pages and the drag button without a surrounding dialog.
 * The caption preview gets its settings through ApplyCaptionSettings, which also fits its height,
 * and its gradient is read back from the drawn picture. The button is fed mouse events by hand to
 * see when it tells its owner. The tab preview is filled by Update and then inspected through the
 * tab strip inside it.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlCaptionPreview.h"
#include "desktop/controls/CtrlTabPreview.h"
#include "platform/ui/ControlId.h"

#include <QImage>
#include <QTest>

namespace {

// A font height and band limits, with the top and height the preview should end up with.
struct HeightRow
{
    const char *name;
    int fontHeight;
    int bandTop, bandBottom;
    int top, height;
};

// Lets GoogleTest print a row by its name instead of its raw bytes.
void PrintTo(const HeightRow &r, std::ostream *os)
{
    *os << r.name;
}

class PreviewHeight : public testing::TestWithParam<HeightRow>
{
};

TEST_P(PreviewHeight, FollowsTheFontInsideTheBand)
{
    QWidget page;
    auto *p = new CCtrlCaptionPreview(&page);
    // The middle is at 40 + 20 / 2 = 50, and the expected tops are counted from there: a height of
    // 25 starts at 50 - 12 = 38.
    p->setGeometry(10, 40, 200, 20);
    // Comes before the settings are applied, as the new geometry has to stay within the band. In
    // the "Band" row 25 pixels don't fit between 10 and 30, so the preview fills those 20.
    p->SetBand(GetParam().bandTop, GetParam().bandBottom);
    CaptionSettings s;
    s.font.height = GetParam().fontHeight;
    p->ApplyCaptionSettings(true, s);
    EXPECT_EQ(p->geometry().height(), GetParam().height);
    EXPECT_EQ(p->geometry().top(), GetParam().top);
}

const HeightRow kHeightRows[] = {
    { "Font13", -13, -1, -1, 50 - 12, 25 },
    { "TinyFont", 3, -1, -1, 50 - 8, 17 },
    { "Band", -13, 10, 30, 10, 20 },
};
INSTANTIATE_TEST_SUITE_P(Rows, PreviewHeight, testing::ValuesIn(kHeightRows), vrtest::RowName());

TEST(CaptionPreview, BandsOfTheGradientAndAnEmptyText)
{
    CCtrlCaptionPreview p;
    p.SetFixedHeight(20);
    p.resize(100, 20);
    // No text, so the sampled pixels show nothing but the bands.
    p.setWindowTitle(QString());
    CaptionSettings s;
    s.background = 0x0000C8; // red 200
    s.gradient = 1;
    // Bright at the left: four shades on 100 pixels are 25-pixel bands with red 200, 150 and 100,
    // and the last one is black instead of 50.
    s.type = 2;
    s.algorithm = 0;
    s.shades = 4;
    p.ApplyCaptionSettings(false, s);
    const QImage img = p.picture().toImage();
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(200, 0, 0));
    EXPECT_EQ(QColor(img.pixel(30, 10)), QColor(150, 0, 0));
    EXPECT_EQ(QColor(img.pixel(60, 10)), QColor(100, 0, 0));
    EXPECT_EQ(QColor(img.pixel(80, 10)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(img.pixel(99, 2)), QColor(0, 0, 0));
}

TEST(DragButton, TellsItsOwnerOnceItMovesEnough)
{
    QWidget page;
    auto *b = new CCtrlDragButton(&page);
    pf::ui::setControlId(b, 3300);
    b->setGeometry(10, 10, 60, 30);
    page.show();
    QList<int> seen;
    b->notify = [&](int id, int code) {
        seen.append(id);
        seen.append(code);
        return 1;
    };
    const QPoint at(20, 10);
    QTest::mousePress(b, Qt::LeftButton, {}, at);
    auto move = [&](QPoint p) {
        // Built by hand so that the left button counts as held during the move.
        QMouseEvent e(QEvent::MouseMove, p, b->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(b, &e);
    };
    move(at + QPoint(1, 0));
    EXPECT_TRUE(seen.isEmpty());
    move(at + QPoint(0, 2));
    move(at + QPoint(0, 4));
    // One pixel wasn't enough, and the two longer moves together gave a single notice: the
    // control's id and then the code.
    EXPECT_EQ(seen, (QList<int> { 3300, -1300 }));
    QTest::mouseRelease(b, Qt::LeftButton, {}, at);
}

TEST(TabPreview, BothTabsShowWhatThePageEdits)
{
    CCtrlTabPreview preview;
    preview.resize(200, 30);
    CCtrlSftTab *strip = pf::ui::findControl<CCtrlSftTab>(&preview, 1);
    ASSERT_NE(strip, nullptr);
    // The text before Update has run.
    EXPECT_EQ(strip->GetTabText(0), QStringLiteral("XXX"));
    preview.m_colors[0] = 0x0000FF;
    preview.m_colors[4] = 0x00FF00;
    int drawn = 0;
    preview.m_iconId = CGuid(1);
    preview.Update([](const CGuid &, int) { return QSize(16, 16); },
        [&](QPainter *, const QRect &, const CGuid &, int value) {
            EXPECT_EQ(value, 7);
            ++drawn;
        });
    // Both tabs must carry the same text, tooltip, colours and icon.
    for (int tab = 0; tab < 2; ++tab) {
        EXPECT_EQ(strip->GetTabText(tab), QStringLiteral("Sample"));
        CtrlTabInfo info;
        info.mask = CtrlTabInfo::ToolTip | 0x3E0;
        ASSERT_TRUE(strip->GetTabInfo(tab, &info));
        EXPECT_EQ(info.toolTip, QStringLiteral("Sample Tooltip"));
        EXPECT_EQ(info.colors[0], 0x0000FF);
        EXPECT_EQ(info.colors[4], 0x00FF00);
        EXPECT_EQ(strip->tabImageId(tab), preview.m_iconId);
    }
}

} // namespace
