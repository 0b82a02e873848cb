#include "desktop/toolbars/ZRO_ShortcutManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_ShortcutManager::CZRO_ShortcutManager()
{
    m_typeCode = ObjectType::ShortcutManager;
    m_name = objectTypeText(ObjectType::ShortcutManager);
}

CZRO_ShortcutManager::~CZRO_ShortcutManager()
{
    DeleteAllChildren();
}

void CZRO_ShortcutManager::Serialize(pf::Archive &) { }

bool CZRO_ShortcutManager::Attach(CZRO_BaseObject *desktopManager)
{
    return AttachToParent(desktopManager);
}
