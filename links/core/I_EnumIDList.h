#pragma once
// CI_EnumIDList: walks a folder's child item list one item at
// a time, passing over the feed-side items. Holds a reference to the folder;
// count 0 at construction, the creator's QueryInterface takes the first.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IEnumIDList.h"

class CSF_Node;

class CI_EnumIDList final : public pf::shell::IEnumIDList, public pf::RefCounted
{
public:
    explicit CI_EnumIDList(CSF_Node *folder);
    ~CI_EnumIDList() override;
    // A new enumerator over the folder answered as IEnumIDList.
    static pf::HResult create(CSF_Node *folder, pf::shell::IEnumIDList **out);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }
    pf::HResult Next(pf::shell::IdList *item) override;
    pf::HResult Skip(pf::u32 count) override;
    pf::HResult Reset() override;
    pf::HResult Clone(pf::shell::IEnumIDList **out) override;

private:
    pf::ComPtr<CSF_Node> m_folder;
    size_t m_position = 0;
};
