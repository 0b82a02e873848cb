#include "desktop/web/ZRO_PopupManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_PopupManager::CZRO_PopupManager()
{
    m_typeCode = ObjectType::PopupManager;
    m_name = objectTypeText(ObjectType::PopupManager);
}

CZRO_PopupManager::~CZRO_PopupManager()
{
    DeleteAllChildren();
}

void CZRO_PopupManager::Serialize(pf::Archive &) { }

bool CZRO_PopupManager::Attach(CZRO_BaseObject *parent)
{
    return AttachToParent(parent);
}

int CZRO_PopupManager::ResetSettings(CProgressSink *progress)
{
    if (progress)
        progress->SetAction(52874);
    DeleteAllChildren();
    if (progress)
        progress->SetAction(nullptr);
    return 1;
}
