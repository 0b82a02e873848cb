#pragma once
// Drops on the panels' folder views.
//
// The list: CFolderListDrops puts a CFileListDropTarget in front of the
// listed folder's own drop target and tells it which item the pointer is
// over; a plain drag resting on a subfolder goes to that subfolder's own
// target, as the shell's lists do. Items dragged out of archive views are
// extracted onto the folder or a subfolder, files dropped on an archive
// file are added to it.
//
// The tree: CFolderTreeDrops is the drop owner of a folder tree. It follows
// the node under the pointer with that node folder's drop target, expands a
// collapsed folder the pointer rests on (icon or button) after the hover
// delay, scrolls near the edges, and extracts archive items dropped on a
// folder of the disk itself.
//
// Threading: the main thread only (inside the drag loop).

#include "desktop/controls/DropTargets.h"
#include "desktop/controls/FileListDropTarget.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"

#include <QPointer>

#include <functional>

class CCtrlBrowserTree;
class CShellBrowserEngine;
class QWidget;
namespace pf {
namespace shell {
class IListViewAccess;
}
namespace ui {
class Menu;
}
} // namespace pf

// The right-button menu of a drop: "&Move Here", "C&opy Here" (each when
// allowed), a separator and "&Cancel"; answers the chosen effect (0 none).
// Tests install their own tracker through pf::ui::setPopupTracker.
pf::u32 chooseDropEffectByMenu(QWidget *owner, QPoint screen, pf::u32 allowed, pf::u32 defaultEffect);

// The archive HDROP content of a drag: the archive path, then the dragged
// entries inside it; false when the data has none.
bool readArchiveDrop(pf::dnd::IDataObject *data, QString *archive, QStringList *entries);

// Reference counted (it starts with one, its view's): a drop that runs
// holds one more, so the view may let go of it inside the drop (the view
// can change there, and a menu or a long transfer runs events) and it goes
// when the drop returns, while the engine it reads is still there.
class CFolderListDrops final : public IFileListItems, public IFileListDropHost, public pf::RefCounted
{
public:
    // The access of the folder's shell view, the listed folder and its
    // parsing name.
    CFolderListDrops(CShellBrowserEngine *engine, pf::shell::IListViewAccess *access,
        pf::shell::IShellFolder *folder, const QString &folderPath);
    CFolderListDrops(const CFolderListDrops &) = delete;
    CFolderListDrops &operator=(const CFolderListDrops &) = delete;
    pf::u32 AddRef() { return addRef(); }
    pf::u32 Release() { return release(); }

    // What the list widget is registered with.
    pf::dnd::IDropTarget *target() const { return m_outer.get(); }
    CFileListDropTarget *wrapper() const { return m_wrapper.get(); }
    // The item under a point of the list widget (-1 none).
    int itemAt(QPoint screen) const;
    // A drag out of this list runs: its items, where the pointer was (in
    // the list's viewport) and the scroll origin then. A drop back on the
    // list's background moves the icons by the pointer's offset; nothing
    // is transferred onto itself. Ended by endOwnDrag.
    // `dragMode` is what the hosted view answered when told of the drag: a
    // drag it keeps inside itself moves the icons whatever keys are down.
    void beginOwnDrag(const QList<int> &items, QPoint startPoint, QPoint origin, pf::u32 dragMode = 0);
    void endOwnDrag() { m_ownDrag = false; }
    bool ownDrag() const { return m_ownDrag; }
    // The scroll origin of the list (its contents' offset).
    QPoint listOrigin() const;

    // IFileListItems
    int itemCount() const override;
    pf::u32 itemAttributes(int index) const override;
    QString itemParsingName(int index) const override;
    void setDropHighlight(int index, bool on) override;
    QWidget *listWindow() const override;

    // IFileListDropHost
    bool isInternalDrag() const override;
    bool effectHintsOn() const override;
    void setEffectHint(int effect) override;
    QStringList archiveExtensions() const override;
    pf::HResult extractFromArchive(QWidget *list, const QString &archive, const QStringList &items,
        const QString &archiveFolder, const QString &target, bool move) override;
    pf::HResult dropOnArchiveItem(QWidget *list, const QString &archive, pf::dnd::IDataObject *data,
        pf::u32 keyState, QPoint point, pf::u32 *effect) override;
    pf::u32 chooseDropMenu(QPoint point, pf::u32 allowed, pf::u32 defaultEffect) override;

private:
    class Outer;
    friend class Outer;
    ~CFolderListDrops() override;
    pf::dnd::IDropTarget *itemTarget(int index);
    void repositionIcons(QPoint screen);

    CShellBrowserEngine *m_engine;
    pf::ComPtr<pf::shell::IListViewAccess> m_access;
    pf::ComPtr<pf::shell::IShellFolder> m_folder;
    pf::ComPtr<CFileListDropTarget> m_wrapper;
    pf::ComPtr<pf::dnd::IDropTarget> m_outer;
    QPointer<QWidget> m_mark;
    bool m_ownDrag = false;
    QList<int> m_dragItems;
    QPoint m_dragStart;
    QPoint m_dragOrigin;
    pf::u32 m_dragMode = 0;
};

class CFolderTreeDrops final : public CFolderPanelViewBase, public pf::RefCounted
{
public:
    struct Options
    {
        int hoverDelayMs = 500;
        // Where on an item the pointer may rest to open it: 16 the expand
        // button, 2 the icon, 4 the label.
        int expandFlags = 0x12;
        // When set, the two above are read from it as each drag comes in.
        std::function<void(int &hoverDelayMs, int &expandFlags)> settings;
        // The Desktop Manager is busy: every drop is refused.
        std::function<bool()> busy;
        // Steady milliseconds (tests set their own).
        std::function<qint64()> clock;
        // Whether the program's own drag picture is shown (a scroll then
        // says so in its effect); unset: while a drag of this program runs.
        std::function<bool()> dragDisplayShown;
    };

    CFolderTreeDrops(CCtrlBrowserTree *tree, CShellBrowserEngine *engine);
    ~CFolderTreeDrops();
    void setOptions(Options options) { m_options = std::move(options); }
    // Registers on the tree's window (and revokes again).
    bool Register();
    void Revoke();

    // CFolderPanelViewBase
    void AddRef() override { addRef(); }
    void Release() override { release(); }
    int OnDragScroll(pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult OnDragEnter(
        pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    pf::HResult OnDragOver(
        pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;
    void OnDragLeave() override;
    pf::HResult OnDrop(pf::dnd::IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect) override;

    quintptr dropNode() const { return m_node; }

private:
    struct Hit
    {
        quintptr node = 0;
        bool onExpandSpot = false;
    };
    Hit hitTest(QPoint screen) const;
    bool busy() const { return m_options.busy && m_options.busy(); }
    qint64 now() const;
    void showDropNode(quintptr node);
    void enterNode(quintptr node, pf::dnd::IDataObject *data, pf::u32 *effect);
    // Archive items dropped on a folder of the disk: copy, Shift moves, Ctrl
    // copies, always within the allowed effects.
    pf::u32 archiveDefaultEffect(pf::dnd::IDataObject *data, pf::u32 allowed) const;
    bool nodeIsDiskFolder(quintptr node) const;
    void clear();

    QPointer<CCtrlBrowserTree> m_tree;
    CShellBrowserEngine *m_engine;
    Options m_options;
    pf::ComPtr<CDropTargetImpl> m_registered;
    pf::u32 m_keys = 0;
    quintptr m_node = 0;
    pf::u32 m_effect = 0;
    bool m_onExpandSpot = false;
    pf::ComPtr<pf::dnd::IDropTarget> m_target;
    QPoint m_scrollPoint { -1, -1 };
    int m_scrollDelay = 0;
    QPoint m_lastPoint { -1, -1 };
    qint64 m_hoverStart = 0;
    int m_hoverExpand = 1; // 1 not yet checked, 0 cannot open, 2 may open
    QPointer<QWidget> m_mark;
};
