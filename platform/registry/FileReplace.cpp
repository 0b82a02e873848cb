#include "platform/registry/FileReplace_p.h"

#include "platform/core/HResult.h"
#include "platform/core/SystemError.h"
#include "platform/registry/RegistryLogging.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::regfile {

namespace {

FileStamp stampOf(const struct stat &st)
{
    FileStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    s.ctimeSec = st.st_ctim.tv_sec;
    s.ctimeNsec = st.st_ctim.tv_nsec;
    return s;
}

void syncFolderOf(const QByteArray &target)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        qCWarning(lcRegistry) << "could not flush the folder of" << QFile::decodeName(target) << "errno"
                              << errno;
    if (fd >= 0)
        ::close(fd);
}

} // namespace

u32 replaceFile(const QString &path, QByteArrayView bytes, mode_t mode)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = target + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) // a missing entry here can only be the folder
        return errno == ENOENT ? win32::ERROR_PATH_NOT_FOUND : win32FromErrno(errno);
    auto fail = [&](int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        return win32FromErrno(err);
    };
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        p += n;
        left -= n;
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 || ::rename(temp.constData(), target.constData()) != 0)
        return fail(errno);
    syncFolderOf(target);
    return win32::ERROR_SUCCESS;
}

bool FileStamp::isRecent() const
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - std::max(mtimeSec, ctimeSec) < 2;
}

FileStamp stampOfPath(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

u32 readFile(const QString &path, QByteArray *bytes, FileStamp *stamp)
{
    bytes->clear();
    *stamp = {};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? win32::ERROR_FILE_NOT_FOUND : win32FromErrno(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return win32FromErrno(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return win32::ERROR_ACCESS_DENIED;
    }
    *stamp = stampOf(st);
    bytes->reserve(qsizetype(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            bytes->clear();
            return win32FromErrno(err);
        }
        bytes->append(buffer, n);
    }
    ::close(fd);
    return win32::ERROR_SUCCESS;
}

FileLock::FileLock(const QString &lockPath)
{
    const QByteArray name = QFile::encodeName(lockPath);
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0 && (errno == EACCES || errno == EROFS))
        m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC); // a lock needs no write access
    if (m_fd < 0) {
        m_error = win32FromErrno(errno);
        return;
    }
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            m_error = win32FromErrno(errno);
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
}

} // namespace pf::regfile
