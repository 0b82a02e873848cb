#pragma once
// ShellExecute: "open" of a file, folder or URL and "mailto:" go to the
// desktop's handler (xdg-open); an executable file (+x) starts as a
// process with its arguments as a list (never through a shell string) in
// the given folder; "explore" opens the folder. The result is ShellExecute's:
// above 32 is success (33), 2 a missing file, 31 no handler.
// UI thread only (QtGui). The program's verb handler runs the folders'
// menus' "open" and "explore" through it.
// The handler's answer comes after the call returns: with prompts, a handler
// that cannot be started or ends saying it could not open the target (no
// application for the type, no mail program) is told to the user there, on
// the UI thread, later; prompts must outlive the handler's run (the
// program's own live as long as it does).

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;

namespace pf {
class IUserPrompts;
}

namespace pf::shell {

int execute(const QString &target, const QString &verb, const QStringList &args, const QString &dir,
    IUserPrompts *prompts = nullptr);
// Hands the target to the desktop's handler and never starts a program: a
// file or folder path goes as one file: URL (so no name reads as an option),
// a mailto: or web address as it is. False for an empty target, a missing
// file or no handler.
bool openWithDesktop(const QString &target, IUserPrompts *prompts = nullptr);
// The desktop's handler of URLs (xdg-open); tests install a recording one,
// an empty function puts the real one back.
void setDesktopOpener(std::function<bool(const QUrl &url)> opener);
// SearchPath: the full path of a program on PATH; empty when none.
QString searchPath(const QString &program);

} // namespace pf::shell
