#pragma once
// A stream of a sub-storage of the desktop file, handed to a consumer (a
// panel's saved state) so that the sub-storage and the file stay open
// exactly as long as the stream is used.
//
// Every IStream operation goes to the inner stream; the reference count is
// the inner stream's. When it reaches 0 the object releases the sub-storage,
// then the file, and deletes itself. QueryInterface for the stream interfaces
// answers this object, so no holder can release the inner stream past it.
// Errors: the inner stream's HResults. Not thread-safe.

#include "platform/storage/IStream.h"

class CDesktopFileStorage;

namespace pf {
class IStorage;
}

class CStorageBoundStream final : public pf::IStream
{
public:
    // Takes over one reference of each; none may be null.
    CStorageBoundStream(CDesktopFileStorage *fileStorage, pf::IStorage *subStorage, pf::IStream *inner);
    CStorageBoundStream(const CStorageBoundStream &) = delete;
    CStorageBoundStream &operator=(const CStorageBoundStream &) = delete;

    pf::HResult QueryInterface(const pf::Guid &iid, void **object) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;
    pf::HResult Read(void *buffer, pf::u32 count, pf::u32 *read) override;
    pf::HResult Write(const void *data, pf::u32 count, pf::u32 *written) override;
    pf::HResult Seek(pf::i64 move, pf::u32 origin, pf::u64 *newPosition) override;
    pf::HResult SetSize(pf::u64 size) override;
    pf::HResult CopyTo(pf::IStream *destination, pf::u64 count, pf::u64 *read, pf::u64 *written) override;
    pf::HResult Commit(pf::u32 flags) override;
    pf::HResult Revert() override;
    pf::HResult LockRegion(pf::u64 offset, pf::u64 count, pf::u32 lockType) override;
    pf::HResult UnlockRegion(pf::u64 offset, pf::u64 count, pf::u32 lockType) override;
    pf::HResult Stat(pf::StatStg *stat, pf::u32 flags) override;
    pf::HResult Clone(pf::IStream **stream) override;

private:
    ~CStorageBoundStream() override = default;

    pf::IStream *m_pStream;
    pf::IStorage *m_pStorage;
    CDesktopFileStorage *m_pFileStorage;
};
