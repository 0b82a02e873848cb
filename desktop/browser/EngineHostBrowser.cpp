// The engine's host interface: what the links library and the administrator
// item ask of the desktop, answered from the engine and its host.
#include "desktop/browser/ShellBrowserEngine.h"

#include "desktop/browser/IShellEngineHost.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/core/CodePage.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <cstring>

using namespace pf;
using namespace pf::shell;

// Interface queries and reference counts go to the engine, so a reference to this object keeps the
// engine alive, and the two share one lifetime.
HResult CEngineHostBrowser::QueryInterface(const Guid &iid, void **out)
{
    return m_engine.QueryInterface(iid, out);
}

u32 CEngineHostBrowser::AddRef()
{
    return m_engine.AddRef();
}

u32 CEngineHostBrowser::Release()
{
    return m_engine.Release();
}

// --- Host interface ---

HResult CEngineHostBrowser::ItemChanged(u8 *list, u32 mode)
{
    Q_UNUSED(mode);
    // Takes ownership of the caller's list, which is released on each way out; the caller must not
    // free or use it afterwards.
    const IdList owned = IdList::adopt(list);
    if (owned.isNull())
        return 0;
    const HTREEITEM item = m_engine.FindTreeItem(owned.data(), false, false, false);
    ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!d)
        return 0;
    d->icon = m_engine.names().GetIconIndex(d->absolute.data(), false, d->kind);
    d->openIcon = m_engine.names().GetIconIndex(d->absolute.data(), true, d->kind);
    // OnChangeNotify has no case for UPDATEIMAGE, so this notice does not enter the change queue
    // if it comes back to the engine.
    notifyChange(shcne::UPDATEIMAGE, owned.data());
    // The parent's folder is bound afresh for the item and its siblings.
    const HTREEITEM parent = m_engine.m_tree->GetParentItem(item);
    if (ShellItemData *pd = m_engine.m_tree->GetItemData(parent)) {
        // adopt takes over the reference BindItemFolder returns without adding another. The one
        // new object is shared by all children of the parent; if binding fails, they keep the
        // folder they had.
        ComPtr<IShellFolder> fresh = ComPtr<IShellFolder>::adopt(m_engine.BindItemFolder(pd));
        if (fresh)
            for (HTREEITEM c : m_engine.m_tree->children(parent))
                if (ShellItemData *cd = m_engine.m_tree->GetItemData(c))
                    cd->parentFolder = fresh;
    }
    for (ChangeListener *l : m_engine.m_dispatch.listeners())
        l->ItemUpdated(item, owned.data());
    return 0;
}

HResult CEngineHostBrowser::Reserved()
{
    return E_FAIL;
}

HResult CEngineHostBrowser::OpenItem(const u8 *absolute, IUnknown **view, IUnknown **folder)
{
    // Both results are cleared before anything can fail, so a caller never reads a stale pointer
    // after E_FAIL.
    if (view)
        *view = nullptr;
    if (folder)
        *folder = nullptr;
    // The panels are the widget layer's.
    if (!absolute || !m_engine.m_uiHooks.m_openItem)
        return E_FAIL;
    return m_engine.m_uiHooks.m_openItem(absolute, view, folder);
}

HResult CEngineHostBrowser::GetStoreIcon(
    QWidget *window, void **largeList, void **smallList, Guid *iconId, i32 *index, bool choose)
{
    // Choosing needs a window to show the chooser over, while a plain lookup needs the icon's id.
    // A null iconId is therefore accepted with choose set, and a null window without it.
    if (!largeList || !smallList || !index || (!choose && !iconId) || (choose && !window))
        return E_FAIL;
    // The store and its chooser are the widget layer's.
    return m_engine.m_uiHooks.m_storeIcon
        ? m_engine.m_uiHooks.m_storeIcon(window, largeList, smallList, iconId, index, choose)
        : E_FAIL;
}

HResult CEngineHostBrowser::GetPreviewer(QWidget *window, IUnknown **previewer)
{
    return GetSitedPreviewer(window, nullptr, previewer);
}

HResult CEngineHostBrowser::GetSitedPreviewer(QWidget *window, IPreviewerSite *site, IUnknown **previewer)
{
    if (!previewer)
        return E_INVALIDARG;
    *previewer = nullptr;
    return m_engine.m_uiHooks.m_previewerHooks.get
        ? m_engine.m_uiHooks.m_previewerHooks.get(window, site, previewer)
        : E_FAIL;
}

HResult CEngineHostBrowser::RegisterPreviewer(IUnknown *previewer)
{
    if (!previewer)
        return E_INVALIDARG;
    // Success is reported even when no hook is set to keep the previewer.
    if (m_engine.m_uiHooks.m_previewerHooks.keep)
        m_engine.m_uiHooks.m_previewerHooks.keep(previewer);
    return S_OK;
}

HResult CEngineHostBrowser::GetLocationText(char *buffer, u32 size)
{
    // Without a buffer the result is the text's length in UTF-8 bytes, not counting the
    // terminating zero, so a caller has to allocate one byte more. Without a host the text is
    // empty and the length 0.
    const QByteArray text = m_engine.m_host ? m_engine.m_host->WebViewLocationText().toUtf8() : QByteArray();
    if (!buffer)
        return HResult(text.size());
    // Zeroing the whole buffer supplies the terminator. With size 8 and a longer text at most 7
    // bytes are copied, and only 6 if a two-byte character would straddle the cut.
    if (size)
        std::memset(buffer, 0, size);
    // Cut at a whole character so the buffer holds valid UTF-8.
    if (size > 1)
        std::memcpy(buffer, text.constData(), size_t(pf::cp::utf8PrefixLength(text, qsizetype(size) - 1)));
    return 0;
}

HResult CEngineHostBrowser::IsLocalInstall()
{
    // Gives 0 for a portable install and 1 otherwise, also without a host. Both are success codes,
    // so a caller has to compare the value instead of testing for failure.
    return HResult(m_engine.m_host && m_engine.m_host->IsPortableInstall() ? 0 : 1);
}

HResult CEngineHostBrowser::QueryService(const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    // The verbs of the folders' menus go to the engine's handler.
    if (iid == pf::shell::IID_IVerbHandler) {
        *out = m_engine.m_verbs;
        return m_engine.m_verbs ? S_OK : E_NOINTERFACE;
    }
    // The desktop answers for its own services: the path resolver, its
    // section service and the links-library host over the open desktop file.
    return m_engine.m_host ? m_engine.m_host->QueryDesktopService(iid, out) : E_NOINTERFACE;
}

HResult CEngineHostBrowser::ShowFolderDropDown(const u8 *root, const u8 *select, QWidget *window,
    const QRectLike &rect, int height, u32 flags, IdList *out)
{
    if (!out)
        return E_INVALIDARG;
    *out = IdList();
    if (m_engine.m_uiHooks.m_folderDropDown)
        *out = m_engine.m_uiHooks.m_folderDropDown(root, select, window, rect, height, flags);
    // Success depends on whether a list came back. Without the hook, out stays empty and the call
    // fails.
    return out->data() ? S_OK : E_FAIL;
}

HResult CEngineHostBrowser::ForwardToFirstPanel(i64 value1, i64 value2)
{
    // The first panel's new-window request without a requester: the new
    // page's object goes to value 1, value 2 holds the request's flags.
    if (!m_engine.m_host)
        return E_FAIL;
    // The two integers carry addresses, which must stay valid for the whole call.
    return m_engine.m_host->ForwardNewWindow(
        true, reinterpret_cast<IUnknown **>(value1), reinterpret_cast<u32 *>(value2));
}

HResult CEngineHostBrowser::ForwardToActivePanel(i64, i64 value2, i64 value3)
{
    // The current panel's request (the requester, the new page's object,
    // the flags); value 1 names the requester, which the panel needs not.
    if (!m_engine.m_host)
        return E_FAIL;
    const HResult r = m_engine.m_host->ForwardNewWindow(
        false, reinterpret_cast<IUnknown **>(value2), reinterpret_cast<u32 *>(value3));
    // Any other result, including a success code such as S_FALSE, becomes E_FAIL here, whereas
    // ForwardToFirstPanel passes the host's result on unchanged.
    return r == S_OK ? S_OK : E_FAIL;
}

HResult CEngineHostBrowser::HasSection(const QString &category, const QString &guidText)
{
    // Without a host the answer is the same as for a section that does not exist.
    return m_engine.m_host && m_engine.m_host->HasSection(category, guidText) ? S_OK : S_FALSE;
}

bool CEngineHostBrowser::AttachAdministratorItem(bool attach)
{
    if (m_engine.options().m_listAdmin.isNull())
        return false;
    // Deferred: the administrator folder's host operation (the outside administrator component's interface).
    return false;
}

HResult CEngineHostBrowser::OnChangeNotify(u32 event, const u8 *list1, const u8 *list2)
{
    // Tested before the split below, because ALLEVENTS has many bits set and would otherwise
    // become a series of separate records in place of one full refresh.
    if (event == shcne::ALLEVENTS) {
        m_engine.watch().appendChange(event, list1, list2);
        return 0;
    }
    // A notice may combine several events, while DrainChangeQueue matches one event per record.
    // CREATE with ATTRIBUTES, 0x802, gives two records with the same lists: CREATE from bit 1,
    // then ATTRIBUTES from bit 11.
    for (int bit = 0; bit < 32; ++bit) {
        const u32 e = 1u << bit;
        if (!(event & e))
            continue;
        switch (e) {
        case shcne::RENAMEITEM:
        case shcne::CREATE:
        case shcne::DELETE:
        case shcne::MKDIR:
        case shcne::RMDIR:
        case shcne::UPDATEDIR:
        case shcne::UPDATEITEM:
        case shcne::RENAMEFOLDER:
            // These events change which items exist or how they look, so the host's shell menus
            // are invalidated before the change is queued. The drive, share and attribute events
            // below leave the menus alone.
            if (m_engine.m_host)
                m_engine.m_host->InvalidateShellMenus();
            m_engine.watch().appendChange(e, list1, list2);
            break;
        case shcne::DRIVEREMOVED:
        case shcne::DRIVEADD:
        case shcne::NETSHARE:
        case shcne::NETUNSHARE:
        case shcne::ATTRIBUTES:
            m_engine.watch().appendChange(e, list1, list2);
            break;
        case shcne::LINKS_LIBRARY:
            // Compares the pointers, not the contents: equal lists at different addresses are
            // ignored.
            if (list1 == list2)
                m_engine.watch().appendChange(e, list1, nullptr);
            break;
        default:
            break; // media notices and the rest never reach the queue
        }
    }
    return 0;
}

HResult CEngineHostBrowser::QueueChangeDispatch(const u8 *list, u32 flags)
{
    // A null list names no item and asks for all panel views to be refreshed, which happens at
    // once and bypasses the queue.
    if (!list) {
        if (m_engine.m_host)
            m_engine.m_host->RefreshPanelViews();
        return 0;
    }
    bool post = false;
    {
        // The entry and the posted flag change under one lock, so only the call that finds the
        // flag clear posts a drain. Three calls before the drain runs leave three entries and one
        // posted call.
        std::lock_guard lock(m_engine.watch().m_dispatchLock);
        m_engine.watch().m_dispatchQueue.emplace_back(flags, IdList::copyOf(list));
        post = !std::exchange(m_engine.watch().m_dispatchPosted, true);
    }
    // Posted after the lock is released. The queued call runs on the thread of m_context and is
    // discarded if that object is destroyed first.
    if (post)
        QMetaObject::invokeMethod(
            &m_engine.m_context, [this] { m_engine.watch().drainDispatchQueue(); }, Qt::QueuedConnection);
    return 0;
}

// Replaces a leading links root id with the configured list of that root. If that list is A, B,
// then links root, X, Y becomes A, B, X, Y. A null result means the list does not start at the
// links root or no such root is set.
IdList CEngineHostBrowser::TranslateLinksPath(const u8 *list)
{
    if (!list || isListEnd(list) || m_engine.options().m_listLinksRoot.isNull())
        return {};
    const IdList first = IdList::copyFirst(list, 1);
    const IdList linksItem = makeRootItem(CLSID_LinksRoot);
    // The size is tested first, so CompareIDs is asked only about an id of the expected length.
    if (itemSize(first.data()) != 20
        || m_engine.m_desktop->CompareIDs(0, first.data(), linksItem.data()) != S_OK)
        return {};
    // The first id is skipped by its byte length. A list holding nothing else leaves an empty
    // remainder, and the result is the configured root itself.
    return m_engine.options().m_listLinksRoot.concat(IdList::copyOf(list + prefixBytes(list, 1)));
}
