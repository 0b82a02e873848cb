#pragma once
// Access to the inner list of one of our views (our extension: QueryInterface
// on any of our views), in place of subclassing the list's window: item
// rectangles and positions, hit test, the next item by state, label edit,
// drag image, and callbacks for what the user does in the list.

#include "platform/com/IUnknown.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace pf::shell {

namespace lvni {
constexpr u32 ALL = 0x0;
constexpr u32 FOCUSED = 0x1;
constexpr u32 SELECTED = 0x2;
} // namespace lvni

// What the list tells its client. Items are row numbers of the view's order.
class IListViewEvents
{
public:
    // True when the client started the drag; false lets the view start its own.
    virtual bool onBeginDrag(int item, bool rightButton) = 0;
    // False refuses the edit.
    virtual bool onBeginLabelEdit(int item) = 0;
    // False refuses the new name (the editor stays open).
    virtual bool onEndLabelEdit(int item, const QString &text) = 0;
    // True when the client opened the item; false lets the view do its default.
    virtual bool onItemActivate(int item) = 0;
    virtual void onItemInserted(int item) = 0;
    virtual void onItemDeleted(int item) = 0;
    virtual void onItemChanged(int item) = 0;
    virtual void onSelectionChanged() = 0;
    // The view mode changed, or the list widget was replaced by another.
    virtual void onViewModeChanged() = 0;
    // A context menu is asked for at the screen point; true when the
    // client showed one.
    virtual bool onContextMenu(const QPoint &screen) = 0;
    // The view's own menu (asked for when the client showed none) and the
    // command chosen from it are over.
    virtual void onContextMenuDone() { }

protected:
    ~IListViewEvents() = default;
};

// {6C0E4D62-3B7A-4F0E-9D52-1A7F5C9B2E01}
inline constexpr Guid IID_IListViewAccess { 0x6C0E4D62, 0x3B7A, 0x4F0E, 0x9D, 0x52, 0x1A, 0x7F, 0x5C, 0x9B,
    0x2E, 0x01 };

class IListViewAccess : public IUnknown
{
public:
    // The list widget itself (the view's inner QListView or QTreeView).
    virtual QWidget *listWidget() = 0;
    virtual int itemCount() = 0;
    // Rectangles and positions in the list widget's viewport coordinates.
    virtual QRect itemRect(int item) = 0;
    virtual QPoint itemPosition(int item) = 0;
    // False where the view places its items itself (auto-arrange, details).
    virtual bool setItemPosition(int item, const QPoint &position) = 0;
    // -1 when no item is at the point.
    virtual int hitTest(const QPoint &viewportPoint) = 0;
    // The next item after `start` (-1: from the first) with the lvni state.
    virtual int nextItem(int start, u32 lvniState) = 0;
    virtual bool editLabel(int item) = 0;
    virtual QPixmap dragImage(const QList<int> &items, QPoint *hotSpot) = 0;
    // The item's relative list (owned by the view; valid until it changes).
    virtual const u8 *itemId(int item) = 0;
    // Null stops the callbacks; the view does not own the sink.
    virtual void setEvents(IListViewEvents *events) = 0;

protected:
    ~IListViewAccess() = default;
};

} // namespace pf::shell
