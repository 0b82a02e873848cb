#include "desktop/panels/ZR_PanelApp.h"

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

void CZR_PanelApp::Serialize(pf::Archive &) { }

void CZR_PanelApp::Clear(CProgressSink *) { }

int CZR_PanelApp::CountBitmapUsers(const CGuid &, int, int) const
{
    return 0;
}

void CZR_PanelApp::SetHistorySize(int entries)
{
    if (entries >= 0)
        m_historySize = entries;
}
