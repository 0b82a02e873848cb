/*
 * Shows one adopted window at the frame's full size and passes focus to it, while holding one
 * counted reference to a links page host. Replacing the host, closing the frame and destroying it
 * all go through releaseHost, so the host is closed once.
 */
#include "desktop/browser/WndFrameWithMenu.h"

#include "desktop/browser/LinksPageHost.h"
#include "platform/com/ComPtr.h"

#include <QFocusEvent>

CWnd_FrameWithMenu::CWnd_FrameWithMenu() = default;

CWnd_FrameWithMenu::~CWnd_FrameWithMenu()
{
    releaseHost();
}

bool CWnd_FrameWithMenu::Create(QWidget *parent, const QRect &rect)
{
    setParent(parent);
    setObjectName(QStringLiteral("VDesktop:FrameWithMenu"));
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(rect);
    hide();
    return true;
}

void CWnd_FrameWithMenu::AdoptWindow(QWidget *window)
{
    if (window == m_adopted)
        return;
    if (m_adopted)
        m_adopted->hide();
    m_adopted = window;
    if (!window)
        return;
    window->setParent(this);
    window->setGeometry(rect());
    window->show();
}

void CWnd_FrameWithMenu::SetLinksPageHost(CLinksPageHost *host)
{
    if (host == m_linksHost)
        return;
    // The new reference is taken before the old host closes, so nothing that closing sets off can
    // free the new one.
    if (host)
        host->AddRef();
    releaseHost();
    m_linksHost = host;
}

void CWnd_FrameWithMenu::releaseHost()
{
    // Takes over the reference already held, without adding one, and drops it on return. The
    // member is cleared before Close, so a call back into the frame finds no host.
    const auto host = pf::ComPtr<CLinksPageHost>::adopt(m_linksHost);
    m_linksHost = nullptr;
    if (host)
        host->Close();
}

void CWnd_FrameWithMenu::SysClose()
{
    hide();
    // The view's window goes first, while the frame still exists.
    releaseHost();
    deleteLater();
}

void CWnd_FrameWithMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_adopted)
        m_adopted->setGeometry(rect());
}

void CWnd_FrameWithMenu::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_adopted)
        m_adopted->setFocus(event->reason());
}
