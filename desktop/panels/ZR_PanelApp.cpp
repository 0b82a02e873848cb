#include "desktop/panels/ZR_PanelApp.h"

#include "platform/serial/Archive.h"

CZR_PanelApp::CZR_PanelApp(
    CZRO_DesktopManager *desktopManager, CShellBrowserEngine *engine, const DesktopServices *services)
    : m_desktopManager(desktopManager)
    , m_engine(engine)
    , m_services(services)
{
}

CZR_PanelApp::~CZR_PanelApp() = default;

bool CZR_PanelApp::CreateInSplitter(void *)
{
    return true;
}

void CZR_PanelApp::Shutdown() { }

bool CZR_PanelApp::HasFocus() const
{
    return false;
}

bool CZR_PanelApp::IsReady() const
{
    return true;
}

void CZR_PanelApp::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << pf::u8(1);
        m_settings.Serialize(ar, m_object, m_previewer);
        return;
    }
    pf::u8 present = 0;
    ar >> present;
    if (present == 0)
        return;
    m_settings.Serialize(ar, m_object, m_previewer);
}

void CZR_PanelApp::Clear(CProgressSink *)
{
    m_settings.ResetSettings();
}

int CZR_PanelApp::CountBitmapUsers(const CGuid &, int, int) const
{
    return 0;
}

void CZR_PanelApp::SetHistorySize(int entries)
{
    if (entries >= 0)
        m_historySize = entries;
}
