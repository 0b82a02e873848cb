// The cleanup progress window and the picture preview, offscreen.

#include "tests/support/GTestQt.h"

#include "desktop/looks/ui/DlgRemovingImages.h"
#include "desktop/looks/ui/PicturePreviewStatic.h"

#include "platform/ui/ControlId.h"

#include <QComboBox>
#include <QPushButton>

// Checks the cleanup progress dialog and the picture preview by calling them directly and reading
// back texts, flags or single pixels. The first test hands the dialog to the image store's cleanup
// and afterwards presses its cancel button. The other two draw a pure red picture over a grey
// face, so one pixel tells picture from background; the last of them runs once for each row of the
// placement table.
TEST(DlgRemovingImages, ShowsProgressAndCancelOnlyMarks)
{
    CZR_Images store;
    ASSERT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
    QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
    small.fill(0xFF112233);
    large.fill(0xFF112233);
    // The loop counter is the first word of the GUID, so the four icons have distinct ids although
    // their pixels are the same. This four is the count in the progress text below.
    for (pf::u32 i = 0; i < 4; ++i)
        ASSERT_TRUE(store.AddIcon(CGuid(pf::Guid::fromWords(i, 1, 2, 3)), small, large, nullptr, false));
    CDlgRemovingImages dialog;
    ASSERT_TRUE(store.RemoveUnusedImages(&dialog));
    EXPECT_EQ(dialog.progressText(), QStringLiteral("4 from 4"));
    EXPECT_EQ(store.GetImageCount(), 0);
    EXPECT_FALSE(dialog.isVisible());
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("2"));
    ASSERT_NE(cancel, nullptr);
    dialog.show();
    cancel->click();
    EXPECT_TRUE(dialog.cancelled());
    EXPECT_TRUE(dialog.isVisible()) << "the loop decides when to stop";
}

TEST(PicturePreviewStatic, GreyFaceAndOneRedrawPerModeChange)
{
    CPicturePreviewStatic preview;
    preview.resize(40, 40);
    QImage face = preview.grab().toImage();
    EXPECT_EQ(face.pixel(20, 20), qRgb(182, 182, 182));
    QImage red(10, 5, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const pf::image::Dib dib = pf::image::Dib::fromImage(red, 24);
    // Scaled by 4, the 10 by 5 picture is as wide as the preview and 20 high, which leaves about
    // 10 grey rows above and below. Row 20 is therefore red and row 2 grey.
    preview.SetPicture(&dib);
    face = preview.grab().toImage();
    EXPECT_EQ(face.pixel(20, 20), qRgb(255, 0, 0)) << "stretched proportionally across the middle";
    EXPECT_EQ(face.pixel(20, 2), qRgb(182, 182, 182));
    // The second call asks for the mode already set, so it must not raise the counter.
    preview.SetMode(PictureNormal);
    preview.SetMode(PictureNormal);
    EXPECT_EQ(preview.repaintRequests(), 1);
}

namespace {

// Where the preview is expected red (the picture) or grey (the face),
// relative to the preview's contents.
enum Spot { TopLeft, Middle, BottomRight };
struct PlacementRow
{
    const char *name;
    int comboIndex; // Tile, Normal, Center, Stretch, Stretch Proportionally
    // In the order of Spot, which is also the order of the spots array in the test.
    bool redAt[3];
};
const PlacementRow kPlacementRows[] = {
    { "tile_fills_all", 0, { true, true, true } },
    { "normal_top_left_only", 1, { true, false, false } },
    { "center_middle_only", 2, { false, true, false } },
    { "stretch_fills_all", 3, { true, true, true } },
    { "proportional_band_across_the_middle", 4, { false, true, false } },
};

class PictureDialogPreview : public testing::TestWithParam<PlacementRow>
{
};

} // namespace

// The placement chosen in the picture open dialog is what its preview shows.
TEST_P(PictureDialogPreview, DrawsThePictureInTheChosenPlacement)
{
    vrtest::TempDir dir;
    // At four times as wide as high, the proportional placement fills 160 by 40 of 160 by 120: red
    // in the middle, grey in the corners.
    QImage wide(8, 2, QImage::Format_RGB32);
    wide.fill(qRgb(255, 0, 0));
    const QString path = dir.file(QStringLiteral("wide.bmp"));
    ASSERT_TRUE(wide.save(path, "BMP"));
    CFileDialogPicture dialog([](const QString &, const QImage &, int) {}, CFileDialogPicture::ModeAdd);
    dialog.setPreviewPainter(PictureFilePreviewPainter());
    auto *preview = pf::ui::findControl<QWidget>(&dialog, CFileDialogPicture::IDC_PREVIEW);
    ASSERT_NE(preview, nullptr);
    preview->resize(160, 120);
    dialog.OnSelectionChanged(path);
    pf::ui::findControl<QComboBox>(&dialog, CFileDialogPicture::IDC_PLACEMENT)
        ->setCurrentIndex(GetParam().comboIndex);
    const QImage shown = dialog.previewImage();
    const QRect r = preview->contentsRect();
    // The offset (3, 1) still lies inside the unscaled 8 by 2 picture, whose columns run from 0 to
    // 7 and rows from 0 to 1.
    const QPoint spots[] = { r.topLeft() + QPoint(3, 1), r.center(), r.bottomRight() - QPoint(3, 1) };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shown.pixel(spots[i]), GetParam().redAt[i] ? qRgb(255, 0, 0) : qRgb(182, 182, 182))
            << "spot " << i;
}
INSTANTIATE_TEST_SUITE_P(Rows, PictureDialogPreview, testing::ValuesIn(kPlacementRows), vrtest::RowName());
