#pragma once
// The instance manager: one per program name ("VelunorDesktop"), with the
// shared text block of a fixed size and the program's registered messages.
//
// A process registers as the instance of its name by listening on the
// name's channel (MessageServer); at most one process of a user can. Every
// process that creates a manager of the same name and block size, instance
// or not, maps the same block and may post to the instance. Writers that are
// not instances (the links library, the browser helper) never register, so
// they can never be taken for the program.
//
// Threads: the thread of the event loop that delivers messages.

#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/SharedBlock.h"

#include <QObject>

#include <memory>

namespace pf::ipc {

class InstanceManager : public QObject
{
    Q_OBJECT
public:
    // On the user's channel folder (userChannelDir()).
    InstanceManager(const QString &name, int blockSize, QObject *parent = nullptr);
    // On a given folder (tests).
    InstanceManager(const QString &dir, const QString &name, int blockSize, QObject *parent = nullptr);
    ~InstanceManager() override;

    QString name() const { return m_name; }
    QString channelDir() const { return m_dir; }
    SharedBlock &block() { return *m_block; }

    // Makes this process the instance; false when another instance runs or
    // the channel cannot be made (see errorString()).
    bool registerInstance();
    bool isRegistered() const { return m_server.isListening(); }
    QString errorString() const { return m_error; }

    // The process identifier of the running instance when it is not this
    // process; 0 when there is none.
    qint64 otherInstancePid() const;
    bool otherInstanceRuns() const { return otherInstancePid() != 0; }
    // Asks the other instance to bring its main window to the foreground
    // (restored when minimised). False when none runs.
    bool activateOtherInstance();

    // Posts a registered message to the instance.
    PostResult post(const QString &message, qint64 wParam = 0, qint64 lParam = 0);

    // Delivers the message to this instance again from the event loop, after
    // what is waiting now (a request that came too early is retried so).
    void repost(const QString &message, qint64 wParam = 0, qint64 lParam = 0);

    // The message by which one instance asks another to show itself.
    QString activateMessageName() const { return m_name + QStringLiteral(" Activate"); }

Q_SIGNALS:
    // A registered message other than the activation request arrived.
    void messageReceived(const QString &message, qint64 wParam, qint64 lParam);
    void activateRequested();
    // A connection of another user was dropped unread.
    void peerRefused(qint64 uid, qint64 pid);

private:
    void onMessage(const pf::ipc::Message &message);

    QString m_dir;
    QString m_name;
    QString m_channelError;
    QString m_error;
    std::unique_ptr<SharedBlock> m_block;
    MessageServer m_server;
};

} // namespace pf::ipc
