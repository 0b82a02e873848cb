#pragma once
// The Login Manager: stored logins of web pages. Here as the desktop core
// needs it (attaching); the outside login component and the stored record
// come with the web browsing subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_LoginManager : public CManagerObject
{
public:
    explicit CZRO_LoginManager(const DesktopServices *services = nullptr);

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;
};
