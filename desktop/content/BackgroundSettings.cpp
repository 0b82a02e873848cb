/*
 * Copies, clears and streams the look of a tab strip, with the bitmap uses kept in step with the
 * two ids. Whatever replaces an id gives up the old use first and takes one for the new id through
 * AddBitmapRefs, so assignment, loading and destruction stay balanced.
 */
#include "desktop/content/BackgroundSettings.h"

#include "desktop/content/SkinSettings.h"
#include "platform/serial/Archive.h"

CBackgroundSettings::CBackgroundSettings(const CBackgroundSettings &other)
{
    *this = other;
}

CBackgroundSettings &CBackgroundSettings::operator=(const CBackgroundSettings &other)
{
    // Assigning to itself would give up both uses before asking for them again.
    if (this == &other)
        return *this;
    releaseBitmapUse(ActiveBitmap);
    releaseBitmapUse(InactiveBitmap);
    Style = other.Style;
    ActiveUsesBitmap = other.ActiveUsesBitmap;
    InactiveUsesBitmap = other.InactiveUsesBitmap;
    ActiveBackColor = other.ActiveBackColor;
    InactiveBackColor = other.InactiveBackColor;
    TextColors = other.TextColors;
    ActiveBitmap = other.ActiveBitmap;
    InactiveBitmap = other.InactiveBitmap;
    StripValue1 = other.StripValue1;
    StripValue2 = other.StripValue2;
    Font = other.Font;
    StripValue3 = other.StripValue3;
    StripValue4 = other.StripValue4;
    StripValue5 = other.StripValue5;
    StripValue6 = other.StripValue6;
    BandThickness = other.BandThickness;
    AddBitmapRefs();
    return *this;
}

CBackgroundSettings::~CBackgroundSettings()
{
    releaseBitmapUse(ActiveBitmap);
    releaseBitmapUse(InactiveBitmap);
}

void CBackgroundSettings::AddBitmapRefs()
{
    // The id that comes back is the one kept, so the later release goes to the use really taken.
    ActiveBitmap = addBitmapUse(ActiveBitmap);
    InactiveBitmap = addBitmapUse(InactiveBitmap);
}

void CBackgroundSettings::ReleaseBitmaps()
{
    releaseBitmapUse(ActiveBitmap);
    releaseBitmapUse(InactiveBitmap);
    // The ids are cleared so that the destructor does not release the same uses a second time.
    ActiveBitmap = CGuid();
    InactiveBitmap = CGuid();
}

void CBackgroundSettings::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        // The sizes add up to storedSize: 1 + 20 + 16 + 8 + 60 + 12 + 12 + 32 + 8 = 169.
        ar << storedVersion << Style << ActiveUsesBitmap << InactiveUsesBitmap << ActiveBackColor
           << InactiveBackColor;
        for (pf::i32 c : TextColors)
            ar << c;
        ar << StripValue1 << StripValue2;
        ar.Write(Font.data(), pf::u32(Font.size()));
        ar << StripValue3 << StripValue4 << StripValue6 << TextColors[0] << TextColors[2] << TextColors[3];
        ar << ActiveBitmap << InactiveBitmap << StripValue5 << BandThickness;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    ar >> Style >> ActiveUsesBitmap >> InactiveUsesBitmap >> ActiveBackColor >> InactiveBackColor;
    for (pf::i32 &c : TextColors)
        ar >> c;
    ar >> StripValue1 >> StripValue2;
    ar.readExact(Font.data(), pf::u32(Font.size()));
    ar >> StripValue3 >> StripValue4 >> StripValue6 >> TextColors[0] >> TextColors[2] >> TextColors[3];
    // Both ids go into locals first: a read that throws here leaves the members with the ids and
    // uses they had.
    CGuid active, inactive;
    ar >> active >> inactive;
    releaseBitmapUse(ActiveBitmap);
    releaseBitmapUse(InactiveBitmap);
    ActiveBitmap = active;
    InactiveBitmap = inactive;
    AddBitmapRefs();
    ar >> StripValue5 >> BandThickness;
}
