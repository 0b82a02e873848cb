#include "archive/shell/ArchiveItemEnum.h"

#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveModule.h"

using namespace pf;

CArchiveItemEnum::CArchiveItemEnum(CArchiveFolder *folder, ArchiveNode *node, u32 shcontf)
    : RefCounted(0)
    , m_folder(folder)
    , m_node(node)
    , m_flags(shcontf)
{
    ArchiveModule::objectCreated();
}

CArchiveItemEnum::~CArchiveItemEnum()
{
    m_folder = nullptr; // before the object counts as gone
    ArchiveModule::objectDestroyed();
}

HResult CArchiveItemEnum::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(this, iid, out, { interfaceEntry<IEnumIDList>(shell::IID_IEnumIDList, this) });
}

bool CArchiveItemEnum::wanted(const ArchiveNode *child) const
{
    using namespace shell::shcontf;
    const bool folder = child->isFolder();
    // Without the folders flag only non-folders come, whatever else is asked.
    if ((m_flags & (FOLDERS | NONFOLDERS)) != (FOLDERS | NONFOLDERS) && folder != ((m_flags & FOLDERS) != 0))
        return false;
    return (m_flags & INCLUDEHIDDEN)
        || (ArchiveItem::attributes(child->item()) & (ArchiveItem::kAttrHidden | ArchiveItem::kAttrSystem))
        == 0;
}

HResult CArchiveItemEnum::Next(shell::IdList *item)
{
    if (!item)
        return E_INVALIDARG;
    *item = {};
    // Our own views refill after a refresh; the Explorer's root skip has no
    // meaning here, so the flag is only cleared.
    ArchiveModule::setRootEnumerationFlag(false);
    // The folder may have been refreshed to another tree root meanwhile.
    if (!m_node || m_node != m_folder->node())
        return S_FALSE;
    const auto &children = m_node->children();
    while (m_next < int(children.size())) {
        const ArchiveNode *c = children[size_t(m_next++)].get();
        if (!wanted(c))
            continue;
        shell::IdList copy = shell::IdList::copyOf(c->item());
        if (copy.isNull())
            return E_OUTOFMEMORY;
        ArchiveItem::setFlags(const_cast<u8 *>(copy.data()), 0);
        *item = std::move(copy);
        return S_OK;
    }
    return S_FALSE;
}

HResult CArchiveItemEnum::Skip(u32)
{
    return E_NOTIMPL;
}

HResult CArchiveItemEnum::Reset()
{
    m_next = 0;
    return S_OK;
}

HResult CArchiveItemEnum::Clone(shell::IEnumIDList **out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}
