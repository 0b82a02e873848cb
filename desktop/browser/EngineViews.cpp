// The engine's services to the panels' folder views: the shell view of a
// tree item, drop targets and data objects of items, the attributes common
// to a dragged selection, the item selected in a view, two look-ups, the
// new-folder dialog and the panels' folder trees.

#include "desktop/browser/IBrowserNodeTree.h"
#include "desktop/browser/IShellEngineHost.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/com/ComPtr.h"
#include "platform/core/SystemError.h"
#include "platform/core/UiThread.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

using namespace pf;
using namespace pf::shell;

namespace {
// Added to the settings of a view that a folder object makes itself. Views from the web factory
// get the caller's settings unchanged.
constexpr u32 kNoClientEdge = 0x200;

// The factory is a function-local static, so it is built on first use and one instance serves
// every engine. It stays empty until setWebShellViewFactory fills it, and CreateShellView answers
// E_NOTIMPL until then.
CEngineViews::WebShellViewFactory &webShellViewFactory()
{
    static CEngineViews::WebShellViewFactory factory;
    return factory;
}
} // namespace

void CEngineViews::setWebShellViewFactory(WebShellViewFactory factory)
{
    webShellViewFactory() = std::move(factory);
}

// viewInOut holds the previous view on entry. That view is handed to CreateViewWindow and the
// pointer is overwritten on success, without a release here, so the caller keeps its own pointer
// to the old view. On failure view and window stay as they were. folderOut is cleared first and
// stays null for web items and files.
HResult CEngineViews::CreateShellView(IShellBrowser *browser, QWidget *owner, HTREEITEM item,
    const QRect &rect, const FolderSettings &settings, IShellFolder **folderOut, IShellView **viewInOut,
    QWidget **windowInOut)
{
    if (folderOut)
        *folderOut = nullptr;
    if (!browser || !viewInOut || !windowInOut || !m_engine.m_tree || !m_engine.m_tree->GetItemData(item))
        return E_INVALIDARG;
    // Asked before the folder is bound, so an item whose archive has gone ends here and no view is
    // started for it.
    if (m_engine.IsArchiveItem(item)
        && !m_engine.refresh().CheckArchiveItem(m_engine.m_mainFrame.data(), item))
        return E_FAIL; // its archive is gone
    ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(m_engine.GetFolderOfItem(item));
    const u8 *list = m_engine.GetItemPidl(item);
    // A web item matches the web list but not the links root. Without a web list nothing
    // qualifies, and without a links root the exception falls away.
    const bool webItem = list && !m_engine.options().m_listWeb.isNull()
        && m_engine.ComparePidls(list, m_engine.options().m_listWeb.data(), true)
        && (m_engine.options().m_listLinksRoot.isNull()
            || !m_engine.ComparePidls(list, m_engine.options().m_listLinksRoot.data(), true));
    const bool internet = list && !m_engine.options().m_listInternet.isNull()
        && m_engine.ComparePidls(list, m_engine.options().m_listInternet.data(), true);
    // This branch comes before the test for a null folder because these items are shown by the
    // factory's view and need no folder object.
    if (webItem || internet || m_engine.GetItemKind(item) == KindFile) {
        if (!webShellViewFactory())
            return E_NOTIMPL;
        IShellView *made = webShellViewFactory()(
            webItem || internet ? QString() : m_engine.names().GetItemTargetPath(item));
        if (!made)
            return E_OUTOFMEMORY;
        // The factory returns the view with a count of 0. This takes the first reference, which
        // the ComPtr then owns and releases if the window cannot be made.
        made->AddRef();
        auto view = ComPtr<IShellView>::adopt(made);
        QWidget *window = nullptr;
        const HResult r = view->CreateViewWindow(*viewInOut, settings, browser, rect, &window);
        if (failed(r))
            return r;
        *viewInOut = view.detach();
        *windowInOut = window;
        return r;
    }
    if (!folder)
        return E_FAIL;
    // The hook goes in before the view is created and stays in place when all succeeds. Both
    // failure paths below have to undo it, and `hooked` tells them whether there is anything to
    // undo.
    const bool hooked
        = m_engine.IsArchiveItem(item) ? false : m_engine.m_itemTests.HookArchiveView(folder.get(), item);
    IShellView *raw = nullptr;
    HResult r = folder->CreateViewObject(owner, IID_IShellView, reinterpret_cast<void **>(&raw));
    // A success code with no view counts as a failure too and is turned into E_FAIL, so the caller
    // gets no success without a view.
    if (failed(r) || !raw) {
        if (hooked)
            m_engine.m_itemTests.UnhookArchiveView(folder.get(), item);
        return failed(r) ? r : E_FAIL;
    }
    auto view = ComPtr<IShellView>::adopt(raw);
    FolderSettings fs = settings;
    fs.flags |= kNoClientEdge;
    QWidget *window = nullptr;
    r = view->CreateViewWindow(*viewInOut, fs, browser, rect, &window);
    if (failed(r)) {
        if (hooked)
            m_engine.m_itemTests.UnhookArchiveView(folder.get(), item);
        return r;
    }
    *viewInOut = view.detach();
    *windowInOut = window;
    // The folder reference passes to the caller when asked for. Otherwise the ComPtr drops it on
    // return.
    if (folderOut)
        *folderOut = folder.detach();
    return r;
}

// The drop target is made by the item's own folder. The caller receives the reference, or null
// when the item has no folder or the folder offers no target.
dnd::IDropTarget *CEngineViews::GetItemDropTarget(HTREEITEM item, QWidget *window)
{
    auto folder = ComPtr<IShellFolder>::adopt(m_engine.GetFolderOfItem(item));
    void *raw = nullptr;
    if (!folder || failed(folder->CreateViewObject(window, dnd::IID_IDropTarget, &raw)))
        return nullptr;
    return static_cast<dnd::IDropTarget *>(raw);
}

dnd::IDataObject *CEngineViews::GetItemDataObject(HTREEITEM item, bool *hasArchiveFiles)
{
    // Cleared before anything can fail, so the flag reads false whenever null is returned.
    if (hasArchiveFiles)
        *hasArchiveFiles = false;
    void *raw = nullptr;
    if (!m_engine.GetItemUIObject(nullptr, item, dnd::IID_IDataObject, &raw) || !raw)
        return nullptr;
    auto *data = static_cast<dnd::IDataObject *>(raw);
    if (hasArchiveFiles)
        *hasArchiveFiles = dnd::DataObjectHasFormat(
            dnd::registerFormat(QStringLiteral("Velunor Archive HDROP Format")), data);
    return data;
}

// On entry *attributes is the mask of bits asked for, on success the bits that all items share, on
// failure 0. With a mask of 7 and two items answering 5 and 6, the result is 7 & 5 & 6 = 4.
bool CEngineViews::GetDataObjectAttributes(dnd::IDataObject *data, u32 *attributes)
{
    if (!attributes)
        return false;
    const u32 mask = *attributes;
    *attributes = 0;
    if (!data)
        return false;
    QByteArray block;
    bool archive = false;
    // The shell's own list format is tried first. The archive format is the fallback, and which
    // one was found decides below how the parent folder is bound.
    if (!dnd::GetDataObjectData(data, dnd::registerFormat(QStringLiteral("Shell IDList Array")), &block)) {
        if (!dnd::GetDataObjectData(
                data, dnd::registerFormat(QStringLiteral("Velunor Archive IDList Array")), &block))
            return false;
        archive = true;
    }
    IdListArray array;
    // An empty array has to fail here: the loop below would not run and the whole mask would come
    // back as if every item had it.
    if (!readIdListArray(block, &array) || array.items.isEmpty())
        return false;
    ComPtr<IShellFolder> parent;
    // Parents of archive lists are resolved by the engine. For ordinary lists an empty parent
    // stands for the desktop, and any other is bound directly.
    if (archive)
        parent = ComPtr<IShellFolder>::adopt(m_engine.GetFolderOf(array.parent.data()));
    else if (array.parent.isEmpty())
        parent = m_engine.m_desktop;
    else
        parent = ComPtr<IShellFolder>::adopt(PidlBindToFolder(array.parent.data()));
    if (!parent)
        return false;
    u32 result = mask;
    for (const IdList &it : array.items) {
        // Reset for each item, because GetAttributesOf writes its answer over the value passed in.
        // One item that cannot be asked fails the whole call.
        u32 a = mask;
        const u8 *lists[] = { it.data() };
        if (failed(parent->GetAttributesOf(1, lists, &a)))
            return false;
        result &= a;
    }
    *attributes = result;
    return true;
}

// Gives a null list unless exactly one item is selected. With `resolve`, a link gives its target's
// list, and a link without a target gives null instead of the link itself.
IdList CEngineViews::GetSelectedItemPidl(QWidget *, IShellView *view, bool resolve)
{
    if (GetShellViewSelCount(view) != 1)
        return {};
    IdList selected = GetShellViewSelItem(view, 0, true);
    if (selected.isNull() || !resolve)
        return selected;
    if (!(GetPidlAttributesOf(selected.data(), sfgao::LINK) & sfgao::LINK))
        return selected;
    const QString target = GetShortcutPidlTarget(selected.data());
    return target.isEmpty() ? IdList() : listFromPath(QFile::encodeName(target));
}

// Looks at the desktop itself, then at the folders on it, then at those in the computer item, and
// returns the first hit. The desktop's own name is compared without regard to case, the others
// exactly.
IdList CEngineViews::FindDesktopItemByName(const QString &name)
{
    bool ok = false;
    if (GetPidlName(m_engine.options().m_listDesktop.data(), shgdn::NORMAL, &ok)
                .compare(name, Qt::CaseInsensitive)
            == 0
        && ok)
        return m_engine.options().m_listDesktop;
    // An empty `where` stands for the desktop folder. The hit is joined to `where`, so the caller
    // gets an absolute list.
    auto findIn = [&](const IdList &where) -> IdList {
        ComPtr<IShellFolder> folder = where.isEmpty()
            ? m_engine.m_desktop
            : ComPtr<IShellFolder>::adopt(PidlBindToFolder(where.data()));
        if (!folder)
            return {};
        IEnumIDList *raw = nullptr;
        const u32 what = shcontf::FOLDERS | (m_engine.options().m_showHidden ? shcontf::INCLUDEHIDDEN : 0);
        if (failed(folder->EnumObjects(nullptr, what, &raw)) || !raw)
            return {};
        auto e = ComPtr<IEnumIDList>::adopt(raw);
        for (IdList it; e->Next(&it) == S_OK && !it.isNull();) {
            if (GetFolderItemName(folder.get(), it.data(), shgdn::NORMAL) == name)
                return where.concat(it);
        }
        return {};
    };
    if (IdList hit = findIn(IdList::empty()); !hit.isNull())
        return hit;
    return m_engine.options().m_listComputer.isNull() ? IdList() : findIn(m_engine.options().m_listComputer);
}

IdList CEngineViews::GetWebItemPidl(bool check)
{
    CEngineOptions &options = m_engine.options();
    // A new search runs only if a list is already set and its folder cannot be reached. The list
    // is read after that search, so the caller gets its outcome.
    if (check && !options.m_listWeb.isNull()
        && !m_engine.m_itemTests.CheckFolderAccess(nullptr, options.m_listWeb.data(), KindUnknown))
        options.FindWebItem();
    return options.m_listWeb;
}

// Copies one level of the engine's tree below the node. Each new node carries the engine's item
// handle as its data, which is how later calls get back from a node to its item.
void CEngineViews::FillBrowserNode(IBrowserNodeTree *tree, quintptr node, u32 filter)
{
    if (!tree || !m_engine.m_tree)
        return;
    const HTREEITEM item = tree->GetItemData(node);
    bool any = false;
    for (HTREEITEM c = m_engine.GetFirstChild(item, filter); c; c = m_engine.GetNextSibling(c, filter)) {
        tree->InsertCallbackItem(node, c, m_engine.HasChildren(c, filter), tvi::LAST);
        any = true;
    }
    // With nothing to show, the node loses its expand mark and is collapsed again, so it does not
    // stand open and empty.
    if (!any) {
        tree->SetItemHasChildren(node, false);
        tree->Expand(node, tve::COLLAPSERESET);
    }
}

bool CEngineViews::AddBrowserRoot(IBrowserNodeTree *tree, const u8 *list)
{
    if (!tree || !list)
        return false;
    const HTREEITEM item = m_engine.FindTreeItem(list, true, true, false);
    if (!item)
        return false;
    const quintptr node = tree->InsertCallbackItem(tvi::ROOT, item, true, tvi::FIRST);
    if (!node)
        return false;
    tree->Expand(node, tve::EXPAND);
    tree->SelectItem(node);
    return true;
}

// Walks down from the node one level at a time, making missing nodes on the way. The -16 answer is
// not 0, so the callers up the recursion pass it on as a result and stop searching.
qintptr CEngineViews::FindBrowserNode(IBrowserNodeTree *tree, const u8 *list, bool expand, quintptr node)
{
    constexpr qintptr kBelowUnexpanded = -16;
    if (!tree || !list)
        return 0;
    if (node == tvi::ROOT) {
        for (quintptr top = tree->GetChildItem(tvi::ROOT); top; top = tree->GetNextSiblingItem(top))
            if (const qintptr r = FindBrowserNode(tree, list, expand, top); r != 0)
                return r;
        return 0;
    }
    const u8 *mine = m_engine.GetItemPidl(tree->GetItemData(node));
    if (!mine)
        return 0;
    // At equal depth the node itself is the only candidate, since its children are all deeper.
    // Further down, a node that is no ancestor of the list ends its branch.
    if (listCount(mine) == listCount(list))
        return m_engine.ComparePidls(mine, list, true) ? qintptr(node) : 0;
    if (!m_engine.m_itemTests.IsPidlUnder(mine, list))
        return 0;
    if (!tree->IsExpanded(node)) {
        if (!expand)
            return kBelowUnexpanded;
        tree->Expand(node, tve::EXPAND);
    }
    // The first pass searches the children, and if that fails the missing child is made and the
    // second pass searches again. For a node of 2 ids and a list of 4, the child of 3 ids is made
    // here and the recursion into it makes the fourth. Leaving in pass 1 limits this to one new
    // child per level.
    for (int pass = 0; pass < 2; ++pass) {
        for (quintptr c = tree->GetChildItem(node); c; c = tree->GetNextSiblingItem(c))
            if (const qintptr r = FindBrowserNode(tree, list, expand, c); r != 0)
                return r;
        if (pass == 1)
            break;
        // Not shown yet: the item is made below the node's item, and the
        // listeners hear of it, then the search runs again.
        const IdList head = IdList::copyFirst(list, listCount(mine) + 1);
        const HTREEITEM made = m_engine.FindTreeItem(head.data(), true, true, false);
        if (!made)
            return 0;
        // A tree that listens to the engine shows it already.
        bool shown = false;
        // Making the item may already have put a node here through the listeners. Without this
        // look the child would appear twice.
        for (quintptr c = tree->GetChildItem(node); c && !shown; c = tree->GetNextSiblingItem(c))
            shown = tree->GetItemData(c) == made;
        if (!tree->IsExpandedOnce(node))
            tree->SetExpandedOnce(node);
        if (!shown)
            tree->InsertCallbackItem(node, made, m_engine.HasChildren(made, 0), tvi::LAST);
    }
    return 0;
}

// --- Drops on the items of the views' lists ---

void CEngineListViews::AddListView(IEngineListView *view)
{
    // Null and repeated views are ignored, so one RemoveListView is enough. The views are not
    // owned and have to be removed before they are destroyed, because IsListWindow calls into each
    // of them.
    if (view && std::find(m_listViews.begin(), m_listViews.end(), view) == m_listViews.end())
        m_listViews.push_back(view);
}

void CEngineListViews::RemoveListView(IEngineListView *view)
{
    m_listViews.erase(std::remove(m_listViews.begin(), m_listViews.end(), view), m_listViews.end());
}

IEngineListView *CEngineListViews::IsListWindow(QWidget *window) const
{
    if (!window)
        return nullptr;
    for (IEngineListView *v : m_listViews)
        if (v->engineListWindow() == window)
            return v;
    return nullptr;
}

// The answer tells whether the dialog could be offered, not whether a folder was made: cancelling
// and a failed mkdir both return true.
bool CEngineViews::NewFolderDialog(QWidget *window, HTREEITEM item, IShellView *view)
{
    const u8 *list = m_engine.GetItemPidl(item);
    const auto path = list ? pathOfList(list) : std::nullopt;
    const QString dir = path ? QFile::decodeName(*path) : QString();
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return false;
    if (!m_engine.m_uiHooks.m_newFolderPrompt)
        return false;
    const QString name = m_engine.m_uiHooks.m_newFolderPrompt(window, dir);
    if (name.isEmpty())
        return true; // cancelled, or nothing to make
    const QByteArray made = QFile::encodeName(QDir(dir).filePath(name));
    // The process's umask narrows these permission bits.
    if (::mkdir(made.constData(), 0777) != 0) {
        // Saved at once, because the calls that build the message may change errno.
        const int err = errno;
        QString why = pf::systemErrorText(pf::win32FromErrno(err)).trimmed();
        if (why.isEmpty())
            why = QStringLiteral("Unknown error");
        if (m_engine.m_host)
            m_engine.m_host->ShowError(
                QStringLiteral("New folder was not created due following error:\n\"%1\".").arg(why),
                QStringLiteral("Velunor Desktop Error!"));
        return true;
    }
    // Sent before the wait below, which can succeed only after the view has taken in the new
    // folder.
    notifyChange(shcne::MKDIR, listFromPath(made).data());
    if (view) {
        // The list is sorted: wait until it shows the name and select that.
        const IdList rel = makeFsItem(
            ItemKind::Folder, name.startsWith(QLatin1Char('.')) ? DotNameFlag : 0, QFile::encodeName(name));
        const u32 how = svsi::SELECT | svsi::DESELECTOTHERS | svsi::FOCUSED | svsi::ENSUREVISIBLE;
        // Events are handled during the wait, so the view can update itself, and it has to stay
        // alive for that time. A timeout is not reported: the folder exists, it is merely not
        // selected.
        pf::waitPumping([&] { return view->SelectItem(rel.data(), how) == S_OK; }, 10000);
    }
    return true;
}
