#include "desktop/states/ZRO_DesktopSettings.h"

#include "desktop/file/ProgressSink.h"
#include "desktop/objects/ObjectTypes.h"

CZRO_DesktopSettings::CZRO_DesktopSettings(const DesktopServices *services)
    : CManagerObject(ObjectType::DesktopSettings, services)
{
}

void CZRO_DesktopSettings::Serialize(pf::Archive &) { }
