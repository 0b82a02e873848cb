#pragma once
// The Popup Manager: the pop-up blocker's lists. Here as the desktop core needs
// it (attaching, the defaults); the lists and the stored record come with the
// web browsing subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_PopupManager : public CManagerObject
{
public:
    explicit CZRO_PopupManager(const DesktopServices *services = nullptr);

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    // Empties the lists, showing IDS_CLEANING_POPUP_MANAGER_SETTINGS; 1.
    int ResetSettings(CProgressSink *progress) override;
};
