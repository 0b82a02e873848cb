// The archive view's part in drag and drop and the clipboard: the drop
// target on the view window (ZIP archives named ".zip" only), the highlight
// of a folder item under a drag and the drop into it, auto-scroll while the
// cursor rests near an edge, the drag of the selection out of the view, and
// the cut marks that last until the clipboard changes.
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveDropTarget.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ui/ArchiveRowModel.h"
#include "archive/shell/ui/ArchiveShellView.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ShellIids.h"
#include "platform/shell/ShellTypes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>

using namespace pf;
using namespace pf::shell;

namespace {

// The drop source of a drag out of the view: the first button held is the
// drag button, the other one cancels.
class CArchiveDropSource final : public dnd::IDropSource, public RefCounted
{
public:
    // The count starts at one for the creator; BeginDrag takes that reference over with adopt, so
    // adding another here would keep the object alive for good.
    CArchiveDropSource()
        : RefCounted(1)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        if (!out)
            return E_POINTER;
        // The caller owns the reference it gets, hence AddRef before returning; for an unknown
        // interface the out pointer is cleared, so no stale value is left behind.
        if (iid == IID_IUnknown || iid == dnd::IID_IDropSource) {
            *out = static_cast<dnd::IDropSource *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult QueryContinueDrag(bool escapePressed, u32 keyState) override
    {
        // Cancelling is tested before the buttons, so Escape wins even if the drag button was let
        // go in the same call. Until a drag button is known m_cancelButton is 0, and Escape alone
        // can cancel.
        if (escapePressed || (m_cancelButton && (keyState & m_cancelButton)))
            return dnd::DRAGDROP_S_CANCEL;
        // The roles are settled by the first call that sees a button held, left before right. With
        // both held, left drags and this call still returns S_OK; if right is still down at the
        // next call, the drag is cancelled. With neither held m_dragButton stays 0, so the test
        // below reports a drop.
        if (!m_dragButton) {
            if (keyState & dnd::MK_LBUTTON) {
                m_dragButton = dnd::MK_LBUTTON;
                m_cancelButton = dnd::MK_RBUTTON;
            } else if (keyState & dnd::MK_RBUTTON) {
                m_dragButton = dnd::MK_RBUTTON;
                m_cancelButton = dnd::MK_LBUTTON;
            }
        }
        return (keyState & m_dragButton) ? S_OK : dnd::DRAGDROP_S_DROP;
    }
    HResult GiveFeedback(u32) override { return dnd::DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    u32 m_dragButton = 0;
    u32 m_cancelButton = 0;
};

// Starts BeginDrag when a pressed button moves the drag distance over a row.
class DragStarter final : public QObject
{
public:
    DragStarter(QAbstractItemView *view, CArchiveShellView *owner)
        : QObject(view)
        , m_view(view)
        , m_owner(owner)
    {
        // An item view's mouse events arrive at its viewport, so the filter sits there, and the
        // positions it reads are already in the coordinates indexAt expects.
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *e = static_cast<QMouseEvent *>(event);
            // A press on empty background gives an invalid index, so moving from there starts no
            // drag and stays with the view.
            m_pressed = m_view->indexAt(e->position().toPoint()).isValid();
            m_start = e->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = false;
        } else if (event->type() == QEvent::MouseMove && m_pressed) {
            auto *e = static_cast<QMouseEvent *>(event);
            // The distance is the sum of both axes: with a drag distance of 10, a move of 6 right
            // and 4 down is enough. A button must still be held, in case its release was never
            // seen here.
            if ((e->buttons() & (Qt::LeftButton | Qt::RightButton))
                && (e->position().toPoint() - m_start).manhattanLength()
                    >= QApplication::startDragDistance()) {
                // The press is used up before the drag begins, so further moves cannot start a
                // second one until the next press on a row. The move that starts the drag is
                // swallowed; other events go on to the view.
                m_pressed = false;
                m_owner->BeginDrag();
                return true;
            }
        }
        return false;
    }

private:
    QAbstractItemView *m_view;
    CArchiveShellView *m_owner;
    bool m_pressed = false;
    QPoint m_start;
};

} // namespace

void installArchiveDragStarter(QAbstractItemView *view, CArchiveShellView *owner)
{
    // The view becomes the parent and deletes the starter with itself, which is why the pointer is
    // not kept. The owner is held as a plain pointer and must stay valid as long as the view
    // receives mouse events.
    new DragStarter(view, owner);
}

void CArchiveShellView::RegisterDropTarget()
{
    void *raw = nullptr;
    if (failed(m_folder->CreateViewObject(m_window, dnd::IID_IDropTarget, &raw)) || !raw)
        return;
    // The raw pointer was handed out as an IDropTarget, so it goes back through that type before
    // the downcast, and adopt takes over its reference. This relies on the folder answering with a
    // CArchiveDropTarget; another class there would break the cast.
    m_dropTarget = pf::ComPtr<CArchiveDropTarget>::adopt(
        static_cast<CArchiveDropTarget *>(static_cast<dnd::IDropTarget *>(raw)));
    CArchiveDocument *doc = m_folder->document();
    const QString path = doc ? doc->path() : QString();
    // The last four characters decide, in any case: "A.ZIP" passes, "a.zipx" does not. When the
    // name or the registration fails, the target created above is released again below.
    if (path.right(4).compare(QLatin1String(".zip"), Qt::CaseInsensitive) == 0
        && dnd::RegisterDragDrop(m_window, m_dropTarget.get()) == S_OK) {
        // Set only after a successful registration, so RevokeDropTarget undoes nothing that was
        // not done.
        m_dropWindow = m_window;
        SetArchiveDropSite(m_window, this);
        return;
    }
    m_dropWindow = nullptr;
    m_dropTarget = nullptr;
}

void CArchiveShellView::RevokeDropTarget()
{
    // The window's link to this view is cut before the registration goes, and the window is then
    // forgotten, so a second call finds nothing to revoke.
    if (m_dropWindow) {
        SetArchiveDropSite(m_dropWindow, nullptr);
        dnd::RevokeDragDrop(m_dropWindow);
        m_dropWindow = nullptr;
    }
    m_dropTarget = nullptr;
}

bool CArchiveShellView::OverList(QPoint screen) const
{
    QAbstractItemView *v = activeView();
    if (!v)
        return false;
    return v->viewport()->rect().contains(v->viewport()->mapFromGlobal(screen));
}

void CArchiveShellView::AutoScroll(QPoint screen)
{
    QAbstractItemView *v = activeView();
    if (!v || !m_model)
        return;
    const QPoint p = v->viewport()->mapFromGlobal(screen);
    // Scrolling needs two calls in a row with the same point. A moving cursor only updates the
    // remembered point and leaves the delay count as it is.
    if (p != m_lastDragPoint) {
        m_lastDragPoint = p;
        return;
    }
    // After a step the count is 4: the next four resting calls bring it down to 0 and return, and
    // the fifth passes and sets it to 4 again. Scrolling thus runs at a fifth of the rate of the
    // calls.
    if (m_scrollDelay-- > 0)
        return;
    m_scrollDelay = 4;
    if (m_model->rowCount() == 0)
        return;
    // The first row's rectangle gives the size of the edge zones; qMax keeps them at least one
    // pixel wide and high when that rectangle is empty.
    const QRect icon = v->visualRect(m_model->index(0, 0));
    const int h = qMax(1, icon.height());
    const int w = qMax(1, icon.width());
    const QRect client = v->viewport()->rect();
    QScrollBar *vbar = v->verticalScrollBar();
    // With rows 20 high and the client's bottom at 299, y below 40 scrolls up and y from 280 to
    // 299 scrolls down. The upper zone is tested first, so it wins in a view so low that both
    // overlap.
    if (p.y() < 2 * h) {
        if (vbar->value() > vbar->minimum())
            vbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (p.y() <= client.bottom() && client.bottom() - p.y() < h) {
        if (vbar->value() < vbar->maximum())
            vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    QScrollBar *hbar = v->horizontalScrollBar();
    // Tested apart from the vertical bar, so a cursor resting in a corner scrolls both ways in one
    // call.
    if (hbar->maximum() > hbar->minimum()) {
        if (p.x() < 2 * w) {
            if (hbar->value() > hbar->minimum())
                hbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        } else if (p.x() <= client.right() && client.right() - p.x() < 2 * w) {
            if (hbar->value() < hbar->maximum())
                hbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
    }
}

void CArchiveShellView::DragOverItem(QPoint screen)
{
    AutoScroll(screen);
    QAbstractItemView *v = activeView();
    if (!v || !m_model)
        return;
    const QModelIndex at = v->indexAt(v->viewport()->mapFromGlobal(screen));
    int target = -1;
    // Only a folder row can take the drop; a file row or the background gives -1, which DropOnItem
    // reads as a drop into the view's own folder.
    if (at.isValid() && ArchiveItem::isFolder(m_model->item(at.row())))
        target = at.row();
    // Calls that stay on the same row end here, which spares a repaint for each of them.
    if (target == m_dropItem)
        return;
    if (m_dropItem >= 0)
        m_model->setRowState(m_dropItem, ArchiveRowModel::kStateDropHilited, 0);
    if (target >= 0)
        m_model->setRowState(target, ArchiveRowModel::kStateDropHilited, ArchiveRowModel::kStateDropHilited);
    m_dropItem = target;
    // repaint draws at once instead of queuing an update, so the highlight follows the cursor
    // during the drag.
    v->viewport()->repaint();
}

void CArchiveShellView::EndDropHighlight()
{
    if (m_dropItem >= 0 && m_model)
        m_model->setRowState(m_dropItem, ArchiveRowModel::kStateDropHilited, 0);
    m_dropItem = -1;
    // Forgetting the last point keeps the next drag from counting as resting just because it
    // enters where this one ended.
    m_lastDragPoint = QPoint(-1, -1);
}

u32 CArchiveShellView::hostDrag(bool starting)
{
    // Remembered beyond this call because DropOnItem needs it to tell the host's own drag from one
    // that came from elsewhere.
    m_hostDrag = starting;
    return starting ? kHostDragInside : 0;
}

HResult CArchiveShellView::DropOnItem(QPoint screen)
{
    if (m_dropItem < 0 && m_dropTarget && m_hostDrag && (m_dropTarget->keyState() & dnd::MK_RBUTTON)) {
        // The host's right-button drag onto the view's own background: a
        // move that the host carries out; nothing is added to the archive.
        m_dropTarget->setLastEffect(dnd::DROPEFFECT_MOVE);
        return E_PENDING;
    }
    // S_OK leaves the drop to the view's folder, while E_PENDING tells the caller that the drop is
    // not to be added there. A failed bind to the folder row returns its own error.
    if (m_dropItem < 0 || !m_model || !m_dropTarget)
        return S_OK; // the drop goes into the view's folder
    const u8 *item = m_model->item(m_dropItem);
    void *raw = nullptr;
    HResult rc = m_folder->BindToObject(item, IID_IShellFolder, &raw);
    if (failed(rc) || !raw) {
        EndDropHighlight();
        return failed(rc) ? rc : E_FAIL;
    }
    const auto sub = pf::ComPtr<IShellFolder>::adopt(static_cast<IShellFolder *>(raw));
    void *t = nullptr;
    QAbstractItemView *v = activeView();
    rc = sub->CreateViewObject(v ? v->viewport() : m_window.data(), dnd::IID_IDropTarget, &t);
    if (succeeded(rc) && t) {
        const auto target = pf::ComPtr<dnd::IDropTarget>::adopt(static_cast<dnd::IDropTarget *>(t));
        u32 effect = m_dropTarget->lastEffect();
        const u32 keys = m_dropTarget->keyState();
        dnd::IDataObject *data = m_dropTarget->dragData();
        // This target was just created and has not seen the drag, so it must get DragEnter before
        // Drop. DragEnter may overwrite the effect, which is why it is loaded again from the
        // view's target before the drop.
        if (target->DragEnter(data, keys, screen, &effect) == S_OK) {
            effect = m_dropTarget->lastEffect();
            target->Drop(data, keys, screen, &effect);
        }
    }
    EndDropHighlight();
    return E_PENDING;
}

void CArchiveShellView::BeginDrag()
{
    if (m_errorItem || !m_model)
        return;
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    std::vector<const u8 *> lists;
    for (int r : rows)
        lists.push_back(m_model->item(r));
    // Goes in as the question and comes back as the answer: the bits that remain are those the
    // selected items allow.
    u32 attrs = sfgao::CANCOPY | sfgao::CANMOVE;
    if (failed(m_folder->GetAttributesOf(u32(lists.size()), lists.data(), &attrs)))
        return;
    // The mask works because CANCOPY and CANMOVE have the same bit values as the copy and move
    // drop effects. If both are allowed but MayChange() is false, only copy is left.
    u32 allowed
        = attrs & (MayChange() ? (dnd::DROPEFFECT_COPY | dnd::DROPEFFECT_MOVE) : dnd::DROPEFFECT_COPY);
    if (!allowed)
        return;
    void *raw = nullptr;
    if (failed(m_folder->GetUIObjectOf(m_window, u32(lists.size()), lists.data(), dnd::IID_IDataObject, &raw))
        || !raw)
        return;
    const auto data = pf::ComPtr<dnd::IDataObject>::adopt(static_cast<dnd::IDataObject *>(raw));
    const auto source = pf::ComPtr<CArchiveDropSource>::adopt(new CArchiveDropSource());
    u32 effect = 0;
    QAbstractItemView *v = activeView();
    dnd::DoDragDrop(data.get(), source.get(), allowed, &effect, v ? v->viewport() : m_window.data());
    // The target does the work; a move out is finished by its operation.
}

void CArchiveShellView::EnterClipboardChain()
{
    if (!m_model || !m_selection)
        return;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // One connection serves all views for the life of the program; a connection per cut would run
    // the handler several times for one change.
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, app,
            [] { CArchiveShellView::ClipboardChanged(); });
    }
    // The clipboard's data now is the cut's own: the change it announces
    // (at once or later) leaves the marks.
    m_cutClipboard = QGuiApplication::clipboard()->mimeData();
    // Call this once the cut's data is on the clipboard and while the cut rows are still selected,
    // as both are read here.
    m_inClipboardChain = true;
    for (int r : selectedRows())
        m_model->setRowState(r, ArchiveRowModel::kStateCut, ArchiveRowModel::kStateCut);
}

void CArchiveShellView::onClipboardChanged()
{
    if (!m_inClipboardChain)
        return;
    QClipboard *clip = QGuiApplication::clipboard();
    // Both tests must hold for the marks to stay: this program still owns the clipboard, and its
    // data is the very object remembered at the cut. The remembered pointer is only compared,
    // never used to reach the data.
    if (clip->ownsClipboard() && clip->mimeData() == m_cutClipboard)
        return;
    LeaveClipboardChain();
}

void CArchiveShellView::LeaveClipboardChain()
{
    m_inClipboardChain = false;
    m_cutClipboard = nullptr;
    // The cut rows were not stored, so the whole model is searched for the mark. Without a model
    // the loop does not run and only the fields are reset.
    for (int r = 0; m_model && r < m_model->rowCount(); ++r)
        if (m_model->rowState(r) & ArchiveRowModel::kStateCut)
            m_model->setRowState(r, ArchiveRowModel::kStateCut, 0);
}
