/*
 * Reads and writes the fixed-size font record byte by byte, and converts its face name between
 * QString and the system code page.
 */
#include "platform/ui/menu/LogFont.h"

#include "platform/core/CodePage.h"

#include <QtEndian>

#include <cstring>

namespace pf::ui {

QString LogFont::face() const
{
    // A name that fills all 32 bytes has no terminating zero, so the length is bounded by the
    // field.
    return cp::fromSystem(
        QByteArrayView(faceName.data(), qsizetype(strnlen(faceName.data(), faceName.size()))));
}

void LogFont::setFace(const QString &face)
{
    faceName.fill(0);
    QString f = face;
    QByteArray b = cp::toSystem(f);
    // Shortens the text and encodes it again, so a double-byte character is dropped whole. The
    // limit of 31 leaves a zero at the end.
    while (b.size() > 31) {
        f.chop(1);
        b = cp::toSystem(f);
    }
    std::memcpy(faceName.data(), b.constData(), size_t(b.size()));
}

QByteArray LogFont::toBytes() const
{
    QByteArray out(recordSize, '\0');
    char *p = out.data();
    // The order here must match fromBytes: 5 * 4 + 8 + 32 = 60 bytes.
    for (i32 v : { height, width, escapement, orientation, weight }) {
        qToLittleEndian<i32>(v, p);
        p += 4;
    }
    for (u8 v :
        { italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily })
        *p++ = char(v);
    std::memcpy(p, faceName.data(), faceName.size());
    return out;
}

bool LogFont::fromBytes(QByteArrayView bytes, LogFont *out)
{
    if (bytes.size() < recordSize || !out)
        return false;
    const char *p = bytes.data();
    // Filled separately, so *out is untouched on failure. Bytes after the first 60 are ignored.
    LogFont f;
    for (i32 *v : { &f.height, &f.width, &f.escapement, &f.orientation, &f.weight }) {
        *v = qFromLittleEndian<i32>(p);
        p += 4;
    }
    for (u8 *v : { &f.italic, &f.underline, &f.strikeOut, &f.charSet, &f.outPrecision, &f.clipPrecision,
             &f.quality, &f.pitchAndFamily })
        *v = u8(*p++);
    std::memcpy(f.faceName.data(), p, f.faceName.size());
    *out = f;
    return true;
}

} // namespace pf::ui
