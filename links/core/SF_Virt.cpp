/*
 * Shows a shell folder as a node of the links tree: the node's location becomes a shell item list,
 * and most folder calls go to the folder that list binds to. Those calls pass through
 * GetTargetFolder, which resolves the target on first use and answers with the folder or an error.
 * A folder reached below is a further instance carrying two absolute lists, one in the namespace
 * and one in the shell, which BindToObject extends by the same item. Such an instance holds a
 * reference to the one it came from, while the way back is a plain pointer that the destructor
 * removes.
 */
#include "links/core/SF_Virt.h"

#include "links/core/ILinkView.h"

#include "links/core/I_EnumIDList.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkPidl.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksLogging.h"
#include "links/core/SF_Folder.h"
#include "links/core/SF_Top.h"
#include "links/core/ShellChangeWatcher.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"
#include "strings/VrLink.h"

#include <QFileInfo>

#include <algorithm>
#include <new>

using pf::shell::IdList;

CSF_Virt::CSF_Virt(pf::u16 type)
    : CSF_Node(type)
{
}

// The target arrives already resolved, because such an instance has no location text to parse. The
// from argument must not be null: the last line enters this instance in its list.
CSF_Virt::CSF_Virt(const IdList &namespaceList, CSF_Virt *from, const IdList &shellList)
    : CSF_Node(links::nodeForeignItem)
    , m_pidlTarget(shellList)
    , m_targetResolved(true)
    , m_from(from)
    , m_namespaceList(namespaceList)
{
    // The last item of the namespace list is this node's own item. If the library made that item,
    // the type stored in it replaces the foreign type set above.
    m_pidlSelf = IdList::copyOf(pf::shell::lastItem(namespaceList.data()));
    const pf::u8 *own = m_pidlSelf.data();
    if (own && IsLinkItemId(own))
        m_wType = GetItemType(own);
    QString name;
    // The cut at 259 characters must match the one in BindToObject, which looks a child up by the
    // shortened name.
    if (GetAbsolutePidlName(shellList.data(), 0, &name))
        m_strName = name.left(259);
    m_from->m_subFolders.push_back(this);
}

CSF_Virt::~CSF_Virt()
{
    ClearItemList();
    // Cannot happen while they hold us; kept safe. Their reference to us is
    // what ends here, so none is given back.
    for (CSF_Virt *sub : m_subFolders)
        (void)sub->m_from.detach();
    // The entry has to leave the parent's list before the reference is dropped, since dropping it
    // may destroy the parent and the list with it.
    if (m_from) {
        auto &list = m_from->m_subFolders;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_from = nullptr;
    }
}

pf::HResult CSF_Virt::QueryInterface(const pf::Guid &iid, void **out)
{
    const pf::HResult r = queryNode(iid, out, false);
    if (pf::succeeded(r))
        resolveTarget();
    return r;
}

// Fills m_pidlTarget from the location: type 3 holds a list in text form, type 6 a path or display
// name. Other types keep the target they have.
void CSF_Virt::resolveTarget()
{
    if (m_targetResolved)
        return;
    // Set before parsing, so a location that does not parse leaves a null target and is not tried
    // again until RefreshOwnItemId clears the flag.
    m_targetResolved = true;
    if (m_wType == links::nodeVirtualFolder) {
        m_pidlTarget = PidlFromText(m_strLocation.toLatin1());
    } else if (m_wType == links::nodeDesktopShortcut) {
        IdList list;
        if (pf::succeeded(ParseDisplayNameToPidl(m_strLocation, &list)))
            m_pidlTarget = list;
    }
}

// The reference is to the member itself, so it shows a new value once RefreshOwnItemId has
// resolved the target again.
const IdList &CSF_Virt::target()
{
    resolveTarget();
    return m_pidlTarget;
}

// Binds from the desktop down to the target on every call; no folder is cached. On success the
// caller owns one reference, on failure *out stays null.
pf::HResult CSF_Virt::GetTargetFolder(pf::shell::IShellFolder **out)
{
    *out = nullptr;
    // The desktop folder comes with a reference of its own; its folders'
    // menus hand their verbs to the host's handler.
    const LinkModule *module = LinkModule::current();
    const auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(
        module && module->verbs ? pf::shell::desktopFolder(*module->verbs) : pf::shell::desktopFolder());
    if (!desktop)
        return pf::E_FAIL;
    const IdList &t = target();
    // Null and empty differ: a null list means there is no target and fails, while an empty list
    // names the desktop itself and is answered below without a bind.
    if (t.isNull())
        return pf::E_FAIL;
    // The namespace as its own target is a loop.
    if (linkLibrary().g_pRoot && ComparePidls(t.data(), linkLibrary().g_pRoot->GetRootIdList().data(), false))
        return pf::E_FAIL;
    if (t.isEmpty()) {
        // The local pointer gives its reference back at the end of the function, so the caller
        // needs one of its own.
        desktop->AddRef();
        *out = desktop.get();
        return pf::S_OK;
    }
    void *f = nullptr;
    const pf::HResult r = desktop->BindToObject(t.data(), pf::shell::IID_IShellFolder, &f);
    if (pf::succeeded(r))
        *out = static_cast<pf::shell::IShellFolder *>(f);
    // A bind that reports success but hands over no folder becomes E_FAIL, so callers may use the
    // pointer after any success.
    return pf::succeeded(r) && f ? pf::S_OK : (pf::failed(r) ? r : pf::E_FAIL);
}

// A sub-folder instance answers with the list it was built from; a node saved in the tree has none
// and lets the base class work it out.
IdList CSF_Virt::GetAbsoluteIdList()
{
    if (!m_namespaceList.isNull())
        return m_namespaceList;
    return CSF_Node::GetAbsoluteIdList();
}

// Lists the target's folders afresh. The old ids go first, so a target that does not bind leaves
// an empty list and the answer 0.
int CSF_Virt::RebuildItemIds(bool)
{
    m_aChildIds.clear();
    pf::ComPtr<pf::shell::IShellFolder> folder;
    pf::shell::IShellFolder *raw = nullptr;
    if (pf::failed(GetTargetFolder(&raw)))
        return 0;
    folder = pf::ComPtr<pf::shell::IShellFolder>::adopt(raw);
    pf::shell::IEnumIDList *e = nullptr;
    // Only folders are asked for, so files in the target never become children. Success without an
    // enumerator counts as a failure.
    if (pf::failed(folder->EnumObjects(nullptr, pf::shell::shcontf::FOLDERS, &e)) || !e)
        return 0;
    auto enumerator = pf::ComPtr<pf::shell::IEnumIDList>::adopt(e);
    // The namespace itself is never listed inside a virtual folder.
    const IdList rootList = linkLibrary().g_pRoot ? linkLibrary().g_pRoot->GetRootIdList() : IdList();
    const pf::u8 *rootLast = rootList.isNull() ? nullptr : pf::shell::lastItem(rootList.data());
    const QString own = QString::fromUtf16(links::rootName);
    IdList item;
    while (enumerator->Next(&item) == pf::S_OK) {
        pf::shell::StrRet s;
        QString name;
        if (pf::succeeded(folder->GetDisplayNameOf(item.data(), 0, &s)))
            name = pf::shell::strRetToString(s, item.data());
        // The name is compared first, then the item itself, so another folder that merely has the
        // same name stays listed. Without a root list to compare with, the name alone decides.
        if (name == own && (!rootLast || ComparePidls(item.data(), rootLast, false)))
            continue;
        m_aChildIds.push_back(std::move(item));
        // The item was moved into the vector, so the next round starts with a fresh one.
        item = IdList();
    }
    m_bChildrenBuilt = true;
    return 1;
}

// The flags are ignored, and the result of the rebuild is too: a target that cannot be reached
// gives an enumerator over an empty list, not an error.
pf::HResult CSF_Virt::EnumObjects(QWidget *owner, pf::u32, pf::shell::IEnumIDList **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    m_owner = owner;
    RebuildItemIds(false);
    return CI_EnumIDList::create(this, out);
}

// Walks one item per call. For a list A, B, C this node finds or makes the instance for A, which
// then binds B, C in the same way, and the instance for C answers QueryInterface. An empty list is
// refused.
pf::HResult CSF_Virt::BindToObject(const pf::u8 *list, const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (iid != pf::shell::IID_IShellFolder)
        return pf::E_NOINTERFACE;
    if (!list || pf::shell::isListEnd(list))
        return pf::E_NOINTERFACE;
    const IdList &t = target();
    const IdList self = GetAbsoluteIdList();
    if (self.isNull() || t.isNull())
        return pf::E_NOINTERFACE;
    // Both lists grow by the same first item, so the new instance knows its place in the namespace
    // as well as in the shell.
    const IdList nsList = ConcatPidls(self.data(), IdList::copyFirst(list, 1).data());
    const IdList shellList = ConcatPidls(t.data(), IdList::copyFirst(list, 1).data());
    QString name;
    if (!GetAbsolutePidlName(shellList.data(), 0, &name))
        return pf::E_FAIL;
    pf::ComPtr<CSF_Node> object(fromData(FindChildByName(name.left(259))));
    if (!object) {
        object = pf::ComPtr<CSF_Node>(new (std::nothrow) CSF_Virt(nsList, this, shellList));
        if (!object)
            return pf::E_OUTOFMEMORY;
    }
    const pf::u8 *rest = pf::shell::nextItem(list);
    return pf::shell::isListEnd(rest) ? object->QueryInterface(iid, out)
                                      : object->BindToObject(rest, iid, out);
}

// Binds the target and passes the call on with its item lists unchanged, since the children's
// items are the target folder's own. It declares locals and returns, so it must be the whole body
// of a method. A failed bind is returned as the method's result.
#define VR_FORWARD(call)                                                                                     \
    pf::ComPtr<pf::shell::IShellFolder> folder;                                                              \
    const pf::HResult got = GetTargetFolder(folder.put());                                                   \
    if (pf::failed(got))                                                                                     \
        return got;                                                                                          \
    return folder->call

pf::HResult CSF_Virt::CompareIDs(pf::i64 lParam, const pf::u8 *a, const pf::u8 *b)
{
    VR_FORWARD(CompareIDs(lParam, a, b));
}

pf::HResult CSF_Virt::GetAttributesOf(pf::u32 count, const pf::u8 *const *lists, pf::u32 *inOut)
{
    VR_FORWARD(GetAttributesOf(count, lists, inOut));
}

pf::HResult CSF_Virt::GetDisplayNameOf(const pf::u8 *list, pf::u32 shgdn, pf::shell::StrRet *name)
{
    VR_FORWARD(GetDisplayNameOf(list, shgdn, name));
}

pf::HResult CSF_Virt::SetNameOf(
    QWidget *owner, const pf::u8 *list, const QString &name, pf::u32 shgdn, IdList *out)
{
    VR_FORWARD(SetNameOf(owner, list, name, shgdn, out));
}

// The target's folder makes the object; only a context menu whose first item belongs to the
// library is adjusted afterwards.
pf::HResult CSF_Virt::GetUIObjectOf(
    QWidget *owner, pf::u32 count, const pf::u8 *const *lists, const pf::Guid &iid, void **out)
{
    if (out)
        *out = nullptr;
    pf::HResult r;
    {
        pf::ComPtr<pf::shell::IShellFolder> folder;
        const pf::HResult got = GetTargetFolder(folder.put());
        if (pf::failed(got))
            return got;
        r = folder->GetUIObjectOf(owner, count, lists, iid, out);
    }
    // The library's own items: Explore opens them inside this folder.
    if (pf::succeeded(r) && iid == pf::shell::IID_IContextMenu && out && *out && count > 0 && lists
        && lists[0] && IsLinkItemId(pf::shell::lastItem(lists[0]))) {
        auto *menu = static_cast<pf::IUnknown *>(*out);
        const IdList self = GetAbsoluteIdList();
        if (self.isNull()) {
            // The caller gets no menu: its reference goes.
            pf::ComPtr<pf::IUnknown>::adopt(menu).reset();
            *out = nullptr;
            return pf::E_NOINTERFACE;
        }
        // The explore target is this folder's absolute list plus the last item of the first
        // selected list. A menu without this interface is returned as it came.
        if (auto target = pf::queryInterface<ILinkMenuTarget>(menu, IID_ILinkMenuTarget))
            target->SetExploreTarget(self.concat(pf::shell::lastItem(lists[0])).data());
    }
    return r;
}

pf::HResult CSF_Virt::CreateViewObject(QWidget *owner, const pf::Guid &iid, void **out)
{
    if (out)
        *out = nullptr;
    pf::ComPtr<pf::shell::IShellFolder> folder;
    const pf::HResult got = GetTargetFolder(folder.put());
    if (pf::failed(got)) {
        // Only a request for a view tells the user about the broken target; other interfaces fail
        // silently with the same error.
        if (iid == pf::shell::IID_IShellView)
            ShowErrorMessage(owner, 0,
                links::fillFields(LoadResString(IDS_INVALID_VIRTUAL_LINK), { m_strLocation }),
                IDS_INVALID_VIRTUAL_LINK);
        return got;
    }
    return folder->CreateViewObject(owner, iid, out);
}

pf::HResult CSF_Virt::GetLocationText(char *buffer, pf::u32 *size)
{
    if (!size)
        return pf::E_INVALIDARG;
    if (m_wType == links::nodeDesktopShortcut)
        return CopyLocationText(m_strLocation.toUtf8(), buffer, size);
    // Types other than 3 and 6 answer S_OK with buffer and size untouched.
    if (m_wType != links::nodeVirtualFolder)
        return pf::S_OK;
    QString text;
    const IdList &t = target();
    if (!t.isNull()) {
        // A target with a file system path gives that path only while it is an existing directory,
        // otherwise empty text. A target without a path gives its display name.
        if (const auto path = pf::shell::pathOfList(t.data())) {
            const QString p = QString::fromUtf8(*path);
            if (QFileInfo(p).isDir())
                text = p;
        } else {
            GetAbsolutePidlName(t.data(), 0, &text);
        }
    }
    return CopyLocationText(text.left(259).toUtf8(), buffer, size);
}

// Finds the child whose id equals the last item of the given list and answers its place in the
// namespace: this node's absolute list plus the child's id, not the shell's list.
pf::HResult CSF_Virt::GetTargetIdList(const pf::u8 *item, IdList *out)
{
    if (!item || !out)
        return pf::E_INVALIDARG;
    *out = IdList();
    if (!m_bChildrenBuilt)
        RebuildItemIds(false);
    const pf::u8 *last = pf::shell::lastItem(item);
    for (const IdList &entry : m_aChildIds) {
        if (!last || !ComparePidls(entry.data(), IdList::copyFirst(last, 1).data(), false))
            continue;
        const IdList self = GetAbsoluteIdList();
        if (self.isNull())
            return pf::E_UNEXPECTED;
        *out = ConcatPidls(self.data(), entry.data());
        return pf::S_OK;
    }
    return pf::E_INVALIDARG;
}

// Only a detach has work to do here. It is passed on to the sub-folder instances, which are kept
// in a list of their own.
pf::HResult CSF_Virt::AttachHost(pf::IUnknown *host, pf::u32 flags)
{
    if (host)
        return pf::S_OK;
    CSF_Node::AttachHost(nullptr, flags);
    for (CSF_Virt *sub : m_subFolders)
        sub->AttachHost(nullptr, flags);
    return pf::S_OK;
}

// Changes the type and with it the item id, or puts everything back and answers 0 if the id or the
// target cannot be had under the new type.
int CSF_Virt::RefreshOwnItemId(int, pf::u16 newType)
{
    const IdList oldId = GetItemId();
    const pf::u16 oldType = m_wType;
    m_wType = newType;
    // Emptied so that GetItemId does not hand back the id of the old type.
    m_pidlSelf = IdList();
    const IdList newId = GetItemId();
    if (newId.isNull()) {
        m_wType = oldType;
        m_pidlSelf = oldId;
        return 0;
    }
    // The location is read differently for each type, so a target already resolved is resolved
    // again as a check. One not yet resolved is left for its first use.
    if (m_targetResolved) {
        m_targetResolved = false;
        m_pidlTarget = IdList();
        if (target().isNull()) {
            m_wType = oldType;
            m_pidlSelf = oldId;
            // Cleared again so that the next use resolves the location under the restored type.
            m_targetResolved = false;
            return 0;
        }
    }
    NotifyShellChange(
        newId.data(), oldId.data(), pf::shell::shcne::RENAMEFOLDER, pf::shell::shcnf::FLUSHNOWAIT);
    return 1;
}
