#pragma once
// The mounted volumes (GetDriveType/GetVolumeInformation's role): real file
// systems only, "/" first, then by mount path. A volume's root is its mount
// path; removable comes from the block device (/sys/block/<disk>/removable)
// or a mount under /media or /run/media; CD-ROM is iso9660/udf; remote is
// nfs, cifs, smb3, sshfs; the rest is fixed. Serials and drive letters are
// the removable-media tracking's.
//
// Errors: a mount table that cannot be read gives "/" alone.
// Threads: any thread.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace pf::fs {

struct Volume
{
    enum class Type { Fixed, Removable, CdRom, Remote };
    QString root;
    Type type = Type::Fixed;
    QString label;
    QByteArray device;
    QByteArray fsType;
    bool readOnly = false;

    bool operator==(const Volume &o) const { return root == o.root && device == o.device; }
};

QList<Volume> mountedVolumes();
// Parses a mountinfo text (the format of /proc/self/mountinfo); the labels
// are left empty.
QList<Volume> volumesFromMountInfo(const QByteArray &mountInfo);
// The deepest volume root holding the path (whole components), "/" at least.
QString volumeRootOf(const QString &path, const QList<Volume> &volumes);
bool isPseudoFileSystem(const QByteArray &fsType);

// Watches the mount table on a worker (poll on /proc/self/mountinfo, POLLPRI)
// and calls back with the volumes that came and went, on the worker thread.
class MountWatch
{
public:
    using Callback = std::function<void(const QList<Volume> &added, const QList<Volume> &removed)>;
    MountWatch() = default;
    ~MountWatch();
    MountWatch(const MountWatch &) = delete;
    MountWatch &operator=(const MountWatch &) = delete;

    // False when the table cannot be watched.
    bool start(Callback callback, const QString &mountInfoPath = QStringLiteral("/proc/self/mountinfo"));
    void stop();

private:
    void run();
    Callback m_callback;
    QString m_path;
    std::thread m_thread;
    int m_fd = -1;
    int m_wakeFd = -1;
};

} // namespace pf::fs
