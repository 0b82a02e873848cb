#pragma once
// Hands a message to the desktop's mail program: `xdg-email --subject S
// --body B --attach P` from PATH, run directly with an argument list (never
// through a shell), so no text of a link or page can become a command or an
// option of its own. Empty texts are left out; the attachment goes as an
// absolute path.
//
// Each message runs on a worker thread of its own, so a mail program that
// waits for the user holds up nothing. Its exit code 0 means handed over;
// any other code, or a program that cannot start, calls `failed` once on
// the user-interface thread. The mail program's own cancel cannot be seen.
//
// Threading: call from the user-interface thread.

#include <QString>

#include <functional>

namespace pf::shell {

struct MailMessage
{
    QString subject;
    QString note;
    QString attachment;
};

// False when no worker could be started (`failed` is not called then).
bool sendMailAsync(const MailMessage &message, std::function<void()> failed);
// Waits until every mail worker has ended (tests, program exit).
void waitForMailWorkers();

} // namespace pf::shell
