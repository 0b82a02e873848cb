// The panel's skin: which one it shows and the tab looks it gives the two
// tab controls. The skins live in the looks; the panel reaches them through
// the Desktop Manager and reads only their look records.

#include "desktop/panels/PanelLooks.h"
#include "desktop/content/BackgroundSettings.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PanelWindows.h"
#include "desktop/panels/ZR_Panel.h"
#include "platform/image/ImageList.h"

// Remembers the panel's skin by GUID and looks it up through the host at each use, so no skin
// pointer is held; a null result means default looks. ShowSkin changes the GUID and the panel's
// listing with the skin, then ApplySkin hands the looks to the tab controls, page bars and filter
// bar and finally tells the host. OnSkinNotify repeats that last part when the skin itself
// changes. Style and option words come from the panel's settings, whatever the skin.
CZRO_Skin *CPanelLooks::shownSkin() const
{
    IPanelCommandHost *h = m_panel.m_owner ? m_panel.m_owner->commandHost() : nullptr;
    return m_panel.m_hasSkin && h ? h->findSkin(m_panel.m_skinId, false) : nullptr;
}

void CPanelLooks::ShowSkin(CZRO_Skin *skin)
{
    CZR_Panel &p = m_panel;
    IPanelCommandHost *h = p.m_owner ? p.m_owner->commandHost() : nullptr;
    // The old skin is looked up before the GUID below is overwritten; afterwards shownSkin would
    // find the new one and the panel would stay listed with the old.
    if (CZRO_Skin *old = p.m_skinListed && h ? shownSkin() : nullptr)
        h->listPanelInSkin(old, &p, false);
    p.m_skinListed = false;
    p.m_hasSkin = skin != nullptr;
    p.m_skinId = skin ? skin->objectGuid() : CGuid();
    p.m_settings.skinGuid = p.m_skinId;
    // Without a host the GUID is still stored, but m_skinListed stays false, so the next call does
    // not try to take the panel off a list it was not put on.
    if (skin && h) {
        h->listPanelInSkin(skin, &p, true);
        p.m_skinListed = true;
    }
    p.ApplySkin();
}

// Any pane other than the tree takes the list's border; without a skin there is no border style.
pf::u32 CZR_Panel::GetPaneBorderStyle(int pane) const
{
    const CZRO_Skin *skin = m_looks->shownSkin();
    return skin ? BorderStyleToWindowStyle(
               pane == TreePane ? skin->look().treeBorderStyle : skin->look().listBorderStyle)
                : 0;
}

pf::u32 CZR_Panel::GetPaneBorderExStyle(int pane) const
{
    const CZRO_Skin *skin = m_looks->shownSkin();
    return skin
        ? BorderStyleToExStyle(pane == TreePane ? skin->look().treeBorderStyle : skin->look().listBorderStyle)
        : 0;
}

// Without a cabinet, a host or a matching skin this passes null, which clears the skin the panel
// had.
void CZR_Panel::TakeCabinetSkin()
{
    m_settings.followCabinetSkin = 1;
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    m_looks->ShowSkin(m_cabinet && h ? h->findSkin(m_cabinet->skinGuid(), true) : nullptr);
    // Deferred: the frames' backgrounds by pane from the cabinet (the
    // cabinet's per-pane background values).
}

void CZR_Panel::ApplySkin()
{
    const CZRO_Skin *skin = m_looks->shownSkin();
    m_treeTabs->SetSkinLook(skin ? &skin->look().treeLook.settings : nullptr);
    m_listTabs->SetSkinLook(skin ? &skin->look().listLook.settings : nullptr);
    m_looks->applyTabStyles();
    m_looks->ApplyPageBarLook(skin);
    m_looks->ApplyFilterBarLook(skin);
    // Told last, when the tabs and bars already have their new looks.
    if (IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr)
        h->paneLooksChanged(this);
}

// Clears the looks of the tab controls but not the stored skin GUID, so a later ApplySkin brings
// the skin's looks back.
void CZR_Panel::ResetLook()
{
    m_settings.ResetSettings();
    m_treeTabs->SetSkinLook(nullptr);
    m_listTabs->SetSkinLook(nullptr);
    ConfigurePreviewer();
}

// The skin's tab looks are untouched by a settings change and are not set again. Both bars are,
// because their looks mix the skin's record with words from the settings.
void CZR_Panel::ApplyTabSettings()
{
    m_looks->applyTabStyles();
    const CZRO_Skin *skin = m_looks->shownSkin();
    m_looks->ApplyFilterBarLook(skin);
    m_looks->ApplyPageBarLook(skin);
    if (IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr)
        h->paneLooksChanged(this);
}

void CZR_Panel::SetLinkViewState(pf::u16 value)
{
    // Compares the low 16 bits of the stored value; an unchanged state sends the owner no status.
    if (value == pf::u16(m_settings.linkViewState))
        return;
    m_settings.linkViewState = value;
    if (m_owner)
        m_owner->panelStatus(this, 0x90000, QString());
}

int CZR_Panel::OnSkinNotify(int code, CZRO_Skin *skin)
{
    // Matched by GUID, so notices about other skins are ignored.
    if (code == skinChangedCode && skin && m_hasSkin && skin->objectGuid() == m_skinId)
        ApplySkin();
    return 0;
}

void CPanelLooks::ApplyPageBarLook(const CZRO_Skin *skin)
{
    // The skin's page bar look, or the default colours and no bitmaps; the
    // style and option words are always the panel's own.
    CBackgroundSettings look;
    if (skin)
        look = skin->look().pageBarLook;
    // Written into a local copy, so the skin's own record, which other panels may share, is not
    // changed.
    look.Style = m_panel.m_settings.pageBarTabStyle;
    look.StripValue5 = m_panel.m_settings.pageBarStyleValue;
    for (IPageBar *bar : { m_panel.m_previewPageBar, m_panel.m_listPageBar })
        if (bar)
            bar->setBarLook(look);
    // Laid out after both bars have received their looks.
    if (m_panel.m_previewFrame)
        m_panel.m_previewFrame->Layout();
}

void CPanelLooks::ApplyFilterBarLook(const CZRO_Skin *skin)
{
    // As the page bars: the skin's record with the panel's own style and
    // option words.
    CBackgroundSettings look;
    if (skin)
        look = skin->look().filterBarLook;
    look.Style = m_panel.m_settings.filterBarTabStyle;
    look.StripValue5 = m_panel.m_settings.filterBarStyleValue;
    // Before the panel has its windows the look is simply dropped; ApplySkin or ApplyTabSettings
    // has to run again once they exist.
    if (m_panel.m_windows)
        m_panel.m_windows->setFilterBarLook(look);
}

void CPanelLooks::applyTabStyles()
{
    const CZR_PanelSettings &s = m_panel.m_settings;
    m_panel.m_treeTabs->SetStyles(s.treeRowStyle, s.treeTabStyle, s.treeRowStyleValue, s.treeTabStyleValue);
    m_panel.m_listTabs->SetStyles(s.listRowStyle, s.listTabStyle, s.listRowStyleValue, s.listTabStyleValue);
    m_panel.m_treeTabs->ShowRowStrip(s.treeRowStripShown != 0);
    m_panel.m_treeTabs->ShowTabStrip(s.treeTabStripShown != 0);
    m_panel.m_listTabs->ShowRowStrip(s.listRowStripShown != 0);
    m_panel.m_listTabs->ShowTabStrip(s.listTabStripShown != 0);
}

void CPanelLooks::CreateSmallImages()
{
    using pf::image::ImageList;
    m_panel.m_smallImages = std::make_unique<ImageList>(16, 16, ImageList::color24 | ImageList::mask, 0, 0);
    // Index -1 appends, so the order here fixes the image indexes: icon 850 is image 0, 837 is 1
    // and 848 is 4. New icons belong at the end.
    for (int icon : { 850, 837, 838, 839, 848 })
        m_panel.m_smallImages->replaceIcon(-1, BuiltInPictures::Icon(icon, 16));
}
