// The panel's skin: which one it shows and the tab looks it gives the two
// tab controls. The skins live in the looks; the panel reaches them through
// the Desktop Manager and reads only their look records.

#include "desktop/content/BackgroundSettings.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/panels/PanelCommandHost.h"
#include "desktop/panels/PanelOwner.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ZR_Panel.h"

CZRO_Skin *CZR_Panel::shownSkin() const
{
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    return m_hasSkin && h ? h->findSkin(m_skinId, false) : nullptr;
}

pf::u32 CZR_Panel::GetPaneBorderStyle(int pane) const
{
    const CZRO_Skin *skin = shownSkin();
    return skin ? BorderStyleToWindowStyle(
               pane == TreePane ? skin->look().treeBorderStyle : skin->look().listBorderStyle)
                : 0;
}

pf::u32 CZR_Panel::GetPaneBorderExStyle(int pane) const
{
    const CZRO_Skin *skin = shownSkin();
    return skin
        ? BorderStyleToExStyle(pane == TreePane ? skin->look().treeBorderStyle : skin->look().listBorderStyle)
        : 0;
}

void CZR_Panel::TakeCabinetSkin()
{
    m_settings.followCabinetSkin = 1;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    ShowSkin(m_cabinet && h ? h->findSkin(m_cabinet->skinGuid(), true) : nullptr);
    // Deferred: the frames' backgrounds by pane from the cabinet (the
    // cabinet's per-pane background values).
}

void CZR_Panel::ShowSkin(CZRO_Skin *skin)
{
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    if (CZRO_Skin *old = m_skinListed && h ? shownSkin() : nullptr)
        h->listPanelInSkin(old, this, false);
    m_skinListed = false;
    m_hasSkin = skin != nullptr;
    m_skinId = skin ? skin->objectGuid() : CGuid();
    m_settings.skinGuid = m_skinId;
    if (skin && h) {
        h->listPanelInSkin(skin, this, true);
        m_skinListed = true;
    }
    ApplySkin();
}

void CZR_Panel::ApplySkin()
{
    const CZRO_Skin *skin = shownSkin();
    m_treeTabs->SetSkinLook(skin ? &skin->look().treeLook.settings : nullptr);
    m_listTabs->SetSkinLook(skin ? &skin->look().listLook.settings : nullptr);
    applyTabStyles();
    ApplyPageBarLook(skin);
    ApplyFilterBarLook(skin);
    if (IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr)
        h->paneLooksChanged(this);
}

void CZR_Panel::ResetLook()
{
    m_settings.ResetSettings();
    m_treeTabs->SetSkinLook(nullptr);
    m_listTabs->SetSkinLook(nullptr);
    ConfigurePreviewer();
}

void CZR_Panel::applyTabStyles()
{
    const CZR_PanelSettings &s = m_settings;
    m_treeTabs->SetStyles(s.treeRowStyle, s.treeTabStyle, s.treeRowStyleValue, s.treeTabStyleValue);
    m_listTabs->SetStyles(s.listRowStyle, s.listTabStyle, s.listRowStyleValue, s.listTabStyleValue);
    m_treeTabs->ShowRowStrip(s.treeRowStripShown != 0);
    m_treeTabs->ShowTabStrip(s.treeTabStripShown != 0);
    m_listTabs->ShowRowStrip(s.listRowStripShown != 0);
    m_listTabs->ShowTabStrip(s.listTabStripShown != 0);
}

void CZR_Panel::ApplyTabSettings()
{
    applyTabStyles();
    const CZRO_Skin *skin = shownSkin();
    ApplyFilterBarLook(skin);
    ApplyPageBarLook(skin);
    if (IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr)
        h->paneLooksChanged(this);
}

void CZR_Panel::SetLinkViewState(pf::u16 value)
{
    if (value == pf::u16(m_settings.linkViewState))
        return;
    m_settings.linkViewState = value;
    if (m_owner)
        m_owner->panelStatus(this, 0x90000, QString());
}

void CZR_Panel::ApplyFilterBarLook(const CZRO_Skin *skin)
{
    // As the page bars: the skin's record with the panel's own style and
    // option words.
    CBackgroundSettings look;
    if (skin)
        look = skin->look().filterBarLook;
    look.Style = m_settings.filterBarTabStyle;
    look.StripValue5 = m_settings.filterBarStyleValue;
    if (m_windows)
        m_windows->setFilterBarLook(look);
}

void CZR_Panel::ApplyPageBarLook(const CZRO_Skin *skin)
{
    // The skin's page bar look, or the default colours and no bitmaps; the
    // style and option words are always the panel's own.
    CBackgroundSettings look;
    if (skin)
        look = skin->look().pageBarLook;
    look.Style = m_settings.pageBarTabStyle;
    look.StripValue5 = m_settings.pageBarStyleValue;
    for (IPageBar *bar : { m_previewPageBar, m_listPageBar })
        if (bar)
            bar->setBarLook(look);
    if (m_previewFrame)
        m_previewFrame->Layout();
}

int CZR_Panel::OnSkinNotify(int code, CZRO_Skin *skin)
{
    if (code == skinChangedCode && skin && m_hasSkin && skin->objectGuid() == m_skinId)
        ApplySkin();
    return 0;
}
