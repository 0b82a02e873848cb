#include "desktop/states/ZRO_DesktopSettings.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_DesktopSettings::CZRO_DesktopSettings()
{
    m_typeCode = ObjectType::DesktopSettings;
    m_name = objectTypeText(ObjectType::DesktopSettings);
}

CZRO_DesktopSettings::~CZRO_DesktopSettings()
{
    DeleteAllChildren();
}

void CZRO_DesktopSettings::Serialize(pf::Archive &) { }

bool CZRO_DesktopSettings::Attach(CZRO_BaseObject *parent)
{
    return AttachToParent(parent);
}
