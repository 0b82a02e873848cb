/*
 * Runs the list window of one archive folder inside a host browser: CreateViewWindow stores the
 * host's interfaces and settings, builds the widgets, fills and sorts the rows, and then joins the
 * folder's views so later changes reach a complete list. A details tree and an icon list share one
 * row model and one selection, so changing the mode only changes which of them is on top. Rows
 * flow from the folder's enumerator through FillList into the model, and SortItems orders them
 * afterwards. Actions flow back through signals to the browser, the folder or the item menu. A
 * process-wide list of live views serves recolouring, clipboard notices and window lookup.
 */
#include "archive/shell/ui/ArchiveShellView.h"

#include "archive/shell/ArchiveJob.h"

#include "archive/shell/ArchiveExports.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/ui/ArchiveRowModel.h"
#include "platform/core/ByteSize.h"
#include "platform/shell/IContextMenu.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace pf;
using namespace pf::shell;

namespace {
// Views enter in the constructor and leave in the destructor, so a pointer in here stays valid
// until its view is destroyed. The list is not locked, which relies on use from the UI thread
// alone.
std::vector<CArchiveShellView *> &openViews()
{
    static std::vector<CArchiveShellView *> views;
    return views;
}

// Column widths counted in digits, not pixels: CreateViewWindow multiplies them by the width of
// "0" in the list's font. With a 7 pixel digit the first column gets 40 * 7 = 280 pixels.
const int kWidths[7] = { 40, 10, 20, 20, 10, 12, 10 };

// A COLORREF keeps red in its lowest byte, the reverse of the usual RGB order: 0x0000FF gives
// (255, 0, 0), which is red, and 0xFF0000 gives blue.
QColor fromColorRef(u32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
// Hands a list's key presses to its view's accelerators first; a shortcut
// override for one of them keeps the key from the host's shortcuts.
class EditKeys : public QObject
{
public:
    // The list becomes the parent, so the filter is deleted with it and needs no other owner.
    EditKeys(QAbstractItemView *list, std::function<bool(QKeyEvent *)> translate)
        : QObject(list)
        , m_translate(std::move(translate))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        // False passes the key on to the list's own handling, such as arrow keys or the key that
        // starts an edit.
        if (!m_translate(key))
            return false;
        event->accept();
        return true;
    }

private:
    std::function<bool(QKeyEvent *)> m_translate;
};

// The notices a host sends to the view's window to have the archive read
// again: the monitor's (with the window as owner) and the two reloads.
class ReloadNotices final : public QObject
{
public:
    // Owned by the window it watches, so the callback cannot outlive that window.
    ReloadNotices(QWidget *window, std::function<void(bool withOwner)> reload)
        : QObject(window)
        , m_reload(std::move(reload))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const int type = int(event->type());
        if (type == ArchiveModule::monitorNotifyEvent()) {
            m_reload(true);
            return true;
        }
        if (type == QEvent::User + kArchiveViewReloadEvent
            || type == QEvent::User + kArchiveViewReloadAgainEvent) {
            m_reload(false);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> m_reload;
};

} // namespace

void CArchiveShellView::installEditKeys(QAbstractItemView *view)
{
    // The callback holds a bare pointer to this view. That works because the view's destructor
    // deletes the window, and with it the lists and their filters, before the view itself is gone.
    new EditKeys(view, [this](QKeyEvent *key) {
        // While a name is edited in place its editor keeps the keys.
        return !m_labelEditing && translateEditKey(key);
    });
}

CArchiveShellView::CArchiveShellView(CArchiveFolder *folder)
    : RefCounted(0)
    , m_folder(folder)
{
    ArchiveModule::objectCreated();
    openViews().push_back(this);
}

void installArchiveDragStarter(QAbstractItemView *view, CArchiveShellView *owner);

// Leaves the folder's sink list first, so no change notice arrives while the window is being torn
// down. After DestroyViewWindow, RemoveView and RevokeDropTarget run here a second time. The
// window pointer is already null if the host deleted the parent widget, so the window is not
// deleted twice.
CArchiveShellView::~CArchiveShellView()
{
    m_folder->RemoveView(this);
    RevokeDropTarget();
    if (m_window)
        delete m_window.data();
    auto &v = openViews();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    m_folder = nullptr; // before the object counts as gone
    ArchiveModule::objectDestroyed();
}

HResult CArchiveShellView::QueryInterface(const Guid &iid, void **out)
{
    // The first argument is the pointer that stands for the whole object. The row sink and drop
    // site bases are left out of the table, so they can be used only from C++ and not through a
    // query.
    return queryInterfaceTable(static_cast<IShellView *>(this), iid, out,
        { interfaceEntry<IShellView>(IID_IShellView, this),
            interfaceEntry<IViewCommands>(IID_IViewCommands, this),
            interfaceEntry<IListViewAccess>(IID_IListViewAccess, this) });
}

void CArchiveShellView::RecolorArchiveViews(int type, i32 colour)
{
    // The stored colour is read once here and then given to every view of that type, instead of
    // each view reading the settings again.
    if (colour == -1)
        colour = CArchiveSettings().GetBkColor(type);
    // Works on a copy, so a view that opens or closes during the loop cannot invalidate the
    // iterators. The newest view is recoloured first.
    const auto views = openViews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        CArchiveDocument *doc = (*it)->m_folder->document();
        if (doc && GetArchiveTypeFromPath(doc->path()) == type)
            (*it)->SetBkColor(colour);
    }
}

// Accepts the view's window itself or a widget at any depth below it. A null widget, or one
// outside all the views, gives null.
CArchiveShellView *CArchiveShellView::ViewOfWindow(QWidget *widget)
{
    for (CArchiveShellView *v : openViews())
        if (widget && v->m_window && (v->m_window == widget || v->m_window->isAncestorOf(widget)))
            return v;
    return nullptr;
}

void CArchiveShellView::ClipboardChanged()
{
    // Copied for the same reason as in RecolorArchiveViews: the handler may change the list of
    // open views.
    const auto views = openViews();
    for (CArchiveShellView *v : views)
        v->onClipboardChanged();
}

HResult CArchiveShellView::GetWindow(QWidget **window)
{
    if (window)
        *window = nullptr;
    return E_NOTIMPL;
}

// S_OK tells the host that the key was used up, S_FALSE that it may go on. During an in-place edit
// Ctrl+C therefore stays with the text editor and does not run the view's copy command.
HResult CArchiveShellView::TranslateAccelerator(QKeyEvent *key)
{
    if (!key)
        return S_FALSE;
    QAbstractItemView *view = activeView();
    // While a name is edited in place its editor holds the focus.
    QWidget *focus = QApplication::focusWidget();
    const bool editing = view && focus && focus != view && view->isAncestorOf(focus);
    if (editing) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Moving the focus back to the list makes Qt's item editor commit its text and close,
            // which leads to renameRow through the model.
            view->setFocus();
            return S_OK;
        }
        return S_FALSE;
    }
    return translateEditKey(key) ? S_OK : S_FALSE;
}

HResult CArchiveShellView::UIActivate(u32 state)
{
    if (state > 2)
        return E_INVALIDARG;
    // A repeated state must not merge the menus a second time. A move between 1 and 2 does go on
    // and merges again with the new state.
    if (state == m_activation)
        return S_OK;
    m_activation = state;
    if (state == 0)
        RemoveMenus();
    else
        MergeMenus(state);
    if (state == 2 && activeView())
        activeView()->setFocus();
    return S_OK;
}

// Null until CreateViewWindow has built the stack and again once the window is deleted, so callers
// must check it.
QAbstractItemView *CArchiveShellView::activeView() const
{
    if (!m_stack)
        return nullptr;
    return m_viewMode == 4 ? static_cast<QAbstractItemView *>(m_details.data())
                           : static_cast<QAbstractItemView *>(m_icons.data());
}

// Asked by the model through its canEdit hook. The error flag comes from the last FillList: a list
// that holds an error item offers no renaming.
bool CArchiveShellView::canEditLabels() const
{
    CArchiveDocument *doc = m_folder->document();
    return doc && !m_errorItem && doc->isChangeable();
}

HResult CArchiveShellView::CreateViewWindow(
    IShellView *, const FolderSettings &settings, IShellBrowser *browser, const QRect &rect, QWidget **window)
{
    if (window)
        *window = nullptr;
    // One window at a time: DestroyViewWindow must run before the view can be given another.
    if (m_window)
        return E_UNEXPECTED;
    if (!browser)
        return E_INVALIDARG;
    m_viewMode = settings.viewMode;
    m_folderFlags = settings.flags;
    // adopt takes over a reference without adding one, so the borrowed browser pointer needs its
    // own AddRef first. The pointer from QueryInterface below already carries a reference and is
    // adopted as it is.
    browser->AddRef();
    m_browser = ComPtr<IShellBrowser>::adopt(browser);
    void *p = nullptr;
    if (succeeded(browser->QueryInterface(IID_ICommDlgBrowser, &p)) && p)
        m_dialogBrowser = ComPtr<ICommDlgBrowser>::adopt(static_cast<ICommDlgBrowser *>(p));
    QWidget *parent = nullptr;
    browser->GetWindow(&parent);

    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("104"));
    m_window = w;
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *stack = new QStackedWidget(w);
    m_stack = stack;
    layout->addWidget(stack);
    // The model is a child of the window and dies with it. Its plain pointer does not clear
    // itself, which is why DestroyViewWindow resets it by hand.
    m_model = new ArchiveRowModel(m_folder.get(), w);
    m_model->canEdit = [this] { return canEditLabels(); };
    m_model->rename = [this](int row, const QString &name) { renameRow(row, name); };
    auto *details = new QTreeView(stack);
    details->setRootIsDecorated(false);
    details->setUniformRowHeights(true);
    details->setAllColumnsShowFocus(true);
    details->setSelectionMode(QAbstractItemView::ExtendedSelection);
    details->setModel(m_model);
    details->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    details->header()->setSectionsClickable(true);
    details->header()->setSortIndicatorShown(true);
    m_details = details;
    auto *icons = new QListView(stack);
    icons->setModel(m_model);
    // Both lists must already have the model here: a selection model fits only a view on the same
    // model, and setModel would replace it with a new one. Sharing it keeps the selection and the
    // current row across a mode change.
    icons->setSelectionModel(details->selectionModel());
    icons->setSelectionMode(QAbstractItemView::ExtendedSelection);
    icons->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_icons = icons;
    m_selection = details->selectionModel();
    stack->addWidget(details);
    stack->addWidget(icons);
    const int unit = details->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < 7; ++c)
        details->setColumnWidth(c, kWidths[c] * unit);
    QObject::connect(details->header(), &QHeaderView::sectionClicked, w,
        [this](int column) { SortByColumn(column, true); });
    // The window is the context object of these connections, so they end with it and the captured
    // view is not called afterwards.
    QObject::connect(
        m_selection, &QItemSelectionModel::selectionChanged, w, [this] { onSelectionChanged(); });
    for (QAbstractItemView *v :
        { static_cast<QAbstractItemView *>(details), static_cast<QAbstractItemView *>(icons) }) {
        QObject::connect(
            v, &QAbstractItemView::activated, w, [this](const QModelIndex &i) { onActivated(i.row()); });
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(v, &QWidget::customContextMenuRequested, w, [this, v](const QPoint &at) {
            // A scroll area reports this point in viewport coordinates, so it is mapped from the
            // viewport and not from the list's outer frame.
            const QPoint screen = v->viewport()->mapToGlobal(at);
            ShowContextMenu(&screen, false);
        });
        installArchiveDragStarter(v, this);
        installEditKeys(v);
    }

    new ReloadNotices(w, [this](bool withOwner) {
        m_folder->RefreshArchive(withOwner ? m_window.data() : nullptr);
        Refresh();
    });
    // Needs the stack and both lists in place. It also corrects the mode the host passed, so 0 or
    // 7 is stored as 1 and GetCurrentInfo later reports 1.
    SetViewMode(m_viewMode);
    SetBkColor(-1);
    // The view's ten buttons go to the browser's toolbar when it has one
    // (TB_ADDBUTTONS); a browser without one keeps them in the menus.
    constexpr u32 kAddButtons = 0x0414; // TB_ADDBUTTONS
    qintptr added = 0;
    m_browser->SendToolbarMessage(kAddButtons, 10, 0, &added);
    w->setGeometry(rect);
    w->lower();
    // Relies on the folder flags and dialog browser stored above, which decide which items get in.
    // Sorting must come after it, because the rows arrive in the enumerator's order.
    FillList(w);
    RegisterDropTarget();
    if (IBrowserStatusBar *bar = m_browser->statusBar())
        bar->setParts({ 144, -1 });
    UpdateStatusBar();
    SortItems();
    // NoUpdate makes the first row current without selecting it: the keyboard has a starting
    // point, while the status bar still counts all objects.
    if (m_model->rowCount() > 0)
        m_selection->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    // Joined last, so a change of the archive is not reported to a half-built list.
    m_folder->AddView(this);
    w->show();
    if (window)
        *window = w;
    return S_OK;
}

HResult CArchiveShellView::DestroyViewWindow()
{
    if (!m_window)
        return E_UNEXPECTED;
    // The order matters: notices stop first, then menus, drop target and clipboard are undone
    // while window and browser still exist, and the browser is released at the end.
    m_folder->RemoveView(this);
    RemoveMenus();
    RevokeDropTarget();
    if (m_inClipboardChain)
        LeaveClipboardChain();
    m_dialogBrowser.reset();
    delete m_window.data();
    m_model = nullptr;
    m_selection = nullptr;
    m_browser.reset();
    return S_OK;
}

HResult CArchiveShellView::GetCurrentInfo(FolderSettings *settings)
{
    if (!settings)
        return E_INVALIDARG;
    settings->viewMode = m_viewMode;
    settings->flags = m_folderFlags;
    return S_OK;
}

HResult CArchiveShellView::SaveViewState()
{
    return E_NOTIMPL;
}

HResult CArchiveShellView::SelectItem(const u8 *, u32)
{
    return E_NOTIMPL;
}

HResult CArchiveShellView::GetItemObject(u32 svgio, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    // Two interfaces can be asked for. With an error item in the list even these are refused.
    if (m_errorItem
        || (iid != IID_IContextMenu && iid != Guid(0x0000010E, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46)))
        return E_NOINTERFACE;
    std::vector<int> rows;
    if (svgio == svgio::SELECTION)
        rows = selectedRows();
    else if (svgio == svgio::ALLVIEW)
        for (int r = 0; m_model && r < m_model->rowCount(); ++r)
            rows.push_back(r);
    // Covers an empty selection, an empty list and any svgio value other than the two handled
    // above.
    if (rows.empty())
        return E_INVALIDARG;
    // These pointers refer to items the model still owns, so the rows must not change before
    // GetUIObjectOf has read them.
    std::vector<const u8 *> lists;
    for (int r : rows)
        lists.push_back(m_model->item(r));
    return m_folder->GetUIObjectOf(m_window, u32(lists.size()), lists.data(), iid, out);
}

// Replaces all rows with a fresh, unsorted enumeration. Old rows are dropped before the folder is
// asked, so a failure leaves the list empty. S_FALSE from the folder counts as success with
// nothing to show.
HResult CArchiveShellView::FillList(QWidget *owner)
{
    if (!m_model)
        return E_UNEXPECTED;
    m_model->resetRows({});
    u32 flags = shcontf::NONFOLDERS | shcontf::INCLUDEHIDDEN;
    if (!(m_folderFlags & 0x80))
        flags |= shcontf::FOLDERS;
    ComPtr<IEnumIDList> e;
    const HResult r = m_folder->EnumObjects(owner, flags, e.put());
    if (r == S_FALSE)
        return S_OK;
    if (failed(r) || !e)
        return failed(r) ? r : E_FAIL;
    m_errorItem = false;
    std::vector<IdList> rows;
    QSet<QByteArray> names;
    IdList item;
    while (e->Next(&item) == S_OK) {
        if (ArchiveItem::isError(item.data()))
            m_errorItem = true;
        // The comparison is by bytes, so "a.txt" and "A.txt" both get a row.
        const QByteArray name = ArchiveItem::name(item.data()).toByteArray();
        // Of several members of one name only the first is shown.
        if (names.contains(name))
            continue;
        if (m_dialogBrowser && m_dialogBrowser->IncludeObject(this, item.data()) != S_OK)
            continue;
        // Recorded only once the host has accepted the item, so a refused item does not hide a
        // later one of the same name.
        names.insert(name);
        rows.push_back(std::move(item));
    }
    m_model->resetRows(std::move(rows));
    return S_OK;
}

void CArchiveShellView::SortItems()
{
    if (!m_model)
        return;
    const i64 column = m_sortColumn;
    const bool desc = m_descending;
    CArchiveFolder *f = m_folder.get();
    m_model->sortBy([f, column, desc](const u8 *a, const u8 *b) {
        // Folders stay in front in both directions.
        const bool fa = ArchiveItem::isFolder(a);
        if (fa != ArchiveItem::isFolder(b))
            return fa;
        // Equal items must give false in both directions, as a sort predicate requires. Descending
        // order therefore tests for greater and does not just negate the ascending test.
        const int order = compareOrder(f->CompareIDs(column, a, b));
        return desc ? order > 0 : order < 0;
    });
    if (m_details)
        m_details->header()->setSortIndicator(
            m_sortColumn, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Only a header click turns the order round. With column 2 ascending, one click gives descending
// and the next ascending again, while a call with fromClick false always ends ascending.
void CArchiveShellView::SortByColumn(int column, bool fromClick)
{
    if (column == m_sortColumn) {
        m_descending = fromClick && !m_descending;
    } else {
        m_sortColumn = column;
        m_descending = false;
    }
    SortItems();
}

void CArchiveShellView::SetViewMode(u32 mode)
{
    if (mode < 1 || mode > 4)
        mode = 1;
    // Kept even without a window, so activeView and GetCurrentInfo agree with it later.
    m_viewMode = mode;
    if (!m_stack)
        return;
    if (mode == 4) {
        // The name "1000" moves to whichever list is shown, so a lookup by that name finds the
        // visible one.
        m_icons->setObjectName(QString());
        m_details->setObjectName(QStringLiteral("1000"));
        m_stack->setCurrentWidget(m_details);
        return;
    }
    m_details->setObjectName(QString());
    m_icons->setObjectName(QStringLiteral("1000"));
    m_icons->setViewMode(mode == 1 ? QListView::IconMode : QListView::ListMode);
    // With wrapping on, mode 3 fills a column downwards before starting the next, while modes 1
    // and 2 fill rows from left to right.
    m_icons->setFlow(mode == 3 ? QListView::TopToBottom : QListView::LeftToRight);
    m_icons->setWrapping(true);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setMovement(mode == 1 && (m_folderFlags & 0x1) ? QListView::Snap : QListView::Static);
    const int size = mode == 1 ? 32 : 16;
    m_icons->setIconSize(QSize(size, size));
    m_stack->setCurrentWidget(m_icons);
}

void CArchiveShellView::SetBkColor(i32 colour)
{
    CArchiveDocument *doc = m_folder->document();
    if (colour == -1 && doc)
        colour = CArchiveSettings().GetBkColor(GetArchiveTypeFromPath(doc->path()));
    // Anything outside 0 to 0xFFFFFF falls back to the application's base colour: 0x1000000 does,
    // and so does -1 when there is no document to give a type.
    const QColor c = (colour < 0 || u32(colour) > 0xFFFFFF) ? QApplication::palette().color(QPalette::Base)
                                                            : fromColorRef(u32(colour));
    for (QAbstractItemView *v : { static_cast<QAbstractItemView *>(m_details.data()),
             static_cast<QAbstractItemView *>(m_icons.data()) }) {
        if (!v)
            continue;
        // Each list's own palette is copied and only its base colour replaced, so text and
        // highlight colours stay as they were.
        QPalette p = v->palette();
        p.setColor(QPalette::Base, c);
        v->setPalette(p);
        v->viewport()->update();
    }
}

std::vector<int> CArchiveShellView::selectedRows() const
{
    std::vector<int> rows;
    if (!m_selection)
        return rows;
    for (const QModelIndex &i : m_selection->selectedRows(0))
        rows.push_back(i.row());
    // The selection model gives rows by selection range, not by position. Sorting makes callers
    // see them in list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CArchiveShellView::UpdateStatusBar()
{
    if (!m_browser || !m_model)
        return;
    IBrowserStatusBar *bar = m_browser->statusBar();
    if (!bar)
        return;
    std::vector<int> rows = selectedRows();
    const bool selected = !rows.empty();
    // With nothing selected the totals cover the whole list.
    if (!selected)
        for (int r = 0; r < m_model->rowCount(); ++r)
            rows.push_back(r);
    u32 size = 0;
    u32 compressed = 0;
    for (int r : rows) {
        const u8 *it = m_model->item(r);
        if (ArchiveItem::isFolder(it) || ArchiveItem::size(it) == ArchiveItem::kFolderSize)
            continue;
        size += ArchiveItem::size(it);
        const i32 ratio = ArchiveItem::ratio(it);
        // The ratio is a percentage of the size: 200 bytes at 25 add 50. The product is formed in
        // 64 bits, since 100,000,000 * 50 already exceeds 32. A ratio of -1 adds to the size total
        // alone.
        if (ratio != -1)
            compressed += u32((u64(ArchiveItem::size(it)) * u64(u32(ratio))) / 100);
    }
    const QString count = loadString(selected ? IDS_STATUS_SELECTED : IDS_STATUS_OBJECTS)
                              .replace(QLatin1String("%d"), QString::number(rows.size()));
    // The two %s take the two totals in order.
    QString sizeText = loadString(IDS_STATUS_SIZE);
    // As the desktop's status bar gives a folder's total.
    const QString total = pf::formatByteSize(qint64(size));
    const qsizetype first = sizeText.indexOf(QLatin1String("%s"));
    if (first >= 0) {
        sizeText.replace(first, 2, total);
        // The search resumes behind the inserted text, so the first total is not scanned for a
        // placeholder. A string with fewer placeholders simply shows fewer totals.
        const qsizetype second = sizeText.indexOf(QLatin1String("%s"), first + total.size());
        if (second >= 0)
            sizeText.replace(second, 2, pf::formatByteSize(qint64(compressed)));
    }
    bar->setText(0, count);
    bar->setText(1, sizeText);
}

void CArchiveShellView::onSelectionChanged()
{
    if (m_dialogBrowser)
        m_dialogBrowser->OnStateChange(this, 2 /* CDBOSC_SELCHANGE */);
    UpdateStatusBar();
}

void CArchiveShellView::onActivated(int row)
{
    const u8 *it = m_model ? m_model->item(row) : nullptr;
    if (!it || ArchiveItem::isError(it))
        return;
    // In a file dialog the host gets the first say; S_OK means it has dealt with the item, for
    // example by taking it as the chosen file.
    if (m_dialogBrowser && m_dialogBrowser->OnDefaultCommand(this) == S_OK)
        return;
    if (ArchiveItem::isFolder(it) && m_browser) {
        // The item pointer belongs to the model, whose rows may go while the host navigates, so a
        // copy is passed. The id is relative to this folder.
        const IdList one = IdList::copyOf(it);
        m_browser->BrowseObject(one.data(), sbsp::SAMEBROWSER | sbsp::RELATIVE);
        return;
    }
    // A member: the item menu's default, Open or Extract by "Preview on DblClk".
    ShowContextMenu(nullptr, true);
}

void CArchiveShellView::renameRow(int row, const QString &name)
{
    const u8 *it = m_model ? m_model->item(row) : nullptr;
    if (!it || name.isEmpty())
        return;
    // A name that differs only in case counts as unchanged: "readme.txt" typed as "README.TXT"
    // does nothing.
    if (name.compare(QString::fromUtf8(ArchiveItem::name(it)), Qt::CaseInsensitive) == 0)
        return;
    // Renaming can replace this very row through ReplaceRowItem, which would leave the model's
    // pointer dangling, so the folder works from a copy.
    const IdList copy = IdList::copyOf(it);
    IdList out;
    m_folder->SetNameOf(activeView(), copy.data(), name, shgdn::NORMAL, &out);
}

// Returns the new row, or -1 when there is no window, the item is null or the host's filter
// refuses it. The row goes to the end, without sorting or a check for an equal name.
int CArchiveShellView::InsertRow(IdList item, bool select)
{
    if (!m_model || item.isNull())
        return -1;
    if (m_dialogBrowser && m_dialogBrowser->IncludeObject(this, item.data()) != S_OK)
        return -1;
    const int row = m_model->appendRow(std::move(item));
    if (select && row >= 0 && m_selection)
        m_selection->setCurrentIndex(
            m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return row;
}

void CArchiveShellView::ClearSelection()
{
    if (m_selection)
        m_selection->clearSelection();
    // Called directly because clearing an already empty selection sends no signal, and the totals
    // may still be out of date.
    UpdateStatusBar();
}

int CArchiveShellView::RowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

// The pointer stays the model's property; copy the item before doing anything that may replace or
// remove the row.
const u8 *CArchiveShellView::RowItem(int row) const
{
    return m_model ? m_model->item(row) : nullptr;
}

void CArchiveShellView::ReplaceRowItem(int row, IdList item)
{
    if (m_model)
        m_model->replaceRow(row, std::move(item));
}

void CArchiveShellView::DeleteRow(int row)
{
    if (m_model)
        m_model->removeRowAt(row);
}

void CArchiveShellView::RedrawRow(int row)
{
    if (m_model && activeView())
        activeView()->update(m_model->index(row, 0));
}

// Reloads the rows while keeping the user's place. Row numbers shift, so selection and current row
// are remembered by name: "b.txt" selected at row 1 is selected again at row 2 if a new "a.txt"
// sorts in before it. Refresh sets m_refreshing to keep this from running inside its own reload.
void CArchiveShellView::Refill()
{
    if (m_refreshing || !m_model || !m_selection)
        return;
    QSet<QByteArray> selected;
    for (const QModelIndex &at : m_selection->selectedRows())
        selected.insert(ArchiveItem::name(RowItem(at.row())).toByteArray());
    const int current = m_selection->currentIndex().row();
    const QByteArray focused = current >= 0 && current < RowCount()
        ? ArchiveItem::name(RowItem(current)).toByteArray()
        : QByteArray();
    if (failed(FillList(nullptr)))
        return;
    SortItems();
    // Must follow SortItems, because the row numbers used here are those of the sorted list.
    for (int r = 0; r < RowCount(); ++r) {
        const QByteArray name = ArchiveItem::name(RowItem(r)).toByteArray();
        if (selected.contains(name))
            m_selection->select(
                m_model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!focused.isEmpty() && name == focused)
            m_selection->setCurrentIndex(m_model->index(r, 0), QItemSelectionModel::NoUpdate);
    }
    UpdateStatusBar();
}

bool CArchiveShellView::ListHasFocus() const
{
    QAbstractItemView *v = activeView();
    return v && v->hasFocus();
}

HResult CArchiveShellView::Refresh()
{
    // A refresh asked while a job changes the archive waits for its end.
    if (ArchiveJobRunning()) {
        // Tries again every 100 ms until the job is over. The timer is tied to the window, so
        // closing the view drops the pending call.
        if (m_window)
            QTimer::singleShot(100, m_window, [this] { Refresh(); });
        return S_FALSE;
    }
    // Re-reading the archive can call back into Refill; the flag turns that into a no-op, since
    // FillList runs right below.
    m_refreshing = true;
    m_folder->RefreshArchive(nullptr);
    m_refreshing = false;
    const HResult r = FillList(nullptr);
    ArchiveModule::setRootEnumerationFlag(true);
    if (failed(r))
        return r;
    if (m_browser)
        if (IBrowserStatusBar *bar = m_browser->statusBar())
            bar->setParts({ 144, -1 });
    UpdateStatusBar();
    SortItems();
    if (m_model && m_model->rowCount() > 0 && m_selection)
        m_selection->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    // Looks the colour up again by archive type, so a changed setting shows after a refresh.
    SetBkColor(-1);
    return S_OK;
}
