/*
 * Keeps at most one progress dialog, shared by nested operations. The createMonitor call that
 * makes it sets `created`, and only a destroyMonitor call given that value deletes it.
 */
#include "desktop/app/DesktopProgressMonitor.h"

#include "desktop/app/DlgProgress.h"
#include "desktop/app/SplashWindow.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

CDesktopProgressMonitor::CDesktopProgressMonitor(Links links)
    : m_links(std::move(links))
{
}

CDesktopProgressMonitor::~CDesktopProgressMonitor() = default;

bool CDesktopProgressMonitor::createMonitor(int captionId, bool *created)
{
    *created = false;
    if (m_dialog)
        return true;
    CSplashWindow *splash = CSplashWindow::current();
    // Without a splash window, a missing mayShowWindow link counts as no. The call still returns
    // true, with `created` false.
    if (!splash && !(m_links.mayShowWindow && m_links.mayShowWindow()))
        return true; // no window of its own before the desktop was shown
    QWidget *frame = m_links.frame ? m_links.frame() : nullptr;
    m_dialog = new CDlgProgress(splash ? static_cast<QWidget *>(splash) : frame, &m_dialog, false,
        splash ? CDlgProgress::Form::Splash : CDlgProgress::Form::Window);
    m_dialog->setWindowTitle(pf::loadString(captionId));
    m_dialog->SetOperation(pf::loadString(IDS_WAIT));
    if (splash)
        splash->AttachChild(m_dialog);
    else
        m_dialog->show();
    *created = true;
    return true;
}

void CDesktopProgressMonitor::destroyMonitor(bool created)
{
    if (created && m_dialog) {
        CDlgProgress *dialog = m_dialog;
        // Cleared before the delete, so code that runs during destruction finds no dialog here.
        m_dialog = nullptr;
        delete dialog;
    }
}

void CDesktopProgressMonitor::setOperation(const QString &text)
{
    if (m_dialog)
        m_dialog->SetOperation(text);
}

void CDesktopProgressMonitor::outliveFrame()
{
    // Only a dialog parented to the frame would be destroyed with it; one on the splash window is
    // left alone.
    if (!m_dialog || !m_dialog->parentWidget() || m_dialog->parentWidget() != m_links.frame())
        return;
    const bool shown = m_dialog->isVisible();
    m_dialog->setParent(nullptr, m_dialog->windowFlags());
    // Changing the parent hides a widget, so a visible dialog is shown again.
    if (shown)
        m_dialog->show();
}
