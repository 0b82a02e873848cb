/*
 * Connects the tree to drag and drop in both directions. As a target, it keeps at most one
 * folder's drop target entered at a time: each change of item under the pointer sends a leave to
 * the old one and an enter to the new one, and the effect last answered is reused while nothing
 * changes. The data object arrives only with the first enter, so it is kept until the drag leaves
 * or drops. As a source, a remembered press turns into a drag once the pointer has moved far
 * enough. The registered target can outlive the tree's interest in it, so removal cuts its tree
 * pointer before revoking it.
 */
#include "archive-viewer/ArchiveTreeDrags.h"

#include "archive-viewer/ArchiveFolderTree.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/DataObject.h"
#include "platform/shell/IShellFolder.h"

#include <QDateTime>
#include <QScrollBar>

using namespace pf;
using namespace pf::shell;

namespace {

// The drag of a tree item: the button that started it drags, Escape cancels.
class TreeDropSource final : public dnd::IDropSource, public RefCounted
{
public:
    // Starts with one reference, which startDrag() takes over through adopt(); wrapping it in a
    // plain ComPtr there would leave one reference too many.
    TreeDropSource()
        : RefCounted(1)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(static_cast<dnd::IDropSource *>(this), iid, out,
            { interfaceEntry<dnd::IDropSource>(dnd::IID_IDropSource, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult QueryContinueDrag(bool escapePressed, u32) override
    {
        // Only cancelling is decided here: the key and button state is ignored, and S_OK lets the
        // drag go on.
        return escapePressed ? dnd::DRAGDROP_S_CANCEL : S_OK;
    }
    HResult GiveFeedback(u32) override { return dnd::DRAGDROP_S_USEDEFAULTCURSORS; }
};

} // namespace

// Drops onto the tree go to the drop target of the folder under the
// pointer; resting on an item's button or icon toggles it, the edges scroll.
class CArchiveTreeDrags::DropTarget final : public dnd::IDropTarget, public RefCounted
{
public:
    // Starts with no reference, unlike the drop source: the ComPtr in install() adds the first
    // one.
    explicit DropTarget(CArchiveFolderTree *tree)
        : RefCounted(0)
        , m_tree(tree)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(static_cast<dnd::IDropTarget *>(this), iid, out,
            { interfaceEntry<dnd::IDropTarget>(dnd::IID_IDropTarget, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    // After this, DragEnter and DragOver answer E_FAIL and highlight() leaves the items alone, so
    // a reference still held elsewhere can no longer reach the tree.
    void detach() { m_tree = nullptr; }

    HResult DragEnter(dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override
    {
        if (!m_tree)
            return E_FAIL;
        // True means the tree has just scrolled; the call then ends with the item, the target and
        // *effect as they were.
        if (autoScroll(screen))
            return S_OK;
        // DragOver receives no data object, yet entering the next item needs one, so it is held
        // for the whole drag.
        m_data = ComPtr<dnd::IDataObject>(data);
        m_keyState = keyState;
        m_lastAnswer = dnd::DROPEFFECT_NONE;
        enterItem(itemAt(screen), keyState, screen, effect);
        return S_OK;
    }
    HResult DragOver(u32 keyState, QPoint screen, u32 *effect) override
    {
        if (!m_tree)
            return E_FAIL;
        if (autoScroll(screen))
            return S_OK;
        ArchiveTreeItem *item = itemAt(screen);
        const bool onButton = item && overButtonOrIcon(item, screen);
        // The half-second wait starts again when the pointer changes item, and also when it moves
        // between the label and the button area of the same item.
        if (item != m_item || onButton != m_onButton)
            m_stamp = QDateTime::currentMSecsSinceEpoch();
        m_onButton = onButton;
        if (item != m_item) {
            // Leave comes before enter, so the old folder's target sees its DragLeave before
            // another target is entered.
            leaveItem();
            enterItem(item, keyState, screen, effect);
        } else if (keyState != m_keyState && m_target) {
            // Within one item only a change of keys or buttons is passed on, as when Ctrl turns a
            // move into a copy. Plain pointer movement gets m_lastAnswer back, without a call to
            // the folder.
            m_keyState = keyState;
            u32 e = effect ? *effect : 0;
            m_target->DragOver(keyState, screen, &e);
            m_lastAnswer = e;
            if (effect)
                *effect = e;
        } else if (effect) {
            *effect = m_target ? m_lastAnswer : dnd::DROPEFFECT_NONE;
        }
        // Resting on the button or icon toggles the item each half second.
        if (item && onButton && QDateTime::currentMSecsSinceEpoch() - m_stamp > 500) {
            // Children are loaded on demand, so they must be there before the item is expanded.
            m_tree->FillChildren(item);
            item->setExpanded(!item->isExpanded());
            // Restarting the clock makes a pointer that stays put toggle the item again after
            // another 500 ms, and not on the very next call.
            m_stamp = QDateTime::currentMSecsSinceEpoch();
        }
        return S_OK;
    }
    HResult DragLeave() override
    {
        leaveItem();
        reset();
        return S_OK;
    }
    HResult Drop(dnd::IDataObject *data, u32 keyState, QPoint screen, u32 *effect) override
    {
        HResult r = S_FALSE;
        if (m_target) {
            // A second reference keeps the target alive through the call, even if m_target is
            // changed while the drop runs.
            const ComPtr<dnd::IDropTarget> target = m_target;
            r = target->Drop(data, keyState, screen, effect);
        } else if (effect) {
            *effect = dnd::DROPEFFECT_NONE;
        }
        highlight(nullptr);
        // Cleared directly and not through leaveItem(): a target that has received Drop must not
        // get a DragLeave as well.
        m_target = nullptr;
        reset();
        return r;
    }

private:
    ArchiveTreeItem *itemAt(QPoint screen) const
    {
        const QPoint local = m_tree->viewport()->mapFromGlobal(screen);
        return static_cast<ArchiveTreeItem *>(m_tree->itemAt(local));
    }
    bool overButtonOrIcon(ArchiveTreeItem *item, QPoint screen) const
    {
        const QRect rect = m_tree->visualItemRect(item);
        const QPoint local = m_tree->viewport()->mapFromGlobal(screen);
        // Everything left of the label counts, the expand button included. With the item's
        // rectangle starting at x = 40 and icons 16 wide, the area is x < 60.
        return local.x() < rect.left() + m_tree->iconSize().width() + 4;
    }
    void enterItem(ArchiveTreeItem *item, u32 keyState, QPoint screen, u32 *effect)
    {
        m_item = item;
        highlight(item);
        m_target = nullptr;
        // For the root this is the archive's own folder, so a drop on the root goes into the
        // archive. Without a folder or a drop target the item answers DROPEFFECT_NONE.
        if (ComPtr<IShellFolder> folder = m_tree->bindFolder(item)) {
            void *out = nullptr;
            if (succeeded(folder->CreateViewObject(m_tree, dnd::IID_IDropTarget, &out)) && out)
                m_target = ComPtr<dnd::IDropTarget>::adopt(static_cast<dnd::IDropTarget *>(out));
        }
        // The effect goes both ways: it brings in what the source allows, and the target replaces
        // it with what it would do.
        u32 e = effect ? *effect : 0;
        if (m_target && m_data)
            m_target->DragEnter(m_data.get(), keyState, screen, &e);
        else
            e = dnd::DROPEFFECT_NONE;
        m_lastAnswer = e;
        if (effect)
            *effect = e;
    }
    // Keeps m_data, because DragOver enters the next item right after this; reset() is what ends
    // the drag.
    void leaveItem()
    {
        if (m_target)
            m_target->DragLeave();
        m_target = nullptr;
        highlight(nullptr);
        m_item = nullptr;
    }
    void highlight(ArchiveTreeItem *item)
    {
        // Once detached, the tree's items may be gone, so the old highlight is not touched either.
        if (!m_tree)
            return;
        if (m_highlighted)
            m_highlighted->setBackground(0, QBrush());
        m_highlighted = item;
        if (item)
            item->setBackground(0, m_tree->palette().highlight().color().lighter(160));
    }
    // Near an edge the tree scrolls a line on every third resting call.
    bool autoScroll(QPoint screen)
    {
        // Movement only records the new point. It does not restart m_countdown, so resting calls
        // before and after a movement add up.
        if (screen != m_lastPoint) {
            m_lastPoint = screen;
            return false;
        }
        // From 2, the first two resting calls count down to 1 and 0 and return false; the third
        // passes and sets 2 again.
        if (m_countdown-- > 0)
            return false;
        m_countdown = 2;
        const QPoint p = m_tree->viewport()->mapFromGlobal(screen);
        // The root's row height sets the width of the edge zones: with rows of 20 pixels, the
        // outer 40 pixels on each side scroll.
        const int h = m_tree->visualItemRect(m_tree->topLevelItem(0)).height();
        const QRect client = m_tree->viewport()->rect();
        QScrollBar *v = m_tree->verticalScrollBar();
        QScrollBar *hz = m_tree->horizontalScrollBar();
        bool scrolled = false;
        // At the end of the range nothing scrolls and false is returned, so an item at the edge
        // can still be entered and toggled.
        if (p.y() < 2 * h && v->value() > v->minimum()) {
            v->setValue(v->value() - 1);
            scrolled = true;
        } else if (p.y() > client.height() - 2 * h && p.y() < client.height() && v->value() < v->maximum()) {
            v->setValue(v->value() + 1);
            scrolled = true;
        }
        if (p.x() < 2 * h && hz->value() > hz->minimum()) {
            hz->setValue(hz->value() - hz->singleStep());
            scrolled = true;
        } else if (p.x() > client.width() - 2 * h && p.x() < client.width() && hz->value() < hz->maximum()) {
            hz->setValue(hz->value() + hz->singleStep());
            scrolled = true;
        }
        return scrolled;
    }
    void reset()
    {
        m_item = nullptr;
        m_data = nullptr;
        m_lastPoint = QPoint(-1, -1);
        // With this false, the first DragOver on a button in the next drag counts as a change and
        // starts the half-second wait.
        m_onButton = false;
    }

    CArchiveFolderTree *m_tree;
    ComPtr<dnd::IDataObject> m_data;
    ComPtr<dnd::IDropTarget> m_target;
    ArchiveTreeItem *m_item = nullptr;
    ArchiveTreeItem *m_highlighted = nullptr;
    u32 m_keyState = 0;
    u32 m_lastAnswer = 0;
    QPoint m_lastPoint { -1, -1 };
    qint64 m_stamp = 0;
    bool m_onButton = false;
    int m_countdown = 2;
};

CArchiveTreeDrags::CArchiveTreeDrags(CArchiveFolderTree &tree)
    : m_tree(tree)
{
}

CArchiveTreeDrags::~CArchiveTreeDrags()
{
    remove();
}

void CArchiveTreeDrags::install()
{
    const ComPtr<DropTarget> target(new DropTarget(&m_tree));
    if (succeeded(dnd::RegisterDragDrop(&m_tree, target.get())))
        m_dropTarget = ComPtr<dnd::IDropTarget>(target.get());
}

void CArchiveTreeDrags::remove()
{
    if (!m_dropTarget)
        return;
    // The cast holds because install() stores nothing but a DropTarget here. Detaching comes
    // first, so calls during or after the revoke find no tree.
    static_cast<DropTarget *>(m_dropTarget.get())->detach();
    dnd::RevokeDragDrop(&m_tree);
    m_dropTarget = nullptr;
}

void CArchiveTreeDrags::press(ArchiveTreeItem *item, QPoint at)
{
    m_pressItem = item;
    m_pressPoint = at;
}

// The distance is tested on each axis: after a press at (100, 100), a move to (105, 95) is still a
// click, while (106, 100) starts the drag.
bool CArchiveTreeDrags::move(QPoint at, Qt::MouseButtons buttons)
{
    // The drag starts once the pointer leaves a 10 by 10 square.
    if (!m_pressItem || !(buttons & (Qt::LeftButton | Qt::RightButton))
        || (qAbs(at.x() - m_pressPoint.x()) <= 5 && qAbs(at.y() - m_pressPoint.y()) <= 5))
        return false;
    ArchiveTreeItem *item = m_pressItem;
    // Forgotten before the drag starts, so that further moves during the same press cannot start a
    // second one.
    m_pressItem = nullptr;
    startDrag(item);
    return true;
}

void CArchiveTreeDrags::release()
{
    m_pressItem = nullptr;
}

void CArchiveTreeDrags::startDrag(ArchiveTreeItem *item)
{
    // The data object comes from the parent folder, so an item without one cannot be dragged.
    if (!item || !item->parentFolder)
        return;
    const u8 *items[] = { item->relative.data() };
    void *out = nullptr;
    if (failed(item->parentFolder->GetUIObjectOf(&m_tree, 1, items, dnd::IID_IDataObject, &out)) || !out)
        return;
    const ComPtr<dnd::IDataObject> data
        = ComPtr<dnd::IDataObject>::adopt(static_cast<dnd::IDataObject *>(out));
    const auto source = ComPtr<TreeDropSource>::adopt(new TreeDropSource);
    u32 effect = 0;
    dnd::DoDragDrop(data.get(), source.get(),
        dnd::DROPEFFECT_COPY | dnd::DROPEFFECT_MOVE | dnd::DROPEFFECT_LINK, &effect, m_tree.window());
}
