#pragma once
// The Search Manager: the search options. Here as the desktop core needs it:
// attaching and the defaults; its record comes with the search subsystem, so
// Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_SearchManager : public CManagerObject
{
public:
    explicit CZRO_SearchManager(const DesktopServices *services = nullptr);

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;
};
