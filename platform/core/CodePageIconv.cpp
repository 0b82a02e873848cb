/*
 * Converts between code-page bytes and QString, with iconv doing the mapping except for UTF-8,
 * which Qt handles. A code page number is first turned into an iconv name, and a number without
 * one fails. Decoding goes to UTF-8 and then to QString and gives up at the first bad sequence.
 * Encoding goes through UTF-32 and, when an exact pass fails, makes a second pass that puts '?'
 * for what the target lacks. Both clear the optional ok flag first and set it only on success.
 */
#include "platform/core/CodePage.h"

#include <QList>
#include <cerrno>
#include <iconv.h>

namespace pf::cp {

namespace {

// Null means the number is not in the table; isKnownCodePage, decode and encode all rely on that.
const char *iconvName(int cp)
{
    switch (cp) {
    case 0:
    case 65001:
        return "UTF-8";
    case 1250:
        return "WINDOWS-1250";
    case 1251:
        return "WINDOWS-1251";
    case 1252:
        return "WINDOWS-1252";
    case 1253:
        return "WINDOWS-1253";
    case 1254:
        return "WINDOWS-1254";
    case 1255:
        return "WINDOWS-1255";
    case 1256:
        return "WINDOWS-1256";
    case 1257:
        return "WINDOWS-1257";
    case 1258:
        return "WINDOWS-1258";
    case 28591:
        return "ISO-8859-1";
    case 28592:
        return "ISO-8859-2";
    case 28593:
        return "ISO-8859-3";
    case 28594:
        return "ISO-8859-4";
    case 28595:
        return "ISO-8859-5";
    case 28596:
        return "ISO-8859-6";
    case 28597:
        return "ISO-8859-7";
    case 28598:
        return "ISO-8859-8";
    case 28599:
        return "ISO-8859-9";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    default:
        return nullptr;
    }
}

// One conversion through iconv; false on an invalid or incomplete sequence.
bool convert(const char *to, const char *from, QByteArrayView in, QByteArray *out, bool replaceUnknown)
{
    iconv_t cd = ::iconv_open(to, from);
    if (cd == iconv_t(-1))
        return false;
    // A first guess at the size: 10 input bytes get room for 56. The E2BIG branch below covers
    // longer output.
    out->resize(in.size() * 4 + 16);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = size_t(in.size());
    char *dst = out->data();
    size_t dstLeft = size_t(out->size());
    bool ok = true;
    while (srcLeft > 0) {
        if (::iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            // resize may move the buffer, so the amount written is kept as an offset and dst is
            // rebuilt from it. iconv has already moved src past the converted input, so the loop
            // simply goes on.
            const qsizetype used = dst - out->data();
            out->resize(out->size() * 2);
            dst = out->data() + used;
            dstLeft = size_t(out->size() - used);
            continue;
        }
        if (errno == EILSEQ && replaceUnknown && srcLeft >= 4) {
            // A character the target lacks (input is UTF-32): '?' instead.
            ok = false;
            // Steps over one UTF-32 unit, so replaceUnknown fits only input in that encoding.
            src += 4;
            srcLeft -= 4;
            if (dstLeft < 1)
                continue;
            *dst++ = '?';
            --dstLeft;
            continue;
        }
        ok = false;
        srcLeft = 0;
        out->clear();
        ::iconv_close(cd);
        return false;
    }
    ::iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out->resize(dst - out->data());
    ::iconv_close(cd);
    // Replaced characters still count as success here, which is why encode tries an exact pass
    // first.
    return ok || replaceUnknown;
}

} // namespace

bool isKnownCodePage(int codePage)
{
    return iconvName(codePage) != nullptr;
}

QString decode(QByteArrayView bytes, int codePage, bool *ok)
{
    if (ok)
        *ok = false;
    const char *name = iconvName(codePage);
    if (!name)
        return {};
    if (codePage == 0 || codePage == 65001) {
        // Checked beforehand because fromUtf8 puts replacement characters for bad bytes instead of
        // failing.
        if (!isValidUtf8(bytes))
            return {};
        if (ok)
            *ok = true;
        return QString::fromUtf8(bytes);
    }
    QByteArray utf8;
    if (!convert("UTF-8", name, bytes, &utf8, false))
        return {};
    if (ok)
        *ok = true;
    return QString::fromUtf8(utf8);
}

QByteArray encode(QStringView text, int codePage, bool *ok)
{
    if (ok)
        *ok = false;
    const char *name = iconvName(codePage);
    if (!name)
        return {};
    if (codePage == 0 || codePage == 65001) {
        if (ok)
            *ok = true;
        return text.toUtf8();
    }
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char *>(ucs4.constData()), ucs4.size() * 4);
    QByteArray out;
    iconv_t probe = ::iconv_open(name, "UTF-32LE");
    if (probe == iconv_t(-1))
        return {};
    ::iconv_close(probe);
    // Counts the characters replaced: an exact conversion keeps all of them.
    QByteArray exact;
    const bool all = convert(name, "UTF-32LE", in, &exact, false);
    if (all) {
        if (ok)
            *ok = true;
        return exact;
    }
    // The flag stays false although text is returned, so a caller can tell a lossy result from an
    // exact one.
    convert(name, "UTF-32LE", in, &out, true);
    return out;
}

} // namespace pf::cp
