#pragma once
// The bitmap store of a desktop: backgrounds of tabs and strips, each under
// its own identifier with a use count; the built-in default bitmap has the
// reserved id -1. This is the store's frame as the desktop core needs it
// (reset, the default bitmap, the use-count callback, the current-store
// global, the modified flag); the pictures and the stored record come with
// the skins and images subsystem, so Serialize stores nothing yet.
//
// Threading: the main thread only. Errors: answers, no exceptions.

#include "desktop/text/Guid.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace pf {
class Archive;
}

class CZR_BMPManager
{
public:
    // How many users outside the store still hold a bitmap (toolbar buttons,
    // panel items); the two values are passed through.
    using UseCountCallback = std::function<int(const CGuid &id, int value1, int value2)>;

    CZR_BMPManager();
    virtual ~CZR_BMPManager();
    CZR_BMPManager(const CZR_BMPManager &) = delete;
    CZR_BMPManager &operator=(const CZR_BMPManager &) = delete;

    void SetProfileSection(const QString &section) { m_profileSection = section; }
    const QString &profileSection() const { return m_profileSection; }
    void SetUseCountCallback(UseCountCallback callback) { m_useCount = std::move(callback); }
    int CountExternalUsers(const CGuid &id, int value1, int value2) const;

    // Prepares the folder the picture dialog starts in.
    bool InitLastPath();
    // Removes every bitmap.
    void Reset();
    // Adds the built-in default bitmap under the reserved id -1.
    bool AddDefaultBitmap();
    int GetCount() const { return int(m_bitmaps.size()); }
    bool HasBitmap(const CGuid &id) const;
    // One more use; the new count, or -1 for an unknown id.
    int AddBitmapRef(const CGuid &id);
    void ReleaseBitmapRef(const CGuid &id);
    // The uses of a bitmap; -1 for an unknown id.
    int GetBitmapRefCount(const CGuid &id) const;

    // A bitmap's picture as the bytes of an image file (BMP, PNG); empty
    // until the skins fill the store through the source.
    using PictureSource = std::function<QByteArray(const CGuid &id)>;
    void SetPictureSource(PictureSource source) { m_pictures = std::move(source); }
    QByteArray GetPicture(const CGuid &id) const;

    void Serialize(pf::Archive &ar);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // The store the bitmap code works with (the Desktop Manager's); null
    // while none exists.
    static CZR_BMPManager *currentStore();
    static void setCurrentStore(CZR_BMPManager *store);
    // The store of an import file while the import engine reads it; null
    // otherwise.
    static CZR_BMPManager *importStore();
    static void setImportStore(CZR_BMPManager *store);

private:
    struct Bitmap
    {
        CGuid id;
        int uses = 0;
    };
    int indexOf(const CGuid &id) const;

    std::vector<Bitmap> m_bitmaps;
    QString m_profileSection;
    UseCountCallback m_useCount;
    PictureSource m_pictures;
    bool m_modified = false;
};
