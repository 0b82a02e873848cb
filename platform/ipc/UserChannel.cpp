#include "platform/ipc/UserChannel.h"

#include "platform/ipc/IpcLogging.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::ipc {

bool isPrivateDir(const QString &dir, QString *error)
{
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(dir);
    if (::lstat(native.constData(), &st) != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    QString why;
    if (!S_ISDIR(st.st_mode))
        why = QStringLiteral("not a folder");
    else if (st.st_uid != ::getuid())
        why = QStringLiteral("owned by another user");
    else if ((st.st_mode & 077) != 0)
        why = QStringLiteral("open to other users");
    if (why.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(dir, why);
    return false;
}

QString userChannelDir(QString *error)
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString dir;
    if (!base.isEmpty() && QDir::isAbsolutePath(base)) {
        dir = base + QStringLiteral("/velunor");
    } else {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty() || !QDir::isAbsolutePath(cache) || !QDir().mkpath(cache)) {
            const QString why = QStringLiteral("no runtime folder and no cache folder in the home folder");
            qCWarning(lcIpc) << "cannot make the channel folder:" << why;
            if (error)
                *error = why;
            return {};
        }
        dir = cache + QStringLiteral("/velunor-channel");
    }
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        const QString why = QStringLiteral("%1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
        qCWarning(lcIpc) << "cannot make the channel folder" << why;
        if (error)
            *error = why;
        return {};
    }
    QString why;
    if (!isPrivateDir(dir, &why)) {
        qCWarning(lcIpc) << "channel folder refused:" << why;
        if (error)
            *error = why;
        return {};
    }
    return dir;
}

bool peerCredentials(int fd, uid_t *uid, pid_t *pid)
{
    struct ucred cred
    {
    };
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return false;
    if (uid)
        *uid = cred.uid;
    if (pid)
        *pid = cred.pid;
    return true;
}

} // namespace pf::ipc
