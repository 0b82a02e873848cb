/*
 * Reads the member directory and, for a spanned set, prepares the storage for its other volumes.
 */
#include "sfx/SfxOpen.h"

#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALPkArchive.h"

int sfxOpenArchive(ALPkArchive &archive, ALEntryList &entries)
{
    const int n = archive.ReadDirectory(entries);
    // Empty (0) and failed (negative) both return before the storage is touched.
    if (n <= 0)
        return n;
    ALStorage *storage = archive.GetStorageObject();
    if (storage->IsSpanMode()) {
        storage->IgnoreExtInVolumeName(1);
        storage->SetSelfextractingCodeSize(static_cast<unsigned long>(archive.GetSelfextractingCodeSize()));
    }
    return n;
}
