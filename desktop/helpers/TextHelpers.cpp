#include "desktop/helpers/TextHelpers.h"

#include "platform/core/CodePage.h"
#include "platform/core/SystemError.h"
#include "platform/net/UrlZone.h"

#include <cstdlib>

QString FormatByteSize(qint64 n)
{
    if (n < 1024)
        return QStringLiteral("%1 bytes").arg(quint32(n));
    // Integer arithmetic cuts the digits exactly; exactly 1024 of a unit
    // stays in the smaller unit.
    const char *units[] = { "kB", "MB", "GB" };
    unsigned __int128 divisor = 1024;
    int unit = 0;
    while (unit < 2 && static_cast<unsigned __int128>(n) > divisor * 1024) {
        divisor *= 1024;
        ++unit;
    }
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

QString FormatByteSizeString(qint64 bytes)
{
    return FormatByteSize(bytes);
}

QString GetSystemErrorText(pf::u32 code)
{
    // There is no per-thread last error here (errno is not cleared by calls
    // that succeed), so 0 has no text.
    if (code == 0)
        return {};
    QString t = pf::systemErrorText(code);
    if (t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n')))
        t.chop(2);
    return t;
}

QString DoubleAmpersands(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&&"));
    return out;
}

int WrapTextLines(QString &text, int width)
{
    qsizetype lineStart = 0;
    qsizetype candidate = 0;
    int inserted = 0;
    qsizetype p = 0;
    for (;;) {
        qsizetype next = -1;
        for (qsizetype i = p; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
                next = i;
                break;
            }
        }
        if (next < 0)
            break;
        if (text[next] == QLatin1Char('\n')) {
            lineStart = candidate = next + 1;
        } else if (next - lineStart < width) {
            candidate = next;
        } else {
            ++inserted;
            if (candidate > lineStart) {
                text[candidate] = QLatin1Char('\n');
                lineStart = candidate = candidate + 1;
            } else {
                text[next] = QLatin1Char('\n');
                lineStart = candidate = next + 1;
            }
        }
        p = next + 1;
    }
    return 1 + inserted;
}

bool CompareLogFonts(const pf::ui::LogFont &a, const pf::ui::LogFont &b)
{
    return std::abs(a.height) == std::abs(b.height) && a.weight == b.weight && a.italic == b.italic
        && a.underline == b.underline && a.strikeOut == b.strikeOut && a.face() == b.face();
}

QString AnsiToWide(const QByteArray &ansi)
{
    return pf::cp::fromSystem(ansi);
}

QByteArray WideToAnsi(const QString &wide)
{
    return pf::cp::toSystem(wide);
}

pf::HResult GetUrlZone(const QString &url, int *zone)
{
    if (!zone)
        return pf::E_INVALIDARG;
    *zone = pf::net::urlZone(url);
    return pf::S_OK;
}
