#include "links/core/NodeSheetHooks.h"

namespace {
NodeSheetHooks &hooks()
{
    static NodeSheetHooks h;
    return h;
}
} // namespace

void SetNodeSheetHooks(NodeSheetHooks h)
{
    hooks() = std::move(h);
}

const NodeSheetHooks &nodeSheetHooks()
{
    return hooks();
}
