#pragma once
// The look of one tab strip: style, background colours or bitmaps, text
// colours, font and further strip values; each bitmap holds one use in the
// bitmap manager.
//
// Record (version 1, 169 bytes): byte 1; i32 Style, ActiveUsesBitmap,
// InactiveUsesBitmap, ActiveBackColor, InactiveBackColor; four i32
// TextColors; i32 StripValue1, StripValue2; the 60-byte font; i32
// StripValue3, StripValue4, StripValue6; the first, third and fourth text
// colours again (a reader keeps these); ActiveBitmap, InactiveBitmap (16
// bytes each); i32 StripValue5, BandThickness. Version 0 holds nothing.
//
// Threading: the main thread only. Errors: pf::ArchiveException.

#include "desktop/text/Guid.h"
#include "platform/core/Types.h"

#include <array>

namespace pf {
class Archive;
}

class CBackgroundSettings
{
public:
    static constexpr pf::u8 storedVersion = 1;
    static constexpr int storedSize = 169;

    CBackgroundSettings() = default;
    CBackgroundSettings(const CBackgroundSettings &other);
    CBackgroundSettings &operator=(const CBackgroundSettings &other);
    ~CBackgroundSettings();

    void Serialize(pf::Archive &ar);
    void AddBitmapRefs();
    void ReleaseBitmaps();

    pf::i32 Style = 0;
    pf::i32 ActiveUsesBitmap = 0;
    pf::i32 InactiveUsesBitmap = 0;
    pf::i32 ActiveBackColor = -1;
    pf::i32 InactiveBackColor = -1;
    std::array<pf::i32, 4> TextColors { -1, -1, -1, -1 };
    CGuid ActiveBitmap;
    CGuid InactiveBitmap;
    pf::i32 StripValue1 = 1;
    pf::i32 StripValue2 = 1;
    std::array<pf::u8, 60> Font {};
    pf::i32 StripValue3 = 0;
    pf::i32 StripValue4 = 0;
    pf::i32 StripValue5 = 0;
    pf::i32 StripValue6 = 7;
    pf::i32 BandThickness = 0;
};
