#include "desktop/panels/PanelViewPageLimits.h"

#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/search/ZRO_SearchManager.h"

#include <algorithm>

namespace {

constexpr int defaultPageTabs = 10;

CPageOptions *optionsOf(const CZR_Panel *panel)
{
    IPanelOwner *owner = panel ? panel->owner() : nullptr;
    IPanelCommandHost *host = owner ? owner->commandHost() : nullptr;
    return host ? host->pageOptions() : nullptr;
}

} // namespace

CPanelViewPageLimits::CPanelViewPageLimits(CZR_PanelView &view)
    : m_view(view)
{
}

int CPanelViewPageLimits::searchPages() const
{
    // The Search Manager's simultaneous search count (its default without one).
    IPanelOwner *owner = m_view.m_panel ? m_view.m_panel->owner() : nullptr;
    IPanelCommandHost *host = owner ? owner->commandHost() : nullptr;
    const CZRO_SearchManager *manager = host ? host->searchManager() : nullptr;
    return manager ? manager->options().simultaneousSearches
                   : CZRO_SearchManager::Options().simultaneousSearches;
}

void CPanelViewPageLimits::create()
{
    if (m_made)
        return;
    m_made = true;
    // Not chained through the list itself: the desktop-wide list goes with
    // the page options, which may end before the view lets its pages go.
    m_pages.Create(nullptr);
    // Page 0 is always locked: it does not count.
    m_pages.SetMaxCount(std::max(0, maxPageTabs() - 1));
    m_search.Create(nullptr);
    m_search.SetMaxCount(searchPages());
}

int CPanelViewPageLimits::maxPageTabs() const
{
    const CPageOptions *options = optionsOf(m_view.m_panel);
    return options ? options->maxPageTabs : defaultPageTabs;
}

CPageLimitList &CPanelViewPageLimits::limitOf(const CPageRecord *page)
{
    return page->pageType == 2 ? m_search : m_pages;
}

CPageLimitList *CPanelViewPageLimits::desktopLimit() const
{
    CPageOptions *options = optionsOf(m_view.m_panel);
    return options ? &options->openPages : nullptr;
}

void CPanelViewPageLimits::touchInto(CPageRecord *page)
{
    CPageLimitList &list = limitOf(page);
    list.Touch(page);
    // The page list is chained to the desktop-wide one, as long as it has
    // a maximum.
    if (&list == &m_pages && list.maxCount() != 0)
        if (CPageLimitList *desktop = desktopLimit())
            desktop->Touch(page);
}

void CPanelViewPageLimits::touch(CPageRecord *page)
{
    if (!page || page->locked)
        return;
    // The page shown is the one shown last: touched first, a full list
    // never closes it for the new one.
    if (m_view.m_currentPage > 0 && m_view.m_currentPage < int(m_view.m_pages.size())) {
        CPageRecord *current = m_view.m_pages[std::size_t(m_view.m_currentPage)].get();
        if (current != page && !current->locked)
            touchInto(current);
    }
    // The page may have gone meanwhile: the desktop-wide list can close
    // the current page too.
    if (std::find(m_view.m_pages.begin(), m_view.m_pages.end(), page) != m_view.m_pages.end())
        touchInto(page);
}

void CPanelViewPageLimits::drop(CPageRecord *page)
{
    CPageLimitList &list = limitOf(page);
    list.Remove(page);
    // Even while the page list has no maximum (and so left its pages) the
    // desktop-wide list must forget the page, or it would ask a closed
    // page to close.
    if (&list == &m_pages)
        if (CPageLimitList *desktop = desktopLimit())
            desktop->Remove(page);
}

void CPanelViewPageLimits::setMaximum(int maximum)
{
    maximum = std::max(0, maximum);
    const bool wasOff = m_pages.maxCount() == 0;
    m_pages.SetMaxCount(maximum);
    if (!wasOff || maximum == 0)
        return;
    // A list without a maximum let its pages go: the unlocked ones come
    // back in tab order, the current one last.
    PageList pages;
    for (std::size_t i = 1; i < m_view.m_pages.size(); ++i)
        if (!m_view.m_pages[i]->locked && m_view.m_pages[i]->pageType != 2)
            pages.push_back(m_view.m_pages[i]);
    for (const auto &page : pages)
        if (std::find(m_view.m_pages.begin(), m_view.m_pages.end(), page) != m_view.m_pages.end()
            && !page->locked)
            touch(page.get());
}
