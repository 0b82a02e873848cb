/*
 * Turns numbers, error codes and texts into forms for display or storage, largely by handing them
 * to the platform layer; line wrapping, ampersand doubling and font comparison are worked out
 * here. The functions share no state and can be called in any order.
 */
#include "desktop/helpers/TextHelpers.h"

#include "platform/core/ByteSize.h"
#include "platform/core/CodePage.h"
#include "platform/core/SystemError.h"
#include "platform/net/UrlZone.h"

#include <cstdlib>

QString FormatByteSize(qint64 n)
{
    return pf::formatByteSize(n);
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
    // In a menu text a single "&" marks the shortcut letter, so "A & B" has to become "A && B" to
    // show one. Apply this once only: a second pass doubles them again.
    out.replace(QLatin1Char('&'), QLatin1String("&&"));
    return out;
}

// Blanks are overwritten in place, so the text keeps its length. candidate is the last blank seen
// within the width; without one, the break goes to the blank behind the long word. For "aa bb cc"
// and width 5, the blank at 2 is remembered and the one at 5 is not below 5, so index 2 becomes a
// line feed and the answer is 2.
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
