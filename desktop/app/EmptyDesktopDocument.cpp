#include "desktop/app/EmptyDesktopDocument.h"

#include "desktop/file/DesktopStreamMask.h"
#include "desktop/manager/DesktopStreamTable.h"

#include "platform/com/ComPtr.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"

int CEmptyDesktopDocument::StreamData(pf::u32 bit, pf::IStorage *root, bool loading, bool)
{
    if (bit != streammask::Cabinets || loading || !root)
        return 1;
    pf::ComPtr<pf::IStorage> portals;
    if (pf::failed(root->CreateStorage(QString::fromLatin1(desktopstreams::find(bit)->storage),
            pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, portals.put())))
        return 0;
    return 1;
}
