/*
 * Picks a private temporary folder, answers small questions about files, and copies files or trees
 * with progress and replace prompts. copyInto and copyContents each build one Copier, add up the
 * bytes for its total and then copy; a non-zero result from a step ends the whole copy and is
 * returned. File bytes go through ReplacingFile, so an existing target is swapped only at
 * commit(), while folders are merged into ones already there. What was copied before an error or
 * cancel stays.
 */
#include "platform/fs/Folders.h"

#include "platform/core/HResult.h"
#include "platform/core/SystemError.h"
#include "platform/fs/FsLogging.h"
#include "platform/fs/ReplaceFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::fs {

namespace {

QString makePrivate(const QString &base)
{
    if (base.isEmpty())
        return {};
    // Both levels are made private: the per-user channel between our
    // processes lives in the same "velunor" folder and refuses an open one.
    const QString parent = base + QLatin1String("/velunor");
    const QString path = parent + QLatin1String("/tmp");
    // mkdir makes one level at a time, so the parent comes first and base itself must exist.
    // EEXIST counts as success, which lets later calls reuse the folders.
    for (const QString &level : { parent, path })
        if (::mkdir(QFile::encodeName(level).constData(), 0700) != 0 && errno != EEXIST)
            return {};
    const QByteArray p = QFile::encodeName(path);
    struct stat st
    {
    };
    // lstat looks at the name itself, so a symbolic link to a folder fails the S_ISDIR test and is
    // refused, as is a folder of another user.
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return {};
    // A folder left from before may have wider bits, for example 0755, and is narrowed here to
    // 0700.
    if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0)
        return {};
    return path;
}

struct Copier
{
    CopyOptions &options;
    qint64 total = 0;
    qint64 done = 0;
    // Answers that hold for the rest of the copy. At most one of the two becomes true, because
    // either one stops further prompts.
    bool replaceAll = false;
    bool skipAll = false;

    static qint64 treeSize(const QString &path)
    {
        QFileInfo fi(path);
        // isDir() follows links, so the link test is needed too. A link counts 0, as copying it
        // moves no file bytes: a folder with a 100-byte file and a link to a 5000-byte one gives
        // 100.
        if (!fi.isDir() || fi.isSymLink())
            return fi.isSymLink() ? 0 : fi.size();
        qint64 n = 0;
        QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (!it.fileInfo().isSymLink())
                n += it.fileInfo().size();
        }
        return n;
    }

    bool report() { return !options.progress || options.progress(done, total); }

    u32 copyFile(const QString &from, const QString &to)
    {
        QFileInfo target(to);
        if (target.exists() || target.isSymLink()) {
            if (skipAll)
                return 0;
            if (options.prompts && !replaceAll) {
                switch (options.prompts->askReplace({ .path = to })) {
                case ReplaceAnswer::Yes:
                    break;
                case ReplaceAnswer::YesToAll:
                    replaceAll = true;
                    break;
                case ReplaceAnswer::No:
                    // Success, not an error: the tree walk goes on with the next entry and the old
                    // file stays.
                    return 0;
                case ReplaceAnswer::NoToAll:
                    skipAll = true;
                    return 0;
                case ReplaceAnswer::Cancel:
                    return win32::ERROR_CANCELLED;
                }
            }
        }
        QFileInfo src(from);
        // A file in the way stays until its copy is whole; a link in the
        // way is replaced itself, not the file it names.
        if (target.isSymLink() || (target.exists() && src.isSymLink()))
            QFile::remove(to);
        if (src.isSymLink()) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(from).constData(), target, sizeof target - 1);
            if (n < 0)
                return win32FromErrno(errno);
            target[n] = 0;
            if (::symlink(target, QFile::encodeName(to).constData()) != 0)
                return win32FromErrno(errno);
            return 0;
        }
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly))
            return win32::ERROR_ACCESS_DENIED;
        // Zeroed so that a failed fstat leaves tv_sec at 0, which skips setting the time below;
        // the mode then stays unset too.
        struct stat st
        {
        };
        ReplaceOptions replace;
        if (::fstat(in.handle(), &st) == 0)
            replace.mode = st.st_mode & 07777;
        replace.keepExistingMode = false;
        ReplacingFile out(to, replace);
        if (const int err = out.open())
            return err == ENOSPC || err == EDQUOT ? win32::ERROR_DISK_FULL : win32::ERROR_ACCESS_DENIED;
        char buf[65536];
        // A file of 100000 bytes is copied as 65536 and then 34464 bytes, with a report after
        // each. Returning early is enough to clean up: the destructor of out removes the
        // unfinished file and the old target stays.
        for (qint64 n; (n = in.read(buf, sizeof buf)) > 0;) {
            if (out.write(QByteArrayView(buf, n)) != 0)
                return win32::ERROR_DISK_FULL;
            done += n;
            if (!report())
                return win32::ERROR_CANCELLED;
        }
        if (const int err = out.commit())
            return err == ENOSPC || err == EDQUOT || err == EFBIG ? win32::ERROR_DISK_FULL
                                                                  : win32FromErrno(err);
        // A copy keeps the time the file was last changed, as copies made by
        // the file managers do.
        const timespec times[2] = { { 0, UTIME_OMIT }, st.st_mtim };
        // Done by path once the file is in place, since the writes before it set the time to now.
        if (st.st_mtim.tv_sec != 0)
            ::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0);
        return 0;
    }

    u32 copyTree(const QString &from, const QString &to)
    {
        QFileInfo fi(from);
        // A link to a folder is copied as a link, so the walk cannot run round a loop of links.
        if (!fi.isDir() || fi.isSymLink())
            return copyFile(from, to);
        if (!QFileInfo(to).isDir() && !QDir().mkdir(to))
            return win32::ERROR_ACCESS_DENIED;
        const QStringList names = QDir(from).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &n : names)
            if (const u32 r = copyTree(from + QLatin1Char('/') + n, to + QLatin1Char('/') + n))
                return r;
        return 0;
    }
};

} // namespace

QString tempFolder()
{
    QString p = makePrivate(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (p.isEmpty())
        p = makePrivate(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    if (p.isEmpty())
        qCWarning(lcFs) << "no private temporary folder";
    return p;
}

bool isReadOnlyFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::stat(name.constData(), &st) != 0)
        return false;
    // Mode 0444 is read-only by the first test even for root, whom access() would let write. Mode
    // 0644 on another user's file has a write bit, so there access() decides.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.constData(), W_OK) != 0;
}

QString programFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

qint64 treeSize(const QString &source)
{
    return Copier::treeSize(source);
}

u32 copyInto(const QString &source, const QString &destFolder, CopyOptions &options)
{
    QFileInfo fi(source);
    if (!fi.exists() && !fi.isSymLink())
        return win32::ERROR_FILE_NOT_FOUND;
    Copier c { options };
    c.total = Copier::treeSize(source);
    return c.copyTree(source, destFolder + QLatin1Char('/') + fi.fileName());
}

u32 copyContents(const QString &sourceFolder, const QString &destFolder, CopyOptions &options)
{
    if (!QFileInfo(sourceFolder).isDir())
        return win32::ERROR_PATH_NOT_FOUND;
    // One Copier serves all the files, so an answer for all given at one file holds for the later
    // ones.
    Copier c { options };
    const QStringList names
        = QDir(sourceFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &n : names)
        c.total += QFileInfo(sourceFolder + QLatin1Char('/') + n).size();
    for (const QString &n : names)
        if (const u32 r = c.copyFile(sourceFolder + QLatin1Char('/') + n, destFolder + QLatin1Char('/') + n))
            return r;
    return 0;
}

} // namespace pf::fs
