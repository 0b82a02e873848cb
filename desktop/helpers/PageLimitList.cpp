/*
 * Keeps pages in order of use and makes room by asking them to close, allowing for Close to lead
 * straight back into Remove. SetMaxCount and Touch therefore look at the list afresh after a Close
 * and hold no iterator across it. A maximum of 0 switches a list off: Touch stops there, and
 * Remove reports success without looking.
 */
#include "desktop/helpers/PageLimitList.h"

#include <algorithm>
#include <new>
#include <vector>

CPageLimitList::CPageLimitList(pf::i32 maximum)
    : m_maximum(maximum)
{
}

CPageLimitList::~CPageLimitList() = default;

bool CPageLimitList::Create(CPageLimitList *chained)
{
    m_chained = chained;
    try {
        m_list = std::make_unique<std::list<CPageEntry *>>();
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void CPageLimitList::SetMaxCount(pf::i32 n)
{
    if (n < 0)
        return;
    // Switching off only forgets the pages; none of them is asked to close.
    if (n == 0) {
        if (m_maximum != 0 && m_list)
            m_list->clear();
        m_maximum = 0;
        return;
    }
    if (n < m_maximum && m_list) {
        // Each entry is asked once: a page that refuses stays, and the loop ends.
        std::vector<CPageEntry *> asked;
        while (pf::i32(m_list->size()) > n) {
            CPageEntry *head = m_list->front();
            if (std::find(asked.begin(), asked.end(), head) != asked.end()) {
                // The head refused; ask the next not yet asked.
                auto it = std::find_if(m_list->begin(), m_list->end(),
                    [&](CPageEntry *p) { return std::find(asked.begin(), asked.end(), p) == asked.end(); });
                if (it == m_list->end())
                    break;
                head = *it;
            }
            asked.push_back(head);
            head->Close();
        }
    }
    m_maximum = n;
}

void CPageLimitList::Touch(CPageEntry *page)
{
    // The page is taken out first so that it is not itself asked to close and stands in the list
    // once. A list that is switched off or not yet created also ends the walk for the lists
    // chained behind it.
    for (CPageLimitList *l = this; l && l->m_maximum != 0 && l->m_list; l = l->m_chained) {
        l->m_list->remove(page);
        if (pf::i32(l->m_list->size()) == l->m_maximum && !l->m_list->empty())
            l->m_list->front()->Close();
        l->m_list->push_back(page);
    }
}

bool CPageLimitList::Remove(CPageEntry *page)
{
    if (m_maximum == 0)
        return true;
    if (!m_list)
        return false;
    auto it = std::find(m_list->begin(), m_list->end(), page);
    if (it == m_list->end())
        return false;
    m_list->erase(it);
    if (m_chained)
        m_chained->Remove(page);
    return true;
}
