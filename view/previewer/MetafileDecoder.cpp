/*
 * Tells WMF and EMF data apart by their headers, has libwmf or libemf2svg write it as SVG text,
 * and draws that text with Qt into an image on white. decodeFile() reads the bytes, decode()
 * passes them to toSvg(), and kindOf() picks the library. The header tests come first, so a
 * library is not called on data whose stated sizes do not fit the bytes at hand. Failures on the
 * way come out as an empty text or a null image.
 */
#include "view/previewer/MetafileDecoder.h"

#include "view/previewer/ImageDecoder.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr quint32 kEmfHeaderRecord = 1;
constexpr quint32 kEmfSignature = 0x464D4520u; // " EMF"
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

quint16 u16(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}

quint32 u32(const QByteArray &d, qsizetype at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}

// The standard header after an optional placeable one: type 1 (memory) or
// 2 (disk), a header of 9 words, version 0x100 or 0x300.
bool wmfHeaderHolds(const QByteArray &d)
{
    qsizetype at = 0;
    // The placeable header is 22 bytes: ten words and, at offset 20, their checksum. Without its
    // key the standard header is looked for at offset 0.
    if (d.size() >= 22 && u32(d, 0) == kPlaceableKey) {
        // The placeable header's checksum is the XOR of its first ten words.
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= u16(d, 2 * i);
        if (sum != u16(d, 20))
            return false;
        at = 22;
    }
    if (d.size() < at + 18)
        return false;
    const quint16 type = u16(d, at), words = u16(d, at + 2), version = u16(d, at + 4);
    // The size counts 16-bit words, so 9 stands for 18 bytes. It is widened before doubling
    // because a 32-bit product could wrap and pass the test below. Bytes after the stated end are
    // accepted.
    const quint32 size = u32(d, at + 6);
    return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300)
        && qint64(size) * 2 <= d.size() - at && size >= 9;
}

bool emfHeaderHolds(const QByteArray &d)
{
    if (d.size() < 88 || u32(d, 0) != kEmfHeaderRecord || u32(d, 40) != kEmfSignature)
        return false;
    // The stated header must cover the 88 fixed bytes and lie within the stated total, which must
    // itself lie within the data and be a multiple of 4.
    const quint32 headerSize = u32(d, 4), total = u32(d, 48);
    return headerSize >= 88 && headerSize <= total && qint64(total) <= d.size() && total % 4 == 0;
}

QByteArray wmfToSvg(const QByteArray &data)
{
    wmfAPI *api = nullptr;
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    const unsigned long flags
        = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed create can still leave an api object behind, which has to be freed here.
        if (api)
            wmf_api_destroy(api);
        return QByteArray();
    }
    QByteArray svg;
    // libwmf reads from its own copy's pointer but never writes through it.
    QByteArray copy = data;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(copy.data()), long(copy.size())) == wmf_E_None) {
        wmfD_Rect bbox;
        unsigned int width = 0, height = 0;
        // The scan finds the bounds that the display size and the playback both use, so it has to
        // run first. The size is asked for at 96 dots per inch, and the pixel limit is tested in
        // 64 bits before anything is played.
        if (wmf_scan(api, 0, &bbox) == wmf_E_None
            && wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None && width > 0 && height > 0
            && qint64(width) * height <= image_decoder::kMaxPixels) {
            wmf_svg_t *device = WMF_SVG_GetData(api);
            device->out = wmf_stream_create(api, nullptr);
            device->Description = nullptr;
            device->bbox = bbox;
            device->width = width;
            device->height = height;
            // The outcome is kept rather than returned on, because the stream has to be closed
            // whether or not the playback worked.
            const bool played = device->out && wmf_play(api, 0, &bbox) == wmf_E_None;
            if (device->out) {
                char *text = nullptr;
                unsigned long length = 0;
                // Closing the stream yields the text. It is copied into svg before the api is
                // destroyed, and a half-played picture is dropped.
                wmf_stream_destroy(api, device->out, &text, &length);
                device->out = nullptr;
                if (played && text)
                    svg = QByteArray(text, qsizetype(length));
            }
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

QByteArray emfToSvg(const QByteArray &data)
{
    generatorOptions options;
    std::memset(&options, 0, sizeof options);
    options.svgDelimiter = true;
    QByteArray copy = data;
    char *out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(copy.data(), size_t(copy.size()), &out, &length, &options);
    QByteArray svg;
    // The text is copied, then the library's buffer is freed on success and failure alike; free
    // accepts a null pointer.
    if (ok && out)
        svg = QByteArray(out, qsizetype(length));
    std::free(out);
    return svg;
}

} // namespace

namespace metafile {

Kind kindOf(const QByteArray &data)
{
    // The two tests exclude each other: an EMF starts with a 32-bit 1, so its second word is 0
    // where a WMF needs 9.
    if (emfHeaderHolds(data))
        return Kind::Emf;
    if (wmfHeaderHolds(data))
        return Kind::Wmf;
    return Kind::None;
}

QByteArray toSvg(const QByteArray &data)
{
    switch (kindOf(data)) {
    case Kind::Wmf:
        return wmfToSvg(data);
    case Kind::Emf:
        return emfToSvg(data);
    case Kind::None:
        break;
    }
    return QByteArray();
}

QImage decode(const QByteArray &data)
{
    const QByteArray svg = toSvg(data);
    if (svg.isEmpty())
        return QImage();
    // Text needs the font database, which only a GUI application has.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && svg.contains("<text"))
        return QImage();
    QSvgRenderer renderer(svg);
    QSize size = renderer.defaultSize();
    // An EMF's size is its frame (hundredths of a millimetre, both edges
    // included); the SVG's is its bounds less one pixel.
    if (kindOf(data) == Kind::Emf) {
        // Turns two frame edges into pixels at 96 per inch: 2540 hundredths of a millimetre make
        // one inch, and the added 1270 rounds to the nearest pixel. Edges 0 and 2540 give 96, and
        // edges 0 and 1000 give 38. Edges that are equal or reversed give 0, and the SVG's own
        // size then stays in force.
        const auto pixels = [&](qsizetype from, qsizetype to) {
            const qint64 span = qint64(qint32(u32(data, to))) - qint32(u32(data, from));
            return span > 0 ? int(std::min<qint64>((span * 96 + 1270) / 2540, INT_MAX)) : 0;
        };
        const QSize frame(pixels(24, 32), pixels(28, 36));
        if (!frame.isEmpty())
            size = frame;
    }
    // Tested after the frame size is chosen, since that size, not the SVG's, decides how much
    // memory the image takes.
    if (!renderer.isValid() || size.isEmpty()
        || qint64(size.width()) * size.height() > image_decoder::kMaxPixels)
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    image.fill(Qt::white);
    QPainter painter(&image);
    // The target rectangle stretches the SVG to the chosen size, which for an EMF can differ a
    // little from the SVG's own.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

QImage decodeFile(const QString &path)
{
    QFile file(path);
    // The size is tested before reading, so an oversized file never gets into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return QImage();
    return decode(file.readAll());
}

} // namespace metafile
