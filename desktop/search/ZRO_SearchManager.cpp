#include "desktop/search/ZRO_SearchManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_SearchManager::CZRO_SearchManager()
{
    m_typeCode = ObjectType::SearchManager;
    m_name = objectTypeText(ObjectType::SearchManager);
}

CZRO_SearchManager::~CZRO_SearchManager()
{
    DeleteAllChildren();
}

void CZRO_SearchManager::Serialize(pf::Archive &) { }

bool CZRO_SearchManager::Attach(CZRO_BaseObject *parent)
{
    return AttachToParent(parent);
}

int CZRO_SearchManager::ResetSettings(CProgressSink *)
{
    return 1;
}
