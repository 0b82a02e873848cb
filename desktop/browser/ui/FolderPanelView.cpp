#include "desktop/browser/ui/FolderPanelView.h"
#include "platform/core/ByteSize.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ShellMenuHost.h"
#include "desktop/browser/ui/BrowserStatusBar.h"
#include "desktop/browser/ui/BrowserTreeWnd.h"
#include "desktop/browser/ui/FolderPanelCommands.h"
#include "desktop/browser/ui/FolderPanelDragDrop.h"
#include "desktop/browser/ui/FolderPanelFilter.h"
#include "desktop/browser/ui/FolderPanelLocation.h"
#include "desktop/browser/ui/FolderPanelMirror.h"
#include "desktop/browser/ui/FolderPanelNotices.h"
#include "desktop/browser/ui/FolderPanelPreviewers.h"
#include "desktop/browser/ui/FolderPanelStatus.h"
#include "desktop/browser/ui/FolderPanelTrees.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/browser/ui/Wnd_PageCtrl.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/manager/PaneDrag.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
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
        if (!m_view)
            return E_FAIL;
        // The panel's view-state stream of the folder the shell view shows
        // (or is being made for), named by its parsing name.
        CShellBrowserEngine *engine = m_view->m_engine;
        const HTREEITEM item = m_view->m_stateItem;
        if (!engine || !item || engine->itemTests().IsDeletedItem(item))
            return E_FAIL;
        QString name;
        if (!engine->names().GetItemName(item, pf::shell::shgdn::FORPARSING, &name) || name.isEmpty())
            if (!engine->names().GetItemName(item, pf::shell::shgdn::NORMAL, &name) || name.isEmpty())
                return E_UNEXPECTED;
        name.truncate(2048);
        CZR_Panel *owner = m_view->panel();
        if (!owner || !owner->owner())
            return E_FAIL;
        return owner->owner()->openPanelStream(owner, name, write ? 1 : 0, out);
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
                window, m_view ? m_view->PageSite() : nullptr, previewer);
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
    , m_trees(std::make_unique<CFolderPanelTrees>(*this))
    , m_dragDrop(std::make_unique<CFolderPanelDragDrop>(*this))
    , m_status(std::make_unique<CFolderPanelStatus>(*this))
    , m_filter(std::make_unique<CFolderPanelFilter>(*this))
    , m_mirror(std::make_unique<CFolderPanelMirror>(*this))
    , m_engine(engine)
    , m_flags(flags)
{
    if (auto *app = dynamic_cast<CZR_PanelApp *>(panel); app && engine)
        app->filters().setArchiveExtensions(engine->archives().archiveExtensions());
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
            tree = m_trees->frontFolderTree();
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

void CFolderPanelView::AttachStatusBar()
{
    m_status->attach();
}

void CFolderPanelView::DetachStatusBar()
{
    m_status->detach();
}

void CFolderPanelView::UpdateFreeSpaceText()
{
    m_status->updateFreeSpaceText();
}

CZR_PanelView *CFolderPanelView::CreateChildView(CZR_Panel *owner, QWidget *parent)
{
    return m_mirror->create(owner, parent);
}

CZR_TreeView *CFolderPanelView::childView() const
{
    return m_mirror->child();
}

void CFolderPanelView::MirrorSelect(HTREEITEM item)
{
    m_mirror->select(item);
}

void CFolderPanelView::MirrorGone(CZR_TreeView *child)
{
    m_mirror->gone(child);
}

QWidget *CFolderPanelView::engineListWindow() const
{
    return m_hook ? m_hook->listWindow() : nullptr;
}

void CFolderPanelView::AttachSharedTrees(CCtrlBrowserTree *bookmark, CCtrlBrowserTree *desktop,
    CCtrlBrowserTree *history, CCtrlBrowserTree *favorites, CCtrlBrowserTree *cabinets, int kind)
{
    m_trees->attach(bookmark, desktop, history, favorites, cabinets, kind);
}

void CFolderPanelView::DetachSharedTrees()
{
    m_trees->detach();
}

void CFolderPanelView::OnTreeTabChanging(int index)
{
    m_trees->tabChanging(index);
}

void CFolderPanelView::OnTreeTabChanged(int index)
{
    m_trees->tabChanged(index);
}

CCtrlBrowserTree *CFolderPanelView::GetTree(int kind) const
{
    return m_trees->tree(kind);
}

int CFolderPanelView::currentTreeKind() const
{
    return m_trees->frontKind();
}

CCtrlBrowserTree *CFolderPanelView::GetPaneTree(int pane) const
{
    return GetTree(pane == ListPaneId ? m_listKind : m_treeKind);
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
    if (active && m_filter->pending())
        ApplyFilter(true);
    if (active && m_treePane)
        if (auto *app = dynamic_cast<CZR_PanelApp *>(panel()))
            app->trees().LendTrees(this, 0);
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
    if (m_previewers->hostedPreviewer(&playing) && (playing || HoldsWebPage())) {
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
    const IdList root = m_trees->sectionRoot();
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
    pages->SetPageIcon(0, CFolderPanelTrees::pageIcon(browsertree::Section));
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
    frame->setResizedHandler([this, frame] { QTimer::singleShot(0, frame, [this] { m_status->refit(); }); });
    m_treePane = pages;
    m_tree = tree;
    m_listFrame = frame;
    m_host = pf::ComPtr<CFolderViewHost>::adopt(new CFolderViewHost(this));
    m_hook = std::make_unique<CShellListHook>(this);
    m_dragDrop->registerTree(tree);
    m_commands->installKeys();
    const IdList root = m_trees->sectionRoot();
    if (!root.isNull() && m_engine->views().AddBrowserRoot(tree, root.data()))
        tree->SelectItem(tree->GetRootItem());
    // Shown as soon as the panel places the windows; the current view shows the panel's trees too.
    QTimer::singleShot(0, frame, [this] {
        UpdateList(1, 0, SectionTree);
        if (auto *app = dynamic_cast<CZR_PanelApp *>(panel()); app && app->activeView() == this)
            app->trees().LendTrees(this, 0);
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
        app->trees().TreesViewGoing(this);
    DetachSharedTrees();
    // A mirroring tree has nothing left to mirror.
    m_mirror->detachChild();
    ReleaseShellView(true);
    m_previewers->detachPreviewerSite();
    m_hook.reset();
    m_dragDrop->revokeTree();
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
    quintptr node = tree->selectionPending() ? m_trees->rememberedNode(kind) : 0;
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
            if (resync && !m_notices->listFolderOpens())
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
        m_trees->remember(kind, node);
        return 1;
    }
    if (kind != browsertree::Section && item == m_listItem && m_view) {
        // The folder shown already: the node only becomes the list's.
        m_listNode = node;
        m_listKind = kind;
        m_trees->remember(kind, node);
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
        m_listFrame->GetContentRect(), m_locationItem->linksFolderSettings(item), &folder, &view, &window);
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
    m_trees->remember(kind, node);
    m_listFrame->AttachViewWindow(window);
    if (m_hook)
        m_hook->Hook(m_view.get());
    m_dragDrop->installListDrops();
    // Only the panel's active view takes the menus: a section's list made out
    // of sight would take the View menu's commands from the list shown.
    if (isActive())
        m_view->UIActivate(m_activePane == ListPaneId ? 2 : 1);
    // A page shown in its place (a preview view) writes the status bar now.
    if (m_activePane != 0 && m_activePane != CZR_Panel::PreviewPane)
        AttachStatusBar();
    // A web-address section's own page, at the tree's root.
    if (kind == browsertree::Section && node == m_tree->GetRootItem())
        m_previewers->showSectionPage();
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
    m_status->releasePreviewer();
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
    m_dragDrop->dropListDrops();
    m_dragDrop->unhookFolder();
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

HResult CFolderPanelView::BrowseObject(const u8 *list, u32 flags)
{
    if (flags & sbsp::PARENT) {
        // The folder view asks this when its folder went away: the view
        // moves off it once the view's handler returned. A watching engine
        // tells whether it was renamed or removed; its notice comes first.
        const int wait
            = m_engine && m_engine->watch().isWatching() ? 4 * m_engine->options().pollPeriod() + 200 : 0;
        QTimer::singleShot(wait, m_listFrame.data(), [this] {
            if (!m_notices->listFolderOpens())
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
    if (m_commands->listShowsLinkedFolder()) {
        constexpr HTREEITEM refused = HTREEITEM(-1), notExpanded = HTREEITEM(-16);
        const HTREEITEM found
            = m_engine->FindTreeItemBelow(m_listItem, target.data(), true, true, m_listFrame);
        if (found && found != refused && found != notExpanded
            && SelectPathOrRoot(found, InSectionTree | InKindTree | InDesktopTree, m_listKind, true, false))
            return S_OK;
    }
    return m_commands->selectPathOrReadAgain(target.data(), InAnyTree, false);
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
    else if ((trees & InKindTree) && m_trees->frontFolderTree())
        rootKind = m_treeKind;
    CCtrlBrowserTree *tree = GetTree(rootKind);
    if (const quintptr rootNode = tree ? tree->GetRootItem() : 0) {
        tree->SelectItem(rootNode);
        updateListOfKind(1, 1, rootKind);
    }
    return false;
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
            m_trees->selectKindUnsynced(row.kind);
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
        m_trees->remember(row.kind, 0);
        updateListOfKind(0, 1, row.kind);
        return S_OK;
    }
    return E_FAIL;
}

bool CFolderPanelView::GoUp()
{
    quintptr listNode = 0;
    CCtrlBrowserTree *tree = m_trees->listTree(&listNode);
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
    CCtrlBrowserTree *tree = m_trees->listTree(&listNode);
    if (m_view && tree && listNode && tree->GetCaret() == listNode)
        m_view->Refresh();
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
    CCtrlBrowserTree *tree = m_trees->frontFolderTree();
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
        app->menus().AppendExtendedMenu(menu, firstId + 3, lastId, node != 0);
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
        || CPanelMenus::IsExtendedMenuVerb(verb);
}

bool CFolderPanelView::RunOwnMenuItem(u32 command, u32 firstId, const QByteArray &verb)
{
    if (verb.compare("Refresh", Qt::CaseInsensitive) == 0)
        command = firstId + 1;
    else if (verb == "ExpandColapse")
        command = firstId;
    if (command >= firstId + 3 || CPanelMenus::IsExtendedMenuVerb(verb)) {
        auto *app = dynamic_cast<CZR_PanelApp *>(panel());
        const u32 keys = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier ? 0x4u : 0u;
        return app && app->menus().RunExtendedCommand(command, firstId + 3, verb, keys);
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
        const int kind = m_trees->kindOf(tree);
        if (tree->GetCaret() == node)
            m_trees->remember(kind, 0);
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
    CCtrlBrowserTree *tree = m_trees->frontFolderTree();
    if (!tree || !item)
        return;
    if (const quintptr node = tree->FindItemByData(item, 0))
        tree->MarkCut(node);
}

bool CFolderPanelView::GetOwnMenuHelpText(u32 firstId, u32 command, QString *text)
{
    if (auto *app = dynamic_cast<CZR_PanelApp *>(panel()); app && command >= firstId + 3)
        return app->menus().ExtendedMenuHelpText(command, firstId + 3, text);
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

bool CFolderPanelView::BeginListDrag(int, const QPoint &)
{
    return m_dragDrop->beginListDrag();
}

bool CFolderPanelView::BeginTreeDrag(quintptr node, const QPoint &point)
{
    return m_dragDrop->beginTreeDrag(node, point);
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
    CCtrlBrowserTree *tree = m_trees->listTree(&gone);
    if (!tree || !gone || m_notices->listFolderOpens())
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
    m_trees->remember(browsertree::Section, 0);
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
    return m_filter->attachBar(bar);
}

void CFolderPanelView::ReleaseFilterBar()
{
    m_filter->releaseBar();
}

bool CFolderPanelView::SetFiltering(bool on)
{
    return m_filter->setFiltering(on);
}

void CFolderPanelView::ApplyFilter(bool current)
{
    m_filter->apply(current);
}

bool CFolderPanelView::filterPending() const
{
    return m_filter->pending();
}

bool CFolderPanelView::IncludeItem(const u8 *item)
{
    return m_filter->includes(item);
}

void CFolderPanelView::SetIncludeAll(bool flag)
{
    m_filter->setIncludeAll(flag);
}

bool CFolderPanelView::GetPaneFolderState(int pane, u32 mask, PaneFolderState *state) const
{
    const HTREEITEM item = m_commands->paneFolderItem(pane);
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
        const HTREEITEM item = m_commands->paneFolderItem(pane);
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
