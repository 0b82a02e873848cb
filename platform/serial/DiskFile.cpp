#include "platform/serial/DiskFile.h"

#include "platform/core/HResult.h"
#include "platform/fs/FileLock.h"
#include "platform/serial/SerialLogging_p.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

// ENOENT means a missing file only when the folder it should be in exists;
// otherwise the path itself is wrong, as Windows tells the two apart.
FileException missingError(const QString &path)
{
    const QByteArray native = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat st;
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FileException(FileException::badPath, long(win32::ERROR_PATH_NOT_FOUND), path);
    return FileException(FileException::fileNotFound, long(win32::ERROR_FILE_NOT_FOUND), path);
}

FileException openError(int err, const QString &path)
{
    if (err == ENOENT)
        return missingError(path);
    return FileException::fromErrno(err, path);
}

} // namespace

DiskFile::DiskFile(const QString &path, OpenFlags flags)
{
    FileException error(FileException::none);
    if (!Open(path, flags, &error))
        throw error;
}

DiskFile::~DiskFile()
{
    if (m_fd >= 0 && ::close(m_fd) != 0)
        qCWarning(lcSerial) << "closing" << m_path << "on destruction failed, errno" << errno;
}

bool DiskFile::Open(const QString &path, OpenFlags flags, FileException *error)
{
    auto fail = [&](FileException e) {
        if (error)
            *error = std::move(e);
        return false;
    };
    if (m_fd >= 0)
        return fail(FileException(FileException::genericException, long(win32::ERROR_INVALID_HANDLE), path));

    const u32 bits = u32(flags.toInt());
    const u32 access = bits & 0x3;
    if (access == 0x3)
        return fail(
            FileException(FileException::genericException, long(win32::ERROR_INVALID_PARAMETER), path));
    const u32 share = bits & 0x70;
    const bool lock = share == shareExclusive || share == shareDenyWrite || share == shareDenyRead;
    const bool create = bits & modeCreate;
    const bool truncate = create && !(bits & modeNoTruncate);

    int oflags = O_CLOEXEC | O_NOCTTY;
    oflags |= access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY;
    if (create)
        oflags |= O_CREAT;
    // Truncate only once the lock is ours, so a refused opener never empties
    // the file that someone else holds. Without write access there is no
    // ftruncate, so that rare case truncates on open.
    const bool truncateLater = truncate && lock && access != modeRead;
    if (truncate && !truncateLater)
        oflags |= O_TRUNC;

    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty())
        return fail(missingError(path));
    // A file replaced by a rename between our open and our lock is opened
    // again, so the lock is always on the file the path names.
    int fd = -1;
    for (int attempt = 0;; ++attempt) {
        do {
            fd = ::open(native.constData(), oflags, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return fail(openError(errno, path));
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            const int err = errno;
            ::close(fd);
            return fail(FileException::fromErrno(err, path));
        }
        // A folder opens read-only on Linux; Windows refuses it as a file.
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            return fail(FileException(FileException::accessDenied, long(win32::ERROR_ACCESS_DENIED), path));
        }
        if (!lock)
            break;
        const int err = fs::lockDescriptor(fd, path, false);
        if (err == 0)
            break;
        ::close(fd);
        if (err == EWOULDBLOCK || (err == ESTALE && attempt >= 8))
            return fail(
                FileException(FileException::sharingViolation, long(win32::ERROR_SHARING_VIOLATION), path));
        if (err != ESTALE)
            return fail(FileException::fromErrno(err, path));
    }

    auto failClose = [&](FileException e) {
        ::close(fd);
        return fail(std::move(e));
    };
    if (truncateLater && ::ftruncate(fd, 0) != 0)
        return failClose(FileException::fromErrno(errno, path));

    m_fd = fd;
    m_access = access;
    m_path = path;
    return true;
}

void DiskFile::checkOpen() const
{
    if (m_fd < 0)
        throw FileException(FileException::invalidFile, long(win32::ERROR_INVALID_HANDLE), m_path);
}

void DiskFile::throwErrno(int err) const
{
    FileException::throwErrno(err, m_path);
}

u32 DiskFile::Read(void *buffer, u32 count)
{
    checkOpen();
    if (m_access == modeWrite)
        throw FileException(FileException::accessDenied, long(win32::ERROR_ACCESS_DENIED), m_path);
    char *out = static_cast<char *>(buffer);
    u32 done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno);
        }
        if (n == 0)
            break;
        done += u32(n);
    }
    return done;
}

void DiskFile::Write(const void *buffer, u32 count)
{
    checkOpen();
    if (m_access == modeRead)
        throw FileException(FileException::accessDenied, long(win32::ERROR_ACCESS_DENIED), m_path);
    const char *in = static_cast<const char *>(buffer);
    u32 done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno);
        }
        if (n == 0)
            throwErrno(ENOSPC);
        done += u32(n);
    }
}

u64 DiskFile::Seek(i64 offset, SeekFrom from)
{
    checkOpen();
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(m_fd, off_t(offset), whence);
    if (pos < 0)
        throwErrno(errno);
    return u64(pos);
}

u64 DiskFile::GetLength() const
{
    checkOpen();
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        throwErrno(errno);
    return u64(st.st_size);
}

void DiskFile::SetLength(u64 length)
{
    checkOpen();
    if (m_access == modeRead)
        throw FileException(FileException::accessDenied, long(win32::ERROR_ACCESS_DENIED), m_path);
    if (length > u64(std::numeric_limits<off_t>::max()))
        throwErrno(EINVAL);
    if (::ftruncate(m_fd, off_t(length)) != 0)
        throwErrno(errno);
}

u64 DiskFile::GetPosition() const
{
    checkOpen();
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        throwErrno(errno);
    return u64(pos);
}

void DiskFile::Flush()
{
    checkOpen();
    if (m_access != modeRead && ::fsync(m_fd) != 0 && errno != EINVAL)
        throwErrno(errno);
}

void DiskFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried; the error (a lost delayed write) is still reported.
    if (::close(fd) != 0 && errno != EINTR)
        throwErrno(errno);
}

void DiskFile::Abort()
{
    if (m_fd < 0)
        return;
    if (::close(m_fd) != 0)
        qCWarning(lcSerial) << "aborting" << m_path << ": close failed, errno" << errno;
    m_fd = -1;
}

std::optional<u64> DiskFile::knownRemaining() const
{
    if (m_fd < 0)
        return std::nullopt;
    struct stat st;
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    // Pipes and character devices have no meaningful size.
    if (pos < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return st.st_size > pos ? u64(st.st_size - pos) : u64(0);
}

} // namespace pf
