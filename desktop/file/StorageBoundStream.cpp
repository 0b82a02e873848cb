#include "desktop/file/StorageBoundStream.h"

#include "desktop/file/DesktopFileStorage.h"
#include "platform/com/IUnknown.h"
#include "platform/storage/IStorage.h"

using pf::HResult;
using pf::u32;
using pf::u64;

CStorageBoundStream::CStorageBoundStream(
    CDesktopFileStorage *fileStorage, pf::IStorage *subStorage, pf::IStream *inner)
    : pf::RefCounted(1)
    , m_pFileStorage(pf::ComPtr<pf::IStorage>::adopt(fileStorage))
    , m_pStorage(pf::ComPtr<pf::IStorage>::adopt(subStorage))
    , m_pStream(pf::ComPtr<pf::IStream>::adopt(inner))
{
}

CStorageBoundStream::~CStorageBoundStream()
{
    m_pStream.reset();
    m_pStorage.reset();
    m_pFileStorage.reset();
}

HResult CStorageBoundStream::QueryInterface(const pf::Guid &iid, void **object)
{
    if (!object)
        return pf::E_POINTER;
    if (iid == pf::IID_IStream || iid == pf::IID_ISequentialStream || iid == pf::IID_IUnknown) {
        *object = static_cast<pf::IStream *>(this);
        AddRef();
        return pf::S_OK;
    }
    return m_pStream->QueryInterface(iid, object);
}

u32 CStorageBoundStream::AddRef()
{
    return addRef();
}

u32 CStorageBoundStream::Release()
{
    return release();
}

HResult CStorageBoundStream::Read(void *buffer, u32 count, u32 *read)
{
    return m_pStream->Read(buffer, count, read);
}

HResult CStorageBoundStream::Write(const void *data, u32 count, u32 *written)
{
    return m_pStream->Write(data, count, written);
}

HResult CStorageBoundStream::Seek(pf::i64 move, u32 origin, u64 *newPosition)
{
    return m_pStream->Seek(move, origin, newPosition);
}

HResult CStorageBoundStream::SetSize(u64 size)
{
    return m_pStream->SetSize(size);
}

HResult CStorageBoundStream::CopyTo(pf::IStream *destination, u64 count, u64 *read, u64 *written)
{
    return m_pStream->CopyTo(destination, count, read, written);
}

HResult CStorageBoundStream::Commit(u32 flags)
{
    return m_pStream->Commit(flags);
}

HResult CStorageBoundStream::Revert()
{
    return m_pStream->Revert();
}

HResult CStorageBoundStream::LockRegion(u64 offset, u64 count, u32 lockType)
{
    return m_pStream->LockRegion(offset, count, lockType);
}

HResult CStorageBoundStream::UnlockRegion(u64 offset, u64 count, u32 lockType)
{
    return m_pStream->UnlockRegion(offset, count, lockType);
}

HResult CStorageBoundStream::Stat(pf::StatStg *stat, u32 flags)
{
    return m_pStream->Stat(stat, flags);
}

HResult CStorageBoundStream::Clone(pf::IStream **stream)
{
    return m_pStream->Clone(stream);
}
