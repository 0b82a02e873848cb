#pragma once
// The icon store of a desktop: every image that objects, buttons, tabs and
// pages show, twice (a small and a large list, same index in both), known by
// an identifier with a use count, arranged in user groups behind three
// built-in groups ("All Images", "Non grouped Images", "Grouped Images").
// Stored as the stream "ZR Icons" (Serialize) and exported as
// "ZR ImageLists" (WriteMarked, read back by Serialize as version 1).
//
// Threading: the main thread only. Errors: operations answer false or -1;
// Serialize raises the archive's exceptions, after resetting the store when
// a load fails (a damaged stream never leaves a half-read store).
// Memory: two pictures per image; a damaged stream allocates no more than
// the bytes it holds.

#include "desktop/objects/IObjectIconStore.h"
#include "desktop/text/Guid.h"
#include "platform/core/Types.h"
#include "platform/serial/MfcStringMap.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace pf {
class Archive;
namespace image {
class ImageList;
}
} // namespace pf

struct CImageRecord
{
    int index = 0;
    int useCount = 0;
    CGuid group;
    int mark = 0;
    int builtIn = 0;
};

class CImageGroup
{
public:
    CGuid m_id;
    QString m_name;
    std::vector<CGuid> m_images;
};

// How RemoveUnusedImages shows its progress (the "Removing Images" dialog).
class IRemovingImagesProgress
{
public:
    virtual void Begin(int total) = 0;
    // After image done of total has been taken; the text "%d from %d".
    virtual void Step(int done, int total) = 0;
    virtual bool IsCancelled() = 0;
    virtual void End() = 0;

protected:
    ~IRemovingImagesProgress() = default;
};

class CZR_Images : public IObjectIconStore
{
public:
    static constexpr int allImagesNameId = 27301;
    static constexpr int nonGroupedNameId = 27304;
    static constexpr int groupedNameId = 27305;
    static constexpr int imagesNameId = 27303;
    static constexpr int cleanupProgressId = 27312; // "%d from %d"
    static constexpr pf::u32 v2MaskColour = 0x00FCFDFE; // RGB(254, 253, 252)

    CZR_Images();
    virtual ~CZR_Images();
    CZR_Images(const CZR_Images &) = delete;
    CZR_Images &operator=(const CZR_Images &) = delete;

    // The reserved group codes: -1 (all bytes 0xFF) and -2.
    static CGuid NonGroupedId();
    static CGuid GroupedId();

    bool Create(int smallWidth, int smallHeight, int largeWidth, int largeHeight, unsigned listFlags,
        int initialCount, int growCount);
    bool Reset();

    int GetImageIndex(const CGuid &id) const;
    int GetUseCount(const CGuid &id) const;
    bool HasImage(const CGuid &id) const { return GetImageIndex(id) >= 0; }
    bool GetImageRecord(const CGuid &id, CImageRecord &out) const;
    bool IsUserImage(const CGuid &id) const;
    bool GetImageGroup(const CGuid &id, CGuid &out) const;
    pf::image::ImageList *GetImageList(bool small) const;
    QSize GetImageSize(bool large) const;
    QImage GetIcon(const CGuid &id, bool small) const;
    int GetImageCount() const;
    // The images' uids in list order (the export's entry order).
    std::vector<CGuid> GetImageGuids() const;

    int AddIconRef(const CGuid &id) override;
    int ReleaseIconRef(const CGuid &id) override;

    int AddImage(const CGuid &group, const CGuid &id, const QImage &largeImage, const QImage *largeMask,
        const QImage &smallImage, const QImage *smallMask);
    bool AddIcon(
        const CGuid &id, const QImage &smallIcon, const QImage &largeIcon, bool *exists, bool builtIn);
    // The built-in pictures of the program by resource id (desktop/looks'
    // own artwork); the image counts as built-in.
    bool AddIcon(const CGuid &id, int smallResource, int largeResource);
    bool AddImageStrip(
        int count, const CGuid *ids, int largeBitmapId, int smallBitmapId, pf::u32 maskColour, bool builtIn);
    // The strips themselves: large and small pictures of count images side by side.
    bool AddImageStrip(int count, const CGuid *ids, const QImage &largeStrip, const QImage &smallStrip,
        pf::u32 maskColour, bool builtIn);
    bool ReplaceIcons(const CGuid &id, const QImage &smallIcon, const QImage &largeIcon);
    bool RemoveImage(const CGuid &id);
    bool RemoveUnusedImages(IRemovingImagesProgress *progress);

    int GetGroupCount() const { return int(m_groups.size()); }
    CImageGroup *GetGroup(int index) const;
    const QString *GetGroupName(int index) const;
    int FindGroup(const CGuid *id) const;
    CImageGroup *FindGroupByName(const QString &name) const;
    bool IsGroup(const CGuid *id) const { return FindGroup(id) >= 0; }
    bool IsUserGroup(const CGuid *id) const;
    int GetGroupImageCount(const CGuid *group) const;
    CGuid GetGroupImage(const CGuid *group, int n) const;
    int GetImagePosInGroup(const CGuid *group, const CGuid *id) const;
    bool AddGroup(const CGuid &id, const QString &name, int *reason);
    bool RenameGroup(const CGuid *id, const QString &name);
    bool DeleteGroup(const CGuid *id);
    bool MoveGroup(const CGuid *id, int newIndex);
    bool AddImageToGroup(const CGuid &group, const CGuid &id);
    bool RemoveImageFromGroup(const CGuid &group, const CGuid &id);
    void RemoveFromAllGroups(const CGuid &id);

    bool MarkImage(const CGuid &id);
    int IsMarked(const CGuid &id) const;
    bool ClearMarks();

    const CGuid *GetSelectedImageGuid() const { return &m_selectedImage; }
    void SetSelectedImageGuid(const CGuid *id) { m_selectedImage = id ? *id : CGuid(); }
    const CGuid &GetSelectedGroupGuid() const { return m_selectedGroup; }
    void SetSelectedGroupGuid(const CGuid *id) { m_selectedGroup = id ? *id : CGuid(); }
    pf::u32 GetOptions() const { return m_options; }
    void SetOptions(pf::u32 options) { m_options = options; }
    pf::u32 GetReservedWord() const { return m_reserved; }

    void DrawIcon(
        QPainter *painter, const CGuid &id, int x, int y, unsigned style, bool large, bool disabled) override;

    // Copies of one image's picture and mask for the images page; true.
    static bool CopyImageListImage(
        const pf::image::ImageList *list, int index, QImage *picture, QImage *mask);

    int MergeFrom(const CZR_Images *source, bool replaceExisting);
    void Serialize(pf::Archive &ar);
    bool WriteMarked(pf::Archive &ar);

    // The stream must be written again (use counts included).
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = m_edited = modified; }
    // Images or groups changed since the last load or save: what the user
    // would lose (use counts move with the bars and lists that show images).
    bool HasUnsavedEdits() const { return m_edited; }
    // The built-in pictures the desktop puts in are no edit of the user's.
    void SetUnsavedEdits(bool edited) { m_edited = edited; }
    int GetRemovalCount() const { return m_removals; }
    // The store's invariants hold (lists in step, indexes unique, group
    // lists matching the records); for tests and after loading.
    bool IsConsistent() const;

private:
    CImageRecord *record(const CGuid &id);
    const CImageRecord *record(const CGuid &id) const;
    void putRecord(const CGuid &id, const CImageRecord &r) { m_map.setAt(id.Format(), r); }
    void addBuiltInGroups();
    void markUngrouped(const CGuid &id);
    void markGrouped(const CGuid &id);
    static bool takeOut(std::vector<CGuid> &list, const CGuid &id);
    void clearForLoad();
    void load(pf::Archive &ar, int version);
    void writeBody(pf::Archive &ar) const;
    void writeFields(pf::Archive &ar) const;

    std::unique_ptr<pf::image::ImageList> m_small;
    std::unique_ptr<pf::image::ImageList> m_large;
    pf::MfcStringMap<CImageRecord> m_map { 1024 };
    std::vector<std::unique_ptr<CImageGroup>> m_groups;
    pf::u32 m_reserved = 0;
    int m_smallWidth = 16;
    int m_smallHeight = 16;
    int m_largeWidth = 32;
    int m_largeHeight = 32;
    int m_initialCount = 0;
    int m_growCount = 10;
    int m_listFlags = 25;
    pf::u32 m_options = 0x53;
    CGuid m_selectedImage;
    CGuid m_selectedGroup;
    void markEdited() { m_modified = m_edited = true; }

    bool m_modified = true;
    bool m_edited = false;
    int m_removals = 0;
};
