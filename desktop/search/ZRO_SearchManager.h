#pragma once
// The Search Manager: the search options. Here as the desktop core needs it:
// attaching and the defaults; its record comes with the search subsystem, so
// Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

class CProgressSink;

class CZRO_SearchManager : public CZRO_BaseObject
{
public:
    CZRO_SearchManager();
    ~CZRO_SearchManager() override;

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    bool Attach(CZRO_BaseObject *parent);
    // Sets the defaults; 1.
    int ResetSettings(CProgressSink *progress);
};
