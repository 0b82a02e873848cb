#pragma once
// The Login Manager: stored logins of web pages. Here as the desktop core
// needs it (attaching); the outside login component and the stored record
// come with the web browsing subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

class CProgressSink;

class CZRO_LoginManager : public CZRO_BaseObject
{
public:
    CZRO_LoginManager();
    ~CZRO_LoginManager() override;

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    bool Attach(CZRO_BaseObject *parent);
    // Its reset does nothing; 1.
    int ResetSettings(CProgressSink *progress);
};
