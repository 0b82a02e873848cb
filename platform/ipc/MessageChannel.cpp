/*
 * Carries one message per connection over a Unix stream socket. The sending side connects, checks
 * the peer's user, writes one frame and closes; receiverPid() uses the same connection without
 * writing. On the receiving side listen() claims the socket under a lock file, onReadyToAccept()
 * hands each connection to serve(), and a PendingMessage collects its bytes. Whole, broken, late
 * or displaced, a connection ends in finished(), which takes it off m_pending and emits the
 * message if there is one.
 */
#include "platform/ipc/MessageChannel.h"

#include "platform/ipc/IpcLogging.h"
#include "platform/ipc/UserChannel.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace pf::ipc {

namespace {

// Four bytes with no terminating zero, so it is copied and compared with an explicit length of 4.
constexpr char kMagic[4] = { 'V', 'R', 'M', '1' };
// How long a sender waits for a receiver to take its connection and bytes.
constexpr int kConnectTimeoutMs = 3000;

// Owns one descriptor and closes it on every way out of a scope; -1 means none. Copying is barred
// because two owners would close the same number twice, the second time perhaps after it was given
// to another file.
class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Gives up ownership: the caller must close the descriptor from here on, and the destructor
    // finds -1 and does nothing.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString socketPathOf(const QString &dir, const QString &name)
{
    return dir + QLatin1Char('/') + name + QStringLiteral(".socket");
}

bool fillAddress(const QString &path, sockaddr_un *addr)
{
    // The limit counts encoded bytes, not characters. A path exactly as long as sun_path is
    // refused too, since the zero left by the memset must still end it: with 108 bytes of room,
    // 107 fit.
    const QByteArray native = QFile::encodeName(path);
    if (native.size() >= qsizetype(sizeof addr->sun_path))
        return false;
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    std::memcpy(addr->sun_path, native.constData(), size_t(native.size()));
    return true;
}

bool validName(const QString &name)
{
    // The length travels in one byte, so it is the UTF-8 size that must lie in 1..255; a name of
    // 200 two-byte letters is 400 bytes and fails.
    const QByteArray utf8 = name.toUtf8();
    return !utf8.isEmpty() && utf8.size() <= 255;
}

enum class Connect { Connected, Nobody, Failed };

Connect connectTo(const QString &path, Fd *out)
{
    sockaddr_un addr;
    if (!fillAddress(path, &addr)) {
        qCWarning(lcIpc) << "socket path too long:" << path;
        return Connect::Failed;
    }
    // Non-blocking: a receiver that does not accept fills its queue, and a
    // blocking connect would then wait for it for ever. A full queue is
    // tried again until the deadline.
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0)
        return Connect::Failed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    int rc;
    for (;;) {
        rc = ::connect(fd.get(), reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        // EINTR retries at once; EAGAIN sleeps 10 ms between tries until the deadline, then
        // becomes ETIMEDOUT so that callers logging errno name the cause. Other errors end the
        // loop.
        if (rc == 0 || (errno != EINTR && errno != EAGAIN))
            break;
        if (errno == EAGAIN) {
            if (std::chrono::steady_clock::now() >= deadline) {
                errno = ETIMEDOUT;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // ENOENT means no socket file, ECONNREFUSED a file with no listener behind it. Both count as
    // Nobody, which lets listen() replace the file; a timeout is Failed, so a busy receiver keeps
    // its socket.
    if (rc != 0)
        return (errno == ENOENT || errno == ECONNREFUSED) ? Connect::Nobody : Connect::Failed;
    // Blocking again for the write, which the same deadline bounds.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    timeval limit { kConnectTimeoutMs / 1000, (kConnectTimeoutMs % 1000) * 1000 };
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0
        || ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0)
        return Connect::Failed;
    out->reset(fd.release());
    return Connect::Connected;
}

// Moves all the bytes through step, which answers what one call moved; an
// interrupted call is tried again, anything else that moves nothing fails.
template <typename Byte, typename Step> bool moveAll(Byte *data, size_t size, Step step)
{
    // A call may move only part: of 44 bytes, 30 sent leave data 30 further on and size 14 for the
    // next round. A return of 0 counts as failure, or the loop could spin for ever.
    while (size > 0) {
        const ssize_t n = step(data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// MSG_NOSIGNAL turns a receiver that closed early into an EPIPE error; without it SIGPIPE would by
// default end the sending process.
bool writeAll(int fd, const char *data, size_t size)
{
    return moveAll(
        data, size, [fd](const char *at, size_t left) { return ::send(fd, at, left, MSG_NOSIGNAL); });
}

} // namespace

PostResult postMessage(const QString &dir, const QString &name, const Message &message)
{
    if (dir.isEmpty() || !validName(message.name))
        return PostResult::Failed;
    Fd fd;
    switch (connectTo(socketPathOf(dir, name), &fd)) {
    case Connect::Nobody:
        return PostResult::NoReceiver;
    case Connect::Failed:
        qCWarning(lcIpc) << "cannot reach" << name << errnoText();
        return PostResult::Failed;
    case Connect::Connected:
        break;
    }
    // Checked before the first byte is written, so the message never reaches another user's
    // process. Credentials that cannot be read count as foreign.
    uid_t uid = 0;
    if (!peerCredentials(fd.get(), &uid, nullptr) || uid != ::getuid()) {
        qCWarning(lcIpc) << "receiver" << name << "runs as another user; nothing posted";
        return PostResult::ForeignReceiver;
    }
    const QByteArray utf8 = message.name.toUtf8();
    QByteArray frame(kMagic, 4);
    // Lengths above 127 may turn negative as char; the reader casts back through unsigned char. A
    // 23-byte name gives a frame of 4 + 1 + 23 + 16 = 44 bytes.
    frame.append(char(utf8.size()));
    frame.append(utf8);
    char numbers[16];
    qToLittleEndian<qint64>(message.wParam, numbers);
    qToLittleEndian<qint64>(message.lParam, numbers + 8);
    frame.append(numbers, 16);
    if (!writeAll(fd.get(), frame.constData(), size_t(frame.size()))) {
        qCWarning(lcIpc) << "posting" << message.name << "failed:" << errnoText();
        return PostResult::Failed;
    }
    // Posted says that the socket took the bytes, not that the receiver has read or accepted them.
    return PostResult::Posted;
}

qint64 receiverPid(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return 0;
    Fd fd;
    // The connection closes unwritten on return; the receiver sees an end with no bytes and drops
    // it without a warning. May block up to the connect timeout when the receiver's queue is full.
    if (connectTo(socketPathOf(dir, name), &fd) != Connect::Connected)
        return 0;
    uid_t uid = 0;
    pid_t pid = 0;
    if (!peerCredentials(fd.get(), &uid, &pid) || uid != ::getuid())
        return 0;
    return pid;
}

MessageServer::MessageServer(QObject *parent)
    : QObject(parent)
{
    // Queued connections, such as those to a receiver on another thread, need the type registered
    // to copy the argument.
    qRegisterMetaType<pf::ipc::Message>();
}

MessageServer::~MessageServer()
{
    close();
}

MessageServer::ListenResult MessageServer::listen(const QString &dir, const QString &name)
{
    close();
    m_error.clear();
    if (dir.isEmpty() || !isPrivateDir(dir, &m_error)) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("no channel folder");
        return ListenResult::Failed;
    }
    const QString path = socketPathOf(dir, name);
    sockaddr_un addr;
    if (!fillAddress(path, &addr)) {
        m_error = QStringLiteral("%1: path too long").arg(path);
        return ListenResult::Failed;
    }
    // Two programs starting at once must not both take the name.
    const QByteArray lockPath = QFile::encodeName(dir + QLatin1Char('/') + name + QStringLiteral(".lock"));
    Fd lock(::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    // Held until this function returns, covering probe, unlink, bind and listen. Without it two
    // starters could both find Nobody, and the second would unlink the socket the first had just
    // bound. The lock file itself stays; closing the descriptor frees the lock.
    if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX) != 0) {
        m_error = QStringLiteral("%1: %2").arg(QFile::decodeName(lockPath), errnoText());
        return ListenResult::Failed;
    }
    Fd probe;
    switch (connectTo(path, &probe)) {
    case Connect::Connected:
        m_error = QStringLiteral("%1 is in use").arg(name);
        return ListenResult::InUse;
    case Connect::Failed:
        m_error = QStringLiteral("%1: %2").arg(path, errnoText());
        return ListenResult::Failed;
    case Connect::Nobody:
        break;
    }
    // Left behind by a process that died.
    ::unlink(addr.sun_path);
    Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0 || ::bind(fd.get(), reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::chmod(addr.sun_path, 0600) != 0 || ::listen(fd.get(), 16) != 0) {
        // The text is taken before the unlink, which could overwrite errno.
        m_error = QStringLiteral("%1: %2").arg(path, errnoText());
        ::unlink(addr.sun_path);
        return ListenResult::Failed;
    }
    m_fd = fd.release();
    m_path = path;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &MessageServer::onReadyToAccept);
    return ListenResult::Listening;
}

void MessageServer::close()
{
    // The notifier goes before its descriptor is closed, so it never watches a number that is
    // closed or reused. Connections still being read are dropped even when nothing listens.
    m_notifier.reset();
    qDeleteAll(std::exchange(m_pending, {}));
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(QFile::encodeName(m_path).constData());
    m_path.clear();
}

// One connection read as its bytes arrive, until its message is whole, it
// ends, or its deadline passes.
class PendingMessage : public QObject
{
public:
    PendingMessage(MessageServer *server, int fd)
        : QObject(server)
        , m_server(server)
        , m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &PendingMessage::onReadable);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            qCWarning(lcIpc) << "a message not whole in time dropped";
            m_server->finished(this, nullptr);
        });
        // Started once and not renewed as bytes arrive, so a sender that trickles has 1000 ms in
        // total.
        m_deadline.start(MessageServer::kFrameDeadlineMs);
    }

    // Read no more; deleted later.
    void stop()
    {
        // Deletion waits for the event loop; until then a closed or readable socket could fire
        // again and reach finished() a second time.
        m_notifier.setEnabled(false);
        m_deadline.stop();
    }

private:
    void onReadable()
    {
        for (;;) {
            // Asks for no more than the message still lacks: first 5 bytes, then for a name of 23
            // wanted() is 44 and 39 remain. Anything sent after the message is left unread. The
            // loop runs until recv() would block.
            const size_t want = wanted() - size_t(m_bytes.size());
            char buffer[512];
            const ssize_t n = ::recv(m_fd.get(), buffer, std::min(want, sizeof buffer), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0) {
                // A probe closes without writing.
                if (!m_bytes.isEmpty())
                    qCWarning(lcIpc) << "short message dropped";
                m_server->finished(this, nullptr);
                return;
            }
            m_bytes.append(buffer, n);
            // Tested as soon as the head is whole, so a wrong magic or a zero name length ends the
            // connection without waiting for the body.
            if (m_bytes.size() >= 5
                && (std::memcmp(m_bytes.constData(), kMagic, 4) != 0 || m_bytes.at(4) == 0)) {
                qCWarning(lcIpc) << "malformed message dropped";
                m_server->finished(this, nullptr);
                return;
            }
            if (size_t(m_bytes.size()) == wanted() && m_bytes.size() > 5) {
                const size_t nameLength = size_t(static_cast<unsigned char>(m_bytes.at(4)));
                const char *body = m_bytes.constData() + 5;
                Message message;
                message.name = QString::fromUtf8(body, qsizetype(nameLength));
                message.wParam = qFromLittleEndian<qint64>(body + nameLength);
                message.lParam = qFromLittleEndian<qint64>(body + nameLength + 8);
                // The message is a local, valid only during this call. Handlers may run inside it,
                // so the return follows without touching the members again.
                m_server->finished(this, &message);
                return;
            }
        }
    }
    // The head first, then the rest its length byte names.
    size_t wanted() const
    {
        if (m_bytes.size() < 5)
            return 5;
        return 5 + size_t(static_cast<unsigned char>(m_bytes.at(4))) + 16;
    }

    MessageServer *m_server;
    // Declared before m_notifier and thus destroyed after it: the notifier is gone when the
    // descriptor closes.
    Fd m_fd;
    QSocketNotifier m_notifier;
    QTimer m_deadline;
    QByteArray m_bytes;
};

int MessageServer::pendingCount() const
{
    return int(m_pending.size());
}

void MessageServer::onReadyToAccept()
{
    for (;;) {
        // The accepted socket does not inherit non-blocking mode from the listener, so it is asked
        // for here; without it the recv() loop in onReadable() would stall the event loop.
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: all taken
        }
        serve(fd);
    }
}

void MessageServer::serve(int raw)
{
    Fd fd(raw);
    uid_t uid = 0;
    pid_t pid = 0;
    if (!peerCredentials(fd.get(), &uid, &pid) || uid != ::getuid()) {
        qCWarning(lcIpc) << "connection of user" << uid << "process" << pid << "refused";
        Q_EMIT peerRefused(qint64(uid), qint64(pid));
        return;
    }
    // New connections are appended, so the first is the oldest. With 64 being read, the 65th
    // pushes it out and the count stays at 64.
    if (m_pending.size() >= kMaxPending) {
        qCWarning(lcIpc) << "too many connections at once; the oldest dropped";
        finished(m_pending.first(), nullptr);
    }
    auto *pending = new PendingMessage(this, fd.release());
    m_pending.append(pending);
}

void MessageServer::finished(PendingMessage *pending, const Message *message)
{
    // Taken off the list before the signal goes out, so a handler that calls close() does not
    // delete the object whose function is still running. A null message means dropped.
    m_pending.removeOne(pending);
    // Called from the connection's own notifier or timer.
    pending->stop();
    pending->deleteLater();
    if (message)
        Q_EMIT messageReceived(*message);
}

} // namespace pf::ipc
