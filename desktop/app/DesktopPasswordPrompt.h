#pragma once
// The password of a protected desktop file as the program asks for it: the
// prompt the password check runs, which shows the Desktop Password dialog and
// the wrong-password error and keeps the monitor window out of their way.
//
// Threading: the main thread. Shown through pf::ui::execModal, so tests
// answer them.

#include "desktop/app/DlgDesktopPassword.h"
#include "desktop/app/DlgSetDesktopPassword.h"
#include "desktop/file/DesktopPassword.h"

#include <QPointer>

// The prompt of the application's password check.
class CDesktopPasswordPrompt : public IDesktopPasswordPrompt
{
public:
    // `monitor`: the window hidden while asking (may be null).
    CDesktopPasswordPrompt(QWidget *parent, QWidget *monitor);

    bool AskPassword(const QString &fileName, QString &password, bool &remember) override;
    void ShowPasswordError(const QString &text) override;
    bool HideMonitor() override;
    void ShowMonitor() override;

private:
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_monitor;
};
