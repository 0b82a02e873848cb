#include "desktop/states/ZRO_GraphicsManager.h"

#include "desktop/objects/ObjectTypes.h"
#include "platform/serial/Archive.h"

CZRO_GraphicsManager::CZRO_GraphicsManager(const DesktopServices *services)
    : CManagerObject(ObjectType::GraphicsManager, services)
{
}

void CZRO_GraphicsManager::Serialize(pf::Archive &ar)
{
    if (ar.IsStoring()) {
        ar << storedVersion;
        CZRO_BaseObject::Serialize(ar);
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version == 0)
        return;
    CZRO_BaseObject::Serialize(ar);
    SetName(objectTypeText(GetTypeCode()), true);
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
