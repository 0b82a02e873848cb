#pragma once
// The State Manager: the saved desktop states. Here as the desktop core needs
// it (attaching, emptying); the states and the stored record come with the
// states subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_StateManager : public CManagerObject
{
public:
    explicit CZRO_StateManager(const DesktopServices *services = nullptr);

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    // With a parent: becomes its last child. With null: removes and destroys
    // every state.
    bool Attach(CZRO_BaseObject *parent) override;
    void Clear(CProgressSink *progress);
};
