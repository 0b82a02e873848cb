#pragma once
// A panel of the desktop window: tree, list and preview panes over the
// cabinets. Here as the desktop core needs it (creation in the splitter, the
// shut-down call, the focus and readiness tests, emptying, bitmap use
// counts, the history size) and its stored record (byte 1, then the panel
// record of CZR_PanelSettings); the panes and views come with the panels
// subsystem.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/panels/PanelSettings.h"

class CProgressSink;
class CShellBrowserEngine;
class CZRO_DesktopManager;
class DesktopServices;
class CGuid;

namespace pf {
class Archive;
}

class CZR_PanelApp
{
public:
    // The services (the Desktop Manager's, not owned) reach the user.
    CZR_PanelApp(CZRO_DesktopManager *desktopManager, CShellBrowserEngine *engine,
        const DesktopServices *services = nullptr);
    virtual ~CZR_PanelApp();
    CZR_PanelApp(const CZR_PanelApp &) = delete;
    CZR_PanelApp &operator=(const CZR_PanelApp &) = delete;

    virtual bool CreateInSplitter(void *splitter);
    virtual void Shutdown();
    virtual bool HasFocus() const;
    virtual bool IsReady() const;
    virtual void Serialize(pf::Archive &ar);

    void Clear(CProgressSink *progress);
    int CountBitmapUsers(const CGuid &bitmap, int value1, int value2) const;
    // Trims the history list to n entries; 0 empties it, a negative n is
    // ignored.
    void SetHistorySize(int entries);
    int historySize() const { return m_historySize; }
    const DesktopServices *services() const { return m_services; }
    CZR_PanelSettings &settings() { return m_settings; }
    CZRO_BaseObject &object() { return m_object; }

private:
    CZRO_DesktopManager *m_desktopManager;
    CShellBrowserEngine *m_engine;
    const DesktopServices *m_services;
    int m_historySize = 10;
    CZRO_BaseObject m_object;
    CZR_PanelSettings m_settings;
    // Deferred: the preview pane's own previewer object of the previewer library
    CPreviewerSettingsStandIn m_previewer;
};
