#pragma once
// A stream of a sub-storage of the desktop file, handed to a consumer (a
// panel's saved state) so that the sub-storage and the file stay open
// exactly as long as the stream is used.
//
// Every IStream operation goes to the inner stream. The object counts its own
// references (1 for its creator); when the last goes it releases the inner
// stream, then the sub-storage, then the file. QueryInterface for the stream
// interfaces answers this object, so no holder can release the inner stream
// past it.
// Errors: the inner stream's HResults. Not thread-safe.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/IStream.h"

class CDesktopFileStorage;

class CStorageBoundStream final : public pf::IStream, private pf::RefCounted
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
    ~CStorageBoundStream() override;

    // Released in the reverse order: the stream first, then its storage,
    // then the file; each keeps the next one's elements in use.
    pf::ComPtr<pf::IStorage> m_pFileStorage;
    pf::ComPtr<pf::IStorage> m_pStorage;
    pf::ComPtr<pf::IStream> m_pStream;
};
