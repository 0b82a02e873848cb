#include "platform/ui/tabs/TabControlInfo.h"

#include <cstring>

namespace pf::ui {

namespace {

template <typename T> void put(QByteArray &b, int at, T v)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        b[at + int(i)] = char(u8(u64(v) >> (8 * i)));
}

template <typename T> T get(QByteArrayView b, int at)
{
    u64 v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= u64(u8(b[at + qsizetype(i)])) << (8 * i);
    return T(v);
}

} // namespace

QByteArray TabControlInfo::toBytes() const
{
    QByteArray b(recordSize, '\0');
    const i32 words[] = { style, value4, value8, beginMargin, endMargin, value20, kitField24, value28,
        value32, value36, value40, value44, kitField48 };
    int at = 0;
    for (i32 w : words) {
        put(b, at, u32(w));
        at += 4;
    }
    for (i32 w : values52) {
        put(b, at, u32(w));
        at += 4;
    }
    const u16 halves[] = { kitField72, value74, value76, value78, value80, hotTracking };
    for (u16 h : halves) {
        put(b, at, h);
        at += 2;
    }
    std::memcpy(b.data() + at, kitBytes.data(), kitBytes.size());
    put(b, 128, u32(thickness));
    put(b, 132, u32(value132));
    put(b, 136, inactiveBitmap);
    put(b, 144, activeBitmap);
    put(b, 152, value152);
    return b;
}

bool TabControlInfo::fromBytes(QByteArrayView b, TabControlInfo *out)
{
    if (b.size() < recordSize)
        return false;
    TabControlInfo r;
    i32 *words[] = { &r.style, &r.value4, &r.value8, &r.beginMargin, &r.endMargin, &r.value20, &r.kitField24,
        &r.value28, &r.value32, &r.value36, &r.value40, &r.value44, &r.kitField48 };
    int at = 0;
    for (i32 *w : words) {
        *w = i32(get<u32>(b, at));
        at += 4;
    }
    for (i32 &w : r.values52) {
        w = i32(get<u32>(b, at));
        at += 4;
    }
    u16 *halves[] = { &r.kitField72, &r.value74, &r.value76, &r.value78, &r.value80, &r.hotTracking };
    for (u16 *h : halves) {
        *h = get<u16>(b, at);
        at += 2;
    }
    std::memcpy(r.kitBytes.data(), b.data() + at, r.kitBytes.size());
    r.thickness = i32(get<u32>(b, 128));
    r.value132 = i32(get<u32>(b, 132));
    r.inactiveBitmap = get<u64>(b, 136);
    r.activeBitmap = get<u64>(b, 144);
    r.value152 = get<u32>(b, 152);
    *out = r;
    return true;
}

void TabControlInfo::takeCachedPart(const TabControlInfo &cache)
{
    QByteArray mine = toBytes();
    const QByteArray theirs = cache.toBytes();
    std::memcpy(mine.data(), theirs.constData(), 60);
    std::memcpy(mine.data() + 72, theirs.constData() + 72, 12);
    fromBytes(mine, this);
}

TabControlInfo TabControlInfo::cachedPartOnly() const
{
    QByteArray zero(recordSize, '\0');
    TabControlInfo r;
    fromBytes(zero, &r);
    r.takeCachedPart(*this);
    return r;
}

} // namespace pf::ui
