#include "desktop/web/ZRO_PopupManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "strings/VrDesktop.h"

CZRO_PopupManager::CZRO_PopupManager(const DesktopServices *services)
    : CManagerObject(ObjectType::PopupManager, services)
{
}

void CZRO_PopupManager::Serialize(pf::Archive &) { }

int CZRO_PopupManager::ResetSettings(CProgressSink *progress)
{
    clearChildren(progress, IDS_CLEANING_POPUP_MANAGER_SETTINGS);
    return 1;
}
