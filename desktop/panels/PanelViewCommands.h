#pragma once
// The active view's edit state as the panel's commands see it, asked again
// once it was invalidated, and the view mode a view takes from the panel.

#include "desktop/panels/ZR_Panel.h"

class CZR_PanelView;

class CPanelViewCommands
{
public:
    explicit CPanelViewCommands(CZR_Panel &panel)
        : m_panel(panel)
    {
    }
    CPanelViewCommands(const CPanelViewCommands &) = delete;
    CPanelViewCommands &operator=(const CPanelViewCommands &) = delete;

    const CZR_Panel::ViewCommandState &viewCommandState();
    // The active view, its pane, folder or selection changed: the state is
    // asked again when next needed.
    void invalidate();
    bool isValid() const;
    void UpdateViewCommandState();
    // With shareViewMode the view takes the panel's view mode and flags.
    void TakeSharedViewMode(CZR_PanelView *view);

private:
    CZR_Panel &m_panel;
};
