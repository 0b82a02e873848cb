#pragma once
// The Shortcut Manager: the object-tree face of the keyboard shortcuts. Here
// as the desktop core needs it (attaching).
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

class CProgressSink;

class CZRO_ShortcutManager : public CZRO_BaseObject
{
public:
    CZRO_ShortcutManager();
    ~CZRO_ShortcutManager() override;

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    bool Attach(CZRO_BaseObject *desktopManager);
};
