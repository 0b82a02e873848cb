#pragma once
// The Alias Manager: path aliases, kept in a file of its own. Here as the
// desktop core needs it (attaching, the close step); the alias file comes
// with the content subsystem.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

class CProgressSink;

class CZRO_AliasManager : public CZRO_BaseObject
{
public:
    CZRO_AliasManager();
    ~CZRO_AliasManager() override;

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    bool Attach(CZRO_BaseObject *parent);
    // Waits for the worker and saves the alias file; no worker runs here.
    void PrepareClose();
};
