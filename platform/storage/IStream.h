#pragma once
// A stream of a compound file (the IStream interface). Reference counted:
// an object handed out through an out pointer carries one reference for the
// caller; Release at 0 deletes it.
//
// Errors: every operation returns an HResult with the Windows values
// (STG_E_ACCESSDENIED for a read on a write-only stream, STG_E_REVERTED once
// the element was destroyed or its file closed, ...); nothing throws.
// Not thread-safe: a stream and its file are used from one thread.

#include "platform/com/IUnknown.h"
#include "platform/core/HResult.h"
#include "platform/storage/StorageTypes.h"

namespace pf {

// QueryInterface answers IID_IStream, IID_ISequentialStream and IUnknown.
// Holders keep it in a pf::ComPtr.
class IStream : public IUnknown
{
public:
    // Reads up to count bytes at the seek position; fewer at the end (S_OK).
    virtual HResult Read(void *buffer, u32 count, u32 *read) = 0;
    // Writes at the seek position; a gap past the end is filled with zeros.
    virtual HResult Write(const void *data, u32 count, u32 *written) = 0;
    // Moves the seek position; a position before the start is
    // STG_E_INVALIDFUNCTION, one past the end is allowed.
    virtual HResult Seek(i64 move, u32 origin, u64 *newPosition) = 0;
    virtual HResult SetSize(u64 size) = 0;
    // Copies count bytes from the seek position to the other stream.
    virtual HResult CopyTo(IStream *destination, u64 count, u64 *read, u64 *written) = 0;
    // Direct mode: the data already belongs to the file; the file itself is
    // written by its root storage (see CompoundFile.h). S_OK.
    virtual HResult Commit(u32 flags) = 0;
    virtual HResult Revert() = 0;
    // Region locks are not offered by compound files: STG_E_INVALIDFUNCTION.
    virtual HResult LockRegion(u64 offset, u64 count, u32 lockType) = 0;
    virtual HResult UnlockRegion(u64 offset, u64 count, u32 lockType) = 0;
    virtual HResult Stat(StatStg *stat, u32 flags) = 0;
    // Not offered: STG_E_UNIMPLEMENTEDFUNCTION.
    virtual HResult Clone(IStream **stream) = 0;

protected:
    virtual ~IStream() = default;
};

} // namespace pf
