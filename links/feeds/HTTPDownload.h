#pragma once
// One web address fetched into one file, silently on a worker thread or
// behind the progress dialog that the user-interface layer runs over an
// owner window (FeedPrompts.h). Two probes for feed discovery: the RSS
// check stops at the first chunk once it tells whether the data is RSS, and
// the title mode writes nothing and looks for the page's or feed's title in
// the arriving data.
//
// The HTTP 1.1 switches of the system's Internet settings have no meaning
// here (the client speaks what the server takes); nothing is read or written
// for them.
//
// Errors: the codes below; a failed transfer deletes its file, and so does
// a probe (its file is of no use to anyone).
// Threading: one object, one transfer. The observer is called on the
// worker thread; the cancel flag may be set from any thread.

#include <QString>

#include <atomic>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

enum HttpDownloadResult {
    HttpOk = 0,
    HttpNoAddress = -1,
    HttpBadAddress = -2,
    HttpCannotCreateFile = -3,
    HttpNoThread = -4,
    HttpNoSession = -5,
    HttpNoConnection = -6,
    HttpRequestFailed = -7,
    HttpBadStatus = -8,
    HttpReadFailed = -9,
    HttpWriteFailed = -10,
    HttpCancelled = -11,
    HttpAuthRequired = -12,
    HttpNoData = -13,
    HttpNotFound = -14,
    HttpTooLarge = -15,
    HttpNotRss = -16,
    HttpTimedOut = -17,
    HttpNotModified = -18,
};

// What bounds one transfer: 0 is no bound. The defaults keep a silent,
// dripping or endless server from holding a caller for long.
struct HttpLimits
{
    qint64 maxBytes = 0;
    int timeoutMs = 120000;
    int stallTimeoutMs = 30000;
};

// The validators of a stored copy: sent back, a server answers 304 when the
// copy is still current.
struct HttpValidators
{
    QByteArray etag;
    QByteArray lastModified;
    bool isEmpty() const { return etag.isEmpty() && lastModified.isEmpty(); }
};

// What a running transfer tells its progress dialog (on the worker thread).
class IDownloadObserver
{
public:
    // 20 connecting, 21 connected, 110 redirected, with the host or target.
    virtual void onStatus(int event, const QString &text) = 0;
    // The server answered 200; the body follows (total -1 unknown).
    virtual void onAnswered(qint64 total) = 0;
    virtual void onProgress(qint64 bytes, qint64 total, qint64 elapsedMs) = 0;
    // The worker is done; the dialog ends.
    virtual void onFinished(int result) = 0;

protected:
    ~IDownloadObserver() = default;
};

class IFeedPrompts;

class CHTTPDownload
{
public:
    CHTTPDownload(
        bool rssCheck, bool titleMode, const std::atomic<int> *abort = nullptr, QWidget *parent = nullptr);

    // With an owner (or the parent) the prompts run the progress dialog.
    int Download(IFeedPrompts &prompts, QWidget *owner, const QString &address, const QString &filePath,
        const QString &user = QString(), const QString &password = QString());
    QString GetPageTitle() const { return m_pageTitle; }
    void setLimits(const HttpLimits &limits) { m_limits = limits; }
    // Sent with the request; a 304 answer gives HttpNotModified.
    void setValidators(const HttpValidators &validators) { m_sent = validators; }
    // Of a 200 answer.
    const HttpValidators &validators() const { return m_received; }

    // For the progress dialog: the transfer itself (run on a worker), the
    // user's cancel, and what it shows.
    void RunTransfer(IDownloadObserver *observer);
    void Cancel() { m_cancel.store(true); }
    bool IsStopRequested() const;
    const QString &fileName() const { return m_fileName; }
    const QString &host() const { return m_host; }
    int result() const { return m_result; }

private:
    bool m_rssCheck;
    bool m_titleMode;
    const std::atomic<int> *m_abort;
    QWidget *m_parent;
    std::atomic<bool> m_cancel { false };
    int m_result = 0;
    QString m_address;
    QString m_filePath;
    QString m_user;
    QString m_password;
    QString m_pageTitle;
    QString m_host;
    QString m_fileName;
    HttpLimits m_limits;
    HttpValidators m_sent;
    HttpValidators m_received;
};

// The title in a window of arriving text: between <title> and </title> (or
// the upper-case tags), or inside a CDATA section after the start tag; at
// most 259 characters, entities decoded, made fit for a file name. Empty
// when not found (an end before the start counts as not found).
QString FindTitleInWindow(const QByteArray &window);
