/*
 * Steps a position through the folder's child list, which is asked for again at each call, and
 * hands out the entries that are not on the feed side.
 */
#include "links/core/I_EnumIDList.h"

#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"

#include <new>

CI_EnumIDList::CI_EnumIDList(CSF_Node *folder)
    : pf::RefCounted(0)
    , m_folder(folder)
{
    DllAddRef();
}

CI_EnumIDList::~CI_EnumIDList()
{
    m_folder = nullptr;
    DllRelease();
}

pf::HResult CI_EnumIDList::create(CSF_Node *folder, pf::shell::IEnumIDList **out)
{
    auto *e = new (std::nothrow) CI_EnumIDList(folder);
    if (!e)
        return pf::E_OUTOFMEMORY;
    return e->QueryInterface(pf::shell::IID_IEnumIDList, reinterpret_cast<void **>(out));
}

pf::HResult CI_EnumIDList::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(
        this, iid, out, { pf::interfaceEntry<pf::shell::IEnumIDList>(pf::shell::IID_IEnumIDList, this) });
}

pf::HResult CI_EnumIDList::Next(pf::shell::IdList *item)
{
    const auto &ids = m_folder->childIds();
    while (m_position < ids.size()) {
        const pf::shell::IdList &entry = ids[m_position++];
        // The position has already moved on, so an entry passed over is not met again: with a
        // feed-side entry at 1, the Next after entry 0 takes the position from 1 to 3 and gives
        // entry 2. The type is read only from the library's own ids; others are given out as they
        // are.
        if (IsLinkItemId(entry.data()) && links::isFeedSideType(GetItemType(entry.data())))
            continue;
        if (item)
            *item = entry;
        return pf::S_OK;
    }
    if (item)
        *item = pf::shell::IdList();
    return pf::S_FALSE;
}

pf::HResult CI_EnumIDList::Skip(pf::u32 count)
{
    if (m_position + count >= m_folder->childIds().size())
        return pf::S_FALSE;
    m_position += count;
    return pf::S_OK;
}

pf::HResult CI_EnumIDList::Reset()
{
    m_position = 0;
    return pf::S_OK;
}

pf::HResult CI_EnumIDList::Clone(pf::shell::IEnumIDList **out)
{
    if (out)
        *out = nullptr;
    return pf::E_NOTIMPL;
}
