// The object kinds' two image lists: made once from the two strips, the
// magenta background masked out, every kind's picture of its own.

#include "tests/support/GTestQt.h"

#include "desktop/looks/KindImageLists.h"
#include "platform/image/ImageList.h"

#include <QSet>

namespace {

TEST(KindImageLists, MadeOnceFromTheStripsWithMagentaMasked)
{
    ASSERT_TRUE(LoadKindImageLists());
    const pf::image::ImageList *small = KindImageList(true);
    const pf::image::ImageList *large = KindImageList(false);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    ASSERT_TRUE(LoadKindImageLists());
    EXPECT_EQ(KindImageList(true), small);
    EXPECT_EQ(KindImageList(false), large);

    struct Row
    {
        const pf::image::ImageList *list;
        int size;
    };
    for (const Row &row : { Row { small, 16 }, Row { large, 22 } }) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(row.list->count(), 40);
        EXPECT_EQ(row.list->width(), row.size);
        EXPECT_EQ(row.list->height(), row.size);
        EXPECT_EQ(row.list->flags(), 25u); // 24-bit colour with a mask
        EXPECT_EQ(row.list->grow(), 1);
        QSet<QByteArray> seen;
        for (int i = 0; i < row.list->count(); ++i) {
            const QImage icon = row.list->icon(i);
            ASSERT_EQ(icon.size(), QSize(row.size, row.size)) << i;
            // The corner is background, the centre picture.
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << i;
            EXPECT_EQ(qAlpha(icon.pixel(row.size / 2, row.size / 2)), 255) << i;
            // No magenta is left visible in the picture.
            for (int y = 0; y < row.size; ++y) {
                for (int x = 0; x < row.size; ++x) {
                    if (qAlpha(icon.pixel(x, y))) {
                        ASSERT_NE(icon.pixel(x, y) & 0xFFFFFF, 0xFF00FFu) << i;
                    }
                }
            }
            const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
            seen.insert(QByteArray(reinterpret_cast<const char *>(argb.constBits()), argb.sizeInBytes()));
        }
        EXPECT_EQ(seen.size(), 40) << "each kind has a picture of its own";
    }
}

} // namespace
