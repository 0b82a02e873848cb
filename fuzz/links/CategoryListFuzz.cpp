// Fuzz target for the news service's category list: any text read as the
// OPML list, and any bytes expanded as the cached, compressed copy of it.
// Built with clang's -fsanitize=fuzzer,address,undefined.

#include "links/wizards/core/ServiceCategories.h"
#include "links/wizards/core/TextBlock.h"

#include <cstddef>
#include <cstdint>

namespace {

int count(const CategoryNode &node, int depth)
{
    // A tree deeper than the reader's limit would have been cut.
    if (depth > kCategoryDepthLimit + 1)
        __builtin_trap();
    int n = 1;
    for (const CategoryNode &child : node.children)
        n += count(child, depth + 1);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 18)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CategoryNode root;
    if (ParseCategoryOpml(QString::fromUtf8(bytes), &root))
        count(root, 0);
    if (const std::optional<QByteArray> text = ExpandTextBlock(bytes)) {
        // What expands was at most as long as the block says.
        if (text->size() > kTextBlockLimit)
            __builtin_trap();
    }
    const QByteArray again = CompressTextBlock(bytes);
    if (!bytes.isEmpty() && (again.isEmpty() || ExpandTextBlock(again) != bytes.toByteArray()))
        __builtin_trap();
    return 0;
}
