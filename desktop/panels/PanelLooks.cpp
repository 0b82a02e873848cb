// The panel's skin: which one it shows and the tab looks it gives the two
// tab controls. The skins live in the looks; the panel reaches them through
// the Desktop Manager and reads only their look records.

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/panels/PanelCommandHost.h"
#include "desktop/panels/PanelOwner.h"
#include "desktop/panels/ZR_Panel.h"

CZRO_Skin *CZR_Panel::shownSkin() const
{
    IPanelCommandHost *h = m_owner ? m_owner->commandHost() : nullptr;
    return m_hasSkin && h ? h->findSkin(m_skinId, false) : nullptr;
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
    // Deferred: the page bars' and the filter bar's look records from the
    // skin (the tab bars' style records).
}

int CZR_Panel::OnSkinNotify(int code, CZRO_Skin *skin)
{
    if (code == skinChangedCode && skin && m_hasSkin && skin->objectGuid() == m_skinId)
        ApplySkin();
    return 0;
}
