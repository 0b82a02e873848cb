/*
 * Ties one MessageServer and one SharedBlock to a folder and a name, and sorts what arrives: the
 * activation message becomes activateRequested, the rest messageReceived. Posting and looking for
 * the other process go by folder and name alone, so they work without registering. An empty folder
 * means no channel; registering and posting then fail.
 */
#include "platform/ipc/InstanceManager.h"

#include "platform/ipc/IpcLogging.h"
#include "platform/ipc/UserChannel.h"

#include <QCoreApplication>

namespace pf::ipc {

namespace {
QString channelDirOrWarn()
{
    QString error;
    const QString dir = userChannelDir(&error);
    if (dir.isEmpty())
        qCWarning(lcIpc) << "no channel between processes:" << error;
    return dir;
}
} // namespace

// The delegated constructor runs first, and the error text of channelDirOrWarn() is gone by then,
// so an empty folder is asked for once more to keep the reason in m_channelError.
InstanceManager::InstanceManager(const QString &name, int blockSize, QObject *parent)
    : InstanceManager(channelDirOrWarn(), name, blockSize, parent)
{
    // Why there is no channel, for the one who cannot register.
    if (m_dir.isEmpty())
        userChannelDir(&m_channelError);
}

InstanceManager::InstanceManager(const QString &dir, const QString &name, int blockSize, QObject *parent)
    : QObject(parent)
    , m_dir(dir)
    , m_name(name)
    , m_block(std::make_unique<SharedBlock>(dir, name, blockSize))
{
    connect(&m_server, &MessageServer::messageReceived, this, &InstanceManager::onMessage);
    connect(&m_server, &MessageServer::peerRefused, this, &InstanceManager::peerRefused);
}

InstanceManager::~InstanceManager() = default;

bool InstanceManager::registerInstance()
{
    if (m_server.isListening())
        return true;
    const auto result = m_server.listen(m_dir, m_name);
    if (result == MessageServer::ListenResult::Listening)
        return true;
    // Without a folder listen() knows only "no channel folder", so the reason kept by the
    // constructor goes first.
    m_error = m_dir.isEmpty() && !m_channelError.isEmpty() ? m_channelError : m_server.errorString();
    if (result == MessageServer::ListenResult::Failed)
        qCWarning(lcIpc) << "cannot register" << m_name << m_error;
    return false;
}

qint64 InstanceManager::otherInstancePid() const
{
    if (m_server.isListening())
        return 0;
    const qint64 pid = receiverPid(m_dir, m_name);
    return pid == QCoreApplication::applicationPid() ? 0 : pid;
}

bool InstanceManager::activateOtherInstance()
{
    if (m_server.isListening())
        return false;
    return post(activateMessageName()) == PostResult::Posted;
}

PostResult InstanceManager::post(const QString &message, qint64 wParam, qint64 lParam)
{
    return postMessage(m_dir, m_name, Message { message, wParam, lParam });
}

void InstanceManager::repost(const QString &message, qint64 wParam, qint64 lParam)
{
    // Emits messageReceived directly, past onMessage(), so even the activation name would arrive
    // as a plain message. The queued call lapses if this object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { Q_EMIT messageReceived(message, wParam, lParam); },
        Qt::QueuedConnection);
}

void InstanceManager::onMessage(const Message &message)
{
    if (message.name == activateMessageName())
        Q_EMIT activateRequested();
    else
        Q_EMIT messageReceived(message.name, message.wParam, message.lParam);
}

} // namespace pf::ipc
