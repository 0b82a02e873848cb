#pragma once
// A 16-byte identifier in the Windows GUID layout: Data1 (32 bits), Data2 and
// Data3 (16 bits each), all little-endian in memory, then eight Data4 bytes.
// Class ids, interface ids and stored identifiers keep this exact layout.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <array>
#include <compare>
#include <optional>

namespace pf {

class Guid
{
public:
    constexpr Guid() = default;
    constexpr Guid(u32 d1, u16 d2, u16 d3, u8 b0, u8 b1, u8 b2, u8 b3, u8 b4, u8 b5, u8 b6, u8 b7)
        : m_bytes{u8(d1), u8(d1 >> 8), u8(d1 >> 16), u8(d1 >> 24), u8(d2), u8(d2 >> 8), u8(d3), u8(d3 >> 8),
                  b0, b1, b2, b3, b4, b5, b6, b7}
    {
    }
    static Guid fromBytes(const u8 *bytes16);
    static Guid fromQUuid(const QUuid &u);
    // A new unique identifier (random, version 4), as the system's generator makes.
    static Guid createNew();
    // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional, any case).
    static std::optional<Guid> fromRegistryString(QStringView text);

    const std::array<u8, 16> &bytes() const { return m_bytes; }
    u8 *data() { return m_bytes.data(); }
    const u8 *data() const { return m_bytes.data(); }

    u32 data1() const;
    u16 data2() const;
    u16 data3() const;
    // The four 32-bit words in memory order, read little-endian.
    std::array<u32, 4> words() const;
    static Guid fromWords(u32 w0, u32 w1, u32 w2, u32 w3);

    bool isNull() const;
    QUuid toQUuid() const;
    // "{8-4-4-4-12}", upper case, 38 characters.
    QString toRegistryString() const;

    friend bool operator==(const Guid &a, const Guid &b) = default;
    friend auto operator<=>(const Guid &a, const Guid &b) = default;

private:
    std::array<u8, 16> m_bytes{};
};

size_t qHash(const Guid &g, size_t seed = 0) noexcept;

} // namespace pf

template <>
struct std::hash<pf::Guid>
{
    size_t operator()(const pf::Guid &g) const noexcept { return pf::qHash(g); }
};
