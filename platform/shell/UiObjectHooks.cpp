#include "platform/shell/UiObjectHooks.h"

namespace pf::shell {

namespace {
FsUiObjectMaker &maker()
{
    static FsUiObjectMaker m;
    return m;
}
} // namespace

void setFsUiObjectMaker(FsUiObjectMaker m)
{
    maker() = std::move(m);
}

const FsUiObjectMaker &fsUiObjectMaker()
{
    return maker();
}

} // namespace pf::shell
