#pragma once
// Bounds how many pages stay open: the pages in the order of their last use
// (least recent first) and a maximum; when a page is used while the list is
// full, the least recently used page is asked to close. A list can be
// chained to a second one that sees every use and removal too.
//
// The list holds plain pointers (no references); the owner calls Remove
// whenever a page closes. A page that refuses to close stays in the list;
// SetMaxCount asks each entry at most once, so it never spins.

#include "platform/com/IUnknown.h"

#include <list>
#include <memory>

// An open page as the list sees it: IUnknown plus Close.
class CPageEntry : public pf::IUnknown
{
public:
    virtual void Close() = 0;

protected:
    ~CPageEntry() = default;
};

class CPageLimitList
{
public:
    explicit CPageLimitList(pf::i32 maximum);
    ~CPageLimitList();
    CPageLimitList(const CPageLimitList &) = delete;
    CPageLimitList &operator=(const CPageLimitList &) = delete;

    bool Create(CPageLimitList *chained);
    void SetMaxCount(pf::i32 maximum);
    void Touch(CPageEntry *page);
    bool Remove(CPageEntry *page);

    pf::i32 maxCount() const { return m_maximum; }
    // The pages, least recently used first.
    std::list<CPageEntry *> pages() const { return m_list ? *m_list : std::list<CPageEntry *>(); }

private:
    std::unique_ptr<std::list<CPageEntry *>> m_list;
    pf::i32 m_maximum;
    CPageLimitList *m_chained = nullptr;
};
