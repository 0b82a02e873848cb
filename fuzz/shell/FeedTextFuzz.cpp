// Fuzz target for feed texts: ConvertEncodedText with each declared
// encoding (the first byte picks it) and HTML to plain text.

#include "desktop/helpers/FeedTextDecoding.h"
#include "desktop/helpers/HtmlToText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    static const char *const names[] = { "utf-8", "windows-1251", "iso-8859-5", "koi8-r", "koi8-u",
        "iso-8859-2", "", "windows", "iso-8859-7", "bogus" };
    const QByteArray name(names[data[0] % 10]);
    const QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString out;
    int charSet = -1;
    if (ConvertEncodedText(name, text, &out, &charSet) && charSet != 0 && charSet != 161 && charSet != 162
        && charSet != 204 && charSet != 238)
        std::abort();
    CHtmlToText html;
    const QString plain = html.GetText(QString::fromUtf8(text));
    if (plain.size() > text.size() + 1)
        std::abort();
    return 0;
}
