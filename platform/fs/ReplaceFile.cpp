/*
 * Replaces files whole through a new file beside them. replaceFile, replaceFileWith and
 * ReplacingFile differ in who writes the bytes, and all end in putInPlace, which sets the mode,
 * flushes, closes, locks if asked, renames and flushes the folder, in that order. putInPlace takes
 * over the descriptor and the temporary name: it closes the one on every path and removes the
 * other on failure. Errors travel as errno values, saved before cleaning up can change them.
 */
#include "platform/fs/ReplaceFile.h"

#include "platform/fs/FileLock.h"
#include "platform/fs/FsLogging.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::fs {

namespace {

ReplaceHook g_hook = nullptr;

void reach(ReplaceStage stage)
{
    if (g_hook)
        g_hook(stage);
}

QString writeTarget(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        // A dangling link has no canonical path, so path itself comes back and the rename then
        // takes the place of the link.
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return path;
}

// Made with O_EXCL under a fresh name, so the umask shapes a new file's
// permissions as it does for any other file the user makes.
int createTemporary(const QByteArray &target, QByteArray *temp)
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Only a name already in use is worth another try; any other failure returns at once. Callers
    // read errno after a negative result.
    for (int attempt = 0; attempt < 32; ++attempt) {
        *temp = target + ".tmp-";
        for (int i = 0; i < 6; ++i)
            temp->append(digits[QRandomGenerator::global()->bounded(int(sizeof digits - 1))]);
        const int fd = ::open(temp->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int writeAll(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    // write() may take only part: of 10000 bytes with 4096 taken, 5904 are left for the next
    // round. A result of 0 is turned into ENOSPC so that the loop cannot spin.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        p += n;
        left -= n;
    }
    return 0;
}

// By now the rename has happened, so a failure here must not be returned as if the old file were
// still in place.
void syncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        qCWarning(lcFs, "the folder of %s was not flushed: %s", qUtf8Printable(path), std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
}

} // namespace

void setReplaceHook(ReplaceHook hook)
{
    g_hook = hook;
}

namespace {

// The common end of both forms: the new file, open as fd, is given its mode
// (and the bytes, when asked), flushed, locked when asked and renamed over
// the target; the target's folder is flushed. On failure the new file is
// removed.
int putInPlace(int fd, const QByteArray &temp, const QString &targetPath, const ReplaceOptions &options,
    const QByteArrayView bytes, bool writeBytes)
{
    const QByteArray target = QFile::encodeName(targetPath);
    struct stat old;
    const bool existed = ::stat(target.constData(), &old) == 0;
    auto abandon = [&](int err, const char *step) {
        qCWarning(lcFs, "replacing %s failed (%s): %s", target.constData(), step, std::strerror(err));
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        return err;
    };

    std::optional<mode_t> mode = options.mode;
    // With mode 0644 asked for and an existing file at 0600, the result is 0600. Unlike the mode
    // given to open(), the one given to fchmod is not cut down by the umask.
    if (existed && options.keepExistingMode)
        mode = old.st_mode & 07777;
    if (mode && ::fchmod(fd, *mode) != 0)
        return abandon(errno, "permissions");
    if (writeBytes) {
        if (const int err = writeAll(fd, bytes))
            return abandon(err, "write");
    }
    // The bytes must be on the disk before the rename, or a crash could leave the name pointing at
    // an incomplete file.
    if (::fsync(fd) != 0)
        return abandon(errno, "flush");
    reach(ReplaceStage::TemporaryWritten);
    const int closed = ::close(fd);
    // Cleared even when close fails, so that abandon does not close the same number twice.
    fd = -1;
    if (closed != 0)
        return abandon(errno, "close");

    FileLock newLock;
    if (options.lock) {
        const int held = options.lock->descriptor();
        const bool readWrite = held >= 0 && (::fcntl(held, F_GETFL) & O_ACCMODE) == O_RDWR;
        const int err = newLock.tryLock(
            QFile::decodeName(temp), readWrite ? FileLock::Access::ReadWrite : FileLock::Access::ReadOnly);
        if (err != 0)
            return abandon(err, "lock");
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int err = errno;
        newLock.unlock();
        return abandon(err, "rename");
    }
    reach(ReplaceStage::Renamed);
    syncFolderOf(targetPath);
    if (options.lock)
        *options.lock = std::move(newLock);
    return 0;
}

} // namespace

QString replacedFileOf(const QString &path)
{
    return writeTarget(path);
}

int replaceFile(const QString &path, QByteArrayView bytes, const ReplaceOptions &options)
{
    // The link is resolved first, so the new file is made in the real file's own folder; rename
    // cannot cross file systems.
    const QString targetPath = writeTarget(path);
    const QByteArray target = QFile::encodeName(targetPath);
    QByteArray temp;
    const int fd = createTemporary(target, &temp);
    if (fd < 0) {
        const int err = errno;
        qCWarning(lcFs, "no new file could be made beside %s: %s", target.constData(), std::strerror(err));
        return err;
    }
    return putInPlace(fd, temp, targetPath, options, bytes, true);
}

int replaceFileWith(const QString &path, const QString &newFile, const ReplaceOptions &options)
{
    const QByteArray temp = QFile::encodeName(newFile);
    // Read-only is enough to flush and to change the mode.
    const int fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        qCWarning(lcFs, "the new file %s cannot be opened: %s", temp.constData(), std::strerror(err));
        ::unlink(temp.constData());
        return err;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.constData());
        return err;
    }
    if (!S_ISREG(st.st_mode)) {
        qCWarning(lcFs, "the new file %s is no regular file", temp.constData());
        ::close(fd);
        return EINVAL;
    }
    // The bytes are already there, so nothing is written. With no mode asked for and no old file,
    // newFile keeps the bits it has.
    return putInPlace(fd, temp, writeTarget(path), options, {}, false);
}

// The link is resolved once, here. The options are copied, but a lock they point to must live
// until commit().
ReplacingFile::ReplacingFile(const QString &path, const ReplaceOptions &options)
    : m_target(writeTarget(path))
    , m_options(options)
{
}

ReplacingFile::~ReplacingFile()
{
    cancel();
}

int ReplacingFile::open()
{
    cancel();
    m_error = 0;
    m_fd = createTemporary(QFile::encodeName(m_target), &m_temp);
    if (m_fd < 0) {
        m_error = errno;
        qCWarning(lcFs, "no new file could be made beside %s: %s", qUtf8Printable(m_target),
            std::strerror(m_error));
    }
    return m_error;
}

int ReplacingFile::write(QByteArrayView bytes)
{
    if (m_error == 0 && m_fd < 0)
        m_error = EBADF;
    if (m_error == 0)
        m_error = writeAll(m_fd, bytes);
    return m_error;
}

int ReplacingFile::commit()
{
    if (m_error == 0 && m_fd < 0)
        m_error = EBADF;
    if (m_error != 0) {
        cancel();
        return m_error;
    }
    const int fd = m_fd;
    // putInPlace owns the descriptor and the temporary file from here. Both members are cleared so
    // that the destructor's cancel() neither closes nor unlinks again.
    m_fd = -1;
    m_error = putInPlace(fd, m_temp, m_target, m_options, {}, false);
    m_temp.clear();
    return m_error;
}

void ReplacingFile::cancel()
{
    // m_error is left alone, so commit() and error() can still report what went wrong.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

} // namespace pf::fs
