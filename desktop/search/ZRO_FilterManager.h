#pragma once
// The Filter Manager: owns the filter list and the filter-group list. Here as
// the desktop core needs it: attaching, clearing and the built-in filter "All";
// the filters and the stored record come with the filters subsystem, so
// Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_FilterManager : public CManagerObject
{
public:
    explicit CZRO_FilterManager(const DesktopServices *services = nullptr);

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    // Binds the lists and becomes the parent's last child.
    // Empties the filter and filter-group lists, showing IDS_CLEANING_FILTERS.
    void Clear(CProgressSink *progress);
    // Makes the built-in filter "All" (for "*.*"); true.
    bool CreateDefaultFilter();
    bool hasDefaultFilter() const { return m_hasDefaultFilter; }

private:
    bool m_hasDefaultFilter = false;
};
