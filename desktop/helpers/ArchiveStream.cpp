/*
 * Lets code that speaks IStream read and write through an archive the stream does not own, turning
 * the archive's exceptions into HResults. Read, Write and Seek zero their optional result first
 * and fill it in only on success, so a caller sees zero after a failure. The archive must outlive
 * the stream.
 */
#include "desktop/helpers/ArchiveStream.h"

#include "platform/com/IUnknown.h"
#include "platform/storage/StorageTypes.h"

using namespace pf;

CArchiveStream::CArchiveStream(Archive *archive)
    : RefCounted(0)
    , m_archive(archive)
{
}

HResult CArchiveStream::QueryInterface(const Guid &iid, void **object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    // The out pointer is already null here, so a refused interface leaves the caller nothing to
    // release; a granted one carries a reference.
    if (iid != IID_IUnknown && iid != IID_IStream && iid != IID_ISequentialStream)
        return E_NOINTERFACE;
    *object = static_cast<IStream *>(this);
    AddRef();
    return S_OK;
}

HResult CArchiveStream::Read(void *buffer, u32 count, u32 *read)
{
    if (read)
        *read = 0;
    try {
        const u32 n = m_archive->Read(buffer, count);
        if (read)
            *read = n;
        return S_OK;
    } catch (const pf::Exception &) {
        // What the components that persist into the stream expect: nothing
        // read, as at the end.
        return S_FALSE;
    }
}

HResult CArchiveStream::Write(const void *data, u32 count, u32 *written)
{
    if (written)
        *written = 0;
    try {
        m_archive->Write(data, count);
        if (written)
            *written = count;
        return S_OK;
    } catch (const pf::Exception &) {
        return STG_E_MEDIUMFULL;
    }
}

HResult CArchiveStream::Seek(i64 move, u32 origin, u64 *newPosition)
{
    if (newPosition)
        *newPosition = 0;
    try {
        // Flushed before the file moves, so that pending bytes go out at the old position.
        m_archive->Flush();
        const File::SeekFrom from = origin == STREAM_SEEK_CUR ? File::current
            : origin == STREAM_SEEK_END                       ? File::end
                                                              : File::begin;
        // Only the low 32 bits of the move count, read as signed: 0xFFFFFFFF moves by -1.
        const u64 p = m_archive->GetFile()->Seek(i64(i32(u32(move))), from);
        if (newPosition)
            *newPosition = u32(p);
        return S_OK;
    } catch (const pf::Exception &) {
        return STG_E_INVALIDPOINTER;
    }
}

HResult CArchiveStream::Commit(u32)
{
    try {
        m_archive->Flush();
        return S_OK;
    } catch (const pf::Exception &) {
        return STG_E_MEDIUMFULL;
    }
}
