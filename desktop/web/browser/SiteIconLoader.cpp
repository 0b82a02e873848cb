#include "desktop/web/browser/SiteIconLoader.h"

#include "platform/core/UiThread.h"
#include "platform/net/HttpClient.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSiteIcons, "vr.desktop.web.icons")

namespace siteicons {

namespace {

QString &folderSetting()
{
    static QString folder;
    return folder;
}

// The fetches' own few threads: a long page list queues its icons here
// instead of starting a thread for each. Never destroyed, so that leaving
// the program does not wait for a slow site (a fetch touches only its own
// copies and the cache folder).
QThreadPool &fetchPool()
{
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(kMaxIconFetches);
        p->setThreadPriority(QThread::LowestPriority);
        p->setObjectName(QStringLiteral("site icons"));
        return p;
    }();
    return *pool;
}

} // namespace

bool IsFileUrl(const QString &address)
{
    const QUrl url(address);
    return url.isValid() && url.scheme() == QLatin1String("file");
}

bool IsHttpUrl(const QString &address)
{
    const QString lower = address.toLower();
    for (const char *prefix : { "http:\\\\", "http://", "https:\\\\", "https://" }) {
        if (lower.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

QString cacheFolder()
{
    QString folder = folderSetting();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QLatin1String("/Velunor/site-icons");
    QDir().mkpath(folder);
    return folder;
}

void setCacheFolder(const QString &folder)
{
    folderSetting() = folder;
}

bool DecodeSiteIcon(const QByteArray &bytes, QImage *small, QImage *large)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // An icon file holds several pictures; the nearest to each size is kept.
    QImage best16, best32;
    for (int i = 0; i < 16; ++i) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        const auto nearer = [&](const QImage &current, int size) {
            return current.isNull() || std::abs(image.width() - size) < std::abs(current.width() - size);
        };
        if (nearer(best16, 16))
            best16 = image;
        if (nearer(best32, 32))
            best32 = image;
        if (!reader.jumpToNextImage())
            break;
    }
    if (best16.isNull() && best32.isNull())
        return false;
    if (small)
        *small = best16.width() == 16 ? best16
                                      : best16.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (large)
        *large = best32.width() == 32 ? best32
                                      : best32.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return true;
}

pf::HResult StartSiteIconLoad(const QString &pageUrl, const pf::web::PageSnapshot *snapshot, Done done)
{
    if (pageUrl.isEmpty() || pageUrl == QLatin1String("about:blank") || IsFileUrl(pageUrl) || !done)
        return pf::E_INVALIDARG;
    pf::web::PageSnapshot page;
    if (snapshot)
        page = *snapshot;
    page.url = pageUrl;
    const QString icon = pf::web::siteIconAddress(page);
    if (icon.isEmpty())
        return pf::E_INVALIDARG;
    return FetchSiteIcon(icon, std::move(done));
}

pf::HResult FetchSiteIcon(const QString &iconUrl, Done done)
{
    if (!IsHttpUrl(iconUrl) || !done)
        return pf::E_INVALIDARG;
    const QString folder = cacheFolder();
    // The answer is called, copied and let go on the user-interface thread
    // only: it may hold objects whose counts are not thread-safe (a panel's
    // previewer), so the worker moves its one copy on without touching it.
    fetchPool().start([iconUrl, folder, done = std::move(done)]() mutable {
        pf::net::HttpClient client;
        pf::net::HttpClient::Request request;
        request.cacheFolder = folder;
        request.cacheSeconds = 86400;
        request.maxBytes = kMaxIconBytes;
        request.timeoutMs = kIconTimeoutMs;
        request.chunkSize = 256;
        QByteArray bytes;
        const int result = client.send(iconUrl, request, {}, {}, [&bytes](const QByteArray &chunk) {
            bytes += chunk;
            return true;
        });
        if (result != 0) {
            qCDebug(lcSiteIcons) << "no icon from" << iconUrl << result;
            bytes.clear();
        }
        pf::postToUi([done = std::move(done), bytes]() { done(bytes); });
    });
    return pf::S_OK;
}

} // namespace siteicons
