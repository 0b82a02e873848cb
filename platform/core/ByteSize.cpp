/*
 * Formats a byte count as plain bytes or, with up to two decimals, in kB, MB or GB.
 */
#include "platform/core/ByteSize.h"

namespace pf {

QString formatByteSize(qint64 n)
{
    if (n < 1024)
        return QStringLiteral("%1 bytes").arg(quint32(n));
    // Integer arithmetic cuts the digits exactly; exactly 1024 of a unit
    // stays in the smaller unit.
    const char *units[] = { "kB", "MB", "GB" };
    // 128 bits, because n * 100 overflows a signed 64-bit value from about 9.2e16 bytes.
    unsigned __int128 divisor = 1024;
    int unit = 0;
    while (unit < 2 && static_cast<unsigned __int128>(n) > divisor * 1024) {
        divisor *= 1024;
        ++unit;
    }
    // For 1536 bytes this is 150, shown as "1.50kB"; 1048576 bytes stay in kB, giving 102400 and
    // "1024kB".
    const unsigned __int128 hundredths = static_cast<unsigned __int128>(n) * 100 / divisor;
    QString number;
    if (hundredths < 1000)
        number = QStringLiteral("%1.%2")
                     .arg(quint64(hundredths / 100))
                     .arg(quint64(hundredths % 100), 2, 10, QLatin1Char('0'));
    else if (hundredths < 10000)
        number = QStringLiteral("%1.%2").arg(quint64(hundredths / 100)).arg(quint64(hundredths % 100 / 10));
    else
        number = QString::number(quint64(hundredths / 100));
    return number.rightJustified(4, QLatin1Char(' ')) + QLatin1String(units[unit]);
}

} // namespace pf
