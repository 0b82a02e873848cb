/*
 * Shows one folder as an icon list or a details tree over a single FolderModel, and turns user
 * actions into calls on the folder, its context menu, or the browser that hosts the view.
 * CreateViewWindow settles the state, builds the widgets and then starts the load; rows arrive
 * through model signals, which update the status, tell the host's listener and carry out
 * selections or edits still waiting for a row. Both lists share one selection model, so a mode
 * switch keeps the selection. Menu ids, keys and toolbar-like commands meet in execCommand and
 * handleKey. Changes to the disk are reported to the model and flushed at once, and the last
 * undoable one is kept in m_undo. DestroyViewWindow cuts every link back to the view before the
 * widgets are deleted later.
 */
#include "platform/shell/views/FolderView.h"
#include "platform/core/ByteSize.h"

#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/ICommDlgBrowser.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/UiObjectHooks.h"
#include "platform/shell/views/FolderModel.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <sys/stat.h>

namespace pf::shell {

namespace {

// Every item the same size in the icon and list modes.
class FixedSizeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Stays invalid, as a default QSize is, until setMode writes it; sizeHint then falls back to
    // the style's own measure.
    QSize fixed;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return fixed.isValid() ? fixed : QStyledItemDelegate::sizeHint(option, index);
    }
};

// Stored as decimal text, so the lists are found under the object names "1" and "2".
constexpr int ListId = 1; // objectNames of the inner lists
constexpr int DetailsId = 2;
// Zero still means a later turn of the event loop, after the editor that is being closed has
// finished with its own calls.
constexpr int RenameRefusedDelayMs = 0;

// Whether a list's label editor is open (the state is protected).
class EditingProbe
{
public:
    virtual bool editing() const = 0;

protected:
    // Protected and not virtual: a list cannot be deleted through the probe, just through its
    // widget side.
    ~EditingProbe() = default;
};

// Gives the list and the tree the same drag, menu and key handling by overriding the protected
// handlers of whichever Qt view is the base. What concerns the whole view is passed to the owner;
// the rest goes on to the base class.
template <class Base> class InnerList : public Base, public EditingProbe
{
public:
    InnerList(FolderView *owner, QWidget *parent)
        : Base(parent)
        , m_owner(owner)
    {
    }
    bool editing() const override { return this->state() == QAbstractItemView::EditingState; }

protected:
    // The actions Qt offers are ignored, because the view works out the effects from the
    // attributes of the items. A right press that turned into a drag drops its held menu here, so
    // the release opens none.
    void startDrag(Qt::DropActions) override
    {
        m_heldMenu = false;
        m_owner->onStartDrag(m_rightDrag);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // startDrag is not told which button began the drag, so the press records it. This flag
        // outlasts the release; m_rightDown does not.
        m_rightDrag = e->button() == Qt::RightButton;
        m_rightDown = m_rightDrag;
        m_heldMenu = false;
        Base::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::RightButton) {
            Base::mouseReleaseEvent(e);
            return;
        }
        // A right click on a selected item asks for its menu, never a rename.
        const QAbstractItemView::EditTriggers triggers = this->editTriggers();
        this->setEditTriggers(triggers & ~QAbstractItemView::SelectedClicked);
        Base::mouseReleaseEvent(e);
        // Put back before the menu opens, so that the triggers are whole again whatever the chosen
        // command does.
        this->setEditTriggers(triggers);
        m_rightDown = false;
        if (m_heldMenu) {
            // Cleared before the call, and nothing of this list is touched after it: the command
            // chosen in the menu may close the view.
            m_heldMenu = false;
            m_owner->showContextMenu(m_menuAt);
        }
    }
    // X asks for the menu at the right press; the press may still become a
    // drag of the selection, so the menu waits for the release.
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        // Where the platform sends the event after the release instead, m_rightDown is already
        // false and the menu opens at once through the last line.
        if (e->reason() == QContextMenuEvent::Mouse && m_rightDown) {
            m_heldMenu = true;
            m_menuAt = e->globalPos();
            return;
        }
        if (e->reason() == QContextMenuEvent::Keyboard) {
            // From the keyboard the menu goes to the current item, kept
            // inside the list, not to the middle of the list.
            const QModelIndex at = this->currentIndex();
            const QRect client = this->viewport()->rect();
            // A current item that is not selected does not count: the menu then opens at the
            // position the event carries.
            if (at.isValid() && this->selectionModel()->isSelected(at)) {
                QPoint c = this->visualRect(at).center();
                // Keeps the point at least five pixels off the right edge. With a viewport 300
                // wide, right() is 299, and a cell centred at 420 gives 294.
                c.setX(qBound(client.left(), c.x(), client.right() - 5));
                c.setY(qBound(client.top(), c.y(), client.bottom() - 5));
                m_owner->showContextMenu(this->viewport()->mapToGlobal(c));
                return;
            }
        }
        m_owner->showContextMenu(e->globalPos());
    }
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Asked before the base class closes the editor, since closing hides it and moves the
        // focus, and the answer would be lost.
        const bool keys = editorHoldsTheKeys(editor);
        Base::closeEditor(editor, hint);
        // The list takes the focus back just when the editor had it. If the edit ended because the
        // user clicked into another widget, that widget keeps it.
        if (keys && this->window()->focusWidget() != this)
            this->setFocus(Qt::OtherFocusReason);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // Shift+F10 asks for the menu as the menu key does.
        if (this->state() != QAbstractItemView::EditingState && e->key() == Qt::Key_F10
            && e->modifiers() == Qt::ShiftModifier) {
            // The Keyboard reason sends this through the branch that places the menu at the
            // current item; the point (1, 1) serves when no selected current item exists.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(1, 1),
                this->viewport()->mapToGlobal(QPoint(1, 1)), Qt::ShiftModifier);
            contextMenuEvent(&menu);
            return;
        }
        // While a label is edited, F2, Delete or Ctrl+A belong to the editor and must not act on
        // the items. A key that handleKey declines, such as an arrow, goes on to Qt's own
        // navigation.
        if (this->state() != QAbstractItemView::EditingState && m_owner->handleKey(e))
            return;
        Base::keyPressEvent(e);
    }

private:
    FolderView *m_owner;
    bool m_rightDrag = false;
    bool m_rightDown = false;
    bool m_heldMenu = false;
    // In global coordinates, and meaningful just while m_heldMenu is set.
    QPoint m_menuAt;
};

// setPositionForIndex is protected in QListView; it is made public here for setItemPosition.
class InnerListView final : public InnerList<QListView>
{
public:
    using InnerList<QListView>::InnerList;
    using QListView::setPositionForIndex;
};

// EditingProbe is no base of QAbstractItemView, so the cast goes sideways through the real object.
// A null view or one that is not an InnerList gives false.
bool listIsEditing(const QAbstractItemView *v)
{
    const auto *probe = dynamic_cast<const EditingProbe *>(v);
    return probe && probe->editing();
}

// Copies the item's bytes, so the key outlives the row when the model replaces its rows. The bytes
// are the complete item, which lets restoreSelection hand a key back to rowOfItem.
QByteArray rowKey(const FolderRow &r)
{
    return QByteArray(reinterpret_cast<const char *>(r.item.data()), qsizetype(r.item.size()));
}

// Names that cannot stand for a new entry of a directory: "a b" passes, while "a/b" would name
// something in another folder. renameRow applies this to every kind of folder.
bool badName(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/'));
}

} // namespace

void installFolderViews()
{
    // The new view starts with one reference, which the local pointer takes over. QueryInterface
    // adds the caller's own; if it refuses the interface, the local release is the last and the
    // view goes.
    setFolderViewMaker([](IShellFolder *folder, const IdList &absolute, const Guid &iid, void **out) {
        auto view = ComPtr<FolderView>::adopt(new FolderView(folder, absolute));
        return view->QueryInterface(iid, out);
    });
}

// Begins with a reference count of one that belongs to the creator, who must adopt the pointer
// rather than add a reference. No widget exists until CreateViewWindow.
FolderView::FolderView(IShellFolder *folder, IdList absolute)
    : RefCounted(1)
    , m_folder(folder)
    , m_absolute(std::move(absolute))
{
}

// Covers a host that lets the view go without destroying its window; after an earlier
// DestroyViewWindow this does nothing.
FolderView::~FolderView()
{
    DestroyViewWindow();
}

HResult FolderView::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    // Each cast picks the base whose pointer the caller expects: through void ** the type is lost,
    // and the bases lie at different addresses. IUnknown shares the IShellView2 pointer, so asking
    // for it gives the same address each time.
    if (iid == IID_IUnknown || iid == IID_IShellView || iid == IID_IShellView2)
        *out = static_cast<IShellView2 *>(this);
    else if (iid == IID_IViewCommands)
        *out = static_cast<IViewCommands *>(this);
    else if (iid == IID_IListViewAccess)
        *out = static_cast<IListViewAccess *>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    addRef();
    return S_OK;
}

// Before creation and after DestroyViewWindow the caller gets a null window together with E_FAIL.
HResult FolderView::GetWindow(QWidget **window)
{
    if (!window)
        return E_INVALIDARG;
    *window = m_window;
    return m_window ? S_OK : E_FAIL;
}

// The order settles which setting wins: the sort of the previous view, then the saved state over
// it, then a valid mode from the caller. The widgets are built from the result.
HResult FolderView::CreateViewWindow(IShellView *previous, const FolderSettings &settings,
    IShellBrowser *browser, const QRect &rect, QWidget **window)
{
    // Cleared ahead of the checks, so that a refused call leaves no stale pointer with the caller.
    if (window)
        *window = nullptr;
    if (!browser || !window)
        return E_INVALIDARG;
    // One window at a time: DestroyViewWindow must come before a second creation.
    if (m_window)
        return E_UNEXPECTED;
    m_browser = browser;
    ICommDlgBrowser *cdb = nullptr;
    // The interface is optional. A browser that has it is a file dialog, which filters the items
    // and may take over the default command.
    if (succeeded(browser->QueryInterface(IID_ICommDlgBrowser, reinterpret_cast<void **>(&cdb))) && cdb)
        m_commDlg = ComPtr<ICommDlgBrowser>::adopt(cdb);
    QWidget *parent = nullptr;
    browser->GetWindow(&parent);
    m_flags = settings.flags;
    // A folder with no state of its own keeps the sort of the one shown
    // before, as a file manager does.
    if (auto *before = dynamic_cast<FolderView *>(previous); before && before->m_model) {
        m_state.sortColumn = before->m_model->sortColumn();
        m_state.descending = before->m_model->sortOrder() == Qt::DescendingOrder;
    }
    readState();
    // A mode outside 1 to 5, such as 0, leaves the saved mode in force.
    if (settings.viewMode >= 1 && settings.viewMode <= 5)
        m_state.mode = settings.viewMode;
    // Bit 0 of the flags can turn auto arrange on but cannot turn off what the saved state asks
    // for.
    m_state.autoArrange = m_state.autoArrange || (settings.flags & 0x1);
    buildWidgets(parent);
    m_window->setGeometry(rect);
    m_window->show();
    *window = m_window;
    // Last, when the handlers are connected and the sort is set. The result says that the window
    // exists, not that the folder could be read; a reading error shows in the status text.
    m_model->load();
    return S_OK;
}

// Replaces m_state as a whole when the saved bytes parse. With no stream, a failed read or bytes
// that do not parse, the state stays as it was, including a sort taken over from the previous
// view.
void FolderView::readState()
{
    pf::IStream *raw = nullptr;
    if (!m_browser || failed(m_browser->GetViewStateStream(false, &raw)) || !raw)
        return;
    auto stream = ComPtr<pf::IStream>::adopt(raw);
    QByteArray bytes(256, 0);
    u32 got = 0;
    if (failed(stream->Read(bytes.data(), u32(bytes.size()), &got)))
        return;
    // Cut to what was read, so that the zero filling of the buffer is not parsed as state.
    bytes.truncate(got);
    if (const auto s = ViewState::fromBytes(bytes))
        m_state = *s;
}

// Needs the model and the browser, so the host must call it before DestroyViewWindow drops them.
HResult FolderView::SaveViewState()
{
    if (!m_window || !m_browser)
        return E_FAIL;
    // The model owns the sort, since a click on a header changes it there; m_state is brought up
    // to date just for the saving.
    m_state.sortColumn = m_model->sortColumn();
    m_state.descending = m_model->sortOrder() == Qt::DescendingOrder;
    m_state.widths.clear();
    for (int c = 0; c < FolderModel::ColumnCount; ++c)
        m_state.widths.append(m_details->header()->sectionSize(c));
    pf::IStream *raw = nullptr;
    if (failed(m_browser->GetViewStateStream(true, &raw)) || !raw)
        return E_FAIL;
    auto stream = ComPtr<pf::IStream>::adopt(raw);
    const QByteArray bytes = m_state.toBytes();
    // Emptied before writing, or a shorter state would keep the tail of a longer one: 60 bytes
    // over 90 would leave 30 old bytes behind.
    stream->SetSize(0);
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    u32 written = 0;
    const HResult r = stream->Write(bytes.constData(), u32(bytes.size()), &written);
    // A write that succeeds but stores fewer bytes than asked counts as a failure too.
    return failed(r) || written != u32(bytes.size()) ? E_FAIL : S_OK;
}

// Expects m_state and m_commDlg to be settled. The model and both lists become children of the
// window, so deleting the window deletes them all.
void FolderView::buildWidgets(QWidget *parent)
{
    m_window = new QStackedWidget(parent);
    m_window->setObjectName(QStringLiteral("FolderView"));
    // The context object of every connection made below and of the deferred edits. Resetting it
    // cuts them all at once, so none of these lambdas runs with a view that is gone.
    m_guard = std::make_unique<QObject>();
    m_model = new FolderModel(m_folder.get(), m_absolute, m_window);
    m_model->setShowHidden(false);
    if (m_commDlg) {
        ComPtr<ICommDlgBrowser> cdb = m_commDlg;
        // Just S_OK shows an item; S_FALSE or an error hides it. The lambda holds its own
        // reference to the dialog, released when DestroyViewWindow empties the filter.
        m_model->setFilter([this, cdb](const u8 *item) { return cdb->IncludeObject(this, item) == S_OK; });
    }
    m_model->setRenameHandler([this](int row, const QString &name) { return renameRow(row, name); });
    auto *list = new InnerListView(this, m_window);
    list->setObjectName(QString::number(ListId));
    // Lets the list take one size for all items instead of measuring each; this relies on the
    // fixed size that setMode gives the delegate.
    list->setUniformItemSizes(true);
    list->setItemDelegate(new FixedSizeDelegate(list));
    // Lays out 2000 items at a time and returns to the event loop in between, so a large folder
    // does not block the window.
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(2000);
    auto *details = new InnerList<QTreeView>(this, m_window);
    details->setObjectName(QString::number(DetailsId));
    details->setRootIsDecorated(false);
    details->setUniformRowHeights(true);
    details->setItemsExpandable(false);
    details->setSortingEnabled(true);
    details->setAllColumnsShowFocus(true);
    m_list = list;
    m_details = details;
    for (QAbstractItemView *v :
        { static_cast<QAbstractItemView *>(m_list), static_cast<QAbstractItemView *>(m_details) }) {
        v->setModel(m_model);
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        v->setDragEnabled(true);
        v->setDragDropMode(QAbstractItemView::DragOnly);
        QObject::connect(v, &QAbstractItemView::activated, m_guard.get(),
            [this](const QModelIndex &i) { onActivated(i.row()); });
        m_window->addWidget(v);
    }
    m_selection = m_list->selectionModel();
    // Must follow setModel, which gives each list a selection model of its own. Sharing one keeps
    // the selection and the current item across a change of mode.
    m_details->setSelectionModel(m_selection);
    // The header has the arrow and the model has the order; both are set here so that they agree,
    // before load() brings the first rows.
    m_details->header()->setSortIndicator(
        m_state.sortColumn, m_state.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_model->sort(m_state.sortColumn, m_state.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Stops at the shorter of the two lists, so a saved state with fewer or more columns than the
    // model still works. A width of zero is skipped, or its column would be out of sight.
    for (int c = 0; c < m_state.widths.size() && c < FolderModel::ColumnCount; ++c)
        if (m_state.widths[c] > 0)
            m_details->header()->resizeSection(c, m_state.widths[c]);
    if (m_state.widths.isEmpty()) {
        // Wide enough for the usual type descriptions ("plain text document").
        m_details->header()->resizeSection(FolderModel::NameColumn, 240);
        m_details->header()->resizeSection(FolderModel::TypeColumn, 180);
    }
    const auto selectionChanged = [this] {
        if (m_commDlg)
            m_commDlg->OnStateChange(this, cdbosc::SELCHANGE);
        if (m_events)
            m_events->onSelectionChanged();
        updateStatus();
    };
    QObject::connect(m_selection, &QItemSelectionModel::selectionChanged, m_guard.get(), selectionChanged);
    // The last moment at which the row numbers still match the items; after the reset just their
    // keys can find them.
    QObject::connect(
        m_model, &QAbstractItemModel::modelAboutToBeReset, m_guard.get(), [this] { saveSelection(); });
    QObject::connect(m_model, &QAbstractItemModel::modelReset, m_guard.get(), [this, selectionChanged] {
        // Compares what was kept with what came back: if five rows were selected and two are gone,
        // 3 differs from 5 and the change is announced.
        const qsizetype before = m_keptSelection.size();
        restoreSelection();
        // A reset sends no rowsInserted, so rows waited for are looked up in the whole model. In
        // an empty folder the range is 0 to -1 and nothing matches.
        selectPendingRow(0, m_model->rowCount() - 1);
        // Selected rows that went with the reset leave without a signal:
        // the status and the browser would still count them.
        if (selectedRows().size() != before)
            selectionChanged();
        else
            updateStatus();
    });
    QObject::connect(m_model, &FolderModel::loadFinished, m_guard.get(), [this] { updateStatus(); });
    QObject::connect(m_model, &FolderModel::folderGone, m_guard.get(), [this] {
        // Move off a folder that is gone, to its nearest parent that is there.
        if (m_browser)
            m_browser->BrowseObject(nullptr, sbsp::PARENT);
    });
    QObject::connect(m_model, &QAbstractItemModel::rowsInserted, m_guard.get(),
        [this](const QModelIndex &, int first, int last) {
            if (m_events)
                for (int r = first; r <= last; ++r)
                    m_events->onItemInserted(r);
            selectPendingRow(first, last);
            if (!m_editPending.isEmpty()) {
                const int row = m_model->rowOfName(m_editPending);
                // Waits for the insertion that really brings the new folder; insertions of other
                // rows leave the request pending.
                if (row >= first && row <= last) {
                    // Cleared before the edit is scheduled, so that a later insertion does not
                    // open the editor a second time. The edit itself waits until the insertion has
                    // reached all receivers, the lists among them.
                    m_editPending.clear();
                    QTimer::singleShot(0, m_guard.get(), [this, row] { editLabel(row); });
                }
            }
            // While loading, each batch would count and add up all rows again; loadFinished
            // updates the status once at the end.
            if (!m_model->isLoading())
                updateStatus();
        });
    // The rows are already out of the model: the numbers are the ones they had and must not be
    // used to look the items up.
    QObject::connect(m_model, &QAbstractItemModel::rowsRemoved, m_guard.get(),
        [this](const QModelIndex &, int first, int last) {
            if (m_events)
                for (int r = first; r <= last; ++r)
                    m_events->onItemDeleted(r);
            updateStatus();
        });
    QObject::connect(m_model, &QAbstractItemModel::dataChanged, m_guard.get(),
        [this](const QModelIndex &a, const QModelIndex &b) {
            if (m_events)
                for (int r = a.row(); r <= b.row(); ++r)
                    m_events->onItemChanged(r);
        });
    // After everything else, since it sets up the lists, picks the one in front and tells the
    // model about thumbnails.
    setMode(m_state.mode);
}

// Takes the view back to having no window; a second call returns S_FALSE. The steps run from what
// needs the browser and the window to what merely clears pointers.
HResult FolderView::DestroyViewWindow()
{
    if (!m_window)
        return S_FALSE;
    // First, because giving the menus back needs both the browser and the window.
    unmergeMenus();
    QStackedWidget *w = m_window;
    // From here on, methods called back during the teardown see a view without a window and return
    // early.
    m_window = nullptr;
    // The window goes later, but nothing of it may reach this view any more.
    m_guard.reset();
    if (m_model) {
        m_model->stop();
        // The window's editor may still end its edit on the way out; the
        // model then reaches this view no more.
        m_model->setRenameHandler({});
        // The filter holds the view's address and a reference to the dialog, and the model lives
        // on until the window is deleted.
        m_model->setFilter({});
    }
    // The model, the lists and the selection model belong to the window and are deleted with it;
    // these are just the view's pointers to them.
    m_model = nullptr;
    m_list = nullptr;
    m_details = nullptr;
    m_selection = nullptr;
    m_commDlg = {};
    m_browser = nullptr;
    // Its own handlers may be on the stack: the window goes later.
    w->hide();
    w->deleteLater();
    return S_OK;
}

HResult FolderView::GetCurrentInfo(FolderSettings *settings)
{
    if (!settings)
        return E_INVALIDARG;
    settings->viewMode = m_state.mode;
    // Bit 0 follows the present state and the other bits are returned as they were given: flags of
    // 0x5 with auto arrange off give 0x4.
    settings->flags = (m_flags & ~0x1u) | (m_state.autoArrange ? 0x1 : 0);
    return S_OK;
}

// Mode 4 is the details tree; the other four modes share the one list widget. Null when there is
// no window, which callers test for.
QAbstractItemView *FolderView::current() const
{
    if (!m_window)
        return nullptr;
    return m_state.mode == 4 ? static_cast<QAbstractItemView *>(m_details) : m_list;
}

// Also used to apply a changed auto arrange, by calling it again with the present mode. A number
// outside 1 to 5 is ignored. Without a window just the mode is stored.
void FolderView::setMode(u32 mode)
{
    if (mode < 1 || mode > 5)
        return;
    m_state.mode = mode;
    if (!m_window)
        return;
    const bool hadFocus = current() && current()->hasFocus();
    if (mode == 4) {
        m_window->setCurrentWidget(m_details);
    } else {
        const QStyle *st = m_list->style();
        const int small = st->pixelMetric(QStyle::PM_SmallIconSize);
        const int large = st->pixelMetric(QStyle::PM_LargeIconSize);
        const QFontMetrics fm(m_list->font());
        // One size for every item: with uniform sizes the view would keep
        // the size of whichever row came first, cutting longer names.
        QSize fixed;
        switch (mode) {
        case 1: // icons
        case 5: { // thumbnails
            const int s = mode == 5 ? 96 : large;
            m_list->setViewMode(QListView::IconMode);
            m_list->setIconSize(QSize(s, s));
            // Leaves room around the icon for the wrapped name: thumbnails of 96 get cells of 160
            // by 136.
            m_list->setGridSize(QSize(s + 64, s + 40));
            m_list->setFlow(QListView::LeftToRight);
            m_list->setWrapping(true);
            m_list->setWordWrap(true);
            fixed = m_list->gridSize();
            break;
        }
        case 2: // small icons, flowing across
            m_list->setViewMode(QListView::ListMode);
            m_list->setIconSize(QSize(small, small));
            // With small icons of 16 pixels the cells are 200 by 22, one line of text beside the
            // icon.
            m_list->setGridSize(QSize(200, small + 6));
            m_list->setFlow(QListView::LeftToRight);
            m_list->setWrapping(true);
            m_list->setWordWrap(false);
            fixed = m_list->gridSize();
            break;
        default: // list, in columns
            m_list->setViewMode(QListView::ListMode);
            m_list->setIconSize(QSize(small, small));
            // An empty size switches the grid off, so the items take the delegate's size.
            m_list->setGridSize(QSize());
            m_list->setFlow(QListView::TopToBottom);
            m_list->setWrapping(true);
            m_list->setWordWrap(false);
            // Room for the icon, a gap and 28 average characters. An icon of 16, characters 7 wide
            // and a font 15 high give 16 + 12 + 196 = 224 by 16 + 4 = 20.
            fixed = QSize(small + 12 + fm.averageCharWidth() * 28, std::max(small, fm.height()) + 4);
            break;
        }
        if (auto *d = dynamic_cast<FixedSizeDelegate *>(m_list->itemDelegate()))
            d->fixed = fixed;
        // Items can be moved freely just in modes 1 and 2 with auto arrange off; setItemPosition
        // depends on the movement set here.
        m_list->setMovement(m_state.autoArrange || mode > 2 ? QListView::Static : QListView::Free);
        // Qt ties dragging to free movement; our drags start from every mode.
        m_list->setDragEnabled(true);
        m_list->setResizeMode(QListView::Adjust);
        m_window->setCurrentWidget(m_list);
    }
    // Thumbnails are switched off in every other mode, where the ordinary icons are shown.
    m_model->setThumbnails(mode == 5);
    if (hadFocus)
        current()->setFocus();
    if (m_events)
        m_events->onViewModeChanged();
}

// State 0 withdraws the menus and any other state merges them; state 2 also takes the keyboard
// focus.
HResult FolderView::UIActivate(u32 state)
{
    if (!m_window)
        return E_FAIL;
    if (state == 2)
        current()->setFocus(Qt::OtherFocusReason);
    if (state != 0) {
        if (m_browser)
            m_browser->OnViewWindowActive(this);
        mergeMenus();
        // The status bar may have served another view meanwhile.
        m_statusParts = false;
        updateStatus();
    } else {
        unmergeMenus();
    }
    return S_OK;
}

// Lets the browser insert its own menus into an empty menu, adds the view's commands to the groups
// found there, and hands the result back for the window. If the browser refuses at the last step,
// the insertion is undone.
void FolderView::mergeMenus()
{
    if (!m_browser || !m_window)
        return;
    if (m_sharedMenu) {
        // Merged before, while another view of the browser may have merged
        // since: the menu (and its commands) is this view's again.
        if (m_browser->SetMenuSB(m_sharedMenu.get(), m_window) != S_OK)
            unmergeMenus();
        return;
    }
    auto shared = std::make_unique<pf::ui::Menu>();
    int widths[6] = {};
    if (m_browser->InsertMenusSB(shared.get(), widths) != S_OK)
        return;
    struct Entry
    {
        u32 id;
        const char *text;
    };
    const auto fill = [&](u32 group, std::initializer_list<Entry> entries) {
        // Groups are found by id rather than by position. A browser without one of them simply
        // does not get those commands.
        pf::ui::Menu *menu = shared->subMenu(shared->positionOf(group));
        if (!menu)
            return;
        for (const Entry &e : entries) {
            // An id of 0 marks a separator, which has no text.
            if (e.id == 0)
                menu->appendSeparator();
            else
                menu->append(pf::ui::mf::STRING, e.id, QString::fromLatin1(e.text));
        }
    };
    fill(menugroup::FILE,
        { { viewcmd::NEW_FOLDER, "New &Folder" }, { 0, nullptr }, { viewcmd::PROPERTIES, "P&roperties" } });
    fill(menugroup::EDIT, { { viewcmd::UNDO, "&Undo" }, { 0, nullptr }, { viewcmd::PASTE, "&Paste" } });
    fill(menugroup::VIEW,
        { { viewcmd::ICONS, "Lar&ge Icons" }, { viewcmd::SMALL_ICONS, "S&mall Icons" },
            { viewcmd::LIST, "&List" }, { viewcmd::DETAILS, "&Details" },
            { viewcmd::THUMBNAILS, "T&humbnails" }, { 0, nullptr },
            { viewcmd::AUTO_ARRANGE, "&Auto Arrange" } });
    // Stored before SetMenuSB, because unmergeMenus works on the member when the browser refuses.
    m_sharedMenu = std::move(shared);
    // Gives the commands their grayed and checked states from the start; initMenuPopup accepts the
    // null of an entry without a submenu.
    for (int i = 0; i < m_sharedMenu->count(); ++i)
        initMenuPopup(m_sharedMenu->subMenu(i), i);
    if (m_browser->SetMenuSB(m_sharedMenu.get(), m_window) != S_OK)
        unmergeMenus();
}

void FolderView::unmergeMenus()
{
    if (!m_sharedMenu)
        return;
    // Moved out first, so that a call arriving from the browser in the meantime finds nothing to
    // unmerge. The menu itself lives until the browser has removed its part.
    const std::unique_ptr<pf::ui::Menu> shared = std::move(m_sharedMenu);
    if (m_browser) {
        m_browser->SetMenuSB(nullptr, m_window);
        m_browser->RemoveMenusSB(shared.get());
    }
}

void FolderView::initMenuPopup(pf::ui::Menu *menu, int)
{
    if (!menu)
        return;
    using namespace pf::ui;
    for (int i = 0; i < menu->count(); ++i) {
        const Menu::Item *item = menu->itemAt(i);
        // Ids above the view's range are left as they are, since isCommandEnabled would answer
        // false for them and gray them.
        if (!item || item->isSeparator() || item->id > viewcmd::LAST_ITEM_VERB)
            continue;
        const u32 id = item->id;
        menu->setFlags(id, mf::GRAYED | mf::CHECKED,
            (isCommandEnabled(id) ? 0 : mf::GRAYED) | (isCommandChecked(id) ? mf::CHECKED : 0));
    }
}

HResult FolderView::Refresh()
{
    if (!m_model)
        return E_FAIL;
    m_model->refresh();
    return S_OK;
}

// Does nothing once the browser or the model is gone, so late signals may call it. A reading error
// takes the place of the counts and leaves the size empty.
void FolderView::updateStatus()
{
    if (!m_browser || !m_model)
        return;
    QString text;
    // Part 1: the size of the selected files, or of all when none is selected.
    QString size;
    if (!m_model->errorText().isEmpty()) {
        text = m_model->errorText();
    } else {
        const QList<int> sel = selectedRows();
        text = sel.size() ? QStringLiteral("%1 object(s) selected").arg(sel.size())
                          : QStringLiteral("%1 object(s)").arg(m_model->rowCount());
        qint64 bytes = 0;
        // Tells a total of zero from no total: an empty file shows a size of 0, while a selection
        // of folders alone shows no size.
        bool files = false;
        auto add = [&](int r) {
            const FolderRow &row = m_model->row(r);
            // Folders and rows of unknown size, which carry -1, are left out of the sum.
            if (!row.folder && row.size >= 0) {
                bytes += row.size;
                files = true;
            }
        };
        if (sel.isEmpty())
            for (int r = 0; r < m_model->rowCount(); ++r)
                add(r);
        else
            for (int r : sel)
                add(r);
        if (files)
            size = formatByteSize(bytes);
    }
    if (IBrowserStatusBar *bar = m_browser->statusBar()) {
        // The parts are laid out once after each activation; later updates just replace the texts.
        if (!m_statusParts) {
            bar->setParts({ 250, 400 });
            m_statusParts = true;
        }
        bar->setText(0, text);
        bar->setText(1, size);
    } else {
        // Without a status bar of parts there is one line of text, and the size is not shown.
        m_browser->SetStatusTextSB(text);
    }
}

// Returns the rows in ascending order without repeats, so first() is the topmost. A row counts as
// soon as one of its cells is selected.
QList<int> FolderView::selectedRows() const
{
    QList<int> rows;
    if (!m_selection)
        return rows;
    // From the ranges: asking the selection row by row is quadratic.
    for (const QItemSelectionRange &r : m_selection->selection())
        for (int i = r.top(); i <= r.bottom(); ++i)
            rows.append(i);
    std::sort(rows.begin(), rows.end());
    // A row may lie in several ranges, one for each group of columns: ranges 2 to 4 and 3 to 3
    // give 2, 3, 4.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The pointers lead into the model's rows and hold just until the rows change, so use them at once
// and do not store them.
std::vector<const u8 *> FolderView::selectionItems() const
{
    std::vector<const u8 *> items;
    for (int r : selectedRows())
        items.push_back(m_model->row(r).item.data());
    return items;
}

// Keeps keys in place of row numbers, which mean nothing after a reset. Anything kept by an
// earlier call is dropped first.
void FolderView::saveSelection()
{
    m_keptSelection.clear();
    m_keptCurrent.clear();
    if (!m_selection)
        return;
    for (int r : selectedRows())
        m_keptSelection.append(rowKey(m_model->row(r)));
    const QModelIndex cur = m_selection->currentIndex();
    if (cur.isValid())
        m_keptCurrent = rowKey(m_model->row(cur.row()));
    m_keptScroll = current() ? current()->verticalScrollBar()->value() : 0;
}

void FolderView::restoreSelection()
{
    // Nothing was selected, current or scrolled before the reset, so the fresh state is already
    // right.
    if (!m_selection || (m_keptSelection.isEmpty() && m_keptCurrent.isEmpty() && !m_keptScroll))
        return;
    // One pass over the rows and one range per run of rows: a search per
    // kept item would be quadratic in a large folder.
    QItemSelection sel;
    if (!m_keptSelection.isEmpty()) {
        QHash<QByteArray, int> rowOf;
        rowOf.reserve(m_model->rowCount());
        for (int r = 0; r < m_model->rowCount(); ++r)
            rowOf.insert(rowKey(m_model->row(r)), r);
        std::vector<int> rows;
        rows.reserve(size_t(m_keptSelection.size()));
        // Items that are no longer in the folder are passed over silently; the modelReset handler
        // notices them by the count.
        for (const QByteArray &k : std::as_const(m_keptSelection))
            if (const auto it = rowOf.constFind(k); it != rowOf.cend())
                rows.push_back(it.value());
        std::sort(rows.begin(), rows.end());
        for (size_t i = 0; i < rows.size();) {
            size_t j = i;
            // Extends the run while the next row touches it; equal rows are taken in as well. Rows
            // 2, 3, 4, 7 become the ranges 2 to 4 and 7 to 7.
            while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1)
                ++j;
            sel.select(m_model->index(rows[i], 0), m_model->index(rows[j], FolderModel::ColumnCount - 1));
            i = j + 1;
        }
    }
    m_selection->select(sel, QItemSelectionModel::ClearAndSelect);
    if (!m_keptCurrent.isEmpty()) {
        const int r = m_model->rowOfItem(reinterpret_cast<const u8 *>(m_keptCurrent.constData()));
        // NoUpdate moves the current item without touching the selection that was just restored.
        if (r >= 0)
            m_selection->setCurrentIndex(m_model->index(r, 0), QItemSelectionModel::NoUpdate);
    }
    const int scroll = m_keptScroll;
    // Deferred because right after the reset the list has not laid out its items, and the scroll
    // bar would cut the value to its old range. With the list as context, the call lapses if the
    // list is deleted.
    if (QAbstractItemView *v = current())
        QTimer::singleShot(0, v, [v, scroll] { v->verticalScrollBar()->setValue(scroll); });
}

HResult FolderView::SelectItem(const u8 *item, u32 flags)
{
    return SelectAndPositionItem(item, flags, nullptr);
}

// Returns S_OK also when the item is merely remembered until its row arrives, and when the label
// could not be opened for editing. A null item addresses the selection as a whole.
HResult FolderView::SelectAndPositionItem(const u8 *item, u32 flags, const QPoint *position)
{
    if (!m_selection)
        return E_FAIL;
    if (!item) {
        m_selectItemPending = {};
        if (flags == svsi::DESELECT || (flags & svsi::DESELECTOTHERS))
            m_selection->clearSelection();
        return S_OK;
    }
    const int row = m_model->rowOfItem(item);
    // Each request replaces one that is still waiting, so an older item cannot take the selection
    // later.
    m_selectItemPending = {};
    if (row < 0) {
        // Still reading the folder: selected when its row arrives.
        if (m_model->isLoading() && (flags & svsi::SELECT) && !position) {
            // A copy, since the row may come long after the caller's item has gone. The flags are
            // kept with it and applied in full then; a request with a position is not kept.
            m_selectItemPending = IdList::copyOf(item);
            m_selectItemFlags = flags;
            return S_OK;
        }
        return E_FAIL;
    }
    const QModelIndex at = m_model->index(row, 0);
    if (flags & svsi::DESELECTOTHERS)
        m_selection->clearSelection();
    // DESELECT is compared with the whole value, not tested as a bit: a call with FOCUSED alone
    // moves the current item and leaves the selection as it is.
    if ((flags & svsi::SELECT) == 0 && flags == svsi::DESELECT)
        m_selection->select(at, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    else if (flags & svsi::SELECT)
        m_selection->select(at, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (flags & svsi::FOCUSED)
        m_selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    if (position)
        setItemPosition(row, *position);
    if (flags & svsi::ENSUREVISIBLE)
        current()->scrollTo(at);
    // All the bits of EDIT must be present; a flag that shares just some of them opens no editor.
    if ((flags & svsi::EDIT) == svsi::EDIT)
        editLabel(row);
    return S_OK;
}

// The low four bits choose what the object stands for: the background, the selection, or, for any
// other value, all rows. The background object comes from the folder itself and needs no items.
HResult FolderView::GetItemObject(u32 svgio, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!m_folder)
        return E_FAIL;
    const u32 which = svgio & 0xF;
    if (which == svgio::BACKGROUND)
        return m_folder->CreateViewObject(m_window, iid, out);
    std::vector<const u8 *> items;
    if (which == svgio::SELECTION)
        items = selectionItems();
    else if (m_model)
        for (int r = 0; r < m_model->rowCount(); ++r)
            items.push_back(m_model->row(r).item.data());
    // An empty selection or folder is a failure, which is how invokeOnSelection reports that there
    // was nothing to act on.
    if (items.empty())
        return E_FAIL;
    return m_folder->GetUIObjectOf(m_window, u32(items.size()), items.data(), iid, out);
}

// Runs a command by its verb, or by its offset when the verb is empty. It works on the selection
// at the time of the call, so callers set that first.
HResult FolderView::invokeOnSelection(const QByteArray &verb, u32 offset, bool shift)
{
    IContextMenu *raw = nullptr;
    if (failed(GetItemObject(svgio::SELECTION, IID_IContextMenu, reinterpret_cast<void **>(&raw))) || !raw)
        return E_FAIL;
    auto menu = ComPtr<IContextMenu>::adopt(raw);
    if (verb.isEmpty()) {
        // Offsets are those of the menu as it is built for the selection.
        pf::ui::Menu m;
        menu->QueryContextMenu(&m, 0, viewcmd::FIRST_ITEM_VERB, viewcmd::LAST_ITEM_VERB, cmf::NORMAL);
    }
    CmInvokeCommandInfo info;
    info.owner = m_window;
    info.verb = verb;
    info.verbOffset = offset;
    info.shift = shift;
    // A working directory exists just for folders on the disk; elsewhere it stays unset.
    if (m_model && m_model->isFileSystem())
        info.directory = QFile::decodeName(m_model->path());
    return menu->InvokeCommand(info);
}

HResult FolderView::invokeOnBackground(const QByteArray &verb)
{
    IContextMenu *raw = nullptr;
    if (!m_folder
        || failed(m_folder->CreateViewObject(m_window, IID_IContextMenu, reinterpret_cast<void **>(&raw)))
        || !raw)
        return E_FAIL;
    auto menu = ComPtr<IContextMenu>::adopt(raw);
    CmInvokeCommandInfo info;
    info.owner = m_window;
    info.verb = verb;
    return menu->InvokeCommand(info);
}

bool FolderView::isCommandEnabled(u32 id)
{
    if (!m_window)
        return false;
    switch (id) {
    case viewcmd::ICONS:
    case viewcmd::SMALL_ICONS:
    case viewcmd::LIST:
    case viewcmd::DETAILS:
    case viewcmd::THUMBNAILS:
    case viewcmd::NOTHING:
    // Enabled even with nothing selected, because execCommand then shows the properties of the
    // folder itself.
    case viewcmd::PROPERTIES:
        return true;
    case viewcmd::AUTO_ARRANGE:
    case viewcmd::AUTO_ARRANGE_ALT:
        // The list in columns and the details have no arrangement to switch.
        return m_state.mode == 1 || m_state.mode == 2 || m_state.mode == 5;
    case viewcmd::UNDO:
        return canUndo();
    case viewcmd::PASTE:
    case viewcmd::NEW_FOLDER:
        // Asks the disk each time, so a folder that became read-only grays these commands at the
        // next menu.
        return m_model->isFileSystem() && QFileInfo(QFile::decodeName(m_model->path())).isWritable();
    default:
        if (id >= viewcmd::FIRST_ITEM_VERB && id <= viewcmd::LAST_ITEM_VERB)
            return !selectedRows().isEmpty();
        return false;
    }
}

bool FolderView::isCommandChecked(u32 id)
{
    switch (id) {
    case viewcmd::ICONS:
        return m_state.mode == 1;
    case viewcmd::SMALL_ICONS:
        return m_state.mode == 2;
    case viewcmd::LIST:
        return m_state.mode == 3;
    case viewcmd::DETAILS:
        return m_state.mode == 4;
    case viewcmd::THUMBNAILS:
        return m_state.mode == 5;
    case viewcmd::AUTO_ARRANGE:
    case viewcmd::AUTO_ARRANGE_ALT:
        return m_state.autoArrange;
    default:
        return false;
    }
}

// S_OK means the command was handled, S_FALSE that it is known but does not apply now, and
// E_INVALIDARG that the id is not one of the view's. Commands passed on to a context menu return
// its result.
HResult FolderView::execCommand(u32 id)
{
    if (!m_window)
        return E_FAIL;
    switch (id) {
    case viewcmd::ICONS:
        setMode(1);
        return S_OK;
    case viewcmd::SMALL_ICONS:
        setMode(2);
        return S_OK;
    case viewcmd::LIST:
        setMode(3);
        return S_OK;
    case viewcmd::DETAILS:
        setMode(4);
        return S_OK;
    case viewcmd::THUMBNAILS:
        setMode(5);
        return S_OK;
    case viewcmd::AUTO_ARRANGE:
    case viewcmd::AUTO_ARRANGE_ALT:
        if (!isCommandEnabled(id))
            return S_FALSE;
        m_state.autoArrange = !m_state.autoArrange;
        // The same mode again: this is what changes the movement of the list to match.
        setMode(m_state.mode);
        return S_OK;
    case viewcmd::NOTHING:
        return S_OK;
    case viewcmd::PASTE:
        return isCommandEnabled(id) ? invokeOnBackground("paste") : S_FALSE;
    case viewcmd::PROPERTIES:
        return selectedRows().isEmpty() ? invokeOnBackground("properties")
                                        : invokeOnSelection("properties", 0);
    case viewcmd::NEW_FOLDER:
        if (!isCommandEnabled(id))
            return S_FALSE;
        newFolder();
        return S_OK;
    case viewcmd::UNDO:
        if (!canUndo())
            return S_FALSE;
        undo();
        return S_OK;
    default:
        break;
    }
    if (id >= viewcmd::FIRST_ITEM_VERB && id <= viewcmd::LAST_ITEM_VERB) {
        if (selectedRows().isEmpty())
            return S_FALSE;
        // The offset counts from the first id the menu was built with: FIRST_ITEM_VERB + 3 is
        // offset 3.
        const u32 offset = id - viewcmd::FIRST_ITEM_VERB;
        // Rename and delete are the view's own, so that they can be undone.
        IContextMenu *raw = nullptr;
        QByteArray verb;
        if (succeeded(GetItemObject(svgio::SELECTION, IID_IContextMenu, reinterpret_cast<void **>(&raw)))
            && raw) {
            auto menu = ComPtr<IContextMenu>::adopt(raw);
            pf::ui::Menu m;
            // The menu has to be filled before an offset can be turned into its verb; the entries
            // themselves are not shown.
            menu->QueryContextMenu(&m, 0, viewcmd::FIRST_ITEM_VERB, viewcmd::LAST_ITEM_VERB, cmf::NORMAL);
            menu->GetCommandString(offset, gcs::VERBA, &verb);
        }
        if (verb == "rename") {
            editLabel(selectedRows().first());
            return S_OK;
        }
        if (verb == "delete" && m_model->isFileSystem()) {
            // A command id carries no modifiers, so Shift is read from the keyboard at the moment
            // the command runs.
            trashSelection(QApplication::keyboardModifiers() & Qt::ShiftModifier);
            return S_OK;
        }
        // The remaining verbs, and delete in folders that are not on the disk, are carried out by
        // the folder's own menu.
        return invokeOnSelection({}, offset);
    }
    return E_INVALIDARG;
}

void FolderView::selectAll()
{
    if (!m_selection || !m_model->rowCount())
        return;
    // One range over all rows and columns, which costs the same for ten rows as for a hundred
    // thousand.
    m_selection->select(QItemSelection(m_model->index(0, 0),
                            m_model->index(m_model->rowCount() - 1, FolderModel::ColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect);
}

// For a host that offers keys to the view before they reach the list. S_FALSE gives the key back
// to it.
HResult FolderView::TranslateAccelerator(QKeyEvent *key)
{
    if (!key || !m_window)
        return S_FALSE;
    QAbstractItemView *v = current();
    if (listIsEditing(v))
        return S_FALSE; // the label editor has the keys
    return handleKey(key) ? S_OK : S_FALSE;
}

// True means the key is used up. Called from the inner lists and from TranslateAccelerator, both
// of which first make sure that no label is being edited.
bool FolderView::handleKey(QKeyEvent *key)
{
    // Masks out the keypad modifier, so that Enter on the number pad counts as a plain Enter.
    const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool hasSel = !selectedRows().isEmpty();
    switch (key->key()) {
    case Qt::Key_F2:
        // Renames the current row if it is part of the selection, else the topmost selected one:
        // Ctrl can move the current item off the selection.
        if (mods == Qt::NoModifier && hasSel)
            return editLabel(m_selection->currentIndex().isValid()
                        && m_selection->isRowSelected(m_selection->currentIndex().row())
                    ? m_selection->currentIndex().row()
                    : selectedRows().first());
        return false;
    case Qt::Key_Delete:
        // Plain Delete and Shift+Delete are taken; with Ctrl or Alt the key is left to others.
        if (!hasSel || (mods & ~Qt::ShiftModifier))
            return false;
        if (m_model->isFileSystem())
            trashSelection(mods & Qt::ShiftModifier);
        else
            invokeOnSelection("delete", 0, mods & Qt::ShiftModifier);
        return true;
    case Qt::Key_F5:
        Refresh();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::AltModifier) {
            execCommand(viewcmd::PROPERTIES);
            return true;
        }
        if (mods == Qt::NoModifier && hasSel) {
            onActivated(m_selection->currentIndex().isValid() ? m_selection->currentIndex().row()
                                                              : selectedRows().first());
            return true;
        }
        return false;
    default:
        break;
    }
    if (mods == Qt::ControlModifier) {
        switch (key->key()) {
        case Qt::Key_A:
            selectAll();
            return true;
        case Qt::Key_C:
            // With nothing selected, or when the folder refuses, the key counts as unused and goes
            // on to the list. Paste and undo below use up their key either way.
            return hasSel && succeeded(invokeOnSelection("copy", 0));
        case Qt::Key_X:
            return hasSel && succeeded(invokeOnSelection("cut", 0));
        case Qt::Key_V:
            execCommand(viewcmd::PASTE);
            return true;
        case Qt::Key_Z:
            execCommand(viewcmd::UNDO);
            return true;
        default:
            return false;
        }
    }
    // Type-to-find: printable text goes to the list's keyboard search.
    if ((mods & ~Qt::ShiftModifier) == 0 && !key->text().isEmpty() && key->text().at(0).isPrint()
        && !key->text().at(0).isSpace()) {
        // Space was left out by the test above, because the list itself uses it to select the
        // current item.
        if (QAbstractItemView *v = current()) {
            // Names are searched, whichever column of its row was clicked.
            const QModelIndex at = m_selection->currentIndex();
            if (at.isValid() && at.column() != 0)
                m_selection->setCurrentIndex(at.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
            v->keyboardSearch(key->text());
            return true;
        }
    }
    return false;
}

// Offers the activation to the host's listener first, then to the file dialog. If neither takes
// it, a folder is browsed into and anything else is opened through its context menu.
void FolderView::onActivated(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    if (m_events && m_events->onItemActivate(row))
        return;
    if (m_commDlg && m_commDlg->OnDefaultCommand(this) == S_OK)
        return;
    const FolderRow &r = m_model->row(row);
    // An item with both the STREAM and FOLDER attributes is a file that can also be entered like a
    // folder.
    const bool browsable = r.folder || ((r.attributes & sfgao::STREAM) && (r.attributes & sfgao::FOLDER));
    if (browsable && m_browser) {
        // A copy, since browsing elsewhere may replace this view and its rows while the call still
        // runs.
        const IdList item = IdList::copyOf(r.item.data());
        m_browser->BrowseObject(item.data(), sbsp::RELATIVE);
        return;
    }
    // invokeOnSelection works on the selection, so it is narrowed to this row: with three rows
    // selected, just the activated one opens.
    m_selection->select(
        m_model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    invokeOnSelection("open", 0);
}

// Looks at the window's focus widget, which is remembered even while the window is inactive, and
// accepts the editor or a child of it. A null editor gives false.
bool editorHoldsTheKeys(const QWidget *editor)
{
    const QWidget *held = editor ? editor->window()->focusWidget() : nullptr;
    return held && (held == editor || editor->isAncestorOf(held));
}

void showRenameFailure(QWidget *owner, const QString &name, bool taken)
{
    pf::ui::messageBox(owner,
        taken
            ? QStringLiteral("Cannot rename %1: a file with the name you specified already exists.").arg(name)
            : QStringLiteral("Cannot rename %1.").arg(name),
        QStringLiteral("Error Renaming File"), pf::ui::MB_OK | pf::ui::MB_ICONERROR);
}

// The checks run from cheap to costly: an unchanged name succeeds without touching the disk, then
// the host may refuse, then the name rules, then the folder renames. Each refusal schedules the
// editor again and returns false.
bool FolderView::renameRow(int row, const QString &name)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return false;
    const FolderRow &r = m_model->row(row);
    if (name == r.name)
        return true;
    // The editor opens again with the refused text, all of it selected, for
    // another try; an emptied name starts again from the old one.
    auto reopen = [this, row, name] {
        // A view going away (its editor closed by the window's end) asks
        // nothing again: the call would come when the view is gone.
        if (!m_guard)
            return;
        QTimer::singleShot(RenameRefusedDelayMs, m_guard.get(), [this, row, name] {
            if (!editLabel(row) || name.isEmpty())
                return;
            // editLabel fills the editor with the old name from the model, so the refused text is
            // put in afterwards.
            if (QAbstractItemView *v = current())
                for (QLineEdit *edit : v->viewport()->findChildren<QLineEdit *>())
                    if (edit->isVisible()) {
                        edit->setText(name);
                        edit->selectAll();
                    }
        });
    };
    if (m_events && !m_events->onEndLabelEdit(row, name)) {
        reopen();
        return false;
    }
    if (badName(name)) {
        reopen();
        return false;
    }
    const IdList oldItem = IdList::copyOf(r.item.data());
    IdList newItem;
    const HResult hr = m_folder->SetNameOf(m_window, oldItem.data(), name, shgdn::INFOLDER, &newItem);
    if (failed(hr)) {
        showRenameFailure(m_window, r.name, hr == hresultFromWin32(win32::ERROR_ALREADY_EXISTS));
        reopen();
        return false;
    }
    // Just renames on the disk are recorded. One in another kind of folder leaves the earlier undo
    // in place.
    if (const auto a = fsItemData(oldItem.data()); a && m_model->isFileSystem()) {
        const auto b = fsItemData(newItem.data());
        m_undo = Undo {};
        m_undo.kind = Undo::Rename;
        m_undo.from = QByteArray(a->name.data(), a->name.size());
        // Prefers the name the folder reports for the new item, and uses the typed one if no item
        // came back.
        m_undo.to = b ? QByteArray(b->name.data(), b->name.size()) : QFile::encodeName(name);
        // The renamed item stays selected under its new name, so that the
        // next key (Delete, Enter, F2) still applies to it.
        m_selectPending = m_undo.to;
    }
    // The change notice brings the new row; read both names now.
    m_model->noteChanged(m_absolute.concat(oldItem));
    if (!newItem.isNull())
        m_model->noteChanged(m_absolute.concat(newItem));
    // Applied now instead of at the next tick of the model's timer, so the row soon carries the
    // new name.
    m_model->flushChanges();
    return true;
}

// Serves two separate waits: an item asked for through SelectItem while loading, and a name left
// by a rename. Each is fulfilled when its row lies between first and last, the rows that have just
// arrived.
void FolderView::selectPendingRow(int first, int last)
{
    if (!m_selectItemPending.isNull()) {
        const int row = m_model->rowOfItem(m_selectItemPending.data());
        if (row >= first && row <= last && row >= 0) {
            // Taken out of the member first: SelectAndPositionItem clears that member, and would
            // otherwise destroy the item it was given.
            const IdList item = std::move(m_selectItemPending);
            m_selectItemPending = {};
            SelectAndPositionItem(item.data(), m_selectItemFlags, nullptr);
        } else if (!m_model->isLoading()) {
            m_selectItemPending = {}; // not in the folder after all
        }
    }
    if (m_selectPending.isEmpty() || !m_selection)
        return;
    const int row = m_model->rowOfName(m_selectPending);
    // Not among these rows: the name keeps waiting for a later insertion or reset.
    if (row < first || row > last || row < 0)
        return;
    m_selectPending.clear();
    const QModelIndex at = m_model->index(row, 0);
    m_selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (QAbstractItemView *v = current())
        v->scrollTo(at);
}

// Selects the row, scrolls to it and opens its editor. False means that no editor is open, whether
// the row, the host or the model's flags stood in the way.
bool FolderView::editLabel(int item)
{
    QAbstractItemView *v = current();
    if (!v || item < 0 || item >= m_model->rowCount())
        return false;
    if (m_events && !m_events->onBeginLabelEdit(item))
        return false;
    const QModelIndex at = m_model->index(item, 0);
    if (!(m_model->flags(at) & Qt::ItemIsEditable))
        return false;
    m_selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    v->scrollTo(at);
    v->edit(at);
    // edit() returns nothing in this form, so the state of the list tells whether an editor really
    // opened.
    return listIsEditing(v);
}

// Moves the selected files to the trash or, with forGood, removes them after a question. Items
// that fail are gathered and named in one message at the end, and do not stop the others.
void FolderView::trashSelection(bool forGood)
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // All paths are built before anything is removed, while the row numbers still fit the model.
    QStringList paths;
    for (int r : rows)
        if (const auto d = fsItemData(m_model->row(r).item.data()))
            paths.append(
                QFile::decodeName(m_model->path() + '/' + QByteArray(d->name.data(), d->name.size())));
    if (forGood) {
        const QString q = paths.size() == 1
            ? QStringLiteral("Are you sure you want to permanently delete '%1'?")
                  .arg(QFileInfo(paths.first()).fileName())
            : QStringLiteral("Are you sure you want to permanently delete these %1 items?").arg(paths.size());
        if (pf::ui::messageBox(
                m_window, q, QStringLiteral("Confirm Delete"), pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION)
            != pf::ui::IDYES)
            return;
    }
    Undo u;
    u.kind = Undo::Trash;
    QStringList failedNames;
    for (const QString &p : std::as_const(paths)) {
        const QFileInfo fi(p);
        // A link to a folder counts as a file, so the link is removed and the folder it leads to
        // keeps its contents.
        const bool dir = fi.isDir() && !fi.isSymLink();
        bool ok = false;
        if (forGood) {
            ok = dir ? QDir(p).removeRecursively() : QFile::remove(p);
        } else {
            QString inTrash;
            ok = QFile::moveToTrash(p, &inTrash);
            // Where the item lies in the trash is reported by the move; undo needs this path
            // because the trash may have given it another name.
            if (ok)
                u.trashed.append({ p, inTrash });
        }
        if (!ok) {
            failedNames.append(fi.fileName());
            continue;
        }
        // Announces each removal as it succeeds, so that other views of the folder follow too.
        notifyChange(dir ? shcne::RMDIR : shcne::DELETE, listFromPathAs(QFile::encodeName(p), dir).data());
    }
    // Holds just the items that did reach the trash. Removing for good records nothing and leaves
    // the earlier undo as it was.
    if (!forGood && !u.trashed.isEmpty())
        m_undo = std::move(u);
    for (const QString &p : std::as_const(paths))
        m_model->noteChanged(
            m_absolute.concat(makeFsItem(ItemKind::File, 0, QFile::encodeName(QFileInfo(p).fileName()))));
    // Before the message, so the list can begin to catch up while the message is open.
    m_model->flushChanges();
    if (!failedNames.isEmpty())
        pf::ui::messageBox(m_window,
            QStringLiteral("Cannot delete %1.").arg(failedNames.join(QStringLiteral(", "))),
            QStringLiteral("Error Deleting File"), pf::ui::MB_OK | pf::ui::MB_ICONERROR);
}

void FolderView::newFolder()
{
    const QByteArray base = m_model->path();
    QByteArray name = "New Folder";
    // Tries "New Folder", then "New Folder (2)", "New Folder (3)" and so on until a name is free.
    for (int n = 2; QFileInfo::exists(QFile::decodeName(base + '/' + name)); ++n)
        name = "New Folder (" + QByteArray::number(n) + ')';
    const QByteArray path = base + '/' + name;
    // The permissions are 0777 less the process's umask. If the name was taken since the test
    // above, mkdir fails and the existing entry is left alone.
    if (::mkdir(path.constData(), 0777) != 0) {
        pf::ui::messageBox(m_window,
            QStringLiteral("Cannot create the folder \"%1\".").arg(QFile::decodeName(name)),
            QStringLiteral("Error Creating Folder"), pf::ui::MB_OK | pf::ui::MB_ICONERROR);
        return;
    }
    m_undo = Undo {};
    m_undo.kind = Undo::NewFolder;
    m_undo.from = name;
    notifyChange(shcne::MKDIR, listFromPathAs(path, true).data());
    // Set before flushChanges: the rowsInserted handler looks for this name to open its label for
    // editing.
    m_editPending = name;
    m_model->noteChanged(m_absolute.concat(makeFsItem(ItemKind::Folder, 0, name)));
    m_model->flushChanges();
}

// One step deep. An undo records no undo of its own, so it cannot be taken back in turn.
void FolderView::undo()
{
    // Taken out before the work starts: the record is used up even if a step below fails.
    const Undo u = std::exchange(m_undo, Undo {});
    const QByteArray base = m_model->path();
    switch (u.kind) {
    case Undo::Rename: {
        // The disk decides, not the list, which may not show the new name yet.
        const IdList now = listFromPath(base + '/' + u.to);
        if (now.isNull())
            break;
        const IdList item = now.last();
        IdList back;
        if (succeeded(m_folder->SetNameOf(
                m_window, item.data(), QFile::decodeName(u.from), shgdn::INFOLDER, &back))) {
            m_model->noteChanged(m_absolute.concat(item));
            m_model->noteChanged(m_absolute.concat(back));
        }
        break;
    }
    case Undo::NewFolder: {
        const QByteArray path = base + '/' + u.from;
        QString inTrash;
        // The folder goes to the trash rather than being removed, so files put into it since are
        // kept.
        if (QFile::moveToTrash(QFile::decodeName(path), &inTrash))
            notifyChange(shcne::RMDIR, listFromPathAs(path, true).data());
        m_model->noteChanged(m_absolute.concat(makeFsItem(ItemKind::Folder, 0, u.from)));
        break;
    }
    case Undo::Trash:
        for (const auto &[orig, inTrash] : u.trashed) {
            // An original name that is in use again is not overwritten; that item stays in the
            // trash and the loop goes on with the next.
            if (QFileInfo::exists(orig) || !QFile::rename(inTrash, orig))
                continue;
            // The trash's record of the item goes with it.
            const QFileInfo t(inTrash);
            // The record lies beside the files directory: for Trash/files/a.txt it is
            // Trash/files/../info/a.txt.trashinfo.
            QFile::remove(t.dir().absoluteFilePath(QStringLiteral("../info/%1.trashinfo").arg(t.fileName())));
            const bool dir = QFileInfo(orig).isDir();
            notifyChange(
                dir ? shcne::MKDIR : shcne::CREATE, listFromPathAs(QFile::encodeName(orig), dir).data());
            m_model->noteChanged(m_absolute.concat(
                makeFsItem(ItemKind::File, 0, QFile::encodeName(QFileInfo(orig).fileName()))));
        }
        break;
    case Undo::None:
        break;
    }
    m_model->flushChanges();
}

// The host may show a menu of its own and stop here. Otherwise the menu is built for the selection
// or, without one, for the folder's background, and the chosen id is carried out after it closes.
void FolderView::showContextMenu(const QPoint &screen)
{
    if (m_events && m_events->onContextMenu(screen))
        return;
    // Held for the menu's run: the chosen command may let the view go. The
    // host hears the menu is done before the hold lets go.
    const ComPtr<FolderView> hold(this);
    struct MenuDone
    {
        FolderView *view;
        // Runs on every return below, so the host also hears of a menu that could not be built or
        // was dismissed.
        ~MenuDone()
        {
            if (view->m_events)
                view->m_events->onContextMenuDone();
        }
    } done { this };
    const bool onItems = !selectedRows().isEmpty();
    IContextMenu *raw = nullptr;
    if (onItems ? failed(GetItemObject(svgio::SELECTION, IID_IContextMenu, reinterpret_cast<void **>(&raw)))
                : failed(GetItemObject(svgio::BACKGROUND, IID_IContextMenu, reinterpret_cast<void **>(&raw))))
        return;
    if (!raw)
        return;
    auto menu = ComPtr<IContextMenu>::adopt(raw);
    pf::ui::Menu m;
    if (failed(menu->QueryContextMenu(
            &m, 0, viewcmd::FIRST_ITEM_VERB, viewcmd::LAST_ITEM_VERB, cmf::EXPLORE | cmf::CANRENAME)))
        return;
    const u32 chosen = pf::ui::trackPopupMenu(
        m, pf::ui::tpm::RETURNCMD | pf::ui::tpm::RIGHTBUTTON, screen.x(), screen.y(), m_window);
    // Zero means that the menu was dismissed. The window may also have gone while the menu was
    // open, and then nothing may be carried out.
    if (!chosen || !m_window)
        return;
    // Through execCommand, which keeps rename and delete with the view so that they can be undone.
    if (onItems) {
        execCommand(chosen);
        return;
    }
    QByteArray verb;
    menu->GetCommandString(chosen - viewcmd::FIRST_ITEM_VERB, gcs::VERBA, &verb);
    // The view makes the folder itself: this way it can be undone and its label opens for editing.
    if (verb == "NewFolder") {
        execCommand(viewcmd::NEW_FOLDER);
        return;
    }
    CmInvokeCommandInfo info;
    info.owner = m_window;
    // The offset belongs to this very menu object, which was filled before it was shown, so it
    // needs no second query.
    info.verbOffset = chosen - viewcmd::FIRST_ITEM_VERB;
    menu->InvokeCommand(info);
}

void FolderView::onStartDrag(bool rightButton)
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    if (m_events && m_events->onBeginDrag(rows.first(), rightButton))
        return;
    pf::dnd::IDataObject *raw = nullptr;
    if (failed(GetItemObject(svgio::SELECTION, pf::dnd::IID_IDataObject, reinterpret_cast<void **>(&raw)))
        || !raw)
        return;
    auto data = ComPtr<pf::dnd::IDataObject>::adopt(raw);
    // States which attributes are of interest; the folder's answer comes back in the same
    // variable.
    u32 attrs = sfgao::CANCOPY | sfgao::CANMOVE | sfgao::CANLINK;
    const auto items = selectionItems();
    m_folder->GetAttributesOf(u32(items.size()), items.data(), &attrs);
    u32 effect = 0;
    // Turns attributes into drop effects: 1 for copy, 2 for move, 4 for link. Items that can be
    // copied and linked but not moved give 1 + 4 = 5.
    const u32 ok = (attrs & sfgao::CANCOPY ? 1u : 0u) | (attrs & sfgao::CANMOVE ? 2u : 0u)
        | (attrs & sfgao::CANLINK ? 4u : 0u);
    // Copy is offered when the attributes allow none of the three, so the drag still has an effect
    // to propose.
    pf::dnd::DoDragDrop(data.get(), nullptr, ok ? ok : 1u, &effect, current());
}

bool FolderView::isEditing() const
{
    return listIsEditing(current());
}

QWidget *FolderView::listWidget()
{
    return current();
}

int FolderView::itemCount()
{
    return m_model ? m_model->rowCount() : 0;
}

// In viewport coordinates. A row outside the model gives an empty rectangle, which itemPosition
// turns into (0, 0).
QRect FolderView::itemRect(int item)
{
    QAbstractItemView *v = current();
    if (!v || item < 0 || item >= itemCount())
        return {};
    return v->visualRect(m_model->index(item, 0));
}

QPoint FolderView::itemPosition(int item)
{
    return itemRect(item).topLeft();
}

// False when the items have no free places: in the details, with auto arrange on, or in a mode
// whose movement is Static.
bool FolderView::setItemPosition(int item, const QPoint &position)
{
    if (!m_window || m_state.mode == 4 || m_state.autoArrange || item < 0 || item >= itemCount())
        return false;
    if (m_list->movement() != QListView::Free)
        return false;
    // The cast holds because buildWidgets creates the list as an InnerListView.
    static_cast<InnerListView *>(m_list)->setPositionForIndex(position, m_model->index(item, 0));
    return true;
}

int FolderView::hitTest(const QPoint &viewportPoint)
{
    QAbstractItemView *v = current();
    if (!v)
        return -1;
    const QModelIndex i = v->indexAt(viewportPoint);
    return i.isValid() ? i.row() : -1;
}

// Looks strictly after start, so -1 begins at the first row. With rows 2 and 5 selected, repeated
// calls for SELECTED give 2, 5 and then -1. Both flags together must both hold; without them the
// next row is returned.
int FolderView::nextItem(int start, u32 lvniState)
{
    for (int r = start + 1; r < itemCount(); ++r) {
        const QModelIndex i = m_model->index(r, 0);
        if ((lvniState & lvni::SELECTED) && !m_selection->isRowSelected(r))
            continue;
        if ((lvniState & lvni::FOCUSED) && m_selection->currentIndex().row() != r)
            continue;
        Q_UNUSED(i);
        return r;
    }
    return -1;
}

QPixmap FolderView::dragImage(const QList<int> &items, QPoint *hotSpot)
{
    // The middle of the 32 by 32 image, set even when no image follows.
    if (hotSpot)
        *hotSpot = QPoint(16, 16);
    if (items.isEmpty() || !m_model)
        return {};
    const QIcon icon = m_model->data(m_model->index(items.first(), 0), Qt::DecorationRole).value<QIcon>();
    QPixmap pm = icon.pixmap(32, 32);
    // Several items are shown by the icon of the first one, with their number in the lower right
    // corner.
    if (items.size() > 1 && !pm.isNull()) {
        QPainter p(&pm);
        p.setPen(Qt::black);
        p.drawText(pm.rect(), Qt::AlignRight | Qt::AlignBottom, QString::number(items.size()));
    }
    return pm;
}

// Points into the model's row and holds until the rows change; null for a row that does not exist.
const u8 *FolderView::itemId(int item)
{
    if (!m_model || item < 0 || item >= itemCount())
        return nullptr;
    return m_model->row(item).item.data();
}

} // namespace pf::shell
