/*
 * Turns error and yes/no requests into the application's own message boxes, holding the
 * program-wide host slot from construction to destruction.
 */
#include "desktop/app/AppMessageHost.h"

#include "desktop/app/DesktopApp.h"
#include "platform/ui/MessageBox.h"

CAppMessageHost::CAppMessageHost(CDesktopApp &app)
    : m_app(app)
    , m_previous(MessageHost::application())
{
    MessageHost::setApplication(this);
}

CAppMessageHost::~CAppMessageHost()
{
    // Leaves the slot alone if another host was installed meanwhile.
    if (MessageHost::application() == this)
        MessageHost::setApplication(m_previous);
}

void CAppMessageHost::showError(const QString &text, const QString &caption)
{
    m_app.showMessage(text, caption, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
}

bool CAppMessageHost::askYesNo(const QString &text, const QString &caption)
{
    return m_app.showMessage(text, caption, pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION) == pf::ui::IDYES;
}
