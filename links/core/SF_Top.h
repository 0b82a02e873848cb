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

#include "interfaces/ILinkRoot.h"
#include "links/core/HeadlineStoreCache.h"
#include "links/core/SF_Node.h"
#include "platform/com/ComPtr.h"

class IHostBrowser;
class IPathResolver;

class CSF_Top final : public CSF_Node, public ILinkRoot
{
public:
    CSF_Top();
    ~CSF_Top() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return CSF_Node::AddRef(); }
    pf::u32 Release() override { return CSF_Node::Release(); }
    pf::HResult Initialize(const pf::u8 *absoluteList) override;
    pf::HResult ParseDisplayName(QWidget *owner, const QString &name, pf::u32 *eaten, pf::shell::IdList *out,
        pf::u32 *attributes) override;
    pf::HResult EnumObjects(QWidget *owner, pf::u32 shcontf, pf::shell::IEnumIDList **out) override;
    pf::HResult CreateViewObject(QWidget *owner, const pf::Guid &iid, void **out) override;
    pf::HResult GetUIObjectOf(
        QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out) override;
    pf::HResult AttachHost(pf::IUnknown *host, pf::u32 flags) override;
    // Drops (FolderDrops.cpp).
    pf::HResult DropShortcut(const LinkDrop &drop) override;
    pf::HResult DropFiles(const LinkDrop &drop) override;
    pf::HResult DropText(const LinkDrop &drop) override;

    pf::shell::IdList GetAbsoluteIdList() override { return GetRootIdList(); }
    // A copy of the root's list (the links root item under the desktop until
    // Initialize hands another).
    pf::shell::IdList GetRootIdList() const;
    int RebuildItemIds(bool requireHost) override;
    // "&Clear Tree": after two questions every ordinary node goes; false
    // when nothing was cleared.
    bool ClearTree(QWidget *owner);
    // Removes the section folders of "VD_Sections" whose desktop section the
    // host calls missing (HasSection answers exactly S_FALSE).
    void PurgeStaleSectionGroups();

    // ILinkRoot: the desktop's section feeds (LinkRoot.cpp).
    pf::HResult ClassifyAddress(const char *address) override;
    pf::HResult GetAddressTitle(const char *address, char *buffer, pf::i32 size) override;
    pf::HResult CreateSectionFeed(const char *category, pf::i32 kind, const char *section,
        const char *address, const char *title) override;
    pf::HResult UpdateSectionFeed(const char *category, const char *section, pf::i32 kind,
        const char *address, const char *title) override;
    pf::HResult RemoveSectionFeed(const char *category, const char *section) override;
    pf::HResult RemoveFeedCategory(const char *category) override;
    pf::HResult RenameFeedCategory(const char *category, const char *newName) override;
    pf::HResult GetSectionChannelXml(const char *category, const char *section, char **text) override;
    pf::HResult SetSectionChannel(const char *category, const char *section, const char *rssText) override;
    pf::HResult GetSectionFeedSchedule(
        const char *category, const char *section, FeedSchedule *schedule) override;
    pf::HResult SetSectionFeedSchedule(
        const char *category, const char *section, const FeedSchedule *schedule) override;
    pf::HResult ShowSectionFeedProperties(QWidget *owner, const char *category, const char *section) override;
    pf::HResult EditNewsQuery(
        QWidget *owner, const char *category, const char *section, char **address) override;
    pf::HResult GetSectionFeedIdList(const char *category, const char *section, pf::u8 **idList) override;
    pf::HResult GetSectionFeedFolder(
        const char *category, const char *section, pf::IUnknown **folder) override;
    pf::HResult RetitleSectionFeed(const char *category, const char *section, const char *title) override;
    pf::HResult MailSectionHeadlines(QWidget *owner, const char *category, const char *section) override;
    pf::HResult CopySectionHeadlines(const char *category, const char *source, const char *target) override;

    // The channel header of a store as the desktop reads it.
    static QString WriteChannelXml(const CRSS_Feed &feed);

    // The stores searches read from files, for the next search.
    HeadlineStoreCache &headlineStores() { return m_headlineStores; }

private:
    void detach(pf::u32 flags);
    CSF_Node *sectionFeed(const char *category, const char *section, pf::HResult *error);
    // The section feed; E_INVALIDARG for a null name, else the lookup's error.
    pf::HResult lookUp(const char *category, const char *section, CSF_Node **feed);
    CSF_Node *hiddenFolder(CSF_Node *parent, const QString &name, bool create, pf::HResult *error);

    pf::shell::IdList m_pidlRoot;
    pf::ComPtr<IHostBrowser> m_hostObject;
    pf::ComPtr<IPathResolver> m_resolver;
    HeadlineStoreCache m_headlineStores;
};
