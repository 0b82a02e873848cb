#pragma once
// Golden byte vectors written by hand: little-endian scalars, archive
// strings and raw bytes appended in the order a record lists them.

#include <QByteArray>

#include <cstdint>

namespace vrtest {

class LeBytes
{
public:
    LeBytes &u8(unsigned v)
    {
        m_bytes.append(char(v & 0xFF));
        return *this;
    }
    LeBytes &u16(unsigned v) { return u8(v).u8(v >> 8); }
    LeBytes &u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    LeBytes &i32(std::int32_t v) { return u32(std::uint32_t(v)); }
    // An archive string of single-byte characters below 255 bytes.
    LeBytes &str(const QByteArray &s)
    {
        u8(unsigned(s.size()));
        m_bytes.append(s);
        return *this;
    }
    LeBytes &raw(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    LeBytes &fill(int n, unsigned v)
    {
        m_bytes.append(QByteArray(n, char(v)));
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace vrtest
