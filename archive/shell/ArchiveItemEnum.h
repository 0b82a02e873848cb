#pragma once
// The enumerator of a folder's items: copies of the children of the
// folder's node (working flags cleared), folders and members as asked.
// It holds the folder, and walks by position, so a change of the tree
// during the walk never leaves it on a freed node.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IEnumIDList.h"

class ArchiveNode;
class CArchiveFolder;

class CArchiveItemEnum final : public pf::shell::IEnumIDList, public pf::RefCounted
{
public:
    CArchiveItemEnum(CArchiveFolder *folder, ArchiveNode *node, pf::u32 shcontf);
    ~CArchiveItemEnum() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult Next(pf::shell::IdList *item) override;
    pf::HResult Skip(pf::u32 count) override;
    pf::HResult Reset() override;
    pf::HResult Clone(pf::shell::IEnumIDList **out) override;

private:
    bool wanted(const ArchiveNode *child) const;

    pf::ComPtr<CArchiveFolder> m_folder;
    ArchiveNode *m_node;
    pf::u32 m_flags;
    int m_next = 0;
};
