#include "desktop/states/ZRO_StateManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_StateManager::CZRO_StateManager(const DesktopServices *services)
    : CManagerObject(ObjectType::StateManager, services)
{
}

void CZRO_StateManager::Serialize(pf::Archive &) { }

bool CZRO_StateManager::Attach(CZRO_BaseObject *parent)
{
    if (!parent) {
        DeleteAllChildren();
        return true;
    }
    return AttachToParent(parent);
}

void CZRO_StateManager::Clear(CProgressSink *progress)
{
    clearChildren(progress);
}
