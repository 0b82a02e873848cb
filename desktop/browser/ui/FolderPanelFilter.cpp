// The panel's filter over the folder section's list and its bar.

#include "desktop/browser/ui/FolderPanelFilter.h"

#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/search/FilterBar.h"
#include "platform/shell/IShellView.h"

using namespace pf;

// Keeps the filter bar, the filtering state and the list in step: a switch reaches the bar at
// once, but the list only while its view is active. Otherwise the change stays pending until
// apply(true) refreshes the view.
bool CFolderPanelFilter::attachBar(IFilterBar *bar)
{
    CWndBrowserFrame *frame = m_folderView.listFrame();
    if (!bar || !bar->widget() || !frame)
        return false;
    m_bar = bar;
    // The state may have been switched before there was a bar to tell.
    bar->SetEnabled(m_filtering);
    frame->SetBar(bar->widget());
    return true;
}

void CFolderPanelFilter::releaseBar()
{
    // The frame may hold another bar by now; that one stays.
    if (CWndBrowserFrame *frame = m_folderView.listFrame(); frame && m_bar && frame->bar() == m_bar->widget())
        frame->RemoveBar(true);
    m_bar = nullptr;
}

bool CFolderPanelFilter::setFiltering(bool on)
{
    if (m_filtering == on)
        return true;
    m_filtering = on;
    if (m_bar)
        m_bar->SetEnabled(on);
    apply(m_folderView.isActive());
    return true;
}

void CFolderPanelFilter::apply(bool current)
{
    if (!current) {
        m_pending = true;
        return;
    }
    // The list reads its folder again, asking the filter about each item.
    m_pending = false;
    if (m_folderView.m_view)
        m_folderView.m_view->Refresh();
}

bool CFolderPanelFilter::includes(const u8 *item) const
{
    CZR_Panel *owner = m_folderView.panel();
    // Without a panel or folder to ask, nothing is hidden.
    if (m_includeAll || !owner || !m_folderView.m_folder)
        return true;
    // Zero keeps the item; any other result hides it.
    return owner->FilterShellItem(m_folderView.m_folder.get(), item) == 0;
}
