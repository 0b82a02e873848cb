// Fuzz target for replies of the news-search service: the fault, list and
// RSS-file parsers and the encoding read over any bytes.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "links/feeds/XmlRpc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > kXmlRpcBodyLimit)
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    XmlRpcIsFault(body);
    XmlRpcIsResponse(body);
    QString text;
    int code = 0;
    XmlRpcGetFault(body, &text, &code);
    XmlRpcGetEncoding(body);
    QList<XmlRpcRecord> list;
    if (XmlRpcParseList(body, &list) != list.size())
        std::abort();
    QString title;
    QString file;
    XmlRpcParseRssFile(body, &title, &file);
    return 0;
}
