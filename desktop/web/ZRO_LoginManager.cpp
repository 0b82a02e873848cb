#include "desktop/web/ZRO_LoginManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_LoginManager::CZRO_LoginManager()
{
    m_typeCode = ObjectType::LoginManager;
    m_name = objectTypeText(ObjectType::LoginManager);
}

CZRO_LoginManager::~CZRO_LoginManager()
{
    DeleteAllChildren();
}

void CZRO_LoginManager::Serialize(pf::Archive &) { }

bool CZRO_LoginManager::Attach(CZRO_BaseObject *parent)
{
    return AttachToParent(parent);
}

int CZRO_LoginManager::ResetSettings(CProgressSink *)
{
    return 1;
}
