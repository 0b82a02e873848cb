#pragma once
// The bridges to the desktop's mail program and to the Favorites folder.
//
// SendMailAsync hands a message (subject, body, at most one attached file)
// to the desktop's mail program through pf::shell::sendMailAsync (xdg-email
// with an argument list, one worker per call). A mail program that fails or
// cannot start shows 52739 (or the caller's own text) once, on the UI thread, owned by the main window;
// the caller has been told true already.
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
// The failure box of a library with texts of its own.
struct MailFailureTexts
{
    QString text;
    QString caption;
};
bool SendMailAsync(
    const QString &subject, const QString &note, const QString &attachment, const MailFailureTexts &failure);
// The window the failure box belongs to (the main window); null by default.
void SetMailOwnerWindow(std::function<QWidget *()> owner);
// Waits until every mail worker has ended (tests, program exit).
void WaitForMailWorkers();

QString GetFavoritesFolder();
void OrganizeFavorites(QWidget *owner);
