#pragma once
// The tab strip's 156-byte control information record: the settings a strip
// hands around as one block (callers read it, change one field and write it
// back). Named fields stand at their byte offsets; what no caller names is
// kept as it came, so a record survives a round trip unchanged. Little-endian.
//
// Headless; nothing stores the record in a file, the bytes only keep the
// layout callers rely on.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace pf::ui {

struct TabControlInfo
{
    static constexpr int recordSize = 156;

    i32 style = 0; // 0: the tab style index
    i32 value4 = 1; // 4
    i32 value8 = 0; // 8
    i32 beginMargin = 0; // 12: space before the first tab
    i32 endMargin = 0; // 16: space after the last tab
    i32 value20 = 0; // 20
    i32 kitField24 = 0; // 24: the two-level control sets 0 on its tab strips
    i32 value28 = 0; // 28
    i32 value32 = 1; // 32
    i32 value36 = 0; // 36
    i32 value40 = 1; // 40
    i32 value44 = 0; // 44
    i32 kitField48 = 1; // 48: passed through from appearance records
    std::array<i32, 5> values52 {}; // 52..71
    u16 kitField72 = 1; // 72
    u16 value74 = 0; // 74
    u16 value76 = 1; // 76
    u16 value78 = 1; // 78
    u16 value80 = 1; // 80
    u16 hotTracking = 1; // 82: highlight the tab under the mouse pointer
    std::array<u8, 44> kitBytes {}; // 84..127: the strip's own
    i32 thickness = 0; // 128: the strip thickness the strip computes
    i32 value132 = 0; // 132
    u64 inactiveBitmap = 0; // 136: device bitmap of the inactive background
    u64 activeBitmap = 0; // 144: device bitmap of the active background
    u32 value152 = 0; // 152

    QByteArray toBytes() const;
    // False (and *out unchanged) when fewer than 156 bytes are given.
    static bool fromBytes(QByteArrayView bytes, TabControlInfo *out);

    // Takes bytes 0..59 and 72..83 of `cache`, the part a strip keeps while
    // it has no window, and leaves the rest as it is.
    void takeCachedPart(const TabControlInfo &cache);
    // A record with zeros except bytes 0..59 and 72..83 of this one.
    TabControlInfo cachedPartOnly() const;

    bool operator==(const TabControlInfo &) const = default;
};

} // namespace pf::ui
