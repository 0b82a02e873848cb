/*
 * Connects the password check with the dialogs and the application's state. The application
 * methods build a prompt for one call and pass it on with the session's password state; the check
 * then asks, reports errors and hides or shows the monitor through it.
 */
#include "desktop/app/DesktopPasswordPrompt.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopAppGroups_p.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/manager/ProfileSettings.h"
#include "platform/registry/Profile.h"

CDesktopPasswordPrompt::CDesktopPasswordPrompt(QWidget *parent, QWidget *monitor)
    : m_parent(parent)
    , m_monitor(monitor)
{
}

// The caller's values preset the dialog and are overwritten only on OK.
bool CDesktopPasswordPrompt::AskPassword(const QString &fileName, QString &password, bool &remember)
{
    CDlgDesktopPassword dlg(m_parent);
    dlg.m_strFileName = fileName;
    dlg.m_strPassword = password;
    dlg.m_bUseNextTime = remember;
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    password = dlg.m_strPassword;
    remember = dlg.m_bUseNextTime;
    return true;
}

void CDesktopPasswordPrompt::ShowPasswordError(const QString &text)
{
    showPasswordError(m_parent, text);
}

bool CDesktopPasswordPrompt::HideMonitor()
{
    // A monitor that is gone or already hidden gives false: nothing was hidden, so nothing has to
    // be shown again.
    if (!m_monitor || !m_monitor->isVisible())
        return false;
    m_monitor->hide();
    return true;
}

void CDesktopPasswordPrompt::ShowMonitor()
{
    if (m_monitor)
        m_monitor->show();
}

// ---- the application's side

void CDesktopApp::SettingsSetup::readPasswordSettings()
{
    m_app.m_session.password().unprotectedKey = profilesettings::unprotectedKey.read(
        m_app.profile(), DesktopPasswordState::defaultUnprotectedKey());
}

int CDesktopApp::CheckDesktopPassword(const QString &path)
{
    CDesktopPasswordPrompt prompt(m_pMainFrame, m_monitor.dialog());
    // The check works on the session's own password state, so its changes stay after the prompt is
    // gone.
    return ::CheckDesktopPassword(path, m_session.password(), prompt);
}

bool CDesktopApp::CheckKeyContainer()
{
    return ::CheckKeyContainer([this](const QString &text) { showPasswordError(m_pMainFrame, text); });
}
