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

} // namespace

u32 replaceFile(const QString &path, QByteArrayView bytes, const fs::ReplaceOptions &options)
{
    const int err = fs::replaceFile(path, bytes, options);
    // No new file beside path can only mean a missing folder.
    return err == ENOENT ? win32::ERROR_PATH_NOT_FOUND : win32FromErrno(err);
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

} // namespace pf::regfile
