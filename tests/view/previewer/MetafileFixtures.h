#pragma once
// Small metafiles written byte by byte: a placeable WMF and an EMF, each a
// red rectangle of 200 x 100 pixels (at 96 dpi) with no outline.

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

namespace metafile_fixtures {

inline void put16(QByteArray &out, int v)
{
    char b[2];
    qToLittleEndian<quint16>(quint16(v), b);
    out.append(b, 2);
}

inline void put32(QByteArray &out, qint64 v)
{
    char b[4];
    qToLittleEndian<quint32>(quint32(v), b);
    out.append(b, 4);
}

inline void record16(QByteArray &out, int function, std::initializer_list<int> params)
{
    put32(out, 3 + qint64(params.size()));
    put16(out, function);
    for (int p : params)
        put16(out, p);
}

inline constexpr int kWidth = 200, kHeight = 100;

// 200 x 100 units at 96 units an inch: 200 x 100 pixels on a 96 dpi screen.
inline QByteArray placeableWmf()
{
    QByteArray body;
    record16(body, 0x020B, { 0, 0 }); // SetWindowOrg
    record16(body, 0x020C, { kHeight, kWidth }); // SetWindowExt
    record16(body, 0x02FC, { 0, 0x00FF, 0x0000, 0 }); // CreateBrushIndirect: solid red
    record16(body, 0x012D, { 0 }); // SelectObject
    record16(body, 0x02FA, { 5, 0, 0, 0, 0 }); // CreatePenIndirect: null pen
    record16(body, 0x012D, { 1 });
    record16(body, 0x041B, { kHeight, kWidth, 0, 0 }); // Rectangle
    record16(body, 0x0000, {}); // end
    QByteArray header;
    put16(header, 1); // memory metafile
    put16(header, 9);
    put16(header, 0x300);
    put32(header, (18 + body.size()) / 2);
    put16(header, 2); // objects
    put32(header, 8); // largest record, in words
    put16(header, 0);
    QByteArray placeable;
    put32(placeable, 0x9AC6CDD7);
    put16(placeable, 0);
    for (int v : { 0, 0, kWidth, kHeight, 96 })
        put16(placeable, v);
    put32(placeable, 0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    put16(placeable, sum);
    return placeable + header + body;
}

inline QByteArray emf()
{
    QByteArray records;
    const auto rec = [&](int type, std::initializer_list<qint64> values) {
        put32(records, type);
        put32(records, 8 + 4 * qint64(values.size()));
        for (qint64 v : values)
            put32(records, v);
    };
    rec(39, { 1, 0, 0x000000FF, 0 }); // CreateBrushIndirect 1: solid red
    rec(37, { 1 }); // SelectObject
    rec(37, { 0x80000008 }); // the stock null pen
    rec(43, { 0, 0, kWidth, kHeight }); // Rectangle
    rec(14, { 0, 16, 20 }); // end
    QByteArray header;
    put32(header, 1);
    put32(header, 88);
    for (qint64 v : { 0, 0, kWidth - 1, kHeight - 1 }) // bounds, in pixels
        put32(header, v);
    for (qint64 v : { 0, 0, kWidth * 2540 / 96, kHeight * 2540 / 96 }) // frame, in 0.01 mm
        put32(header, v);
    put32(header, 0x464D4520);
    put32(header, 0x10000);
    put32(header, 88 + records.size());
    put32(header, 6);
    put16(header, 2);
    put16(header, 0);
    put32(header, 0);
    put32(header, 0);
    put32(header, 0);
    for (qint64 v : { 960, 960, 254, 254 }) // a 96 dpi reference device
        put32(header, v);
    return header + records;
}

} // namespace metafile_fixtures
