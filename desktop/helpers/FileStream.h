#pragma once
// An IStream over a file: a POSIX descriptor (the handle) or a pf::File,
// for components that persist themselves into a stream while the desktop
// file's parts are archives and files. Read, write, seek and commit only.
//
// Reference count starts at 0; the first QueryInterface takes it, the last
// Release deletes the object. It may also live on the stack for one save or
// load, without counting. Destroying it closes the descriptor, or the
// file; a user that keeps them clears them first (detach()).
// Errors: HResults; a read that fails, or has nothing to read from, answers
// S_FALSE with nothing read.

#include "platform/com/RefCounted.h"
#include "platform/serial/File.h"
#include "platform/storage/IStream.h"

class CFileStream : public pf::IStream, public pf::RefCounted
{
public:
    CFileStream();
    explicit CFileStream(int handle);
    explicit CFileStream(pf::File *file);
    ~CFileStream() override;

    // Forgets the descriptor and the file without closing them.
    void detach();

    pf::HResult QueryInterface(const pf::Guid &iid, void **object) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return releaseRef(); }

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
    pf::u32 releaseRef() { return pf::RefCounted::release(); }
    int m_handle = -1;
    pf::File *m_file = nullptr;
};
