#include "desktop/exchange/ZRO_ExportImportManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_ExportImportManager::CZRO_ExportImportManager(const DesktopServices *services)
    : CManagerObject(ObjectType::ExportImportManager, services)
{
}

void CZRO_ExportImportManager::Serialize(pf::Archive &) { }

void CZRO_ExportImportManager::ClearTemplates(CProgressSink *progress)
{
    clearChildren(progress, 52570);
}
