#include "desktop/states/ZRO_GraphicsManager.h"

#include "desktop/objects/ObjectTypes.h"
#include "desktop/states/ZRO_DesktopSettings.h"

CZRO_GraphicsManager::CZRO_GraphicsManager(const DesktopServices *services)
    : CManagerObject(ObjectType::GraphicsManager, services)
{
}

void CZRO_GraphicsManager::Serialize(pf::Archive &ar)
{
    SerializeRootNodeRecord(*this, ar);
}

bool CZRO_GraphicsManager::Attach(CZRO_BaseObject *parent, ResetImages resetImages)
{
    if (!parent || (parentObject() != parent && !parent->AddChild(this, INSERT_LAST)))
        return false;
    m_resetImages = std::move(resetImages);
    return true;
}

void CZRO_GraphicsManager::Clear(CProgressSink *)
{
    if (m_resetImages)
        m_resetImages();
}
