#pragma once
// The Shortcut Manager: the object-tree face of the keyboard shortcuts. Here
// as the desktop core needs it (attaching).
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_ShortcutManager : public CManagerObject
{
public:
    explicit CZRO_ShortcutManager(const DesktopServices *services = nullptr);

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;
};
