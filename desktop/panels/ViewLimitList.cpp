/*
 * Keeps view pointers in order of use, the longest unused in front, and closes the front one's
 * content when another would pass the maximum. A closing view comes back through Remove, so the
 * methods allow for the list changing during CloseContent.
 */
#include "desktop/panels/ViewLimitList.h"

#include "desktop/panels/ZR_PanelView.h"

#include <algorithm>

CViewLimitList::CViewLimitList(int maxCount)
    : m_maxCount(maxCount < 0 ? 0 : maxCount)
{
}

CViewLimitList::~CViewLimitList() = default;

bool CViewLimitList::contains(const CZR_PanelView *view) const
{
    return std::find(m_views.begin(), m_views.end(), view) != m_views.end();
}

void CViewLimitList::closeOldest()
{
    CZR_PanelView *oldest = m_views.front();
    const std::size_t before = m_views.size();
    oldest->CloseContent();
    // A view that did not take itself out would hold the loop.
    if (m_views.size() == before && !m_views.empty() && m_views.front() == oldest)
        m_views.pop_front();
}

void CViewLimitList::SetMaxCount(int n)
{
    if (n < 0)
        return;
    if (n == 0) {
        m_views.clear();
    } else if (n < m_maxCount) {
        while (int(m_views.size()) > n)
            closeOldest();
    }
    m_maxCount = n;
}

void CViewLimitList::Touch(CZR_PanelView *view)
{
    if (m_maxCount == 0 || !view)
        return;
    // With a maximum of 3 and A, B, C held, touching D closes A and leaves B, C, D; touching B
    // instead only moves it to the back.
    m_views.remove(view);
    if (int(m_views.size()) >= m_maxCount) {
        if (m_locked && m_views.front() == m_locked)
            m_views.pop_front();
        else
            closeOldest();
    }
    m_views.push_back(view);
}

bool CViewLimitList::Lock(CZR_PanelView *view)
{
    if (!contains(view))
        return false;
    Unlock();
    m_locked = pf::ComPtr<CZR_PanelView>(view);
    return true;
}

bool CViewLimitList::Unlock()
{
    if (!m_locked)
        return false;
    // Moved to a local first: the reference keeps the view alive through CloseContent, while the
    // member is already empty should the close call Remove.
    const pf::ComPtr<CZR_PanelView> view = std::move(m_locked);
    if (!contains(view.get()))
        view->CloseContent();
    return true;
}

bool CViewLimitList::Remove(CZR_PanelView *view)
{
    if (m_maxCount == 0)
        return true;
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return false;
    m_views.erase(it);
    if (m_locked == view)
        m_locked = nullptr;
    return true;
}
