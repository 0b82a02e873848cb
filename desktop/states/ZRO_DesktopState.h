#pragma once
// A desktop state; made with the current-desktop kind it is "* Current
// Desktop" (type code 27), the Desktop Manager's picture of the open desktop.
// Here as the desktop core needs it (construction, attaching); the state's
// content comes with the states subsystem.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

class CZRO_DesktopState : public CZRO_BaseObject
{
public:
    // Kind flag of the current desktop.
    static constexpr unsigned currentDesktopKind = 1;

    CZRO_DesktopState(CZRO_BaseObject *parent, unsigned kindFlags);
    ~CZRO_DesktopState() override;

    void Serialize(pf::Archive &ar) override;
    bool Attach(CZRO_BaseObject *parent, CZRO_BaseObject *desktopManager);
    unsigned kindFlags() const { return m_kindFlags; }

private:
    unsigned m_kindFlags;
};
