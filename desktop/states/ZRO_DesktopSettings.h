#pragma once
// The desktop settings object ("* Desktop Settings"): the root of the options
// tree. Here as the desktop core needs it (attaching); the options tree comes
// with the states and options subsystem.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

class CProgressSink;

class CZRO_DesktopSettings : public CZRO_BaseObject
{
public:
    CZRO_DesktopSettings();
    ~CZRO_DesktopSettings() override;

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    bool Attach(CZRO_BaseObject *parent);
};
