/*
 * Works out which commands the active view's pane allows and caches the answer in the panel. The
 * state is computed on the first request after an invalidation, so a change of view, folder or
 * selection must invalidate it to be noticed.
 */
#include "desktop/panels/PanelViewCommands.h"

#include "desktop/panels/ZR_PanelView.h"
#include "platform/shell/ShellTypes.h"

const CZR_Panel::ViewCommandState &CPanelViewCommands::viewCommandState()
{
    if (!m_panel.m_commandStateValid)
        UpdateViewCommandState();
    return m_panel.m_commandState;
}

void CPanelViewCommands::invalidate()
{
    m_panel.m_commandStateValid = false;
}

bool CPanelViewCommands::isValid() const
{
    return m_panel.m_commandStateValid;
}

void CPanelViewCommands::UpdateViewCommandState()
{
    // Set before the early return, so that the reset state of a panel without an active view is
    // cached too.
    m_panel.m_commandStateValid = true;
    m_panel.m_commandState = CZR_Panel::ViewCommandState();
    if (!m_panel.m_activeView)
        return;
    // Any pane other than the tree pane, including 0 for none, is treated as the list pane.
    const int pane = m_panel.m_activePane == CZR_Panel::TreePane ? CZR_Panel::TreePane : CZR_Panel::ListPane;
    CZR_PanelView::PaneFolderState folder;
    if (m_panel.m_activeView->GetPaneFolderState(pane, pf::shell::sfgao::DROPTARGET, &folder)) {
        m_panel.m_commandState.canPaste = (folder.attributes & pf::shell::sfgao::DROPTARGET) != 0;
        // For an archive, its own answer on additions replaces the drop-target bit.
        if (folder.archive)
            m_panel.m_commandState.canPaste = folder.archiveAcceptsAdditions;
        m_panel.m_commandState.canShowProperties = !folder.desktop;
        m_panel.m_commandState.isStartFolder = folder.startFolder;
    }
    using namespace pf::shell::sfgao;
    pf::u32 selected = 0;
    if (m_panel.m_activeView->GetPaneSelectionAttributes(
            pane, CANCOPY | CANMOVE | CANDELETE | HASPROPSHEET, &selected)) {
        m_panel.m_commandState.canCut = (selected & CANMOVE) != 0;
        m_panel.m_commandState.canCopy = (selected & CANCOPY) != 0;
        m_panel.m_commandState.canDelete = (selected & CANDELETE) != 0;
        // Properties need both the folder's consent from above and a selection with property
        // sheets, but a start folder allows them regardless. If the selection query fails, the
        // folder's answer stands.
        m_panel.m_commandState.canShowProperties
            = (m_panel.m_commandState.canShowProperties && (selected & HASPROPSHEET))
            || m_panel.m_commandState.isStartFolder;
    }
}

void CPanelViewCommands::TakeSharedViewMode(CZR_PanelView *view)
{
    if (view && m_panel.m_settings.shareViewMode)
        view->ApplyViewState(pf::u32(m_panel.m_settings.viewMode), pf::u32(m_panel.m_settings.viewFlags));
    // The state a links view left is kept, not handed on: each section keeps
    // its own page or list (a web section would lose its page).
}
