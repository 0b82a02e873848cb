#include "desktop/browser/ui/FolderPanelView.h"
#include "platform/core/ByteSize.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ShellMenuHost.h"
#include "desktop/browser/ui/BrowserStatusBar.h"
#include "desktop/browser/ui/BrowserTreeWnd.h"
#include "desktop/browser/ui/FolderPanelCommands.h"
#include "desktop/browser/ui/FolderPanelLocation.h"
#include "desktop/browser/ui/FolderPanelNotices.h"
#include "desktop/browser/ui/FolderPanelSite.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/browser/ui/WndPageCtrl.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/looks/BuiltInPictures.h"
#include "desktop/manager/PaneDrag.h"
#include "desktop/panels/PanelCommandHost.h"
#include "desktop/panels/PanelOwner.h"
#include "desktop/panels/PanelPreview.h"
#include "desktop/panels/PanelViewCommands.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/search/FilterBar.h"
#include "interfaces/ILinkFolder.h"
#include "links/core/ILinkView.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/image/ImageList.h"
#include "platform/shell/ICommDlgBrowser.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"
#include "platform/shell/StatusWindow.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/shell/views/FolderView.h"
#include "platform/shell/views/IListViewAccess.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Browser.h"
#include "strings/VrDesktop.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>

using namespace pf;
using namespace pf::shell;

// The host the shell view talks to. It outlives the view it serves when the
// shell view keeps a reference; it answers nothing once the view is gone.
class CFolderViewHost final : public IShellBrowser,
                              public ICommDlgBrowser,
                              public IHostBrowser,
                              public RefCounted
{
public:
    explicit CFolderViewHost(CFolderPanelView *view)
        : RefCounted(1)
        , m_view(view)
    {
    }
    void detach() { m_view = nullptr; }

    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(static_cast<IShellBrowser *>(this), iid, out,
            { interfaceEntry<IShellBrowser>(IID_IShellBrowser, this),
                interfaceEntry<ICommDlgBrowser>(IID_ICommDlgBrowser, this),
                interfaceEntry<IHostBrowser>(IID_IHostBrowser, this),
                interfaceEntry<IHostBrowser>(IID_IHostBrowser2, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult GetWindow(QWidget **window) override
    {
        if (!window)
            return E_INVALIDARG;
        *window = m_view ? reinterpret_cast<QWidget *>(m_view->listFrame()) : nullptr;
        return S_OK;
    }
    // The shell view's menus merge into the desktop's menus through the
    // program's host.
    HResult InsertMenusSB(pf::ui::Menu *shared, int widths[6]) override
    {
        const ShellMenuHost &host = ShellMenuHost::instance();
        return m_view && host.insertMenus ? host.insertMenus(shared, widths) : E_NOTIMPL;
    }
    HResult SetMenuSB(pf::ui::Menu *shared, QWidget *window) override
    {
        const ShellMenuHost &host = ShellMenuHost::instance();
        if (!host.setMenu)
            return E_NOTIMPL;
        // The view lives while its menus are merged: it takes them away
        // before it goes.
        IViewCommands *commands = nullptr;
        if (IShellView *view = m_view && shared ? m_view->shellView() : nullptr) {
            commands = pf::queryInterface<IViewCommands>(view, IID_IViewCommands).get();
        }
        return host.setMenu(shared, window, commands);
    }
    HResult RemoveMenusSB(pf::ui::Menu *shared) override
    {
        const ShellMenuHost &host = ShellMenuHost::instance();
        return host.removeMenus ? host.removeMenus(shared) : E_NOTIMPL;
    }
    HResult SetStatusTextSB(const QString &) override { return E_NOTIMPL; }
    HResult BrowseObject(const u8 *list, u32 flags) override
    {
        if (!m_view)
            return E_FAIL;
        ++m_view->m_inViewCall;
        CFolderPanelView *view = m_view;
        const HResult r = view->BrowseObject(list, flags);
        --view->m_inViewCall;
        return r;
    }
    HResult GetViewStateStream(bool write, pf::IStream **out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return m_view ? m_view->OpenViewStateStream(write, out) : E_FAIL;
    }
    IBrowserStatusBar *statusBar() override;
    HResult QueryActiveShellView(IShellView **out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = m_view ? m_view->shellView() : nullptr;
        if (!*out)
            return E_FAIL;
        (*out)->AddRef();
        return S_OK;
    }
    HResult OnViewWindowActive(IShellView *) override { return S_OK; }

    // ICommDlgBrowser: the view's own default command runs (E_FAIL).
    HResult OnDefaultCommand(IShellView *) override { return E_FAIL; }
    // A new selection changes what Cut, Copy and the others may do.
    HResult OnStateChange(IShellView *, u32 change) override
    {
        if (change == cdbosc::SELCHANGE && m_view && m_view->panel())
            m_view->panel()->viewCommands().invalidate();
        return S_OK;
    }
    HResult IncludeObject(IShellView *, const u8 *item) override
    {
        return !m_view || m_view->IncludeItem(item) ? S_OK : S_FALSE;
    }

    // IHostBrowser, for the views of links folder pages: the engine's
    // answers, the view's own services, and new windows through the panel.
    HResult ItemChanged(u8 *list, u32 mode) override
    {
        if (!engine()) {
            shellFree(list);
            return E_FAIL;
        }
        return engine()->hostBrowser().ItemChanged(list, mode);
    }
    HResult OnChangeNotify(u32 event, const u8 *list1, const u8 *list2) override
    {
        return engine() ? engine()->hostBrowser().OnChangeNotify(event, list1, list2) : E_FAIL;
    }
    // A hosted links view switched between its list and its page.
    HResult Reserved() override
    {
        if (!m_view)
            return E_FAIL;
        m_view->OnViewPreviewChanged();
        return S_OK;
    }
    HResult GetStoreIcon(
        QWidget *window, void **largeList, void **smallList, Guid *iconId, i32 *index, bool choose) override
    {
        return engine()
            ? engine()->hostBrowser().GetStoreIcon(window, largeList, smallList, iconId, index, choose)
            : E_FAIL;
    }
    HResult GetPreviewer(QWidget *window, IUnknown **previewer) override
    {
        // The previewer reports to the view.
        if (engine())
            return engine()->hostBrowser().GetSitedPreviewer(
                window, m_view ? m_view->previewerSite() : nullptr, previewer);
        if (previewer)
            *previewer = nullptr;
        return E_FAIL;
    }
    HResult RegisterPreviewer(IUnknown *previewer) override
    {
        return engine() ? engine()->hostBrowser().RegisterPreviewer(previewer) : E_FAIL;
    }
    HResult GetLocationText(char *buffer, u32 size) override
    {
        return engine() ? engine()->hostBrowser().GetLocationText(buffer, size) : E_FAIL;
    }
    HResult IsLocalInstall() override
    {
        return engine() ? engine()->hostBrowser().IsLocalInstall() : HResult(1);
    }
    HResult QueryService(const Guid &iid, void **out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        return m_view ? m_view->QueryService(iid, out) : E_NOINTERFACE;
    }
    HResult ShowFolderDropDown(const u8 *root, const u8 *select, QWidget *window, const QRectLike &rect,
        int height, u32 flags, IdList *out) override
    {
        return engine()
            ? engine()->hostBrowser().ShowFolderDropDown(root, select, window, rect, height, flags, out)
            : E_FAIL;
    }
    // A links view wants a new window: the panel opens it as a page.
    HResult ForwardToFirstPanel(i64 value1, i64 value2) override
    {
        CZR_Panel *owner = m_view ? m_view->panel() : nullptr;
        if (!owner)
            return E_FAIL;
        return HResult(owner->preview().ForwardNewWindow(
            reinterpret_cast<IUnknown **>(value1), reinterpret_cast<u32 *>(value2)));
    }
    HResult ForwardToActivePanel(i64, i64 value2, i64 value3) override
    {
        CZR_Panel *owner = m_view ? m_view->panel() : nullptr;
        if (!owner)
            return E_FAIL;
        return owner->preview().ForwardNewWindow(
                   reinterpret_cast<IUnknown **>(value2), reinterpret_cast<u32 *>(value3))
                == 0
            ? S_OK
            : E_FAIL;
    }
    HResult QueueChangeDispatch(const u8 *list, u32 flags) override
    {
        return engine() ? engine()->hostBrowser().QueueChangeDispatch(list, flags) : E_FAIL;
    }
    HResult HasSection(const QString &category, const QString &guidText) override
    {
        return engine() ? engine()->hostBrowser().HasSection(category, guidText) : E_FAIL;
    }

private:
    CShellBrowserEngine *engine() const { return m_view ? m_view->m_engine : nullptr; }
    CFolderPanelView *m_view;
};

IBrowserStatusBar *CFolderViewHost::statusBar()
{
    if (!m_view || !m_view->listFrame())
        return nullptr;
    CWndBrowserFrame *frame = m_view->listFrame();
    if (!frame->statusBar())
        frame->ResetStatusBar();
    return frame->statusBar();
}

IHostBrowser *CFolderPanelView::hostBrowser() const
{
    return m_host.get();
}

CFolderPanelView::CFolderPanelView(CZR_Panel *panel, CShellBrowserEngine *engine, u32 flags)
    : CZR_PanelView(panel)
    , m_notices(std::make_unique<CFolderPanelNotices>(*this))
    , m_commands(std::make_unique<CFolderPanelCommands>(*this))
    , m_previewers(std::make_unique<CFolderPanelPreviewers>(*this))
    , m_locationItem(std::make_unique<CFolderPanelLocation>(*this))
    , m_engine(engine)
    , m_flags(flags)
{
    if (auto *app = dynamic_cast<CZR_PanelApp *>(panel); app && engine)
        app->setArchiveExtensions(engine->archives().archiveExtensions());
    if (m_engine)
        m_engine->listViews().AddListView(this);
}

CFolderPanelView::~CFolderPanelView()
{
    // The filter bar goes back before the list frame goes.
    if (CZR_Panel *owner = panel())
        owner->OnViewClosing(this);
    ContentWindowsClosing();
    m_previewers->detachPreviewerSite();
    if (m_listening && m_engine)
        m_engine->dispatch().RemoveChangeListener(this);
    if (m_engine)
        m_engine->listViews().RemoveListView(this);
}

bool CFolderPanelView::GetPaneItem(int pane, IdList *item, dnd::IDataObject **data)
{
    *data = nullptr;
    *item = {};
    if (!m_engine)
        return false;
    if (pane == TreePaneId) {
        // A node's menu applies to that node, which a right click leaves unselected.
        quintptr node = 0;
        CCtrlBrowserTree *tree = m_commands->commandTarget(&node);
        if (!m_commandNode) {
            tree = frontFolderTree();
            node = tree ? tree->GetCaret() : 0;
        }
        const HTREEITEM shown = tree && node ? tree->GetItemData(node) : 0;
        const u8 *list = shown ? m_engine->GetItemPidl(shown) : nullptr;
        if (!list)
            return false;
        *item = IdList::copyOf(list);
        *data = m_engine->views().GetItemDataObject(shown, nullptr);
        return true;
    }
    IListViewAccess *access = m_hook ? m_hook->access() : nullptr;
    const u8 *folder = m_listItem ? m_engine->GetItemPidl(m_listItem) : nullptr;
    if (pane != ListPaneId || !access || !m_folder || !folder)
        return false;
    int row = access->nextItem(-1, lvni::FOCUSED | lvni::SELECTED);
    if (row < 0)
        row = access->nextItem(-1, lvni::SELECTED);
    const u8 *relative = row >= 0 ? access->itemId(row) : nullptr;
    if (!relative)
        return false;
    *item = IdList::copyOf(folder).concat(IdList::copyFirst(relative, 1));
    void *raw = nullptr;
    if (succeeded(m_folder->GetUIObjectOf(access->listWidget(), 1, &relative, dnd::IID_IDataObject, &raw)))
        *data = static_cast<dnd::IDataObject *>(raw);
    return true;
}

CZR_PanelView *CFolderPanelView::CreateChildView(CZR_Panel *owner, QWidget *parent)
{
    if (!m_tree || !m_engine) {
        if (m_childView)
            m_childView->AddRef();
        return m_childView;
    }
    auto *child = new CZR_TreeView(owner, m_engine, this, 0);
    pf::ComPtr<CZR_TreeView> made = pf::ComPtr<CZR_TreeView>::adopt(child);
    m_childView = child;
    const IdList root = sectionRoot();
    if (!child->SetFolder(root.isNull() ? nullptr : root.data())
        || !child->Create(parent, 1, false, true, false) || !child->CopyNodesFrom(m_tree)) {
        child->Detach();
        return nullptr;
    }
    return made.detach();
}

void CFolderPanelView::MirrorSelect(HTREEITEM item)
{
    if (!m_tree || !item)
        return;
    const quintptr node = m_tree->FindItemByData(quintptr(item), 0);
    if (node && node != m_tree->GetCaret()) {
        m_tree->SelectItem(node);
        UpdateList(0, 0, SectionTree);
    }
}

void CFolderPanelView::MirrorGone(CZR_TreeView *child)
{
    if (m_childView == child)
        m_childView = nullptr;
}

QWidget *CFolderPanelView::engineListWindow() const
{
    return m_hook ? m_hook->listWindow() : nullptr;
}

namespace {
// The folders whose lists wrap their drop target, kept once for the program.
CShellFolderHook &folderHook()
{
    static CShellFolderHook hook;
    return hook;
}
} // namespace

void CFolderPanelView::DropListDrops()
{
    if (!m_listDrops)
        return;
    if (m_hook)
        m_hook->SetDropTarget(nullptr);
    // Gone at once, or, when a drop is on the stack (the view can change
    // inside it), once that drop has returned: never after the engine.
    m_listDrops = {};
}

void CFolderPanelView::InstallListDrops()
{
    DropListDrops();
    IListViewAccess *access = m_hook ? m_hook->access() : nullptr;
    if (!access || !m_engine || !m_folder)
        return;
    QString path;
    if (!m_engine->names().GetItemName(m_listItem, pf::shell::shgdn::FORPARSING, &path))
        path.clear();
    path.truncate(2048);
    // Folders of the disk are hooked; others keep their own target inside.
    if (path.startsWith(QLatin1Char('/')) && folderHook().Hook(m_folder.get(), path))
        m_hookedFolder = m_folder.get();
    m_listDrops
        = ComPtr<CFolderListDrops>::adopt(new CFolderListDrops(m_engine, access, m_folder.get(), path));
    m_hook->SetDropTarget(m_listDrops->target());
}

namespace {

// The tree pane page picture of a tree kind, where the screen has more
// than 16 bits a pixel (none otherwise).
QIcon treePageIcon(int kind)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() <= 16 || kind < browsertree::Section || kind > browsertree::Cabinets)
        return {};
    using pf::image::ImageList;
    ImageList pictures(16, 16, ImageList::color24 | ImageList::mask, 0, 1);
    pictures.addMasked(BuiltInPictures::Bitmap(BuiltInPictures::treePanesId), 0x00FF00FF);
    return QIcon(QPixmap::fromImage(pictures.icon(kind - browsertree::Section)));
}

} // namespace

void CFolderPanelView::AttachSharedTrees(CCtrlBrowserTree *bookmark, CCtrlBrowserTree *desktop,
    CCtrlBrowserTree *history, CCtrlBrowserTree *favorites, CCtrlBrowserTree *cabinets, int kind)
{
    if (!m_treePane)
        return;
    struct Shared
    {
        CCtrlBrowserTree *tree;
        int kind;
        int caption;
    };
    const Shared order[] = { { desktop, browsertree::Desktop, IDS_DESKTOP_TREE },
        { bookmark, browsertree::Bookmarks, IDS_BOOKMARK_TREE },
        { history, browsertree::History, IDS_HISTORY_TREE },
        { favorites, browsertree::Favorites, IDS_FAVORITES_TREE },
        { cabinets, browsertree::Cabinets, IDS_CABINETS_TREE } };
    for (const Shared &t : order) {
        QPointer<CCtrlBrowserTree> &slot = m_shared[t.kind - browsertree::Desktop];
        if (!t.tree || slot)
            continue;
        slot = t.tree;
        // The cabinets tree shows desktop objects: its menus stay the panel's.
        if (t.kind != browsertree::Cabinets)
            t.tree->SetOwner(this);
        const int page = m_treePane->AddPage(loadString(t.caption), t.tree, quintptr(t.kind));
        m_treePane->SetPageIcon(page, treePageIcon(t.kind));
        m_remembered[t.kind - 1] = t.tree->GetCaret();
        // The folder trees take drops as the section tree does; the cabinets tree holds no folders.
        if (t.kind != browsertree::Cabinets && m_engine) {
            auto drops = pf::ComPtr<CFolderTreeDrops>(new CFolderTreeDrops(t.tree, m_engine));
            drops->setOptions(treeDropOptions());
            if (drops->Register())
                m_sharedDrops[t.kind - browsertree::Desktop] = drops;
        }
    }
    if (kind >= browsertree::Desktop && kind <= browsertree::Cabinets)
        if (CCtrlBrowserTree *front = m_shared[kind - browsertree::Desktop]) {
            // Its own selection stands: brought to the front without being synchronised.
            m_treeKind = kind;
            m_treePane->SelectPageOfWindow(front);
        }
}

void CFolderPanelView::DetachSharedTrees()
{
    for (pf::ComPtr<CFolderTreeDrops> &drops : m_sharedDrops) {
        if (drops)
            drops->Revoke();
        drops = {};
    }
    if (m_listKind != browsertree::Section) {
        // The list's node goes with its tree; the folder stays shown.
        m_listNode = 0;
        m_listKind = browsertree::Section;
    }
    for (int k = browsertree::Desktop; k <= browsertree::Cabinets; ++k)
        m_remembered[k - 1] = 0;
    for (QPointer<CCtrlBrowserTree> &slot : m_shared) {
        if (slot && slot->owner() == this)
            slot->SetOwner(nullptr);
        if (slot && m_treePane)
            m_treePane->RemovePageOfWindow(slot);
        // The trees are the panel's: they must outlive this view's tree pane.
        if (slot) {
            slot->hide();
            slot->setParent(nullptr);
        }
        slot = nullptr;
    }
}

CFolderTreeDrops::Options CFolderPanelView::treeDropOptions() const
{
    // The Desktop Manager's drag-over settings, as they stand when a drag comes in.
    CFolderTreeDrops::Options options;
    // The panel outlives its views and their drop targets.
    CZR_Panel *panel = this->panel();
    options.settings = [panel](int &delay, int &flags) {
        if (!panel || !panel->owner())
            return;
        const IPanelOwner::DragOverSettings s = panel->owner()->dragOverSettings();
        delay = s.treeDelayMs;
        flags = s.expandFlags;
    };
    return options;
}

CFolderPanelView::TreeTabSettings &CFolderPanelView::treeTabSettings()
{
    // Deferred: ListFollowsTreeTabs and SyncTreesOnTabSwitch kept with the desktop settings, whose
    // record (a byte and the base record) has no place for them yet (the desktop settings' stored switches).
    static TreeTabSettings settings;
    return settings;
}

int CFolderPanelView::treeKindOfPage(int index) const
{
    QWidget *page = m_treePane ? m_treePane->GetPageWindow(index) : nullptr;
    return page ? kindOfTree(page) : 0;
}

int CFolderPanelView::kindOfTree(const QWidget *tree) const
{
    for (int k = 0; k < 5; ++k)
        if (tree && m_shared[k] == tree)
            return k + browsertree::Desktop;
    return browsertree::Section;
}

void CFolderPanelView::OnTreeTabChanging(int index)
{
    const int kind = treeKindOfPage(index);
    if (!kind || kind == m_treeKind || m_treeKind != browsertree::Section || !m_tree || !m_engine)
        return;
    CZR_Link *link = section() ? section()->link() : nullptr;
    if (!treeTabSettings().syncTreesOnTabSwitch || m_noTabSync || !link
        || (link->resolvedKind() & LinkKind::LinkLibraryMask))
        return;
    if (kind != browsertree::Desktop && kind != browsertree::Bookmarks)
        return;
    CCtrlBrowserTree *target = m_shared[kind - browsertree::Desktop];
    const quintptr node = m_tree->GetCaret();
    HTREEITEM item = node ? m_tree->GetItemData(node) : 0;
    if (!target || !item)
        return;
    // A file's row: its folder is the one to show.
    if (!(m_engine->GetItemAttributes(item) & sfgao::FOLDER))
        if (const quintptr parent = m_tree->GetParentItem(node))
            item = m_tree->GetItemData(parent);
    const pf::u8 *list = m_engine->GetItemPidl(item);
    if (!list)
        return;
    if (kind == browsertree::Bookmarks && !m_engine->itemTests().IsUnderLinksRoot(list))
        return;
    const quintptr theirs = target->GetCaret();
    if (theirs && target->GetItemData(theirs) == item)
        return;
    target->IgnoreNextSelection();
    if (const quintptr root = target->GetRootItem()) {
        target->CollapseBranch(root, true);
        target->Expand(root, tve::EXPAND);
    }
    // The list follows the tree coming to the front: the folder shown stays, now as that tree's node.
    const IdList path = IdList::copyOf(list);
    SelectPathInTree(
        path.data(), kind == browsertree::Desktop ? InDesktopTree : InBookmarkTree, m_listKind, false);
}

void CFolderPanelView::OnTreeTabChanged(int index)
{
    const int kind = treeKindOfPage(index);
    if (!kind || kind == m_treeKind)
        return;
    m_treeKind = kind;
    if (!treeTabSettings().listFollowsTreeTabs || kind > browsertree::Bookmarks)
        return;
    // The list shows the folder chosen in the tree now in front.
    m_listNode = 0;
    RequestListUpdate(0, 0, CurrentTree);
}

CCtrlBrowserTree *CFolderPanelView::GetTree(int kind) const
{
    if (kind >= browsertree::Desktop && kind <= browsertree::Cabinets)
        return m_shared[kind - browsertree::Desktop];
    return m_tree;
}

CCtrlBrowserTree *CFolderPanelView::GetPaneTree(int pane) const
{
    return GetTree(pane == ListPaneId ? m_listKind : m_treeKind);
}

CCtrlBrowserTree *CFolderPanelView::frontFolderTree() const
{
    return m_treeKind == browsertree::Cabinets ? nullptr : GetTree(m_treeKind);
}

void CFolderPanelView::SelectTreeKind(int kind)
{
    if (kind == m_treeKind)
        return;
    // The page's tab callbacks note the kind once it is in front.
    const bool known
        = kind == browsertree::Section || (kind >= browsertree::Desktop && kind <= browsertree::Cabinets);
    CCtrlBrowserTree *tree = known ? GetTree(kind) : nullptr;
    if (m_treePane && tree)
        m_treePane->SelectPageOfWindow(tree);
    else
        m_treeKind = kind;
}

quintptr CFolderPanelView::rememberedNode(int kind) const
{
    if (kind < browsertree::Section || kind > browsertree::Cabinets)
        return 0;
    const quintptr node = m_remembered[kind - 1];
    CCtrlBrowserTree *tree = GetTree(kind);
    return tree && tree->HoldsNode(node) ? node : 0;
}

CCtrlBrowserTree *CFolderPanelView::listTree(quintptr *node) const
{
    CCtrlBrowserTree *tree = GetTree(m_listKind);
    *node = tree && m_listNode && (m_listKind == browsertree::Section || tree->HoldsNode(m_listNode))
        ? m_listNode
        : 0;
    return tree;
}

int CFolderPanelView::currentTreeKind() const
{
    return kindOfTree(m_treePane ? m_treePane->GetPageWindow(-1) : nullptr);
}

CWnd_PageCtrl *CFolderPanelView::treePane() const
{
    return m_treePane;
}

CWndBrowserFrame *CFolderPanelView::listFrame() const
{
    return m_listFrame;
}

pf::u32 CFolderPanelView::ShownLinkKind()
{
    CZR_Link *link = section() ? section()->link() : nullptr;
    return link ? link->resolvedKind() : 0;
}

bool CFolderPanelView::ShowsFolder(CZRO_Section *section)
{
    CZR_Link *link = section ? section->link() : nullptr;
    // A web address shows its page in the list, on the engine's web item.
    return link && ((link->resolvedKind() & LinkKind::FolderLikeMask) || link->kind() == LinkKind::Web);
}

IdList CFolderPanelView::sectionRoot() const
{
    CZR_Link *link = section() ? section()->link() : nullptr;
    if (!link)
        return {};
    if (link->kind() == LinkKind::Web)
        return m_engine ? m_engine->options().GetSpecialFolderPidl(csidl::INTERNET) : IdList();
    return link->GetItemIdList(false, true);
}

bool CFolderPanelView::AttachSection(CZRO_Section *section)
{
    if (!CZR_PanelView::AttachSection(section))
        return false;
    if (m_engine && !m_listening)
        m_listening = m_engine->dispatch().AddChangeListener(this);
    return m_listening;
}

void CFolderPanelView::Close()
{
    CZR_PanelView::Close();
    if (m_listening && m_engine)
        m_engine->dispatch().RemoveChangeListener(this);
    m_listening = false;
}

void CFolderPanelView::Activate(bool active, int pane)
{
    CZR_PanelView::Activate(active, pane);
    if (active && m_filterPending)
        ApplyFilter(true);
    if (active && m_treePane)
        if (auto *app = dynamic_cast<CZR_PanelApp *>(panel()))
            app->LendTrees(this, 0);
    m_activePane = active ? pane : 0;
    // The preview pane's previewer writes the status bar while that pane is
    // the active one.
    if (active && pane != CZR_Panel::PreviewPane)
        AttachStatusBar();
    else
        DetachStatusBar();
    // Another page in front keeps the folder page's shell view from taking
    // the focus and menus; leaving always takes them back.
    if (m_view && (!active || currentPage() == 0))
        m_view->UIActivate(active ? (pane == ListPaneId ? 2u : 1u) : 0u);
}

pf::ComPtr<IPreviewer> CFolderPanelView::HostedPreviewer(bool *playing) const
{
    if (playing)
        *playing = false;
    if (auto holder = m_view.queryInterface<IPreviewerHolder>(IID_IPreviewerHolder)) {
        IPreviewer *previewer = nullptr;
        if (pf::succeeded(holder->GetPreviewer(&previewer)) && previewer)
            return pf::ComPtr<IPreviewer>::adopt(previewer);
        return {};
    }
    ILinkView *links = HostedLinkView();
    pf::IUnknown *object = links ? links->GetPreviewer() : nullptr;
    if (!object)
        return {};
    if (playing)
        *playing = links->GetViewState(linkview::webModeShown) == 1;
    void *p = nullptr;
    if (pf::failed(object->QueryInterface(IID_IPreviewer, &p)))
        return {};
    return pf::ComPtr<IPreviewer>::adopt(static_cast<IPreviewer *>(p));
}

void CFolderPanelView::UpdatePlayModeFlag()
{
    ILinkView *links = HostedLinkView();
    if (!links)
        return;
    const bool playing = links->GetViewState(linkview::webModeShown) == 1;
    CZR_Panel *owner = panel();
    if (playing != m_linksPlaying && owner && owner->owner()) {
        // The address bar and the bars' Web Mode state follow.
        owner->owner()->panelCaptionsChanged(owner);
    }
    m_linksPlaying = playing;
    // The page's previewer takes the status bar, or gives it back.
    if (m_activePane != 0 && m_activePane != CZR_Panel::PreviewPane)
        AttachStatusBar();
}

void CFolderPanelView::AttachStatusBar()
{
    CZR_Panel *owner = panel();
    CBrowserStatusBar *bar = m_listFrame ? m_listFrame->statusBar() : nullptr;
    int width = 0;
    IBrowserStatusBar *window = owner && owner->owner() ? owner->owner()->statusWindow(&width) : nullptr;
    if (!bar || !window)
        return;
    // A page previewer writes through the list pane's bar (AttachStatusWindow).
    const int page = currentPage();
    const bool pagePreviewer = page > 0 && page < GetPageCount() && pages()[size_t(page)]->link.previewer();
    if (!pagePreviewer) {
        // The previewer of a preview view, or of a links view in play mode,
        // writes the main window's status window itself.
        bool playing = false;
        pf::ComPtr<IPreviewer> previewer = HostedPreviewer(&playing);
        const bool links = previewer && !m_view.queryInterface<IPreviewerHolder>(IID_IPreviewerHolder);
        IPanelCommandHost *host = owner->owner()->commandHost();
        QWidget *status = host ? host->previewerStatusWindow() : nullptr;
        if (previewer && (!links || playing) && status && pf::shell::statusWindowSink(status) == window) {
            if (bar->mirror())
                bar->setMirror(nullptr, 0);
            if (m_statusPreviewer && m_statusPreviewer != previewer)
                previewer_ops::AttachStatusBar(m_statusPreviewer.get(), nullptr);
            m_statusPreviewer = previewer;
            previewer_ops::AttachStatusBar(previewer.get(), status);
            return;
        }
        if (previewer && links)
            previewer_ops::AttachStatusBar(previewer.get(), nullptr);
    }
    if (m_statusPreviewer) {
        previewer_ops::AttachStatusBar(m_statusPreviewer.get(), nullptr);
        m_statusPreviewer.reset();
    }
    if (bar->mirror() != window)
        bar->setMirror(window, width);
}

void CFolderPanelView::RefitStatusBar()
{
    CZR_Panel *owner = panel();
    CBrowserStatusBar *bar = m_listFrame ? m_listFrame->statusBar() : nullptr;
    int width = 0;
    IBrowserStatusBar *window = owner && owner->owner() ? owner->owner()->statusWindow(&width) : nullptr;
    if (bar && window && bar->mirror() == window)
        bar->refit(width);
}

void CFolderPanelView::DetachStatusBar()
{
    CZR_Panel *owner = panel();
    int width = 0;
    IBrowserStatusBar *window = owner && owner->owner() ? owner->owner()->statusWindow(&width) : nullptr;
    CBrowserStatusBar *bar = m_listFrame ? m_listFrame->statusBar() : nullptr;
    IBrowserStatusBar *mirrored = bar ? bar->mirror() : nullptr;
    const bool held = m_statusPreviewer || mirrored;
    if (m_statusPreviewer) {
        previewer_ops::AttachStatusBar(m_statusPreviewer.get(), nullptr);
        m_statusPreviewer.reset();
    }
    if (mirrored)
        bar->setMirror(nullptr, 0);
    // Only a window that still exists is emptied.
    if (held && window && (!mirrored || mirrored == window)) {
        // One empty part: the folder's free space must not stay for the next view.
        window->setSimple(false);
        window->setParts({ -1 });
        window->setText(0, QString());
    }
}

QString CFolderPanelView::folderPath() const
{
    const u8 *list = m_engine && m_listItem ? m_engine->GetItemPidl(m_listItem) : nullptr;
    const auto path = list ? pathOfList(list) : std::nullopt;
    return path ? QFile::decodeName(*path) : QString();
}

QString CFolderPanelView::GetLocationText() const
{
    const QString path = folderPath();
    if (!path.isEmpty())
        return path;
    // A page shown in the list (a preview view, a playing links view): its
    // address.
    bool playing = false;
    if (HostedPreviewer(&playing) && (playing || HoldsWebPage())) {
        QString text;
        QVariant icon;
        const int kind = GetCurrentItemInfo(&text, &icon);
        if ((kind == 2 || kind == 3) && !text.isEmpty())
            return text;
    }
    // A folder outside the file system goes by its name ("Desktop").
    QString name;
    if (m_engine && m_listItem && m_engine->names().GetItemName(m_listItem, pf::shell::shgdn::NORMAL, &name)
        && !name.isEmpty())
        return name;
    return CZR_PanelView::GetLocationText();
}

void CFolderPanelView::OnLinkChanged(bool reload)
{
    CZR_PanelView::OnLinkChanged(reload);
    if (!m_tree || !section() || !section()->link())
        return;
    // Without a reload the tree stays unless the link leads elsewhere now.
    if (!reload) {
        const quintptr rootNode = m_tree->GetRootItem();
        const pf::u8 *shown
            = rootNode && m_engine ? m_engine->GetItemPidl(m_tree->GetItemData(rootNode)) : nullptr;
        if (shown && section()->link()->HasItemIdList(shown))
            return;
    }
    // The section points elsewhere now: its tree starts again.
    ReleaseShellView(false);
    m_listItem = 0;
    m_listNode = 0;
    m_tree->DeleteAllItems();
    const IdList root = sectionRoot();
    if (!root.isNull() && m_engine->views().AddBrowserRoot(m_tree, root.data()))
        m_tree->SelectItem(m_tree->GetRootItem());
    UpdateList(1, 0, SectionTree);
}

SectionViewWindows CFolderPanelView::MakeContentWindows()
{
    if (!m_engine || !section() || !section()->link())
        return {};
    auto *pages = new CWnd_PageCtrl;
    pages->Create(nullptr, TreePaneId, 0);
    pages->SetCallback(
        [this](quintptr, int code, qintptr a, qintptr b, qintptr) {
            if (code == CWnd_PageCtrl::Changing)
                OnTreeTabChanging(int(b));
            else if (code == CWnd_PageCtrl::Changed)
                OnTreeTabChanged(int(a));
            return 1;
        },
        0);
    auto *tree = new CCtrlBrowserTree(this, m_engine, browsertree::Section, m_flags);
    pages->SetPage(0, loadString(IDS_SECTION_TREE), tree);
    pages->SetPageIcon(0, treePageIcon(browsertree::Section));
    auto *frame = new CWndBrowserFrame;
    frame->Create(nullptr, ListPaneId, ListPaneId);
    frame->ResetStatusBar();
    // The folder's own texts get the free space; a page's previewer writes
    // its own.
    frame->statusBar()->setPartOneHandler([this] {
        if (currentPage() <= 0)
            UpdateFreeSpaceText();
    });
    // The main window grew or shrank with the pane: the mirrored parts are
    // fitted to its status bar again once the window's layout is done.
    frame->setResizedHandler([this, frame] { QTimer::singleShot(0, frame, [this] { RefitStatusBar(); }); });
    m_treePane = pages;
    m_tree = tree;
    m_listFrame = frame;
    m_host = pf::ComPtr<CFolderViewHost>::adopt(new CFolderViewHost(this));
    m_hook = std::make_unique<CShellListHook>(this);
    m_treeDrops = pf::ComPtr<CFolderTreeDrops>(new CFolderTreeDrops(tree, m_engine));
    m_treeDrops->setOptions(treeDropOptions());
    m_treeDrops->Register();
    installKeys();
    const IdList root = sectionRoot();
    if (!root.isNull() && m_engine->views().AddBrowserRoot(tree, root.data()))
        tree->SelectItem(tree->GetRootItem());
    // Shown as soon as the panel places the windows; the current view shows the panel's trees too.
    QTimer::singleShot(0, frame, [this] {
        UpdateList(1, 0, SectionTree);
        if (auto *app = dynamic_cast<CZR_PanelApp *>(panel()); app && app->activeView() == this)
            app->LendTrees(this, 0);
    });
    // Page 0 is the shell view's host; the other pages stand beside it.
    return { pages, frame, frame->hostChild() };
}

void CFolderPanelView::ContentWindowsClosing()
{
    DetachStatusBar();
    if (m_listFrame && m_listFrame->statusBar())
        m_listFrame->statusBar()->setPartOneHandler({});
    // The panel's trees are the panel's: they leave before the tree pane goes.
    if (auto *app = dynamic_cast<CZR_PanelApp *>(panel()))
        app->TreesViewGoing(this);
    DetachSharedTrees();
    // A mirroring tree has nothing left to mirror.
    if (CZR_TreeView *child = m_childView) {
        m_childView = nullptr;
        child->Detach();
    }
    ReleaseShellView(true);
    m_previewers->detachPreviewerSite();
    m_hook.reset();
    if (m_treeDrops) {
        m_treeDrops->Revoke();
        m_treeDrops = {};
    }
    if (m_host) {
        m_host->detach();
        m_host = nullptr;
    }
    if (m_tree)
        m_tree->SetOwner(nullptr);
    m_listItem = 0;
    m_listNode = 0;
    m_listKind = browsertree::Section;
    m_listFollows = false;
}

void CFolderPanelView::installKeys()
{
    // Backspace goes up in both panes; an open label editor keeps it.
    for (QWidget *pane :
        { static_cast<QWidget *>(m_treePane.data()), static_cast<QWidget *>(m_listFrame.data()) }) {
        auto *up = new QShortcut(QKeySequence(Qt::Key_Backspace), pane);
        up->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(up, &QShortcut::activated, pane, [this] {
            if (!m_busy && !GoUp())
                QApplication::beep();
        });
    }
}

int CFolderPanelView::UpdateList(int force, int resync, int source)
{
    int kind = m_treeKind;
    switch (source) {
    case SectionTree:
        kind = browsertree::Section;
        break;
    case CurrentTree:
        kind = m_listFollows ? m_treeKind : int(browsertree::Section);
        break;
    case DesktopTree:
        kind = browsertree::Desktop;
        break;
    case BookmarkTree:
        kind = browsertree::Bookmarks;
        break;
    case OwnKind:
        kind = m_listFollows ? m_listKind : int(browsertree::Section);
        break;
    default:
        break;
    }
    // History and favourites open their targets only while the list follows a tree.
    if ((kind == browsertree::History || kind == browsertree::Favorites) && !m_listFollows)
        kind = browsertree::Bookmarks;
    return updateListOfKind(force, resync, kind);
}

int CFolderPanelView::updateListOfKind(int force, int resync, int kind)
{
    if (!m_engine || !m_tree || !m_listFrame)
        return 0;
    if (m_updating)
        return 1;
    m_updating = true;
    struct Guard
    {
        bool &flag;
        ~Guard() { flag = false; }
    } guard { m_updating };

    if (kind == browsertree::Cabinets)
        return 1;
    CCtrlBrowserTree *tree = GetTree(kind);
    if (!tree)
        return 0;
    // A keyboard selection still waiting keeps what the tree last showed.
    quintptr node = tree->selectionPending() ? rememberedNode(kind) : 0;
    if (!node)
        node = tree->GetCaret();
    if (kind == browsertree::Section) {
        if (!node) {
            node = m_tree->GetRootItem();
            if (!node)
                return 0;
            m_tree->SelectItem(node);
        }
        if (node == m_listNode && m_listKind == kind && m_view && !force) {
            if (resync && !listFolderOpens())
                MoveOffUnavailableFolder();
            return 1;
        }
    } else {
        if (kind == m_listKind && node == m_listNode)
            return 1;
        if (!node)
            return 0;
    }
    const HTREEITEM item = tree->GetItemData(node);
    if (!item)
        return 0;
    if (kind == browsertree::History || kind == browsertree::Favorites) {
        const QString target = m_engine->names().GetItemTargetPath(item);
        if (!target.isEmpty())
            OpenLocation(target);
        m_remembered[kind - 1] = node;
        return 1;
    }
    if (kind != browsertree::Section && item == m_listItem && m_view) {
        // The folder shown already: the node only becomes the list's.
        m_listNode = node;
        m_listKind = kind;
        m_remembered[kind - 1] = node;
        return 1;
    }
    if (m_view)
        m_view->GetCurrentInfo(&m_settings);
    m_listFrame->ResetStatusBar();
    IShellFolder *folder = nullptr;
    IShellView *view = m_view.get();
    QWidget *window = nullptr;
    // The new view reads the state of its own folder; the old one, released
    // below, saves the state of the folder it showed.
    m_stateItem = item;
    const HResult r = m_engine->views().CreateShellView(m_host.get(), m_listFrame->hostChild(), item,
        m_listFrame->GetContentRect(), LinksFolderSettings(item), &folder, &view, &window);
    m_stateItem = m_listItem;
    if (failed(r) || !view || view == m_view.get()) {
        // The list keeps what it showed; the tree goes back to it.
        if (m_listNode && m_listNode != node && m_listKind == kind
            && (kind == 1 || tree->HoldsNode(m_listNode)))
            tree->SelectItem(m_listNode);
        if (CBrowserStatusBar *bar = m_listFrame->statusBar())
            bar->setText(0, loadString(IDS_FOLDER_NOT_SHOWN));
        return 0;
    }
    ReleaseShellView(true);
    m_folder = ComPtr<IShellFolder>::adopt(folder);
    m_view = ComPtr<IShellView>::adopt(view);
    m_listItem = item;
    m_stateItem = item;
    m_listNode = node;
    m_listKind = kind;
    m_listFollows = true;
    m_remembered[kind - 1] = node;
    m_listFrame->AttachViewWindow(window);
    if (m_hook)
        m_hook->Hook(m_view.get());
    InstallListDrops();
    // Only the panel's active view takes the menus: a section's list made out
    // of sight would take the View menu's commands from the list shown.
    if (isActive())
        m_view->UIActivate(m_activePane == ListPaneId ? 2 : 1);
    // A page shown in its place (a preview view) writes the status bar now.
    if (m_activePane != 0 && m_activePane != CZR_Panel::PreviewPane)
        AttachStatusBar();
    // A web-address section's own page, at the tree's root.
    if (kind == browsertree::Section && node == m_tree->GetRootItem())
        ShowSectionPage();
    // The list pane's caption names the folder now shown; the desktop's history records it.
    if (CZR_Panel *owner = panel()) {
        owner->viewCommands().invalidate();
        if (owner->activeView() == this)
            owner->OnViewNavigated(this, true);
        else
            owner->UpdatePaneCaptions();
    }
    return 1;
}

void CFolderPanelView::ReleaseShellView(bool saveState)
{
    if (m_statusPreviewer) {
        previewer_ops::AttachStatusBar(m_statusPreviewer.get(), nullptr);
        m_statusPreviewer.reset();
    }
    if (!m_view)
        return;
    ComPtr<IShellView> view = std::move(m_view);
    if (saveState)
        view->SaveViewState();
    view->UIActivate(0);
    if (m_folder && m_engine && m_listItem)
        m_engine->itemTests().UnhookArchiveView(m_folder.get(), m_listItem);
    if (m_listFrame)
        m_listFrame->AttachViewWindow(nullptr);
    DropListDrops();
    if (m_hookedFolder) {
        folderHook().Unhook(m_hookedFolder);
        m_hookedFolder = nullptr;
    }
    if (m_hook) {
        m_hook->Unhook(false);
        if (m_inViewCall) {
            // Its own handler is on the stack: it goes once that returned.
            m_hook->DestroyLater(view.get());
            view = {};
        }
    }
    if (view)
        view->DestroyViewWindow();
    m_folder = {};
}

HResult CFolderPanelView::OpenViewStateStream(bool write, pf::IStream **out)
{
    if (!m_engine || !m_stateItem || m_engine->itemTests().IsDeletedItem(m_stateItem))
        return E_FAIL;
    QString name;
    if (!m_engine->names().GetItemName(m_stateItem, pf::shell::shgdn::FORPARSING, &name) || name.isEmpty())
        if (!m_engine->names().GetItemName(m_stateItem, pf::shell::shgdn::NORMAL, &name) || name.isEmpty())
            return E_UNEXPECTED;
    name.truncate(2048);
    CZR_Panel *owner = panel();
    if (!owner || !owner->owner())
        return E_FAIL;
    return owner->owner()->openPanelStream(owner, name, write ? 1 : 0, out);
}

bool CFolderPanelView::listFolderOpens() const
{
    const QString path = folderPath();
    if (path.isEmpty())
        return m_listItem != 0;
    // An archive shown as a folder is a file on disk: it is there while the
    // file is.
    const QFileInfo info(path);
    return info.isDir() || (m_engine && info.isFile() && m_engine->itemTests().IsArchiveFile(path, true));
}

HResult CFolderPanelView::BrowseObject(const u8 *list, u32 flags)
{
    if (flags & sbsp::PARENT) {
        // The folder view asks this when its folder went away: the view
        // moves off it once the view's handler returned. A watching engine
        // tells whether it was renamed or removed; its notice comes first.
        const int wait
            = m_engine && m_engine->watch().isWatching() ? 4 * m_engine->options().pollPeriod() + 200 : 0;
        QTimer::singleShot(wait, m_listFrame.data(), [this] {
            if (!listFolderOpens())
                MoveOffUnavailableFolder();
        });
        return E_NOTIMPL;
    }
    if (!list || !m_tree)
        return E_FAIL;
    IdList target;
    if (flags & sbsp::RELATIVE) {
        const u8 *folder = m_engine && m_listItem ? m_engine->GetItemPidl(m_listItem) : nullptr;
        if (!folder)
            return E_FAIL;
        target = IdList::copyOf(folder).concat(list);
    } else {
        target = IdList::copyOf(list);
    }
    if (target.isNull())
        return E_FAIL;
    if (listShowsLinkedFolder()) {
        constexpr HTREEITEM refused = HTREEITEM(-1), notExpanded = HTREEITEM(-16);
        const HTREEITEM found
            = m_engine->FindTreeItemBelow(m_listItem, target.data(), true, true, m_listFrame);
        if (found && found != refused && found != notExpanded
            && SelectPathOrRoot(found, InSectionTree | InKindTree | InDesktopTree, m_listKind, true, false))
            return S_OK;
    }
    return selectPathOrReadAgain(target.data(), InAnyTree, false);
}

bool CFolderPanelView::listShowsLinkedFolder() const
{
    pf::ComPtr<ILinkFolder> links;
    if (!m_engine || !m_listItem || !m_folder || failed(m_folder.queryInterface(IID_ILinkFolder, links)))
        return false;
    const u32 kind = links->GetItemKind() & 0xFFFF;
    return kind == linkfolder::kindVirtual || kind == linkfolder::kindForeign;
}

bool CFolderPanelView::SelectPathOrRoot(HTREEITEM item, int trees, int kind, bool switchTab, bool fallback)
{
    const u8 *own = m_engine && item ? m_engine->GetItemPidl(item) : nullptr;
    const IdList list = own ? IdList::copyOf(own) : IdList();
    if (!list.isNull() && succeeded(SelectPathInTree(list.data(), trees, kind, switchTab)))
        return true;
    if (!fallback)
        return false;
    // The root of the tree the path was meant for (or of the folder tree in front), shown in the list.
    int rootKind = browsertree::Section;
    if ((trees & InKindTree) && kind != browsertree::Cabinets && GetTree(kind))
        rootKind = kind;
    else if ((trees & InKindTree) && frontFolderTree())
        rootKind = m_treeKind;
    CCtrlBrowserTree *tree = GetTree(rootKind);
    if (const quintptr rootNode = tree ? tree->GetRootItem() : 0) {
        tree->SelectItem(rootNode);
        updateListOfKind(1, 1, rootKind);
    }
    return false;
}

HResult CFolderPanelView::selectPathOrReadAgain(const u8 *list, int trees, bool switchTab)
{
    HResult r = SelectPathInTree(list, trees, m_listKind, switchTab);
    if (succeeded(r))
        return r;
    // A folder the tree does not know yet (made outside the program): its
    // parent is read again, then the path is tried once more; a parent that
    // still does not show it forgets its children and reads them anew.
    const IdList parent = IdList::copyOf(list).parent();
    CCtrlBrowserTree *tree = GetPaneTree(ListPaneId);
    const qintptr parentNode = tree && !parent.isNull()
        ? m_engine->views().FindBrowserNode(tree, parent.data(), true, tvi::ROOT)
        : 0;
    if (parentNode <= 0)
        return r;
    if (const HTREEITEM parentItem = tree->GetItemData(quintptr(parentNode)))
        m_engine->refresh().RefreshTreeItem(parentItem, true);
    const int again = trees & (InSectionTree | InKindTree | InDesktopTree);
    r = SelectPathInTree(list, again, m_listKind, true);
    if (succeeded(r) || !tree->HoldsNode(quintptr(parentNode)))
        return r;
    CBrowserTreeUpkeep upkeep(m_engine, tree);
    upkeep.deleteChildren(quintptr(parentNode));
    upkeep.collapseReset(quintptr(parentNode), true);
    return SelectPathInTree(list, again, m_listKind, true);
}

HResult CFolderPanelView::SelectPathInTree(const u8 *list, int trees, int kind, bool switchTab)
{
    if (!m_tree || !m_engine || !list)
        return E_FAIL;
    if (kind < browsertree::Section || kind > browsertree::Cabinets)
        kind = browsertree::Section;
    struct Row
    {
        int bit;
        int kind;
    };
    const bool kindRow = (trees & InKindTree) && kind != browsertree::Cabinets;
    const Row rows[] = { { InKindTree, kind }, { InBookmarkTree, browsertree::Bookmarks },
        { InSectionTree, browsertree::Section }, { InDesktopTree, browsertree::Desktop } };
    for (const Row &row : rows) {
        if (!(trees & row.bit) || (row.bit == InKindTree && !kindRow)
            || (row.bit != InKindTree && kindRow && row.kind == kind))
            continue;
        CCtrlBrowserTree *tree = GetTree(row.kind);
        if (!tree || !tree->GetRootItem())
            continue;
        const qintptr found = m_engine->views().FindBrowserNode(tree, list, true, tvi::ROOT);
        if (found <= 0)
            continue;
        const quintptr node = quintptr(found);
        if (switchTab) {
            // The node is chosen below: the tree coming to the front is not set to the section tree's.
            m_noTabSync = true;
            SelectTreeKind(row.kind);
            m_noTabSync = false;
        } else if (row.kind != m_treeKind) {
            // The list follows a tree behind the one in front.
            m_listKind = row.kind;
            m_listNode = 0;
        }
        const bool already = tree->GetCaret() == node;
        // Selected and scrolled to; a selection made here tells the view nothing, so the list is asked now.
        tree->SelectItem(node);
        if (!already) {
            updateListOfKind(1, 1, row.kind);
            return S_OK;
        }
        // Only the tree of the kind asked for and the bookmark tree answer that nothing changed.
        if ((row.bit == InKindTree || row.bit == InBookmarkTree) && m_treeKind == m_listKind)
            return S_FALSE;
        m_remembered[row.kind - 1] = 0;
        updateListOfKind(0, 1, row.kind);
        return S_OK;
    }
    return E_FAIL;
}

bool CFolderPanelView::GoUp()
{
    quintptr listNode = 0;
    CCtrlBrowserTree *tree = listTree(&listNode);
    if (!tree || !listNode)
        return false;
    const quintptr parent = tree->GetParentItem(listNode);
    if (!parent)
        return false;
    // The folder left is selected in its parent's list, as file managers do.
    const HTREEITEM left = m_listItem;
    IdList child;
    if (m_engine && left)
        if (const u8 *list = m_engine->GetItemPidl(left))
            child = IdList::copyOf(list).last();
    tree->SelectItem(parent);
    UpdateList(1, 1, OwnKind);
    if (m_view && m_listItem != left && !child.isNull() && !child.isEmpty())
        m_view->SelectItem(
            child.data(), svsi::SELECT | svsi::DESELECTOTHERS | svsi::FOCUSED | svsi::ENSUREVISIBLE);
    return true;
}

void CFolderPanelView::NextViewMode()
{
    if (!m_view)
        return;
    FolderSettings fs;
    if (failed(m_view->GetCurrentInfo(&fs)))
        return;
    u32 command = 0;
    switch (fs.viewMode) {
    case 1:
        command = viewcmd::SMALL_ICONS;
        break;
    case 2:
        command = viewcmd::LIST;
        break;
    case 3:
        command = viewcmd::DETAILS;
        break;
    case 4:
    case 5:
        command = viewcmd::ICONS;
        break;
    default:
        return;
    }
    ComPtr<IViewCommands> commands;
    if (succeeded(m_view.queryInterface(IID_IViewCommands, commands)))
        commands->execCommand(command);
    RememberViewMode();
}

bool CFolderPanelView::SetViewMode(u32 mode, u32 flags)
{
    if (!m_view)
        return false;
    FolderSettings fs;
    if (failed(m_view->GetCurrentInfo(&fs)))
        return false;
    ComPtr<IViewCommands> commands;
    if (failed(m_view.queryInterface(IID_IViewCommands, commands)))
        return false;
    static const u32 modes[]
        = { viewcmd::ICONS, viewcmd::SMALL_ICONS, viewcmd::LIST, viewcmd::DETAILS, viewcmd::THUMBNAILS };
    if (mode != fs.viewMode && mode >= 1 && mode <= 5)
        commands->execCommand(modes[mode - 1]);
    if ((flags & 1) != (fs.flags & 1))
        commands->execCommand(viewcmd::AUTO_ARRANGE_ALT);
    RememberViewMode();
    return true;
}

void CFolderPanelView::RefreshHostedView()
{
    quintptr listNode = 0;
    CCtrlBrowserTree *tree = listTree(&listNode);
    if (m_view && tree && listNode && tree->GetCaret() == listNode)
        m_view->Refresh();
}

void CFolderPanelView::UpdateFreeSpaceText()
{
    CBrowserStatusBar *bar = m_listFrame ? m_listFrame->statusBar() : nullptr;
    if (!bar || bar->isSimple() || bar->parts().size() < 2 || !m_view || !m_engine || !m_listItem
        || m_engine->IsArchiveItem(m_listItem))
        return;
    const QString path = folderPath();
    if (!path.startsWith(QLatin1Char('/')))
        return;
    const QFileInfo folder(path);
    const i64 free = CEngineOptions::GetDiskFreeSpaceOfPath(folder.isRoot() ? path : folder.absolutePath());
    if (free < 0)
        return;
    bar->setText(1, loadString(IDS_DISK_FREE_SPACE, { bar->text(1), pf::formatByteSize(free) }));
}

void CFolderPanelView::RequestListUpdate(int force, int check, int source)
{
    UpdateList(force, check, source);
}

bool CFolderPanelView::OnTreeSelectionActivated(quintptr node, int, bool *)
{
    // The tree in front is the one that reports.
    CCtrlBrowserTree *tree = GetTree(m_treeKind);
    if (tree && node == tree->GetCaret() && (node != m_listNode || m_treeKind != m_listKind))
        UpdateList(0, 1, CurrentTree);
    return true;
}

void CFolderPanelView::OnPaneActivate(bool active, int pane)
{
    if (active)
        m_activePane = pane;
    else if (pane == m_activePane)
        m_activePane = 0;
}

void CFolderPanelView::ShowTreeItemMenu(quintptr node, int x, int y)
{
    // The menu comes from the tree in front, the one the node was clicked in.
    CCtrlBrowserTree *tree = frontFolderTree();
    const HTREEITEM item = tree && m_engine && tree->HoldsNode(node) ? tree->GetItemData(node) : 0;
    if (!item)
        return;
    m_commandNode = node;
    m_commandTree = tree;
    m_engine->menus().ShowItemContextMenu(this, tree, x, y, item, {});
    m_commandNode = 0;
    m_commandTree = nullptr;
}

void CFolderPanelView::AddOwnMenuItems(HTREEITEM item, ui::Menu *menu, u32 firstId, u32 lastId)
{
    // A feed's, feed container's or news query's tree offers the links library's items only.
    if (!menu || !m_tree || lastId - firstId <= 2 || m_treeKind == browsertree::Cabinets
        || (ShownLinkKind() & LinkKind::LinkLibraryMask))
        return;
    // The command's node, or from the list's menu the node of the folder the list shows.
    quintptr node = 0;
    CCtrlBrowserTree *tree = m_commands->commandTarget(&node);
    if (!item)
        node = 0;
    else if (tree && (!node || tree->GetItemData(node) != item))
        node = tree->FindItemByData(item, 0);
    // An item must have its node in that tree.
    if (item && !node)
        return;
    if (node) {
        menu->appendSeparator();
        menu->append(ui::mf::STRING, firstId + 1, loadString(IDS_TREE_REFRESH));
        menu->append(ui::mf::STRING, firstId,
            loadString(tree->IsExpanded(node) ? IDS_TREE_COLLAPSE : IDS_TREE_EXPAND));
    }
    // The panel's own items follow, also without a node.
    if (auto *app = dynamic_cast<CZR_PanelApp *>(panel()))
        app->AppendExtendedMenu(menu, firstId + 3, lastId, node != 0);
}

bool CFolderPanelView::IsViewRootItem(HTREEITEM item)
{
    quintptr node = 0;
    CCtrlBrowserTree *tree = m_commands->commandTarget(&node);
    return tree && item && tree->GetItemData(tree->GetRootItem()) == item;
}

bool CFolderPanelView::HandlesVerb(const QByteArray &verb)
{
    return verb.compare("Refresh", Qt::CaseInsensitive) == 0 || verb == "ExpandColapse"
        || CZR_PanelApp::IsExtendedMenuVerb(verb);
}

bool CFolderPanelView::RunOwnMenuItem(u32 command, u32 firstId, const QByteArray &verb)
{
    if (verb.compare("Refresh", Qt::CaseInsensitive) == 0)
        command = firstId + 1;
    else if (verb == "ExpandColapse")
        command = firstId;
    if (command >= firstId + 3 || CZR_PanelApp::IsExtendedMenuVerb(verb)) {
        auto *app = dynamic_cast<CZR_PanelApp *>(panel());
        const u32 keys = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier ? 0x4u : 0u;
        return app && app->RunExtendedCommand(command, firstId + 3, verb, keys);
    }
    // From the list's menu the entries name the node of the folder it shows.
    quintptr node = 0;
    CCtrlBrowserTree *tree = m_commands->commandTarget(&node);
    if (!tree || !node || m_treeKind == browsertree::Cabinets)
        return false;
    if (command == firstId)
        return tree->Expand(node, tve::TOGGLE);
    if (command == firstId + 1) {
        if (const HTREEITEM item = tree->GetItemData(node))
            m_engine->refresh().RefreshTreeItem(item, true);
        return true;
    }
    return false;
}

bool CFolderPanelView::StartInPlaceRename(u32 commandId)
{
    quintptr node = 0;
    CCtrlBrowserTree *tree = m_commands->commandTarget(&node);
    if (m_commandNode)
        return tree && node == m_commandNode && tree->EditLabel(node);
    ComPtr<IViewCommands> commands;
    return m_view && succeeded(m_view.queryInterface(IID_IViewCommands, commands))
        && succeeded(commands->execCommand(commandId));
}

bool CFolderPanelView::ExploreInPlace()
{
    if (m_commandNode) {
        // The node's own tree shows it; a node already selected is shown afresh.
        quintptr node = 0;
        CCtrlBrowserTree *tree = m_commands->commandTarget(&node);
        if (!tree || node != m_commandNode)
            return false;
        const int kind = kindOfTree(tree);
        if (tree->GetCaret() == node)
            m_remembered[kind - 1] = 0;
        tree->SelectItem(node);
        return updateListOfKind(1, 1, kind) != 0;
    }
    if (!m_view || !m_engine)
        return false;
    // Relative to the folder shown, as a double click goes: the selection's
    // own list is its file-system path, which the tree finds from the
    // computer's root and not below My Documents.
    if (IListViewAccess *access = m_hook ? m_hook->access() : nullptr) {
        int row = access->nextItem(-1, lvni::FOCUSED | lvni::SELECTED);
        if (row < 0)
            row = access->nextItem(-1, lvni::SELECTED);
        if (const u8 *relative = row >= 0 ? access->itemId(row) : nullptr) {
            const IdList item = IdList::copyFirst(relative, 1);
            return succeeded(BrowseObject(item.data(), sbsp::RELATIVE));
        }
    }
    const IdList selected = m_engine->views().GetSelectedItemPidl(m_listFrame, m_view.get(), false);
    return !selected.isNull() && succeeded(BrowseObject(selected.data(), sbsp::SAMEBROWSER));
}

pf::HResult CFolderPanelView::GetSelectionDataObject(pf::dnd::IDataObject **out) const
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!m_view)
        return E_FAIL;
    return m_view->GetItemObject(svgio::SELECTION, pf::dnd::IID_IDataObject, reinterpret_cast<void **>(out));
}

pf::Guid CFolderPanelView::HostedFolderClass() const
{
    Guid clsid {};
    if (const auto persist = m_folder.queryInterface<IPersistFolder>(IID_IPersistFolder))
        if (failed(persist->GetClassID(&clsid)))
            clsid = Guid {};
    return clsid;
}

bool CFolderPanelView::GetOpenFolder(QString *folder)
{
    const QString path = folderPath();
    if (!folder || path.isEmpty())
        return false;
    *folder = path;
    return true;
}

void CFolderPanelView::MarkAsCut(HTREEITEM item)
{
    CCtrlBrowserTree *tree = frontFolderTree();
    if (!tree || !item)
        return;
    if (const quintptr node = tree->FindItemByData(item, 0))
        tree->MarkCut(node);
}

bool CFolderPanelView::GetOwnMenuHelpText(u32 firstId, u32 command, QString *text)
{
    if (auto *app = dynamic_cast<CZR_PanelApp *>(panel()); app && command >= firstId + 3)
        return app->ExtendedMenuHelpText(command, firstId + 3, text);
    if (!text || command < firstId || command > firstId + 1)
        return false;
    *text = loadString(command == firstId ? IDS_TREE_EXPAND_HELP : IDS_TREE_REFRESH_HELP);
    return true;
}

void CFolderPanelView::SetBusy(int, bool busy)
{
    m_busy = busy;
}

bool CFolderPanelView::InvokeDefaultOnSelection()
{
    // Archives open here as folders; for folders the engine answers false
    // and the folder view opens them itself.
    return m_engine && m_view && m_engine->menus().InvokeSelectionDefault(this, m_view.get(), m_listFrame);
}

namespace {

// The Desktop Manager that runs drags out of the panes (null in a panel
// without one: the views drag on their own then).
IPaneDragHost *paneDragHost(CZR_Panel *panel)
{
    return panel && panel->owner() ? dynamic_cast<IPaneDragHost *>(panel->owner()) : nullptr;
}

u32 effectsOfAttributes(u32 attrs)
{
    return (attrs & sfgao::CANCOPY ? dnd::DROPEFFECT_COPY : 0u)
        | (attrs & sfgao::CANMOVE ? dnd::DROPEFFECT_MOVE : 0u)
        | (attrs & sfgao::CANLINK ? dnd::DROPEFFECT_LINK : 0u);
}

} // namespace

bool CFolderPanelView::BeginListDrag(int, const QPoint &)
{
    IPaneDragHost *host = paneDragHost(panel());
    IListViewAccess *access = m_hook ? m_hook->access() : nullptr;
    if (!host || !m_view || !access || !m_folder)
        return false;
    QList<int> rows;
    for (int r = access->nextItem(-1, lvni::SELECTED); r >= 0; r = access->nextItem(r, lvni::SELECTED))
        rows << r;
    if (rows.isEmpty())
        return true;
    dnd::IDataObject *raw = nullptr;
    if (failed(m_view->GetItemObject(svgio::SELECTION, dnd::IID_IDataObject, reinterpret_cast<void **>(&raw)))
        || !raw)
        return true;
    auto data = ComPtr<dnd::IDataObject>::adopt(raw);
    std::vector<const u8 *> ids;
    for (int r : rows)
        if (const u8 *id = access->itemId(r))
            ids.push_back(id);
    u32 attrs = sfgao::CANCOPY | sfgao::CANMOVE | sfgao::CANLINK;
    m_folder->GetAttributesOf(u32(ids.size()), ids.data(), &attrs);
    PaneDragRequest drag;
    drag.kind = CDragFeedback::ListDrag;
    drag.data = data.get();
    drag.okEffects = effectsOfAttributes(attrs);
    if (!drag.okEffects)
        drag.okEffects = dnd::DROPEFFECT_COPY;
    QWidget *list = access->listWidget();
    auto *scroll = qobject_cast<QAbstractScrollArea *>(list);
    QWidget *viewport = scroll ? scroll->viewport() : list;
    drag.source = list;
    if (rows.size() > 1 && viewport) {
        // Several icons move as their outlines: the icon's box and a line through its label.
        drag.outlineMode = true;
        for (int r : rows) {
            const QRect box = access->itemRect(r);
            if (box.isEmpty())
                continue;
            const QRect screenBox(viewport->mapToGlobal(box.topLeft()), box.size());
            const QRect line(screenBox.left(), screenBox.center().y(), screenBox.width(), 2);
            drag.outlines << DragOutline { u32(r), screenBox, line };
        }
    } else {
        QPoint hot;
        drag.image = access->dragImage(rows, &hot).toImage();
        drag.hotSpot = QPoint(std::max(0, hot.x()), std::max(0, hot.y()));
    }
    // Several icons of the disk carry where each lies from the pointer.
    const QPoint start = viewport ? viewport->mapFromGlobal(QCursor::pos()) : QPoint();
    if (rows.size() > 1 && viewport
        && !dnd::DataObjectHasFormat(
            dnd::registerFormat(QStringLiteral("Velunor Archive IDList Array")), raw))
        AddListDragOffsets(data.get(), rows, start);
    // The focused item and the view's answer to the drag (the view may be
    // replaced while the drag runs: the one told is the one told the end).
    const ComPtr<IShellView> shown = m_view;
    m_listDrag.Begin(shown.get(), access);
    if (m_listDrops)
        m_listDrops->beginOwnDrag(rows, start, m_listDrops->listOrigin(), m_listDrag.dragMode());
    u32 effect = 0;
    HResult r = host->RunPaneDrag(drag, &effect);
    if (failed(r) && drag.outlineMode) {
        // Nothing to outline: the picture of the items instead.
        drag.outlineMode = false;
        drag.outlines.clear();
        QPoint hot;
        drag.image = access->dragImage(rows, &hot).toImage();
        drag.hotSpot = hot;
        r = host->RunPaneDrag(drag, &effect);
    }
    if (m_listDrops)
        m_listDrops->endOwnDrag();
    IListViewAccess *now = m_view == shown && m_hook ? m_hook->access() : nullptr;
    m_listDrag.End(shown.get(), now, r != dnd::DRAGDROP_S_DROP);
    return true;
}

bool CFolderPanelView::AddListDragOffsets(dnd::IDataObject *data, const QList<int> &rows, QPoint anchor)
{
    IListViewAccess *access = m_hook ? m_hook->access() : nullptr;
    if (!data || !access || rows.size() < 2)
        return false;
    // The focused item first, then the others in their order.
    QList<int> order = rows;
    const int focused = access->nextItem(-1, lvni::FOCUSED | lvni::SELECTED);
    if (focused >= 0 && order.removeOne(focused))
        order.prepend(focused);
    QByteArray block;
    const auto put = [&block](QPoint p) {
        for (const i32 v : { i32(p.x()), i32(p.y()) })
            for (int b = 0; b < 4; ++b)
                block += char((u32(v) >> (8 * b)) & 0xFF);
    };
    put(anchor);
    for (int r : order)
        put(access->itemPosition(r) - anchor);
    dnd::FormatEtc format;
    format.cf = dnd::registerFormat(QStringLiteral("Shell Object Offsets"));
    return succeeded(data->SetData(format, block));
}

bool CFolderPanelView::BeginTreeDrag(quintptr node, const QPoint &point)
{
    IPaneDragHost *host = paneDragHost(panel());
    // The tree in front is the one pressed: the section tree or a lent folder tree.
    CCtrlBrowserTree *tree = frontFolderTree();
    if (!host || !tree || !m_engine || !node || !tree->HoldsNode(node))
        return false;
    const HTREEITEM item = tree->GetItemData(node);
    const u32 allowed = item ? effectsOfAttributes(m_engine->GetItemAttributes(item)) : 0;
    if (!allowed)
        return true;
    dnd::IDataObject *raw = nullptr;
    if (!m_engine->GetItemUIObject(tree, item, dnd::IID_IDataObject, reinterpret_cast<void **>(&raw)) || !raw)
        return true;
    auto data = ComPtr<dnd::IDataObject>::adopt(raw);
    PaneDragRequest drag;
    drag.kind = CDragFeedback::TreeDrag;
    drag.sourceKind = 1;
    drag.data = data.get();
    drag.okEffects = dnd::DROPEFFECT_COPY | dnd::DROPEFFECT_MOVE | dnd::DROPEFFECT_LINK;
    // The picture: the node's icon and label.
    if (CBrowserTreeWnd *wnd = tree->treeWindow())
        if (QTreeWidgetItem *row = wnd->itemAt(point)) {
            const QRect r = wnd->visualItemRect(row);
            drag.image = wnd->CreateDragImage(CBrowserTreeWnd::handleOf(row)).toImage();
            drag.hotSpot = QPoint(std::max(0, point.x() - r.left()), std::max(0, point.y() - r.top()));
            drag.source = wnd;
            drag.startPoint = wnd->viewport()->mapToGlobal(point);
        }
    u32 effect = 0;
    host->RunPaneDrag(drag, &effect);
    return true;
}

bool CFolderPanelView::ShowListMenu(int x, int y)
{
    if (m_hook && !m_hook->access())
        m_hook->FindList();
    IListViewAccess *access = m_hook ? m_hook->access() : nullptr;
    QWidget *list = access ? access->listWidget() : nullptr;
    if (!m_engine || !m_view || !list || access->nextItem(-1, lvni::SELECTED) < 0)
        return false;
    QPoint at(x, y);
    if (x == -1 && y == -1) {
        // From the keyboard: the caret item's icon, kept inside the list.
        int row = access->nextItem(-1, lvni::FOCUSED);
        if (row < 0)
            row = access->nextItem(-1, lvni::SELECTED);
        QPoint c = access->itemRect(row).center();
        const QRect client = list->rect();
        c.setX(c.x() > client.right() ? client.right() - 5 : c.x());
        c.setY(c.y() > client.bottom() ? client.bottom() - 5 : c.y());
        at = list->mapToGlobal(c);
    }
    const bool shown
        = m_engine->menus().TrackViewContextMenu(this, m_view.get(), at.x(), at.y(), list, m_listItem, false);
    if (shown)
        if (CBrowserStatusBar *status = m_listFrame ? m_listFrame->statusBar() : nullptr)
            status->setSimple(false);
    return shown;
}

bool CFolderPanelView::ReapplyArchiveViewHook()
{
    return m_engine && m_folder && m_engine->archives().ReapplyArchiveViewHook(m_folder.get(), false);
}

FolderSettings CFolderPanelView::LinksFolderSettings(HTREEITEM item) const
{
    FolderSettings settings = m_settings;
    const IdList &root = m_engine->options().StartFolderPidl();
    const u8 *list = m_engine->GetItemPidl(item);
    if (root.isNull() || !list)
        return settings;
    // Below the links library a bookmark opens on its page and a feed on its
    // headlines (a folder without a page keeps its list). The library's root
    // starts on its list: a web section turns its page on itself, at once,
    // so the web mode of another section or of the last view never leaves
    // it waiting for a page it has not opened yet.
    if (m_engine->ComparePidls(list, root.data(), true))
        settings.flags &= ~linkview::flagWebMode;
    else if (PidlIsUnder(list, root.data()))
        settings.flags |= linkview::flagWebMode;
    return settings;
}

void CFolderPanelView::RememberViewMode()
{
    if (!m_view)
        return;
    const FolderSettings before = m_settings;
    m_view->GetCurrentInfo(&m_settings);
    if (CZR_Panel *owner = panel();
        owner && isActive() && (m_settings.viewMode != before.viewMode || m_settings.flags != before.flags))
        owner->OnViewModeChanged(m_settings.viewMode, m_settings.flags);
}

void CFolderPanelView::MoveOffUnavailableFolder()
{
    // The list's tree (a shared one while it still holds the node) moves to the nearest folder left.
    quintptr gone = 0;
    CCtrlBrowserTree *tree = listTree(&gone);
    if (!tree || !gone || listFolderOpens())
        return;
    quintptr to = tree->GetNextItem(gone, tvgn::NEXT);
    if (!to)
        to = tree->GetNextItem(gone, tvgn::PREVIOUS);
    if (!to)
        to = tree->GetParentItem(gone);
    const int kind = m_listKind;
    ReleaseShellView(false);
    m_listNode = 0;
    m_listItem = 0;
    if (to) {
        tree->SelectItem(to);
        tree->DeleteItem(gone);
        updateListOfKind(1, 1, kind);
        return;
    }
    // Nothing of that tree is left: the desktop tree comes to the front and the list starts
    // again from the section tree, which keeps its folder unless it was that tree's root.
    // Without a desktop tree the kind is not noted: the section tree in front must still answer.
    if (GetTree(browsertree::Desktop))
        SelectTreeKind(browsertree::Desktop);
    if (tree == m_tree)
        m_tree->DeleteAllItems();
    else
        tree->DeleteItem(gone);
    m_listKind = browsertree::Section;
    m_listFollows = false;
    m_remembered[browsertree::Section - 1] = 0;
    if (m_listFrame && m_listFrame->statusBar())
        m_listFrame->statusBar()->setText(0, loadString(IDS_FOLDER_GONE));
    RequestListUpdate(0, 1, CurrentTree);
}

bool CFolderPanelView::CanRefreshView(int)
{
    return m_view != nullptr || m_refreshPending;
}

bool CFolderPanelView::RefreshView(int, int, int)
{
    const bool again = std::exchange(m_refreshPending, false);
    return UpdateList(again ? 1 : 0, 0, CurrentTree) != 0;
}

void InstallFolderPanelViews()
{
    installFolderViews();
    CZR_PanelApp::setSectionViewMaker(
        [](CZR_PanelApp *panel, CShellBrowserEngine *engine, CZRO_Section *section) -> CZR_PanelView * {
            return CFolderPanelView::ShowsFolder(section) ? new CFolderPanelView(panel, engine) : nullptr;
        });
}

// ---- filters

bool CFolderPanelView::AttachFilterBar(IFilterBar *bar)
{
    CWndBrowserFrame *frame = listFrame();
    if (!bar || !bar->widget() || !frame)
        return false;
    m_filterBar = bar;
    bar->SetEnabled(m_filtering);
    frame->SetBar(bar->widget());
    return true;
}

void CFolderPanelView::ReleaseFilterBar()
{
    if (CWndBrowserFrame *frame = listFrame(); frame && m_filterBar && frame->bar() == m_filterBar->widget())
        frame->RemoveBar(true);
    m_filterBar = nullptr;
}

bool CFolderPanelView::SetFiltering(bool on)
{
    if (m_filtering == on)
        return true;
    m_filtering = on;
    if (m_filterBar)
        m_filterBar->SetEnabled(on);
    ApplyFilter(isActive());
    return true;
}

void CFolderPanelView::ApplyFilter(bool current)
{
    if (!current) {
        m_filterPending = true;
        return;
    }
    // The list reads its folder again, asking the filter about each item.
    m_filterPending = false;
    if (m_view)
        m_view->Refresh();
}

HTREEITEM CFolderPanelView::paneFolderItem(int pane) const
{
    if (pane == TreePaneId) {
        CCtrlBrowserTree *tree = frontFolderTree();
        return tree && m_engine ? tree->GetItemData(tree->GetCaret()) : 0;
    }
    return m_listItem;
}

bool CFolderPanelView::GetPaneFolderState(int pane, u32 mask, PaneFolderState *state) const
{
    const HTREEITEM item = paneFolderItem(pane);
    if (!item || !state)
        return false;
    state->attributes = m_engine->GetItemAttributes(item) & mask;
    const u8 *list = m_engine->GetItemPidl(item);
    state->desktop = list && isListEnd(list);
    state->startFolder = m_engine->itemTests().IsStartFolder(list);
    state->archive = m_engine->IsArchiveItem(item);
    state->archiveAcceptsAdditions = state->archive && m_engine->archives().CanModifyArchive(item);
    return true;
}

bool CFolderPanelView::GetPaneSelectionAttributes(int pane, u32 mask, u32 *attributes) const
{
    if (!attributes)
        return false;
    if (pane == TreePaneId) {
        const HTREEITEM item = paneFolderItem(pane);
        if (!item)
            return false;
        *attributes = m_engine->GetItemAttributes(item) & mask;
        return true;
    }
    auto *view = dynamic_cast<FolderView *>(m_view.get());
    if (!view || !m_folder)
        return false;
    std::vector<const u8 *> lists;
    for (int row : view->selectedRows())
        lists.push_back(view->model()->row(row).item.data());
    if (lists.empty())
        return false;
    u32 answer = mask;
    if (failed(m_folder->GetAttributesOf(u32(lists.size()), lists.data(), &answer)))
        return false;
    *attributes = answer & mask;
    return true;
}

bool CFolderPanelView::IncludeItem(const u8 *item)
{
    CZR_Panel *owner = panel();
    if (m_includeAll || !owner || !m_folder)
        return true;
    return owner->FilterShellItem(m_folder.get(), item) == 0;
}
