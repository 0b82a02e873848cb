#include "desktop/content/ZRO_AliasManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_AliasManager::CZRO_AliasManager()
{
    m_typeCode = ObjectType::AliasManager;
    m_name = objectTypeText(ObjectType::AliasManager);
}

CZRO_AliasManager::~CZRO_AliasManager()
{
    DeleteAllChildren();
}

void CZRO_AliasManager::Serialize(pf::Archive &) { }

bool CZRO_AliasManager::Attach(CZRO_BaseObject *parent)
{
    return AttachToParent(parent);
}

void CZRO_AliasManager::PrepareClose() { }
