#pragma once
// Registered messages between processes of one user: the stand-in for
// RegisterWindowMessage and PostMessage to another program's main window.
//
// A receiver listens on the local socket "<name>.socket" in the user's
// channel folder; a sender connects, writes one message (its registered name
// and two numbers) and closes, without waiting for it to be handled, as a
// posted message goes.
//
// Wire form of one message: "VRM1", one byte n (1..255), n bytes of the
// name in UTF-8, wParam and lParam as little-endian 64-bit numbers.
//
// Both ends check the other's user (SO_PEERCRED): a receiver drops a
// connection of another user unread, a sender posts nothing to a receiver of
// another user. A receiver never waits for a sender: it reads each
// connection as its bytes come, from its event loop, and drops one whose
// message is not whole within one deadline (so a stalled client cannot hold
// the receiver's window), and at most kMaxPending connections are read at
// once (the oldest goes). A sender waits at most a few seconds for a
// receiver that does not accept (Failed). Threads: a MessageServer lives on the thread of its
// event loop; the free functions block briefly and run on any thread.

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace pf::ipc {

class PendingMessage;

struct Message
{
    QString name;
    qint64 wParam = 0;
    qint64 lParam = 0;
};

enum class PostResult {
    Posted,
    NoReceiver, // nobody listens
    ForeignReceiver, // the receiver runs as another user
    Failed, // no channel folder, a bad name, or the write failed
};

// Connects to the receiver `name` in `dir` and posts the message.
PostResult postMessage(const QString &dir, const QString &name, const Message &message);
// The process that listens as `name`, or 0 when none of this user does.
qint64 receiverPid(const QString &dir, const QString &name);

class MessageServer : public QObject
{
    Q_OBJECT
public:
    explicit MessageServer(QObject *parent = nullptr);
    ~MessageServer() override;

    // The time a sender has for its whole message, and the connections read
    // at once.
    static constexpr int kFrameDeadlineMs = 1000;
    static constexpr int kMaxPending = 64;
    int pendingCount() const;

    enum class ListenResult { Listening, InUse, Failed };
    // Listens as `name`. A socket left behind by a process that died is
    // replaced; one that answers stays (InUse).
    ListenResult listen(const QString &dir, const QString &name);
    bool isListening() const { return m_fd >= 0; }
    QString socketPath() const { return m_path; }
    QString errorString() const { return m_error; }
    void close();

Q_SIGNALS:
    // Emitted on this object's thread, once per message, in arrival order.
    void messageReceived(const pf::ipc::Message &message);
    // A connection of another user was dropped.
    void peerRefused(qint64 uid, qint64 pid);

private:
    friend class PendingMessage;
    void onReadyToAccept();
    void serve(int fd);
    void finished(PendingMessage *pending, const Message *message);

    int m_fd = -1;
    QList<PendingMessage *> m_pending;
    QString m_path;
    QString m_error;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace pf::ipc

Q_DECLARE_METATYPE(pf::ipc::Message)
