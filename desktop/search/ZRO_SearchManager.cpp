#include "desktop/search/ZRO_SearchManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_SearchManager::CZRO_SearchManager(const DesktopServices *services)
    : CManagerObject(ObjectType::SearchManager, services)
{
}

void CZRO_SearchManager::Serialize(pf::Archive &) { }
