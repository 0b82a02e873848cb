/*
 * Builds the small and large kind image lists from the built-in strips on first demand and keeps
 * them in function-level statics.
 */
#include "desktop/looks/KindImageLists.h"

#include "desktop/looks/BuiltInPictures.h"
#include "platform/image/ImageList.h"

#include <memory>

namespace {

// Must equal the strips' background, QColor(255, 0, 255). Red and blue are both FF, so the value
// reads the same in either byte order.
constexpr pf::u32 magenta = 0x00FF00FF;

std::unique_ptr<pf::image::ImageList> &slot(bool small)
{
    static std::unique_ptr<pf::image::ImageList> lists[2];
    return lists[small ? 0 : 1];
}

std::unique_ptr<pf::image::ImageList> makeList(int size, int stripId)
{
    using pf::image::ImageList;
    auto list = std::make_unique<ImageList>(size, size, ImageList::color24 | ImageList::mask, 0, 1);
    list->addMasked(BuiltInPictures::Bitmap(stripId), magenta);
    return list;
}

} // namespace

bool LoadKindImageLists()
{
    // Each list is tested on its own, so repeated calls keep existing lists and the pointers
    // already handed out.
    if (!slot(true))
        slot(true) = makeList(16, BuiltInPictures::kindSmallStripId);
    if (!slot(false))
        slot(false) = makeList(22, BuiltInPictures::kindLargeStripId);
    return true;
}

const pf::image::ImageList *KindImageList(bool small)
{
    return slot(small).get();
}
