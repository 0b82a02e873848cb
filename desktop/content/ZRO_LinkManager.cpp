#include "desktop/content/ZRO_LinkManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_LinkManager::CZRO_LinkManager()
{
    m_typeCode = ObjectType::LinkManager;
    m_name = objectTypeText(ObjectType::LinkManager);
}

CZRO_LinkManager::~CZRO_LinkManager()
{
    DeleteAllChildren();
}

void CZRO_LinkManager::Serialize(pf::Archive &) { }

bool CZRO_LinkManager::Attach(CZRO_BaseObject *parent)
{
    return AttachToParent(parent);
}
