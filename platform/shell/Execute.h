#pragma once
// ShellExecute: "open" of a file, folder or URL and "mailto:" go to the
// desktop's handler (QDesktopServices); an executable file (+x) starts as a
// process with its arguments as a list (never through a shell string) in
// the given folder; "explore" opens the folder. The result is ShellExecute's:
// above 32 is success (33), 2 a missing file, 31 no handler.
// UI thread only (QtGui). installVerbHooks() makes the namespace's menus use
// these for "open" and "explore".

#include <QString>
#include <QStringList>

namespace pf::shell {

int execute(const QString &target, const QString &verb, const QStringList &args, const QString &dir);
// SearchPath: the full path of a program on PATH; empty when none.
QString searchPath(const QString &program);
void installExecuteHook();

} // namespace pf::shell
