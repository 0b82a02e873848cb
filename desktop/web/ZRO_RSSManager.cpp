#include "desktop/web/ZRO_RSSManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_RSSManager::CZRO_RSSManager(const DesktopServices *services)
    : CManagerObject(ObjectType::RssManager, services)
{
}

void CZRO_RSSManager::Serialize(pf::Archive &) { }

void CZRO_RSSManager::RefreshSettings() { }
