/*
 * Routes drags over a folder's list and over the folder tree to the drop target that should take
 * them. On the list, Outer receives the drag, reports the item under the pointer to the wrapper
 * and talks to a subfolder's own target when the wrapper leaves the item to it; CFolderListDrops
 * answers the wrapper's questions about items and engine. The tree side holds the target of one
 * node at a time and caches its last effect. In both, the effect arrives as the set the source
 * allows and leaves as the choice, and state gathered on enter and over is what the later drop or
 * leave works from. The right-button menu and the highlight mark serve both.
 */
#include "desktop/browser/ui/FolderViewDrops.h"

#include "desktop/browser/ArchiveHdropBlock.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/BrowserTreeWnd.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/views/IListViewAccess.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/PanelDrops.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

using namespace pf;
using namespace pf::dnd;
using namespace pf::shell;

namespace {

// The string ids double as menu command ids, so chooseDropEffectByMenu can compare the menu's
// answer with them directly.
constexpr u32 kMenuMove = IDS_DROP_MOVE_HERE;
constexpr u32 kMenuCopy = IDS_DROP_COPY_HERE;
constexpr u32 kMenuCancel = IDS_DROP_CANCEL;

// The drop-target mark over an item of a list or tree: drawn on top of the
// viewport, never in the way of the mouse.
class DropMark final : public QWidget
{
public:
    explicit DropMark(QWidget *viewport)
        : QWidget(viewport)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("dropMark"));
        // Hidden explicitly, so that showing the viewport later does not bring the mark up before
        // markRect has placed it.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(70);
        p.fillRect(rect(), fill);
        p.setPen(palette().color(QPalette::Highlight));
        // A one pixel outline is drawn one pixel wider and higher than its rectangle: for a 100 x
        // 20 mark the 99 x 19 rectangle keeps the right and bottom edges inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Item rectangles and hit tests of an item view are in viewport coordinates, not those of the
// outer widget. A widget that is no item view stands for itself, and null comes back as null.
QWidget *viewportOf(QWidget *list)
{
    auto *view = qobject_cast<QAbstractItemView *>(list);
    return view ? view->viewport() : list;
}

// Reuses the mark while the viewport stays the same. The viewport owns the mark as its child, so
// when it is destroyed the QPointer turns null and the next call makes a new mark.
void markRect(QPointer<QWidget> &mark, QWidget *viewport, const QRect &rect)
{
    if (!viewport)
        return;
    if (!mark || mark->parentWidget() != viewport) {
        delete mark.data();
        mark = new DropMark(viewport);
    }
    mark->setGeometry(rect);
    mark->show();
    // Raised on each call, since the viewport may have gained other child widgets since the mark
    // was made.
    mark->raise();
}

// Only hides the mark; markRect shows the same widget again for the next item.
void unmark(QPointer<QWidget> &mark)
{
    if (mark)
        mark->hide();
}

// Gives an empty string for a missing folder, a missing item or a failed call, so callers cannot
// tell these apart from an empty name.
QString parsingNameOf(IShellFolder *folder, const u8 *item)
{
    StrRet s;
    if (!folder || !item || failed(folder->GetDisplayNameOf(item, shgdn::FORPARSING, &s)))
        return {};
    return strRetToString(s, item);
}

} // namespace

// Blocks in the menu until it closes. Any answer other than the two commands, such as Cancel,
// comes back as DROPEFFECT_NONE, which the callers take as "do not drop".
u32 chooseDropEffectByMenu(QWidget *owner, QPoint screen, u32 allowed, u32 defaultEffect)
{
    ui::Menu menu;
    if (allowed & DROPEFFECT_MOVE)
        menu.append(ui::mf::STRING, kMenuMove, pf::StringTable::text(IDS_DROP_MOVE_HERE));
    if (allowed & DROPEFFECT_COPY)
        menu.append(ui::mf::STRING, kMenuCopy, pf::StringTable::text(IDS_DROP_COPY_HERE));
    menu.appendSeparator();
    menu.append(ui::mf::STRING, kMenuCancel, pf::StringTable::text(IDS_DROP_CANCEL));
    // The default must be exactly one effect that is also on offer. With COPY and MOVE both set in
    // defaultEffect neither comparison matches, and the menu has no default item.
    if (defaultEffect == DROPEFFECT_MOVE && (allowed & DROPEFFECT_MOVE))
        menu.setDefaultItem(kMenuMove);
    else if (defaultEffect == DROPEFFECT_COPY && (allowed & DROPEFFECT_COPY))
        menu.setDefaultItem(kMenuCopy);
    // Returns the command; the right button may choose.
    const ui::PopupMenuNotice notice;
    const u32 chosen = ui::trackPopupMenu(menu, 0x0100 | 0x0002, screen.x(), screen.y(), owner);
    return chosen == kMenuMove ? DROPEFFECT_MOVE : chosen == kMenuCopy ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// The outputs are written only after the block has parsed; on false both keep what the caller had
// in them.
bool readArchiveDrop(IDataObject *data, QString *archive, QStringList *entries)
{
    QByteArray block;
    ArchiveHdropBlock parsed;
    // The order matters: the data is asked only when there is some, and the block is parsed only
    // once it has been filled.
    if (!data
        || !GetDataObjectData(data, registerFormat(QStringLiteral("Velunor Archive HDROP Format")), &block)
        || !ArchiveHdropBlock::parse(block, &parsed))
        return false;
    *archive = parsed.archivePath;
    *entries = parsed.items;
    return true;
}

// --- The list ---

// Registered with the list widget: finds the item under the pointer, hands
// it to the wrapper, and sends a plain drag resting on a subfolder to that
// subfolder's own target.
class CFolderListDrops::Outer final : public IDropTarget, public RefCounted
{
public:
    // The count starts at zero because the ComPtr m_outer takes the first reference. The pointer
    // back to the owner is not counted, otherwise the two would keep each other alive.
    explicit Outer(CFolderListDrops *owner)
        : RefCounted(0)
        , m_owner(owner)
    {
    }
    // Called by the owner's destructor. Whoever else still holds this target may go on calling it;
    // drags are then answered with no effect.
    void forget() { m_owner = nullptr; }

    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IDropTarget>(IID_IDropTarget, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    HResult DragEnter(IDataObject *data, u32 keys, QPoint screen, u32 *effect) override
    {
        if (!m_owner) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        // Kept because DragOver brings no data object, while track may have to enter a subfolder's
        // target at any later move.
        m_data = ComPtr<IDataObject>(data);
        m_keys = keys;
        m_owner->m_engine->listViews().setCurrentDropTarget(m_owner->m_wrapper.get());
        // The wrapper overwrites the effect with its choice, so the allowed set is saved first;
        // track needs it to ask an item's target afresh.
        const u32 allowed = *effect;
        const HResult r = m_owner->m_wrapper->DragEnter(data, keys, screen, effect);
        m_entered = succeeded(r);
        track(screen, allowed, effect);
        m_lastEffect = *effect;
        return S_OK;
    }
    HResult DragOver(u32 keys, QPoint screen, u32 *effect) override
    {
        if (!m_owner) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        m_keys = keys;
        const u32 allowed = *effect;
        // A wrapper that refused the enter gets no over calls, and the drag shows no effect for as
        // long as it stays on the list.
        if (m_entered)
            m_owner->m_wrapper->DragOver(keys, screen, effect);
        else
            *effect = DROPEFFECT_NONE;
        track(screen, allowed, effect);
        m_lastEffect = *effect;
        return S_OK;
    }
    HResult DragLeave() override
    {
        if (!m_owner)
            return S_OK;
        // The item's target was entered last and is left first; both it and the wrapper get a
        // leave to match their enter.
        leaveItem();
        if (m_entered)
            m_owner->m_wrapper->DragLeave();
        m_entered = false;
        m_data = {};
        m_owner->m_engine->listViews().setCurrentDropTarget(nullptr);
        return S_OK;
    }
    HResult Drop(IDataObject *data, u32 keys, QPoint screen, u32 *effect) override
    {
        if (!m_owner) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        // The list may be revoked while the drop runs: the drops stay until it returns.
        ComPtr<IDropTarget> self(this);
        // Declared after self and so released before it. If this is the last reference, the
        // owner's destructor calls forget() on this very object, which self still keeps alive at
        // that point.
        ComPtr<CFolderListDrops> owner(m_owner);
        CFileListDropTarget *wrapper = m_owner->m_wrapper.get();
        CShellBrowserEngine *engine = m_owner->m_engine;
        HResult r = S_OK;
        // Three cases in order: an own drag over no target item, a drop on a subfolder's target,
        // and a drop left to the wrapper. An own drag over a subfolder that accepted it has m_item
        // set and is a real transfer.
        if (m_owner->m_ownDrag && !m_item && m_owner->m_wrapper->targetItem() < 0) {
            // Back on its own list: the icons move, the files stay.
            leaveItem();
            if (m_entered)
                m_owner->m_wrapper->DragLeave();
            // Shift or Ctrl leaves the icons where they are, unless the hosted view keeps the drag
            // inside itself. The effect is DROPEFFECT_NONE in either case, so the source does not
            // take the drag for a finished copy or move.
            if (!(keys & (MK_SHIFT | MK_CONTROL)) || m_owner->m_dragMode == IViewCommands::kHostDragInside)
                m_owner->repositionIcons(screen);
            *effect = DROPEFFECT_NONE;
        } else if (m_item) {
            // Tests m_keys, saved at the last enter or over, and not keys: the mouse button is
            // already up when the drop arrives, so only the earlier state shows which one dragged.
            if (m_keys & MK_RBUTTON)
                *effect = chooseDropEffectByMenu(m_owner->listWindow(), screen,
                    *effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE), m_lastEffect);
            // The item's target was entered and must be ended once, by a drop or, when the menu
            // was cancelled, by a leave.
            if (*effect)
                r = m_item->Drop(data, keys, screen, effect);
            else
                m_item->DragLeave();
            // Cleared by hand and not through leaveItem, which would send a DragLeave after the
            // drop. The wrapper was entered too but did not get this drop, so it is sent a leave
            // below.
            m_item = {};
            m_itemIndex = -1;
            unmark(m_owner->m_mark);
            if (m_entered)
                m_owner->m_wrapper->DragLeave();
        } else if (m_entered) {
            // A plain drop on the folder itself asks first with the right button; the wrapper asks for its
            // own.
            const bool plain = !wrapper->isPrivateDrag() && wrapper->targetItem() < 0;
            if (plain && (m_keys & MK_RBUTTON))
                *effect = chooseDropEffectByMenu(m_owner->listWindow(), screen,
                    *effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE), m_lastEffect);
            // A drop with a target or private data of the wrapper's goes to it even with no effect
            // set, as it decides for itself. A plain one the user cancelled ends as a leave.
            if (*effect || !plain)
                r = wrapper->Drop(data, keys, screen, effect);
            else
                wrapper->DragLeave();
        } else {
            *effect = DROPEFFECT_NONE;
        }
        m_entered = false;
        m_data = {};
        if (engine)
            engine->listViews().setCurrentDropTarget(nullptr);
        return r;
    }

private:
    // The wrapper learns the item under the pointer; what it leaves to the
    // list (a plain drag on an item) goes to the item's own drop target.
    void track(QPoint screen, u32 allowed, u32 *effect)
    {
        // The wrapper did not accept the enter, so there is nothing to follow and the effect stays
        // as the caller set it.
        if (!m_entered)
            return;
        const int index = m_owner->itemAt(screen);
        // SetTarget answers the item the wrapper leaves to the list, negative when there is none.
        // It has to run before targetItem() is read, which reflects this new position.
        const int forList = m_owner->m_wrapper->SetTarget(index);
        if (m_owner->m_wrapper->targetItem() >= 0 || m_owner->m_wrapper->isPrivateDrag()) {
            leaveItem();
            // The wrapper's own choice for its target.
            if (m_owner->m_wrapper->targetItem() >= 0 || m_owner->m_wrapper->isPrivateDrag())
                *effect = m_owner->m_wrapper->ChooseEffect(allowed);
            return;
        }
        // A dragged folder never takes itself.
        const bool folderItem = forList >= 0
            && !(m_owner->m_ownDrag && m_owner->m_dragItems.contains(forList))
            && (m_owner->itemAttributes(forList) & CFileListDropTarget::kFolderDropTarget)
                == CFileListDropTarget::kFolderDropTarget;
        // Over anything but a usable subfolder the wrapper's effect for the listed folder stands,
        // except in an own drag: that offers a move, or nothing if the source does not allow one.
        if (!folderItem) {
            leaveItem();
            if (m_owner->m_ownDrag)
                *effect = allowed & DROPEFFECT_MOVE; // the icons move
            return;
        }
        if (forList != m_itemIndex) {
            leaveItem();
            // itemTarget hands over a reference that is already counted, so it is adopted without
            // adding another.
            m_item = ComPtr<IDropTarget>::adopt(m_owner->itemTarget(forList));
            // m_itemIndex is still -1 here, so the next move over the same item asks for its
            // target again; until then the wrapper's effect stays in place.
            if (!m_item)
                return;
            m_itemIndex = forList;
            // The target works on a copy, so a failing enter leaves the wrapper's effect
            // untouched.
            u32 e = allowed;
            if (failed(m_item->DragEnter(m_data.get(), m_keys, screen, &e))) {
                m_item = {};
                m_itemIndex = -1;
                return;
            }
            *effect = e;
            m_owner->setDropHighlight(forList, true);
            return;
        }
        // Each over call starts from the full allowed set, not from the last answer; otherwise
        // releasing a key could never bring back an effect the target had dropped.
        u32 e = allowed;
        m_item->DragOver(m_keys, screen, &e);
        *effect = e;
    }
    // Ends the current item's drag and hides the mark. Does nothing when no item is entered, so
    // callers need not check first.
    void leaveItem()
    {
        if (!m_item)
            return;
        m_item->DragLeave();
        m_item = {};
        m_itemIndex = -1;
        if (m_owner)
            unmark(m_owner->m_mark);
    }

    // Not counted; null once the owner is gone.
    CFolderListDrops *m_owner;
    ComPtr<IDataObject> m_data;
    // Keys and buttons at the last enter or over; Drop reads the right button from here.
    u32 m_keys = 0;
    // True while the wrapper has accepted an enter that no leave or drop has ended yet.
    bool m_entered = false;
    ComPtr<IDropTarget> m_item;
    // The index m_item belongs to, -1 whenever m_item is null.
    int m_itemIndex = -1;
    // The effect last reported to the source, used as the default entry of the right-button menu.
    u32 m_lastEffect = 0;
};

// m_access and m_folder must be set before the body runs, since listWindow() reads the first and
// the folder's drop target comes from the second. If the folder gives no target, the wrapper is
// built with a null inner one.
CFolderListDrops::CFolderListDrops(
    CShellBrowserEngine *engine, IListViewAccess *access, IShellFolder *folder, const QString &folderPath)
    : RefCounted(1)
    , m_engine(engine)
    , m_access(access)
    , m_folder(folder)
{
    ComPtr<IDropTarget> inner;
    void *raw = nullptr;
    if (m_folder && succeeded(m_folder->CreateViewObject(listWindow(), IID_IDropTarget, &raw)) && raw)
        inner = ComPtr<IDropTarget>::adopt(static_cast<IDropTarget *>(raw));
    // The wrapper holds a reference of its own.
    m_wrapper = ComPtr<CFileListDropTarget>(new CFileListDropTarget(this, inner.get(), this));
    m_wrapper->SetFolderPath(folderPath);
    m_outer = ComPtr<IDropTarget>(new Outer(this));
}

// Others may hold m_outer for longer, so it is cut off first. The engine's current target is
// cleared only if it is still this wrapper, as another list may have set its own since. The mark
// is deleted here because the viewport that owns it can live on.
CFolderListDrops::~CFolderListDrops()
{
    static_cast<Outer *>(m_outer.get())->forget();
    if (m_engine && m_engine->listViews().currentDropTarget() == m_wrapper.get())
        m_engine->listViews().setCurrentDropTarget(nullptr);
    delete m_mark.data();
}

int CFolderListDrops::itemAt(QPoint screen) const
{
    QWidget *viewport = viewportOf(listWindow());
    if (!viewport || !m_access)
        return -1;
    return m_access->hitTest(viewport->mapFromGlobal(screen));
}

int CFolderListDrops::itemCount() const
{
    return m_access ? m_access->itemCount() : 0;
}

// The mask passed in names the attributes asked about and is replaced by those the item has. Every
// failure gives 0, which the callers read as "no folder to drop on".
u32 CFolderListDrops::itemAttributes(int index) const
{
    const u8 *item = m_access ? m_access->itemId(index) : nullptr;
    u32 attributes = CFileListDropTarget::kFolderDropTarget | sfgao::FILESYSTEM;
    if (!item || !m_folder || failed(m_folder->GetAttributesOf(1, &item, &attributes)))
        return 0;
    return attributes;
}

QString CFolderListDrops::itemParsingName(int index) const
{
    return parsingNameOf(m_folder.get(), m_access ? m_access->itemId(index) : nullptr);
}

// There is a single mark for the whole list, so switching off any index hides it, whichever item
// it covers. Switching on another index simply moves it.
void CFolderListDrops::setDropHighlight(int index, bool on)
{
    if (!on || !m_access || index < 0) {
        unmark(m_mark);
        return;
    }
    markRect(m_mark, viewportOf(listWindow()), m_access->itemRect(index));
}

QWidget *CFolderListDrops::listWindow() const
{
    return m_access ? m_access->listWidget() : nullptr;
}

bool CFolderListDrops::isInternalDrag() const
{
    return m_engine && m_engine->listViews().isDraggingItems();
}

bool CFolderListDrops::effectHintsOn() const
{
    return m_engine && m_engine->listViews().dropEffectHintsOn();
}

void CFolderListDrops::setEffectHint(int effect)
{
    if (m_engine)
        m_engine->listViews().setDropEffectHint(effect);
}

QStringList CFolderListDrops::archiveExtensions() const
{
    return m_engine ? m_engine->archives().archiveExtensions() : QStringList();
}

HResult CFolderListDrops::extractFromArchive(QWidget *list, const QString &archive, const QStringList &items,
    const QString &archiveFolder, const QString &target, bool move)
{
    if (!m_engine)
        return E_FAIL;
    return m_engine->archives().ExtractFromArchive(list, archive, items, archiveFolder, target, move)
        ? S_OK
        : E_FAIL;
}

// Finds the item by exact, case-sensitive comparison of parsing names; the first match takes the
// drop. E_FAIL when the list no longer shows that archive.
HResult CFolderListDrops::dropOnArchiveItem(
    QWidget *list, const QString &archive, IDataObject *data, u32 keyState, QPoint point, u32 *effect)
{
    if (!m_engine || !m_access)
        return E_FAIL;
    // The archive's item in the list, by its parsing name.
    for (int i = 0; i < m_access->itemCount(); ++i)
        if (itemParsingName(i) == archive)
            return m_engine->archives().DropOnArchiveItem(
                list, m_folder.get(), m_access->itemId(i), data, keyState, point, effect);
    return E_FAIL;
}

u32 CFolderListDrops::chooseDropMenu(QPoint point, u32 allowed, u32 defaultEffect)
{
    return chooseDropEffectByMenu(listWindow(), point, allowed, defaultEffect);
}

// startPoint and origin belong together: repositionIcons needs both to tell pointer movement from
// scrolling. These values are read only while m_ownDrag is set, so ending the drag need only clear
// the flag.
void CFolderListDrops::beginOwnDrag(const QList<int> &items, QPoint startPoint, QPoint origin, u32 dragMode)
{
    m_ownDrag = true;
    m_dragMode = dragMode;
    m_dragItems = items;
    m_dragStart = startPoint;
    m_dragOrigin = origin;
}

QPoint CFolderListDrops::listOrigin() const
{
    auto *view = qobject_cast<QAbstractItemView *>(listWindow());
    if (!view)
        return {};
    return QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
}

// Does nothing when the pointer is outside the viewport, for example over a scroll bar.
void CFolderListDrops::repositionIcons(QPoint screen)
{
    QWidget *viewport = viewportOf(listWindow());
    if (!viewport || !m_access || !viewport->rect().contains(viewport->mapFromGlobal(screen)))
        return;
    const QPoint now = viewport->mapFromGlobal(screen);
    const QPoint origin = listOrigin();
    // The pointer's way measured in the list's contents, so scrolling during the drag counts.
    // Pressed at (50, 40) with origin (0, 0) and released at (70, 40) with origin (0, 100), the
    // shift is (20, 100).
    const QPoint shift = now - m_dragStart + origin - m_dragOrigin;
    // Moves the items selected at the time of the drop. With the numbers above, an item whose
    // position reads (10, -60) is set to (30, 140): the origin is added once to reach contents
    // coordinates, then the shift.
    for (int r = m_access->nextItem(-1, lvni::SELECTED); r >= 0; r = m_access->nextItem(r, lvni::SELECTED))
        m_access->setItemPosition(r, m_access->itemPosition(r) + origin + shift);
}

// The caller gets a counted reference and must adopt it. Null when the item is gone or its folder
// offers no drop target.
IDropTarget *CFolderListDrops::itemTarget(int index)
{
    const u8 *item = m_access ? m_access->itemId(index) : nullptr;
    void *raw = nullptr;
    if (!item || !m_folder || failed(m_folder->GetUIObjectOf(listWindow(), 1, &item, IID_IDropTarget, &raw)))
        return nullptr;
    return static_cast<IDropTarget *>(raw);
}

// --- The tree ---

CFolderTreeDrops::CFolderTreeDrops(CCtrlBrowserTree *tree, CShellBrowserEngine *engine)
    : RefCounted(0)
    , m_tree(tree)
    , m_engine(engine)
{
}

CFolderTreeDrops::~CFolderTreeDrops()
{
    delete m_mark.data();
}

// Revokes an earlier registration first, so calling it again replaces the old one. False when the
// tree no longer exists.
bool CFolderTreeDrops::Register()
{
    if (!m_tree)
        return false;
    Revoke();
    m_registered = ComPtr<CDropTargetImpl>(new CDropTargetImpl(this));
    return m_registered->Register(m_tree);
}

// The order matters: clear() sends the current node's target its leave while the drag state is
// still there, and the owner is taken out before the registration ends, so no further callback
// reaches this object.
void CFolderTreeDrops::Revoke()
{
    if (!m_registered)
        return;
    clear();
    m_registered->SetOwner(nullptr);
    m_registered->Revoke();
    m_registered = {};
}

// Only differences between two calls mean anything. The timer is static, shared by all trees and
// started at the first call.
qint64 CFolderTreeDrops::now() const
{
    if (m_options.clock)
        return m_options.clock();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

CFolderTreeDrops::Hit CFolderTreeDrops::hitTest(QPoint screen) const
{
    Hit hit;
    CBrowserTreeWnd *wnd = m_tree ? m_tree->treeWindow() : nullptr;
    if (!wnd)
        return hit;
    const QPoint local = wnd->viewport()->mapFromGlobal(screen);
    hit.node = m_tree->HitTest(local);
    if (QTreeWidgetItem *item = wnd->itemAt(local)) {
        // The icon sits at the left of the row, the button left of that,
        // the label after it; each counts while the settings allow it.
        const QRect row = wnd->visualItemRect(item);
        const int icon = wnd->iconSize().isValid() ? wnd->iconSize().width() : 16;
        // With a row starting at x = 40 and icons 16 wide, x below 40 is the button (0x10), 40 to
        // 59 the icon (0x02) and 60 onwards the label (0x04). The default flags 0x12 therefore
        // leave out the label.
        const int flag = local.x() < row.left() ? 0x10 : local.x() < row.left() + icon + 4 ? 0x02 : 0x04;
        hit.onExpandSpot = (m_options.expandFlags & flag) != 0;
    }
    return hit;
}

// Node 0, or a node without an item in the window, hides the mark. The rectangle is read at the
// time of the call, so it has to be called again once the layout changes.
void CFolderTreeDrops::showDropNode(quintptr node)
{
    CBrowserTreeWnd *wnd = m_tree ? m_tree->treeWindow() : nullptr;
    QTreeWidgetItem *item = wnd && node ? m_tree->windowItemOf(node) : nullptr;
    if (!item) {
        unmark(m_mark);
        return;
    }
    markRect(m_mark, wnd->viewport(), wnd->visualItemRect(item));
}

bool CFolderTreeDrops::nodeIsDiskFolder(quintptr node) const
{
    const HTREEITEM item = m_tree && node ? m_tree->GetItemData(node) : 0;
    if (!item || !m_engine)
        return false;
    const u32 want = sfgao::FOLDER | sfgao::FILESYSTEM;
    // Both attributes must be present. Archives are excluded separately, since the attributes
    // alone could let them pass as folders.
    return (m_engine->GetItemAttributes(item) & want) == want && !m_engine->IsArchiveItem(item);
}

// Reads m_node and m_keys, which must be up to date before the call. Ctrl is tested first, so
// Ctrl+Shift copies.
u32 CFolderTreeDrops::archiveDefaultEffect(IDataObject *data, u32 allowed) const
{
    if (!DataObjectHasFormat(registerFormat(QStringLiteral("Velunor Archive HDROP Format")), data)
        || !nodeIsDiskFolder(m_node))
        return DROPEFFECT_NONE;
    u32 wanted = DROPEFFECT_COPY;
    if (m_keys & MK_CONTROL)
        wanted = DROPEFFECT_COPY;
    else if (m_keys & MK_SHIFT)
        wanted = DROPEFFECT_MOVE;
    // Never an effect the source does not offer.
    if (allowed & wanted)
        return wanted;
    // Falls back to a copy if the source offers one: Shift with only COPY allowed gives COPY,
    // while no key with only MOVE allowed gives nothing.
    return allowed & DROPEFFECT_COPY;
}

// Moves the drag to another node, or to none with 0. The effect comes in as the allowed set and
// goes out as the choice. m_keys and m_lastPoint must be set before, as the new target is entered
// with them.
void CFolderTreeDrops::enterNode(quintptr node, IDataObject *data, u32 *effect)
{
    const u32 allowed = *effect;
    m_node = node;
    showDropNode(node);
    // The old target gets its leave before the new one is entered, so two nodes never have a drag
    // open at once.
    if (m_target) {
        m_target->DragLeave();
        m_target = {};
    }
    *effect = DROPEFFECT_NONE;
    const HTREEITEM item = m_tree && node ? m_tree->GetItemData(node) : 0;
    if (item && m_engine)
        m_target = ComPtr<IDropTarget>::adopt(m_engine->views().GetItemDropTarget(item, m_tree));
    if (m_target) {
        u32 e = allowed;
        if (succeeded(m_target->DragEnter(data, m_keys, m_lastPoint, &e)))
            *effect = e & allowed;
    }
    // The node's own target gave no effect; archive items over a disk folder are still accepted,
    // because OnDrop extracts them itself.
    if (!*effect && node)
        *effect = archiveDefaultEffect(data, allowed);
    // Remembered so that OnDragOver can repeat it without asking the target.
    m_effect = *effect;
}

int CFolderTreeDrops::OnDragScroll(u32, QPoint screen, u32 *effect)
{
    if (busy())
        return 0;
    if (screen != m_scrollPoint) {
        // Scrolls only while the pointer rests.
        m_scrollPoint = screen;
        m_scrollDelay = 2;
        return 0;
    }
    // Counts calls, not time. With the pointer at rest, call 1 sets the count to 2, calls 2 and 3
    // bring it to 0, call 4 scrolls, and the next scroll is at call 7.
    if (m_scrollDelay > 0) {
        --m_scrollDelay;
        return 0;
    }
    CBrowserTreeWnd *wnd = m_tree ? m_tree->treeWindow() : nullptr;
    if (!wnd)
        return 0;
    const QPoint local = wnd->viewport()->mapFromGlobal(screen);
    const QRect area = wnd->viewport()->rect();
    int rowHeight = wnd->fontMetrics().height() + 2;
    if (wnd->topLevelItemCount() > 0)
        rowHeight = qMax(rowHeight, wnd->visualItemRect(wnd->topLevelItem(0)).height());
    // The scroll zone is two rows deep at each edge. With 20 pixel rows in a viewport 300 high, y
    // below 40 scrolls up and y from 259 on scrolls down.
    const int band = 2 * rowHeight;
    QScrollBar *v = wnd->verticalScrollBar();
    QScrollBar *h = wnd->horizontalScrollBar();
    const int before = v->value() + h->value();
    if (local.y() < area.top() + band && v->value() > v->minimum())
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (local.y() >= area.bottom() - band && v->value() < v->maximum())
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (local.x() < area.left() + band && h->value() > h->minimum())
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (local.x() >= area.right() - band && h->value() < h->maximum())
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Two more calls pass before the next line.
    m_scrollDelay = 2;
    const bool shown = m_options.dragDisplayShown ? m_options.dragDisplayShown() : isOwnDragRunning();
    if (effect && shown && v->value() + h->value() != before)
        *effect |= DROPEFFECT_SCROLL;
    return 0;
}

HResult CFolderTreeDrops::OnDragEnter(IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    if (busy()) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    m_keys = keyState;
    m_lastPoint = screen;
    // Read before the hit test, which already depends on expandFlags. The values then hold for the
    // whole drag.
    if (m_options.settings)
        m_options.settings(m_options.hoverDelayMs, m_options.expandFlags);
    const Hit hit = hitTest(screen);
    m_onExpandSpot = hit.onExpandSpot;
    m_hoverExpand = 1;
    m_hoverStart = now();
    if (!hit.node) {
        m_node = 0;
        m_effect = *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    enterNode(hit.node, data, effect);
    return S_OK;
}

HResult CFolderTreeDrops::OnDragOver(IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    if (busy()) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    if (!m_tree)
        return E_FAIL;
    const u32 allowed = *effect;
    const Hit hit = hitTest(screen);
    if (screen != m_lastPoint || hit.node != m_node || hit.onExpandSpot != m_onExpandSpot) {
        m_lastPoint = screen;
        // The delay starts when the pointer reaches the spot, from another node or from elsewhere
        // on the row. Moving about within the spot does not restart it.
        if (hit.onExpandSpot && (hit.node != m_node || !m_onExpandSpot))
            m_hoverStart = now();
        m_onExpandSpot = hit.onExpandSpot;
    }
    if (hit.node != m_node) {
        m_hoverExpand = 1;
        m_hoverStart = now();
        // enterNode enters the new target with the keys of the previous call. If they have changed
        // since, the target is told by the DragOver below.
        const u32 oldKeys = m_keys;
        enterNode(hit.node, data, effect);
        // Set before archiveDefaultEffect runs, which picks copy or move from m_keys.
        m_keys = keyState;
        if (oldKeys != keyState && m_target) {
            u32 e = allowed;
            m_target->DragOver(keyState, screen, &e);
            m_effect = *effect = (e & allowed) ? (e & allowed) : archiveDefaultEffect(data, allowed);
        }
        return S_OK;
    }
    if (!m_node) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    // Within one node the target is asked again only when the keys change; plain moves repeat the
    // cached m_effect.
    if (keyState != m_keys) {
        m_keys = keyState;
        u32 e = allowed;
        if (m_target)
            m_target->DragOver(keyState, screen, &e);
        else
            e = DROPEFFECT_NONE;
        e &= allowed;
        if (!e)
            e = archiveDefaultEffect(data, allowed);
        m_effect = e;
    }
    *effect = m_effect;
    // A collapsed folder the pointer rests on opens after the delay.
    if (m_onExpandSpot && m_hoverExpand != 0 && now() - m_hoverStart >= m_options.hoverDelayMs) {
        const HTREEITEM item = m_tree->GetItemData(m_node);
        // Whether the node can open is tested once per node, and only after the first full delay,
        // not at every move. The answer stays in m_hoverExpand until another node is entered.
        if (m_hoverExpand == 1)
            m_hoverExpand = item && m_engine
                    && m_engine->itemTests().CanOpenItem(m_tree, nullptr, m_engine->GetItemPidl(item), -1)
                ? 2
                : 0;
        if (m_hoverExpand == 2) {
            m_tree->Expand(m_node, 3); // toggle
            showDropNode(m_node);
        }
        // Restarts the count, so the next attempt is a full delay away: with the default 500 ms, a
        // spot reached at 1000 acts at 1500 at the earliest and not again before 2000.
        m_hoverStart = now();
    }
    return S_OK;
}

// Ends whatever drag is in progress and returns to the state before an enter. A target still held
// gets its DragLeave here; after a drop m_target is already null, so none is sent.
void CFolderTreeDrops::clear()
{
    unmark(m_mark);
    if (m_target) {
        m_target->DragLeave();
        m_target = {};
    }
    m_node = 0;
    m_effect = 0;
    m_keys = 0;
    m_onExpandSpot = false;
    m_lastPoint = QPoint(-1, -1);
    // The next drag's rest counts anew.
    m_scrollPoint = QPoint(-1, -1);
    m_scrollDelay = 0;
    m_hoverExpand = 1;
}

void CFolderTreeDrops::OnDragLeave()
{
    clear();
}

HResult CFolderTreeDrops::OnDrop(IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    // The tree may be revoked while the drop runs.
    ComPtr<CFolderTreeDrops> self(this);
    if (busy()) {
        clear();
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    // Saved first, since the effect is overwritten below and the target's answer is masked with
    // this set.
    const u32 allowed = *effect;
    HResult result = S_OK;
    QString archive;
    QStringList entries;
    if (m_node && m_target
        && DataObjectHasFormat(registerFormat(QStringLiteral("Velunor Archive HDROP Format")), data)
        && nodeIsDiskFolder(m_node)) {
        // Extracted by the archive library rather than dropped.
        u32 chosen = m_effect & allowed;
        // The right button is looked up in m_keys, from the last over call, because it is already
        // released when the drop arrives.
        if (m_keys & MK_RBUTTON)
            chosen = chooseDropEffectByMenu(m_tree, screen, allowed, m_effect);
        *effect = DROPEFFECT_NONE;
        QString destination;
        const HTREEITEM item = m_tree->GetItemData(m_node);
        // A cancelled menu makes chosen 0 and stops here, before the archive data is read, and the
        // effect stays DROPEFFECT_NONE.
        if (chosen && item && m_engine && m_engine->names().GetItemName(item, shgdn::FORPARSING, &destination)
            && readArchiveDrop(data, &archive, &entries)) {
            // The folder inside the archive is the parent of the first entry, which decides for
            // all of them: "docs/img/a.png" gives "docs/img", the folder entry "docs/img/" gives
            // "docs", and "a.txt" gives an empty string, the archive's root.
            QString base = entries.first();
            if (base.endsWith(QLatin1Char('/')))
                base.chop(1);
            const qsizetype slash = base.lastIndexOf(QLatin1Char('/'));
            base = slash > 0 ? base.left(slash) : QString();
            m_engine->archives().ExtractFromArchive(
                m_tree, archive, entries, base, destination.left(2048), chosen == DROPEFFECT_MOVE);
            *effect = chosen;
        }
        result = S_OK;
    } else if (m_node && m_target) {
        u32 e = allowed;
        // The right button asks first; the chosen effect is the only one offered then.
        if (m_keys & MK_RBUTTON)
            e = chooseDropEffectByMenu(
                m_tree, screen, allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE), m_effect);
        // If the menu was cancelled, m_target stays set and clear() at the end sends it the
        // DragLeave it is still owed.
        if (e) {
            result = m_target->Drop(data, keyState, screen, &e);
            *effect = e & allowed;
            m_target = {}; // a drop ends the target's drag; no DragLeave after it
        } else {
            *effect = DROPEFFECT_NONE;
        }
    } else {
        *effect = DROPEFFECT_NONE;
    }
    // Comes last, because the branches above still need m_node, m_keys and m_effect.
    clear();
    return result;
}
