// The bitmap combo box and the Bitmaps page, offscreen, by control id.

#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ui/BitmapCombo.h"
#include "desktop/looks/ui/DP_Images_Bitmaps.h"
#include "desktop/looks/ui/PageSource.h"
#include "platform/ui/ControlId.h"
#include "tests/support/TestDesktopServices.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace {

CGuid bitmapId(int n)
{
    return CGuid(pf::Guid::fromWords(pf::u32(n), 0x77, 0x88, 0x99));
}

pf::image::Dib picture(QRgb colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return pf::image::Dib::fromImage(image, 24);
}

// The default bitmap at position 0, then pictures 1..n.
struct BitmapStore
{
    CZR_BMPManager store { vrtest::unpromptedServices() };
    // Picture i has the red value 40 * i, so up to six pictures get distinct shades; a seventh
    // would need 280, which no longer fits a byte.
    explicit BitmapStore(int n = 4)
    {
        EXPECT_TRUE(store.CreateDefaultBitmap());
        for (int i = 1; i <= n; ++i)
            EXPECT_TRUE(store.AddBitmap(bitmapId(i), picture(qRgb(40 * i, 0, 0)), nullptr));
    }
};

struct PlaceCase
{
    const char *label;
    int flags;
    int x, y; // expected top-left of the bar; -1 keeps its place
};

class BitmapComboPlacement : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(BitmapComboPlacement, PlaceToolbarPutsTheBarByTheFlags)
{
    QWidget parent;
    parent.resize(400, 300);
    auto *combo = new CBitmapCombo(&parent);
    combo->setGeometry(100, 100, 120, 24);
    ASSERT_TRUE(combo->AttachToolbar(1 | CBitmapCombo::right));
    QToolBar *bar = combo->toolBar();
    const QSize s = bar->sizeHint();
    // The bar starts at 7, 9, a place no flag leads to, so a case that moves nothing can be told
    // from the others. The combo spans x 100 to 220 and y 100 to 124, which gives the numbers
    // below.
    bar->setGeometry(7, 9, s.width(), s.height());
    // Flags 2, 4, 8 and 16 choose left, right, above and below. 5 is 4 + 1 and acts like 4; 32
    // matches no side, so the bar stays put.
    combo->PlaceToolbar(GetParam().flags);
    const PlaceCase &c = GetParam();
    const int cx = s.width(), cy = s.height();
    const int centred = 100 + 24 / 2 - cy / 2;
    const QPoint expected = c.x == -1 ? QPoint(7, 9)
                                      : QPoint(c.x == 0  ? 100 - cx
                                              : c.x == 1 ? 220
                                                         : 220 - cx,
                                          c.y == 0       ? centred
                                              : c.y == 1 ? 100 - cy
                                                         : 124);
    EXPECT_EQ(bar->geometry().topLeft(), expected);
    EXPECT_EQ(bar->size(), s);
}

// x: 0 left of the combo, 1 right of it, 2 right-aligned; y: 0 centred, 1 above, 2 below.
INSTANTIATE_TEST_SUITE_P(Flags, BitmapComboPlacement,
    ::testing::Values(PlaceCase { "Left", 2, 0, 0 }, PlaceCase { "Right", 4, 1, 0 },
        PlaceCase { "Above", 8, 2, 1 }, PlaceCase { "Below", 16, 2, 2 },
        PlaceCase { "BitOneIgnored", 5, 1, 0 }, PlaceCase { "Other", 32, -1, -1 }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(BitmapCombo, FollowsTheStoresNotifications)
{
    BitmapStore f;
    CBitmapCombo combo;
    EXPECT_EQ(combo.SelectGuid(bitmapId(1)), -1) << "no store yet";
    EXPECT_EQ(combo.GetSelectedGuid(), CGuid());
    combo.SetBitmapManager(&f.store);
    // Setting the same store again must not fill the list twice: the default and 4 pictures make 5
    // items.
    combo.SetBitmapManager(&f.store);
    EXPECT_EQ(combo.count(), 5) << "a second store call adds nothing";
    EXPECT_EQ(combo.SelectGuid(bitmapId(3)), 3);
    EXPECT_EQ(combo.GetSelectedGuid(), bitmapId(3));
    EXPECT_EQ(combo.SelectGuid(bitmapId(42)), -1);
    EXPECT_EQ(combo.GetSelectedGuid(), CGuid());

    combo.SelectGuid(bitmapId(3));
    // Bitmap 3 moves from position 3 to 2 when 1 is removed. The combo has to follow the id and
    // not the index, or the selection would jump to bitmap 4.
    ASSERT_TRUE(f.store.RemoveBitmap(bitmapId(1)));
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.GetSelectedGuid(), bitmapId(3)) << "the same picture at its new place";
    EXPECT_EQ(combo.currentIndex(), 2);
    ASSERT_TRUE(f.store.RemoveBitmap(bitmapId(3)));
    EXPECT_EQ(combo.currentIndex(), -1) << "the removed picture leaves no selection";

    combo.SelectGuid(bitmapId(2));
    ASSERT_TRUE(combo.AddPicture(picture(qRgb(1, 2, 3))));
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.GetSelectedGuid(), bitmapId(2)) << "adding selects nothing new";

    EXPECT_EQ(combo.itemColour(0, true), QColor(255, 0, 255)) << "the default bitmap is framed in magenta";
    EXPECT_EQ(combo.itemColour(1, true), combo.palette().color(QPalette::Highlight));
    EXPECT_EQ(combo.itemColour(0, false), combo.palette().color(QPalette::Base));
}

TEST(BitmapCombo, ForgetsAStoreThatGoes)
{
    // The combo outlives the store here. It has to drop its pointer when the store ends, or later
    // calls would use freed memory.
    CBitmapCombo combo;
    {
        BitmapStore f;
        combo.SetBitmapManager(&f.store);
    }
    EXPECT_EQ(combo.store(), nullptr);
}

// The page in a dialog, its window made.
struct BitmapsPage : BitmapStore
{
    // The store sits in the base, so it is built before the dialog and destroyed after it; the
    // dialog never lives without the store.
    CCtrlTab2DDlg dialog;
    CDP_Images_Bitmaps *page = nullptr;
    explicit BitmapsPage(int n = 4)
        : BitmapStore(n)
    {
        // The source is gone when the constructor ends, while the page goes on working with the
        // store.
        CBitmapsPageSource source(&store);
        page = static_cast<CDP_Images_Bitmaps *>(source.CreatePage(0));
        dialog.InsertRow(0, QString());
        dialog.InsertPage(0, 0, QString(), QString(), page);
        // The dialog is shown before a test looks for controls, since list() finds the list box by
        // its id in the page.
        dialog.show();
    }
    CZR_BMPManagerCtrListBox *list() const
    {
        return pf::ui::findControl<CZR_BMPManagerCtrListBox>(page, 27803);
    }
    void select(std::initializer_list<int> rows)
    {
        list()->clearSelection();
        for (int r : rows) {
            list()->setCaret(r);
            list()->item(r)->setSelected(true);
        }
    }
    // The tool states are refreshed in OnKickIdle, so it is called by hand before the state is
    // read; without it the answer could belong to an earlier selection.
    bool enabled(int id) const
    {
        page->OnKickIdle();
        return list()->toolAction(id)->isEnabled();
    }
    QPushButton *ok() const { return pf::ui::findControl<QPushButton>(&dialog, 1); }
};

TEST(BitmapsPage, DeleteRemovesUnusedPicturesOnly)
{
    BitmapsPage f;
    ASSERT_EQ(f.list()->count(), 5);
    f.store.AddBitmapRef(bitmapId(2));
    f.select({ 1, 2, 3 });
    EXPECT_FALSE(f.enabled(CDP_Images_Bitmaps::ID_DELETE)) << "a selected picture is in use";
    // OnDelete is called directly, past the disabled button. It removes 1 and 3 and skips 2, which
    // has a reference, so 5 rows become 3: default, 2, 4.
    f.page->OnDelete();
    EXPECT_EQ(f.list()->count(), 3);
    EXPECT_TRUE(f.list()->selectedPositions().empty());
    EXPECT_TRUE(f.store.HasBitmap(bitmapId(2)));
    EXPECT_FALSE(f.store.HasBitmap(bitmapId(1)));

    // Only pictures in use: nothing changes, the selection stays.
    f.select({ 0, 1 });
    f.page->OnDelete();
    EXPECT_EQ(f.list()->count(), 3);
    EXPECT_EQ(f.list()->selectedPositions(), std::vector<int>({ 0, 1 }));
    // The Delete key runs the same command.
    f.select({ 2 });
    EXPECT_TRUE(f.enabled(CDP_Images_Bitmaps::ID_DELETE));
    // Row 2 is bitmap 4, which has no reference, so it goes and two rows are left.
    QTest::keyClick(f.list(), Qt::Key_Delete);
    EXPECT_EQ(f.list()->count(), 2);
}

TEST(BitmapsPage, MovesAndTheOkRule)
{
    BitmapsPage f;
    f.select({ 0 });
    EXPECT_FALSE(f.enabled(CDP_Images_Bitmaps::ID_MOVEUP));
    EXPECT_TRUE(f.enabled(CDP_Images_Bitmaps::ID_MOVEDOWN));
    // The default can be moved though not deleted. Caret and selection travel with it to row 1, so
    // OnMoveUp can bring it straight back.
    f.page->OnMoveDown();
    EXPECT_EQ(f.store.GetBitmapGuid(1), CZR_BMPManager::DefaultBitmapId());
    EXPECT_EQ(f.list()->caret(), 1);
    EXPECT_EQ(f.list()->selectedPositions(), std::vector<int>({ 1 }));
    f.page->OnMoveUp();
    EXPECT_EQ(f.store.GetBitmapGuid(0), CZR_BMPManager::DefaultBitmapId());
    EXPECT_EQ(f.list()->caret(), 0);

    f.select({ 4 });
    EXPECT_FALSE(f.enabled(CDP_Images_Bitmaps::ID_MOVEDOWN)) << "the last item";
    // Selecting row 4 has also put its id into the store's page selection, from which a page
    // opened later finds its row.
    EXPECT_EQ(*f.store.GetPageSelection(), bitmapId(4));
    EXPECT_TRUE(f.ok()->isEnabled());

    f.select({ 2, 3 });
    EXPECT_FALSE(f.enabled(CDP_Images_Bitmaps::ID_REPLACE));
    EXPECT_FALSE(f.enabled(CDP_Images_Bitmaps::ID_MOVEUP));
    EXPECT_FALSE(f.enabled(CDP_Images_Bitmaps::ID_MOVEDOWN));
    EXPECT_FALSE(f.ok()->isEnabled()) << "OK only with at most one picture selected";

    ASSERT_TRUE(f.page->AddPicture(picture(qRgb(9, 9, 9))));
    EXPECT_EQ(f.list()->count(), 6);
    EXPECT_EQ(f.list()->selectedPositions(), std::vector<int>({ 5 })) << "the new picture alone, at the end";
    EXPECT_EQ(f.list()->caret(), 5);
}

TEST(BitmapsPage, ReopensOnThePageSelectionAndNamesItself)
{
    const CGuid chosen = bitmapId(3);
    BitmapsPage f;
    f.store.SetPageSelection(&chosen);
    CBitmapsPageSource source(&f.store);
    // A second page on the same store shows that the choice is kept in the store and not in a
    // page: id 3 stands at position 3, so row 3 is selected on opening.
    auto *page = static_cast<CDP_Images_Bitmaps *>(source.CreatePage(0));
    CCtrlTab2DDlg dialog;
    dialog.InsertRow(0, QString());
    dialog.InsertPage(0, 0, QString(), QString(), page);
    dialog.show();
    EXPECT_EQ(page->list()->selectedPositions(), std::vector<int>({ 3 }));
    char buffer[8];
    // The size counts the terminating zero, so 5 leaves room for four letters. Index 1 is past the
    // last page and gives neither a description nor a page.
    EXPECT_TRUE(source.GetPageName(0, buffer, 5));
    EXPECT_STREQ(buffer, "Bitm");
    EXPECT_FALSE(source.GetPageDescription(1, buffer, 8));
    EXPECT_EQ(source.CreatePage(1), nullptr);
}

} // namespace

namespace {

// Makes pictures to look at and checks only that they could be saved, so it compares no pixels.
TEST(BitmapUiShots, SavesThePageWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    BitmapsPage f(6);
    f.select({ 0 });
    f.dialog.resize(440, 420);
    EXPECT_TRUE(f.dialog.grab().save(folder + QStringLiteral("/looks-bitmaps-page.png")));
    QWidget host;
    host.resize(260, 60);
    auto *combo = new CBitmapCombo(&host);
    combo->setGeometry(10, 15, 180, 26);
    combo->AttachToolbar(1 | CBitmapCombo::right);
    combo->SetItemHeight(20);
    combo->SetBitmapManager(&f.store);
    // A combo without a store answers SelectGuid with -1, so the store has to be set first.
    combo->SelectGuid(bitmapId(2));
    host.show();
    EXPECT_TRUE(host.grab().save(folder + QStringLiteral("/looks-bitmap-combo.png")));
}

} // namespace
