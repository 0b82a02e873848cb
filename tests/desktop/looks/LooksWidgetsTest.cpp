// The cleanup progress window and the picture preview, offscreen.

#include "tests/support/GTestQt.h"

#include "desktop/looks/ui/DlgRemovingImages.h"
#include "desktop/looks/ui/PicturePreviewStatic.h"

#include <QPushButton>

TEST(DlgRemovingImages, ShowsProgressAndCancelOnlyMarks)
{
    CZR_Images store;
    ASSERT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
    QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
    small.fill(0xFF112233);
    large.fill(0xFF112233);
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
    preview.SetPicture(&dib);
    face = preview.grab().toImage();
    EXPECT_EQ(face.pixel(20, 20), qRgb(255, 0, 0)) << "stretched proportionally across the middle";
    EXPECT_EQ(face.pixel(20, 2), qRgb(182, 182, 182));
    preview.SetMode(PictureNormal);
    preview.SetMode(PictureNormal);
    EXPECT_EQ(preview.repaintRequests(), 1);
}
