#include "platform/fs/FileLock.h"

#include "platform/fs/FsLogging.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::fs {

namespace {

// A path replaced again and again while we lock gives up after this many
// openings rather than spinning.
constexpr int kReopenAttempts = 16;

int flockDescriptor(int fd, bool wait)
{
    const int op = wait ? LOCK_EX : LOCK_EX | LOCK_NB;
    while (::flock(fd, op) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Whether path still names the file open on fd.
bool namesFile(int fd, const QByteArray &path)
{
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

int lockOpened(int fd, const QByteArray &path, bool wait)
{
    if (fd < 0)
        return EBADF;
    if (const int err = flockDescriptor(fd, wait))
        return err;
    if (!namesFile(fd, path)) {
        ::flock(fd, LOCK_UN);
        return ESTALE;
    }
    return 0;
}

} // namespace

int lockDescriptor(int descriptor, const QString &path, bool wait)
{
    return lockOpened(descriptor, QFile::encodeName(path), wait);
}

FileLock::~FileLock()
{
    unlock();
}

FileLock::FileLock(FileLock &&other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this != &other) {
        unlock();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

int FileLock::tryLock(const QString &path, Access access, Missing missing)
{
    return acquire(path, access, missing, false);
}

int FileLock::lock(const QString &path, Access access, Missing missing)
{
    return acquire(path, access, missing, true);
}

int FileLock::acquire(const QString &path, Access access, Missing missing, bool wait)
{
    unlock();
    const QByteArray name = QFile::encodeName(path);
    int flags = (access == Access::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY;
    if (missing == Missing::Create)
        flags |= O_CREAT;
    int err = ESTALE;
    for (int attempt = 0; attempt < kReopenAttempts && err == ESTALE; ++attempt) {
        int fd;
        do {
            fd = ::open(name.constData(), flags, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return errno;
        err = lockOpened(fd, name, wait);
        if (err == 0) {
            m_fd = fd;
            return 0;
        }
        ::close(fd);
        // Replaced between our open and our lock; without Create a file
        // that is gone now is simply missing.
    }
    if (err == ESTALE)
        qCWarning(lcFs, "%s kept being replaced while it was locked", name.constData());
    return err;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Closing the last descriptor of the description drops the lock.
    if (::close(m_fd) != 0)
        qCWarning(lcFs, "closing a locked file failed: %s", std::strerror(errno));
    m_fd = -1;
}

} // namespace pf::fs
