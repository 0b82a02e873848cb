#include "desktop/web/ZRO_LoginManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_LoginManager::CZRO_LoginManager(const DesktopServices *services)
    : CManagerObject(ObjectType::LoginManager, services)
{
}

void CZRO_LoginManager::Serialize(pf::Archive &) { }
