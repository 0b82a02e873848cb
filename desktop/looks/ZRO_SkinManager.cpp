#include "desktop/looks/ZRO_SkinManager.h"

#include "desktop/looks/ZRO_Skin.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/ui/StringTable.h"

CZRO_SkinManager::CZRO_SkinManager(const DesktopServices *services)
    : CManagerObject(ObjectType::SkinManager, services)
{
}

void CZRO_SkinManager::Serialize(pf::Archive &) { }

bool CZRO_SkinManager::EnsureDefaultSkin(CZRO_BaseObject *parent)
{
    if (parent && parentObject() != parent)
        parent->AddChild(this, INSERT_LAST);
    if (children().empty()) {
        auto *skin = new CZRO_Skin(this);
        skin->SetName(pf::StringTable::text(defaultSkinNameId), true);
    }
    return true;
}

void CZRO_SkinManager::Clear(CProgressSink *progress)
{
    clearChildren(progress);
}
