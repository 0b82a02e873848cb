#pragma once
// The bridges to the desktop's mail program and to the Favorites folder.
//
// SendMailAsync hands a message (subject, body, at most one attached file)
// to the desktop's mail program: `xdg-email --subject S --body B --attach P`
// from PATH, run directly with an argument list (never through a shell), so
// no text of a link or page can become a command or an option of its own.
// Empty texts are left out. The program runs on a worker thread of its own
// per call; its exit code 0 means handed over. Any other code, or a program
// that cannot start, shows 52739 once, on the UI thread, owned by the main
// window; the caller has been told true already. The mail program's own
// cancel cannot be seen here, so nothing else is reported.
//
// OrganizeFavorites opens the Favorites folder ($XDG_DATA_HOME/Velunor/
// Favorites, the folder of ".url" files) in the file manager.
//
// Threading: call from the UI thread.

#include <QString>

#include <functional>

class QWidget;

// False when the worker could not be started.
bool SendMailAsync(const QString &subject, const QString &note, const QString &attachment);
// The window the failure box belongs to (the main window); null by default.
void SetMailOwnerWindow(std::function<QWidget *()> owner);
// Waits until every mail worker has ended (tests, program exit).
void WaitForMailWorkers();

QString GetFavoritesFolder();
void OrganizeFavorites(QWidget *owner);
