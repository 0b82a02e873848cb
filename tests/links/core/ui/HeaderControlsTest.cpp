// The links library's column header and header band: hiding and showing
// columns at their saved widths with the hidden ones kept behind, divider
// drags that resize the visible column before a hidden one, the order
// applied again after a user's move, a lost capture that puts the width
// back; the band's lines stacked 2 pixels apart and its first icon kept.

#include "tests/support/GTestQt.h"
#include "tests/support/WaitFor.h"

#include "links/core/ui/ColumnHeaderCtrl.h"
#include "links/core/ui/HeaderBandStatic.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

class Header : public ::testing::Test
{
protected:
    Header()
        : model(1, 4)
    {
        header.setModel(&model);
        header.resize(600, 24);
        for (int column = 0; column < 4; ++column)
            header.resizeSection(column, 100);
        header.show();
    }
    std::vector<int> order() const { return header.DisplayOrder(); }
    void press(int x) { QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(x, 10)); }
    void moveTo(int x)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), header.viewport()->mapToGlobal(QPointF(x, 10)),
            Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(header.viewport(), &move);
    }

    QStandardItemModel model;
    CColumnHeaderCtrl header;
};

QIcon filledIcon(Qt::GlobalColor colour)
{
    QPixmap p(32, 32);
    p.fill(colour);
    return QIcon(p);
}

CHeaderBandStatic::Line line(const QString &text, QColor colour = Qt::black, std::optional<QFont> font = {})
{
    CHeaderBandStatic::Line l;
    l.text = text;
    l.colour = colour;
    l.font = std::move(font);
    return l;
}

} // namespace

TEST_F(Header, HidingAndShowing_KeepsHiddenColumnsBehindAndRestoresTheSavedWidth)
{
    struct Step
    {
        int column;
        bool visible;
        std::vector<int> order;
        int visibleCount;
    };
    // Each step's order and visible count, one after the other.
    const Step steps[] = {
        { 1, false, { 0, 2, 3, 1 }, 3 },
        { 0, false, { 2, 3, 1, 0 }, 2 },
        { 2, false, { 3, 0, 1, 2 }, 1 }, // hidden ones reversed behind
        { 3, false, { 2, 1, 0, 3 }, 0 }, // the only visible one: none left
        { 3, true, { 3, 0, 1, 2 }, 1 }, // at most at its own index: first
        { 1, true, { 3, 1, 2, 0 }, 2 },
        { 0, true, { 0, 3, 1, 2 }, 3 },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << "column " << s.column << (s.visible ? " shown" : " hidden"));
        header.SetColumnVisible(s.column, s.visible);
        EXPECT_EQ(order(), s.order);
        EXPECT_EQ(header.GetVisibleCount(), s.visibleCount);
        EXPECT_EQ(header.IsColumnVisible(s.column), s.visible);
        EXPECT_EQ(header.GetWidth(s.column), s.visible ? 100 : 0);
    }
    EXPECT_EQ(header.GetVisibleFlags(4), (std::vector<bool> { true, true, false, true }));
}

TEST_F(Header, ApplyOrder_PutsVisibleColumnsFirstAndHiddenOnesFromTheEndBackwards)
{
    header.SetColumnVisible(0, false);
    header.SetColumnVisible(2, false);
    header.ApplyOrder({ 0, 1, 2, 3 });
    EXPECT_EQ(order(), (std::vector<int> { 1, 3, 2, 0 })) << "the first hidden one ends up last";
}

TEST_F(Header, DividerDrag_OnAHiddenColumnsSpotResizesTheVisibleOneBefore)
{
    header.SetColumnVisible(1, false);
    // Column 0's right edge is also the hidden column's divider.
    bool open = false;
    const int edge = header.sectionViewportPosition(0) + header.sectionSize(0);
    EXPECT_EQ(header.DividerColumnAt(QPoint(edge, 10), &open), 0);
    QSignalSpy changed(&header, &CColumnHeaderCtrl::columnLayoutChanged);
    press(edge);
    ASSERT_EQ(header.trackedColumn(), 0);
    moveTo(edge + 30);
    EXPECT_EQ(header.GetWidth(0), 130) << "the width follows at once";
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(edge + 40, 10));
    EXPECT_EQ(header.GetWidth(0), 140);
    EXPECT_EQ(header.GetWidth(1), 0) << "the hidden column stays hidden";
    EXPECT_EQ(header.trackedColumn(), -1);
    ASSERT_TRUE(vrtest::waitUntil([&] { return changed.count() == 1; })) << "the layout change is posted";
    // A drag to the left never gives a negative width.
    const int edge2 = header.sectionViewportPosition(0) + header.sectionSize(0);
    press(edge2);
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(0, 10));
    EXPECT_EQ(header.GetWidth(0), 0);
}

TEST_F(Header, LostCapture_PutsThePressedWidthBack)
{
    const int edge = header.sectionViewportPosition(2) + header.sectionSize(2);
    press(edge);
    ASSERT_EQ(header.trackedColumn(), 2);
    moveTo(edge + 50);
    ASSERT_EQ(header.GetWidth(2), 150);
    QEvent lost(QEvent::UngrabMouse);
    QCoreApplication::sendEvent(&header, &lost);
    EXPECT_EQ(header.GetWidth(2), 100);
    EXPECT_EQ(header.trackedColumn(), -1);
}

TEST_F(Header, UserMove_IsFollowedByTheOrderAppliedAgain)
{
    header.SetColumnVisible(1, false);
    ASSERT_EQ(order(), (std::vector<int> { 0, 2, 3, 1 }));
    // The user drags column 2 behind the hidden one.
    header.moveSection(header.visualIndex(2), 3);
    ASSERT_TRUE(vrtest::waitUntil([&] {
        return order() == std::vector<int> { 0, 3, 2, 1 };
    })) << "hidden columns go back behind the visible ones";
}

TEST(HeaderBand, LinesStackTwoPixelsApartAndTheFirstIconStays)
{
    CHeaderBandStatic band;
    band.resize(400, 60);
    QFont big = band.font();
    big.setPointSize(big.pointSize() + 4);
    const QIcon first = filledIcon(Qt::red);
    band.Setup(first, false, 7,
        { line(QStringLiteral("Title"), Qt::black, big), line({}), line(QStringLiteral("Third"), Qt::blue) });
    EXPECT_EQ(band.alignment(), CHeaderBandStatic::AlignLeft) << "other alignments are left";
    std::array<QRect, 3> r = band.LineRects();
    EXPECT_TRUE(r[1].isEmpty());
    EXPECT_EQ(r[2].top(), r[0].bottom() + 1 + 2) << "the third line right under the title";
    EXPECT_EQ(r[0].left(), 52 + 10) << "after the icon column";
    EXPECT_EQ(r[0].right(), 400 - 5 - 1);
    const int block = r[2].bottom() - r[0].top() + 1;
    EXPECT_LE(std::abs((r[0].top() - 0) - (58 - r[2].bottom() - 1)), 1) << "centred: " << block;

    band.Setup(filledIcon(Qt::green), true, 2, { line(QStringLiteral("Again")), line({}), line({}) });
    EXPECT_EQ(band.shownIcon().cacheKey(), first.cacheKey()) << "only the first icon is shown";
    EXPECT_EQ(band.IconRect().left(), 10) << "on the side given with it";
    band.Setup(QIcon(), false, 1, {});
    EXPECT_FALSE(band.hasIcon());
    EXPECT_TRUE(band.IconRect().isEmpty());
    r = band.LineRects();
    EXPECT_TRUE(r[0].isEmpty() && r[1].isEmpty() && r[2].isEmpty()) << "no texts: nothing but the band";
    // Painting with and without lines draws the white band.
    const QImage picture = band.grab().toImage();
    EXPECT_EQ(picture.pixelColor(200, 10), QColor(Qt::white));
}

TEST(HeaderControls, SavesAPictureWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velunor Bookmark"));
    auto *layout = new QVBoxLayout(&window);
    auto *band = new CHeaderBandStatic(&window);
    band->setFixedHeight(60);
    QFont bold = band->font();
    bold.setBold(true);
    band->Setup(filledIcon(Qt::darkCyan), false, 0,
        { line(QStringLiteral("Import Favorites"), Qt::black, bold),
            line(QStringLiteral("Choose the folder to import")),
            line(QStringLiteral("Hidden columns stay behind the visible ones."), Qt::darkGray) });
    layout->addWidget(band);
    QStandardItemModel model(3, 4);
    model.setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Link"),
        QStringLiteral("Modified"), QStringLiteral("Comment") });
    auto *list = new QTreeView(&window);
    auto *header = new CColumnHeaderCtrl(list);
    list->setHeader(header);
    list->setModel(&model);
    header->SetColumnVisible(2, false);
    layout->addWidget(list);
    window.resize(520, 260);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    window.screen()->grabWindow(0).save(folder + QStringLiteral("/links-header-controls.png"));
}
