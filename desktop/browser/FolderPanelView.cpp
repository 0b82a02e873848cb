/*
 * Shows a section's folders in two panes, a browser tree and a frame that holds the shell view of
 * the selected folder. Navigation moves the tree's selection first; UpdateList then has the engine
 * build a shell view for that node and swaps it for the old one. m_listNode and m_listItem name
 * the folder the list shows, which can differ from the tree's caret for a while. The shell view
 * calls back through a reference-counted host that is detached before the panel's view goes.
 * Engine notices about removed items move the list to a neighbouring folder once the notice has
 * returned.
 */
#include "desktop/browser/FolderPanelView.h"

#include "desktop/browser/BrowserStatusBar.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ShellMenuHost.h"
#include "desktop/browser/WndBrowserFrame.h"
#include "desktop/browser/WndPageCtrl.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/panels/PanelOwner.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/ICommDlgBrowser.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/views/FolderView.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StringTable.h"
#include "strings/Browser.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QTimer>

using namespace pf;
using namespace pf::shell;

// The host the shell view talks to. It outlives the view it serves when the
// shell view keeps a reference; it answers nothing once the view is gone.
class CFolderViewHost final : public IShellBrowser, public ICommDlgBrowser, public RefCounted
{
public:
    // The count starts at 1: that reference belongs to the panel's view, which gives it back in
    // ContentWindowsClosing.
    explicit CFolderViewHost(CFolderPanelView *view)
        : RefCounted(1)
        , m_view(view)
    {
    }
    // Must run before the panel's view is destroyed, because m_view is a plain pointer and a shell
    // view may still hold this host.
    void detach() { m_view = nullptr; }

    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(static_cast<IShellBrowser *>(this), iid, out,
            { interfaceEntry<IShellBrowser>(IID_IShellBrowser, this),
                interfaceEntry<ICommDlgBrowser>(IID_ICommDlgBrowser, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult GetWindow(QWidget **window) override
    {
        // S_OK also comes back after detach(), then with a null window, so a caller has to test
        // the pointer as well as the result.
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
        // With no shared menu or a detached host, commands stays null and setMenu still runs, so
        // menus can be taken away late. The pointer passed on is borrowed: its own reference is
        // dropped at once and the shell view's lifetime keeps it valid.
        if (IShellView *view = m_view && shared ? m_view->shellView() : nullptr) {
            void *out = nullptr;
            if (succeeded(view->QueryInterface(IID_IViewCommands, &out)) && out) {
                commands = static_cast<IViewCommands *>(out);
                commands->Release();
            }
        }
        return host.setMenu(shared, window, commands);
    }
    HResult RemoveMenusSB(pf::ui::Menu *shared) override
    {
        // Does not ask for m_view, unlike InsertMenusSB: a shell view that outlives the panel's
        // view can still remove what it merged.
        const ShellMenuHost &host = ShellMenuHost::instance();
        return host.removeMenus ? host.removeMenus(shared) : E_NOTIMPL;
    }
    HResult SetStatusTextSB(const QString &) override { return E_NOTIMPL; }
    HResult BrowseObject(const u8 *list, u32 flags) override
    {
        if (!m_view)
            return E_FAIL;
        // Opening a subfolder from the list arrives here from the shell view's own handler and
        // ends in ReleaseShellView for that same view. The count tells ReleaseShellView to put off
        // the destruction. The local copy keeps the decrement on the object that was incremented,
        // even if detach() clears m_view meanwhile.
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
        // The caller receives a reference of its own and has to release it; without a view the
        // result is E_FAIL and *out is null.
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
    HResult OnStateChange(IShellView *, u32) override { return S_OK; }
    HResult IncludeObject(IShellView *, const u8 *) override
    {
        // Deferred: the panel's file filter asked for each item (the filters and their bar).
        return S_OK;
    }

private:
    CFolderPanelView *m_view;
};

// Makes the frame's status bar on first request, so null means that the host is detached or the
// frame is gone.
IBrowserStatusBar *CFolderViewHost::statusBar()
{
    if (!m_view || !m_view->listFrame())
        return nullptr;
    CWndBrowserFrame *frame = m_view->listFrame();
    if (!frame->statusBar())
        frame->ResetStatusBar();
    return frame->statusBar();
}

CFolderPanelView::CFolderPanelView(CZR_Panel *panel, CShellBrowserEngine *engine, u32 flags)
    : CZR_PanelView(panel)
    , m_engine(engine)
    , m_flags(flags)
{
}

// Closes the windows itself because the base destructor can no longer reach this class's override.
// After an earlier closing this finds the view, hook and host already cleared. m_listening is
// false after Close(), so the listener is not removed twice.
CFolderPanelView::~CFolderPanelView()
{
    ContentWindowsClosing();
    if (m_listening && m_engine)
        m_engine->RemoveChangeListener(this);
}

CWnd_PageCtrl *CFolderPanelView::treePane() const
{
    return m_treePane;
}

CWndBrowserFrame *CFolderPanelView::listFrame() const
{
    return m_listFrame;
}

bool CFolderPanelView::ShowsFolder(CZRO_Section *section)
{
    // A missing section or link counts as no folder. For a link, one matching bit of the mask is
    // enough.
    CZR_Link *link = section ? section->link() : nullptr;
    return link && (link->resolvedKind() & LinkKind::FolderLikeMask);
}

bool CFolderPanelView::AttachSection(CZRO_Section *section)
{
    if (!CZR_PanelView::AttachSection(section))
        return false;
    // Attaching succeeds only with a registered listener, so it fails without an engine. A second
    // call keeps the existing registration.
    if (m_engine && !m_listening)
        m_listening = m_engine->AddChangeListener(this);
    return m_listening;
}

void CFolderPanelView::Close()
{
    CZR_PanelView::Close();
    if (m_listening && m_engine)
        m_engine->RemoveChangeListener(this);
    m_listening = false;
}

void CFolderPanelView::Activate(bool active, int pane)
{
    CZR_PanelView::Activate(active, pane);
    // Kept even when there is no view yet: UpdateList reads it to choose how a new view is
    // activated.
    m_activePane = active ? pane : 0;
    if (m_view)
        m_view->UIActivate(active ? (pane == ListPaneId ? 2u : 1u) : 0u);
}

// Empty both when nothing is listed and when the listed folder has no file system path. Callers
// rely on this to tell folders with a path from the others.
QString CFolderPanelView::folderPath() const
{
    const u8 *list = m_engine && m_listItem ? m_engine->GetItemPidl(m_listItem) : nullptr;
    const auto path = list ? pathOfList(list) : std::nullopt;
    return path ? QFile::decodeName(*path) : QString();
}

QString CFolderPanelView::GetLocationText() const
{
    const QString path = folderPath();
    return path.isEmpty() ? CZR_PanelView::GetLocationText() : path;
}

void CFolderPanelView::OnLinkChanged(bool reload)
{
    CZR_PanelView::OnLinkChanged(reload);
    // Before the windows exist there is nothing to rebuild; MakeContentWindows reads the link when
    // it runs. The release below has to come before m_listItem is cleared, since it unhooks the
    // view by that item. With m_listItem at 0, ItemsRemoved ignores notices about the old tree.
    if (!reload || !m_tree || !section() || !section()->link())
        return;
    // The section points elsewhere now: its tree starts again.
    ReleaseShellView(false);
    m_listItem = 0;
    m_listNode = 0;
    m_tree->DeleteAllItems();
    const IdList root = section()->link()->GetItemIdList(false, true);
    if (!root.isNull() && m_engine->AddBrowserRoot(m_tree, root.data()))
        m_tree->SelectItem(m_tree->GetRootItem());
    UpdateList(1, 0, SectionTree);
}

SectionViewWindows CFolderPanelView::MakeContentWindows()
{
    if (!m_engine || !section() || !section()->link())
        return {};
    auto *pages = new CWnd_PageCtrl;
    pages->Create(nullptr, TreePaneId, 0);
    auto *tree = new CCtrlBrowserTree(this, m_engine, browsertree::Section, m_flags);
    pages->SetPage(0, loadString(IDS_SECTION_TREE), tree);
    auto *frame = new CWndBrowserFrame;
    frame->Create(nullptr, ListPaneId, ListPaneId);
    frame->ResetStatusBar();
    // Set before the root is added and selected: a selection that calls back into UpdateList needs
    // both m_tree and m_listFrame.
    m_treePane = pages;
    m_tree = tree;
    m_listFrame = frame;
    m_host = new CFolderViewHost(this);
    m_hook = std::make_unique<CShellListHook>(this);
    installKeys();
    const IdList root = section()->link()->GetItemIdList(false, true);
    if (!root.isNull() && m_engine->AddBrowserRoot(tree, root.data()))
        tree->SelectItem(tree->GetRootItem());
    // Shown as soon as the panel places the windows.
    QTimer::singleShot(0, frame, [this] { UpdateList(1, 0, SectionTree); });
    return { pages, frame };
}

// The order matters. Saving the view's state goes through the host and the panel, so the view is
// released while both are attached. The host is detached before its reference is dropped, because
// the shell view may keep it alive.
void CFolderPanelView::ContentWindowsClosing()
{
    ReleaseShellView(true);
    m_hook.reset();
    if (m_host) {
        m_host->detach();
        m_host->Release();
        m_host = nullptr;
    }
    if (m_tree)
        m_tree->SetOwner(nullptr);
    m_listItem = 0;
    m_listNode = 0;
}

void CFolderPanelView::installKeys()
{
    // Backspace goes up in both panes; an open label editor keeps it.
    for (QWidget *pane :
        { static_cast<QWidget *>(m_treePane.data()), static_cast<QWidget *>(m_listFrame.data()) }) {
        // One shortcut for each pane, active while the focus is in that pane or in a child of it,
        // so Backspace elsewhere in the program is not taken.
        auto *up = new QShortcut(QKeySequence(Qt::Key_Backspace), pane);
        up->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(up, &QShortcut::activated, pane, [this] {
            // While busy the key does nothing, without a beep. The beep means that there is no
            // folder above or no folder is shown.
            if (!m_busy && !GoUp())
                QApplication::beep();
        });
    }
}

// Makes the list show the tree's caret node. Returns 1 when the view was replaced, may stay as it
// is, or an update is already running; 0 when no view could be shown. force rebuilds the view even
// for the node already listed; resync only matters without it.
int CFolderPanelView::UpdateList(int force, int resync, int source)
{
    Q_UNUSED(source);
    if (!m_engine || !m_tree || !m_listFrame)
        return 0;
    // Selecting a node below can come back through OnTreeSelectionActivated. That inner call ends
    // here, and the guard clears the flag on each return path.
    if (m_updating)
        return 1;
    m_updating = true;
    struct Guard
    {
        bool &flag;
        ~Guard() { flag = false; }
    } guard { m_updating };

    quintptr node = m_tree->GetCaret();
    if (!node) {
        node = m_tree->GetRootItem();
        if (!node)
            return 0;
        m_tree->SelectItem(node);
    }
    const HTREEITEM item = m_tree->GetItemData(node);
    if (!item)
        return 0;
    // An unforced call for the same node keeps the view with its selection and scroll position.
    if (node == m_listNode && m_view && !force) {
        if (resync && !listFolderOpens())
            MoveOffUnavailableFolder();
        return 1;
    }
    // Carries the old view's mode and flags into the new one, since m_settings is handed to
    // CreateShellView.
    if (m_view)
        m_view->GetCurrentInfo(&m_settings);
    m_listFrame->ResetStatusBar();
    IShellFolder *folder = nullptr;
    // Goes in as the old view and should come back as the new one. If it is unchanged after the
    // call, no view was made and this counts as failure.
    IShellView *view = m_view.get();
    QWidget *window = nullptr;
    // The new view reads the state of its own folder; the old one, released
    // below, saves the state of the folder it showed.
    m_stateItem = item;
    const HResult r = m_engine->CreateShellView(m_host, m_listFrame->hostChild(), item,
        m_listFrame->GetContentRect(), m_settings, &folder, &view, &window);
    // Example: the list shows A and B is selected. m_stateItem is B while the new view is created,
    // A again while the old view saves its state in ReleaseShellView, and B from then on. Without
    // the step back, A's state would land in B's stream.
    m_stateItem = m_listItem;
    if (failed(r) || !view || view == m_view.get()) {
        // The list keeps what it showed; the tree goes back to it.
        if (m_listNode && m_listNode != node)
            m_tree->SelectItem(m_listNode);
        if (CBrowserStatusBar *bar = m_listFrame->statusBar())
            bar->setText(0, loadString(IDS_FOLDER_NOT_SHOWN));
        return 0;
    }
    // The old view goes only now that the new one exists, so a failure above leaves the list
    // untouched. It must precede the new m_folder and m_listItem, which the release needs with
    // their old values.
    ReleaseShellView(true);
    m_folder = ComPtr<IShellFolder>::adopt(folder);
    m_view = ComPtr<IShellView>::adopt(view);
    m_listItem = item;
    m_stateItem = item;
    m_listNode = node;
    m_listFrame->AttachViewWindow(window);
    if (m_hook)
        m_hook->Hook(m_view.get());
    m_view->UIActivate(m_activePane == ListPaneId ? 2 : 1);
    return 1;
}

// Takes down the current view but leaves m_listItem and m_listNode to the caller, which sets or
// clears them afterwards.
void CFolderPanelView::ReleaseShellView(bool saveState)
{
    if (!m_view)
        return;
    // Moved to a local first, so m_view is already null if a step below calls back in, and a
    // nested release returns at once.
    ComPtr<IShellView> view = std::move(m_view);
    if (saveState)
        view->SaveViewState();
    view->UIActivate(0);
    if (m_folder && m_engine && m_listItem)
        m_engine->UnhookArchiveView(m_folder.get(), m_listItem);
    if (m_listFrame)
        m_listFrame->AttachViewWindow(nullptr);
    if (m_hook) {
        m_hook->Unhook(false);
        // Inside a call from the view, the hook takes over the destruction and the local reference
        // is dropped, so DestroyViewWindow below is skipped.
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

// Opens the stream that holds one folder's view settings, named after the folder. Goes by
// m_stateItem, not m_listItem, because the two differ while UpdateList changes views.
HResult CFolderPanelView::OpenViewStateStream(bool write, pf::IStream **out)
{
    if (!m_engine || !m_stateItem || m_engine->IsDeletedItem(m_stateItem))
        return E_FAIL;
    QString name;
    // The parsing name comes first; the display name is used only if that one fails or is empty.
    if (!m_engine->GetItemName(m_stateItem, pf::shell::shgdn::FORPARSING, &name) || name.isEmpty())
        if (!m_engine->GetItemName(m_stateItem, pf::shell::shgdn::NORMAL, &name) || name.isEmpty())
            return E_UNEXPECTED;
    // Reading and writing cut the name alike, so both reach the same stream: a name of 3000
    // characters keeps its first 2048 either way.
    name.truncate(2048);
    CZR_Panel *owner = panel();
    if (!owner || !owner->owner())
        return E_FAIL;
    return owner->owner()->openPanelStream(owner, name, write ? 1 : 0, out);
}

// A folder with a path must still be a directory on disk. One without a path cannot be tested that
// way and counts as open while an item is listed.
bool CFolderPanelView::listFolderOpens() const
{
    const QString path = folderPath();
    if (!path.isEmpty())
        return QFileInfo(path).isDir();
    return m_listItem != 0;
}

HResult CFolderPanelView::BrowseObject(const u8 *list, u32 flags)
{
    if (flags & sbsp::PARENT) {
        // The folder view asks this when its folder went away: the view
        // moves off it once the view's handler returned.
        QTimer::singleShot(0, m_listFrame.data(), [this] {
            if (!listFolderOpens())
                MoveOffUnavailableFolder();
        });
        return E_NOTIMPL;
    }
    // Only the PARENT and RELATIVE flags are looked at; whatever else is asked, the folder opens
    // in this same pair of panes.
    if (!list || !m_tree)
        return E_FAIL;
    IdList target;
    // A relative list continues from the listed folder: with A/B shown and a list holding C, the
    // target is A/B/C.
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
    return SelectPathInTree(target.data());
}

HResult CFolderPanelView::SelectPathInTree(const u8 *list)
{
    if (!m_tree || !m_engine || !list)
        return E_FAIL;
    // Zero and negative results both mean that no node was found.
    qintptr node = m_engine->FindBrowserNode(m_tree, list, true, tvi::ROOT);
    if (node <= 0) {
        // A folder the tree does not know yet (made outside the program):
        // its parent is read again, then the path is tried once more.
        const IdList parent = IdList::copyOf(list).parent();
        const qintptr parentNode
            = parent.isNull() ? 0 : m_engine->FindBrowserNode(m_tree, parent.data(), true, tvi::ROOT);
        if (parentNode > 0) {
            if (const HTREEITEM parentItem = m_tree->GetItemData(quintptr(parentNode)))
                m_engine->RefreshTreeItem(parentItem, true);
            node = m_engine->FindBrowserNode(m_tree, list, true, tvi::ROOT);
        }
    }
    if (node <= 0)
        return E_FAIL;
    m_tree->SelectItem(quintptr(node));
    // Forced, so the list is rebuilt even if the node was selected already. The S_OK below says
    // that the tree has the folder; UpdateList's own result is not passed on.
    UpdateList(1, 1, SectionTree);
    return S_OK;
}

bool CFolderPanelView::GoUp()
{
    // Starts from the node the list shows, not from the tree's caret. False at the root lets the
    // Backspace key beep.
    if (!m_tree || !m_listNode)
        return false;
    const quintptr parent = m_tree->GetParentItem(m_listNode);
    if (!parent)
        return false;
    m_tree->SelectItem(parent);
    UpdateList(1, 1, SectionTree);
    return true;
}

// Steps from icons to small icons, list, details and back to icons. Thumbnails (5) also go to
// icons, and the cycle never enters them. An unknown mode changes nothing.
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
    // Indexed by mode - 1, so mode 3 runs LIST. The order has to match the view's mode numbers,
    // which NextViewMode uses too.
    static const u32 modes[]
        = { viewcmd::ICONS, viewcmd::SMALL_ICONS, viewcmd::LIST, viewcmd::DETAILS, viewcmd::THUMBNAILS };
    // A mode outside 1 to 5 is skipped, yet the flags are still applied and the call returns true.
    if (mode != fs.viewMode && mode >= 1 && mode <= 5)
        commands->execCommand(modes[mode - 1]);
    // Only the lowest bit counts. The command carries no on or off value, so it runs only when the
    // wanted state differs from the current one.
    if ((flags & 1) != (fs.flags & 1))
        commands->execCommand(viewcmd::AUTO_ARRANGE_ALT);
    RememberViewMode();
    return true;
}

void CFolderPanelView::RefreshHostedView()
{
    // Skipped while the caret is on another node, because the view then shows a folder that is no
    // longer the selected one.
    if (m_view && m_tree && m_tree->GetCaret() == m_listNode)
        m_view->Refresh();
}

void CFolderPanelView::RequestListUpdate(int force, int check, int source)
{
    UpdateList(force, check, source);
}

bool CFolderPanelView::OnTreeSelectionActivated(quintptr node, int, bool *)
{
    // Drops notices the caret has already moved past, and the one for the node already listed, as
    // when UpdateList puts the selection back.
    if (m_tree && node == m_tree->GetCaret() && node != m_listNode)
        UpdateList(0, 1, CurrentTree);
    return true;
}

// Activation and deactivation may come in either order. If the list becomes active before the tree
// reports its loss, the second call names another pane and leaves m_activePane alone.
void CFolderPanelView::OnPaneActivate(bool active, int pane)
{
    if (active)
        m_activePane = pane;
    else if (pane == m_activePane)
        m_activePane = 0;
}

void CFolderPanelView::ShowTreeItemMenu(quintptr node, int x, int y)
{
    if (!m_tree || !m_engine || !node)
        return;
    // Set only while the menu call runs. The menu, rename and explore methods take a nonzero value
    // to mean the tree node under the menu; rename and explore otherwise act on the list's
    // selection.
    m_commandNode = node;
    m_engine->ShowItemContextMenu(this, m_tree, x, y, m_tree->GetItemData(node), {});
    m_commandNode = 0;
}

void CFolderPanelView::AddOwnMenuItems(HTREEITEM item, ui::Menu *menu, u32 firstId, u32 lastId)
{
    if (!menu || !m_tree || lastId - firstId <= 2 || !item)
        return;
    // Without a menu node the item's node is looked up in the tree; an item the tree does not hold
    // gets no extra entries.
    const quintptr node = m_commandNode ? m_commandNode : m_tree->FindItemByData(item, 0);
    if (!node)
        return;
    menu->appendSeparator();
    menu->append(ui::mf::STRING, firstId + 1, loadString(IDS_TREE_REFRESH));
    menu->append(
        ui::mf::STRING, firstId, loadString(m_tree->IsExpanded(node) ? IDS_TREE_COLLAPSE : IDS_TREE_EXPAND));
}

bool CFolderPanelView::IsViewRootItem(HTREEITEM item)
{
    return m_tree && item && m_tree->GetItemData(m_tree->GetRootItem()) == item;
}

bool CFolderPanelView::HandlesVerb(const QByteArray &verb)
{
    // "Refresh" matches in any case, "ExpandColapse" only exactly as spelled here. RunOwnMenuItem
    // compares the same way, and the two must stay in step.
    return verb.compare("Refresh", Qt::CaseInsensitive) == 0 || verb == "ExpandColapse";
}

// A known verb overrides the number. With firstId 100, the verb "refresh" becomes command 101 and
// "ExpandColapse" becomes 100, the ids AddOwnMenuItems gave its entries.
bool CFolderPanelView::RunOwnMenuItem(u32 command, u32 firstId, const QByteArray &verb)
{
    if (verb.compare("Refresh", Qt::CaseInsensitive) == 0)
        command = firstId + 1;
    else if (verb == "ExpandColapse")
        command = firstId;
    if (!m_tree || !m_commandNode)
        return false;
    if (command == firstId)
        return m_tree->Expand(m_commandNode, tve::TOGGLE);
    if (command == firstId + 1) {
        if (const HTREEITEM item = m_tree->GetItemData(m_commandNode))
            m_engine->RefreshTreeItem(item, true);
        return true;
    }
    return false;
}

bool CFolderPanelView::StartInPlaceRename(u32 commandId)
{
    // A menu on a tree node edits that node's label; otherwise the command goes to the shell view,
    // which renames its own selection.
    if (m_commandNode && m_tree)
        return m_tree->EditLabel(m_commandNode);
    ComPtr<IViewCommands> commands;
    return m_view && succeeded(m_view.queryInterface(IID_IViewCommands, commands))
        && succeeded(commands->execCommand(commandId));
}

bool CFolderPanelView::ExploreInPlace()
{
    if (m_commandNode && m_tree) {
        m_tree->SelectItem(m_commandNode);
        return UpdateList(1, 1, SectionTree) != 0;
    }
    if (!m_view || !m_engine)
        return false;
    const IdList selected = m_engine->GetSelectedItemPidl(m_listFrame, m_view.get(), false);
    // Passed without the RELATIVE flag, so the selection's list is taken as a full one and is not
    // joined to the listed folder.
    return !selected.isNull() && succeeded(BrowseObject(selected.data(), sbsp::SAMEBROWSER));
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
    if (!m_tree || !item)
        return;
    if (const quintptr node = m_tree->FindItemByData(item, 0))
        m_tree->MarkCut(node);
}

bool CFolderPanelView::GetOwnMenuHelpText(u32 firstId, u32 command, QString *text)
{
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
    return m_engine && m_view && m_engine->InvokeSelectionDefault(this, m_view.get(), m_listFrame);
}

bool CFolderPanelView::BeginListDrag(int, const QPoint &)
{
    // The folder view starts its own drag with the folder's data object.
    return false;
}

bool CFolderPanelView::ShowListMenu(int, int)
{
    // The folder view shows the selection's menu itself.
    return false;
}

// m_folder is held beside the view for this and for UnhookArchiveView, both of which need the
// folder object.
bool CFolderPanelView::ReapplyArchiveViewHook()
{
    return m_engine && m_folder && m_engine->ReapplyArchiveViewHook(m_folder.get(), false);
}

void CFolderPanelView::RememberViewMode()
{
    if (m_view)
        m_view->GetCurrentInfo(&m_settings);
}

void CFolderPanelView::MoveOffUnavailableFolder()
{
    // Tested again because this often runs from a timer: by then the folder may be back or the
    // list may show another one.
    if (!m_tree || !m_listNode || listFolderOpens())
        return;
    // Picks the next sibling, then the previous one, then the parent. Of A, B and C, losing B
    // leads to C, losing C leads to B, and an only child leads to its parent.
    quintptr to = m_tree->GetNextItem(m_listNode, tvgn::NEXT);
    if (!to)
        to = m_tree->GetNextItem(m_listNode, tvgn::PREVIOUS);
    if (!to)
        to = m_tree->GetParentItem(m_listNode);
    const quintptr gone = m_listNode;
    // No state is saved for a folder that is gone. The item is cleared only afterwards, as the
    // release still unhooks by it.
    ReleaseShellView(false);
    m_listNode = 0;
    m_listItem = 0;
    if (!to) {
        if (m_listFrame && m_listFrame->statusBar())
            m_listFrame->statusBar()->setText(0, loadString(IDS_FOLDER_GONE));
        return;
    }
    // The selection leaves the lost node before that node is deleted, so the deletion does not
    // have to choose a new caret.
    m_tree->SelectItem(to);
    m_tree->DeleteItem(gone);
    UpdateList(1, 1, SectionTree);
}

void CFolderPanelView::ItemsRemoved(HTREEITEM, int count, const HTREEITEM *items, const u8 *const *)
{
    if (!m_listItem || !items)
        return;
    for (int i = 0; i < count; ++i)
        if (items[i] == m_listItem) {
            // Put off until the engine's notice has returned, since the move deletes tree nodes
            // and builds a new view. With the frame as the timer's context, Qt drops the call if
            // the frame is destroyed first.
            QTimer::singleShot(0, m_listFrame.data(), [this] { MoveOffUnavailableFolder(); });
            return;
        }
}

void CFolderPanelView::ItemRenamed(HTREEITEM item, const u8 *, const u8 *)
{
    if (item && item == m_listItem && m_tree)
        m_tree->RefreshItem(m_listNode);
}

bool CFolderPanelView::CanRefreshView(int)
{
    return m_view != nullptr;
}

// Not forced, so with the caret on the listed node the view stays as it is and the answer is true.
// RefreshHostedView is the one that makes the view read its folder again.
bool CFolderPanelView::RefreshView(int, int, int)
{
    return UpdateList(0, 0, CurrentTree) != 0;
}

// A null result from the maker means that this view does not serve the section, which is the case
// for a link that is not folder-like.
void InstallFolderPanelViews()
{
    installFolderViews();
    CZR_PanelApp::setSectionViewMaker(
        [](CZR_PanelApp *panel, CShellBrowserEngine *engine, CZRO_Section *section) -> CZR_PanelView * {
            return CFolderPanelView::ShowsFolder(section) ? new CFolderPanelView(panel, engine) : nullptr;
        });
}
