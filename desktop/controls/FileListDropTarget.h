#pragma once
// The drop target our folder views put in front of a listed folder's own
// drop target: items dragged out of the program's archive views are
// extracted onto the folder or a subfolder in the list, and files dropped
// on an archive file in the list are added to it; every other drag reaches
// the folder's target unchanged. CShellFolderHook keeps the folders whose
// views get the wrapper, with use counts.
//
// The list and the engine come through two small interfaces, so the rules
// are tested without a view. Threading: the main thread only (inside the
// drag loop).

#include "platform/com/ComPtr.h"
#include "platform/dnd/ui/DragDrop.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The listed items as the drop target asks about them.
class IFileListItems
{
public:
    virtual ~IFileListItems() = default;
    virtual int itemCount() const = 0;
    // Shell attributes (SFGAO) and parsing name of the item at the index.
    virtual pf::u32 itemAttributes(int index) const = 0;
    virtual QString itemParsingName(int index) const = 0;
    virtual void setDropHighlight(int index, bool on) = 0;
    virtual QWidget *listWindow() const = 0;
};

// What the drop target asks of the file browser's engine.
class IFileListDropHost
{
public:
    virtual ~IFileListDropHost() = default;
    // The engine itself runs a drag out of one of our views.
    virtual bool isInternalDrag() const = 0;
    virtual bool effectHintsOn() const = 0;
    virtual void setEffectHint(int effect) = 0;
    virtual QStringList archiveExtensions() const = 0;
    // Extraction of archive items onto a folder: the archive, its items, the
    // folder inside the archive (empty: its root), the target folder, move.
    virtual pf::HResult extractFromArchive(QWidget *list, const QString &archive, const QStringList &items,
        const QString &archiveFolder, const QString &target, bool move)
        = 0;
    // Files dropped on an archive file in the list.
    virtual pf::HResult dropOnArchiveItem(QWidget *list, const QString &archive, pf::dnd::IDataObject *data,
        pf::u32 keyState, QPoint point, pf::u32 *effect)
        = 0;
    // The right-button menu of a private drop: 2 move, 1 copy, 0 cancel.
    virtual pf::u32 chooseDropMenu(QPoint point, pf::u32 allowed, pf::u32 defaultEffect) = 0;
};

class CFileListDropTarget final : public pf::dnd::IDropTarget, public pf::RefCounted
{
public:
    static constexpr pf::u32 kFolderDropTarget = 0x20000100; // folder and drop target

    CFileListDropTarget(IFileListDropHost *host, pf::dnd::IDropTarget *inner, IFileListItems *items);
    ~CFileListDropTarget() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult DragEnter(
        pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult DragOver(pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult DragLeave() override;
    pf::HResult Drop(pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;

    // The listed folder's parsing name (empty when none).
    void SetFolderPath(const QString &path) { m_folderPath = path; }
    // The item under the pointer (-1 none): the index, or -1 for a private
    // drag or while the engine itself drags.
    int SetTarget(int index);
    pf::u32 ChooseEffect(pf::u32 allowed) const;

    bool isPrivateDrag() const { return m_private; }
    int targetItem() const { return m_target; }
    bool targetIsFolder() const { return m_targetIsFolder; }
    bool archiveDropAllowed() const { return m_archiveDropAllowed; }
    const QStringList &droppedNames() const { return m_dropped; }

    // For tests: a drag's state without a DragEnter.
    void setDragForTest(bool privateDrag, bool archiveDrop, const QStringList &names, pf::u32 keyState)
    {
        m_private = privateDrag;
        m_archiveDropAllowed = archiveDrop;
        m_dropped = names;
        m_keyState = keyState;
    }

private:
    void reset();

    IFileListDropHost *m_host;
    pf::ComPtr<pf::dnd::IDropTarget> m_inner;
    IFileListItems *m_items;
    bool m_private = false;
    int m_hover = -1;
    int m_target = -1;
    bool m_targetIsFolder = false;
    QString m_folderPath;
    QString m_targetPath;
    pf::u32 m_keyState = 0;
    pf::dnd::IDataObject *m_data = nullptr;
    bool m_archiveDropAllowed = false;
    QStringList m_dropped;
};

// The folders whose views wrap their drop target, with their paths and use
// counts. A folder hooked twice stays hooked until its second Unhook.
class CShellFolderHook
{
public:
    bool Hook(const void *folder, const QString &path);
    bool IsHooked(const void *folder, QString *path = nullptr) const;
    bool Unhook(const void *folder);
    int useCount(const void *folder) const;

private:
    struct Record
    {
        QString path;
        int uses = 0;
    };
    QHash<const void *, Record> m_folders;
};
