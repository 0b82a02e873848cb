#pragma once
// The discover-feed wizard's search: the page's links filtered to the ones
// worth probing, then each probed for RSS on a worker of its own, at most 20
// at a time, the feeds found kept with their titles in the order their
// probes ended. Stop aborts the running downloads and waits for them; no
// worker is ever killed.
//
// Links keep their case (addresses may depend on it); only http and https
// addresses are probed, so a page cannot make the program open local files.
//
// Threading: start, stop and read on one thread (the wizard's); the workers
// report through queued calls to that thread's event loop.

#include "links/feeds/FeedPrompts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

class QThread;

// The candidates of a page's links, one a line: not empty, not "mailto:" or
// "javascript:", not ending in ".ico" or ".css", and http or https.
QStringList FilterCandidateLinks(const QString &linksText);

class CFeedDiscovery : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxProbes = 20;

    struct Found
    {
        QString address;
        QString title;
    };

    // The probes ask the host (its "%" paths, its sign-in dialog).
    CFeedDiscovery(const FeedHost &host, QStringList links, QObject *parent = nullptr);
    ~CFeedDiscovery() override;

    void Start();
    // Aborts the running probes; finished() follows when they have ended.
    void Stop();
    bool IsStopping() const { return m_abort != 0; }
    bool IsRunning() const { return !m_running.isEmpty(); }
    int Started() const { return m_next; }
    int Ended() const { return m_ended; }
    int LinkCount() const { return int(m_links.size()); }
    // The most probes that ran at once.
    int PeakProbes() const { return m_peak; }
    const QList<Found> &FoundFeeds() const { return m_found; }

signals:
    void probeStarted(const QString &link);
    void probeEnded(int ended, int found);
    // Every probe has ended, or the stop is complete.
    void finished();

private:
    void startMore();
    void onEnded(QThread *worker, const QString &link, int result, const QString &title);

    FeedHost m_host;
    QStringList m_links;
    int m_next = 0;
    int m_ended = 0;
    int m_peak = 0;
    QList<QThread *> m_running;
    QList<Found> m_found;
    std::atomic<int> m_abort { 0 };
    bool m_finished = false;
};
