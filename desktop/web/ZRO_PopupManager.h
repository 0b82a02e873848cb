#pragma once
// The Popup Manager: the pop-up blocker's lists. Here as the desktop core needs
// it (attaching, the defaults); the lists and the stored record come with the
// web browsing subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

class CProgressSink;

class CZRO_PopupManager : public CZRO_BaseObject
{
public:
    CZRO_PopupManager();
    ~CZRO_PopupManager() override;

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    bool Attach(CZRO_BaseObject *parent);
    // Empties the lists, showing 52874; 1.
    int ResetSettings(CProgressSink *progress);
};
