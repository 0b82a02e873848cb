#pragma once
// An object for reference checks: it answers IID_IUnknown (and the IIDs it
// is given) with itself and only counts, never deleting itself, so a
// reference lost shows as a count above what the test holds and one given
// back twice as a count below it, not as a leak or a freed object.

#include "platform/com/IUnknown.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace vrtest {

class CountedUnknown final : public pf::IUnknown
{
public:
    explicit CountedUnknown(std::initializer_list<pf::Guid> answers = {})
        : m_answers(answers)
    {
    }
    CountedUnknown(const CountedUnknown &) = delete;
    CountedUnknown &operator=(const CountedUnknown &) = delete;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        if (!out)
            return pf::E_INVALIDARG;
        *out = nullptr;
        if (iid != pf::IID_IUnknown && std::find(m_answers.begin(), m_answers.end(), iid) == m_answers.end())
            return pf::E_NOINTERFACE;
        *out = static_cast<pf::IUnknown *>(this);
        AddRef();
        return pf::S_OK;
    }
    pf::u32 AddRef() override { return pf::u32(++m_refs); }
    pf::u32 Release() override { return pf::u32(--m_refs); }
    int refs() const { return m_refs; }

private:
    std::vector<pf::Guid> m_answers;
    int m_refs = 0;
};

} // namespace vrtest
