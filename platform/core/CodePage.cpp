/*
 * Converts between text and bytes in UTF-8, Windows-1252 and CP437. The two single-byte pages
 * share decodeWith() and encodeWith(), and their reverse tables are built from the decoding
 * functions, so both directions stay in step. fromSystem() and fromSystemKeepingBom() first ask
 * isValidUtf8() and read what it refuses as Windows-1252, where every byte gives a character and
 * decoding cannot fail.
 */
#include "platform/core/CodePage.h"

#include <algorithm>

#include <QHash>
#include <QStringDecoder>

namespace pf::cp {

namespace {

using u8 = unsigned char;

// clang-format off
const char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
    0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0};

// 0x80..0x9F of Windows-1252; the five unassigned bytes map to the C1 controls.
const char16_t k1252Mid[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                               0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                               0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
// clang-format on

template <typename Decode> QHash<char16_t, char> reverseTable(Decode decode)
{
    QHash<char16_t, char> h;
    // Only the upper half is needed: encodeWith() copies characters below 0x80 without a lookup.
    for (int b = 0x80; b < 0x100; ++b)
        h.insert(decode(b), char(b));
    return h;
}

char16_t decode437(int b)
{
    return b < 0x80 ? char16_t(b) : kCp437High[b - 0x80];
}
char16_t decode1252(int b)
{
    // Outside 0x80..0x9F the byte equals the code point: 0xE9 is U+00E9, while 0x80 goes through
    // the table to U+20AC.
    return (b >= 0x80 && b < 0xA0) ? k1252Mid[b - 0x80] : char16_t(b);
}

template <typename Decode> QString decodeWith(QByteArrayView bytes, Decode decode)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(decode(u8(bytes[i])));
    return s;
}

template <typename Decode> QByteArray encodeWith(QStringView text, const QHash<char16_t, char> &rev, bool *ok)
{
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        auto it = rev.constFind(u);
        if (it == rev.constEnd()) {
            out.append('?');
            all = false;
        } else {
            out.append(*it);
        }
    }
    if (ok)
        *ok = all;
    return out;
}

const QHash<char16_t, char> &rev437()
{
    // Built on the first call; the language makes this initialization safe when several threads
    // arrive at once.
    static const QHash<char16_t, char> h = reverseTable(decode437);
    return h;
}
const QHash<char16_t, char> &rev1252()
{
    static const QHash<char16_t, char> h = reverseTable(decode1252);
    return h;
}

} // namespace

qsizetype utf8PrefixLength(QByteArrayView bytes, qsizetype max)
{
    // A negative max counts as 0. For the bytes 61 C3 A9 and max 2, bytes[2] is a continuation
    // byte, so n steps back to 1 and the split character is left out whole.
    qsizetype n = std::clamp<qsizetype>(max, 0, bytes.size());
    // Step back over continuation bytes to the start of a character.
    while (n > 0 && n < bytes.size() && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Empty input skips the loop and counts as valid.
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        // The lead byte's high bits give the length and its low bits start the code point: C3 A9
        // starts with 3, then (3 << 6) | 0x29 gives 0xE9.
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte without a lead byte, or a byte from 0xF8 up, cannot start a
            // character.
            return false;
        }
        // A character cut off by the end is invalid; the test also keeps the loop below inside the
        // buffer.
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

QString fromSystem(QByteArrayView bytes)
{
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return fromWindows1252(bytes);
}

QString fromSystemKeepingBom(QByteArrayView bytes)
{
    // The bytes EF BB BF 61 give two characters here, but only "a" from fromSystem().
    if (isValidUtf8(bytes))
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes);
    return fromWindows1252(bytes);
}

QByteArray toSystem(QStringView text)
{
    return text.toUtf8();
}

QString fromWindows1252(QByteArrayView bytes)
{
    return decodeWith(bytes, decode1252);
}

QByteArray toWindows1252(QStringView text, bool *ok)
{
    // Decode is not among the parameters' types, so it must be named; the reverse table alone
    // selects the code page.
    return encodeWith<decltype(decode1252)>(text, rev1252(), ok);
}

QString fromOem(QByteArrayView bytes)
{
    return decodeWith(bytes, decode437);
}

QByteArray toOem(QStringView text, bool *ok)
{
    return encodeWith<decltype(decode437)>(text, rev437(), ok);
}

bool canEncodeOem(QStringView text)
{
    bool ok = false;
    // The bytes are dropped and only the flag counts; empty text leaves it true.
    toOem(text, &ok);
    return ok;
}

} // namespace pf::cp
