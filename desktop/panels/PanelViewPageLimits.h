#pragma once
// A section view's limits on open pages, owned by the view. Pages other than
// page 0 stand in one of two least-recently-used lists: search pages in the
// search list, the others in the page list, which is chained to the
// desktop-wide list of the page options. A page touched into a full list
// closes the least recently shown one; locked pages stand in neither.
// Threading: the main thread only.

#include "desktop/helpers/PageLimitList.h"

class CPageRecord;
class CZR_PanelView;

class CPanelViewPageLimits
{
public:
    explicit CPanelViewPageLimits(CZR_PanelView &view);
    CPanelViewPageLimits(const CPanelViewPageLimits &) = delete;
    CPanelViewPageLimits &operator=(const CPanelViewPageLimits &) = delete;

    // Makes both lists once, with the page options' maximum.
    void create();
    CPageLimitList &pages() { return m_pages; }
    const CPageLimitList &pages() const { return m_pages; }
    CPageLimitList &search() { return m_search; }
    const CPageLimitList &search() const { return m_search; }
    // The page options' page-tab maximum (page 0 counts).
    int maxPageTabs() const;
    // How many search pages stay open at once: the Search Manager's count.
    int searchPages() const;
    // Touches the page into its list; the current page is touched first, so
    // a full list never closes the page shown.
    void touch(CPageRecord *page);
    // The page leaves its list and the desktop-wide one.
    void drop(CPageRecord *page);
    // A maximum of 0 lets the page list forget its pages; a maximum again
    // touches the unlocked ones back in.
    void setMaximum(int maximum);

private:
    CPageLimitList &limitOf(const CPageRecord *page);
    // The page options' desktop-wide list; null without options.
    CPageLimitList *desktopLimit() const;
    void touchInto(CPageRecord *page);

    CZR_PanelView &m_view;
    CPageLimitList m_pages { 0 };
    CPageLimitList m_search { 0 };
    bool m_made = false;
};
