// Fuzz target for the text viewer's reading: any bytes are text or not; a
// text gives at most 10000 entries of at most 255 characters, none ending
// in a space.
#include "view/previewer/Viewers.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QStringList lines;
    if (CTextViewer::ReadLines(buffer, &lines) != 0)
        return 0;
    if (lines.size() > CTextViewer::kMaxLines)
        std::abort();
    for (const QString &line : lines) {
        if (line.size() > CTextViewer::kMaxLineLength || line.endsWith(QLatin1Char(' ')))
            std::abort();
    }
    return 0;
}
