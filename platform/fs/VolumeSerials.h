#pragma once
// Volume serial numbers, drive letters and the volumes as the removable-media
// tracking sees them.
//
// Serials: FAT's UUID "XXXX-XXXX" read as hexadecimal is the number Windows
// shows, NTFS's 16-digit UUID gives its low 32 bits, any other file system
// the FNV-1a hash of its UUID text; no UUID gives 0 (no medium known).
// UUIDs come from /dev/disk/by-uuid, which needs no root.
//
// Letters: "C" is "/", "D" onwards the other volume roots in the order they
// were first seen; a letter stays with its root for good (the caller keeps
// the table between runs). Past "Z" a root gets no letter.
//
// The provider is what the tracking asks for the volumes of the moment; tests
// give it a fake.
//
// Threads: the map and the provider are used on one thread at a time.

#include "platform/core/Types.h"
#include "platform/fs/Volumes.h"

#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace pf::fs {

u32 volumeSerialFromUuid(QByteArrayView uuid, QByteArrayView fsType);
// The UUID of the block device (as /dev/disk/by-uuid names it); empty when
// the device has none.
QByteArray deviceUuid(const QByteArray &device);

// A mounted volume with its serial (0 when unknown).
struct VolumeWithSerial
{
    Volume volume;
    u32 serial = 0;
};

class VolumeProvider
{
public:
    virtual ~VolumeProvider() = default;
    // The volumes mounted now, "/" first.
    virtual QList<VolumeWithSerial> volumes();
};

class DriveLetterMap
{
public:
    DriveLetterMap();
    // The letter of the root, given on first sight; a null QChar past "Z".
    QChar letterOf(const QString &root);
    // The root that holds the letter; empty when none.
    QString rootOf(QChar letter) const;
    // The table as "D=/media/u/STICK" lines, for keeping it between runs.
    QStringList entries() const;
    // Takes a kept table; lines that are not "X=root" with X from D to Z,
    // and roots or letters seen twice, are left out.
    void setEntries(const QStringList &entries);

private:
    QString m_roots[26];
};

} // namespace pf::fs
