#pragma once
// How lists of items treat desktop objects alike: an item number, the icon,
// and the texts shown for the item. A plain interface: no reference count and
// no QueryInterface; it lives as long as the object it belongs to.
//
// Threading: the main thread only. Errors: none.

#include <QString>

QT_BEGIN_NAMESPACE
class QPainter;
class QRect;
QT_END_NAMESPACE

class IDesktopObjectItem
{
public:
    // -1 unless the kind numbers its items.
    virtual int GetItemIndex() const = 0;
    // Draws the icon centred in the rectangle, 32 x 32 when large, else
    // 16 x 16; nothing when the object has no icon.
    virtual void DrawIcon(QPainter *painter, const QRect &rect, bool large) const = 0;
    // The caption, or the name when the caption is empty.
    virtual QString GetDisplayName() const = 0;
    virtual QString GetComment() const = 0;
    virtual QString GetTooltip() const = 0;
    // Whether the icon the object shows is not null.
    virtual bool HasIcon() const = 0;

protected:
    ~IDesktopObjectItem() = default;
};
