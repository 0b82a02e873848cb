// Fuzz target for what a feed search hands the desktop and what the user
// types: any bytes read as a packed headline (its RSS text must stay well
// formed for Qt's reader; its page carries no script, frame, object,
// embed or form) and as a query matched against a text.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "desktop/search/ZR_TextMatcher.h"
#include "desktop/search/headlines/SearchHeadlines.h"
#include "platform/com/ComPtr.h"

#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 14)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CSearchHeadline headline;
    headline.ParsePacked(bytes);
    headline.GetSummary(5);
    const QByteArray rss = CSearchFeed::WriteRss({ &headline });
    QXmlStreamReader reader(rss);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        std::abort();
    // A link the desktop would open is a web address without line breaks.
    const QString link = headlines::webLinkOf(headline);
    if (!link.isEmpty() && (link.contains(u'\n') || link.contains(u'\r')))
        std::abort();

    // The headline's page holds no code of the feed's.
    const QString page = headlines::headlinePage(CSearchFeed(), headline).toLower();
    for (const char *code : { "<script", "<iframe", "<object", "<embed", "<form" })
        if (page.contains(QLatin1String(code)))
            std::abort();

    // The first half a query, the rest a text.
    const qsizetype half = bytes.size() / 2;
    const QByteArray query = bytes.left(half);
    const QByteArray text = bytes.mid(half);
    const pf::ComPtr<CZR_TextMatcher> matcher(new CZR_TextMatcher);
    if (matcher->SetQuery(query.constData()) == pf::S_OK)
        matcher->Match(text.constData(), nullptr);
    return 0;
}
