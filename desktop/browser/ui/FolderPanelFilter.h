#pragma once
// The panel's filter over a folder section's list: the filter bar docked in
// the list frame, whether the list filters, and a change the list reads
// when its view is next the current one.

#include "platform/core/Types.h"

class CFolderPanelView;
class IFilterBar;

class CFolderPanelFilter
{
public:
    explicit CFolderPanelFilter(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelFilter(const CFolderPanelFilter &) = delete;
    CFolderPanelFilter &operator=(const CFolderPanelFilter &) = delete;

    bool attachBar(IFilterBar *bar);
    void releaseBar();
    bool setFiltering(bool on);
    // At once for the current view; another reads its folder again when it
    // is next activated (pending until then).
    void apply(bool current);
    bool pending() const { return m_pending; }
    // Whether the list shows the item (the panel's filter in force, unless
    // every item is let through for now).
    bool includes(const pf::u8 *item) const;
    void setIncludeAll(bool flag) { m_includeAll = flag; }

private:
    CFolderPanelView &m_folderView;
    bool m_includeAll = false;
    bool m_filtering = false;
    bool m_pending = false; // the filter changed while the view was not current
    IFilterBar *m_bar = nullptr;
};
