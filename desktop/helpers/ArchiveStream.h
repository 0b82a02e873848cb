#pragma once
// An IStream over an archive (not owned), so that a component can write
// itself straight into a desktop-file record. Read, write, seek (the
// archive is flushed, then its file moved) and commit only.
//
// Reference count starts at 0 (see FileStream.h). Errors: HResults; a read
// that fails is S_FALSE with nothing read, a short read at the end is S_OK.

#include "platform/com/RefCounted.h"
#include "platform/serial/Archive.h"
#include "platform/storage/IStream.h"

class CArchiveStream : public pf::IStream, public pf::RefCounted
{
public:
    explicit CArchiveStream(pf::Archive *archive);

    pf::HResult QueryInterface(const pf::Guid &iid, void **object) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult Read(void *buffer, pf::u32 count, pf::u32 *read) override;
    pf::HResult Write(const void *data, pf::u32 count, pf::u32 *written) override;
    pf::HResult Seek(pf::i64 move, pf::u32 origin, pf::u64 *newPosition) override;
    pf::HResult SetSize(pf::u64) override { return pf::E_NOTIMPL; }
    pf::HResult CopyTo(pf::IStream *, pf::u64, pf::u64 *, pf::u64 *) override { return pf::E_FAIL; }
    pf::HResult Commit(pf::u32 flags) override;
    pf::HResult Revert() override { return pf::E_NOTIMPL; }
    pf::HResult LockRegion(pf::u64, pf::u64, pf::u32) override { return pf::STG_E_INVALIDFUNCTION; }
    pf::HResult UnlockRegion(pf::u64, pf::u64, pf::u32) override { return pf::STG_E_INVALIDFUNCTION; }
    pf::HResult Stat(pf::StatStg *, pf::u32) override { return pf::STG_E_ACCESSDENIED; }
    pf::HResult Clone(pf::IStream **) override { return pf::E_NOTIMPL; }

private:
    pf::Archive *m_archive;
};
