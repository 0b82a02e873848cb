#include "desktop/search/ZRO_FilterManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"
#include "strings/VrDesktop.h"

CZRO_FilterManager::CZRO_FilterManager(const DesktopServices *services)
    : CManagerObject(ObjectType::FilterManager, services)
{
}

void CZRO_FilterManager::Serialize(pf::Archive &) { }

void CZRO_FilterManager::Clear(CProgressSink *progress)
{
    if (progress)
        progress->SetAction(IDS_CLEANING_FILTERS);
    m_hasDefaultFilter = false;
    if (progress)
        progress->SetAction(nullptr);
}

bool CZRO_FilterManager::CreateDefaultFilter()
{
    m_hasDefaultFilter = true;
    return true;
}
