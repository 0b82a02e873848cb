/*
 * Moves identifiers between their 16 stored bytes and QUuid, registry text or 32-bit words.
 * Numbers are put together and taken apart by shifts, so the byte layout does not depend on the
 * machine. Text passes through QUuid in both directions, but parsing checks its shape first.
 */
#include "platform/core/Guid.h"

#include <QHashFunctions>

#include <cstring>

namespace pf {

// Reads exactly 16 bytes, so the caller must supply at least that many.
Guid Guid::fromBytes(const u8 *bytes16)
{
    Guid g;
    std::memcpy(g.m_bytes.data(), bytes16, 16);
    return g;
}

Guid Guid::fromQUuid(const QUuid &u)
{
    return Guid(u.data1, u.data2, u.data3, u.data4[0], u.data4[1], u.data4[2], u.data4[3], u.data4[4], u.data4[5],
                u.data4[6], u.data4[7]);
}

Guid Guid::createNew()
{
    return fromQUuid(QUuid::createUuid());
}

std::optional<Guid> Guid::fromRegistryString(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.startsWith(u'{') && t.endsWith(u'}'))
        t = t.mid(1, t.size() - 2);
    // Has to come before the loops below, which index t at fixed places up to 35.
    if (t.size() != 36)
        return std::nullopt;
    for (int i : {8, 13, 18, 23})
        if (t[i] != u'-')
            return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23)
            continue;
        const QChar c = t[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    }
    const QUuid u = QUuid::fromString(t);
    // fromString gives a null id both for a failure and for the real all-zero id; 32 zeros in the
    // text mark the second case.
    if (u.isNull() && t.count(u'0') != 32)
        return std::nullopt;
    return fromQUuid(u);
}

u32 Guid::data1() const
{
    return u32(m_bytes[0]) | u32(m_bytes[1]) << 8 | u32(m_bytes[2]) << 16 | u32(m_bytes[3]) << 24;
}
u16 Guid::data2() const { return u16(m_bytes[4] | m_bytes[5] << 8); }
u16 Guid::data3() const { return u16(m_bytes[6] | m_bytes[7] << 8); }

std::array<u32, 4> Guid::words() const
{
    std::array<u32, 4> w{};
    // Bytes 01 02 03 04 make the word 0x04030201; fromWords undoes exactly this.
    for (int i = 0; i < 4; ++i)
        w[i] = u32(m_bytes[i * 4]) | u32(m_bytes[i * 4 + 1]) << 8 | u32(m_bytes[i * 4 + 2]) << 16
            | u32(m_bytes[i * 4 + 3]) << 24;
    return w;
}

Guid Guid::fromWords(u32 w0, u32 w1, u32 w2, u32 w3)
{
    Guid g;
    const u32 w[4] = {w0, w1, w2, w3};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            g.m_bytes[i * 4 + b] = u8(w[i] >> (8 * b));
    return g;
}

bool Guid::isNull() const
{
    for (u8 b : m_bytes)
        if (b)
            return false;
    return true;
}

QUuid Guid::toQUuid() const
{
    return QUuid(data1(), data2(), data3(), m_bytes[8], m_bytes[9], m_bytes[10], m_bytes[11], m_bytes[12],
                 m_bytes[13], m_bytes[14], m_bytes[15]);
}

QString Guid::toRegistryString() const
{
    return toQUuid().toString(QUuid::WithBraces).toUpper();
}

size_t qHash(const Guid &g, size_t seed) noexcept
{
    // Covers the same 16 bytes that operator== compares, so equal ids get equal hashes for one
    // seed.
    return ::qHashBits(g.data(), 16, seed);
}

} // namespace pf
