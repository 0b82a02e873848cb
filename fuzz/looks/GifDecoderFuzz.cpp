// Fuzz target for the GIF decoder: any bytes answer true or false; a
// picture read makes a BMP that the BMP reader takes.
#include "desktop/looks/gif/ZR_GifDecoder.h"
#include "fuzz/looks/LooksStreamsFuzz.h"
#include "platform/image/Dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CZR_GifDecoder gif;
    if (gif.ReadData(QByteArrayView(data, qsizetype(size)))) {
        check(gif.indexes().size() == qsizetype(gif.width()) * gif.height());
        try {
            const pf::image::Dib dib = pf::image::Dib::parse(gif.Bmp());
            check(dib.width() == gif.width());
        } catch (const pf::Exception &) {
            check(false);
        }
    }
    return 0;
}
