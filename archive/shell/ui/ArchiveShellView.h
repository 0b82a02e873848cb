#pragma once
// The shell view of a folder inside an archive: a child widget of the
// browser's window with one list of seven columns in four modes, sorted
// through the folder's CompareIDs, coloured by archive type, with the
// selection totals in the browser's status bar and rename in place. The
// folder keeps it in step with every change of the archive. UI thread only.

#include "archive/shell/ArchiveDropTarget.h"
#include "archive/shell/IArchiveViewSink.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/ICommDlgBrowser.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/views/IListViewAccess.h"
#include "platform/shell/views/IViewCommands.h"

#include <memory>

#include <QPointer>

class ArchiveRowModel;
class CArchiveFolder;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedWidget;
class QTreeView;
class QWidget;

namespace pf::shell {
class IContextMenu;
}
namespace pf::ui {
class Menu;
}

class CArchiveShellView final : public pf::shell::IShellView,
                                public pf::shell::IViewCommands,
                                public pf::shell::IListViewAccess,
                                public IArchiveViewSink,
                                public IArchiveDropSite,
                                public pf::RefCounted
{
public:
    explicit CArchiveShellView(CArchiveFolder *folder);
    ~CArchiveShellView() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    // IShellView
    pf::HResult GetWindow(QWidget **window) override;
    pf::HResult TranslateAccelerator(QKeyEvent *key) override;
    pf::HResult UIActivate(pf::u32 state) override;
    pf::HResult Refresh() override;
    pf::HResult CreateViewWindow(pf::shell::IShellView *previous, const pf::shell::FolderSettings &settings,
        pf::shell::IShellBrowser *browser, const QRect &rect, QWidget **window) override;
    pf::HResult DestroyViewWindow() override;
    pf::HResult GetCurrentInfo(pf::shell::FolderSettings *settings) override;
    pf::HResult SaveViewState() override;
    pf::HResult SelectItem(const pf::u8 *item, pf::u32 svsi) override;
    pf::HResult GetItemObject(pf::u32 svgio, const pf::Guid &iid, void **out) override;

    // IViewCommands: the view's menu, toolbar and context-menu ids.
    pf::HResult execCommand(pf::u32 id) override;
    // The browser's menu loop: the group at `position` of the merged menu is
    // about to show.
    void initMenuPopup(pf::ui::Menu *menu, int position) override;
    bool isCommandEnabled(pf::u32 id) override;
    bool isCommandChecked(pf::u32 id) override;
    // The host's own drag over the view stays inside it: its icons move.
    pf::u32 hostDrag(bool starting) override;
    bool isHostDragging() const { return m_hostDrag; }

    // IListViewAccess
    QWidget *listWidget() override;
    int itemCount() override;
    QRect itemRect(int item) override;
    QPoint itemPosition(int item) override;
    bool setItemPosition(int item, const QPoint &position) override;
    int hitTest(const QPoint &viewportPoint) override;
    int nextItem(int start, pf::u32 lvniState) override;
    bool editLabel(int item) override;
    QPixmap dragImage(const QList<int> &items, QPoint *hotSpot) override;
    const pf::u8 *itemId(int item) override;
    void setEvents(pf::shell::IListViewEvents *events) override;

    // The commands, menus and help texts.
    void MergeMenus(pf::u32 state);
    void RemoveMenus();
    pf::ui::Menu *mergedMenu() const { return m_merged.get(); }
    void InitMenuPopup(pf::ui::Menu *popup, pf::u32 groupId);
    void OnCommand(pf::shell::IContextMenu *menu, pf::u32 id);
    // point: screen position, or null for the focused item; with
    // defaultOnly the default command runs without a menu.
    void ShowContextMenu(const QPoint *point, bool defaultOnly);
    QString HelpText(pf::u32 id, bool tooltip);
    void NewFolder();
    // The archive may be changed (ZIP, not spanned, writable, loaded).
    bool MayChange() const;
    // The view's accelerators: the Edit menu's Ctrl+X, Ctrl+C, Ctrl+V and
    // Ctrl+A run its commands (true when the key was one of them).
    bool translateEditKey(QKeyEvent *key);
    void installEditKeys(QAbstractItemView *view);
    int focusedSelectedRow() const;
    // Builds the background menu (106) as the view would show it.
    std::unique_ptr<pf::ui::Menu> BackgroundMenu();

    // IArchiveViewSink
    int InsertRow(pf::shell::IdList item, bool select) override;
    void ClearSelection() override;
    int RowCount() const override;
    const pf::u8 *RowItem(int row) const override;
    void ReplaceRowItem(int row, pf::shell::IdList item) override;
    void DeleteRow(int row) override;
    void RedrawRow(int row) override;
    bool ListHasFocus() const override;
    void Refill() override;

    void SortByColumn(int column, bool fromClick);
    void SetViewMode(pf::u32 mode);
    // The colour of the archive's type (-1), or a COLORREF; above 0xFFFFFF
    // means the window colour.
    void SetBkColor(pf::i32 colour);
    int sortColumn() const { return m_sortColumn; }
    bool descending() const { return m_descending; }
    QWidget *window() const { return m_window.data(); }
    CArchiveFolder *folder() const { return m_folder.get(); }

    // IArchiveDropSite: the drop target's questions while a drag is over the view.
    void DragOverItem(QPoint screen) override;
    void EndDropHighlight() override;
    pf::HResult DropOnItem(QPoint screen) override;
    bool HasDropItem() const override { return m_dropItem >= 0; }
    bool OverList(QPoint screen) const override;
    // A drag of the selection out of the view.
    void BeginDrag();
    // The cut marks: set on the selection after a cut, gone at the next clipboard change.
    void EnterClipboardChain();
    void LeaveClipboardChain();
    bool inClipboardChain() const { return m_inClipboardChain; }
    bool acceptsDrops() const { return m_dropWindow != nullptr; }
    int dropItem() const { return m_dropItem; }
    // The view whose window is, or holds, the widget.
    static CArchiveShellView *ViewOfWindow(QWidget *widget);
    // Every view in the chain hears of a clipboard change.
    static void ClipboardChanged();

    // Every open archive view of the process (the preferences recolour them).
    static void RecolorArchiveViews(int type, pf::i32 colour);

private:
    pf::HResult FillList(QWidget *owner);
    void SortItems();
    void UpdateStatusBar();
    void onSelectionChanged();
    void onActivated(int row);
    void renameRow(int row, const QString &name);
    bool canEditLabels() const;
    QAbstractItemView *activeView() const;
    std::vector<int> selectedRows() const;

    pf::ComPtr<CArchiveFolder> m_folder;
    pf::ComPtr<pf::shell::IShellBrowser> m_browser;
    pf::ComPtr<pf::shell::ICommDlgBrowser> m_dialogBrowser;
    QPointer<QWidget> m_window;
    QPointer<QStackedWidget> m_stack;
    QPointer<QTreeView> m_details;
    QPointer<QListView> m_icons;
    ArchiveRowModel *m_model = nullptr; // owned by the window
    QItemSelectionModel *m_selection = nullptr;
    pf::u32 m_viewMode = 1;
    pf::u32 m_folderFlags = 0;
    int m_sortColumn = 0;
    bool m_descending = false;
    pf::u32 m_activation = 0;
    bool m_errorItem = false;
    bool m_refreshing = false; // its own Refresh fills the list once
    bool m_labelEditing = false;
    std::unique_ptr<pf::ui::Menu> m_merged;
    pf::u32 m_menuState = 0;
    pf::shell::IListViewEvents *m_events = nullptr;
    void addSortEntries(pf::ui::Menu *menu);
    void RegisterDropTarget();
    void RevokeDropTarget();
    void AutoScroll(QPoint screen);
    void onClipboardChanged();
    friend void installArchiveDragStarter(QAbstractItemView *view, CArchiveShellView *owner);
    pf::ComPtr<CArchiveDropTarget> m_dropTarget;
    QWidget *m_dropWindow = nullptr;
    int m_dropItem = -1;
    QPoint m_lastDragPoint { -1, -1 };
    int m_scrollDelay = 0;
    bool m_hostDrag = false;
    bool m_inClipboardChain = false;
    const void *m_cutClipboard = nullptr;
    void selectAll(bool invert);
    pf::ComPtr<pf::shell::IContextMenu> selectionMenu();
};
