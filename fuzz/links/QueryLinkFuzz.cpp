// Fuzz target for news query links: any text split into the parts, each part
// loaded into its page's record and saved again, and the link rebuilt.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "links/wizards/core/QueryLink.h"

#include <cstddef>
#include <cstdint>

namespace {

template <typename Record> QString again(const QString &part)
{
    Record r;
    r.Load(part);
    return r.Save();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const QString link = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QueryParts parts = QueryParts::Split(link);
    QueryParts saved;
    saved.keywords = again<QueryKeywords>(parts.keywords);
    saved.headline = again<QueryHeadline>(parts.headline);
    saved.additional = again<QueryAdditional>(parts.additional);
    saved.categories = again<QueryCategories>(parts.categories);
    saved.industries = again<QueryIndustries>(parts.industries);
    saved.location = again<QueryLocation>(parts.location);
    saved.editorial = again<QueryEditorial>(parts.editorial);
    QueryParts::Split(saved.Link(QStringLiteral("h"))).HasQuery();
    for (QChar c : { QChar(u'|'), QChar(u' ') })
        query::GetItem(link, c, query::CountItems(link, c));
    return 0;
}
