#pragma once
// The folder trees of a panel app's tree pane: made by the maker the widget
// layer installs, by the program-wide tree setting, and lent to the section
// view that shows them. The panel app owns one.
//
// Threading: the main thread only.

#include "desktop/panels/IPanelTrees.h"
#include "platform/core/Types.h"

#include <memory>

class CShellBrowserEngine;
class CZR_PanelApp;
class CZR_PanelView;

class CPanelAppTrees
{
public:
    explicit CPanelAppTrees(CZR_PanelApp &app)
        : m_app(app)
    {
    }
    CPanelAppTrees(const CPanelAppTrees &) = delete;
    CPanelAppTrees &operator=(const CPanelAppTrees &) = delete;

    // Installed by the widget layer.
    using TreesMaker = std::unique_ptr<IPanelTrees> (*)(CZR_PanelApp *panel, CShellBrowserEngine *engine);
    static void setTreesMaker(TreesMaker maker);
    // The program-wide tree bits (2, 4, 8, 16, 32); 0 makes no trees.
    static void setTreeSetting(pf::u32 bits);
    static pf::u32 treeSetting();
    // Applies the setting: the trees are made (once a maker is installed),
    // filled, dropped; the view that had them gets them again.
    void UpdateTrees();
    pf::u32 GetTreeBits() const;
    void LendTrees(CZR_PanelView *view, int value);
    void TakeBackTrees();
    // The section view's windows go: it gives the trees back first.
    void TreesViewGoing(CZR_PanelView *view);
    IPanelTrees *panelTrees() const { return m_panelTrees.get(); }
    // The trees go before the rest of the panel does.
    void DropTrees();

private:
    CZR_PanelApp &m_app;
    std::unique_ptr<IPanelTrees> m_panelTrees;
};
