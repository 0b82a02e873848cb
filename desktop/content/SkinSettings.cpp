/*
 * Saves, loads and copies the look records and keeps the bitmap uses behind them in balance.
 * Copying and loading give back the uses of the old GUIDs and take uses of the new ones, and the
 * destructor gives back those still held. The uses go through one process-wide counter pointer,
 * which may be null. Code that writes GUIDs into the array itself has to call AddBitmapRefs
 * afterwards, because a release covers whatever the array holds.
 */
#include "desktop/content/SkinSettings.h"

#include "platform/serial/Archive.h"

namespace {

IBitmapUseCounter *s_counter = nullptr;

bool isNull(const CGuid &g)
{
    return g == CGuid();
}

// No element count is written: N is part of the record format, so changing the size of an array
// shifts what follows it.
template <size_t N> void putInts(pf::Archive &ar, const std::array<pf::i32, N> &values)
{
    for (pf::i32 v : values)
        ar << v;
}

template <size_t N> void getInts(pf::Archive &ar, std::array<pf::i32, N> &values)
{
    for (pf::i32 &v : values)
        ar >> v;
}

} // namespace

IBitmapUseCounter *bitmapUseCounter()
{
    return s_counter;
}

void setBitmapUseCounter(IBitmapUseCounter *counter)
{
    s_counter = counter;
}

// The caller must store the returned GUID, since the use is held on that one and a later release
// has to name it.
CGuid addBitmapUse(const CGuid &bitmap)
{
    IBitmapUseCounter *store = s_counter;
    if (isNull(bitmap) || !store)
        return bitmap;
    if (store->AddBitmapRef(bitmap) >= 0)
        return bitmap;
    const CGuid fallback(-1);
    store->AddBitmapRef(fallback);
    return fallback;
}

void releaseBitmapUse(const CGuid &bitmap)
{
    if (IBitmapUseCounter *store = s_counter; store && !isNull(bitmap))
        store->ReleaseBitmapRef(bitmap);
}

CSkinSettings::CSkinSettings() = default;

CSkinSettings::CSkinSettings(const CSkinSettings &other)
{
    *this = other;
}

CSkinSettings &CSkinSettings::operator=(const CSkinSettings &other)
{
    if (this == &other)
        return *this;
    releaseRefs();
    firstStrip = other.firstStrip;
    firstFont = other.firstFont;
    firstExtra = other.firstExtra;
    secondStrip = other.secondStrip;
    secondFont = other.secondFont;
    secondExtra = other.secondExtra;
    common = other.common;
    bitmaps = other.bitmaps;
    AddBitmapRefs();
    return *this;
}

CSkinSettings::~CSkinSettings()
{
    releaseRefs();
}

void CSkinSettings::releaseRefs() const
{
    for (const CGuid &b : bitmaps)
        releaseBitmapUse(b);
}

void CSkinSettings::AddBitmapRefs()
{
    for (CGuid &b : bitmaps)
        b = addBitmapUse(b);
}

// The GUIDs are cleared after the release, so the destructor finds nulls and does not give the
// same uses back twice.
void CSkinSettings::ReleaseBitmaps()
{
    releaseRefs();
    bitmaps.fill(CGuid());
}

void CSkinSettings::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        putInts(ar, firstStrip);
        ar.Write(firstFont.data(), pf::u32(firstFont.size()));
        putInts(ar, secondStrip);
        ar.Write(secondFont.data(), pf::u32(secondFont.size()));
        putInts(ar, common);
        for (const CGuid &b : bitmaps)
            ar << b;
        ar << firstExtra << secondExtra;
        return;
    }
    // With the sizes in the header a version 2 record is 1 + 80 + 60 + 84 + 60 + 28 + 80 + 8 = 401
    // bytes, a version 1 record 393.
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    getInts(ar, firstStrip);
    ar.readExact(firstFont.data(), pf::u32(firstFont.size()));
    getInts(ar, secondStrip);
    ar.readExact(secondFont.data(), pf::u32(secondFont.size()));
    getInts(ar, common);
    // The GUIDs are read into a local array first. If the archive throws here, the object still
    // holds the GUIDs it has uses for.
    std::array<CGuid, 5> read;
    for (CGuid &b : read)
        ar >> b;
    releaseRefs();
    bitmaps = read;
    AddBitmapRefs();
    if (version >= 2)
        ar >> firstExtra >> secondExtra;
}

CSkinData::CSkinData()
{
    // Left unset: every holder gives the settings their values before use (a
    // skin look its new-skin strips, a stored record its own), and the
    // two-level tab control whose appearance they mirror is a widget this
    // headless library cannot make.
}

CSkinData::CSkinData(const CSkinData *source)
{
    if (source) {
        Flag = source->Flag;
        settings = source->settings;
    }
}

void CSkinData::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion << Flag;
        settings.Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    ar >> Flag;
    settings.Serialize(ar);
}
