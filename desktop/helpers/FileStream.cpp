/*
 * Serves IStream calls from one of two sources, a POSIX descriptor or a pf::File. Each operation
 * tries the descriptor first, then the file, and answers with a failure or S_FALSE when there is
 * neither. The stream closes its source when destroyed, so a caller that wants to keep the source
 * open must call detach() before that.
 */
#include "desktop/helpers/FileStream.h"

#include "platform/com/IUnknown.h"
#include "platform/storage/StorageTypes.h"

#include <QLoggingCategory>

#include <cerrno>
#include <unistd.h>

using namespace pf;

namespace {
File::SeekFrom seekFrom(u32 origin)
{
    switch (origin) {
    case STREAM_SEEK_CUR:
        return File::current;
    case STREAM_SEEK_END:
        return File::end;
    default:
        return File::begin; // any other value counts as the beginning
    }
}
// The same mapping as seekFrom, in the constants lseek takes; the two must agree for both sources
// to seek alike.
int whence(u32 origin)
{
    return origin == STREAM_SEEK_CUR ? SEEK_CUR : origin == STREAM_SEEK_END ? SEEK_END : SEEK_SET;
}
} // namespace

CFileStream::CFileStream()
    : RefCounted(0)
{
}

CFileStream::CFileStream(int handle)
    : RefCounted(0)
    , m_handle(handle)
{
}

CFileStream::CFileStream(File *file)
    : RefCounted(0)
    , m_file(file)
{
}

CFileStream::~CFileStream()
{
    if (m_handle >= 0) {
        ::close(m_handle);
    } else if (m_file) {
        try {
            m_file->Close();
        } catch (const FileException &) {
            // Nothing to tell from a destructor; the file is closed all the same.
            m_file->Abort();
        }
    }
}

// Afterwards the stream has no source: Read answers S_FALSE, Write and Commit E_FAIL, Seek
// STG_E_INVALIDPOINTER.
void CFileStream::detach()
{
    m_handle = -1;
    m_file = nullptr;
}

HResult CFileStream::QueryInterface(const Guid &iid, void **object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IStream && iid != IID_ISequentialStream)
        return E_NOINTERFACE;
    *object = static_cast<IStream *>(this);
    AddRef();
    return S_OK;
}

HResult CFileStream::Read(void *buffer, u32 count, u32 *read)
{
    if (read)
        *read = 0;
    if (m_handle >= 0) {
        const ssize_t n = ::read(m_handle, buffer, count);
        if (n < 0)
            return S_FALSE;
        // At the end of the file n is 0, and the call still succeeds with nothing read.
        if (read)
            *read = u32(n);
        return S_OK;
    }
    if (m_file) {
        try {
            const u32 n = m_file->Read(buffer, count);
            if (read)
                *read = n;
            return S_OK;
        } catch (const FileException &) {
            return E_FAIL;
        }
    }
    return S_FALSE;
}

HResult CFileStream::Write(const void *data, u32 count, u32 *written)
{
    if (written)
        *written = 0;
    if (m_handle >= 0) {
        const char *p = static_cast<const char *>(data);
        u32 left = count;
        // A write may take only part of the data: if 60 of 100 bytes go out, p moves on by 60 and
        // the loop sends the other 40. An interrupted call is repeated. The caller's count is set
        // only once everything is out, so it stays 0 on failure even if some bytes were written.
        while (left > 0) {
            const ssize_t n = ::write(m_handle, p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return STG_E_MEDIUMFULL;
            }
            p += n;
            left -= u32(n);
        }
        if (written)
            *written = count;
        return S_OK;
    }
    if (m_file) {
        try {
            m_file->Write(data, count);
            if (written)
                *written = count;
            return S_OK;
        } catch (const FileException &) {
            return E_FAIL;
        }
    }
    return E_FAIL;
}

HResult CFileStream::Seek(i64 move, u32 origin, u64 *newPosition)
{
    if (newPosition)
        *newPosition = 0;
    if (m_handle >= 0) {
        // The descriptor gets the full 64-bit move and reports the full position.
        const off_t p = ::lseek(m_handle, off_t(move), whence(origin));
        if (p < 0)
            return STG_E_INVALIDPOINTER;
        if (newPosition)
            *newPosition = u64(p);
        return S_OK;
    }
    if (m_file) {
        try {
            // For a pf::File the move is cut to its low 32 bits and sign-extended, and the
            // position reported is also cut to 32 bits.
            const u64 p = m_file->Seek(i64(i32(u32(move))), seekFrom(origin));
            if (newPosition)
                *newPosition = u32(p);
            return S_OK;
        } catch (const FileException &) {
            return STG_E_INVALIDPOINTER;
        }
    }
    return STG_E_INVALIDPOINTER;
}

HResult CFileStream::Commit(u32)
{
    // fsync waits until the system has handed the data to the device.
    if (m_handle >= 0)
        return ::fsync(m_handle) == 0 ? S_OK : STG_E_MEDIUMFULL;
    if (m_file) {
        try {
            m_file->Flush();
            return S_OK;
        } catch (const FileException &) {
            return STG_E_MEDIUMFULL;
        }
    }
    return E_FAIL;
}
