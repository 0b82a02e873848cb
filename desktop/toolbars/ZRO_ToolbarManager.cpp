#include "desktop/toolbars/ZRO_ToolbarManager.h"

#include "desktop/objects/ObjectTypes.h"

CZRO_ToolbarManager::CZRO_ToolbarManager(const DesktopServices *services)
    : CManagerObject(ObjectType::ToolbarManager, services)
{
}

void CZRO_ToolbarManager::Serialize(pf::Archive &) { }

void CZRO_ToolbarManager::Clear(CProgressSink *progress)
{
    clearChildren(progress);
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
