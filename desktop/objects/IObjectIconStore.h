#pragma once
// What desktop objects need of the icon store: a use count on each icon they
// show, and drawing one. The icon store of the open desktop implements it;
// during an import the import's own store stands in, so objects read from an
// import file count their icons there (see CZRO_BaseObject::SetIconStoreAccessor).
//
// Threading: the main thread only. Errors: answers, never exceptions.

#include "desktop/text/Guid.h"

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

class IObjectIconStore
{
public:
    // ILD_TRANSPARENT, the drawing style of object icons.
    static constexpr unsigned drawTransparent = 0x0001;

    // One more use of the icon; the new count, or -1 (nothing changed) for
    // the null identifier and for an icon the store does not hold.
    virtual int AddIconRef(const CGuid &guid) = 0;
    // One use less; the count left.
    virtual int ReleaseIconRef(const CGuid &guid) = 0;
    // Top-left corner at (x, y), from the 32 x 32 list when large, else the
    // 16 x 16 one; nothing for an icon the store does not hold.
    virtual void DrawIcon(
        QPainter *painter, const CGuid &guid, int x, int y, unsigned style, bool large, bool disabled)
        = 0;

protected:
    ~IObjectIconStore() = default;
};
