#include "desktop/toolbars/ZRO_ShortcutManager.h"

#include "desktop/core/ObjectTypes.h"
#include "desktop/core/ProgressSink.h"

namespace {
bool attachTo(CZRO_BaseObject *self, CZRO_BaseObject *parent)
{
    if (!parent)
        return false;
    return self->parentObject() == parent || parent->AddChild(self, INSERT_LAST);
}
} // namespace

CZRO_ShortcutManager::CZRO_ShortcutManager()
{
    m_typeCode = ObjectType::ShortcutManager;
    m_name = objectTypeText(ObjectType::ShortcutManager);
}

CZRO_ShortcutManager::~CZRO_ShortcutManager()
{
    DeleteAllChildren();
}

void CZRO_ShortcutManager::Serialize(pf::Archive &) { }

bool CZRO_ShortcutManager::Attach(CZRO_BaseObject *desktopManager)
{
    return attachTo(this, desktopManager);
}
