#pragma once
// The ZOZ Ivuravo: the feed options, mirrored from the links library. Here as
// the desktop core needs it (attaching, the defaults, refreshing from the
// links library's folder); the settings block and the stored record come
// with the web browsing subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_RSSManager : public CManagerObject
{
public:
    explicit CZRO_RSSManager(const DesktopServices *services = nullptr);

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    // Takes the current settings from the links library's folder and marks the
    // manager modified when they differ. Without a links library nothing
    // differs.
    void RefreshSettings();
};
