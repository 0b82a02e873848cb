#pragma once
// The Export/Import Manager: export and import templates and the import of
// export files. Here as the desktop core needs it (attaching, dropping the
// templates); the engine and the stored record come with the export and
// import subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only.

#include "desktop/objects/ManagerObject.h"

class CProgressSink;

class CZRO_ExportImportManager : public CManagerObject
{
public:
    explicit CZRO_ExportImportManager(const DesktopServices *services = nullptr);

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    // Drops every export and import template (progress text 52570).
    void ClearTemplates(CProgressSink *progress);
};
