/*
 * Holds a panel app's folder trees and passes calls on to them, doing nothing while there are
 * none. Maker and setting are shared by all panel apps; UpdateTrees makes the trees once setting,
 * maker and engine are all there.
 */
#include "desktop/panels/PanelAppTrees.h"

#include "desktop/panels/ZR_PanelApp.h"

namespace {
CPanelAppTrees::TreesMaker s_treesMaker = nullptr;
// Deferred: the program-wide folder-tree setting, set by the Desktop Manager's settings load (no options
// page edits it; the Desktop Manager's program-wide panel settings); until then no trees.
pf::u32 s_treeSetting = 0;
} // namespace

void CPanelAppTrees::setTreesMaker(TreesMaker maker)
{
    s_treesMaker = maker;
}

void CPanelAppTrees::setTreeSetting(pf::u32 bits)
{
    // Bit 1 and the bits above 32 are dropped: 0x43 is kept as 2.
    s_treeSetting = bits & 0x3E;
}

pf::u32 CPanelAppTrees::treeSetting()
{
    return s_treeSetting;
}

void CPanelAppTrees::UpdateTrees()
{
    if (!m_panelTrees && s_treeSetting && s_treesMaker && m_app.engine())
        m_panelTrees = s_treesMaker(&m_app, m_app.engine());
    if (!m_panelTrees)
        return;
    // The host is asked for before the update, so that the trees go back to the view that had
    // them.
    CZR_PanelView *host = m_panelTrees->treeHostView();
    m_panelTrees->UpdateTrees(s_treeSetting);
    if (host)
        m_panelTrees->LendTrees(host, 1);
    else if (CZR_PanelView *active = m_app.activeView())
        m_panelTrees->LendTrees(active, 0);
}

pf::u32 CPanelAppTrees::GetTreeBits() const
{
    return m_panelTrees ? m_panelTrees->GetTreeBits() : 0;
}

void CPanelAppTrees::LendTrees(CZR_PanelView *view, int value)
{
    if (m_panelTrees && view)
        m_panelTrees->LendTrees(view, value);
}

void CPanelAppTrees::TakeBackTrees()
{
    if (m_panelTrees)
        m_panelTrees->TakeBackTrees();
}

void CPanelAppTrees::TreesViewGoing(CZR_PanelView *view)
{
    if (m_panelTrees)
        m_panelTrees->ViewGoing(view);
}

void CPanelAppTrees::DropTrees()
{
    // The view gives the trees back before they are destroyed.
    TakeBackTrees();
    m_panelTrees.reset();
}
