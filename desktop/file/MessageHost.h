#pragma once
// How the headless desktop-file code shows a message box: the program gives
// it an object that shows the box over its main window (or over the window a
// caller names); tests give one that answers. Without a host the code shows
// nothing and goes on as the caller's text says (see each user).
//
// Threading: called on the thread that runs the file operation, which is the
// user-interface thread.

#include <QString>

class MessageHost
{
public:
    virtual ~MessageHost() = default;

    // An error box (stop icon, OK).
    virtual void showError(const QString &text, const QString &caption) = 0;
    // A warning question (exclamation icon, Yes and No); true for Yes.
    virtual bool askYesNo(const QString &text, const QString &caption) = 0;

    // The host over the application's main window; null until the program
    // sets one. Not owned.
    static MessageHost *application();
    static void setApplication(MessageHost *host);
};
