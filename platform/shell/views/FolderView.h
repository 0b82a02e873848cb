#pragma once
// The platform's folder view (IShellView2) for any folder of ours: a
// QListView for icons, small icons, list and thumbnails, a QTreeView for
// details, over one FolderModel and one selection. It answers the host's
// commands (IViewCommands), lets a client reach its list (IListViewAccess),
// asks the browser's ICommDlgBrowser which items to show and tells it of
// selection changes and the default command, writes status texts, keeps its
// view state in the browser's view-state stream, renames in place, and
// undoes its own last rename, new folder or trashing.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/views/IListViewAccess.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/shell/views/state/ViewState.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedWidget;
class QTreeView;

namespace pf::shell {

class FolderModel;
class ICommDlgBrowser;
class IContextMenu;
class IShellFolder;

// Installs FolderView as the view of the namespace's folders.
void installFolderViews();
// Says why an in-place rename of `name` was refused: the new name is taken,
// or the rename itself failed.
void showRenameFailure(QWidget *owner, const QString &name, bool taken);
// Whether the window's keys are with `editor` (an item view's label editor).
// Qt gives the view the focus back when the editor closes only when the
// editor has it, which an inactive window's has not (after a message, under
// a window manager that does not give the focus back): the view takes it
// itself then, or the keys reach nobody.
bool editorHoldsTheKeys(const QWidget *editor);

class FolderView final : public IShellView2, public IViewCommands, public IListViewAccess, public RefCounted
{
public:
    // `folder` is bound to `absolute`. The count starts at 1.
    FolderView(IShellFolder *folder, IdList absolute);

    HResult QueryInterface(const Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }

    // IShellView2
    HResult GetWindow(QWidget **window) override;
    HResult TranslateAccelerator(QKeyEvent *key) override;
    HResult UIActivate(u32 state) override;
    HResult Refresh() override;
    HResult CreateViewWindow(IShellView *previous, const FolderSettings &settings, IShellBrowser *browser,
        const QRect &rect, QWidget **window) override;
    HResult DestroyViewWindow() override;
    HResult GetCurrentInfo(FolderSettings *settings) override;
    HResult SaveViewState() override;
    HResult SelectItem(const u8 *item, u32 svsi) override;
    HResult GetItemObject(u32 svgio, const Guid &iid, void **out) override;
    HResult SelectAndPositionItem(const u8 *item, u32 svsi, const QPoint *position) override;

    // IViewCommands
    HResult execCommand(u32 id) override;
    bool isCommandEnabled(u32 id) override;
    bool isCommandChecked(u32 id) override;
    void initMenuPopup(pf::ui::Menu *menu, int position) override;

    // IListViewAccess
    QWidget *listWidget() override;
    int itemCount() override;
    QRect itemRect(int item) override;
    QPoint itemPosition(int item) override;
    bool setItemPosition(int item, const QPoint &position) override;
    int hitTest(const QPoint &viewportPoint) override;
    int nextItem(int start, u32 lvniState) override;
    bool editLabel(int item) override;
    QPixmap dragImage(const QList<int> &items, QPoint *hotSpot) override;
    const u8 *itemId(int item) override;
    void setEvents(IListViewEvents *events) override { m_events = events; }

    FolderModel *model() const { return m_model; }
    u32 viewMode() const { return m_state.mode; }
    const IdList &absolute() const { return m_absolute; }
    // The rows selected now, in view order.
    QList<int> selectedRows() const;
    // Whether an undo is there (the command is greyed otherwise).
    bool isEditing() const;
    bool canUndo() const { return m_undo.kind != Undo::None; }

    // Called by the inner lists.
    void onStartDrag(bool rightButton);
    // The item menu of the selection, or the folder's own menu.
    void showContextMenu(const QPoint &screen);
    bool handleKey(QKeyEvent *key);
    void onActivated(int row);

private:
    ~FolderView() override;
    struct Undo
    {
        enum Kind { None, Rename, NewFolder, Trash } kind = None;
        QByteArray from, to; // rename: old and new name; new folder: its name
        QList<QPair<QString, QString>> trashed; // original path, path in the trash
    };

    void buildWidgets(QWidget *parent);
    void setMode(u32 mode);
    QAbstractItemView *current() const;
    void applyState();
    void readState();
    bool renameRow(int row, const QString &name);
    void trashSelection(bool forGood);
    void newFolder();
    void undo();
    HResult invokeOnSelection(const QByteArray &verb, u32 offset, bool shift = false);
    HResult invokeOnBackground(const QByteArray &verb);
    void selectAll();
    void updateStatus();
    void saveSelection();
    void restoreSelection();
    void editWhenShown(const QByteArray &name);
    // While active the view's commands stand in the browser's menus: File
    // (new folder, properties), Edit (undo, paste) and View (the modes,
    // auto-arrange).
    void mergeMenus();
    void unmergeMenus();
    std::vector<const u8 *> selectionItems() const;

    ComPtr<IShellFolder> m_folder;
    IdList m_absolute;
    IShellBrowser *m_browser = nullptr; // the host outlives its view window
    std::unique_ptr<pf::ui::Menu> m_sharedMenu; // handed to the browser while active
    ComPtr<ICommDlgBrowser> m_commDlg;
    QPointer<QStackedWidget> m_window;
    // Context of every connection and timer that calls this view.
    std::unique_ptr<QObject> m_guard;
    QListView *m_list = nullptr;
    QTreeView *m_details = nullptr;
    FolderModel *m_model = nullptr;
    QItemSelectionModel *m_selection = nullptr;
    ViewState m_state;
    u32 m_flags = 0;
    bool m_statusParts = false; // the status bar got its two parts
    IListViewEvents *m_events = nullptr;
    Undo m_undo;
    QList<QByteArray> m_keptSelection;
    QByteArray m_keptCurrent;
    int m_keptScroll = 0;
    QByteArray m_editPending;
    // The new name of the row renamed here: selected when its row arrives.
    QByteArray m_selectPending;
    void selectPendingRow(int first, int last);
    // An item asked to be selected before the rows listing it arrived.
    IdList m_selectItemPending;
    u32 m_selectItemFlags = 0;
};

} // namespace pf::shell
