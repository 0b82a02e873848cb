#pragma once
// A small tmpfs mounted on a folder for the life of the object, so that a test
// meets a full disk where it asks for one (the tests run as root). Unmounted
// lazily on destruction, so that a file still open does not keep it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace vrtest {

class SmallDisk
{
public:
    // bytes of room and, when given, at most inodes files and folders.
    SmallDisk(const QString &folder, qint64 bytes, int inodes = 0)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        QByteArray options = "mode=0755,size=" + QByteArray::number(bytes);
        if (inodes > 0)
            options += ",nr_inodes=" + QByteArray::number(inodes);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    qint64 freeBytes() const
    {
        struct statvfs st
        {
        };
        return ::statvfs(QFile::encodeName(m_folder).constData(), &st) == 0
            ? qint64(st.f_bavail) * qint64(st.f_frsize)
            : -1;
    }
    // Fills the disk with the file "filler" until at most leave bytes are free.
    bool fill(qint64 leave)
    {
        QFile f(QDir(m_folder).filePath(QStringLiteral("filler")));
        if (!f.open(QIODevice::Append))
            return false;
        const QByteArray block(4096, 'f');
        while (freeBytes() > leave)
            if (f.write(block.constData(), qMin<qint64>(block.size(), freeBytes() - leave)) <= 0)
                break;
        return f.flush() && freeBytes() <= leave;
    }
    // Fills the disk to its last byte with the file "filler" (unbuffered, so
    // no write waits in a buffer).
    bool fillUp()
    {
        QFile f(QDir(m_folder).filePath(QStringLiteral("filler")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (f.write(block) > 0) { }
        return true;
    }
    // Gives the filler's room back.
    bool empty() { return QFile::remove(QDir(m_folder).filePath(QStringLiteral("filler"))); }

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_error;
};

} // namespace vrtest
