/*
 * Keeps each installed maker in a function-local static, empty until its setter runs; getters
 * return a reference to that slot, so a later set shows through it.
 */
#include "platform/shell/UiObjectHooks.h"

namespace pf::shell {

namespace {
FsUiObjectMaker &maker()
{
    static FsUiObjectMaker m;
    return m;
}
FolderViewMaker &viewMaker()
{
    static FolderViewMaker m;
    return m;
}
} // namespace

void setFolderViewMaker(FolderViewMaker m)
{
    viewMaker() = std::move(m);
}

const FolderViewMaker &folderViewMaker()
{
    return viewMaker();
}

void setFsUiObjectMaker(FsUiObjectMaker m)
{
    maker() = std::move(m);
}

const FsUiObjectMaker &fsUiObjectMaker()
{
    return maker();
}

} // namespace pf::shell
