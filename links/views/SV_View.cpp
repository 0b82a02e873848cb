#include "links/views/SV_View.h"

#include "links/core/LinkDataObjects.h"
#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkText.h"
#include "links/core/LinksExchange.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/core/ui/ColumnHeaderCtrl.h"
#include "links/core/ui/ListViewHelpers.h"
#include "links/views/DropTargetForwarder.h"
#include "links/views/LinkContextMenu.h"
#include "links/views/LinkListModel.h"
#include "links/views/LinkViewCommands.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/ICommDlgBrowser.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ShellTypes.h"
#include "platform/storage/IStream.h"
#include "platform/ui/menu/Menu.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <utility>

using pf::shell::IdList;

namespace {

constexpr int kListId = 1008;
// The "&New" sub-menu of the focused File pop-up in the browser's menu.
constexpr pf::u32 kNewSubMenu = 2;
// Steps of a resting drag between two scrolls.
constexpr int kScrollPause = 4;

// The list starts its drags through the view (the library's data object).
class LinkTreeView final : public QTreeView
{
public:
    LinkTreeView(CSV_View *view, QWidget *parent)
        : QTreeView(parent)
        , m_view(view)
    {
    }

protected:
    void startDrag(Qt::DropActions) override { m_view->BeginDrag(); }

private:
    CSV_View *m_view;
};

// Large icons from the rows' pictures that only come small: scaled up
// rather than drawn at their own size in the large cell.
class ScaledIconDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QSize wanted = option->decorationSize;
        if (option->icon.isNull() || wanted.width() <= 16)
            return;
        const QSize have = option->icon.actualSize(wanted);
        if (have.width() < wanted.width() && !have.isEmpty())
            option->icon = QIcon(
                option->icon.pixmap(have).scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
};

} // namespace

// The icon list's drops: the view's own icons dragged within it move to
// where they are dropped; every other drag goes to the folder's target.
class IconDrops final : public IDropTargetOwner
{
public:
    IconDrops(CSV_View *view, pf::ComPtr<pf::dnd::IDropTarget> folderTarget)
        : m_view(view)
        , m_folder(std::move(folderTarget))
    {
    }
    pf::HResult Enter(QWidget *context, pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen,
        pf::u32 *effect) override
    {
        m_moving = m_view->IsOwnIconDrag(context);
        if (m_moving)
            return answerMove(effect);
        return m_folder ? m_folder->DragEnter(data, keyState, screen, effect) : refuse(effect);
    }
    pf::HResult Leave(QWidget *) override
    {
        const bool moving = std::exchange(m_moving, false);
        return moving || !m_folder ? pf::S_OK : m_folder->DragLeave();
    }
    pf::HResult Over(
        QWidget *, pf::dnd::IDataObject *, pf::u32 keyState, QPoint screen, pf::u32 *effect) override
    {
        if (m_moving)
            return answerMove(effect);
        return m_folder ? m_folder->DragOver(keyState, screen, effect) : refuse(effect);
    }
    pf::HResult Drop(QWidget *context, pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen,
        pf::u32 *effect) override
    {
        if (std::exchange(m_moving, false) || m_view->IsOwnIconDrag(context)) {
            m_view->MoveSelectedIcons(context->mapFromGlobal(screen));
            // Nothing left the folder: the source deletes nothing.
            return refuse(effect);
        }
        return m_folder ? m_folder->Drop(data, keyState, screen, effect) : refuse(effect);
    }

private:
    static pf::HResult answerMove(pf::u32 *effect)
    {
        if (effect)
            *effect = pf::dnd::DROPEFFECT_MOVE;
        return pf::S_OK;
    }
    static pf::HResult refuse(pf::u32 *effect)
    {
        if (effect)
            *effect = pf::dnd::DROPEFFECT_NONE;
        return pf::S_OK;
    }
    CSV_View *m_view;
    pf::ComPtr<pf::dnd::IDropTarget> m_folder;
    bool m_moving = false;
};

// The list of the icon, small-icon and list modes: the same rows as the
// report, with icon positions the view keeps.
class LinkIconView final : public QListView
{
public:
    LinkIconView(CSV_View *view, QWidget *parent)
        : QListView(parent)
        , m_view(view)
    {
    }
    QPoint positionOf(const QModelIndex &index) const { return rectForIndex(index).topLeft(); }
    void placeAt(const QModelIndex &index, const QPoint &at) { setPositionForIndex(at, index); }
    // Small icons: placed like icons, the name beside the icon.
    void setTextBeside(bool on) { m_textBeside = on; }
    // The mode and arrangement the list was last set up for (0 none).
    pf::u32 appliedMode = 0;
    bool appliedArranged = false;
    // Where the last press in the list was (viewport co-ordinates).
    QPoint pressPoint;

protected:
    void startDrag(Qt::DropActions) override { m_view->BeginDrag(); }
    void mousePressEvent(QMouseEvent *event) override
    {
        pressPoint = event->position().toPoint();
        QListView::mousePressEvent(event);
    }
    void initViewItemOption(QStyleOptionViewItem *option) const override
    {
        QListView::initViewItemOption(option);
        if (m_textBeside) {
            option->decorationPosition = QStyleOptionViewItem::Left;
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

private:
    CSV_View *m_view;
    bool m_textBeside = false;
};

namespace {

pf::u16 typeOfNew(pf::u32 command)
{
    switch (command) {
    case linkcmd::newVirtualFolder:
        return 3;
    case linkcmd::newBookmark:
    case linkcmd::newBookmarkAlt:
        return 0;
    case linkcmd::newFeed:
        return 1;
    case linkcmd::newContainer:
        return 2;
    case linkcmd::newQuery:
        return 10;
    default:
        return pf::u16(command);
    }
}

bool isFeedOrContainer(pf::u16 type)
{
    return links::isFeedType(type & 0xFF) || links::isContainerType(type & 0xFF);
}

// The module's keys: Ctrl+A, Ctrl+C, Ctrl+N, Ctrl+V, Ctrl+X, Delete and
// Shift+Delete, F2, Ctrl+Insert, Shift+Insert, Enter and Alt+Enter.
pf::u32 acceleratorOf(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers m
        = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int k = key->key();
    struct Entry
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        pf::u32 command;
    };
    static const Entry table[] = {
        { Qt::Key_A, Qt::ControlModifier, linkcmd::selectAll },
        { Qt::Key_C, Qt::ControlModifier, linkcmd::copy },
        { Qt::Key_N, Qt::ControlModifier, linkcmd::newBookmark },
        { Qt::Key_V, Qt::ControlModifier, linkcmd::paste },
        { Qt::Key_Delete, Qt::NoModifier, linkcmd::remove },
        { Qt::Key_Delete, Qt::ShiftModifier, linkcmd::remove },
        { Qt::Key_F2, Qt::NoModifier, linkcmd::rename },
        { Qt::Key_Insert, Qt::ControlModifier, linkcmd::copy },
        { Qt::Key_Insert, Qt::ShiftModifier, linkcmd::paste },
        { Qt::Key_Return, Qt::NoModifier, linkcmd::explore },
        { Qt::Key_Enter, Qt::NoModifier, linkcmd::explore },
        { Qt::Key_Return, Qt::AltModifier, linkcmd::properties },
        { Qt::Key_Enter, Qt::AltModifier, linkcmd::properties },
        { Qt::Key_X, Qt::ControlModifier, linkcmd::cut },
    };
    for (const Entry &e : table) {
        if (e.key == k && e.modifiers == m)
            return e.command;
    }
    return 0;
}

// Hands the list's keys to the view's accelerators before the list sees them.
class ListKeys final : public QObject
{
public:
    ListKeys(CSV_View *view, QObject *parent)
        : QObject(parent)
        , m_view(view)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        return m_view->TranslateAccelerator(static_cast<QKeyEvent *>(event)) == pf::S_OK;
    }

private:
    CSV_View *m_view;
};

// The columns' default widths: 100, 200, 100, 200 pixels for a dialog font
// of 6 pixels a character; a larger font widens them alike, so that a name
// is not cut at a few characters while the list has room to spare.
std::array<pf::i32, LinkViewStateRecord::kColumns> defaultColumnWidths(const QWidget &list)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const qreal unit = QFontMetricsF(list.font()).horizontalAdvance(letters) / qreal(letters.size());
    const qreal scale = std::max<qreal>(1.0, unit / 6.0);
    std::array<pf::i32, LinkViewStateRecord::kColumns> widths { 100, 200, 100, 200 };
    for (pf::i32 &w : widths)
        w = pf::i32(qRound(w * scale));
    return widths;
}

} // namespace

QByteArray LinkViewStateRecord::toBytes() const
{
    QByteArray bytes(kSize, '\0');
    char *p = bytes.data();
    qToLittleEndian<pf::u32>(version, p);
    qToLittleEndian<pf::u32>(columns, p + 4);
    for (int i = 0; i < kColumns; ++i) {
        qToLittleEndian<pf::i32>(widths[std::size_t(i)], p + 8 + 4 * i);
        qToLittleEndian<pf::i32>(order[std::size_t(i)], p + 24 + 4 * i);
    }
    qToLittleEndian<pf::u32>(viewMode, p + 40);
    qToLittleEndian<pf::u32>(flags, p + 44);
    qToLittleEndian<pf::u32>(positions, p + 48);
    return bytes;
}

bool LinkViewStateRecord::fromBytes(QByteArrayView bytes)
{
    if (bytes.size() < kSize)
        return false;
    const char *p = bytes.data();
    if (qFromLittleEndian<pf::u32>(p) != kVersion)
        return false;
    LinkViewStateRecord r;
    r.columns = std::min<pf::u32>(qFromLittleEndian<pf::u32>(p + 4), kColumns);
    std::array<bool, kColumns> seen {};
    bool orderGood = true;
    for (int i = 0; i < kColumns; ++i) {
        r.widths[std::size_t(i)] = qFromLittleEndian<pf::i32>(p + 8 + 4 * i);
        const pf::i32 o = qFromLittleEndian<pf::i32>(p + 24 + 4 * i);
        if (o < 0 || o >= kColumns || seen[std::size_t(o)])
            orderGood = false;
        else
            seen[std::size_t(o)] = true;
        r.order[std::size_t(i)] = o;
    }
    if (!orderGood)
        r.order = { 0, 1, 2, 3 };
    r.viewMode = qFromLittleEndian<pf::u32>(p + 40);
    r.flags = qFromLittleEndian<pf::u32>(p + 44);
    r.positions = qFromLittleEndian<pf::u32>(p + 48);
    *this = r;
    return true;
}

CSV_View::CSV_View(CSF_Node *folder)
    : pf::RefCounted(0)
    , m_folder(folder)
{
    DllAddRef();
    if (m_folder)
        m_folder->RegisterView(this);
}

CSV_View::~CSV_View()
{
    m_guard.reset();
    if (m_window)
        delete m_window.data();
    if (m_folder) {
        m_folder->UnregisterView(this);
        m_folder = nullptr;
    }
    DllRelease();
}

pf::HResult CSV_View::QueryInterface(const pf::Guid &iid, void **out)
{
    return pf::queryInterfaceTable(static_cast<pf::shell::IShellView *>(this), iid, out,
        { pf::interfaceEntry<pf::shell::IShellView>(pf::shell::IID_IShellView, this),
            pf::interfaceEntry<ILinkView>(IID_ILinkView, this),
            pf::interfaceEntry<pf::shell::IViewCommands>(pf::shell::IID_IViewCommands, this) });
}

pf::HResult CSV_View::GetWindow(QWidget **window)
{
    if (!window)
        return pf::E_INVALIDARG;
    *window = m_window.data();
    return pf::S_OK;
}

pf::HResult CSV_View::TranslateAccelerator(QKeyEvent *key)
{
    if (!key)
        return pf::S_FALSE;
    // The keys are the label editor's while it is open.
    if (QWidget *editor = labelEditor()) {
        if (QApplication::focusWidget() != editor) {
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(editor, &copy);
        }
        return pf::S_OK;
    }
    const pf::u32 command = acceleratorOf(key);
    if (!command)
        return pf::S_FALSE;
    OnCommand(command);
    return pf::S_OK;
}

pf::HResult CSV_View::UIActivate(pf::u32 state)
{
    m_uiState = state;
    if (!m_browser)
        return pf::E_NOTIMPL;
    switch (state) {
    case 0:
        RemoveViewMenus();
        return pf::S_OK;
    case 1:
        OnActivate(1);
        return pf::S_OK;
    case 2:
        m_browser->OnViewWindowActive(this);
        if (m_window && !(m_list && shownList()->hasFocus()))
            m_window->setFocus(Qt::OtherFocusReason);
        OnActivate(2);
        return pf::S_OK;
    default:
        return pf::E_NOTIMPL;
    }
}

pf::HResult CSV_View::Refresh()
{
    if (m_folder && isFeedOrContainer(m_folder->type())) {
        if (!m_webMode) {
            m_folder->RebuildItemIds(true);
            FillList();
        }
        RefillHeadlines();
        return pf::S_OK;
    }
    RefreshView();
    return pf::S_OK;
}

pf::HResult CSV_View::CreateViewWindow(IShellView *, const pf::shell::FolderSettings &settings,
    pf::shell::IShellBrowser *browser, const QRect &rect, QWidget **window)
{
    return CreateViewWindowImpl(&settings, browser, rect, window) ? pf::S_OK : pf::E_NOTIMPL;
}

bool CSV_View::CreateViewWindowImpl(
    const pf::shell::FolderSettings *, pf::shell::IShellBrowser *, const QRect &, QWidget **)
{
    return false;
}

pf::HResult CSV_View::DestroyViewWindow()
{
    RemoveViewMenus();
    m_browser = nullptr;
    DestroyListWindow();
    if (m_window)
        delete m_window.data();
    return pf::E_NOTIMPL;
}

pf::HResult CSV_View::GetCurrentInfo(pf::shell::FolderSettings *settings)
{
    if (!settings)
        return pf::E_INVALIDARG;
    *settings = m_settings;
    return pf::S_OK;
}

void CSV_View::readRecordFromList()
{
    if (m_settings.viewMode == 4 && m_header) {
        for (int c = 0; c < LinkViewStateRecord::kColumns; ++c) {
            m_record.widths[std::size_t(c)] = m_header->sectionSize(c);
            m_record.order[std::size_t(m_header->visualIndex(c))] = c;
        }
        return;
    }
    if (std::all_of(m_record.widths.begin(), m_record.widths.end(), [](pf::i32 w) { return w == 0; }))
        m_record.widths = m_list ? defaultColumnWidths(*m_list) : LinkViewStateRecord().widths;
    if (std::all_of(m_record.order.begin(), m_record.order.end(), [](pf::i32 o) { return o == 0; }))
        m_record.order = { 0, 1, 2, 3 };
}

pf::HResult CSV_View::SaveViewState()
{
    if (!m_browser)
        return pf::E_FAIL;
    if (!m_list)
        return pf::S_OK;
    pf::ComPtr<pf::IStream> stream;
    const pf::HResult opened = m_browser->GetViewStateStream(true, stream.put());
    if (pf::failed(opened) || !stream)
        return pf::failed(opened) ? opened : pf::E_FAIL;
    readRecordFromList();
    m_record.version = LinkViewStateRecord::kVersion;
    m_record.columns = LinkViewStateRecord::kColumns;
    m_record.viewMode = m_settings.viewMode;
    m_record.flags = m_settings.flags;
    // Only the icon modes keep where each row's icon stands.
    const bool icons = m_settings.viewMode == 1 || m_settings.viewMode == 2;
    const int rows = icons ? m_model->count() : 0;
    m_record.positions = pf::u32(rows);
    const QByteArray bytes = m_record.toBytes();
    pf::u32 written = 0;
    pf::HResult result = stream->Write(bytes.constData(), pf::u32(bytes.size()), &written);
    for (int row = 0; row < rows && pf::succeeded(result); ++row) {
        const QPoint at = m_icons->positionOf(m_model->index(row, 0));
        char position[8];
        qToLittleEndian<pf::i32>(at.x(), position);
        qToLittleEndian<pf::i32>(at.y(), position + 4);
        result = stream->Write(position, sizeof position, &written);
    }
    return result;
}

void CSV_View::applyRecordToList()
{
    if (!m_header || m_settings.viewMode != 4)
        return;
    // The plain defaults (as written before by a view that was never in
    // details mode) are the font's.
    if (m_list && m_record.widths == LinkViewStateRecord().widths)
        m_record.widths = defaultColumnWidths(*m_list);
    for (pf::u32 c = 0; c < m_record.columns; ++c)
        m_header->resizeSection(int(c), m_record.widths[c] & 0xFFFF);
    for (int place = 0; place < LinkViewStateRecord::kColumns; ++place) {
        const int column = m_record.order[std::size_t(place)];
        m_header->moveSection(m_header->visualIndex(column), place);
    }
}

void CSV_View::RestoreViewState()
{
    if (!m_browser || !m_list)
        return;
    pf::ComPtr<pf::IStream> stream;
    if (pf::failed(m_browser->GetViewStateStream(false, stream.put())) || !stream)
        return;
    QByteArray bytes(LinkViewStateRecord::kSize, '\0');
    pf::u32 read = 0;
    const bool ok = pf::succeeded(stream->Read(bytes.data(), pf::u32(bytes.size()), &read));
    if (!ok || read < pf::u32(bytes.size()))
        return;
    if (!m_record.fromBytes(bytes))
        return;
    applyRecordToList();
    const pf::u32 mode = m_settings.viewMode;
    if ((mode != 1 && mode != 2) || (m_settings.flags & linkview::flagAutoArrange)
        || m_record.viewMode != mode)
        return;
    for (pf::u32 row = 0; row < m_record.positions && int(row) < m_model->count(); ++row) {
        char position[8];
        if (pf::failed(stream->Read(position, sizeof position, &read)) || read < sizeof position)
            break;
        // The stored positions are 16-bit values.
        const QPoint at(
            pf::i16(qFromLittleEndian<pf::i32>(position)), pf::i16(qFromLittleEndian<pf::i32>(position + 4)));
        m_icons->placeAt(m_model->index(int(row), 0), at);
    }
}

pf::HResult CSV_View::SelectItem(const pf::u8 *item, pf::u32 svsi)
{
    if (!m_list)
        return pf::E_NOTIMPL;
    if (!item)
        return pf::E_INVALIDARG;
    const int row = m_model->findItem(item);
    if (row < 0)
        return pf::E_INVALIDARG;
    QItemSelectionModel *selection = m_list->selectionModel();
    const QModelIndex index = m_model->index(row, 0);
    const auto rowFlags = QItemSelectionModel::Rows;
    switch (svsi) {
    case pf::shell::svsi::DESELECT:
        selection->select(index, QItemSelectionModel::Deselect | rowFlags);
        return pf::S_OK;
    case pf::shell::svsi::SELECT:
        selection->select(index, QItemSelectionModel::Select | rowFlags);
        return pf::S_OK;
    case pf::shell::svsi::EDIT:
        shownList()->edit(index);
        return pf::S_OK;
    case pf::shell::svsi::DESELECTOTHERS:
        selection->select(index, QItemSelectionModel::ClearAndSelect | rowFlags);
        return pf::S_OK;
    case pf::shell::svsi::ENSUREVISIBLE:
        shownList()->scrollTo(index);
        return pf::S_OK;
    case pf::shell::svsi::FOCUSED:
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        return pf::S_OK;
    default:
        return pf::E_NOTIMPL;
    }
}

std::vector<IdList> CSV_View::SelectedItems() const
{
    std::vector<IdList> items;
    if (!m_list)
        return items;
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
        [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    const QModelIndex current = m_list->currentIndex();
    if (current.isValid() && m_list->selectionModel()->isRowSelected(current.row(), {}))
        items.push_back(m_model->rowAt(current.row()).id);
    for (const QModelIndex &i : rows) {
        if (!current.isValid() || i.row() != current.row())
            items.push_back(m_model->rowAt(i.row()).id);
    }
    return items;
}

pf::HResult CSV_View::GetItemObject(pf::u32 svgio, const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_INVALIDARG;
    *out = nullptr;
    if (svgio != pf::shell::svgio::SELECTION && svgio != pf::shell::svgio::ALLVIEW)
        return pf::E_NOTIMPL;
    const std::vector<IdList> items = SelectedItems();
    if (items.empty())
        return pf::E_NOTIMPL;
    std::vector<const pf::u8 *> lists;
    for (const IdList &i : items)
        lists.push_back(i.data());
    return m_folder->GetUIObjectOf(m_window, pf::u32(lists.size()), lists.data(), iid, out);
}

pf::u16 CSV_View::GetViewState(pf::u16 selector)
{
    if (selector == linkview::webModeRequested)
        return (m_settings.flags & linkview::flagWebMode) ? 1 : 0;
    return m_webMode ? 1 : 0;
}

pf::HResult CSV_View::execCommand(pf::u32 id)
{
    if (!isCommandEnabled(id))
        return pf::S_FALSE;
    OnCommand(id);
    return pf::S_OK;
}

bool CSV_View::isCommandEnabled(pf::u32 id)
{
    const bool readOnly = linkLibrary().g_bReadOnly;
    const bool focus = listHasFocus();
    const bool selection = m_list && m_list->selectionModel() && m_list->selectionModel()->hasSelection();
    switch (id) {
    case linkcmd::toolbarDelete:
        return !readOnly;
    case linkcmd::remove:
        return !readOnly && !m_webMode && (!focus || selection);
    case linkcmd::cut:
    case linkcmd::copy:
        return !m_webMode && (!focus || selection);
    case linkcmd::properties:
    case linkcmd::explore:
    case linkcmd::open:
    case linkcmd::rename:
        return !m_webMode && (!focus || selection);
    case linkcmd::importExport:
        return !m_webMode && !readOnly;
    case linkcmd::selectAll:
    case linkcmd::invertSelection:
        return !m_webMode && focus;
    case linkcmd::paste:
        return !readOnly && CurrentClipboardOffers().folder;
    case linkcmd::pasteShortcut:
    case linkcmd::pasteShortcutAlt:
        return !readOnly && CurrentClipboardOffers().shortcut;
    case linkcmd::autoArrange:
    case linkcmd::lineUpIcons:
        // Rows in list and report modes are never arranged.
        return m_settings.viewMode != 3 && m_settings.viewMode != 4;
    case kNewSubMenu: {
        if (readOnly || m_webMode)
            return false;
        if (!focus || !selection)
            return true;
        const std::vector<IdList> items = SelectedItems();
        const pf::u16 t = items.empty() ? 0 : GetItemType(pf::shell::lastItem(items.front().data())) & 0xFF;
        return t <= 2 || t == 7 || t == 9 || t == 10;
    }
    default:
        return true;
    }
}

bool CSV_View::isCommandChecked(pf::u32 id)
{
    if (id >= linkcmd::toolbarLargeIcons && id <= linkcmd::toolbarDetails)
        return m_settings.viewMode == id - linkcmd::toolbarLargeIcons + 1;
    if (id >= linkcmd::menuLargeIcons && id <= linkcmd::menuDetails)
        return m_settings.viewMode == id - linkcmd::menuLargeIcons + 1;
    if (id == linkcmd::autoArrange)
        return m_settings.flags & linkview::flagAutoArrange;
    if (id == linkcmd::webMode)
        return (m_settings.flags & linkview::flagWebMode) != 0;
    return false;
}

// --- the list

void CSV_View::CreateListWindow()
{
    if (m_list)
        DestroyListWindow();
    if (!m_window)
        return;
    m_guard = std::make_unique<QObject>();
    m_list = new LinkTreeView(this, m_window);
    m_list->setObjectName(QString::number(kListId));
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(
        linkLibrary().g_bReadOnly ? QAbstractItemView::NoEditTriggers : QAbstractItemView::SelectedClicked);
    m_list->setDragEnabled(true);
    m_header = new CColumnHeaderCtrl(m_list);
    m_list->setHeader(m_header);
    m_header->setSectionsMovable(true);
    m_header->setSectionsClickable(true);
    m_header->setStretchLastSection(false);
    m_model = new LinkListModel(m_list);
    m_model->setEditable(!linkLibrary().g_bReadOnly);
    m_model->setRenameHandler([this](int row, const QString &name) { renameRow(row, name); });
    m_list->setModel(m_model);
    const auto widths = defaultColumnWidths(*m_list);
    for (int c = 0; c < linkcolumn::count; ++c)
        m_header->resizeSection(c, widths[std::size_t(c)]);
    // A record that still holds the plain defaults takes the font's.
    if (m_record.widths == LinkViewStateRecord().widths)
        m_record.widths = widths;
    m_list->installEventFilter(new ListKeys(this, m_list));
    m_icons = new LinkIconView(this, m_window);
    m_icons->setObjectName(QString::number(kListId));
    m_icons->setModel(m_model);
    m_icons->setSelectionModel(m_list->selectionModel());
    m_icons->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_icons->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_icons->setEditTriggers(m_list->editTriggers());
    m_icons->setDragEnabled(true);
    m_icons->setItemDelegate(new ScaledIconDelegate(m_icons));
    m_icons->installEventFilter(new ListKeys(this, m_icons));
    m_icons->hide();
    if (auto *layout = qobject_cast<QVBoxLayout *>(m_window->layout())) {
        layout->addWidget(m_list);
        layout->addWidget(m_icons);
    }
    QObject::connect(m_header, &QHeaderView::sectionClicked, m_guard.get(),
        [this](int column) { SortByColumnClick(column); });
    QObject::connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, m_guard.get(), [this] {
        if (m_redraw == 0)
            SetStatusText(2);
    });
    for (QAbstractItemView *list :
        { static_cast<QAbstractItemView *>(m_list), static_cast<QAbstractItemView *>(m_icons) }) {
        QObject::connect(
            list, &QAbstractItemView::doubleClicked, m_guard.get(), [this](const QModelIndex &i) {
                if (m_browser && i.isValid())
                    m_browser->BrowseObject(m_model->rowAt(i.row()).id.data(),
                        pf::shell::sbsp::RELATIVE | pf::shell::sbsp::EXPLOREMODE);
            });
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list, &QWidget::customContextMenuRequested, m_guard.get(),
            [this, list](const QPoint &p) { OnContextMenu(list->viewport()->mapToGlobal(p), false); });
    }
    // Another program taking the clipboard ends the cut marks.
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, m_guard.get(), [this] {
        auto *cut = const_cast<pf::dnd::IDataObject *>(m_folder->cutObject());
        if (!cut || !pf::dnd::OleIsCurrentClipboard(cut))
            UnmarkCutItems({});
    });
    void *target = nullptr;
    if (pf::succeeded(m_folder->CreateViewObject(m_list->viewport(), pf::dnd::IID_IDropTarget, &target))
        && target) {
        const auto dropTarget
            = pf::ComPtr<pf::dnd::IDropTarget>::adopt(static_cast<pf::dnd::IDropTarget *>(target));
        if (pf::succeeded(pf::dnd::RegisterDragDrop(m_list->viewport(), dropTarget.get())))
            m_dropRegistered = m_list->viewport();
    }
    // The icon list's own target of the folder: it refuses drops of the rows
    // dragged from the icon list itself, as the report's refuses its own.
    void *iconTarget = nullptr;
    if (pf::succeeded(m_folder->CreateViewObject(m_icons->viewport(), pf::dnd::IID_IDropTarget, &iconTarget))
        && iconTarget) {
        m_iconDrops = std::make_unique<IconDrops>(
            this, pf::ComPtr<pf::dnd::IDropTarget>::adopt(static_cast<pf::dnd::IDropTarget *>(iconTarget)));
        auto *forwarder = new CDropTargetForwarder;
        pf::ComPtr<pf::dnd::IDropTarget> hold(forwarder);
        if (forwarder->Register(m_icons->viewport(), m_iconDrops.get()))
            m_iconDropRegistered = m_icons->viewport();
    }
    ApplyViewMode();
    SetStatusText(2);
}

void CSV_View::DestroyListWindow()
{
    if (!m_list)
        return;
    if (m_dropRegistered)
        pf::dnd::RevokeDragDrop(m_dropRegistered);
    if (m_iconDropRegistered)
        pf::dnd::RevokeDragDrop(m_iconDropRegistered);
    m_dropRegistered = nullptr;
    m_iconDropRegistered = nullptr;
    m_iconDrops.reset();
    SaveViewState();
    m_guard.reset();
    delete m_icons;
    m_icons = nullptr;
    delete m_list;
    m_list = nullptr;
    m_header = nullptr;
    m_model = nullptr;
}

QWidget *CSV_View::labelEditor() const
{
    QWidget *f = QApplication::focusWidget();
    const QWidget *viewport = m_list ? shownList()->viewport() : nullptr;
    return viewport && f && f != viewport && viewport->isAncestorOf(f) ? f : nullptr;
}

bool CSV_View::listHasFocus() const
{
    if (!m_list)
        return false;
    // The list's window's own focus: a dialog that came and went over it
    // leaves the window's focus where it was.
    const QWidget *f = m_list->window()->focusWidget();
    const QWidget *list = shownList();
    return f && (f == list || list->isAncestorOf(f));
}

void CSV_View::FillList()
{
    if (!m_list || !m_folder)
        return;
    const IdList self = m_folder->GetAbsoluteIdList();
    if (self.isNull())
        return;
    if (!m_folder->IsItemListBuilt())
        m_folder->RebuildItemIds(true);
    pf::ComPtr<pf::shell::ICommDlgBrowser> dialog;
    if (m_browser) {
        void *p = nullptr;
        if (pf::succeeded(m_browser->QueryInterface(pf::shell::IID_ICommDlgBrowser, &p)) && p)
            dialog
                = pf::ComPtr<pf::shell::ICommDlgBrowser>::adopt(static_cast<pf::shell::ICommDlgBrowser *>(p));
    }
    std::vector<LinkRow> rows;
    rows.reserve(m_folder->childIds().size());
    for (const IdList &child : m_folder->childIds()) {
        if (GetItemType(child.data()) & 0x40)
            continue;
        if (dialog && dialog->IncludeObject(this, child.data()) == pf::S_FALSE)
            continue;
        rows.push_back(MakeLinkRow(child.data(), true));
    }
    const bool any = !rows.empty();
    m_model->setRows(std::move(rows));
    SortBy(-1);
    if (any)
        m_list->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    if (m_redraw == 0)
        SetStatusText(2);
}

void CSV_View::AddItem(const pf::u8 *item, bool select, bool focus)
{
    if (!m_list || !item)
        return;
    m_model->appendRow(MakeLinkRow(item, false));
    const QModelIndex index = m_model->index(m_model->count() - 1, 0);
    if (select)
        m_list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (focus)
        m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (m_redraw == 0)
        SetStatusText(2);
}

void CSV_View::UpdateItem(const pf::u8 *newItem, const pf::u8 *oldItem)
{
    if (!m_list || !newItem || !oldItem)
        return;
    const int row = m_model->findName(GetItemName(oldItem));
    if (row >= 0)
        m_model->replaceRow(row, MakeLinkRow(newItem, false));
}

void CSV_View::RemoveItem(const pf::u8 *item)
{
    if (m_list)
        m_model->removeRowAt(m_model->findItem(item));
}

void CSV_View::ClearItems()
{
    if (m_model)
        m_model->setRows({});
}

void CSV_View::SortByColumnClick(int column)
{
    const pf::u32 bit = linkview::flagFirstSortColumn << column;
    pf::u32 &flags = m_settings.flags;
    if ((flags & linkview::flagSortColumns) != bit)
        flags &= ~linkview::flagDescending;
    else
        flags ^= linkview::flagDescending;
    flags = (flags & ~linkview::flagSortColumns) | bit;
    const bool descending = flags & linkview::flagDescending;
    if (m_list)
        m_model->sortRows(column, descending);
    ShowSortArrow(column, descending);
}

void CSV_View::SortBy(int column)
{
    if (!m_list)
        return;
    pf::u32 &flags = m_settings.flags;
    const pf::u32 bits = flags & linkview::flagSortColumns;
    int current = -1;
    for (int c = 0; c <= 4; ++c) {
        if (bits == linkview::flagFirstSortColumn << c)
            current = c;
    }
    if (column < 0) {
        column = current < 0 ? 0 : current;
        if (current < 0)
            flags &= ~linkview::flagDescending;
    } else if (column != current) {
        flags &= ~linkview::flagDescending;
    }
    flags = (flags & ~linkview::flagSortColumns) | (linkview::flagFirstSortColumn << column);
    const bool descending = flags & linkview::flagDescending;
    m_model->sortRows(column, descending);
    ShowSortArrow(column, descending);
}

void CSV_View::ShowSortArrow(int column, bool descending)
{
    if (!m_header)
        return;
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CSV_View::DeselectAll()
{
    if (m_list)
        m_list->selectionModel()->clearSelection();
}

void CSV_View::SelectAll()
{
    if (!m_list)
        return;
    shownList()->selectAll();
    if (!listHasFocus() && m_window)
        m_window->setFocus(Qt::OtherFocusReason);
}

void CSV_View::InvertSelection()
{
    if (!m_list || m_model->count() == 0)
        return;
    const QItemSelection all(
        m_model->index(0, 0), m_model->index(m_model->count() - 1, linkcolumn::count - 1));
    m_list->selectionModel()->select(all, QItemSelectionModel::Toggle);
    if (m_window)
        shownList()->setFocus(Qt::OtherFocusReason);
}

void CSV_View::EditLabel()
{
    if (!m_list || linkLibrary().g_bReadOnly)
        return;
    QItemSelectionModel *selection = m_list->selectionModel();
    const QModelIndex current = selection->currentIndex();
    const bool currentSelected = current.isValid() && selection->isRowSelected(current.row(), {});
    QModelIndex target = currentSelected ? current : QModelIndex();
    if (!target.isValid()) {
        const QModelIndexList rows = selection->selectedRows();
        target = rows.isEmpty() ? current : rows.first();
    }
    if (!target.isValid())
        return;
    const QModelIndex name = m_model->index(target.row(), linkcolumn::name);
    selection->select(name, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(name, QItemSelectionModel::NoUpdate);
    shownList()->edit(name);
}

bool CSV_View::BrowseTo(const pf::u8 *absolute)
{
    return m_browser && absolute
        && pf::succeeded(m_browser->BrowseObject(absolute, pf::shell::sbsp::SAMEBROWSER));
}

bool CSV_View::OwnsWindow(const QWidget *widget) const
{
    return widget && m_window && (widget == m_window || m_window->isAncestorOf(widget));
}

int CSV_View::SetRedraw(bool on)
{
    if (on && m_redraw > 0)
        --m_redraw;
    else if (!on)
        ++m_redraw;
    if (m_list) {
        m_list->setUpdatesEnabled(m_redraw == 0);
        m_icons->setUpdatesEnabled(m_redraw == 0);
    }
    return m_redraw;
}

void CSV_View::MarkCutItems(const std::vector<IdList> &items)
{
    if (!m_list)
        return;
    std::size_t marked = 0;
    for (int row = 0; row < m_model->count() && marked < items.size(); ++row) {
        const QString &name = m_model->rowAt(row).name;
        const bool match = std::any_of(items.begin(), items.end(),
            [&](const IdList &i) { return GetItemName(pf::shell::lastItem(i.data())) == name; });
        if (match) {
            m_model->setCut(row, true);
            ++marked;
        }
    }
}

void CSV_View::UnmarkCutItems(const std::vector<IdList> &items)
{
    if (!m_list)
        return;
    for (int row = 0; row < m_model->count(); ++row) {
        const QString &name = m_model->rowAt(row).name;
        if (items.empty() || std::any_of(items.begin(), items.end(), [&](const IdList &i) {
                return GetItemName(pf::shell::lastItem(i.data())) == name;
            }))
            m_model->setCut(row, false);
    }
}

void CSV_View::renameRow(int row, const QString &name)
{
    if (row < 0 || row >= m_model->count())
        return;
    // The label stays until the folder's change reaches the view.
    const IdList id = m_model->rowAt(row).id;
    m_folder->RenameChild(id.data(), name);
}

// --- the selection's operations

void CSV_View::NewItem(pf::u32 command)
{
    const pf::u16 type = typeOfNew(command);
    const std::vector<IdList> items = SelectedItems();
    if (!listHasFocus() || items.empty()) {
        m_folder->CreateNewItem(type, m_window, {}, {}, {}, {}, 1);
        return;
    }
    const pf::u16 inside = GetItemType(items.front().data()) & 0xFF;
    if (inside != 0 && inside != 1 && inside != 2 && inside != 9 && inside != 10)
        return;
    void *p = nullptr;
    if (pf::failed(m_folder->BindToObject(items.front().data(), pf::shell::IID_IShellFolder, &p)) || !p)
        return;
    const auto folder = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(p));
    if (CSF_Node *node = dynamic_cast<CSF_Node *>(folder.get()))
        node->CreateNewItem(type, m_window, {}, {}, {}, {}, 1);
}

void CSV_View::ShowSelectionProperties()
{
    // The first selected item's sheet; without a selection the folder's own.
    CSF_Node *node = m_folder.get();
    if (listHasFocus()) {
        const std::vector<IdList> items = SelectedItems();
        if (!items.empty())
            node = CSF_Node::fromData(m_folder->findChild(ItemNameOf(items.front().data())));
    }
    if (node)
        node->ShowNodeProperties(m_window, false);
}

void CSV_View::DeleteSelection()
{
    if (linkLibrary().g_bReadOnly)
        return;
    CSF_Node *from = m_folder.get();
    std::vector<IdList> items;
    if (listHasFocus()) {
        items = SelectedItems();
    } else if (CSF_Node *parent = CSF_Node::fromData(m_folder->parent())) {
        from = parent;
        items.push_back(m_folder->GetItemId());
    }
    from->RemoveItems(items, m_window, true);
}

void CSV_View::CopySelection()
{
    if (listHasFocus()) {
        m_folder->CopyToClipboard(SelectedItems(), false);
    } else if (CSF_Node *parent = CSF_Node::fromData(m_folder->parent())) {
        parent->CopyToClipboard({ m_folder->GetItemId() }, false);
    }
}

void CSV_View::CutSelection()
{
    if (listHasFocus()) {
        m_folder->CutToClipboard(SelectedItems());
    } else if (CSF_Node *parent = CSF_Node::fromData(m_folder->parent())) {
        parent->CutToClipboard({ m_folder->GetItemId() });
    }
}

void CSV_View::PasteItems()
{
    m_folder->PasteFromClipboard(m_window);
}

void CSV_View::BeginDrag()
{
    void *raw = nullptr;
    if (pf::failed(GetItemObject(pf::shell::svgio::SELECTION, pf::dnd::IID_IDataObject, &raw)) || !raw)
        return;
    auto data = pf::ComPtr<pf::dnd::IDataObject>::adopt(static_cast<pf::dnd::IDataObject *>(raw));
    auto *source = new CI_DropSource;
    pf::ComPtr<pf::dnd::IDropSource> hold(static_cast<pf::dnd::IDropSource *>(source));
    // Drops on the list the drag began from are refused.
    QPointer<QWidget> window = ListWindow();
    const pf::ComPtr<CSF_Node> folder = m_folder;
    folder->SetDragSourceWindow(window);
    pf::u32 effect = 0;
    pf::dnd::DoDragDrop(
        data.get(), source, pf::dnd::DROPEFFECT_COPY | pf::dnd::DROPEFFECT_MOVE, &effect, window);
    folder->SetDragSourceWindow(nullptr);
}

QWidget *CSV_View::ListWindow() const
{
    return m_list ? shownList()->viewport() : nullptr;
}

int CSV_View::RowAtScreen(const QPoint &screen) const
{
    if (!m_list)
        return -1;
    const QAbstractItemView *list = shownList();
    const QModelIndex index = list->indexAt(list->viewport()->mapFromGlobal(screen));
    return index.isValid() ? index.row() : -1;
}

int CSV_View::RowCount() const
{
    return m_model ? m_model->count() : 0;
}

IdList CSV_View::RowItem(int row) const
{
    return m_model && row >= 0 && row < m_model->count() ? m_model->rowAt(row).id : IdList();
}

void CSV_View::SetDropHighlight(int row, bool on)
{
    if (!m_model)
        return;
    if (on)
        m_model->setDropHighlight(row);
    else if (row < 0 || m_model->dropHighlight() == row)
        m_model->setDropHighlight(-1);
}

void CSV_View::AutoScroll(const QPoint &screen)
{
    if (!m_list)
        return;
    QAbstractItemView *list = shownList();
    const QPoint at = list->viewport()->mapFromGlobal(screen);
    if (at != m_lastDragPoint) {
        m_lastDragPoint = at;
        return;
    }
    if (m_scrollCountdown-- > 0)
        return;
    m_scrollCountdown = kScrollPause;
    // One step when the pointer rests near an edge.
    const int h = std::max(list->sizeHintForRow(0), 16);
    const int w = 16;
    const QRect r = list->viewport()->rect();
    QScrollBar *v = list->verticalScrollBar();
    QScrollBar *x = list->horizontalScrollBar();
    if (at.y() < 2 * h && v->value() > v->minimum())
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (at.y() > r.bottom() - h && at.y() <= r.bottom() && v->value() < v->maximum())
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (at.x() < 2 * w && x->value() > x->minimum())
        x->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (at.x() > r.right() - 2 * w && at.x() <= r.right() && x->value() < x->maximum())
        x->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void CSV_View::ExportSelection()
{
    CSF_Node *from = m_folder.get();
    std::vector<IdList> items;
    if (listHasFocus()) {
        items = SelectedItems();
    } else if (CSF_Node *parent = CSF_Node::fromData(m_folder->parent())) {
        from = parent;
        items.push_back(m_folder->GetItemId());
    }
    ExportItemsToFile(from, items, m_window);
}

void CSV_View::OnViewModeCommand(pf::u32 command)
{
    pf::u32 mode = m_settings.viewMode;
    if (command >= linkcmd::toolbarLargeIcons && command <= linkcmd::toolbarDetails)
        mode = command - linkcmd::toolbarLargeIcons + 1;
    else if (command >= linkcmd::menuLargeIcons && command <= linkcmd::menuDetails)
        mode = command - linkcmd::menuLargeIcons + 1;
    else if (command == linkcmd::autoArrange)
        m_settings.flags ^= linkview::flagAutoArrange;
    if (!m_list)
        return;
    if (command == linkcmd::lineUpIcons) {
        LineUpIcons();
        return;
    }
    const bool changed = mode != m_settings.viewMode;
    if (changed && m_settings.viewMode == 4)
        readRecordFromList();
    m_settings.viewMode = mode;
    SetRedraw(false);
    ApplyViewMode();
    if (changed) {
        // The report takes the widths it had; the icon modes their stored places.
        if (mode == 4)
            applyRecordToList();
        else
            RestoreViewState();
    }
    SetRedraw(true);
}

void CSV_View::LineUpIcons()
{
    const pf::u32 mode = m_settings.viewMode;
    if (!m_icons || (mode != 1 && mode != 2))
        return;
    // Each icon to the grid cell nearest to it.
    const QSize grid = m_icons->gridSize();
    if (grid.isEmpty())
        return;
    for (int row = 0; row < m_model->count(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        const QPoint at = m_icons->positionOf(index);
        const QPoint snapped(int(std::lround(double(at.x()) / grid.width())) * grid.width(),
            int(std::lround(double(at.y()) / grid.height())) * grid.height());
        m_icons->placeAt(index, snapped);
    }
    m_icons->viewport()->update();
}

QPoint CSV_View::IconPosition(int row) const
{
    return m_icons && m_model && row >= 0 && row < m_model->count()
        ? m_icons->positionOf(m_model->index(row, 0))
        : QPoint();
}

void CSV_View::SetIconPosition(int row, const QPoint &at)
{
    const pf::u32 mode = m_settings.viewMode;
    if (!m_icons || (mode != 1 && mode != 2) || (m_settings.flags & linkview::flagAutoArrange) || row < 0
        || row >= m_model->count())
        return;
    m_icons->placeAt(m_model->index(row, 0), at);
}

bool CSV_View::IsOwnIconDrag(const QWidget *target) const
{
    const pf::u32 mode = m_settings.viewMode;
    return m_icons && target == m_icons->viewport() && (mode == 1 || mode == 2)
        && !(m_settings.flags & linkview::flagAutoArrange) && m_folder->dragSourceWindow() == target;
}

void CSV_View::MoveSelectedIcons(const QPoint &to)
{
    if (!m_icons)
        return;
    const QPoint by = to - m_icons->pressPoint;
    for (const QModelIndex &row : m_list->selectionModel()->selectedRows())
        m_icons->placeAt(row, m_icons->positionOf(row) + by);
    m_icons->pressPoint = to;
    m_icons->viewport()->update();
}

QAbstractItemView *CSV_View::shownList() const
{
    if (m_settings.viewMode == 4 || !m_icons)
        return m_list;
    return m_icons;
}

void CSV_View::ApplyViewMode()
{
    if (!m_list)
        return;
    // The report shows every column; the other modes the names only: large
    // icons (32 pixels, text below) and small icons placed where they stand
    // in rows, the list in columns from top to bottom.
    const pf::u32 mode = m_settings.viewMode;
    const bool details = mode == 4;
    const bool arranged = m_settings.flags & linkview::flagAutoArrange;
    const bool hadFocus = listHasFocus();
    // Set up again only for a change: that lays the icons out anew.
    if (!details && (m_icons->appliedMode != mode || m_icons->appliedArranged != arranged)) {
        m_icons->appliedMode = mode;
        m_icons->appliedArranged = arranged;
        const bool large = mode != 2 && mode != 3;
        m_icons->setViewMode(mode == 3 ? QListView::ListMode : QListView::IconMode);
        m_icons->setTextBeside(mode == 2);
        m_icons->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
        m_icons->setFlow(mode == 3 ? QListView::TopToBottom : QListView::LeftToRight);
        m_icons->setWrapping(true);
        m_icons->setWordWrap(large);
        m_icons->setTextElideMode(large ? Qt::ElideNone : Qt::ElideRight);
        m_icons->setGridSize(large ? QSize(96, 72) : mode == 2 ? QSize(160, 22) : QSize());
        // Icons stay where they are put, unless the view arranges them.
        const bool free = mode != 3 && !arranged;
        m_icons->setMovement(free ? QListView::Free : QListView::Static);
        m_icons->setResizeMode(free ? QListView::Fixed : QListView::Adjust);
        m_icons->doItemsLayout();
    }
    m_list->setVisible(details);
    m_icons->setVisible(!details);
    if (hadFocus)
        shownList()->setFocus(Qt::OtherFocusReason);
}

void CSV_View::RefreshView()
{
    if (m_webMode) {
        NavigatePage();
        return;
    }
    m_folder->RebuildItemIds(true);
    FillList();
}

void CSV_View::OnCommand(pf::u32 command)
{
    switch (command) {
    case linkcmd::newVirtualFolder:
    case linkcmd::newBookmark:
    case linkcmd::newFeed:
    case linkcmd::newContainer:
    case linkcmd::newQuery:
    case linkcmd::newBookmarkAlt:
        NewItem(command);
        return;
    case linkcmd::importExport:
        m_folder->OpenImportExportWizard(-1);
        return;
    case linkcmd::remove:
    case linkcmd::toolbarDelete:
        DeleteSelection();
        return;
    case linkcmd::properties:
    case linkcmd::toolbarProperties:
        ShowSelectionProperties();
        return;
    case linkcmd::cut:
    case linkcmd::toolbarCut:
        CutSelection();
        return;
    case linkcmd::copy:
    case linkcmd::toolbarCopy:
        CopySelection();
        return;
    case linkcmd::paste:
    case linkcmd::pasteShortcut:
    case linkcmd::toolbarPaste:
    case linkcmd::pasteShortcutAlt:
        PasteItems();
        return;
    case linkcmd::rename:
    case linkcmd::renameAlt:
        EditLabel();
        return;
    case linkcmd::selectAll:
    case linkcmd::selectAllAlt:
        SelectAll();
        return;
    case linkcmd::invertSelection:
    case linkcmd::invertSelectionAlt:
        InvertSelection();
        return;
    case linkcmd::explore:
    case linkcmd::open:
        InvokeSelectionVerb(command);
        return;
    default:
        break;
    }
    if ((command >= linkcmd::toolbarLargeIcons && command <= linkcmd::toolbarDetails)
        || (command >= linkcmd::menuLargeIcons && command <= linkcmd::lineUpIcons)) {
        OnViewModeCommand(command);
        return;
    }
    if (command >= linkcmd::sortByName && command <= linkcmd::sortByComment)
        SortBy(int(command - linkcmd::sortByName));
}

void CSV_View::OnActivate(pf::u32 state)
{
    m_activation = state;
    MergeViewMenus(state);
    SetStatusText(2);
}

pf::HResult CSV_View::MergeViewMenus(pf::u32)
{
    return pf::E_NOTIMPL;
}

void CSV_View::RemoveViewMenus()
{
    if (!m_sharedMenu)
        return;
    const std::unique_ptr<pf::ui::Menu> shared = std::move(m_sharedMenu);
    if (m_browser) {
        m_browser->SetMenuSB(nullptr, m_window);
        m_browser->RemoveMenusSB(shared.get());
    }
}

void CSV_View::SetStatusText(int kind, const QString &text)
{
    pf::shell::IBrowserStatusBar *bar = m_browser ? m_browser->statusBar() : nullptr;
    if (!bar)
        return;
    switch (kind) {
    case 1:
        bar->setSimple(true);
        bar->setText(255, text);
        return;
    case 2: {
        if (!m_list)
            return;
        const int selected = int(m_list->selectionModel()->selectedRows().size());
        const QString count = selected
            ? links::formatNumbers(links::linkString(IDS_OBJECTS_SELECTED), { selected })
            : links::formatNumbers(links::linkString(IDS_OBJECTS), { m_model->count() });
        bar->setSimple(false);
        bar->setText(0, count);
        return;
    }
    case 3:
        bar->setSimple(false);
        bar->setText(0, text);
        return;
    default:
        return;
    }
}

void CSV_View::InvokeSelectionVerb(pf::u32 command)
{
    void *p = nullptr;
    if (pf::failed(GetItemObject(pf::shell::svgio::SELECTION, pf::shell::IID_IContextMenu, &p)) || !p)
        return;
    auto menu = pf::ComPtr<pf::shell::IContextMenu>::adopt(static_cast<pf::shell::IContextMenu *>(p));
    pf::shell::CmInvokeCommandInfo info;
    info.owner = m_window;
    info.verbOffset = command;
    menu->InvokeCommand(info);
}

void CSV_View::OnContextMenu(const QPoint &screen, bool keyboard)
{
    if (!m_list)
        return;
    QPoint at = screen;
    const pf::u32 flags = pf::ui::tpm::RETURNCMD | pf::ui::tpm::RIGHTBUTTON;
    if (!SelectedItems().empty()) {
        if (keyboard)
            GetListSelectionPoint(shownList(), &at);
        void *p = nullptr;
        if (pf::failed(GetItemObject(pf::shell::svgio::SELECTION, pf::shell::IID_IContextMenu, &p)) || !p)
            return;
        auto menuObject
            = pf::ComPtr<pf::shell::IContextMenu>::adopt(static_cast<pf::shell::IContextMenu *>(p));
        pf::ui::Menu menu;
        if (pf::failed(menuObject->QueryContextMenu(&menu, 0, 0, 0x7FFF, pf::shell::cmf::NORMAL)))
            return;
        const pf::u32 chosen
            = pf::ui::trackPopupMenu(menu, flags | pf::ui::tpm::NONOTIFY, at.x(), at.y(), m_window);
        SetStatusText(2);
        pf::shell::CmInvokeCommandInfo info;
        info.owner = m_window;
        info.verbOffset = chosen;
        if (chosen)
            menuObject->InvokeCommand(info);
        return;
    }
    if (keyboard)
        at = shownList()->mapToGlobal(QPoint(2, 2));
    std::unique_ptr<pf::ui::Menu> menu = LinkListMenu();
    if (linkLibrary().g_bReadOnly)
        GrayMenuCommands(menu.get(),
            { linkcmd::paste, linkcmd::pasteShortcut, linkcmd::newBookmark, linkcmd::newFeed,
                linkcmd::newContainer, linkcmd::newQuery, linkcmd::newVirtualFolder, linkcmd::importExport });
    const pf::u32 chosen = pf::ui::trackPopupMenu(*menu, flags, at.x(), at.y(), m_window);
    SetStatusText(2);
    if (chosen == linkcmd::refresh)
        RefreshView();
    else if (chosen)
        OnCommand(chosen);
}

void CSV_View::ResetStatusBar()
{
    if (pf::shell::IBrowserStatusBar *bar = m_browser ? m_browser->statusBar() : nullptr)
        bar->setParts({ -1 });
}

void CSV_View::MergeToolbar()
{
    // The browsers here keep their own buttons (cut, copy, paste, delete, properties, WEB Mode, the
    // view modes) and ask the view's command states, so the view adds none.
}
