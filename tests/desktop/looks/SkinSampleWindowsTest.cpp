// The skin preview's sample windows: the tiled picture, where strip and
// content go, the band painted beside the strip, and the fixed sample views.

#include "desktop/content/BackgroundSettings.h"
#include "desktop/controls/CtrlSftTab.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/looks/ui/SkinSampleViews.h"
#include "desktop/looks/ui/WndSampleTabbedView.h"
#include "desktop/looks/ui/Wnd_DIB.h"
#include "desktop/looks/ui/Wnd_WEBSamplePage.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// These are values for the settings' Style field, which are numbered differently from the 0 to 4
// positions of the layout functions: a bottom strip is 5 here and 3 there.
constexpr int topStyle = 0;
constexpr int bottomStyle = 5;
constexpr int leftStyle = 1;
constexpr int noStripStyle = 12;

// The margin goes into BandThickness. The colour is a COLORREF with red in the low byte, so
// 0x0000ff is red, and -1 asks for the button-face colour. Fields not set here keep the defaults
// of CBackgroundSettings.
CBackgroundSettings look(int style, int margin, int color)
{
    CBackgroundSettings s;
    s.Style = style;
    s.BandThickness = margin;
    s.ActiveBackColor = color;
    return s;
}

// grab() renders a widget even if it has not been shown. Converting to RGB32 gives both sides of a
// comparison the same pixel format, so whole pixel values can be compared.
QImage shot(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(SkinSampleWindows, PictureWindowTilesItsPictureFromTheCorner)
{
    QWidget parent;
    parent.resize(300, 200);
    auto *dib = new CWnd_DIB;
    ASSERT_TRUE(dib->Create(BuiltInPictures::sampleWebPageId, 4, QRect(0, 0, 250, 100), &parent, 100));
    // The window id is kept as the object name, which is also how the strip is looked up by "1001"
    // in the next test.
    EXPECT_EQ(dib->objectName(), QStringLiteral("100"));
    EXPECT_EQ(dib->mode(), 4);
    const QImage picture = dib->picture().convertToFormat(QImage::Format_RGB32);
    const QImage image = shot(*dib);
    // Each point is compared with the picture itself and again one picture width further right,
    // where the second tile repeats it. For this the picture must be more than 100 wide and 60
    // high to contain the last point, and less than 150 wide so that its repeat stays inside the
    // 250 pixel window.
    for (const QPoint at : { QPoint(5, 5), QPoint(30, 25), QPoint(100, 60) }) {
        EXPECT_EQ(image.pixel(at), picture.pixel(at));
        EXPECT_EQ(image.pixel(at + QPoint(picture.width(), 0)), picture.pixel(at)) << at.x();
    }
    CWnd_DIB unknown;
    // An id without a built-in picture must make Create fail.
    EXPECT_FALSE(unknown.Create(1, 4, QRect(0, 0, 10, 10), &parent, 101));
}

TEST(SkinSampleWindows, WebPageLaysOutStripAndPictureForEverySide)
{
    QWidget parent;
    auto *page = new CWnd_WEBSamplePage(true);
    ASSERT_TRUE(page->Create(QStringLiteral("Sample"), QRect(0, 0, 200, 120), &parent, 5));
    page->AddSampleTab(QStringLiteral("Home"), QStringLiteral("The home page"), QIcon(), 0);
    page->AddSampleTab(QStringLiteral("News"), QString(), QIcon(), 0);
    CCtrlSftTab *strip = page->findChild<CCtrlSftTab *>(QStringLiteral("1001"));
    ASSERT_NE(strip, nullptr);
    // Adding the first tab selects it, and adding the second does not move the selection.
    EXPECT_EQ(strip->GetCurSel(), 0);
    // Rectangles for a strip t thick, margin 10, in a 200 x 120 window.
    const struct
    {
        // The expected rectangles are functions of t because the strip's thickness is read from
        // the control at run time. The lambdas capture nothing, so they convert to plain function
        // pointers, and nullptr marks the case that has no strip rectangle to check.
        int style;
        QRect (*picture)(int t);
        QRect (*strip)(int t);
    } cases[] = {
        { topStyle, [](int t) { return QRect(0, 10 + t, 200, 110 - t); },
            [](int t) { return QRect(0, 10, 200, t); } },
        { bottomStyle, [](int t) { return QRect(0, 0, 200, 110 - t); },
            [](int t) { return QRect(0, 110 - t, 200, t); } },
        { leftStyle, [](int t) { return QRect(10 + t, 0, 190 - t, 120); },
            [](int t) { return QRect(10, 0, t, 120); } },
        { noStripStyle, [](int) { return QRect(0, 0, 200, 120); }, nullptr },
    };
    for (const auto &c : cases) {
        // The look has to be set before the thickness is read, since the style can change it. With
        // a thickness of 20, the top style puts the strip at y 10..29 and the picture at y
        // 30..119, which fills the 120 rows.
        page->SetTabLook(look(c.style, 10, -1));
        const int t = strip->controlInfo().thickness;
        ASSERT_GT(t, 0) << c.style;
        EXPECT_EQ(page->picture()->geometry(), c.picture(t)) << c.style;
        if (c.strip) {
            EXPECT_EQ(strip->geometry(), c.strip(t)) << c.style;
        }
    }
    page->SetTabLook(look(bottomStyle, 10, -1));
    // Hiding the tabs gives the picture the margin's room as well as the strip's, so it fills the
    // window.
    page->ShowTabs(false);
    EXPECT_EQ(page->picture()->geometry(), QRect(0, 0, 200, 120));
    // The parent is not shown in this test, so isVisible() would be false in any case. isHidden()
    // tells whether the strip itself was hidden.
    EXPECT_TRUE(strip->isHidden());
}

TEST(SkinSampleWindows, BandShowsTheColourOrNothing)
{
    QWidget parent;
    auto *page = new CWnd_WEBSamplePage(false);
    ASSERT_TRUE(page->Create(QString(), QRect(0, 0, 200, 120), &parent, 5));
    page->AddSampleTab(QStringLiteral("Home"), QString(), QIcon(), 0);
    parent.show();

    // COLORREF red, with a top byte that must not matter.
    page->SetTabLook(look(bottomStyle, 10, 0x7f0000ff));
    // The band covers y 110..119, so a pixel at y 117 lies in it and clear of the strip.
    EXPECT_EQ(QColor(shot(*page).pixel(100, 117)), QColor(255, 0, 0));

    // -1: the button-face colour.
    page->SetTabLook(look(bottomStyle, 10, -1));
    EXPECT_EQ(QColor(shot(*page).pixel(100, 117)), page->palette().color(QPalette::Button));

    // A picture the store does not have: the colour stands in.
    CBackgroundSettings withPicture = look(bottomStyle, 10, 0x00ff00);
    // The fallback colour is green, unlike the red and button-face looks before it, so a band left
    // over from an earlier look would not pass.
    withPicture.ActiveUsesBitmap = 1;
    withPicture.ActiveBitmap = CGuid(1);
    page->SetTabLook(withPicture);
    EXPECT_EQ(QColor(shot(*page).pixel(100, 117)), QColor(0, 255, 0));

    // No margin: no band, the picture reaches the strip.
    page->SetTabLook(look(bottomStyle, 0, 0x0000ff));
    const int t = page->tabs().strip()->controlInfo().thickness;
    // Without a margin the 120 rows are shared by picture and strip alone.
    EXPECT_EQ(page->picture()->geometry(), QRect(0, 0, 200, 120 - t));
}

TEST(SkinSampleWindows, TabbedViewHoldsTheSampleListBesideItsStrip)
{
    QWidget parent;
    auto *view = new CWndSampleTabbedView;
    ASSERT_TRUE(view->Create(&parent, 7));
    // Create leaves the view hidden and 10 x 10, so a caller must size and show it, as is done
    // below.
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(view->size(), QSize(10, 10));
    QWidget *list = CreateSampleView(view, false);
    ASSERT_NE(list, nullptr);
    view->SetContent(list);
    view->AddSampleTab(QStringLiteral("All"), QString(), QIcon(), 0);
    view->SetTabLook(look(topStyle, 4, 0x00ff00));
    view->resize(160, 100);
    view->show();
    parent.show();
    const int t = view->tabs().strip()->controlInfo().thickness;
    // The list starts below the 4 pixel band and the strip: with a thickness of 20 it is at y 24
    // and 76 high. The pixel checked next, at y 1, lies in the band.
    EXPECT_EQ(list->geometry(), QRect(0, 4 + t, 160, 96 - t));
    EXPECT_EQ(QColor(shot(*view).pixel(80, 1)), QColor(0, 255, 0));
}

TEST(SkinSampleWindows, SampleViewsHoldTheFixedItems)
{
    QWidget parent;
    // The flag chooses the kind of view: true gives a tree, false a list. qobject_cast yields null
    // for the wrong kind, which the assertion catches before the pointer is used.
    auto *tree = qobject_cast<QTreeWidget *>(CreateSampleView(&parent, true));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->objectName(), QStringLiteral("1"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Windows"));
    EXPECT_TRUE(root->isExpanded());
    QStringList children;
    for (int i = 0; i < root->childCount(); ++i)
        children << root->child(i)->text(0);
    // Names and order must both match. The parentheses protect the commas in the braces from the
    // macro.
    EXPECT_EQ(children, (QStringList { "Command", "Cursors", "Fonts", "System", "Temp" }));

    auto *list = qobject_cast<QListWidget *>(CreateSampleView(&parent, false));
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    EXPECT_EQ(items,
        (QStringList { "Commands", "Cursors", "Fonts", "System", "Temp", "File.txt", "Readme.txt", "Windows.xyz" }));
    EXPECT_FALSE(list->item(0)->icon().isNull());
}

// A picture of the sample windows for the developer to look at, when
// VR_SHOTS_DIR names a folder.
TEST(SkinSampleShots, SavesTheSamplesWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    // Without a folder the test is reported as skipped, not as passed.
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    QWidget window;
    window.resize(440, 200);
    auto *page = new CWnd_WEBSamplePage(true);
    ASSERT_TRUE(page->Create(QStringLiteral("Sample"), QRect(5, 5, 210, 190), &window, 1));
    page->AddSampleTab(QStringLiteral("W1"), QStringLiteral("Page-Tab sample"), QIcon(), 0);
    page->AddSampleTab(QStringLiteral("W2"), QStringLiteral("Page-Tab sample"), QIcon(), 0);
    page->SetTabLook(look(bottomStyle, 8, 0x3050c0));
    auto *view = new CWndSampleTabbedView;
    ASSERT_TRUE(view->Create(&window, 2));
    view->SetContent(CreateSampleView(view, false));
    view->AddSampleTab(QStringLiteral("F1"), QString(), QIcon(), 0);
    view->AddSampleTab(QStringLiteral("F2"), QString(), QIcon(), 0);
    view->SetTabLook(look(topStyle, 6, 0x40a040));
    // The view needs its size set explicitly, because Create leaves it at 10 x 10.
    view->setGeometry(225, 5, 210, 190);
    view->show();
    window.show();
    // Events queued by showing the windows are handled first, so that the saved picture has the
    // finished layout.
    QCoreApplication::processEvents();
    // save() does not create folders, so the folder must already exist or the test fails.
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/looks-skin-samples.png")));
}
