#include "platform/com/ComPtr.h"
#pragma once
// The open section views of a panel, least recently used first, with a
// maximum: touching one view more than the maximum allows closes the
// content of the view used longest ago. A locked view (the Desktop Manager
// works with it) is never closed in the middle of that work: it is only
// dropped and closed when unlocked, unless touched again meanwhile.
//
// The list holds no references on the views it tracks, only one on the
// locked view. A closing view must take itself out (Remove), else lowering
// the maximum would not end; the loops stop on a view that does not.
// Threading: the main thread only.

#include <list>

class CZR_PanelView;

class CViewLimitList
{
public:
    // Out of line: the locked view's owner needs the whole view class.
    explicit CViewLimitList(int maxCount = 0);
    ~CViewLimitList();
    CViewLimitList(const CViewLimitList &) = delete;
    CViewLimitList &operator=(const CViewLimitList &) = delete;

    bool Create() { return true; }
    // Below 0 ignored; a lower maximum closes the oldest views; 0 forgets
    // every entry without closing any.
    void SetMaxCount(int n);
    void Touch(CZR_PanelView *view);
    bool Lock(CZR_PanelView *view);
    bool Unlock();
    bool Remove(CZR_PanelView *view);

    int maxCount() const { return m_maxCount; }
    int count() const { return int(m_views.size()); }
    bool contains(const CZR_PanelView *view) const;
    CZR_PanelView *lockedView() const { return m_locked.get(); }
    const std::list<CZR_PanelView *> &views() const { return m_views; }

private:
    void closeOldest();

    std::list<CZR_PanelView *> m_views;
    int m_maxCount;
    pf::ComPtr<CZR_PanelView> m_locked;
};
