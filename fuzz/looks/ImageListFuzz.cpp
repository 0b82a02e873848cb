// Fuzz target for the image-list stream and BMP file images: damage raises
// an archive exception, never a crash; what reads writes and reads again.
#include "fuzz/looks/LooksStreamsFuzz.h"
#include "platform/image/Dib.h"
#include "platform/image/ImageList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 0 && data[0] & 1) {
        try {
            const pf::image::Dib dib = pf::image::Dib::parse(QByteArrayView(data + 1, qsizetype(size - 1)));
            (void)dib.toImage(pf::image::Dib::Alpha::keep);
            check(pf::image::Dib::parse(dib.toBmp()).toBmp() == dib.toBmp());
        } catch (const pf::Exception &) {
        }
        return 0;
    }
    std::unique_ptr<pf::image::ImageList> list;
    if (loadBytes(data, size, [&](pf::Archive &ar) { list = pf::image::ImageList::read(ar); })) {
        const QByteArray again = storeBytes([&](pf::Archive &ar) { list->write(ar); });
        std::unique_ptr<pf::image::ImageList> back;
        check(loadBytes(reinterpret_cast<const uint8_t *>(again.constData()), size_t(again.size()),
            [&](pf::Archive &ar) { back = pf::image::ImageList::read(ar); }));
        check(back->count() == list->count());
    }
    return 0;
}
