/*
 * Turns file-system UUIDs into 32-bit serials and keeps the table of drive letters. VolumeProvider
 * joins each mounted volume with its serial by looking up the device's UUID and converting it,
 * while DriveLetterMap works apart from that, on root paths alone. Its 26 slots are indexed from
 * A: the constructor fixes C, and the slots from D on are given out by letterOf or loaded by
 * setEntries.
 */
#include "platform/fs/VolumeSerials.h"

#include <QDir>
#include <QFileInfo>

namespace pf::fs {

namespace {

bool hexDigits(QByteArrayView text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return !text.isEmpty();
}

} // namespace

u32 volumeSerialFromUuid(QByteArrayView uuid, QByteArrayView fsType)
{
    if (uuid.isEmpty())
        return 0;
    const bool fat = fsType == "vfat" || fsType == "msdos" || fsType == "fat" || fsType == "exfat";
    // "1A2B-3C4D" becomes 0x1A2B3C4D. A UUID of another shape falls through to the hash.
    if (uuid.size() == 9 && uuid[4] == '-' && hexDigits(uuid.first(4)) && hexDigits(uuid.sliced(5)) && fat)
        return u32(uuid.first(4).toByteArray().append(uuid.sliced(5)).toUInt(nullptr, 16));
    // "0123456789ABCDEF" gives 0x89ABCDEF, its last eight digits.
    if (uuid.size() == 16 && hexDigits(uuid)
        && (fsType == "ntfs" || fsType == "ntfs3" || fsType == "fuseblk"))
        return u32(uuid.sliced(8).toByteArray().toUInt(nullptr, 16));
    u32 h = 0x811C9DC5u;
    for (char c : uuid) {
        // The cast keeps bytes from 0x80 up from being sign-extended into the high bits; the
        // product wraps at 32 bits, as the hash requires.
        h ^= u8(c);
        h *= 0x01000193u;
    }
    return h;
}

QByteArray deviceUuid(const QByteArray &device)
{
    if (!device.startsWith("/dev/"))
        return {};
    const QString target = QFileInfo(QFile::decodeName(device)).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QDir dir(QStringLiteral("/dev/disk/by-uuid"));
    // The links lead to block devices, which QDir lists only with the System filter.
    for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (link.canonicalFilePath() == target)
            return QFile::encodeName(link.fileName());
    return {};
}

QList<VolumeWithSerial> VolumeProvider::volumes()
{
    QList<VolumeWithSerial> out;
    for (const Volume &v : mountedVolumes())
        out.append({ v, volumeSerialFromUuid(deviceUuid(v.device), v.fsType) });
    return out;
}

DriveLetterMap::DriveLetterMap()
{
    m_roots['C' - 'A'] = QStringLiteral("/");
}

QChar DriveLetterMap::letterOf(const QString &root)
{
    if (root.isEmpty())
        return {};
    int free = -1;
    for (int i = 0; i < 26; ++i) {
        if (m_roots[i] == root)
            return QChar(u16('A' + i));
        // The first gap is only remembered, as a later slot may already hold the root.
        if (free < 0 && i >= 'D' - 'A' && m_roots[i].isEmpty())
            free = i;
    }
    if (free < 0)
        return {};
    m_roots[free] = root;
    return QChar(u16('A' + free));
}

QString DriveLetterMap::rootOf(QChar letter) const
{
    // A null or non-letter QChar falls outside 0 to 25 and gives an empty root.
    const int i = letter.toUpper().unicode() - 'A';
    return i >= 0 && i < 26 ? m_roots[i] : QString();
}

QStringList DriveLetterMap::entries() const
{
    QStringList out;
    for (int i = 'D' - 'A'; i < 26; ++i)
        if (!m_roots[i].isEmpty())
            out << QStringLiteral("%1=%2").arg(QChar(u16('A' + i)), m_roots[i]);
    return out;
}

void DriveLetterMap::setEntries(const QStringList &entries)
{
    for (int i = 'D' - 'A'; i < 26; ++i)
        m_roots[i].clear();
    for (const QString &line : entries) {
        if (line.size() < 3 || line.at(1) != QLatin1Char('='))
            continue;
        const int i = line.at(0).toUpper().unicode() - 'A';
        const QString root = line.mid(2);
        // The first line for a letter or root wins: after "D=/a", both "d=/b" and "E=/a" are
        // dropped.
        if (i < 'D' - 'A' || i >= 26 || !m_roots[i].isEmpty() || root == QLatin1String("/"))
            continue;
        bool seen = false;
        for (const QString &r : m_roots)
            seen = seen || r == root;
        if (!seen)
            m_roots[i] = root;
    }
}

} // namespace pf::fs
