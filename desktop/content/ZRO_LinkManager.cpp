#include "desktop/content/ZRO_LinkManager.h"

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

CZRO_LinkManager::CZRO_LinkManager()
{
    m_typeCode = ObjectType::LinkManager;
    m_name = objectTypeText(ObjectType::LinkManager);
}

CZRO_LinkManager::~CZRO_LinkManager()
{
    DeleteAllChildren();
}

void CZRO_LinkManager::Serialize(pf::Archive &) { }

bool CZRO_LinkManager::Attach(CZRO_BaseObject *parent)
{
    return attachTo(this, parent);
}
