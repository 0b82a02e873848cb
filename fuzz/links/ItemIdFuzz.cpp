// Fuzz target for item identifiers from outside: every accessor on an item
// (through the list check) and on a node part held alone, and the deep
// comparison. Built with -fsanitize=fuzzer,address,undefined.

#include "links/core/LinkItemId.h"
#include "links/core/LinkPidl.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void touchItem(const pf::u8 *item)
{
    (void)IsLinkItemId(item);
    (void)GetItemVersion(item);
    (void)GetItemType(item);
    (void)GetItemNode(item);
    (void)GetItemName(item);
    (void)GetItemComment(item);
    (void)GetItemLocation(item);
    (void)GetItemScript(item);
    (void)GetItemTitle(item);
    pf::Guid icon;
    GetItemGuid(item, &icon);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const pf::shell::IdList list = pf::shell::IdList::parse(data, size);
    if (!list.isNull()) {
        for (const pf::u8 *item = list.data(); !pf::shell::isListEnd(item); item = pf::shell::nextItem(item))
            touchItem(item);
        (void)ComparePidls(list.data(), list.data(), true);
        pf::shell::IdList copy = pf::shell::IdList::copyOf(list.data());
        (void)ComparePidls(list.data(), copy.data(), true);
        (void)IsFeedSideItem(list.data());
    }
    // The same bytes as a node part without its size field.
    (void)GetNodeType(data, size);
    (void)GetValidNode(data, size);
    (void)GetNodeLength(data, size);
    (void)GetNodeName(data, size);
    (void)GetNodeComment(data, size);
    (void)GetNodeLocation(data, size);
    (void)GetNodeScript(data, size);
    (void)GetNodeTitle(data, size);
    return 0;
}
