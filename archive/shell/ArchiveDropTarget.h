#pragma once
// The drop target of an archive view: takes files and folders of the disk
// and items of another (or the same) ZIP archive, computes the effect from
// the keys, asks the view on each drag-over (highlight of a folder item,
// auto-scroll) and before the drop (a drop onto a folder item), offers the
// Move/Copy menu after a right-button drag and hands the drop to the
// folder's operations. UI thread only.
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/ui/DragDrop.h"

#include <QPoint>

class CArchiveFolder;
class QWidget;

// What a view answers its drop target (registered per view window).
class IArchiveDropSite
{
public:
    virtual void DragOverItem(QPoint screen) = 0;
    virtual void EndDropHighlight() = 0;
    // E_PENDING when the view handled the drop itself.
    virtual pf::HResult DropOnItem(QPoint screen) = 0;
    virtual bool HasDropItem() const = 0;
    // Whether the screen point lies over the view's list.
    virtual bool OverList(QPoint screen) const = 0;

protected:
    ~IArchiveDropSite() = default;
};
void SetArchiveDropSite(QWidget *window, IArchiveDropSite *site); // null removes

// Drop kinds and format flags of a data object.
namespace archivedrop {
constexpr int NOTHING = 0;
constexpr int DRIVE_ROOTS = 1;
constexpr int SHARE_ROOTS = 2;
constexpr int LOCAL_FILES = 3;
constexpr int NETWORK_FILES = 4;
constexpr int NET_RESOURCES = 5;
constexpr int PRINTERS = 6;
constexpr int MAPPED_ITEMS = 7;
constexpr int SHELL_ITEMS = 8;
constexpr int MIXED = 9;
constexpr int ARCHIVE_ITEMS = 10;
} // namespace archivedrop
int ClassifyDrop(pf::dnd::IDataObject *data, pf::u32 *flags);
// Whether anything in the object can be pasted into an archive.
bool HasPasteData(pf::dnd::IDataObject *data);

class CArchiveDropTarget final : public pf::dnd::IDropTarget, public pf::RefCounted
{
public:
    CArchiveDropTarget(QWidget *window, CArchiveFolder *folder);
    ~CArchiveDropTarget() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }
    pf::HResult DragEnter(
        pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult DragOver(pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult DragLeave() override;
    pf::HResult Drop(pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;

    // The drag in progress, for a view that passes it to a sub-folder.
    pf::dnd::IDataObject *dragData() const { return m_data; }
    pf::u32 keyState() const { return m_keyState; }
    pf::u32 lastEffect() const { return m_lastEffect; }
    void setLastEffect(pf::u32 effect) { m_lastEffect = effect; }
    int dropKind() const { return m_kind; }
    bool sameArchive() const { return m_sameArchive; }

private:
    bool documentUsable() const;
    pf::u32 computeEffect(pf::u32 allowed) const;

    QWidget *m_window; // the view window; a site is registered for it while it lives
    pf::ComPtr<CArchiveFolder> m_folder;
    pf::dnd::IDataObject *m_data = nullptr; // not held
    int m_kind = 0;
    pf::u32 m_flags = 0;
    pf::u32 m_keyState = 0;
    pf::u32 m_lastEffect = 0;
    bool m_sameArchive = false;
};
