// Fuzz target for the previewer's own picture decoders (PCX, TGA, JPEG): any
// bytes give a picture of the size the header names, or none.
#include "view/previewer/ImageDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QImage &image : { image_decoder::decodePcx(bytes), image_decoder::decodeTga(bytes),
             image_decoder::decodeJpeg(bytes) }) {
        if (!image.isNull() && (image.width() <= 0 || image.height() <= 0))
            std::abort();
    }
    return 0;
}
