#include "desktop/toolbars/ZRO_ShortcutManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_ShortcutManager::CZRO_ShortcutManager(const DesktopServices *services)
    : CManagerObject(ObjectType::ShortcutManager, services)
{
}

void CZRO_ShortcutManager::Serialize(pf::Archive &) { }
