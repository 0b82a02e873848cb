#include "desktop/web/ZRO_RSSManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_RSSManager::CZRO_RSSManager()
{
    m_typeCode = ObjectType::RssManager;
    m_name = objectTypeText(ObjectType::RssManager);
}

CZRO_RSSManager::~CZRO_RSSManager()
{
    DeleteAllChildren();
}

void CZRO_RSSManager::Serialize(pf::Archive &) { }

bool CZRO_RSSManager::Attach(CZRO_BaseObject *parent)
{
    return AttachToParent(parent);
}

int CZRO_RSSManager::ResetSettings(CProgressSink *)
{
    return 1;
}

void CZRO_RSSManager::RefreshSettings() { }
