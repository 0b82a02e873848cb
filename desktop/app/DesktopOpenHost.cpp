/*
 * Serves a document without data: on saving, the Cabinets bit creates its storage and leaves it
 * empty, and every other request reports success.
 */
#include "desktop/app/DesktopOpenHost.h"

#include "desktop/file/DesktopStreamMask.h"
#include "desktop/manager/DesktopStreamTable.h"

#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"

int CEmptyDesktopDocument::StreamData(pf::u32 bit, pf::IStorage *root, bool loading, bool)
{
    if (bit != streammask::Cabinets || loading || !root)
        return 1;
    pf::IStorage *portals = nullptr;
    if (pf::failed(root->CreateStorage(QString::fromLatin1(desktopstreams::find(bit)->storage),
            pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &portals)))
        return 0;
    // The storage only has to exist, so its reference is given back at once.
    portals->Release();
    return 1;
}
