#pragma once
// The panel's trees of a tree setting, made and lent to a view for a test;
// the program-wide setting is put back (and the panel's trees with it) when
// this goes.

#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/PanelTrees.h"
#include "desktop/panels/ZR_PanelApp.h"

class LentPanelTrees
{
public:
    LentPanelTrees(CZR_PanelApp *panel, CZR_PanelView *view, pf::u32 bits)
        : m_panel(panel)
        , m_saved(CPanelAppTrees::treeSetting())
    {
        CPanelAppTrees::setTreeSetting(bits);
        m_panel->trees().UpdateTrees();
        m_panel->trees().LendTrees(view, 0);
    }
    ~LentPanelTrees()
    {
        CPanelAppTrees::setTreeSetting(m_saved);
        m_panel->trees().UpdateTrees();
    }
    LentPanelTrees(const LentPanelTrees &) = delete;
    LentPanelTrees &operator=(const LentPanelTrees &) = delete;

    // The panel's tree of the bit (CPanelTrees), null when it has none.
    CCtrlBrowserTree *tree(CPanelTrees::Bit bit) const
    {
        auto *set = dynamic_cast<CPanelTreesSet *>(m_panel->trees().panelTrees());
        return set ? set->trees().tree(bit) : nullptr;
    }

private:
    CZR_PanelApp *m_panel;
    pf::u32 m_saved;
};
