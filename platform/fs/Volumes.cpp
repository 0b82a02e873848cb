/*
 * Reads the kernel's mount table into a list of volumes and reports when that list changes.
 * volumesFromMountInfo does the parsing for both mountedVolumes, which adds labels, and
 * MountWatch, whose thread reads the table again after a kernel signal and passes the differences
 * to the callback. start() and stop() manage that thread and its two descriptors. The callback
 * runs on the thread, so it must not call stop(), which would join the thread from within itself.
 */
#include "platform/fs/Volumes.h"

#include "platform/fs/FsLogging.h"

#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace pf::fs {

namespace {

// mountinfo escapes blanks and backslashes as \ooo.
QByteArray unescapeMountField(QByteArrayView f)
{
    QByteArray out;
    out.reserve(f.size());
    for (qsizetype i = 0; i < f.size(); ++i) {
        const auto oct = [](char c) { return c >= '0' && c <= '7'; };
        // "\040" gives 0*64 + 4*8 + 0 = 32, a blank. A backslash without three octal digits after
        // it is kept as it is.
        if (f[i] == '\\' && i + 3 < f.size() && oct(f[i + 1]) && oct(f[i + 2]) && oct(f[i + 3])) {
            out.append(char(((f[i + 1] - '0') << 6) | ((f[i + 2] - '0') << 3) | (f[i + 3] - '0')));
            i += 3;
            continue;
        }
        out.append(f[i]);
    }
    return out;
}

bool underFolder(const QString &path, const QString &folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The slash test keeps "/media2" out of "/media". The index is in range because a path that
    // starts with folder and differs from it is longer.
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
}

bool removableDevice(const QByteArray &device)
{
    if (!device.startsWith("/dev/"))
        return false;
    QByteArray name = device.mid(5);
    // The disk of a partition: sdb1 -> sdb, nvme0n1p2 -> nvme0n1, mmcblk0p1 -> mmcblk0.
    for (int i = 0; i < 2; ++i) {
        QFile f(QString::fromLocal8Bit("/sys/block/" + name + "/removable"));
        if (f.open(QIODevice::ReadOnly))
            return f.read(1) == "1";
        if (name.isEmpty())
            break;
        qsizetype end = name.size();
        while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
            --end;
        // A p is dropped only after a digit: nvme0n1p2 loses 2 and then p, while sdp1 loses 1 and
        // stays sdp.
        if (end > 1 && name[end - 1] == 'p' && name[end - 2] >= '0' && name[end - 2] <= '9')
            --end;
        name.truncate(end);
    }
    return false;
}

} // namespace

bool isPseudoFileSystem(const QByteArray &t)
{
    static const char *const pseudo[] = { "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup",
        "cgroup2", "pstore", "securityfs", "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs",
        "bpf", "binfmt_misc", "autofs", "rpc_pipefs", "nsfs", "efivarfs", "selinuxfs", "squashfs",
        "fuse.gvfsd-fuse", "fuse.portal", "nfsd" };
    for (const char *p : pseudo)
        if (t == p)
            return true;
    return false;
}

QList<Volume> volumesFromMountInfo(const QByteArray &mountInfo)
{
    QList<Volume> out;
    for (const QByteArray &line : mountInfo.split('\n')) {
        // id parent major:minor root mountpoint options [optional...] - fstype source superoptions
        const QList<QByteArray> f = line.split(' ');
        // The count of optional fields varies, so the lone dash is searched for. In "40 28 8:17 /
        // /media/u/A rw shared:5 - vfat /dev/sdb1 rw" it is field 7, with the type at 8 and the
        // device at 9.
        const qsizetype dash = f.indexOf(QByteArray("-"));
        if (f.size() < 6 || dash < 6 || dash + 2 >= f.size())
            continue;
        Volume v;
        v.fsType = f[dash + 1];
        if (isPseudoFileSystem(v.fsType))
            continue;
        // Unescaped only after the split, or a blank in the path would add a field.
        v.root = QFile::decodeName(unescapeMountField(f[4]));
        if (v.root.startsWith(QLatin1String("/proc")) || v.root.startsWith(QLatin1String("/sys"))
            || v.root.startsWith(QLatin1String("/dev"))
            || (v.root.startsWith(QLatin1String("/run")) && !v.root.startsWith(QLatin1String("/run/media"))))
            continue;
        v.device = unescapeMountField(f[dash + 2]);
        // Whole options are compared, so a text such as errors=remount-ro does not count as ro.
        v.readOnly = f[5].split(',').contains("ro");
        const QByteArray &t = v.fsType;
        // The order decides: a disc mounted under /media is a CdRom, not Removable.
        if (t == "iso9660" || t == "udf")
            v.type = Volume::Type::CdRom;
        else if (t.startsWith("nfs") || t == "cifs" || t == "smb3" || t == "smbfs" || t == "fuse.sshfs"
            || t == "sshfs")
            v.type = Volume::Type::Remote;
        else if (underFolder(v.root, QStringLiteral("/media"))
            || underFolder(v.root, QStringLiteral("/run/media")) || removableDevice(v.device))
            v.type = Volume::Type::Removable;
        // A later mount on the same path hides the earlier one.
        out.removeIf([&](const Volume &o) { return o.root == v.root; });
        out.append(v);
    }
    std::sort(out.begin(), out.end(), [](const Volume &a, const Volume &b) {
        if ((a.root == QLatin1String("/")) != (b.root == QLatin1String("/")))
            return a.root == QLatin1String("/");
        return a.root < b.root;
    });
    // The list never comes back empty: without a "/" entry, as with an unreadable table, a bare
    // one is put first.
    if (out.isEmpty() || out.first().root != QLatin1String("/")) {
        Volume root;
        root.root = QStringLiteral("/");
        out.prepend(root);
    }
    return out;
}

QList<Volume> mountedVolumes()
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    QByteArray text;
    if (f.open(QIODevice::ReadOnly))
        text = f.readAll();
    else
        qCWarning(lcFs) << "cannot read the mount table:" << f.errorString();
    QList<Volume> v = volumesFromMountInfo(text);
    for (Volume &vol : v)
        vol.label = QStorageInfo(vol.root).name();
    return v;
}

QString volumeRootOf(const QString &path, const QList<Volume> &volumes)
{
    QString best = QStringLiteral("/");
    // The longest root wins, so of "/" and "/media/u/S" the second is chosen for "/media/u/S/x".
    for (const Volume &v : volumes)
        if (v.root.size() > best.size() && underFolder(path, v.root))
            best = v.root;
    return best;
}

MountWatch::~MountWatch()
{
    stop();
}

bool MountWatch::start(Callback callback, const QString &mountInfoPath)
{
    // Assigning to a std::thread that is still joinable would end the program, so an earlier watch
    // is ended first.
    stop();
    m_callback = std::move(callback);
    m_path = mountInfoPath;
    m_fd = ::open(QFile::encodeName(mountInfoPath).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        qCWarning(lcFs) << "cannot watch the mount table" << mountInfoPath;
        return false;
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    m_thread = std::thread([this] { run(); });
    return true;
}

void MountWatch::stop()
{
    // The thread is joined before the descriptors are closed, since run() uses them until it
    // returns.
    if (m_thread.joinable()) {
        const u64 one = 1;
        if (::write(m_wakeFd, &one, sizeof one) != sizeof one)
            qCWarning(lcFs) << "cannot wake the mount watch";
        m_thread.join();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_fd = m_wakeFd = -1;
}

void MountWatch::run()
{
    // Goes back to the start each time, as the descriptor stays open and its offset is at the end
    // after a read.
    const auto readTable = [this] {
        QByteArray text;
        char buf[8192];
        ::lseek(m_fd, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(m_fd, buf, sizeof buf)) > 0;)
            text.append(buf, n);
        return volumesFromMountInfo(text);
    };
    QList<Volume> known = readTable();
    for (;;) {
        // The kernel marks a changed mount table with POLLPRI and POLLERR; the second descriptor
        // is how stop() ends the endless wait.
        pollfd fds[2] = { { m_fd, POLLPRI | POLLERR, 0 }, { m_wakeFd, POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        const QList<Volume> now = readTable();
        QList<Volume> added, removed;
        // A volume that changed in a way its comparison sees shows up in both lists, the old one
        // in removed and the new one in added.
        for (const Volume &v : now)
            if (!known.contains(v))
                added.append(v);
        for (const Volume &v : known)
            if (!now.contains(v))
                removed.append(v);
        known = now;
        if ((!added.isEmpty() || !removed.isEmpty()) && m_callback)
            m_callback(added, removed);
    }
}

} // namespace pf::fs
