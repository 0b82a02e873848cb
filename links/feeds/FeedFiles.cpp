#include "links/feeds/FeedFiles.h"

#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedLimits.h"
#include "links/feeds/FeedText.h"
#include "links/feeds/RSS_Feed.h"

#include "platform/crypto/Crypto.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>

namespace {

struct FeedCache
{
    QMutex lock;
    QHash<QString, QString> map;
    bool loaded = false;
};

// Never destroyed: a link check the user walked away from goes on in a
// detached thread and may still look a file up while the process ends.
FeedCache &cache()
{
    static FeedCache *c = new FeedCache;
    return *c;
}

// An index is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxIndexBytes = 64 * 1024 * 1024;

bool usableFile(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.size() > 0;
}

// What a killed or crashed download leaves in the cache folder: its
// transfer file, a probe's file, and the validators of a copy that is gone.
// A transfer ends within its time limit, so a transfer file older than that
// belongs to no running download, of this process or another.
void sweepLeftovers(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const qint64 ageLimit = std::max<qint64>(600, 2 * qint64(ReadFeedLimits().timeoutSeconds));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDirIterator it(folder,
        { QStringLiteral("*.part"), QStringLiteral("probe-*.tmp"), QStringLiteral("*.valid") },
        QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (path.endsWith(QLatin1String(".valid"))) {
            if (!QFileInfo::exists(path.chopped(6)))
                QFile::remove(path);
        } else if (info.lastModified().secsTo(now) > ageLimit) {
            QFile::remove(path);
        }
    }
}

} // namespace

QString FeedCacheFolder(bool create)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return QString();
    const QString folder = base + QStringLiteral("/Velunor/VrLink_RSS");
    if (!create)
        return folder;
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return QString();
        // The copies may hold what an account sees: for this user only.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

QString FeedCacheIndexPath()
{
    const QString folder = FeedCacheFolder(false);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/RSS_URLFiles.ors");
}

QString MakeFeedFileKey(const QString &address, const QString &user, const QString &password)
{
    if (user.isEmpty() && password.isEmpty())
        return address;
    QString key = user;
    if (!password.isEmpty())
        key += QStringLiteral("::") + QString::fromLatin1(pf::crypto::sha256(password.toUtf8()).toHex());
    return key + u'@' + address;
}

void LoadFeedFileMap()
{
    FeedCache &c = cache();
    const QString path = FeedCacheIndexPath();
    QMutexLocker locker(&c.lock);
    QFile file(path);
    if (!path.isEmpty() && file.size() <= kMaxIndexBytes && file.open(QIODevice::ReadOnly)) {
        pf::MemFile memory;
        memory.Attach(file.readAll());
        try {
            pf::Archive ar(&memory, pf::Archive::load);
            const pf::u32 count = ar.ReadCount();
            for (pf::u32 i = 0; i < count; ++i) {
                const QString key = ar.ReadString();
                const QString entry = ar.ReadString();
                c.map.insert(key, entry);
            }
        } catch (...) {
            // A damaged index: what was read stays.
        }
    }
    c.loaded = true;
    for (auto it = c.map.begin(); it != c.map.end();) {
        if (!QFileInfo::exists(it.value()))
            it = c.map.erase(it);
        else
            ++it;
    }
    sweepLeftovers(FeedCacheFolder(false));
}

void EnsureFeedFileMapLoaded()
{
    {
        QMutexLocker locker(&cache().lock);
        if (cache().loaded)
            return;
    }
    LoadFeedFileMap();
}

void ResetFeedFileMap()
{
    QMutexLocker locker(&cache().lock);
    cache().map.clear();
    cache().loaded = false;
}

bool SaveFeedFileMap()
{
    FeedCache &c = cache();
    const QString folder = FeedCacheFolder(true);
    if (folder.isEmpty())
        return false;
    QMutexLocker locker(&c.lock);
    pf::MemFile memory;
    try {
        pf::Archive ar(&memory, pf::Archive::store);
        ar.WriteCount(pf::u32(c.map.size()));
        for (auto it = c.map.cbegin(); it != c.map.cend(); ++it) {
            ar.WriteString(it.key());
            ar.WriteString(it.value());
        }
        ar.Close();
    } catch (...) {
        return false;
    }
    // Replaced only once the new index is whole and on the disk.
    return pf::fs::replaceFile(FeedCacheIndexPath(), memory.Detach()) == 0;
}

QString FeedCacheLookup(const QString &key)
{
    QMutexLocker locker(&cache().lock);
    const QString path = cache().map.value(key);
    return usableFile(path) ? path : QString();
}

QString FeedCacheEntry(const QString &key)
{
    QMutexLocker locker(&cache().lock);
    return cache().map.value(key);
}

void FeedCacheSet(const QString &key, const QString &path)
{
    QMutexLocker locker(&cache().lock);
    cache().map.insert(key, path);
}

QStringList FeedCacheKeys()
{
    QMutexLocker locker(&cache().lock);
    return cache().map.keys();
}

QString FeedCacheFileName(const QString &address)
{
    QString name;
    const QUrl url(address, QUrl::TolerantMode);
    if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty()) {
        QString object = url.path(QUrl::FullyDecoded);
        if (url.hasQuery())
            object += u'?' + url.query(QUrl::FullyDecoded);
        for (QChar &ch : object) {
            if (QStringView(u"/\\:*<>?\"|").contains(ch))
                ch = u'_';
        }
        name = (url.host() + object).left(100);
    } else {
        name = GetUrlHost(address);
    }
    if (name.startsWith(QLatin1String("www.")))
        name = name.mid(4);
    name.replace(u'.', u'_');
    // A host part of a bad address may still hold what a path cannot.
    for (QChar &ch : name) {
        if (QStringView(u"/\\:*<>?\"|").contains(ch))
            ch = u'_';
    }
    return name + QStringLiteral(".oif");
}

QString FeedCachePathForNewKey(const QString &key, const QString &address)
{
    const QString folder = FeedCacheFolder(false);
    QString path = folder + u'/' + FeedCacheFileName(address);
    QMutexLocker locker(&cache().lock);
    for (auto it = cache().map.cbegin(); it != cache().map.cend(); ++it) {
        if (it.key() != key && it.value() == path) {
            // Another account's copy: a name of this key's own.
            const QString tag = QString::fromLatin1(pf::crypto::sha256(key.toUtf8()).toHex().left(8));
            path.chop(4);
            path += tag + QStringLiteral(".oif");
            break;
        }
    }
    return path;
}

// ---------------------------------------------------------------- the store

QString CRSS_Feed::GetItemFilePath(const QString &address, const QString &user, const QString &password)
{
    if (!m_itemFile.isEmpty())
        return m_itemFile.endsWith(QLatin1String(".oif"), Qt::CaseInsensitive) ? m_itemFile : QString();
    const QString path = FeedCacheLookup(MakeFeedFileKey(address, user, password));
    if (!path.isEmpty())
        m_itemFile = path;
    return m_itemFile;
}

int CRSS_Feed::SaveToFile(const QString &path)
{
    if (!m_loaded || path.isEmpty())
        return FeedNothingToWrite;
    const QFileInfo info(path);
    if (info.exists()
        && (!info.isFile() || !info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()))
        return FeedCannotDelete;
    QByteArray bytes;
    if (!WriteRssBytes(&bytes, true) || bytes.isEmpty())
        return FeedNothingToWrite;
    // The old file stays until the new one is whole and on the disk.
    // A file that cannot even be made writes nothing; one that fails
    // while written (a full disk) is a failed write.
    const int err = pf::fs::replaceFile(path, bytes);
    if (err == ENOENT || err == EACCES || err == EROFS)
        return FeedNothingToWrite;
    if (err != 0)
        return FeedWriteFailed;
    m_modified = false;
    return FeedOk;
}

int CRSS_Feed::ParseFile(const QString &path)
{
    if (path.isEmpty())
        return FeedMissingArgument;
    QFile file(path);
    if (!file.exists())
        return FeedFileMissing;
    if (!file.open(QIODevice::ReadOnly))
        return FeedCannotRead;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return FeedCannotRead;
    return ParseText(bytes);
}
