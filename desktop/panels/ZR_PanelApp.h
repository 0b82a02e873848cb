#pragma once
// A panel of the main window: the common panel with the stored record
// (byte 1, then the panel record of CZR_PanelSettings), the pane captions,
// the Shift+Alt keys over drawers and sections, the creation in the
// desktop view's splitter and the shut-down call.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/panels/PanelSettings.h"
#include "desktop/panels/ZR_Panel.h"

class CProgressSink;
class CShellBrowserEngine;
class DesktopServices;
class CGuid;

namespace pf {
class Archive;
}

class CZR_PanelApp : public CZR_Panel
{
public:
    // The services (the Desktop Manager's, not owned) reach the user.
    CZR_PanelApp(IPanelOwner *owner, CShellBrowserEngine *engine, const DesktopServices *services = nullptr);
    ~CZR_PanelApp() override;

    virtual bool CreateInSplitter(void *splitter);
    void Shutdown() override;
    virtual bool HasFocus() const;
    virtual bool IsReady() const;
    virtual void Serialize(pf::Archive &ar);

    // Closes the cabinet and puts the settings back to their defaults.
    void Clear(CProgressSink *progress);
    int CountBitmapUsers(const CGuid &bitmap, int value1, int value2) const;
    // Trims the history list to n entries; 0 empties it, a negative n is
    // ignored.
    void SetHistorySize(int entries);
    int historySize() const { return m_historySize; }
    const DesktopServices *services() const { return m_services; }
    CZRO_BaseObject &object() { return m_object; }

    // The file browser's view of sections that link a folder, installed by
    // the widget layer; it answers null for a section it does not show.
    using SectionViewMaker
        = CZR_PanelView *(*)(CZR_PanelApp *panel, CShellBrowserEngine *engine, CZRO_Section *section);
    static void setSectionViewMaker(SectionViewMaker maker);

    // The caption of view 0 (tree), 1 (list) or 2 (preview); full gives
    // the cabinet and place whatever the settings say.
    QString GetPaneCaption(int view, bool full) const override;
    // Shift+Alt with Page Up/Down, Home, End and the cursor keys (the
    // Windows key codes 33..40) in the active pane's tab control: true for
    // those keys whenever there is a current drawer, also when nothing moved.
    bool OnShiftAltKey(int key);

protected:
    CZR_PanelView *MakeSectionView(CZRO_Section *section) override;

private:
    CShellBrowserEngine *m_engine;
    const DesktopServices *m_services;
    int m_historySize = 10;
    CZRO_BaseObject m_object;
    // Deferred: the preview pane's own previewer object of the previewer library
    CPreviewerSettingsStandIn m_previewer;
};
