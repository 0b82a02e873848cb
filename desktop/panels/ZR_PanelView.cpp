#include "desktop/panels/ZR_PanelView.h"

#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/panels/ZR_Panel.h"

CZR_PanelView::CZR_PanelView(CZR_Panel *panel)
    : m_panel(panel)
{
}

CZR_PanelView::~CZR_PanelView()
{
    if (m_panel)
        m_panel->OnViewClosing(this);
    if (IPanelWindows *windows = m_panel ? m_panel->windows() : nullptr)
        windows->destroySectionWindows(m_windows);
}

void CZR_PanelView::Release()
{
    if (--m_refs == 0)
        delete this;
}

bool CZR_PanelView::AttachSection(CZRO_Section *section)
{
    m_section = section;
    return section != nullptr;
}

int CZR_PanelView::GetLinkState() const
{
    const CZR_Link *link = m_section ? m_section->link() : nullptr;
    return link && !link->GetAddressOrPath().isEmpty() ? 1 : 0;
}

bool CZR_PanelView::CreateViewWindows(int)
{
    if (m_open)
        return true;
    if (!CanShowContent())
        return false;
    const SectionViewWindows own = MakeContentWindows();
    if (IPanelWindows *windows = m_panel ? m_panel->windows() : nullptr)
        m_windows = windows->createSectionWindows(this, own);
    else
        m_windows = own;
    m_open = true;
    return true;
}

void CZR_PanelView::CloseContent()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_panel)
        m_panel->OnViewClosing(this);
    ContentWindowsClosing();
    if (IPanelWindows *windows = m_panel ? m_panel->windows() : nullptr)
        windows->destroySectionWindows(m_windows);
    m_windows = {};
    if (m_panel)
        m_panel->RemoveView(this);
}

void CZR_PanelView::Close()
{
    m_active = false;
    CloseContent();
    m_section = nullptr;
}

void CZR_PanelView::OnSectionChanged()
{
    if (!m_open)
        return;
    if (IPanelWindows *windows = m_panel ? m_panel->windows() : nullptr)
        windows->updateSectionWindows(this, m_windows);
}

void CZR_PanelView::OnLinkChanged(bool)
{
    OnSectionChanged();
}

void CZR_PanelView::Activate(bool active, int)
{
    m_active = active;
}

QString CZR_PanelView::GetLocationText() const
{
    const CZR_Link *link = m_section ? m_section->link() : nullptr;
    return link ? link->GetAddressOrPath() : QString();
}

QString CZR_PanelView::sectionName() const
{
    return m_section ? m_section->GetDisplayName() : QString();
}

QString CZR_PanelView::CurrentFolder(int) const
{
    return {};
}

QString CZR_PanelView::LinkFolder() const
{
    const CZR_Link *link = m_section ? m_section->link() : nullptr;
    if (!link)
        return {};
    const QString path = link->GetDisplayPath(true, false);
    return path.startsWith(QLatin1Char('/')) ? path : QString();
}

bool CZR_PanelView::BrowseToFolder(const QString &, unsigned)
{
    return false;
}

bool CZR_PanelView::InvokeVerb(int, const QString &)
{
    return false;
}

bool CZR_PanelView::GoUpFolder()
{
    return false;
}

void CZR_PanelView::RefreshView(int, bool) { }

bool CZR_PanelView::GoSectionHome()
{
    return false;
}

bool CZR_PanelView::SelectRootFolder()
{
    return false;
}

void CZR_PanelView::ViewReady()
{
    if (m_readyListener)
        m_readyListener();
}
