#include "desktop/states/ZRO_StateHistory.h"

CZRO_StateHistory::CZRO_StateHistory()
{
    recordSwitches.fill(1);
    pairedSwitches.fill(0x00010001);
}

CZRO_StateHistory::~CZRO_StateHistory() = default;

bool CZRO_StateHistory::Attach(CZRO_BaseObject *desktopManager)
{
    m_desktopManager = desktopManager;
    return desktopManager != nullptr;
}

int CZRO_StateHistory::Clear(int)
{
    return 1;
}
