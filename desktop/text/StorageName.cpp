#include "desktop/text/StorageName.h"

namespace {

constexpr int digitsPerHalf = 13;

// Writes the 13 lowest 5-bit groups of v, most significant first.
void appendGroups(QChar *out, qint64 v)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    for (int i = digitsPerHalf - 1; i >= 0; --i) {
        out[i] = QLatin1Char(digits[v & 31]);
        v >>= 5; // arithmetic on a signed value (C++20)
    }
}

qint64 readLe64(const pf::u8 *bytes)
{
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
