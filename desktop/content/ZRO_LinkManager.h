#pragma once
// The Link Manager: the link targets of the sections. Here as the desktop
// core needs it (attaching); it is stored inside other records.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

class CProgressSink;

class CZRO_LinkManager : public CZRO_BaseObject
{
public:
    CZRO_LinkManager();
    ~CZRO_LinkManager() override;

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    bool Attach(CZRO_BaseObject *parent);
};
