#pragma once
// CSF_Virt, the virtual folder: a node that shows a folder of
// the shell inside the tree. Type 3 keeps its target as a list in text form
// in its location, type 6 a path or display name; the folders reached below
// it are run-time instances of type 5 that are never saved. Almost every
// shell operation goes to the target's own folder.
//
// A target that does not bind (a list made on Windows, a folder gone) lists
// nothing, forwards the bind error, and its view shows string 134.

#include "links/core/SF_Node.h"
#include "platform/com/ComPtr.h"

class CSF_Virt final : public CSF_Node
{
public:
    explicit CSF_Virt(pf::u16 type = links::nodeVirtualFolder);
    // A sub-folder instance (type 5, or the type of an own item).
    CSF_Virt(const pf::shell::IdList &namespaceList, CSF_Virt *from, const pf::shell::IdList &shellList);
    ~CSF_Virt() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::HResult EnumObjects(QWidget *owner, pf::u32 shcontf, pf::shell::IEnumIDList **out) override;
    pf::HResult BindToObject(const pf::u8 *list, const pf::Guid &iid, void **out) override;
    pf::HResult CompareIDs(pf::i64 lParam, const pf::u8 *a, const pf::u8 *b) override;
    pf::HResult CreateViewObject(QWidget *owner, const pf::Guid &iid, void **out) override;
    pf::HResult GetAttributesOf(pf::u32 count, const pf::u8 *const *lists, pf::u32 *inOut) override;
    pf::HResult GetUIObjectOf(
        QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out) override;
    pf::HResult GetDisplayNameOf(const pf::u8 *list, pf::u32 shgdn, pf::shell::StrRet *name) override;
    pf::HResult SetNameOf(QWidget *owner, const pf::u8 *list, const QString &name, pf::u32 shgdn,
        pf::shell::IdList *out) override;
    pf::HResult GetLocationText(char *buffer, pf::u32 *size) override;
    pf::HResult GetTargetIdList(const pf::u8 *item, pf::shell::IdList *out) override;
    pf::HResult AttachHost(pf::IUnknown *host, pf::u32 flags) override;

    pf::shell::IdList GetAbsoluteIdList() override;
    int RebuildItemIds(bool requireHost) override;
    int RefreshOwnItemId(int flag, pf::u16 newType) override;

    // The target's folder with one reference, or the bind error.
    pf::HResult GetTargetFolder(pf::shell::IShellFolder **out);
    const pf::shell::IdList &target();

private:
    void resolveTarget();

    pf::shell::IdList m_pidlTarget;
    bool m_targetResolved = false;
    pf::ComPtr<CSF_Virt> m_from; // the instance this one was reached from
    pf::shell::IdList m_namespaceList; // a sub-folder instance's absolute list
    std::vector<CSF_Virt *> m_subFolders; // not referenced
};
