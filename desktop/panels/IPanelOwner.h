#pragma once
// What a panel asks of its owner (the Desktop Manager), so the panel logic
// needs no manager headers and tests bring a small owner of their own.
//
// Threading: the main thread only.

#include "platform/core/HResult.h"

#include <QString>

namespace pf {
class IStream;
}

class CGuid;
class ContentServices;
class CZR_Panel;
class CZRO_Cabinet;
class IPanelCommandHost;

namespace pf::shell {
class IBrowserStatusBar;
}

class IPanelOwner
{
public:
    // The cabinet with the GUID; the first one for a null GUID when asked.
    virtual CZRO_Cabinet *panelCabinet(const CGuid &guid, bool firstWhenNull) const = 0;
    // 1 for the first panel, 2 for the second, 0 for another.
    virtual int panelNumber(const CZR_Panel *panel) const = 0;
    // A pane of the panel took (true) or lost the focus.
    virtual void panelActivated(CZR_Panel *panel, bool active) = 0;
    virtual bool isActivePanel(const CZR_Panel *panel) const = 0;
    // The status notices 0xA0000 .. 0xF0000 with their text.
    virtual void panelStatus(CZR_Panel *panel, int code, const QString &text) = 0;
    // The pane captions changed: the main window's title follows.
    virtual void panelCaptionsChanged(CZR_Panel *panel) = 0;
    // The panel's drawers or the current drawer's sections changed: the
    // toolbar's drawer and section menus are made again.
    virtual void panelMenusChanged(CZR_Panel *panel) { }
    // The services of the content the panel shows.
    virtual ContentServices &panelContent() const = 0;
    // The maximum number of open section views (0: no limit).
    virtual int maxOpenViews() const = 0;
    // The panel's stream of that key in the desktop file: mode 0 reads, 1
    // writes (made when missing). An owner without a desktop file has none.
    virtual pf::HResult openPanelStream(CZR_Panel *panel, const QString &key, pf::u32 mode, pf::IStream **out)
    {
        if (out)
            *out = nullptr;
        return pf::E_NOTIMPL;
    }
    // What the panel's commands ask of the Desktop Manager; none headless.
    virtual IPanelCommandHost *commandHost() const { return nullptr; }
    // The main window's status bar, which the active view's status goes to,
    // and its width; none headless.
    virtual pf::shell::IBrowserStatusBar *statusWindow(int *width) const { return nullptr; }
    // The drag-over settings: the mouse-over time before a drawer or section
    // tab is selected, before a tree item expands, where on a tree item the
    // pointer may rest (16 the expand button, 2 the icon, 4 the label) and
    // whether a dropped section goes last.
    struct DragOverSettings
    {
        int tabDelayMs = 500;
        int treeDelayMs = 500;
        int expandFlags = 0x12;
        bool sectionsAtEnd = true;
    };
    virtual DragOverSettings dragOverSettings() const { return {}; }
    // The program's option to tell the user of a shown section that became
    // unavailable (off: the panel only moves on to another section).
    virtual bool reportUnavailableSections() const { return false; }

protected:
    ~IPanelOwner() = default;
};
