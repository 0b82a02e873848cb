/*
 * Converts an identifier's 16 bytes to a 26-character name and back. Each direction handles two
 * 8-byte halves, passing through a 64-bit number, and puts bytes 8-15 in front of bytes 0-7.
 */
#include "desktop/text/StorageName.h"

namespace {

constexpr int digitsPerHalf = 13;

// Writes the 13 lowest 5-bit groups of v, most significant first.
void appendGroups(QChar *out, qint64 v)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    for (int i = digitsPerHalf - 1; i >= 0; --i) {
        // Thirteen groups need 65 bits, one more than v has, and the shift fills it with the sign:
        // for v = -1 every group is 31, giving 13 times "V".
        out[i] = QLatin1Char(digits[v & 31]);
        v >>= 5; // arithmetic on a signed value (C++20)
    }
}

qint64 readLe64(const pf::u8 *bytes)
{
    // Starting at byte 7 leaves byte 0 lowest, whatever the byte order of the machine.
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | bytes[i];
    return static_cast<qint64>(v);
}

} // namespace

QString GuidToStorageName(const CGuid &guid)
{
    const pf::u8 *bytes = guid.toGuid().data();
    QString name(2 * digitsPerHalf, QLatin1Char('0'));
    appendGroups(name.data(), readLe64(bytes + 8));
    appendGroups(name.data() + digitsPerHalf, readLe64(bytes));
    return name;
}

namespace {

std::optional<quint64> readGroups(QStringView digits)
{
    quint64 v = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int d = -1;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'A' && u <= u'V')
            d = u - u'A' + 10;
        if (d < 0)
            return std::nullopt;
        v = (v << 5) | quint64(d); // the 65th bit falls off
    }
    return v;
}

void writeLe64(pf::u8 *bytes, quint64 v)
{
    for (int i = 0; i < 8; ++i) {
        bytes[i] = pf::u8(v);
        v >>= 8;
    }
}

} // namespace

std::optional<CGuid> StorageNameToGuid(QStringView name)
{
    // Checked first, so both halves have exactly 13 digits.
    if (name.size() != 2 * digitsPerHalf)
        return std::nullopt;
    const std::optional<quint64> high = readGroups(name.left(digitsPerHalf));
    const std::optional<quint64> low = readGroups(name.mid(digitsPerHalf));
    if (!high || !low)
        return std::nullopt;
    pf::u8 bytes[16];
    writeLe64(bytes, *low);
    writeLe64(bytes + 8, *high);
    return CGuid(pf::Guid::fromBytes(bytes));
}
