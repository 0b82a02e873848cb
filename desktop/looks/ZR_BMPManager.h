#pragma once
// The bitmap store of a desktop: every background and skin picture, once,
// as a BMP file image under its identifier, with a use count, a count of
// holders drawing with it, and a user-visible order. The built-in default
// bitmap (identifier of sixteen 0xFF bytes) holds one reference of the
// store itself. Stored as the stream "ZR Bitmaps" (Serialize) and in export
// files (WriteMarked).
//
// A drawing holder gets the picture as a QImage by value (GetBitmap), so no
// holder keeps a picture the store destroyed; the handle counts and the
// replaced callback (old and new told apart by cacheKey()) are bookkeeping.
//
// Threading: the main thread only. Errors: answers (false, -1, null);
// Serialize raises archive exceptions on damage and on an unknown header
// (after telling the user); a failed read leaves the store empty.
// Memory: each picture once, plus the drawn image while handles are out; a
// damaged stream allocates no more than the bytes it holds.

#include "desktop/content/SkinSettings.h"
#include "desktop/text/Guid.h"
#include "platform/image/Dib.h"
#include "platform/serial/MfcStringMap.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DesktopServices;

namespace pf {
class Archive;
}

// Windows told of changes of the store (the bitmap combo boxes).
class IBitmapStoreObserver
{
public:
    enum Code { added = 1, removed = 2, replaced = 4, moved = 8 };
    virtual void OnBitmapStoreChanged(int code, int position) = 0;
    // The store is being destroyed: forget it.
    virtual void OnBitmapStoreGone() = 0;

protected:
    ~IBitmapStoreObserver() = default;
};

class CZR_BMPManager : public IBitmapUseCounter
{
public:
    static constexpr int bitmapsNameId = 27901;
    static constexpr int invalidFormatId = 27904;
    static constexpr int defaultBitmapResource = 27754;

    // How many users outside the store still hold a bitmap (toolbar buttons,
    // panel items); the two values are passed through.
    using UseCountCallback = std::function<int(const CGuid &id, int value1, int value2)>;
    // Told when the drawn picture of a bitmap in use is exchanged.
    using ReplacedCallback
        = std::function<int(const CGuid &id, const QImage &oldImage, const QImage &newImage)>;

    struct BitmapRecord
    {
        int useCount = 0;
        int handleCount = 0;
        int position = -1;
        std::shared_ptr<pf::image::Dib> picture;
        int mark = 0;
        QImage drawn; // null when not made
    };

    // The services tell the user of a damaged store (not owned, outliving
    // it).
    explicit CZR_BMPManager(const DesktopServices &services);
    virtual ~CZR_BMPManager();
    CZR_BMPManager(const CZR_BMPManager &) = delete;
    CZR_BMPManager &operator=(const CZR_BMPManager &) = delete;

    void SetProfileSection(const QString &section) { m_profileSection = section; }
    const QString &profileSection() const { return m_profileSection; }
    void SetUseCountCallback(UseCountCallback callback) { m_useCount = std::move(callback); }
    int CountExternalUsers(const CGuid &id, int value1, int value2) const;
    void SetReplacedCallback(ReplacedCallback callback) { m_replaced = std::move(callback); }
    // The folder the picture file dialog opens in (program-wide).
    static QString &lastPath();

    bool InitLastPath();
    void Clear();
    bool CreateDefaultBitmap();
    // The default bitmap when the store lacks it (true when it is there).
    bool AddDefaultBitmap();
    static CGuid DefaultBitmapId();
    const CGuid &GetDefaultGuid() const { return m_defaultGuid; }

    int AddBitmapRef(const CGuid &id) override;
    int ReleaseBitmapRef(const CGuid &id) override;
    int GetBitmapRefCount(const CGuid &id) const;
    int GetHandleCount(const CGuid &id) const;
    QImage GetBitmap(const CGuid &id);
    int ReleaseBitmapHandle(const CGuid &id);

    int GetCount() const { return m_map.count(); }
    bool HasBitmap(const CGuid &id) const { return record(id) != nullptr; }
    int GetBitmapIndex(const CGuid &id) const;
    CGuid GetBitmapGuid(int position) const;
    QString GetBitmapKey(int position) const;
    const pf::image::Dib *GetDib(const CGuid &id) const;
    const pf::image::Dib *GetDibAt(int position) const;
    bool IsDefaultBitmapAt(int position) const;
    bool CanDeleteAt(int position) const;
    bool CanReplaceAt(int position) const;
    const CGuid *GetPageSelection() const { return &m_pageSelection; }
    void SetPageSelection(const CGuid *id) { m_pageSelection = id ? *id : CGuid(); }
    int GetOptions() const { return m_options; }

    bool AddBitmap(const CGuid &id, const pf::image::Dib &picture, bool *existed);
    bool RemoveBitmap(const CGuid &id);
    bool ReplaceBitmap(const CGuid &id, const pf::image::Dib &picture);
    bool MoveUp(int position);
    bool MoveDown(int position);
    int MergeFrom(const CZR_BMPManager *source, bool replaceExisting);
    bool MarkBitmap(const CGuid &id);
    bool ClearMarks();

    bool RegisterObserver(IBitmapStoreObserver *observer);
    void UnregisterObserver(IBitmapStoreObserver *observer);

    // A bitmap's picture as the bytes of a BMP file; empty for an unknown
    // id. A picture source, when set, answers instead (tests of holders).
    using PictureSource = std::function<QByteArray(const CGuid &id)>;
    void SetPictureSource(PictureSource source) { m_pictures = std::move(source); }
    QByteArray GetPicture(const CGuid &id) const;

    void Serialize(pf::Archive &ar);
    bool WriteMarked(pf::Archive &ar);
    // The stream must be written again.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = m_edited = modified; }
    // Bitmaps added, replaced, removed or moved since the last load or save
    // (the store's own default picture is none): what the user would lose.
    bool HasUnsavedEdits() const { return m_edited; }

    // The store the bitmap code works with (the Desktop Manager's); null
    // while none exists.
    static CZR_BMPManager *currentStore();
    static void setCurrentStore(CZR_BMPManager *store);
    // The store of an import file while the import engine reads it; null
    // otherwise.
    static CZR_BMPManager *importStore();
    static void setImportStore(CZR_BMPManager *store);

private:
    BitmapRecord *record(const CGuid &id) { return const_cast<BitmapRecord *>(m_map.find(id.Format())); }
    const BitmapRecord *record(const CGuid &id) const { return m_map.find(id.Format()); }
    BitmapRecord *atPosition(int position) const;
    QString keyAt(int position) const;
    void notify(int code, int position) const;
    void exchangePicture(const QString &key, BitmapRecord &r, std::shared_ptr<pf::image::Dib> picture);
    void write(pf::Archive &ar, bool markedOnly) const;
    void read(pf::Archive &ar);

    pf::MfcStringMap<BitmapRecord> m_map { 17 };
    std::vector<QString> m_order; // keys by position
    int m_options = 0x60;
    CGuid m_pageSelection;
    std::vector<IBitmapStoreObserver *> m_observers;
    CGuid m_defaultGuid;
    bool m_modified = true;
    bool m_edited = false;
    const DesktopServices *m_services;
    QString m_profileSection;
    UseCountCallback m_useCount;
    ReplacedCallback m_replaced;
    PictureSource m_pictures;
};
