// Bringing a store up to date from its address: a local file or a web
// address fetched into the download cache.
#include "links/feeds/FeedCodes.h"
#include "links/feeds/FeedFiles.h"
#include "links/feeds/FeedLimits.h"
#include "links/feeds/FeedPrompts.h"
#include "links/feeds/HTTPDownload.h"
#include "links/feeds/RSS_Feed.h"

#include "platform/fs/ReplaceFile.h"
#include "platform/net/state/ConnectionState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isLocalPath(const QString &address)
{
    return address.startsWith(u'/') || address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

QString localPathOf(const QString &address)
{
    if (address.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        return address.mid(7);
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return address.mid(5);
    return address;
}

QString expanded(const FeedHost &host, const QString &address)
{
    QString out;
    if (address.startsWith(u'%') && host.paths().expandPath(address, &out, 260))
        return out;
    // An address that does not start with a percent sign, or that the host cannot expand, is used
    // as it stands.
    return address;
}

// Each failure maps to a negative code, which is what the callers test for. FeedNoConnection does
// not come from here but from the check made before a transfer; a connection lost later counts as
// a failed request.
int mapDownloadResult(int result)
{
    switch (result) {
    case HttpOk:
        return FeedOk;
    case HttpNotRss:
        return FeedProbeNotRss;
    case HttpNotFound:
        return FeedNotFound;
    case HttpNoData:
        return FeedNoData;
    case HttpAuthRequired:
        return FeedAuthRequired;
    case HttpCancelled:
        return FeedCancelled;
    case HttpRequestFailed:
    case HttpNoConnection:
        return FeedRequestFailed;
    case HttpTooLarge:
        return FeedTooLarge;
    case HttpTimedOut:
        return FeedTimedOut;
    case HttpWriteFailed:
        return FeedWriteFailed;
    default:
        // Takes in the codes not listed, among them HttpNotModified when there was no copy to fall
        // back on.
        return FeedEmptyText;
    }
}

QByteArray readShared(const QString &path)
{
    QFile file(path);
    // A missing, unreadable or empty file all give the same empty array, so the caller cannot tell
    // them apart.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The validators of a cached copy live beside it: the entity tag and the
// modification date of the answer that brought it, one a line.
QString validatorsPath(const QString &copy)
{
    return copy + QStringLiteral(".valid");
}

HttpValidators readValidators(const QString &copy)
{
    QFile file(validatorsPath(copy));
    // Validators are of use only with their copy. Sent without it, they could bring a "not
    // modified" answer and leave nothing to read.
    if (!QFileInfo(copy).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.read(4096).split('\n');
    HttpValidators v;
    // value() gives an empty array for a line that is not there, so a short file yields empty
    // validators.
    v.etag = lines.value(0).trimmed();
    v.lastModified = lines.value(1).trimmed();
    return v;
}

void writeValidators(const QString &copy, const HttpValidators &v)
{
    const QString path = validatorsPath(copy);
    // An answer without validators also removes those of the copy before it, which would otherwise
    // describe content that has been replaced.
    if (v.isEmpty())
        QFile::remove(path);
    else if (pf::fs::replaceFile(path, v.etag + '\n' + v.lastModified + '\n') != 0)
        QFile::remove(path); // without them the next fetch is whole, nothing worse
}

// An endless or hostile feed keeps its newest headlines only.
void keepHeadlineLimit(CRSS_Feed &feed)
{
    const int most = ReadFeedLimits().maxHeadlines;
    // The cut is made at the end of the list: with a limit of 200, 350 headlines lose the last
    // 150. A limit of 0 or less means no limit.
    if (most > 0 && feed.m_items.size() > size_t(most))
        feed.m_items.resize(size_t(most));
}

void stampReceived(CRSS_Feed &feed)
{
    for (auto &item : feed.m_items)
        if (item)
            item->received = feed.m_updateDate;
}

} // namespace

// Brings one address into the cache and gives its file in itemFile. A probe uses the same transfer
// but stores nothing in the index and leaves itemFile alone; its outcome is the result code and,
// where there is one, the page title. Failures come back as negative codes.
int CRSS_Feed::DownloadToFile(const FeedHost &host, QWidget *owner, const QString &address,
    const QString &user, const QString &password, QString *itemFile, bool force, int flags,
    const std::atomic<int> *abort)
{
    if (address.isEmpty())
        return FeedMissingArgument;
    // User and password are part of the key, so one address read under two accounts has two cache
    // entries.
    const QString key = MakeFeedFileKey(address, user, password);
    const bool probe = (flags & (FeedCheckRss | FeedTitleMode)) != 0;
    // A probe has to see the server's own answer, so the cache cannot serve it.
    if (!force && !probe) {
        const QString cached = FeedCacheLookup(key);
        if (!cached.isEmpty()) {
            if (itemFile)
                *itemFile = cached;
            return FeedOk;
        }
    }
    const QString folder = FeedCacheFolder(true);
    if (folder.isEmpty())
        return FeedNoCacheFolder;
    if (!isLocalPath(address) && pf::net::connectionState() != pf::net::connectionOnline)
        return FeedNoConnection;
    // A key already in the index keeps its path, so the new copy takes the place of the old one.
    QString path = FeedCacheEntry(key);
    if (path.isEmpty())
        path = FeedCachePathForNewKey(key, address);
    // The transfer goes to a file of its own: a failed one leaves the copy
    // the index knows as it was. A probe never touches that copy.
    const QString target = probe ? folder + QStringLiteral("/probe-%1.tmp").arg(quintptr(this), 0, 16)
                                 : path + QStringLiteral(".part");
    m_url = address;
    CHTTPDownload download((flags & FeedCheckRss) != 0, (flags & FeedTitleMode) != 0, abort);
    download.setLimits(ReadFeedLimits().transfer());
    // Without force, a cached copy has already been returned above, so validators go out when a
    // fetch is forced. Force therefore means asking the server again, not necessarily a new
    // transfer.
    const bool haveCopy = !probe && !FeedCacheLookup(key).isEmpty();
    if (haveCopy)
        download.setValidators(readValidators(path));
    int result = download.Download(host.prompts(), owner, address, target, user, password);
    if (result == HttpNotModified && haveCopy) {
        if (itemFile)
            *itemFile = path;
        return FeedOk;
    }
    // The finished transfer takes the copy's place in one step. If that fails, the result turns
    // into a write failure and goes through the same clean-up as a failed transfer.
    if (result == HttpOk && !probe && pf::fs::replaceFileWith(path, target) != 0)
        result = HttpWriteFailed;
    if (result == HttpOk) {
        if (probe) {
            m_title = download.GetPageTitle();
        } else {
            // The index is written and saved only after the file is in place, so it never names a
            // copy that did not arrive.
            writeValidators(path, download.validators());
            FeedCacheSet(key, path);
            SaveFeedFileMap();
            if (itemFile)
                *itemFile = path;
        }
        return FeedOk;
    }
    QFile::remove(target);
    const int mapped = mapDownloadResult(result);
    // With both flags set, a page that is not RSS is still a useful answer, so its title is kept
    // along with the negative code.
    if (mapped == FeedProbeNotRss && (flags & FeedTitleMode))
        m_title = download.GetPageTitle();
    return mapped;
}

// Finds out what the address holds and reads it if it is RSS. The positive results name the kind
// of source and negative ones are failures. Credentials the user enters on the way go back to the
// caller through user and password.
int CRSS_Feed::Download(const FeedHost &host, QWidget *owner, const QString &addressIn, QString &user,
    QString &password, int flags, const std::atomic<int> *abort)
{
    if (addressIn.isEmpty())
        return FeedOk;
    QString address = expanded(host, addressIn);
    if (!isLocalPath(address)) {
        const qsizetype slashes = address.indexOf(QLatin1String("//"));
        const QString scheme = slashes > 0 ? address.left(slashes + 2).toLower() : QString();
        // https is fetched over TLS as it stands.
        if (scheme != QLatin1String("http://") && scheme != QLatin1String("https://")
            && scheme != QLatin1String("file://"))
            address.prepend(QStringLiteral("http://"));
        int result = DownloadToFile(host, owner, address, user, password, &m_itemFile, false, flags, abort);
        // Asks again for as long as the server refuses the credentials; only the user's refusal or
        // another result ends the loop. The caller's values change only once the prompt is
        // confirmed.
        while (result == FeedAuthRequired) {
            QString newUser = user;
            QString newPassword = password;
            if (!host.prompts().authenticate(owner, newUser, newPassword))
                return FeedAuthCancelled;
            user = newUser;
            password = newPassword;
            result = DownloadToFile(host, owner, address, user, password, &m_itemFile, false, flags, abort);
        }
        if (flags & (FeedCheckRss | FeedTitleMode)) {
            if (!(flags & FeedCheckRss))
                return result;
            // A probe turns codes into kinds: FeedOk becomes FeedRss and FeedProbeNotRss becomes
            // FeedWebPage, while other failures pass through. With the title flag alone, the plain
            // code is returned.
            return result == FeedOk ? FeedRss : result == FeedProbeNotRss ? FeedWebPage : result;
        }
        if (result < 0)
            return result; // nothing usable was read: the store keeps what it had
        const QByteArray bytes = readShared(m_itemFile);
        if (bytes.isEmpty())
            return FeedOk;
        if (ParseText(bytes) != FeedOk) {
            // Text that does not parse is taken for a web page, and its title is looked for in the
            // first 65536 bytes only.
            const QString title = FindTitleInWindow(bytes.left(65536));
            m_channel.texts[CRSS_Channel::Title] = title;
            m_title = title;
            return FeedWebPage;
        }
        // Cut before stamping, so that only the headlines that stay are given a date.
        keepHeadlineLimit(*this);
        if (m_loaded)
            stampReceived(*this);
        return FeedRss;
    }
    const QString path = localPathOf(address);
    m_url = path;
    const QFileInfo info(path);
    // The title is set before the file is looked for, so a missing one is named too:
    // /feeds/news.old.xml gives news.old.
    m_title = info.completeBaseName();
    m_channel.texts[CRSS_Channel::Title] = m_title;
    if (!info.isFile())
        return FeedLocalMissing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FeedLocalFile;
    const QByteArray head = file.read(200);
    // Only the first 200 bytes decide whether a local file is worth parsing.
    if (head.startsWith("<?xml version=\"1.0\"") || head.contains("<rss")) {
        const QString title = m_title;
        // The first 200 bytes are already read, so they are put back in front of the rest. The
        // title is restored after either outcome, so a local file keeps its file name as title.
        if (ParseText(head + file.readAll()) == FeedOk) {
            m_title = title;
            stampReceived(*this);
            return FeedRss;
        }
        m_title = title;
    }
    return FeedLocalFile;
}

// Refreshes the store from its address, or from a new one; a null address keeps the present one.
// There is no prompt loop as in Download: a request for credentials is returned to the caller.
int CRSS_Feed::Load(const FeedHost &host, QWidget *owner, const QString *address, const QString &user,
    const QString &password, bool force, const std::atomic<int> *abort)
{
    if (address)
        m_url = *address;
    if (m_url.isEmpty()) {
        m_itemFile.clear();
        return FeedNoAddress;
    }
    const QString path = localPathOf(expanded(host, m_url));
    // An existing local file is read in place, without the cache or a connection.
    if (QFileInfo(path).isFile()) {
        m_itemFile = path;
    } else {
        const int result = DownloadToFile(host, owner, m_url, user, password, &m_itemFile, force, 0, abort);
        if (result < 0) {
            // The current headlines stay writable.
            m_loaded = true;
            return result;
        }
    }
    QFile file(m_itemFile);
    if (!file.open(QIODevice::ReadOnly))
        return FeedEmptyText;
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading broke off, so the error is checked before a
    // partial text can be parsed.
    if (file.error() != QFileDevice::NoError)
        return FeedEmptyText;
    const int result = ParseText(bytes);
    if (result == FeedOk)
        keepHeadlineLimit(*this);
    if (result == FeedOk && m_loaded) {
        // The date has to be set before stamping, which gives it to every headline.
        m_updateDate.setNow();
        stampReceived(*this);
    }
    return result;
}

// Loads, then marks every headline as new and unread. This also happens after a failed load, to
// the headlines still held, so the result has to be checked separately.
int CRSS_Feed::LoadAsNew(const FeedHost &host, QWidget *owner, const QString *address, const QString &user,
    const QString &password, bool force, const std::atomic<int> *abort)
{
    const int result = Load(host, owner, address, user, password, force, abort);
    // Only the state and read bits are replaced; other flags of a headline stay.
    for (auto &item : m_items)
        if (item)
            item->flags = (item->flags & ~(kHeadlineStateMask | kHeadlineRead)) | kHeadlineNew;
    return result;
}
