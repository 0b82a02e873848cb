#pragma once
// CSF_Top, the root of the links tree: the one node of type 8
// that every instance of the class {D6BD9E90-...} is, where the desktop
// attaches itself as host (ILinkFolder::AttachHost) and which lists the top
// level of the tree (feed-side nodes stay hidden).
//
// Attaching takes from the host its IHostBrowser, its path resolver and its
// message channel (IUserPrompts) before the tree is loaded; any failure
// leaves nothing attached and nothing loaded. Detaching empties the tree, so
// the next attach loads its own desktop file's tree.

#include "links/core/SF_Node.h"

class CSF_Top final : public CSF_Node
{
public:
    CSF_Top();
    ~CSF_Top() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::HResult Initialize(const pf::u8 *absoluteList) override;
    pf::HResult ParseDisplayName(QWidget *owner, const QString &name, pf::u32 *eaten, pf::shell::IdList *out,
        pf::u32 *attributes) override;
    pf::HResult EnumObjects(QWidget *owner, pf::u32 shcontf, pf::shell::IEnumIDList **out) override;
    pf::HResult CreateViewObject(QWidget *owner, const pf::Guid &iid, void **out) override;
    pf::HResult GetUIObjectOf(
        QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out) override;
    pf::HResult AttachHost(pf::IUnknown *host, pf::u32 flags) override;

    pf::shell::IdList GetAbsoluteIdList() override { return GetRootIdList(); }
    // A copy of the root's list (the links root item under the desktop until
    // Initialize hands another).
    pf::shell::IdList GetRootIdList() const;
    int RebuildItemIds(bool requireHost) override;
    // Removes the section folders of "VD_Sections" whose desktop section the
    // host calls missing (HasSection answers exactly S_FALSE).
    void PurgeStaleSectionGroups();

private:
    void detach(pf::u32 flags);

    pf::shell::IdList m_pidlRoot;
    pf::IUnknown *m_hostObject = nullptr; // the IHostBrowser reference held
    pf::IUnknown *m_resolver = nullptr; // the IPathResolver reference held
};
