/*
 * Filters a page's links and probes each remaining one on its own thread, refilling free slots as
 * probes end. Each worker posts its result to the owner's thread, where all lists and counters are
 * changed, so only the abort flag is shared and atomic. That flag lives in the object, which
 * therefore has to outlive its workers. The finished signal is sent once, by whichever of start,
 * stop or the last ending probe finds nothing left to do.
 */
#include "links/wizards/core/FeedDiscovery.h"

#include "links/feeds/FeedCodes.h"
#include "links/feeds/RSS_Feed.h"

#include <QPointer>
#include <QSet>
#include <QThread>
#include <QUrl>

QStringList FilterCandidateLinks(const QString &linksText)
{
    QStringList links;
    // A page names its feed twice as a rule (<link rel="alternate"> and an
    // <a>): one probe, one row, one import.
    QSet<QUrl> seen;
    for (const QString &piece : linksText.split(u'\n')) {
        const QString link = piece.trimmed();
        if (link.isEmpty())
            continue;
        // Tested on a lower-case copy; the link keeps its own case.
        const QString lower = link.toLower();
        if (lower.startsWith(QLatin1StringView("mailto:"))
            || lower.startsWith(QLatin1StringView("javascript:")))
            continue;
        if (lower.endsWith(QLatin1StringView(".ico")) || lower.endsWith(QLatin1StringView(".css")))
            continue;
        if (!lower.startsWith(QLatin1StringView("http://"))
            && !lower.startsWith(QLatin1StringView("https://")))
            continue;
        // Links that differ only after "#" are the same document, so "page#a" and "page#b" give
        // one probe; the first spelling met is the one kept.
        const QUrl key = QUrl(link).adjusted(QUrl::RemoveFragment);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        links << link;
    }
    return links;
}

CFeedDiscovery::CFeedDiscovery(const FeedHost &host, QStringList links, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_links(std::move(links))
{
}

CFeedDiscovery::~CFeedDiscovery()
{
    // The flag is set before the waits so the downloads can break off early. The workers hold a
    // pointer to it, so each must have ended before the members go.
    m_abort = 1;
    for (QThread *worker : std::as_const(m_running)) {
        worker->wait();
        delete worker;
    }
}

void CFeedDiscovery::Start()
{
    startMore();
    // With no links no probe will ever end, so the signal has to come from here.
    if (m_links.isEmpty() && !m_finished) {
        m_finished = true;
        emit finished();
    }
}

void CFeedDiscovery::Stop()
{
    // The exchange makes a second call do nothing.
    if (m_abort.exchange(1) != 0)
        return;
    // If probes are still running, the last onEnded sends the signal instead.
    if (m_running.isEmpty() && !m_finished) {
        m_finished = true;
        emit finished();
    }
}

void CFeedDiscovery::startMore()
{
    while (!IsStopping() && m_next < m_links.size() && m_running.size() < kMaxProbes) {
        const QString link = m_links[m_next++];
        QPointer<CFeedDiscovery> self(this);
        // A QThread, not a bare thread: the downloader's time-outs need its loop.
        QThread *worker = QThread::create([self, link, abort = &m_abort, host = m_host] {
            CRSS_Feed probe;
            QString file;
            const int result = probe.DownloadToFile(
                host, nullptr, link, QString(), QString(), &file, false, FeedCheckRss | FeedTitleMode, abort);
            const QString title = probe.m_title;
            QThread *me = QThread::currentThread();
            QMetaObject::invokeMethod(
                self,
                [self, me, link, result, title] {
                    if (self)
                        self->onEnded(me, link, result, title);
                },
                Qt::QueuedConnection);
        });
        // The worker is listed before probeStarted is emitted, so a slot that calls Stop sees it
        // as running and the end is not reported early.
        m_running << worker;
        m_peak = qMax(m_peak, int(m_running.size()));
        emit probeStarted(link);
        worker->start();
    }
}

void CFeedDiscovery::onEnded(QThread *worker, const QString &link, int result, const QString &title)
{
    // The result is posted from inside the thread's function, so the thread may still be
    // unwinding; deleting a QThread that is running would end the program.
    worker->wait();
    m_running.removeOne(worker);
    delete worker;
    ++m_ended;
    if (result == FeedOk && !title.isEmpty() && !IsStopping())
        m_found.append({ link, title });
    emit probeEnded(m_ended, int(m_found.size()));
    startMore();
    // The m_finished test matters here because a slot on probeEnded may already have called Stop,
    // which reports the end itself when nothing runs.
    if (m_running.isEmpty() && (IsStopping() || m_next >= m_links.size()) && !m_finished) {
        m_finished = true;
        emit finished();
    }
}
