// The page toolbars and the preview pane's toolbar: image lists from
// bitmap strips with the first pixel transparent, drop-down buttons that
// open their record's menu and only then, placement against a control in
// its three kinds, the preview bar's own images and tooltips, and right
// clicks passed up to the preview frame.

#include "tests/support/GTestQt.h"

#include "desktop/toolbars/QXHToolBarPreview.h"
#include "desktop/toolbars/ui/PageToolBar.h"
#include "desktop/toolbars/ui/PreviewFrameMenu.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

// A stand-in of the preview pane frame: counts the requests it gets.
class CWnd_PreviewFrame : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    int requests = 0;
    QPoint lastGlobal;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        ++requests;
        lastGlobal = event->globalPos();
    }
};

namespace {

// A strip of `count` images of 16 x 15, each its own colour, on a key
// colour in the bottom-left corner of each image.
QImage strip(int count, QRgb key = qRgb(255, 0, 255))
{
    QImage image(16 * count, 15, QImage::Format_RGB32);
    image.fill(key);
    QPainter p(&image);
    for (int i = 0; i < count; ++i)
        p.fillRect(i * 16 + 2, 2, 12, 8, QColor::fromHsv((i * 36) % 360, 200, 200));
    return image;
}

} // namespace

TEST(PageToolBar, ImageListsCutStripsWithTheFirstPixelTransparent)
{
    const QImage bitmap = strip(10).copy(0, 0, 160, 15);
    const auto list = CDropMenuToolBar::ImageListFromBitmap(bitmap, 16);
    ASSERT_EQ(list.size(), 10u);
    const QImage first = list[0].toImage();
    EXPECT_EQ(qAlpha(first.pixel(0, 14)), 0); // the key colour is gone
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(first.pixel(5, 5)), 255);
    // The key is the bottom-left pixel, whatever its colour.
    QImage other = strip(2, qRgb(0, 128, 0));
    other.setPixel(0, 14, qRgb(0, 128, 0));
    EXPECT_EQ(qAlpha(CDropMenuToolBar::ImageListFromBitmap(other, 16)[1].toImage().pixel(0, 0)), 0);
    // Too narrow, null or a bad width: no list.
    const struct
    {
        QImage image;
        int width;
    } bad[] = { { QImage(), 16 }, { strip(1).copy(0, 0, 15, 15), 16 }, { strip(2), 0 } };
    for (const auto &b : bad)
        EXPECT_TRUE(CDropMenuToolBar::ImageListFromBitmap(b.image, b.width).empty());
}

TEST(PageToolBar, SetImageListsFailsOnTheFirstMissingBitmap)
{
    CDropMenuToolBar bar;
    bar.setBitmapLoader([](int id) { return id == 843 ? strip(10) : (id == 844 ? strip(10) : QImage()); });
    bar.addCommand(32768, 3, QStringLiteral("Exit"));
    EXPECT_EQ(bar.SetImageLists(16, 843, 844, 0), 1);
    EXPECT_EQ(bar.imageCount(), 10);
    EXPECT_FALSE(bar.buttonOf(32768)->icon().isNull());
    EXPECT_EQ(bar.SetImageLists(16, 843, 845, 0), 0); // hot bitmap missing
    EXPECT_EQ(bar.SetImageLists(16, 846, 0, 0), 0);
    EXPECT_EQ(bar.imageCount(), 10); // the lists it had stay
}

TEST(PageToolBar, DropDownOpensItsRecordsMenuOnly)
{
    std::vector<unsigned> shownFirst;
    pf::ui::setPopupTracker([&](const pf::ui::Menu &menu, pf::u32, int, int, QWidget *) -> pf::u32 {
        shownFirst.push_back(menu.count() ? menu.itemAt(0)->id : 0);
        return 34622;
    });
    CDropMenuToolBar bar;
    bar.addCommand(40001, 0, QStringLiteral("With record"), true);
    bar.addCommand(40002, 0, QStringLiteral("Without record"), true);
    std::vector<unsigned> chosen;
    bar.dropDowns().push_back({ 40001, 0x10000 | 737, [&](unsigned id) { chosen.push_back(id); } });
    bar.buttonOf(40002)->click();
    EXPECT_TRUE(shownFirst.empty());
    bar.buttonOf(40001)->click();
    ASSERT_EQ(shownFirst.size(), 1u);
    EXPECT_EQ(shownFirst[0], 37621u); // the first pop-up of menu 737
    EXPECT_EQ(chosen, std::vector<unsigned> { 34622 });
    pf::ui::setPopupTracker({});
}

TEST(PageToolBar, PlacementAgainstAControl)
{
    QWidget page;
    page.resize(400, 300);
    auto *control = new QLineEdit(&page);
    auto *bar = new CPageToolBar(&page);
    bar->setContentsMargins(3, 0, 0, 0);
    for (unsigned id : { 40001u, 40002u, 40003u })
        bar->addCommand(id, -1, QString());
    const QSize size = bar->sizeHint();
    const int b = 3;
    const struct
    {
        int kind;
        QRect control;
        QPoint at;
        int controlWidth;
    } cases[] = {
        { 0, QRect(50, 40, 200, 24), QPoint(250 - size.width() + b, 64), 200 },
        { 1, QRect(50, 100, 200, 24), QPoint(250 - size.width() + b, 100 - size.height()), 200 },
        // Wider than the control: left of its left edge, not clipped.
        { 1, QRect(50, 100, 10, 24), QPoint(60 - size.width() + b, 100 - size.height()), 10 },
        { 2, QRect(50, 150, 200, 30),
            QPoint(50 + 200 - (size.width() - 2 * b), 150 + (15 - size.height() / 2)),
            200 - (size.width() - 2 * b) },
    };
    for (const auto &c : cases) {
        control->setGeometry(c.control);
        PlaceToolBar(bar, control, &page, c.kind);
        EXPECT_EQ(bar->geometry().topLeft(), c.at) << "kind " << c.kind;
        EXPECT_EQ(bar->size(), size) << "kind " << c.kind;
        EXPECT_EQ(control->width(), c.controlWidth) << "kind " << c.kind;
    }
    const QRect before = bar->geometry();
    PlaceToolBar(bar, nullptr, &page, 0);
    PlaceToolBar(bar, control, nullptr, 0);
    PlaceToolBar(nullptr, control, &page, 0);
    EXPECT_EQ(bar->geometry(), before);
}

TEST(PreviewToolBar, ImagesTooltipsAndRowHeight)
{
    CQXHToolBarPreview bar;
    for (auto *list : { &bar.normalImages(), &bar.hotImages(), &bar.disabledImages() })
        list->setImageSize(QSize(16, 15));
    bar.normalImages().addStrip(strip(2, qRgb(255, 0, 0)));
    bar.hotImages().addStrip(QImage(32, 15, QImage::Format_RGB32));
    bar.hotImages().at(0);
    bar.setButtonTexts(
        { QStringLiteral("Open\nOpens the document in its program"), QStringLiteral("Print") });
    for (unsigned id : { 40001u, 40002u, 40003u })
        bar.InsertButton(std::make_unique<CQXHToolbarButtonPreview>(id, int(id - 40001)));
    QString tip;
    EXPECT_TRUE(bar.GetButtonTooltip(*bar.GetButton(0), &tip));
    EXPECT_EQ(tip, QStringLiteral("Open"));
    EXPECT_TRUE(bar.GetButtonTooltip(*bar.GetButton(1), &tip));
    EXPECT_EQ(tip, QStringLiteral("Print"));
    EXPECT_FALSE(bar.GetButtonTooltip(*bar.GetButton(2), &tip)); // past the texts
    EXPECT_EQ(bar.GetRowHeight(), pf::ui::BarKit::instance().buttonSize.height());

    // The buttons draw their images through the bar's lists.
    auto *button = static_cast<CQXHToolbarButtonPreview *>(bar.GetButton(0));
    EXPECT_EQ(button->m_pImageDrawer, &bar.drawer());
    QImage cell(16, 16, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    {
        QPainter p(&cell);
        bar.DrawImage(p, QRect(0, 0, 16, 16), 0, false, false);
    }
    EXPECT_EQ(qAlpha(cell.pixel(8, 0)), 0); // one pixel down: (16 - 15) / 2 + 1
    EXPECT_EQ(cell.pixel(8, 1), qRgb(255, 0, 0) | 0xFF000000u);
    QImage face(40, 40, QImage::Format_ARGB32);
    face.fill(Qt::white);
    {
        QPainter p(&face);
        button->OnDraw(p, QRect(0, 0, 40, 40), nullptr, true, false, false, false, true);
    }
    bool red = false;
    for (int y = 0; y < 40 && !red; ++y)
        for (int x = 0; x < 40 && !red; ++x)
            red = face.pixel(x, y) == (qRgb(255, 0, 0) | 0xFF000000u);
    EXPECT_TRUE(red);
    // Taken off the bar, the button forgets the drawer.
    auto taken = bar.TakeButton(0);
    taken->OnChangeParentWnd(nullptr);
    EXPECT_EQ(static_cast<CQXHToolbarButtonPreview *>(taken.get())->m_pImageDrawer, nullptr);
}

TEST(PreviewToolBar, RightClicksGoUpToThePreviewFrame)
{
    CWnd_PreviewFrame frame;
    auto *middle = new QWidget(&frame);
    auto *bar = new QWidget(middle);
    InstallPreviewBarContextMenu(bar);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(100, 120));
    QApplication::sendEvent(bar, &event);
    EXPECT_EQ(frame.requests, 1);
    EXPECT_EQ(frame.lastGlobal, QPoint(100, 120));

    QWidget elsewhere;
    auto *lone = new QWidget(&elsewhere);
    EXPECT_FALSE(SendContextMenuToPreviewFrame(lone, QPoint(1, 1)));
    EXPECT_FALSE(SendContextMenuToPreviewFrame(nullptr, QPoint(1, 1)));
    EXPECT_EQ(frame.requests, 1);
}

#include "PageToolBarTest.moc"
