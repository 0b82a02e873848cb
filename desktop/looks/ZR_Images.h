#pragma once
// The icon store of a desktop: the images objects show on their tabs and in
// lists, each under its own identifier, with a use count per image. This is
// the store's frame as the desktop core needs it (lists, reserved images,
// use counts, the modified flag); the pictures, groups and the stored record
// come with the skins and images subsystem. Until then an image is known by
// the resource numbers of its two pictures and Serialize stores nothing.
//
// Threading: the main thread only. Errors: answers (false, -1), no
// exceptions.

#include "desktop/objects/IObjectIconStore.h"
#include "desktop/text/Guid.h"
#include "platform/core/Types.h"

#include <vector>

namespace pf {
class Archive;
}

class CZR_Images : public IObjectIconStore
{
public:
    CZR_Images();
    virtual ~CZR_Images();
    CZR_Images(const CZR_Images &) = delete;
    CZR_Images &operator=(const CZR_Images &) = delete;

    // Makes the two image lists; false for sizes that are not positive.
    bool Create(int smallWidth, int smallHeight, int largeWidth, int largeHeight, unsigned colorFlags,
        int initialCount, int growBy);
    // Deletes every image and makes the lists anew (16, 16, 32, 32, flags 33,
    // grow 10).
    void Reset();
    // Adds (or replaces) the image of id from a small and a large icon;
    // false for the null id or before Create.
    bool AddIcon(const CGuid &id, int smallIcon, int largeIcon);
    // Adds count images cut from two strip bitmaps: image i under ids[i].
    bool AddStrip(int count, const CGuid *ids, int smallStrip, int largeStrip, pf::u32 maskColor, bool flag);
    void RemoveImage(const CGuid &id);
    // Position in the lists, or -1.
    int GetImageIndex(const CGuid &id) const;
    int GetImageCount() const { return int(m_images.size()); }

    int AddIconRef(const CGuid &guid) override;
    int ReleaseIconRef(const CGuid &guid) override;
    // No pictures here yet: draws nothing.
    void DrawIcon(QPainter *painter, const CGuid &guid, int x, int y, unsigned style, bool large,
        bool disabled) override;

    void Serialize(pf::Archive &ar);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    struct Image
    {
        CGuid id;
        int smallPicture = 0; // icon resource, or strip bitmap resource
        int largePicture = 0;
        int stripIndex = -1; // place in the strips; -1 for an icon
        int uses = 0;
    };
    int indexOf(const CGuid &id) const;
    bool add(const CGuid &id, int smallPicture, int largePicture, int stripIndex);

    std::vector<Image> m_images;
    bool m_created = false;
    bool m_modified = false;
};
