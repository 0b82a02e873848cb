#include "platform/dnd/ui/DragDrop.h"

#include "platform/dnd/DragLook.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ForeignData.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace pf::dnd {

namespace {

const char kAdapterProperty[] = "pf_dnd_drop_adapter";

// The source of the drag this program runs (DoDragDrop), while it runs: our
// targets tell it each DragOver's answer, the re-sent ones too.
IDropSource *&runningSource()
{
    static IDropSource *source = nullptr;
    return source;
}

std::optional<QPoint> &lastDragPoint()
{
    static std::optional<QPoint> point;
    return point;
}

void feedBack(u32 effect)
{
    if (IDropSource *source = runningSource())
        source->GiveFeedback(effect);
}

// Turns the widget's drag events into the target's calls and repeats
// DragOver while the pointer rests.
class DropAdapter final : public QObject
{
public:
    DropAdapter(QWidget *widget, IDropTarget *target)
        : QObject(widget)
        , m_widget(widget)
        , m_target(target)
    {
        m_repeat.setInterval(kDragOverRepeatMs);
        connect(&m_repeat, &QTimer::timeout, this, &DropAdapter::repeat);
        widget->installEventFilter(this);
        widget->setAcceptDrops(true);
    }
    ~DropAdapter() override
    {
        if (m_data && m_target)
            m_target->DragLeave();
    }
    IDropTarget *target() const { return m_target.get(); }
    bool repeating() const { return m_repeat.isActive(); }
    // A call into the target is on the stack: the target may revoke the
    // widget inside it (a drop's menu or transfer runs events).
    bool inCall() const { return m_calls > 0; }
    // Revoked inside a call: freed when the last call returns. Not by
    // deleteLater, which a nested loop that sends deferred deletes (a wait
    // inside the drop's menu) would run while the call is still on the stack.
    // Off its widget too, so the widget going meanwhile does not free it.
    void deleteAfterCalls()
    {
        m_orphaned = true;
        setParent(nullptr);
    }
    void detach()
    {
        m_repeat.stop();
        if (m_widget) {
            m_widget->removeEventFilter(this);
            m_widget->setAcceptDrops(false);
        }
        m_data.reset();
        m_target.reset();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_widget || !m_target)
            return false;
        // Held for the call: a revoke inside it only detaches this adapter.
        const ComPtr<IDropTarget> target = m_target;
        ++m_calls;
        const bool handled = handle(target.get(), event);
        endCall();
        return handled;
    }

private:
    bool handle(IDropTarget *target, QEvent *event)
    {
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto *e = static_cast<QDragEnterEvent *>(event);
            m_data = ComPtr<IDataObject>::adopt(dataObjectFor(e->mimeData()));
            m_allowed = effectsOf(e->possibleActions());
            note(e);
            u32 effect = m_allowed;
            target->DragEnter(m_data.get(), m_keys, m_point, &effect);
            // Accepted, so that moves keep coming; the effect decides the
            // cursor.
            answer(e, effect);
            feedBack(effect & m_allowed);
            e->accept();
            m_repeat.start();
            return true;
        }
        case QEvent::DragMove: {
            auto *e = static_cast<QDragMoveEvent *>(event);
            note(e);
            u32 effect = m_allowed;
            target->DragOver(m_keys, m_point, &effect);
            m_lastEffect = effect;
            answer(e, effect);
            feedBack(effect & m_allowed);
            m_repeat.start();
            return true;
        }
        case QEvent::DragLeave:
            lastDragPoint().reset();
            m_repeat.stop();
            target->DragLeave();
            m_data.reset();
            return true;
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            m_repeat.stop();
            note(e);
            ComPtr<IDataObject> data = ComPtr<IDataObject>::adopt(dataObjectFor(e->mimeData()));
            u32 effect = effectsOf(e->possibleActions());
            const HResult r = target->Drop(data.get(), m_keys, m_point, &effect);
            m_data.reset();
            effect &= effectsOf(e->possibleActions());
            if (succeeded(r) && effect) {
                e->setDropAction(actionOf(effect));
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }

    void note(QDropEvent *e)
    {
        m_keys = keyStateOf(e->buttons(), e->modifiers());
        m_point = m_widget->mapToGlobal(e->position().toPoint());
        lastDragPoint() = m_point;
    }
    void answer(QDropEvent *e, u32 effect)
    {
        effect &= m_allowed;
        m_answered = effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
        if (effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)) {
            e->setDropAction(actionOf(effect));
            e->accept();
        } else {
            e->setDropAction(Qt::IgnoreAction);
            e->ignore();
        }
    }
    void repeat()
    {
        if (!m_target || !m_data) {
            m_repeat.stop();
            return;
        }
        // The keys may have changed while the pointer rested.
        m_keys = keyStateOf(QGuiApplication::mouseButtons(), QGuiApplication::queryKeyboardModifiers())
            | (m_keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
        u32 effect = m_allowed;
        const ComPtr<IDropTarget> target = m_target;
        ++m_calls;
        target->DragOver(m_keys, m_point, &effect);
        if (endCall())
            return;
        m_lastEffect = effect;
        feedBack(effect & m_allowed);
        // Qt takes a new answer only at a move: when the rest changed it (a
        // tab switched under the pointer), our own drag moves on the spot so
        // that its cursor and its drop follow the answer.
        if ((effect & m_allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)) != m_answered
            && isOwnDragRunning())
            moveOnTheSpot();
    }
    void moveOnTheSpot()
    {
        QWindow *window = m_widget ? m_widget->window()->windowHandle() : nullptr;
        if (!window)
            return;
        // The drag loop watches the application's mouse moves.
        QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(QPointF(m_point)), QPointF(m_point),
            Qt::NoButton, QGuiApplication::mouseButtons(), QGuiApplication::queryKeyboardModifiers());
        QCoreApplication::sendEvent(window, &move);
    }

    QPointer<QWidget> m_widget;
    ComPtr<IDropTarget> m_target;
    ComPtr<IDataObject> m_data;
    QTimer m_repeat;
    u32 m_keys = 0;
    u32 m_allowed = 0;
    u32 m_lastEffect = 0;
    // What Qt's drag was last told.
    u32 m_answered = 0;
    QPoint m_point;
    int m_calls = 0;
    bool m_orphaned = false;
    // True when this adapter was freed (revoked during the call).
    bool endCall()
    {
        if (--m_calls > 0 || !m_orphaned)
            return false;
        delete this;
        return true;
    }
};

DropAdapter *adapterOf(QWidget *widget)
{
    // Only RegisterDragDrop sets the property.
    return widget ? static_cast<DropAdapter *>(widget->property(kAdapterProperty).value<QObject *>())
                  : nullptr;
}

ComPtr<IDataObject> &clipboardObject()
{
    static ComPtr<IDataObject> object;
    return object;
}

} // namespace

HResult RegisterDragDrop(QWidget *widget, IDropTarget *target)
{
    if (!widget)
        return DRAGDROP_E_INVALIDHWND;
    if (!target)
        return E_INVALIDARG;
    if (adapterOf(widget))
        return DRAGDROP_E_ALREADYREGISTERED;
    auto *a = new DropAdapter(widget, target);
    widget->setProperty(kAdapterProperty, QVariant::fromValue(static_cast<QObject *>(a)));
    return S_OK;
}

HResult RevokeDragDrop(QWidget *widget)
{
    if (!widget)
        return DRAGDROP_E_INVALIDHWND;
    DropAdapter *a = adapterOf(widget);
    if (!a)
        return DRAGDROP_E_NOTREGISTERED;
    widget->setProperty(kAdapterProperty, QVariant());
    a->detach();
    if (a->inCall())
        a->deleteAfterCalls();
    else
        delete a;
    return S_OK;
}

IDropTarget *registeredDropTarget(QWidget *widget)
{
    DropAdapter *a = adapterOf(widget);
    return a ? a->target() : nullptr;
}

std::optional<QPoint> dragPointerPosition()
{
    return lastDragPoint();
}

bool isDragOverRepeating(QWidget *widget)
{
    DropAdapter *a = adapterOf(widget);
    return a && a->repeating();
}

u32 keyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    u32 k = 0;
    if (buttons & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        k |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        k |= MK_ALT;
    return k;
}

u32 effectsOf(Qt::DropActions actions)
{
    u32 e = 0;
    if (actions & Qt::CopyAction)
        e |= DROPEFFECT_COPY;
    if (actions & Qt::MoveAction)
        e |= DROPEFFECT_MOVE;
    if (actions & Qt::LinkAction)
        e |= DROPEFFECT_LINK;
    return e;
}

Qt::DropActions actionsOf(u32 effects)
{
    Qt::DropActions a;
    if (effects & DROPEFFECT_COPY)
        a |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE)
        a |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK)
        a |= Qt::LinkAction;
    return a;
}

Qt::DropAction actionOf(u32 effect)
{
    // One action: the order of preference of the drop effects.
    if (effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (effect & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (effect & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

namespace {

// Drags of this program nest only through a drop menu's own loop.
int &ownDragDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

bool isOwnDragRunning()
{
    return ownDragDepth() > 0;
}

HResult DoDragDrop(IDataObject *data, IDropSource *source, u32 okEffects, u32 *effect, QWidget *dragSource)
{
    return DoDragDrop(data, source, okEffects, effect, dragSource, DragLook {});
}

HResult DoDragDrop(IDataObject *data, IDropSource *source, u32 okEffects, u32 *effect, QWidget *dragSource,
    const DragLook &look)
{
    if (effect)
        *effect = DROPEFFECT_NONE;
    if (!data)
        return E_INVALIDARG;
    static QObject fallbackSource;
    QObject *owner = dragSource ? static_cast<QObject *>(dragSource) : &fallbackSource;
    auto *drag = new QDrag(owner);
    drag->setMimeData(exportMimeData(data));
    if (!look.pixmap.isNull()) {
        drag->setPixmap(look.pixmap);
        drag->setHotSpot(look.hotSpot);
    }
    for (auto it = look.cursors.cbegin(); it != look.cursors.cend(); ++it)
        drag->setDragCursor(it.value(), actionOf(it.key()));
    ComPtr<IDropSource> src(source);
    QMetaObject::Connection feedback;
    if (src) {
        feedback = QObject::connect(drag, &QDrag::actionChanged, drag,
            [src](Qt::DropAction action) { src->GiveFeedback(effectsOf(action)); });
    }
    if (look.begun)
        look.begun(drag);
    // Drags nest only through a drop menu's own loop; the outer source comes back after.
    IDropSource *outer = runningSource();
    runningSource() = src.get();
    lastDragPoint().reset();
    ++ownDragDepth();
    const Qt::DropAction done = drag->exec(
        actionsOf(okEffects), actionOf(okEffects & DROPEFFECT_MOVE ? DROPEFFECT_MOVE : okEffects));
    --ownDragDepth();
    runningSource() = outer;
    lastDragPoint().reset();
    // The drag object goes later; the source's reference must not outlive this call.
    QObject::disconnect(feedback);
    drag->deleteLater();
    if (done == Qt::IgnoreAction)
        return DRAGDROP_S_CANCEL;
    if (effect)
        *effect = effectsOf(done);
    return DRAGDROP_S_DROP;
}

HResult OleSetClipboard(IDataObject *object)
{
    QClipboard *c = QGuiApplication::clipboard();
    if (!c)
        return E_FAIL;
    clipboardObject() = ComPtr<IDataObject>(object);
    if (!object)
        c->clear();
    else
        c->setMimeData(exportMimeData(object));
    return S_OK;
}

HResult OleGetClipboard(IDataObject **out)
{
    if (!out)
        return E_INVALIDARG;
    QClipboard *c = QGuiApplication::clipboard();
    *out = c ? dataObjectFor(c->mimeData()) : nullptr;
    return *out ? S_OK : E_FAIL;
}

bool OleIsCurrentClipboard(IDataObject *object)
{
    QClipboard *c = QGuiApplication::clipboard();
    return object && c && exportedObject(c->mimeData()) == object;
}

} // namespace pf::dnd
