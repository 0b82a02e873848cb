#include "desktop/toolbars/ZRO_ToolbarManager.h"

#include "desktop/objects/ObjectTypes.h"

CZRO_ToolbarManager::CZRO_ToolbarManager()
{
    m_typeCode = ObjectType::ToolbarManager;
    m_name = objectTypeText(ObjectType::ToolbarManager);
}

CZRO_ToolbarManager::~CZRO_ToolbarManager()
{
    DeleteAllChildren();
}

void CZRO_ToolbarManager::Serialize(pf::Archive &) { }

bool CZRO_ToolbarManager::Attach(CZRO_BaseObject *desktopManager)
{
    if (!desktopManager)
        return false;
    return parentObject() == desktopManager || desktopManager->AddChild(this, INSERT_LAST);
}

void CZRO_ToolbarManager::Clear(CProgressSink *)
{
    DeleteAllChildren();
}

void CZRO_ToolbarManager::RemoveToolbars(CProgressSink *) { }

void CZRO_ToolbarManager::CreateToolbars() { }

void CZRO_ToolbarManager::SerializeUserTools(pf::Archive &)
{
    m_userToolsModified = false;
}

int CZRO_ToolbarManager::CountBitmapUsers(const CGuid &, int, int) const
{
    return 0;
}
