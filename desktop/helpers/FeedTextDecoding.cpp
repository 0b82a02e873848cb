/*
 * Turns feed bytes into text and chooses the character set to show it with. ConvertEncodedText
 * sorts the declared encoding into UTF-8, a Windows page or an ISO/KOI8 page and decodes the
 * bytes. For a Windows page the character set follows from the name; otherwise numeric references
 * are decoded first, PickCodePage looks at the resulting characters, and named entities come last.
 * The entity table is built on first use and shared by later calls.
 */
#include "desktop/helpers/FeedTextDecoding.h"

#include "platform/core/CodePage.h"

#include <QHash>

namespace {

// Code pages without a case of their own give 0. That covers 1252 and also 1257, which
// PickCodePage can return, so Baltic text gets the same character set as undecided text.
int charSetOf(int codePage)
{
    switch (codePage) {
    case 1250:
        return 238;
    case 1251:
        return 204;
    case 1253:
        return 161;
    case 1254:
        return 162;
    default:
        return 0;
    }
}

bool inRanges(char16_t c, std::initializer_list<std::pair<char16_t, char16_t>> ranges)
{
    for (const auto &r : ranges)
        if (c >= r.first && c <= r.second)
            return true;
    return false;
}

// Characters that ask for a Central European or Baltic page; balticTable then splits the two.
bool centralTable(char16_t c)
{
    return inRanges(c,
        { { 0xC0, 0xC2 }, { 0xC4, 0xC4 }, { 0xC8, 0xC9 }, { 0xCC, 0xCE }, { 0xD2, 0xD6 }, { 0xD9, 0xDA },
            { 0xDC, 0xDD }, { 0xE0, 0xE2 }, { 0xE4, 0xE4 }, { 0xE8, 0xE9 }, { 0xEC, 0xEE }, { 0xF2, 0xF6 },
            { 0xF9, 0xFA }, { 0xFC, 0xFD }, { 0x100, 0x109 }, { 0x10C, 0x113 }, { 0x118, 0x11B },
            { 0x122, 0x123 }, { 0x12A, 0x12B }, { 0x12E, 0x12F }, { 0x136, 0x137 }, { 0x139, 0x13E },
            { 0x141, 0x148 }, { 0x14C, 0x14D }, { 0x150, 0x151 }, { 0x154, 0x15B }, { 0x160, 0x161 },
            { 0x164, 0x165 }, { 0x16A, 0x16B }, { 0x16E, 0x173 }, { 0x179, 0x179 }, { 0x17C, 0x17E },
            { 0x1C4, 0x1CC } });
}

// Each range here lies inside a range of centralTable, and PickCodePage relies on that: it asks
// this table only after the other one has matched. A range added here alone would have no effect.
bool balticTable(char16_t c)
{
    return inRanges(c,
        { { 0xD5, 0xD5 }, { 0xF5, 0xF5 }, { 0x100, 0x101 }, { 0x108, 0x109 }, { 0x112, 0x113 },
            { 0x122, 0x123 }, { 0x12A, 0x12B }, { 0x12E, 0x12F }, { 0x136, 0x137 }, { 0x13B, 0x13C },
            { 0x145, 0x146 }, { 0x14C, 0x14D }, { 0x156, 0x157 } });
}

// HTML 4's Latin-1 names for 0xA1..0xFF, with three older names.
const QHash<QString, char16_t> &namedEntities()
{
    static const QHash<QString, char16_t> table = [] {
        static const char *const latin1[] = { "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
            "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3",
            "acute", "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12",
            "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil",
            "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde",
            "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc",
            "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring",
            "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml",
            "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
            "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml" };
        QHash<QString, char16_t> t;
        t.insert(QStringLiteral("quot"), u'"');
        t.insert(QStringLiteral("amp"), u'&');
        t.insert(QStringLiteral("lt"), u'<');
        t.insert(QStringLiteral("gt"), u'>');
        t.insert(QStringLiteral("nbsp"), u' ');
        // Position in the list is the mapping, so the order must not change: "copy" has index 8
        // and becomes 0xA1 + 8 = 0xA9. The 95 names fill 0xA1 to 0xFF exactly. Lookup is
        // case-sensitive, which keeps "Agrave" and "agrave" apart.
        for (int i = 0; i < 95; ++i)
            t.insert(QString::fromLatin1(latin1[i]), char16_t(0xA1 + i));
        t.insert(QStringLiteral("brkbar"), char16_t(0xA6));
        t.insert(QStringLiteral("die"), char16_t(0xA8));
        t.insert(QStringLiteral("hibar"), char16_t(0xAF));
        return t;
    }();
    return table;
}

} // namespace

void DecodeHtmlEntities(QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return;
    const auto &table = namedEntities();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == QLatin1Char('&')) {
            // A missing semicolon gives -1 and "&;" gives i + 1; both fail the test below, and the
            // ampersand is then copied as plain text. A longer name added to the table needs a
            // higher limit here.
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
            // Names are at most 6 letters long.
            if (semi > i + 1 && semi - i - 1 <= 6) {
                const auto it = table.constFind(text.mid(i + 1, semi - i - 1));
                if (it != table.constEnd()) {
                    out.append(QChar(it.value()));
                    i = semi + 1;
                    continue;
                }
            }
        }
        out.append(text[i++]);
    }
    text = out;
}

void DecodeNumericReferences(QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size() && text[i + 1] == QLatin1Char('#')) {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 2);
            // With no semicolon left, the "&#" is kept as text and the scan goes on behind it.
            if (semi < 0) {
                out.append(QStringView(text).mid(i, 2));
                i += 2;
                continue;
            }
            // Leading decimal digits, read whole (no overflow: capped past U+10FFFF).
            quint64 value = 0;
            bool tooBig = false;
            // Stops at the first character that is not an ASCII digit; the code test is needed
            // because isDigit also accepts the digits of other scripts. The value is at most
            // 0x10FFFF before each step, so the multiplication stays far inside 64 bits.
            for (qsizetype j = i + 2; j < semi && text[j].isDigit() && text[j].unicode() < 128; ++j) {
                value = value * 10 + quint64(text[j].unicode() - '0');
                if (value > 0x10FFFF) {
                    tooBig = true;
                    break;
                }
            }
            // "&#1114112;" is one past the limit and is copied whole, semicolon included. A value
            // of 0 appends nothing, which removes the reference.
            if (tooBig) {
                out.append(QStringView(text).mid(i, semi + 1 - i));
            } else if (value != 0) {
                const char32_t c = char32_t(value);
                // Values above 0xFFFF become a surrogate pair, hence the conversion from UCS-4
                // instead of a single QChar.
                out.append(QString::fromUcs4(&c, 1));
            }
            i = semi + 1;
            continue;
        }
        out.append(text[i++]);
    }
    text = out;
}

int PickCodePage(const QString &text)
{
    // Characters that match no test, such as ASCII letters, are passed over; the first match
    // settles the result for the whole text.
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x386 && c <= 0x3F1)
            return 1253;
        if (c >= 0x401 && c <= 0x45F)
            return 1251;
        if (c == 0x11F || c == 0x131 || c == 0x15F)
            return 1254;
        // U+010D is in the central table only and gives 1250; U+0101 is in both and gives 1257.
        // The outer bounds just spare most characters the table search.
        if (c >= 0xC0 && c <= 0x1F5 && centralTable(c))
            return balticTable(c) ? 1257 : 1250;
    }
    return 0;
}

bool ConvertEncodedText(const QByteArray &encoding, const QByteArray &text, QString *out, int *charSet)
{
    if (text.isEmpty() || !out || !charSet)
        return false;
    const QByteArray name = encoding.toLower();
    int codePage = -1;
    if (name == "utf-8") {
        codePage = 65001;
    } else if (QByteArrayView("windows-1250 windows-1251 windows-1252 windows-1253 windows-1254")
                   .contains(name)) {
        // Declared as a Windows code page: decoded as such, its character set from the name.
        // A part of a name (or none) keeps the bytes as stored text.
        const int cp = name == "windows-1250" ? 1250
            : name == "windows-1251"          ? 1251
            : name == "windows-1252"          ? 1252
            : name == "windows-1253"          ? 1253
            : name == "windows-1254"          ? 1254
                                              : 0;
        bool ok = true;
        // The system decoding does not report through ok, which is why ok starts as true here; a
        // page that cannot decode the bytes clears it.
        QString decoded = cp == 0 ? pf::cp::fromSystem(text) : pf::cp::decode(text, cp, &ok);
        if (!ok)
            return false;
        DecodeHtmlEntities(decoded);
        *out = decoded;
        *charSet = charSetOf(cp);
        return true;
    } else if (QByteArrayView("iso-8859-1 iso-8859-2 iso-8859-3 iso-8859-4 iso-8859-5 iso-8859-6 iso-8859-7 "
                              "iso-8859-8 iso-8859-9 utf-8 koi8-r koi8-u")
                   .contains(name)) {
        static const QHash<QByteArray, int> pages = { { "iso-8859-1", 28591 }, { "iso-8859-2", 28592 },
            { "iso-8859-3", 28593 }, { "iso-8859-4", 28594 }, { "iso-8859-5", 28595 },
            { "iso-8859-6", 28596 }, { "iso-8859-7", 28597 }, { "iso-8859-8", 28598 },
            { "iso-8859-9", 28599 }, { "koi8-r", 20866 }, { "koi8-u", 21866 } };
        // The test above accepts any piece of the list, so "iso-8859" gets this far, is missing
        // from the map and yields 0, meaning the system code page.
        codePage = pages.value(name, 0);
    } else {
        return false;
    }
    bool ok = false;
    QString decoded = codePage == 0 ? pf::cp::fromSystem(text) : pf::cp::decode(text, codePage, &ok);
    if (codePage == 0)
        ok = true;
    // The last point of failure. Work up to here is done in a local string, so the caller's
    // outputs are still untouched.
    if (!ok || decoded.isEmpty())
        return false;
    // Order matters. Numeric references go first so that their characters count in the pick:
    // "&#1040;" becomes U+0410, which selects 1251 and character set 204. Named entities wait
    // until after it, because "&eacute;" would become 0xE9 and pull otherwise plain text to 1250.
    // It also keeps "&amp;#1040;" as the literal text "&#1040;".
    DecodeNumericReferences(decoded);
    *charSet = charSetOf(PickCodePage(decoded));
    DecodeHtmlEntities(decoded);
    *out = decoded;
    return true;
}
