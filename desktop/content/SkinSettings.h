#pragma once
// The look of the two-level tab control: two strip groups with their fonts,
// a common group and five background bitmaps, each bitmap holding one use in
// the bitmap manager. CSkinData wraps one with a flag.
//
// Record (version 2): byte 2; 20 i32 of the first strip; its 60-byte font;
// 21 i32 of the second strip; its font; 7 i32 common; five 16-byte bitmap
// GUIDs; i32 first strip extra; i32 second strip extra. Version 1 lacks the
// two extras (they keep their values), version 0 holds nothing.
//
// Bitmaps: a GUID the bitmap manager does not know becomes its default
// bitmap's; without a bitmap manager the GUIDs are kept as they are.
//
// Threading: the main thread only. Errors: pf::ArchiveException.

#include "desktop/text/Guid.h"
#include "platform/core/Types.h"

#include <array>

namespace pf {
class Archive;
}

class CSkinSettings
{
public:
    static constexpr pf::u8 storedVersion = 2;
    using Font = std::array<pf::u8, 60>;

    CSkinSettings();
    CSkinSettings(const CSkinSettings &other);
    CSkinSettings &operator=(const CSkinSettings &other);
    virtual ~CSkinSettings();

    virtual void Serialize(pf::Archive &ar);
    void AddBitmapRefs();
    void ReleaseBitmaps();

    std::array<pf::i32, 20> firstStrip {};
    Font firstFont {};
    pf::i32 firstExtra = 0;
    std::array<pf::i32, 21> secondStrip {};
    Font secondFont {};
    pf::i32 secondExtra = 0;
    std::array<pf::i32, 7> common {};
    std::array<CGuid, 5> bitmaps {};

private:
    void releaseRefs() const;
};

class CSkinData
{
public:
    static constexpr pf::u8 storedVersion = 1;

    // Without a source the flag is 1 and the settings are the tab control's
    // defaults.
    CSkinData();
    explicit CSkinData(const CSkinData *source);

    void Serialize(pf::Archive &ar);

    pf::i32 Flag = 1;
    CSkinSettings settings;
};

// The bitmap store the look records count their bitmaps in (the bitmap
// manager sets itself when it becomes the current store).
class IBitmapUseCounter
{
public:
    virtual int AddBitmapRef(const CGuid &bitmap) = 0;
    virtual int ReleaseBitmapRef(const CGuid &bitmap) = 0;

protected:
    ~IBitmapUseCounter() = default;
};
IBitmapUseCounter *bitmapUseCounter();
void setBitmapUseCounter(IBitmapUseCounter *counter);

// Bitmap uses of the look records: one more use of the bitmap, or the
// default bitmap's GUID when the manager does not know it.
CGuid addBitmapUse(const CGuid &bitmap);
void releaseBitmapUse(const CGuid &bitmap);
