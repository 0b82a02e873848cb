#include "desktop/content/ZRO_TemplateManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_TemplateManager::CZRO_TemplateManager()
{
    m_typeCode = ObjectType::TemplateManager;
    m_name = objectTypeText(ObjectType::TemplateManager);
}

CZRO_TemplateManager::~CZRO_TemplateManager()
{
    DeleteAllChildren();
}

void CZRO_TemplateManager::Serialize(pf::Archive &) { }

bool CZRO_TemplateManager::Attach(CZRO_BaseObject *parent, CZRO_BaseObject *)
{
    return AttachToParent(parent);
}

void CZRO_TemplateManager::Clear(CProgressSink *)
{
    DeleteAllChildren();
}
