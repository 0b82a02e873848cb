#pragma once
// The recorder's own windows as its headless parts ask for them: the two
// password dialogs, the start sheet and the recorder wizard. The one
// implementation is view/recorder/ui; tests answer from a table. Messages go
// through IUserPrompts, never through here.
//
// Passwords cross as bytes and are never logged.
// Threading: the UI thread only; every call is modal.

#include "platform/com/IUnknown.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;
class IRecorderSession;

class IRecorderWindows
{
public:
    virtual ~IRecorderWindows() = default;
    // The new-password dialog (entry and confirmation, at least six
    // characters) with the prompt string's text; nullopt on Cancel.
    virtual std::optional<QByteArray> askNewPassword(QWidget *owner, int promptId) = 0;
    // The password dialog with the prompt, the initial password and the
    // "Use this password next time" box (in: ticked, out: as left);
    // nullopt on Cancel.
    virtual std::optional<QByteArray> askPassword(
        QWidget *owner, const QString &prompt, const QByteArray &initial, bool *remember)
        = 0;
    // The start sheet: true for Start; *hide gets the box's state whichever
    // button closed it.
    virtual bool runStartSheet(QWidget *owner, int *hide) = 0;
    // The recorder wizard over a finished recording and the desktop's host.
    virtual pf::HResult runWizard(IRecorderSession *session, pf::IUnknown *host) = 0;
};
