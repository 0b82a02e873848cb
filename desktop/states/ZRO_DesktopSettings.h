#pragma once
// The desktop settings object ("* Desktop Settings"): the root of the options
// tree. Here as the desktop core needs it (attaching); the options tree comes
// with the states and options subsystem.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_DesktopSettings : public CManagerObject
{
public:
    explicit CZRO_DesktopSettings(const DesktopServices *services = nullptr);

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;
};
