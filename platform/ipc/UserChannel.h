#pragma once
// The folder that holds this user's channel sockets and shared blocks.
//
// Only processes of the same user may reach the channel: the folder is
// "$XDG_RUNTIME_DIR/velunor" (without a runtime folder "velunor-channel" in
// the user's cache folder, ~/.cache: a place only the user can make, where
// a folder in /tmp could be taken first by another user), made with mode 0700 and refused when it is a link,
// is not owned by this user or lets anybody else in. Every connection is checked once more by the peer's
// credentials (SO_PEERCRED), since a folder check alone does not hold against a socket that was passed
// around.

#include <QString>

#include <sys/types.h>

namespace pf::ipc {

// The checked folder; empty, with the reason in *error, when it cannot be
// made or is not private.
QString userChannelDir(QString *error = nullptr);

// True when `dir` is a real folder owned by this user with no group or other
// access. The reason goes into *error otherwise.
bool isPrivateDir(const QString &dir, QString *error = nullptr);

// The user and process at the other end of a connected local socket; false
// when the system does not tell.
bool peerCredentials(int fd, uid_t *uid, pid_t *pid);

} // namespace pf::ipc
