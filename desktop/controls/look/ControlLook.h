#pragma once
// What the tab strips draw from the desktop's looks, which sit above the
// widget kit: the bitmap store (one use held per background id a strip
// keeps, its pictures as tiles) and the object icon store. The looks
// install their implementation when a desktop's stores come into use;
// without one the strips hold no uses and draw colours and no icons.
//
// Threading: the UI thread.

class CGuid;
class QIcon;
class QImage;

class IControlLook
{
public:
    // One use more or less of a bitmap in the store uses are kept in (the
    // import file's while one is read, else the current desktop's).
    virtual void addBitmapUse(const CGuid &id) = 0;
    virtual void releaseBitmapUse(const CGuid &id) = 0;
    // A bitmap of the current desktop's store; null for none or no such
    // bitmap.
    virtual QImage bitmap(const CGuid &id) const = 0;
    // The current desktop's picture of an object icon, small and large;
    // null when the store holds no such icon.
    virtual QIcon objectIcon(const CGuid &id) const = 0;

protected:
    ~IControlLook() = default;
};

// The installed look, or null.
IControlLook *controlLook();
void setControlLook(IControlLook *look);
