/*
 * Runs the root of the links tree and ties it to a host. AttachHost collects the host's services,
 * creates the module that the rest of the library reaches through LinkModule::current(), loads the
 * tree and then starts the feed services; detach takes all of this down again. Listing the
 * children needs an attached host and a loaded tree. The module is given plain pointers to the
 * browser and resolver whose references the root holds, so it must let go of them before the root
 * does.
 */
#include "links/core/SF_Top.h"
#include "links/core/ILinkView.h"
#include "links/core/I_DropTarget.h"
#include "platform/shell/ShellIids.h"

#include "interfaces/IHostBrowser.h"
#include "interfaces/IPathResolver.h"
#include "links/core/HostStorage.h"
#include "links/core/I_EnumIDList.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksLogging.h"
#include "links/core/ShellChangeWatcher.h"
#include "links/core/TreeOperationMarker.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/IVerbHandler.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrLink.h"

using pf::shell::IdList;
namespace shcne = pf::shell::shcne;
namespace shcnf = pf::shell::shcnf;

namespace {
// The group is looked up below the root and the category below that group; the category name is
// also what HasSection is asked with.
const QString hiddenGroups = QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#");
const QString sectionsCategory = QStringLiteral("VD_Sections");
} // namespace

CSF_Top::CSF_Top()
    : CSF_Node(links::nodeRoot)
{
    m_strName = QString::fromUtf16(links::rootName);
}

CSF_Top::~CSF_Top()
{
    ClearItemList();
    // The host first, then its resolver.
    m_hostObject = nullptr;
    m_resolver = nullptr;
}

pf::HResult CSF_Top::QueryInterface(const pf::Guid &iid, void **out)
{
    // Only ILinkRoot is answered here, with a reference for the caller; other ids, and a null out,
    // go on to queryNode.
    if (out && iid == IID_ILinkRoot) {
        *out = static_cast<ILinkRoot *>(this);
        AddRef();
        return pf::S_OK;
    }
    return queryNode(iid, out, true);
}

pf::HResult CSF_Top::Initialize(const pf::u8 *absoluteList)
{
    m_pidlRoot = IdList::copyOf(absoluteList);
    if (CShellChangeWatcher *watcher = linkLibrary().g_pShellNotify)
        watcher->Start(absoluteList);
    return pf::S_OK;
}

pf::HResult CSF_Top::ParseDisplayName(QWidget *, const QString &, pf::u32 *, IdList *, pf::u32 *)
{
    return pf::E_NOTIMPL;
}

IdList CSF_Top::GetRootIdList() const
{
    // Until Initialize has stored a list, the library's default root list stands in.
    return m_pidlRoot.isNull() ? LinksRootIdList() : m_pidlRoot;
}

int CSF_Top::RebuildItemIds(bool requireHost)
{
    // The load is tried only once a host is attached; if either test fails, 0 is returned before
    // an id is built.
    if (requireHost && (!IsHostAttached() || !EnsureTreeLoaded()))
        return 0;
    return CSF_Node::RebuildItemIds(requireHost);
}

pf::HResult CSF_Top::EnumObjects(QWidget *owner, pf::u32, pf::shell::IEnumIDList **out)
{
    return enumChildren(owner, true, out);
}

pf::HResult CSF_Top::CreateViewObject(QWidget *owner, const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (iid == pf::shell::IID_IShellView)
        return LinkViews().createFolderView(this, iid, out);
    // Without a host there is no drop target and the call ends in E_NOINTERFACE.
    if (iid == pf::dnd::IID_IDropTarget && IsHostAttached()) {
        auto *target = new CI_DropTarget(owner, this);
        return target->QueryInterface(iid, out);
    }
    return pf::E_NOINTERFACE;
}

pf::HResult CSF_Top::GetUIObjectOf(
    QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out)
{
    return childUIObjectOf(owner, count, lists, iid, out);
}

// Returns true only when both questions were agreed to, something was removed and the host saved
// it.
bool CSF_Top::ClearTree(QWidget *owner)
{
    const unsigned modal = pf::ui::MB_SYSTEMMODAL;
    if (ShowLinkMessage(owner, IDS_CLEAR_TREE_WARNING, LoadResString(IDS_CLEAR_TREE_WARNING),
            pf::ui::MB_OKCANCEL | pf::ui::MB_ICONWARNING | modal)
        != pf::ui::IDOK)
        return false;
    if (ShowLinkMessage(owner, IDS_CLEAR_TREE_CONFIRM, LoadResString(IDS_CLEAR_TREE_CONFIRM),
            pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION | modal)
        != pf::ui::IDYES)
        return false;
    // Tested after the questions, so an operation running by the time they are answered still
    // stops the clearing.
    if (TreeOperationMarker::isRunning()) {
        ShowErrorMessage(owner, 0, LoadResString(IDS_TREE_IN_USE), IDS_TREE_IN_USE);
        return false;
    }
    // The count shows whether anything went: 5 children before and 2 after goes on, 2 and 2
    // returns false without a save.
    const std::size_t before = children().size();
    RemoveAllChildren(false);
    if (children().size() == before)
        return false;
    const IdList self = GetRootIdList();
    if (!RequestHostSave(HostBrowser())) {
        // Read again from the host on the next use.
        for (const IdList &id : m_aChildIds)
            if (!links::isFeedSideType(GetItemType(id.data())))
                NotifyShellChange(id.data(), nullptr, shcne::RMDIR, shcnf::FLUSHNOWAIT);
        // Must follow the loop, which still needs the ids to announce the removed folders.
        ClearItemList();
        if (LinkModule *module = LinkModule::current())
            module->g_bTreeLoaded = false;
        AnnounceShellChange(shcne::UPDATEDIR, shcnf::IDLIST, self.data(), nullptr);
        return false;
    }
    // The ids outlive their nodes here, so the removals can be announced before the entries are
    // erased; feed-side items are neither announced nor erased.
    for (auto it = m_aChildIds.rbegin(); it != m_aChildIds.rend(); ++it)
        if (!links::isFeedSideType(GetItemType(it->data())))
            NotifyShellChange(it->data(), nullptr, shcne::RMDIR, shcnf::FLUSHNOWAIT);
    std::erase_if(
        m_aChildIds, [](const IdList &id) { return !links::isFeedSideType(GetItemType(id.data())); });
    AnnounceShellChange(shcne::UPDATEDIR, shcnf::IDLIST, self.data(), nullptr);
    for (ILinkNodeView *view : m_aViews)
        view->RefreshContent();
    PurgeUnusedIcons(nullptr);
    return true;
}

// Serves a null host, a change of host and a failed load alike, so it has to cope with a tree that
// is only partly there.
void CSF_Top::detach(pf::u32 flags)
{
    LinkLibraryState &lib = linkLibrary();
    m_owner = nullptr;
    // Every download ends before the tree it works on goes.
    StopFeedServices();
    for (NodeData *child : children()) {
        if (CSF_Node *c = fromData(child))
            c->AttachHost(nullptr, flags);
    }
    ClearItemList();
    m_bChildrenBuilt = false;
    RemoveAllChildren(true);
    if (lib.hostModule) {
        lib.hostModule->SetHost(nullptr, nullptr);
        lib.hostModule->g_bTreeLoaded = false;
        // The current pointer is cleared before reset() destroys the module, and only if it points
        // to this one.
        if (LinkModule::current() == lib.hostModule.get())
            LinkModule::setCurrent(nullptr);
        lib.hostModule->setRoot(nullptr);
        lib.hostModule.reset();
    }
    m_hostObject = nullptr;
    m_resolver = nullptr;
}

pf::HResult CSF_Top::AttachHost(pf::IUnknown *host, pf::u32 flags)
{
    SetHostFlags(flags);
    LinkLibraryState &lib = linkLibrary();
    if (!host) {
        if (lib.hostModule || m_hostObject)
            detach(flags);
        return pf::S_OK;
    }
    // Asked before the old host is dropped: an object without this interface leaves the present
    // attachment as it was.
    pf::ComPtr<IHostBrowser> browser = pf::queryInterface<IHostBrowser>(host, IID_IHostBrowser2);
    if (!browser)
        return pf::E_UNEXPECTED;
    // A second attach drops the old references; another host's tree is its own.
    if (m_hostObject) {
        // Attaching the same browser again keeps the loaded tree and only updates the flags.
        if (lib.hostModule && lib.hostModule->g_pHostBrowser == browser.get())
            return pf::S_OK;
        detach(flags);
    }
    // Resolver and prompts are both fetched into locals first, so a failure here leaves no
    // half-set members.
    void *r = nullptr;
    if (pf::failed(browser->QueryService(IID_IPathResolver, &r)) || !r)
        return pf::E_UNEXPECTED;
    pf::ComPtr<IPathResolver> resolver = pf::ComPtr<IPathResolver>::adopt(static_cast<IPathResolver *>(r));
    void *p = nullptr;
    if (pf::failed(browser->QueryService(pf::IID_IUserPrompts, &p)) || !p) {
        qCWarning(lcLinks) << "the host hands no message channel; not attached";
        return pf::E_UNEXPECTED;
    }
    m_hostObject = std::move(browser);
    m_resolver = std::move(resolver);
    lib.hostModule = std::make_unique<LinkModule>(*static_cast<pf::IUserPrompts *>(p));
    // The verb handler is optional; without one the attach still goes on.
    void *verbs = nullptr;
    if (pf::succeeded(m_hostObject->QueryService(pf::shell::IID_IVerbHandler, &verbs)))
        lib.hostModule->verbs = static_cast<pf::shell::IVerbHandler *>(verbs);
    lib.hostModule->setRoot(this);
    LinkModule::setCurrent(lib.hostModule.get());
    lib.hostModule->SetHost(m_hostObject.get(), m_resolver.get());
    m_bChildrenBuilt = false;
    if (!EnsureTreeLoaded()) {
        // Nothing of a tree read in part stays, and nothing stays attached.
        detach(flags);
        return pf::E_FAIL;
    }
    // Runs before the feed services start, so feeds of vanished sections are not registered with
    // them.
    PurgeStaleSectionGroups();
    StartFeedServices(this);
    return pf::S_OK;
}

void CSF_Top::PurgeStaleSectionGroups()
{
    IHostBrowser *browser = HostBrowser();
    if (!browser)
        return;
    CSF_Node *groups = fromData(FindChildByName(hiddenGroups));
    CSF_Node *sections = groups ? fromData(groups->FindChildByName(sectionsCategory)) : nullptr;
    if (!sections)
        return;
    // Names are gathered first because RemoveItem changes the child list this loop walks.
    QStringList missing;
    for (NodeData *child : sections->children()) {
        // Only S_FALSE counts as gone; a failure code from the host keeps the node.
        if (browser->HasSection(sectionsCategory, child->m_strName) == pf::S_FALSE)
            missing << child->m_strName;
    }
    for (const QString &name : std::as_const(missing))
        sections->RemoveItem(name, true);
}
