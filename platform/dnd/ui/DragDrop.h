#pragma once
// Drop targets on widgets, drag sources and the clipboard with our data
// objects. A registered target gets DragEnter/Over/Leave/Drop with the key
// state (MK_*), the screen point and the effect in and out (DROPEFFECT_*);
// while the pointer rests over the widget DragOver is sent again every 50 ms,
// since hover switches, auto-scroll and hover expansion count those calls.
// User-interface thread.

#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"

#include <QPoint>
#include <Qt>

#include <optional>

class QDropEvent;
class QMimeData;
class QWidget;

namespace pf::dnd {

constexpr HResult DRAGDROP_S_DROP = hr(0x00040100);
constexpr HResult DRAGDROP_S_CANCEL = hr(0x00040101);
constexpr HResult DRAGDROP_S_USEDEFAULTCURSORS = hr(0x00040102);
constexpr HResult DRAGDROP_E_NOTREGISTERED = hr(0x80040100);
constexpr HResult DRAGDROP_E_ALREADYREGISTERED = hr(0x80040101);
constexpr HResult DRAGDROP_E_INVALIDHWND = hr(0x80040102);

// {00000122-0000-0000-C000-000000000046}
inline constexpr Guid IID_IDropTarget { 0x00000122, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x46 };
// {00000121-0000-0000-C000-000000000046}
inline constexpr Guid IID_IDropSource { 0x00000121, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x46 };

class IDropTarget : public IUnknown
{
public:
    virtual HResult DragEnter(IDataObject *data, u32 keyState, QPoint screen, u32 *effect) = 0;
    virtual HResult DragOver(u32 keyState, QPoint screen, u32 *effect) = 0;
    virtual HResult DragLeave() = 0;
    virtual HResult Drop(IDataObject *data, u32 keyState, QPoint screen, u32 *effect) = 0;

protected:
    ~IDropTarget() = default;
};

class IDropSource : public IUnknown
{
public:
    // Qt's drag loop cannot be vetoed from here: Escape cancels natively and
    // a target refuses a drop it should not take.
    virtual HResult QueryContinueDrag(bool escapePressed, u32 keyState) = 0;
    virtual HResult GiveFeedback(u32 effect) = 0;

protected:
    ~IDropSource() = default;
};

// The repeat interval of DragOver for a resting pointer.
constexpr int kDragOverRepeatMs = 50;

// Takes a reference on the target until it is revoked or the widget goes.
HResult RegisterDragDrop(QWidget *widget, IDropTarget *target);
HResult RevokeDragDrop(QWidget *widget);
// The target registered on the widget (no reference added).
IDropTarget *registeredDropTarget(QWidget *widget);

// Where the pointer was at the last drag event over one of our targets
// (screen co-ordinates); none once it left them.
std::optional<QPoint> dragPointerPosition();

// Whether a drag of this program (DoDragDrop) is running.
bool isOwnDragRunning();

// Whether a drag rests over the widget and its DragOver is being repeated.
bool isDragOverRepeating(QWidget *widget);

// Key states and effects as Qt gives them.
u32 keyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
u32 effectsOf(Qt::DropActions actions);
Qt::DropActions actionsOf(u32 effects);
Qt::DropAction actionOf(u32 effect);

// A drag of `data` with the allowed effects; DRAGDROP_S_DROP with *effect
// the performed one, or DRAGDROP_S_CANCEL. `source` gets GiveFeedback on
// each change of the action and after every DragOver of this program's own
// targets (the re-sent ones too) with their answer. Needs a pressed mouse
// button in a real session.
HResult DoDragDrop(
    IDataObject *data, IDropSource *source, u32 okEffects, u32 *effect, QWidget *dragSource = nullptr);
// The same with the drag's picture and its per-effect cursors (DragLook.h).
struct DragLook;
HResult DoDragDrop(IDataObject *data, IDropSource *source, u32 okEffects, u32 *effect, QWidget *dragSource,
    const DragLook &look);

// The clipboard: our object (or none), the object on it now (a reference
// for the caller; never null), whether it still holds `object`.
HResult OleSetClipboard(IDataObject *object);
HResult OleGetClipboard(IDataObject **out);
bool OleIsCurrentClipboard(IDataObject *object);

} // namespace pf::dnd
