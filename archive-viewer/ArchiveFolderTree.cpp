/*
 * Shows the folders of one archive file as a tree and runs the shell view of the folder selected
 * in it. Open loads the archive and Attach then builds the root and hooks up the window's parts;
 * from there a change of the current item leads through SelectFolder to a new view. Children are
 * read from the archive when an item is first expanded, and expandedOnce records that this was
 * done. Changes arrive from the change bus, a file watcher and the archive library's callback, and
 * meet in OnArchiveChange, which patches the loaded items. The flag m_filling is set while code
 * rearranges items, so that the expansion handler does not read folders in the middle of it.
 */
#include "archive-viewer/ArchiveFolderTree.h"

#include "archive-viewer/ArchiveTreeDrags.h"
#include "archive-viewer/ArchiveTreeLabelEdit.h"
#include "archive-viewer/ShellMenuMerger.h"
#include "archive-viewer/ShellViewHost.h"
#include "archive-viewer/ViewerLogging.h"
#include "archive/shell/ArchiveExports.h"
#include "archive/shell/IArchiveFolder.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Module.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrAViewer.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

using namespace pf;
using namespace pf::shell;

namespace {

// The extensions the viewer opens (case-insensitive) and their classes.
struct ExtensionRow
{
    const char *extension;
    const Guid *clsid;
};
const ExtensionRow kExtensions[] = {
    { ".zip", &CLSID_ZipFolder },
    { ".arj", &CLSID_ArjFolder },
    { ".rar", &CLSID_RarFolder },
    { ".tar", &CLSID_TarFolder },
    { ".jar", &CLSID_JarFolder },
    { ".ear", &CLSID_EarFolder },
    { ".war", &CLSID_WarFolder },
};

// Only the end of the name counts, not the content: "A.ZIP" finds the first row, while "a.tar.gz"
// finds none and gives null. Open relies on the later load to refuse a file whose content does not
// fit its name.
const Guid *classOfPath(const QString &path)
{
    for (const ExtensionRow &r : kExtensions)
        if (path.endsWith(QLatin1String(r.extension), Qt::CaseInsensitive))
            return r.clsid;
    return nullptr;
}

// The attributes a refresh reads again: the capabilities, ghosted, link,
// share, removable, compressed, file-system ancestor, folder, file system
// and has-sub-folder.
constexpr u32 kRefreshMask = 0xF6038177;

// `head`'s items are the first items of `list` (byte-wise).
bool isLeadingPart(const u8 *head, const u8 *list)
{
    // A list ends in two zero bytes, which are left out of the comparison: a head of 12 bytes is
    // compared over its first 10. Equal lists therefore count as a leading part too, and callers
    // that need "strictly below" must test for equality themselves.
    const size_t n = listSize(head);
    return n >= 2 && listSize(list) >= n && std::memcmp(head, list, n - 2) == 0;
}

ArchiveTreeItem *node(QTreeWidgetItem *item)
{
    return static_cast<ArchiveTreeItem *>(item);
}

void onArchiveLibraryNotify(u32 event, const u8 *list1, const u8 *list2, void *context)
{
    auto *tree = static_cast<CArchiveFolderTree *>(context);
    if (QThread::currentThread() == tree->thread()) {
        tree->OnArchiveChange(event, list1, list2);
        return;
    }
    // A change made on a job's thread reaches the tree on its own thread.
    const IdList a = IdList::copyOf(list1);
    // Both lists are copied because the queued call runs after this function has returned, when
    // the caller's memory may be gone. The tree is the context object, so Qt drops the call if the
    // tree is destroyed first.
    const IdList b = IdList::copyOf(list2);
    QMetaObject::invokeMethod(
        tree, [tree, event, a, b] { tree->OnArchiveChange(event, a.data(), b.data()); },
        Qt::QueuedConnection);
}

// The library's notification export, looked up by name for each call; the
// application holds the library loaded.
template <class Function> bool callLibrary(const char *name, const std::function<void(Function)> &call)
{
    // False means that the library did not load or lacks the export, and that `call` was not run.
    // Attach keeps this result in m_notifyRegistered, so the destructor unregisters only what was
    // registered.
    Module library;
    if (!library.load(u"VrArchive.dll"))
        return false;
    auto fn = library.function<Function>(name);
    if (!fn)
        return false;
    call(fn);
    return true;
}

} // namespace

// The tree's shell browser: counted, never deleted through its count.
class CArchiveFolderTree::Browser final : public IShellBrowser, public IBrowserStatusBar
{
public:
    explicit Browser(CArchiveFolderTree *tree)
        : m_tree(tree)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(static_cast<IShellBrowser *>(this), iid, out,
            { interfaceEntry<IShellBrowser>(IID_IShellBrowser, this) });
    }
    u32 AddRef() override { return ++m_count; }
    // The count stops at zero, since an unsigned value would wrap round on one release too many.
    // The object's lifetime belongs to the tree's m_browser pointer, whatever the count says.
    u32 Release() override { return m_count > 0 ? --m_count : 0; }
    HResult GetWindow(QWidget **window) override
    {
        if (!window)
            return E_INVALIDARG;
        *window = m_tree->m_host;
        return S_OK;
    }
    HResult InsertMenusSB(pf::ui::Menu *shared, int widths[6]) override
    {
        return m_tree->m_merger ? m_tree->m_merger->InsertMenusSB(shared, widths) : E_FAIL;
    }
    HResult SetMenuSB(pf::ui::Menu *shared, QWidget *viewWindow) override
    {
        return m_tree->m_merger ? m_tree->m_merger->SetMenuSB(shared, viewWindow) : E_FAIL;
    }
    HResult RemoveMenusSB(pf::ui::Menu *) override { return E_NOTIMPL; }
    HResult SetStatusTextSB(const QString &) override { return E_NOTIMPL; }
    HResult BrowseObject(const u8 *list, u32 flags) override;
    HResult GetViewStateStream(bool, pf::IStream **out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    // The status bar the view writes to (FCW_STATUS): the frame's.
    IBrowserStatusBar *statusBar() override { return m_tree->m_status ? this : nullptr; }
    HResult QueryActiveShellView(IShellView **out) override
    {
        // The view is handed out with a reference added, which the caller must release. With no
        // view the pointer is set to null and the call fails.
        if (!out)
            return E_INVALIDARG;
        *out = m_tree->m_view.get();
        if (!*out)
            return E_FAIL;
        (*out)->AddRef();
        return S_OK;
    }
    HResult OnViewWindowActive(IShellView *) override { return S_OK; }
    // The viewer's toolbar takes no buttons of the view.
    HResult SendToolbarMessage(u32, quintptr, qintptr, qintptr *result) override
    {
        if (result)
            *result = 0;
        return E_NOTIMPL;
    }

    void setText(int part, const QString &text) override
    {
        if (!m_tree->m_status)
            return;
        // The list grows to reach the part asked for: with one text held, part 2 makes three
        // entries, the middle one empty. In simple mode the text is stored but not shown, and it
        // appears with the next setText after that mode ends.
        m_texts.resize(std::max<int>(m_texts.size(), part + 1));
        if (part >= 0)
            m_texts[part] = text;
        if (!m_simple)
            m_tree->m_status->showMessage(m_texts.join(QStringLiteral("    ")).trimmed());
    }
    void setParts(const QList<int> &) override { }
    void setSimple(bool simple) override { m_simple = simple; }

private:
    CArchiveFolderTree *m_tree;
    u32 m_count = 1;
    QStringList m_texts;
    bool m_simple = false;
};

namespace {

// The child of `folder` whose list is `list`, or null.
ArchiveTreeItem *childWithList(ArchiveTreeItem *folder, const IdList &list)
{
    // Absolute lists are compared, so the caller must pass a full list and not one relative to the
    // folder. Only direct children are looked at, and a null folder has none.
    for (int i = 0; folder && i < folder->childCount(); ++i)
        if (ArchiveTreeItem *child = node(folder->child(i)); listsEqual(child->absolute.data(), list.data()))
            return child;
    return nullptr;
}

} // namespace

// Moves the tree to a direct child of the current folder on behalf of a view. A relative list is
// first joined to the current folder's own list, an absolute one is taken as it is; a target
// deeper down or elsewhere fails. S_OK means that the switch has been queued, not that the new
// view is already there.
HResult CArchiveFolderTree::Browser::BrowseObject(const u8 *list, u32 flags)
{
    if (flags & sbsp::PARENT)
        return E_NOTIMPL;
    ArchiveTreeItem *current = m_tree->m_current;
    if (!list || !current)
        return E_FAIL;
    const IdList target = (flags & sbsp::RELATIVE) ? current->absolute.concat(list) : IdList::copyOf(list);
    if (target.isNull())
        return E_FAIL;
    // The children must exist before the lookup below. Filling also sets expandedOnce, so the
    // expansion signal that setExpanded raises finds nothing left to read.
    if (!current->expandedOnce)
        m_tree->FillChildren(current);
    current->setExpanded(true);
    if (!childWithList(current, target))
        return E_FAIL;
    // The view that asks may be inside its own input handler (a double click
    // on its list): the switch replaces that view, so it waits until the
    // handler has returned.
    CArchiveFolderTree *owner = m_tree;
    // The list is captured and looked up again, not the item pointer, because a change to the
    // archive may delete the item before the timer fires. If the child is gone by then, nothing
    // happens.
    QTimer::singleShot(0, owner, [owner, target] {
        if (ArchiveTreeItem *child = childWithList(owner->m_current, target))
            owner->setCurrentItem(child);
    });
    return S_OK;
}

CArchiveFolderTree::CArchiveFolderTree(QWidget *parent)
    : QTreeWidget(parent)
    , m_browser(std::make_unique<Browser>(this))
    , m_merger(std::make_unique<CShellMenuMerger>(this))
    , m_labelEdit(std::make_unique<CArchiveTreeLabelEdit>(*this))
    , m_drags(std::make_unique<CArchiveTreeDrags>(*this))
{
    setObjectName(QString::number(1));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own triggers are off, so a label is edited only when code starts it.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setAcceptDrops(true);
    setDragEnabled(false); // drags are the folder's data objects (CArchiveTreeDrags)
    connect(this, &QTreeWidget::itemExpanded, this, &CArchiveFolderTree::onItemExpanded);
    // The selection signal drives everything else: setCurrentItem anywhere in this class ends in
    // SelectFolder and replaces the view, unless the tree's signals are blocked as in
    // sortChildrenOf.
    connect(this, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *current) { onCurrentChanged(current); });
    connect(this, &QTreeWidget::itemChanged, this,
        [this](QTreeWidgetItem *item) { m_labelEdit->itemChanged(item); });
}

// Close runs first, while the frame, the browser and the items its view may use still exist. It
// also zeroes m_watch, so the unsubscribe below takes effect only when there was no view to close.
// The library's callback holds a bare pointer to the tree and has to be removed before the tree
// goes.
CArchiveFolderTree::~CArchiveFolderTree()
{
    if (m_view)
        Close();
    m_drags->remove();
    if (m_notifyRegistered)
        callLibrary<UnregisterNotifyCallbackFn>(
            "UnregisterNotifyCallback", [](UnregisterNotifyCallbackFn fn) { fn(&onArchiveLibraryNotify); });
    if (m_watch)
        ChangeBus::instance().unsubscribe(m_watch);
    // The items hold references to shell folders; deleting them here releases those while the
    // tree's own members are still alive.
    clear();
}

bool CArchiveFolderTree::opensExtensionOf(const QString &path)
{
    return classOfPath(path) != nullptr;
}

IArchiveFolder *CArchiveFolderTree::archiveFolder() const
{
    if (!m_folder)
        return nullptr;
    // The tree holds the folder: the interface's own reference goes at once.
    return queryInterface<IArchiveFolder>(m_folder.get(), IID_IArchiveFolder).get();
}

IShellBrowser *CArchiveFolderTree::browser() const
{
    return m_browser.get();
}

ArchiveTreeItem *CArchiveFolderTree::rootItem() const
{
    return topLevelItemCount() > 0 ? node(topLevelItem(0)) : nullptr;
}

bool CArchiveFolderTree::treeHasFocus() const
{
    return hasFocus();
}

void CArchiveFolderTree::beep(u32 type)
{
    if (beepHook)
        beepHook(type);
    else
        QApplication::beep();
}

// Loads an archive without touching any window. On failure it returns false and sets a string id
// as the reason, if the caller asked for one; on success the reason is left as it was. Attach must
// follow before the tree shows anything.
bool CArchiveFolderTree::Open(const QString &path, int *reasonId)
{
    int dummy = 0;
    int &reason = reasonId ? *reasonId : dummy;
    QSettings settings;
    m_settings.viewMode = u32(settings.value(QStringLiteral("ListView/View Mode"), 0).toUInt());
    m_settings.flags = u32(settings.value(QStringLiteral("ListView/Flags"), 0).toUInt());
    const Guid *clsid = classOfPath(path);
    // The file test comes before the type test, so a missing file with an unknown extension is
    // reported as missing.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        reason = IDS_OPEN_NO_FILE;
        return false;
    }
    if (!clsid) {
        reason = IDS_OPEN_UNKNOWN_TYPE;
        return false;
    }
    // Up to here a refused path leaves an archive opened earlier in place. From here on the old
    // one is given up, and a failure leaves the tree without a folder, path or list.
    m_folder = nullptr;
    m_path.clear();
    m_list = IdList();
    ComPtr<IShellFolder> folder;
    if (failed(com::ClassRegistry::instance().createInstance(*clsid, IID_IShellFolder, folder)) || !folder) {
        reason = IDS_OPEN_NO_LIBRARY;
        return false;
    }
    IdList list = listFromPath(QFile::encodeName(path));
    if (list.isNull()) {
        reason = IDS_OPEN_NO_FILE;
        return false;
    }
    ComPtr<IPersistFolder> persist;
    folder.queryInterface(IID_IPersistFolder, persist);
    // Unlike a silent start on an empty folder, an archive that does not
    // read is refused here, before any window shows it.
    if (!persist || failed(persist->Initialize(list.data()))) {
        reason = IDS_OPEN_DAMAGED;
        return false;
    }
    m_folder = folder;
    IArchiveFolder *archive = archiveFolder();
    // Only the states 1 and 4 are accepted. A folder without the archive interface is given 2,
    // which sends it down the same path as a failed load.
    const i32 state = archive ? archive->LoadArchive(nullptr) : 2;
    if (state != 1 && state != 4) {
        m_folder = nullptr;
        reason = IDS_OPEN_DAMAGED;
        return false;
    }
    // Path and list are stored only after the load has succeeded, so they describe the folder in
    // m_folder.
    m_path = path;
    m_list = std::move(list);
    return true;
}

// Needs a successful Open and returns false without one. The host, status bar, combo box and frame
// are set before the root is made current, because that selection creates the first view, which
// uses them. The host, status bar and combo box may each be null.
bool CArchiveFolderTree::Attach(CShellViewHost *host, QStatusBar *status, QComboBox *combo)
{
    if (!m_folder)
        return false;
    m_host = host;
    m_status = status;
    m_combo = combo;
    if (host)
        host->setTree(this);
    m_frame = std::make_unique<CWndShellFrame>(this);

    // The root: the archive file in its folder.
    auto *root = new ArchiveTreeItem;
    root->root = true;
    root->absolute = m_list;
    root->relative = m_list.last();
    const IdList parentList = m_list.parent();
    // desktopFolder() hands over a reference of its own.
    const ComPtr<IShellFolder> desktop = ComPtr<IShellFolder>::adopt(desktopFolder());
    // A list of a single item has an empty parent list, and then the desktop itself is the parent
    // folder. For a longer list the parent is bound through the desktop; if that fails, the root
    // has no parent folder and its text falls back to the file name.
    if (parentList.isEmpty()) {
        root->parentFolder = desktop;
    } else {
        ComPtr<IShellFolder> parent;
        void *out = nullptr;
        if (desktop && succeeded(desktop->BindToObject(parentList.data(), IID_IShellFolder, &out)) && out)
            parent = ComPtr<IShellFolder>::adopt(static_cast<IShellFolder *>(out));
        root->parentFolder = parent;
    }
    if (root->parentFolder) {
        const u8 *items[] = { root->relative.data() };
        u32 attrs = 0;
        root->parentFolder->GetAttributesOf(1, items, &attrs);
        root->attributes = attrs;
    }
    // An archive's root lists its folders: the mark comes from the archive.
    ComPtr<IEnumIDList> folders;
    {
        IEnumIDList *e = nullptr;
        if (succeeded(m_folder->EnumObjects(nullptr, shcontf::FOLDERS, &e)) && e) {
            folders = ComPtr<IEnumIDList>::adopt(e);
            IdList first;
            // One folder is enough to decide on the expansion mark, so the enumeration stops after
            // the first.
            if (folders->Next(&first) == S_OK && !first.isNull())
                root->attributes |= sfgao::HASSUBFOLDER;
            else
                root->attributes &= ~sfgao::HASSUBFOLDER;
        }
    }
    FileIcons &icons = FileIcons::instance();
    FileInfo fi;
    if (icons.fileInfo(m_list.data(), shgfi::SYSICONINDEX | shgfi::SMALLICON, &fi))
        root->setIcon(0, icons.icon(fi.iconIndex));
    QString name = root->parentFolder
        ? displayNameOf(root->parentFolder.get(), root->relative.data(), shgdn::NORMAL)
        : QString();
    if (name.isEmpty())
        name = QFileInfo(m_path).fileName();
    root->setText(0, name);
    root->setChildIndicatorPolicy((root->attributes & sfgao::HASSUBFOLDER)
            ? QTreeWidgetItem::ShowIndicator
            : QTreeWidgetItem::DontShowIndicator);
    addTopLevelItem(root);
    // Expanding raises itemExpanded, which fills the first level of folders.
    root->setExpanded(true);
    setCurrentItem(root);
    // Making the root current normally selects it through the signal. This call covers the case
    // where that brought no view, and if the root is already selected it is not reached.
    if (!m_current)
        SelectFolder(root);

    // Changes by other programs reach the tree through the change bus, the
    // library's own through its callback.
    m_watch = ChangeBus::instance().subscribe(
        this,
        [this](u32 event, const IdList &a, const IdList &b) { OnArchiveChange(event, a.data(), b.data()); },
        shcne::ALLEVENTS, m_list, true);
    // Another program's rewrite of the file reaches the change bus as an
    // item change of the archive.
    m_fileWatch = new QFileSystemWatcher(QStringList { m_path }, this);
    connect(m_fileWatch, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        // A file replaced by rename is watched no more: watch the new one.
        if (!m_fileWatch->files().contains(path) && QFileInfo::exists(path))
            m_fileWatch->addPath(path);
        // The watcher does not refresh the tree itself. Its notice returns through the
        // subscription above as UPDATEITEM, so an outside rewrite takes the same path as other
        // changes on the bus.
        ChangeBus::instance().notify(shcne::UPDATEITEM, m_list.data(), nullptr, shcnf::IDLIST);
    });
    m_drags->install();
    connect(
        itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { m_labelEdit->editorClosed(); });
    m_notifyRegistered = callLibrary<RegisterNotifyCallbackFn>(
        "RegisterNotifyCallback", [this](RegisterNotifyCallbackFn fn) { fn(&onArchiveLibraryNotify, this); });
    return true;
}

// A missing argument or a refusing folder gives an empty string and not an error, so a caller that
// needs a visible text must supply its own, as Attach does with the file name.
QString CArchiveFolderTree::displayNameOf(IShellFolder *parent, const u8 *relative, u32 flags) const
{
    if (!parent || !relative)
        return {};
    StrRet name;
    if (failed(parent->GetDisplayNameOf(relative, flags, &name)))
        return {};
    return strRetToString(name, relative);
}

void CArchiveFolderTree::readAttributes(ArchiveTreeItem *item, u32 mask)
{
    if (!item->parentFolder)
        return;
    const u8 *items[] = { item->relative.data() };
    // The variable carries the wanted bits in and the folder's answer out. If the call fails, the
    // item keeps the attributes it had.
    u32 attrs = mask;
    if (succeeded(item->parentFolder->GetAttributesOf(1, items, &attrs)))
        item->attributes = attrs;
    if (item->root) {
        // The archive file itself has no sub-folder bit: ask its folder.
        ComPtr<IEnumIDList> e;
        bool any = false;
        if (m_folder && succeeded(m_folder->EnumObjects(nullptr, shcontf::FOLDERS, e.put())) && e) {
            IdList first;
            any = e->Next(&first) == S_OK && !first.isNull();
        }
        item->attributes
            = any ? (item->attributes | sfgao::HASSUBFOLDER) : (item->attributes & ~sfgao::HASSUBFOLDER);
    }
}

// The root returns the folder that Open loaded, so the archive is not bound a second time through
// its parent. Other items are bound through their parent's folder, and the reference that
// BindToObject hands over is adopted without counting it again. An empty pointer means that the
// folder could not be reached.
ComPtr<IShellFolder> CArchiveFolderTree::bindFolder(ArchiveTreeItem *item) const
{
    if (!item)
        return {};
    if (item->root)
        return m_folder;
    if (!item->parentFolder)
        return {};
    void *out = nullptr;
    if (failed(item->parentFolder->BindToObject(item->relative.data(), IID_IShellFolder, &out)) || !out)
        return {};
    return ComPtr<IShellFolder>::adopt(static_cast<IShellFolder *>(out));
}

// Makes an item for one folder and appends it at the end. It does not look for an existing item
// with the same list and does not sort, so callers check first where a duplicate is possible and
// call sortChildrenOf when they have added their last item.
ArchiveTreeItem *CArchiveFolderTree::InsertChild(
    ArchiveTreeItem *parent, IShellFolder *folder, const u8 *relative)
{
    if (!parent || !folder || !relative)
        return nullptr;
    auto *item = new ArchiveTreeItem;
    item->parentFolder = ComPtr<IShellFolder>(folder);
    item->relative = IdList::copyOf(relative);
    item->absolute = parent->absolute.concat(relative);
    const u8 *items[] = { item->relative.data() };
    u32 attrs = 0xFFFFFFFF;
    folder->GetAttributesOf(1, items, &attrs);
    item->attributes = attrs;
    FileIcons &icons = FileIcons::instance();
    // A negative index means that the archive's own folder picture is not in the cache, and the
    // general closed folder is used.
    const int closed = icons.cachedImageIndex(QStringLiteral("VrArchive"), 4);
    item->setIcon(0, icons.icon(closed >= 0 ? closed : icons.closedFolderIndex()));
    item->setText(0, displayNameOf(folder, relative, shgdn::NORMAL));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setChildIndicatorPolicy(
        (attrs & sfgao::HASSUBFOLDER) ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    // The old value is put back, not simply false, because this also runs inside operations that
    // have set the flag themselves. Icon, text and flags were set before the item joined the tree,
    // so they raise no itemChanged signal.
    const bool wasFilling = m_filling;
    m_filling = true;
    parent->addChild(item);
    m_filling = wasFilling;
    return item;
}

void CArchiveFolderTree::sortChildrenOf(ArchiveTreeItem *item)
{
    if (!item)
        return;
    // Taking items out of the view forgets which were open: keep it.
    std::vector<QTreeWidgetItem *> open;
    // All depths are collected, not just the direct children, because a child taken out loses the
    // open state of everything below it.
    std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *at) {
        for (int i = 0; i < at->childCount(); ++i) {
            if (at->child(i)->isExpanded())
                open.push_back(at->child(i));
            collect(at->child(i));
        }
    };
    collect(item);
    QTreeWidgetItem *current = currentItem();
    // The current folder stays what it was: no selection change goes out.
    const QSignalBlocker block(this);
    // Taking the children out can move Qt's current item. With signals on, that would switch the
    // view to another folder and back again, so they stay blocked until the current item has been
    // restored below.
    QList<QTreeWidgetItem *> children = item->takeChildren();
    // Case is ignored, and the stable sort keeps names that differ only in case, such as "Docs"
    // and "docs", in the order they had.
    std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
    });
    const bool wasFilling = m_filling;
    m_filling = true;
    item->addChildren(children);
    for (QTreeWidgetItem *o : open)
        o->setExpanded(true);
    if (current && currentItem() != current)
        setCurrentItem(current);
    m_filling = wasFilling;
}

void CArchiveFolderTree::FillChildren(ArchiveTreeItem *item)
{
    if (!item || item->expandedOnce)
        return;
    ComPtr<IShellFolder> folder = bindFolder(item);
    // Set before the folder is known to be readable, so a failed attempt is not repeated at each
    // expansion. RefreshItem and clearExpanded reset the flag when the children have to be read
    // again.
    item->expandedOnce = true;
    if (!folder)
        return;
    ComPtr<IEnumIDList> e;
    if (failed(folder->EnumObjects(nullptr, shcontf::FOLDERS, e.put())) || !e)
        return;
    IdList child;
    while (e->Next(&child) == S_OK) {
        if (!child.isNull())
            InsertChild(item, folder.get(), child.data());
        child = IdList();
    }
    // One sort after the loop serves all the new items, instead of one for each insertion.
    sortChildrenOf(item);
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void CArchiveFolderTree::onItemExpanded(QTreeWidgetItem *item)
{
    if (!m_filling && item)
        FillChildren(node(item));
}

// Does not look at m_current, so a caller must first move the selection out of the sub-tree, as
// RefreshItem does by selecting `item`.
void CArchiveFolderTree::deleteChildren(ArchiveTreeItem *item)
{
    for (QTreeWidgetItem *child : item->takeChildren()) {
        if (m_cutItem == child)
            m_cutItem = nullptr;
        delete child;
    }
}

void CArchiveFolderTree::clearExpanded(ArchiveTreeItem *item)
{
    // With the flag off, the next expansion reads the folder afresh.
    item->expandedOnce = false;
    const bool wasFilling = m_filling;
    m_filling = true;
    item->setExpanded(false);
    m_filling = wasFilling;
}

// Rewrites the lists of an item and everything loaded below it after a rename. A null newRelative
// means that the item's own name is unchanged and only its place is new. The parent goes first
// because each absolute list is built from the one above: when A becomes B, B's list is made first
// and its child C then gets B's list plus C.
void CArchiveFolderTree::rebuildLists(ArchiveTreeItem *item, const u8 *newRelative)
{
    if (newRelative)
        item->relative = IdList::copyOf(newRelative);
    auto *parent = static_cast<ArchiveTreeItem *>(item->parent());
    if (parent)
        item->absolute = parent->absolute.concat(item->relative);
    ComPtr<IShellFolder> folder = item->childCount() ? bindFolder(item) : ComPtr<IShellFolder>();
    for (int i = 0; i < item->childCount(); ++i) {
        ArchiveTreeItem *child = node(item->child(i));
        // The children were bound under the old name, so they get the folder bound anew. If
        // binding fails, they keep the one they have.
        if (folder)
            child->parentFolder = folder;
        rebuildLists(child, nullptr);
    }
}

// Brings one item in line with the archive and keeps as many existing items as it can, since they
// carry the open state and the selection. An item that was not yet filled only has its expansion
// mark corrected. False comes back for a null item or a folder that cannot be bound.
bool CArchiveFolderTree::RefreshItem(ArchiveTreeItem *item, bool recurse)
{
    if (!item)
        return false;
    const bool hadMark
        = item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator || item->childCount() > 0;
    readAttributes(item, kRefreshMask);
    const bool hasSub = item->attributes & sfgao::HASSUBFOLDER;
    if (hadMark && !hasSub) {
        // Walking up from the current folder finds out whether it lies below this item. If so, the
        // item is selected before its children are deleted.
        for (QTreeWidgetItem *p = m_current; p; p = p->parent())
            if (p->parent() == item) {
                setCurrentItem(item);
                break;
            }
        deleteChildren(item);
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        clearExpanded(item);
        return true;
    }
    // The new sub-folders are not read now; clearing expandedOnce leaves that to the next
    // expansion.
    if (!hadMark && hasSub) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        item->expandedOnce = false;
        return true;
    }
    if (!item->expandedOnce)
        return true;
    ComPtr<IShellFolder> folder = bindFolder(item);
    if (!folder)
        return false;
    struct Present
    {
        ArchiveTreeItem *item;
        bool matched;
    };
    std::vector<Present> present;
    for (int i = 0; i < item->childCount(); ++i)
        present.push_back({ node(item->child(i)), false });
    // Children whose item bytes are unchanged match at once (a folder of
    // thousands is refreshed without comparing each pair); the rest are
    // compared by the folder, as the shell compares items.
    QHash<QByteArray, size_t> byBytes;
    for (size_t i = 0; i < present.size(); ++i)
        byBytes.insert(present[i].item->relative.toByteArray(), i);
    std::vector<IdList> fresh;
    ComPtr<IEnumIDList> e;
    if (succeeded(folder->EnumObjects(nullptr, shcontf::FOLDERS, e.put())) && e) {
        IdList child;
        std::vector<IdList> unsure;
        while (e->Next(&child) == S_OK) {
            if (child.isNull())
                continue;
            const auto same = byBytes.constFind(child.toByteArray());
            // The matched test lets each existing child be claimed once. A second entry with the
            // same bytes goes to the slower comparison.
            if (same != byBytes.constEnd() && !present[*same].matched)
                present[*same].matched = true;
            else
                unsure.push_back(std::move(child));
            child = IdList();
        }
        e = nullptr;
        for (IdList &candidate : unsure) {
            bool found = false;
            for (Present &p : present) {
                // CompareIDs answers S_OK for equal items, so this catches a folder whose bytes
                // changed but which is still the same one. For example, with 1000 children of
                // which two changed, only those two are compared this way.
                if (!p.matched && folder->CompareIDs(0, p.item->relative.data(), candidate.data()) == S_OK) {
                    p.matched = true;
                    found = true;
                    break;
                }
            }
            if (!found)
                fresh.push_back(std::move(candidate));
        }
    }
    std::vector<ArchiveTreeItem *> unmatched;
    for (const Present &p : present)
        if (!p.matched)
            unmatched.push_back(p.item);
    // What follows depends on the two leftovers, `unmatched` for items that are gone and `fresh`
    // for new ones. Only gone: delete them. Only new: insert them. One of each: treat it as a
    // rename. Other mixtures, such as two gone and one new, cannot be paired up, so the whole
    // level is rebuilt.
    if (fresh.empty()) {
        for (ArchiveTreeItem *gone : unmatched) {
            for (QTreeWidgetItem *p = m_current; p; p = p->parent())
                if (p == gone) {
                    setCurrentItem(item);
                    break;
                }
            if (m_cutItem == gone)
                m_cutItem = nullptr;
            delete gone;
        }
        if (item->childCount() == 0) {
            item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
            clearExpanded(item);
        }
    } else if (unmatched.empty()) {
        for (const IdList &n : fresh)
            InsertChild(item, folder.get(), n.data());
        sortChildrenOf(item);
    } else if (unmatched.size() == 1 && fresh.size() == 1) {
        // One gone and one new: a rename in place keeps the sub-tree.
        ArchiveTreeItem *renamed = unmatched.front();
        rebuildLists(renamed, fresh.front().data());
        const bool wasFilling = m_filling;
        m_filling = true;
        renamed->setText(0, displayNameOf(folder.get(), renamed->relative.data(), shgdn::NORMAL));
        m_filling = wasFilling;
        sortChildrenOf(item);
    } else {
        for (QTreeWidgetItem *p = m_current; p; p = p->parent())
            if (p->parent() == item) {
                setCurrentItem(item);
                break;
            }
        deleteChildren(item);
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        clearExpanded(item);
        // expandedOnce was just cleared, so this expansion reads the children again through
        // onItemExpanded.
        item->setExpanded(true);
        // Returning here matters: `present` still points to the children that were just deleted,
        // and the recursion below would use them.
        return true;
    }
    // Only matched children are visited. The pointers to unmatched ones may refer to deleted
    // items, and new ones have just been read.
    if (recurse)
        for (const Present &p : present)
            if (p.matched)
                RefreshItem(p.item, true);
    return true;
}

// Walks down from the root, one level per round. With `expand`, unread folders on the way are
// filled; without it the walk stops at the first of them. With `nearest`, a failed search gives
// the deepest item reached instead of null, but a list outside the archive gives null either way.
ArchiveTreeItem *CArchiveFolderTree::FindItem(const u8 *list, bool expand, bool nearest)
{
    ArchiveTreeItem *root = rootItem();
    if (!root || !list)
        return nullptr;
    if (listsEqual(root->absolute.data(), list))
        return root;
    if (!isLeadingPart(root->absolute.data(), list))
        return nullptr;
    const int depth = listCount(list);
    ArchiveTreeItem *at = root;
    while (at) {
        if (!at->expandedOnce) {
            if (!expand)
                break;
            FillChildren(at);
        }
        ArchiveTreeItem *next = nullptr;
        for (int i = 0; i < at->childCount(); ++i) {
            ArchiveTreeItem *child = node(at->child(i));
            // Say the root's list has 3 items and the wanted one 5: a child with 4 that leads the
            // list becomes the next level, and its child with 5 is the result. Siblings are
            // skipped because their bytes differ.
            if (child->absolute.count() <= depth && isLeadingPart(child->absolute.data(), list)) {
                if (child->absolute.count() == depth)
                    return child;
                next = child;
                break;
            }
        }
        if (!next)
            break;
        at = next;
    }
    return nearest ? at : nullptr;
}

void CArchiveFolderTree::refreshAll()
{
    IArchiveFolder *archive = archiveFolder();
    // S_FALSE puts the whole refresh off by 100 ms, again and again until the library is free. The
    // timer is tied to the tree and ends with it.
    if (archive && archive->RefreshArchive(window()) == S_FALSE) {
        // The library is changing the archive: after its job.
        QTimer::singleShot(100, this, [this] { refreshAll(); });
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RefreshItem(rootItem(), true);
    QApplication::restoreOverrideCursor();
}

// Must run on the tree's thread, since it changes items directly; onArchiveLibraryNotify sees to
// that for the library's calls. Events for folders that are not loaded need little or no work,
// because those folders are read when they are first expanded.
void CArchiveFolderTree::OnArchiveChange(u32 event, const u8 *list1, const u8 *list2)
{
    if (!m_folder || !list1)
        return;
    // True only strictly below the archive, so the archive's own list cannot be taken for a folder
    // made or removed inside it.
    const bool under = isLeadingPart(m_list.data(), list1) && !listsEqual(m_list.data(), list1);
    const QString archive = m_path;
    // Paths compare exactly, as the file system does.
    auto isArchive = [&](const u8 *list) {
        const auto path = pathOfList(list);
        return path && QFile::decodeName(*path) == archive;
    };
    switch (event) {
    case shcne::CREATE:
        if (isArchive(list1))
            refreshAll();
        break;
    case shcne::MKDIR: {
        if (!under)
            break;
        const IdList made = IdList::copyOf(list1);
        ArchiveTreeItem *parent = FindItem(made.parent().data(), false, false);
        // The bus and the library's callback both lead here, so a folder that already has an item
        // is left alone and a second report of it adds nothing.
        if (!parent || FindItem(list1, false, false))
            break;
        if (parent->expandedOnce) {
            if (ComPtr<IShellFolder> folder = bindFolder(parent)) {
                InsertChild(parent, folder.get(), made.last().data());
                sortChildrenOf(parent);
            }
        } else {
            // An unread parent gets just the mark; the new folder appears when the parent is
            // expanded and filled.
            parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        break;
    }
    case shcne::RMDIR: {
        if (!under)
            break;
        if (ArchiveTreeItem *gone = FindItem(list1, false, false)) {
            auto *parent = static_cast<ArchiveTreeItem *>(gone->parent());
            // The selection moves to the parent while the item still exists, also when the current
            // folder lies deeper inside the removed one.
            for (QTreeWidgetItem *p = m_current; p; p = p->parent())
                if (p == gone) {
                    setCurrentItem(parent);
                    break;
                }
            if (m_cutItem == gone)
                m_cutItem = nullptr;
            delete gone;
            if (parent && parent->childCount() == 0) {
                readAttributes(parent, kRefreshMask);
                parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
                clearExpanded(parent);
            }
        } else if (ArchiveTreeItem *deepest = FindItem(list1, false, true)) {
            // The removed folder had no item of its own, so its nearest loaded ancestor is asked
            // again whether it still has sub-folders.
            readAttributes(deepest, kRefreshMask);
            if (!(deepest->attributes & sfgao::HASSUBFOLDER)) {
                deepest->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
                deepest->expandedOnce = false;
            }
        }
        break;
    }
    case shcne::UPDATEDIR:
        if (ArchiveTreeItem *item = FindItem(list1, false, false))
            RefreshItem(item, false);
        break;
    case shcne::UPDATEITEM:
        if (isArchive(list1)) {
            // Another program may have taken folders out or put new ones in:
            // the tree follows them as well as the view.
            refreshAll();
            if (m_view)
                m_view->Refresh();
        }
        break;
    case shcne::RENAMEFOLDER:
        if (ArchiveTreeItem *item = FindItem(list1, false, false); item && list2) {
            const IdList to = IdList::copyOf(list2);
            // Only the last item of the new list is used: the folder keeps its parent and changes
            // its name. The lists below it are rebuilt as well, so later lookups find the loaded
            // sub-tree under the new name.
            rebuildLists(item, to.last().data());
            const bool wasFilling = m_filling;
            m_filling = true;
            item->setText(0, displayNameOf(item->parentFolder.get(), item->relative.data(), shgdn::NORMAL));
            m_filling = wasFilling;
            sortChildrenOf(static_cast<ArchiveTreeItem *>(item->parent()));
            // The address shows the full path of the current folder, which contains the new name.
            if (item == m_current)
                FillAddressCurrent();
        }
        break;
    default:
        break;
    }
}

void CArchiveFolderTree::onCurrentChanged(QTreeWidgetItem *current)
{
    // With no current item the last view stays, and only the address is filled again.
    if (current)
        SelectFolder(node(current));
    FillAddressCurrent();
}

// Switches the view to the item's folder. The new view is created completely before the old one is
// removed, so a failure on the way returns false with the old view and m_current untouched. The
// folder already shown also returns false, which keeps a repeated selection from rebuilding its
// view.
bool CArchiveFolderTree::SelectFolder(ArchiveTreeItem *item)
{
    if (!item || item == m_current)
        return false;
    ComPtr<IShellFolder> folder = bindFolder(item);
    if (!folder)
        return false;
    bool focusInHost = false;
    // Asked before any window changes, because removing the old view would lose the answer. If the
    // focus was somewhere in the host, the new view gets it; otherwise it stays where it is, for
    // example in the tree.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == m_host.data()) {
            focusInHost = true;
            break;
        }
    void *out = nullptr;
    if (failed(folder->CreateViewObject(m_host, IID_IShellView, &out)) || !out)
        return false;
    ComPtr<IShellView> view = ComPtr<IShellView>::adopt(static_cast<IShellView *>(out));
    FolderSettings settings = m_settings;
    // The old view's present mode and flags carry over to the new one. The first view uses the
    // stored settings, where a mode of 0 stands for none chosen and becomes 4.
    if (m_view)
        m_view->GetCurrentInfo(&settings);
    if (settings.viewMode == 0)
        settings.viewMode = 4;
    QWidget *window = nullptr;
    const QRect rect = m_host ? m_host->rect() : QRect(0, 0, 400, 300);
    // The old view is passed along, so it must still be alive here; removeCurrentView comes only
    // afterwards.
    if (failed(view->CreateViewWindow(m_view.get(), settings, m_browser.get(), rect, &window)) || !window)
        return false;
    if (m_host)
        m_host->Adopt(window);
    removeCurrentView();
    m_settings = settings;
    m_view = view;
    m_viewWindow = window;
    m_current = item;
    if (focusInHost)
        window->setFocus();
    m_view->UIActivate(focusInHost ? 2 : 1);
    m_currentIsRoot = item->root;
    if (m_frame)
        m_frame->Attach(window);
    invalidateCommandState();
    if (m_readOnly < 0)
        isReadOnly();
    return true;
}

bool CArchiveFolderTree::isReadOnly()
{
    // A negative value means not asked yet. The archive is asked once and the answer kept; without
    // an archive the result is true and is not kept, so a later call asks again.
    if (m_readOnly < 0) {
        IArchiveFolder *archive = archiveFolder();
        if (!archive)
            return true;
        m_readOnly = archive->IsArchiveReadOnly() ? 1 : 0;
    }
    return m_readOnly == 1;
}

void CArchiveFolderTree::removeCurrentView()
{
    if (!m_view)
        return;
    // The order matters: the frame lets go of the window and the view is deactivated while that
    // window still exists, then the window is destroyed, and the reference to the view goes last.
    if (m_frame)
        m_frame->Detach(false);
    m_view->UIActivate(0);
    m_view->DestroyViewWindow();
    m_view = nullptr;
    m_viewWindow = nullptr;
}

void CArchiveFolderTree::Close()
{
    if (m_frame)
        m_frame->Detach(false);
    if (m_view) {
        // The settings have to be read before the view is removed. Without a view nothing is
        // saved, so a second Close does not write them again.
        m_view->GetCurrentInfo(&m_settings);
        QSettings settings;
        settings.setValue(QStringLiteral("ListView/View Mode"), m_settings.viewMode);
        settings.setValue(QStringLiteral("ListView/Flags"), m_settings.flags);
    }
    removeCurrentView();
    m_current = nullptr;
    if (m_watch) {
        ChangeBus::instance().unsubscribe(m_watch);
        // Zero marks the subscription as ended, which keeps the destructor from ending it a second
        // time.
        m_watch = 0;
    }
}

void CArchiveFolderTree::FillAddressList()
{
    if (!m_combo)
        return;
    // Clearing and refilling would otherwise send out index changes as if the user had picked a
    // folder.
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    ArchiveTreeItem *root = rootItem();
    if (!root)
        return;
    auto add = [this](ArchiveTreeItem *item, const QString &text, int indent) {
        // Each entry carries a bare pointer to its tree item, valid only as long as that item
        // exists.
        m_combo->addItem(item->icon(0), QString(indent, QLatin1Char(' ')) + text,
            QVariant::fromValue(static_cast<void *>(item)));
        if (item == m_current)
            m_combo->setCurrentIndex(m_combo->count() - 1);
    };
    add(root, QFileInfo(m_path).fileName(), 0);
    std::vector<ArchiveTreeItem *> path;
    // Inserting at the front turns the walk upwards into a path from the top folder down, without
    // the root.
    for (QTreeWidgetItem *p = m_current; p && p != root; p = p->parent())
        path.insert(path.begin(), node(p));
    for (int i = 0; i < root->childCount(); ++i) {
        ArchiveTreeItem *top = node(root->child(i));
        add(top, top->text(0), 2);
        // Below the top level only the way to the current folder is listed, not its siblings. For
        // a current folder a/b/c, a is indented by 2 spaces, b by 4 and c by 6.
        if (!path.empty() && path.front() == top)
            for (size_t d = 1; d < path.size(); ++d)
                add(path[d], path[d]->text(0), int(2 * d + 2));
    }
}

void CArchiveFolderTree::FillAddressCurrent()
{
    FillAddressList();
    if (!m_combo || !m_current)
        return;
    const int at = m_combo->currentIndex();
    if (at < 0)
        return;
    // The list shows short names, but the selected entry is given the full path: the file's path
    // for the root, the folder's parsing name cut to 520 characters for the others.
    const QString full = m_current->root ? m_path : parsingNameOf(m_current->absolute.data()).left(520);
    m_combo->setItemText(at, full);
}
