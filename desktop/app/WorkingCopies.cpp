/*
 * Clears away temporary files beside a desktop file and swaps in a new backup without ever leaving
 * a half-written one under the final name. Ownership is decided by file locks: a file counts as
 * abandoned when its lock can be taken or the file is gone. The backup is built under a random
 * temporary name, as a hard link or else a flushed copy, and then renamed into place. Functions
 * that can fail part-way report errno values, 0 being success.
 */
#include "desktop/app/WorkingCopies.h"

#include "desktop/app/DesktopApp_p.h"
#include "platform/fs/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace workingcopies {

namespace {
// Whether a session holds the file; a file that is gone is held by nobody.
bool isFree(const QString &path, pf::fs::FileLock *lock)
{
    // The lock stays with the caller's object after a success, so the answer holds for as long as
    // that object lives.
    const int err = lock->tryLock(path);
    return err == 0 || err == ENOENT;
}

// True means that no session held the file, even if the removal failed; only the list tells what
// was removed.
bool removeIfFree(const QString &path, QStringList *removed)
{
    pf::fs::FileLock lock;
    if (!isFree(path, &lock))
        return false;
    // Removed while we hold the lock: no session can take it in between.
    if (QFile::remove(path))
        removed->append(path);
    else if (QFileInfo::exists(path))
        qCWarning(lcDesktopApp) << "a working copy left by an ended session could not be removed:" << path;
    return true;
}
// A flushed copy of a file under a new name; 0 or an errno value (the
// half-made copy is removed).
int copyFile(const QByteArray &from, const QByteArray &to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // O_EXCL makes a taken name fail with EEXIST, which replaceBackup answers with another name.
    // Until the source's mode is copied below, only the owner can read the file.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            break;
        }
        // A write may take fewer bytes than asked: of 65536 read, 40000 written leaves 25536 for
        // the next pass. A write of 0 bytes counts as a full disk, so the loop cannot spin.
        for (ssize_t done = 0; done < n && !err;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                err = w < 0 ? errno : ENOSPC;
            else
                done += w;
        }
        if (err)
            break;
    }
    struct stat st
    {
    };
    if (!err && ::fstat(in, &st) == 0 && ::fchmod(out, st.st_mode & 07777) != 0)
        err = errno;
    // The data must reach the disk before the caller renames the copy over the old backup.
    if (!err && ::fsync(out) != 0)
        err = errno;
    ::close(in);
    if (::close(out) != 0 && !err)
        err = errno;
    if (err)
        ::unlink(to.constData());
    return err;
}
} // namespace

QStringList removeLeftOvers(const QString &desktopFile)
{
    QStringList removed;
    const QFileInfo desktop(desktopFile);
    const QDir folder = desktop.absoluteDir();
    static const QRegularExpression copyName(QStringLiteral("^VD~.{6}\\.tmp$"));
    // For "VD~ab12CD.tmp.tmp-x1y2z3" the captured owner is "VD~ab12CD.tmp".
    static const QRegularExpression commitName(QStringLiteral("^(VD~.{6}\\.tmp)\\.tmp-.{6}$"));
    const QStringList names = folder.entryList({ QStringLiteral("VD~*") }, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (copyName.match(name).hasMatch())
            removeIfFree(folder.filePath(name), &removed);
    }
    // Runs after the copies are gone: a copy removed above now answers ENOENT, which counts as
    // free, so its commit files can follow.
    for (const QString &name : names) {
        const QRegularExpressionMatch m = commitName.match(name);
        if (!m.hasMatch())
            continue;
        // A commit file belongs to its copy: it goes when the copy is free.
        pf::fs::FileLock owner;
        if (isFree(folder.filePath(m.captured(1)), &owner))
            removeIfFree(folder.filePath(name), &removed);
    }
    pf::fs::FileLock desktopLock;
    if (!isFree(desktop.absoluteFilePath(), &desktopLock))
        return removed;
    const QString bak = desktop.completeBaseName() + QLatin1String(".bak.tmp-");
    for (const QString &name : folder.entryList({ bak + QLatin1Char('*') }, QDir::Files | QDir::Hidden)) {
        // Exactly six characters must follow the prefix; longer or shorter names are left alone.
        if (name.size() == bak.size() + 6 && QFile::remove(folder.filePath(name)))
            removed.append(folder.filePath(name));
    }
    return removed;
}

QString keptCopyName(const QString &desktopFile)
{
    const QFileInfo desktop(desktopFile);
    const QDir folder = desktop.absoluteDir();
    for (int n = 1;; ++n) {
        const QString name = n == 1
            ? QStringLiteral("%1 (kept).zrd").arg(desktop.completeBaseName())
            : QStringLiteral("%1 (kept %2).zrd").arg(desktop.completeBaseName()).arg(n);
        if (!QFileInfo::exists(folder.filePath(name)))
            return folder.filePath(name);
    }
}

int replaceBackup(const QString &desktopFile, const QString &backup)
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray current = QFile::encodeName(desktopFile);
    QByteArray temp;
    // Starts as EEXIST to enter the loop, which goes on only while names collide. After 100
    // collisions that same value is returned.
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temp = QFile::encodeName(backup) + ".tmp-";
        for (int i = 0; i < 6; ++i)
            temp += digits[QRandomGenerator::global()->bounded(int(sizeof digits - 1))];
        // A second name for the old file; a copy where links are not offered.
        err = ::link(current.constData(), temp.constData()) == 0 ? 0 : errno;
        if (err == EEXIST || err == 0)
            continue;
        struct stat st
        {
        };
        // The link failed for another reason, but the name may still be in use. lstat also sees a
        // dangling link, and a taken name means a new draw instead of a copy.
        if (::lstat(temp.constData(), &st) == 0) {
            err = EEXIST;
            continue;
        }
        err = copyFile(current, temp);
    }
    if (err)
        return err;
    if (::rename(temp.constData(), QFile::encodeName(backup).constData()) != 0) {
        err = errno;
        ::unlink(temp.constData());
        return err;
    }
    return 0;
}

bool canReplaceBackup(const QString &backup)
{
    const QFileInfo info(backup);
    if (!info.exists())
        return true;
    // A rename replaces a file or a link, never a folder.
    if (info.isDir() && !info.isSymLink())
        return false;
    // A rename changes the folder, not the old backup, so the folder's write and search
    // permissions count, not the file's own.
    return ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK) == 0;
}

} // namespace workingcopies
