#pragma once
// The 96-byte record through which the program reads and writes one caption
// style of the caption painter: a LOGFONT, background and text colour (-1
// the system's caption colours), gradient on/off, algorithm (0 linear,
// 1 square), starting point (0 left, 1 centre, 2 right), ellipsis (0 none,
// 1 end, 2 path), horizontal and vertical alignment (0, 1, 2) and shades
// (1..256; 0 keeps the painter's count). Little-endian. A pair is stored
// inactive first, active second.

#include "desktop/looks/SkinLook.h"
#include "platform/core/Types.h"

#include <QByteArray>

#include <array>

struct CaptionPaintSettings
{
    std::array<pf::u8, 60> font {};
    pf::i32 backColor = -1;
    pf::i32 textColor = -1;
    pf::i32 gradient = 0;
    pf::i32 gradientAlgorithm = 0;
    pf::i32 gradientStart = 0;
    pf::i32 ellipsis = 0;
    pf::i32 horzAlign = 0;
    pf::i32 vertAlign = 0;
    pf::i32 shades = 0;

    QByteArray toBytes() const;
    // False when fewer than 96 bytes are given.
    static bool fromBytes(const QByteArray &bytes, CaptionPaintSettings *out);
    // A skin's caption look and back, field by field.
    static CaptionPaintSettings FromLook(const CCaptionLook &look);
    CCaptionLook ToLook() const;

    bool operator==(const CaptionPaintSettings &) const = default;
};
static_assert(sizeof(CaptionPaintSettings) == 96, "the record is its 96 bytes");
