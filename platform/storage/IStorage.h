#pragma once
// A storage of a compound file (the IStorage interface): the root storage of
// an open file or one of its sub-storages. Reference counted: an object handed
// out through an out pointer carries one reference for the caller.
//
// Element names are 1 to 31 UTF-16 units without '/', '\', ':' or '!'
// (STG_E_INVALIDNAME otherwise); they compare without regard to case.
// Sub-elements are opened with STGM_SHARE_EXCLUSIVE (else STG_E_INVALIDFLAG)
// and with no more access than their storage (else STG_E_ACCESSDENIED); an
// element that is open cannot be opened or renamed again (STG_E_ACCESSDENIED).
// Destroying or replacing an element reverts its open objects: they answer
// STG_E_REVERTED from then on, as do all objects of a file whose root storage
// was released.
//
// Errors: HResults with the Windows values; nothing throws. Out pointers are
// null after a failure. Not thread-safe: a file's objects are used from one
// thread.

#include "platform/com/IUnknown.h"
#include "platform/core/HResult.h"
#include "platform/storage/IEnumStatStg.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageTypes.h"

#include <QList>
#include <QStringList>

namespace pf {

// QueryInterface answers IID_IStorage and IUnknown. The last Release of a
// changed root storage writes the file (see CompoundFile.h); a failure there
// is logged, as Release has no result. Holders keep it in a pf::ComPtr.
class IStorage : public IUnknown
{
public:
    // With STGM_CREATE an existing element of the name is replaced; without
    // it, STG_E_FILEALREADYEXISTS.
    virtual HResult CreateStream(const QString &name, u32 mode, IStream **stream) = 0;
    // A missing stream (or a storage of that name) is STG_E_FILENOTFOUND.
    // A stream opened for writing keeps its content.
    virtual HResult OpenStream(const QString &name, u32 mode, IStream **stream) = 0;
    // A new storage's modification time is the time of its creation.
    virtual HResult CreateStorage(const QString &name, u32 mode, IStorage **storage) = 0;
    virtual HResult OpenStorage(const QString &name, u32 mode, IStorage **storage) = 0;
    // Not offered: STG_E_UNIMPLEMENTEDFUNCTION.
    virtual HResult CopyTo(
        const QList<Guid> &excludedIids, const QStringList &excludedNames, IStorage *destination)
        = 0;
    virtual HResult MoveElementTo(
        const QString &name, IStorage *destination, const QString &newName, u32 flags)
        = 0;
    // On the root storage: writes the file when it changed (see CompoundFile.h);
    // STG_E_WRITEFAULT or STG_E_MEDIUMFULL leave the file as it was. On a
    // sub-storage: S_OK, the changes belong to the root's file already.
    virtual HResult Commit(u32 flags) = 0;
    // On the root storage: drops the changes not yet written (they live in
    // memory until a commit or the last release), reverts every element open
    // below it and reads the tree from the file again; the file is untouched.
    // On a sub-storage or a stream: S_OK, nothing to undo on its own.
    virtual HResult Revert() = 0;
    // Elements in the file's order: shorter names first, then by upper case.
    virtual HResult EnumElements(IEnumStatStg **enumerator) = 0;
    virtual HResult DestroyElement(const QString &name) = 0;
    // A new name already in use is STG_E_ACCESSDENIED.
    virtual HResult RenameElement(const QString &oldName, const QString &newName) = 0;
    // An empty name means this storage. Only the modification time is kept;
    // an invalid time leaves it as it is.
    virtual HResult SetElementTimes(
        const QString &name, const QDateTime &created, const QDateTime &accessed, const QDateTime &modified)
        = 0;
    virtual HResult SetClass(const Guid &clsid) = 0;
    // State bits cannot be stored: STG_E_UNIMPLEMENTEDFUNCTION.
    virtual HResult SetStateBits(u32 bits, u32 mask) = 0;
    // The root storage's name is the file's absolute path.
    virtual HResult Stat(StatStg *stat, u32 flags) = 0;

protected:
    virtual ~IStorage() = default;
};

} // namespace pf
