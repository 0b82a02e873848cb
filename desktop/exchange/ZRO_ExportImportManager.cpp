#include "desktop/exchange/ZRO_ExportImportManager.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_ExportImportManager::CZRO_ExportImportManager()
{
    m_typeCode = ObjectType::ExportImportManager;
    m_name = objectTypeText(ObjectType::ExportImportManager);
}

CZRO_ExportImportManager::~CZRO_ExportImportManager()
{
    DeleteAllChildren();
}

void CZRO_ExportImportManager::Serialize(pf::Archive &) { }

bool CZRO_ExportImportManager::Attach(CZRO_BaseObject *parent)
{
    return AttachToParent(parent);
}

void CZRO_ExportImportManager::ClearTemplates(CProgressSink *progress)
{
    if (progress)
        progress->SetAction(52570);
    DeleteAllChildren();
    if (progress)
        progress->SetAction(nullptr);
}
