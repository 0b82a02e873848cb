#pragma once
// CSV_View, the base of the links library's folder views: the object a link
// folder hands out as its IShellView. It owns the list of the folder's
// children (a report list over LinkListModel), talks to its browser (status
// texts, toolbar, view-state stream) and forwards every change of the tree
// to its folder, whose operations do the work; the folder tells it of its
// changes (the view registers with it). The base makes no window: the
// derived view does.
//
// The reference count starts at 0; the folder's factory takes the first one.
// Threading: the view window's thread only.

#include "links/core/ILinkView.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/views/IViewCommands.h"

#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class CColumnHeaderCtrl;
class CSF_Node;
class IconDrops;
class LinkIconView;
class LinkListModel;
namespace pf::ui {
class Menu;
}
class QAbstractItemView;
class QKeyEvent;
class QTreeView;
class QWidget;

// The view state a links view keeps in its browser's view-state stream:
// 52 bytes, little-endian, then optional icon positions.
struct LinkViewStateRecord
{
    static constexpr pf::u32 kVersion = 0x00010002;
    static constexpr int kSize = 52;
    static constexpr int kColumns = 4;
    pf::u32 version = kVersion;
    pf::u32 columns = kColumns;
    std::array<pf::i32, kColumns> widths { 100, 200, 100, 200 };
    std::array<pf::i32, kColumns> order { 0, 1, 2, 3 };
    pf::u32 viewMode = 3;
    pf::u32 flags = 0;
    pf::u32 positions = 0;

    QByteArray toBytes() const;
    // False (and nothing changed) unless there are 52 bytes of this version.
    // A column count above 4 counts as 4; an order with an entry outside
    // 0-3, or one column twice, keeps the default order.
    bool fromBytes(QByteArrayView bytes);
};

class CSV_View : public pf::shell::IShellView,
                 public ILinkView,
                 public pf::shell::IViewCommands,
                 public ILinkNodeView,
                 protected pf::RefCounted
{
public:
    explicit CSV_View(CSF_Node *folder);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    // IShellView
    pf::HResult GetWindow(QWidget **window) override;
    pf::HResult TranslateAccelerator(QKeyEvent *key) override;
    pf::HResult UIActivate(pf::u32 state) override;
    pf::HResult Refresh() override;
    pf::HResult CreateViewWindow(IShellView *previous, const pf::shell::FolderSettings &settings,
        pf::shell::IShellBrowser *browser, const QRect &rect, QWidget **window) override;
    pf::HResult DestroyViewWindow() override;
    pf::HResult GetCurrentInfo(pf::shell::FolderSettings *settings) override;
    pf::HResult SaveViewState() override;
    pf::HResult SelectItem(const pf::u8 *item, pf::u32 svsi) override;
    pf::HResult GetItemObject(pf::u32 svgio, const pf::Guid &iid, void **out) override;

    // ILinkView
    pf::u16 GetViewState(pf::u16 selector) override;
    pf::IUnknown *GetPreviewer() override { return nullptr; }
    pf::u16 SetWebMode(pf::u16) override { return m_webMode ? 1 : 0; }
    int CanShowWebMode() override { return 0; }
    pf::HResult Reserved(void *, void *) override { return pf::S_OK; }

    // IViewCommands
    pf::HResult execCommand(pf::u32 id) override;
    bool isCommandEnabled(pf::u32 id) override;
    bool isCommandChecked(pf::u32 id) override;

    // The report list (null while there is none) and its rows; in the
    // other modes the rows show in the icon list that shownList() gives.
    QTreeView *listWindow() const { return m_list; }
    QAbstractItemView *shownList() const;
    LinkListModel *model() const { return m_model; }
    CSF_Node *folder() const { return m_folder.get(); }
    pf::u32 uiState() const { return m_uiState; }
    const pf::shell::FolderSettings &folderSettings() const { return m_settings; }

    // --- the list
    virtual void FillList();
    void AddItem(const pf::u8 *item, bool select, bool focus) override;
    void UpdateItem(const pf::u8 *newItem, const pf::u8 *oldItem) override;
    void RemoveItem(const pf::u8 *item) override;
    void ClearItems();
    void SortByColumnClick(int column);
    void SortBy(int column);
    void ShowSortArrow(int column, bool descending);
    void DeselectAll() override;
    void SelectAll();
    void InvertSelection();
    void EditLabel() override;
    bool BrowseTo(const pf::u8 *absolute) override;
    bool OwnsWindow(const QWidget *widget) const override;
    int SetRedraw(bool on);
    void MarkCutItems(const std::vector<pf::shell::IdList> &items);
    void UnmarkCutItems(const std::vector<pf::shell::IdList> &items);
    // The selected rows' item ids, the focused one first.
    std::vector<pf::shell::IdList> SelectedItems() const;

    // ILinkNodeView: drops over the list (the list's viewport is its window).
    QWidget *ListWindow() const override;
    int RowAtScreen(const QPoint &screen) const override;
    int RowCount() const override;
    pf::shell::IdList RowItem(int row) const override;
    void SetDropHighlight(int row, bool on) override;
    void AutoScroll(const QPoint &screen) override;
    void SetViewRedraw(bool on) override { SetRedraw(on); }
    void RefreshStatusCounts() override { SetStatusText(2); }
    void RefreshContent() override { RefreshView(); }
    void MarkCut(const std::vector<pf::shell::IdList> &items) override { MarkCutItems(items); }
    void UnmarkCut(const std::vector<pf::shell::IdList> &items) override { UnmarkCutItems(items); }

    // --- the clipboard and drags of the selection (the folder itself when
    // the list does not have the focus)
    void CopySelection();
    void CutSelection();
    void PasteItems();
    // A drag of the selected rows (copy or move).
    void BeginDrag();

    // --- the selection's operations
    void NewItem(pf::u32 command);
    // Explore (203) or open (204) the selection through its context menu.
    void InvokeSelectionVerb(pf::u32 command);
    void ShowSelectionProperties();
    void DeleteSelection();
    void ExportSelection();
    void OnViewModeCommand(pf::u32 command);
    void ApplyViewMode();
    // Icon modes: every icon to its nearest grid cell.
    void LineUpIcons();
    // Where the row's icon stands in the icon list; a place given in the
    // icon modes without auto-arrange.
    QPoint IconPosition(int row) const;
    void SetIconPosition(int row, const QPoint &at);
    // A drag over the icon list that began in it, in the icon modes where
    // icons stay where put: its drop moves them (the selected icons, by the
    // way from the press to the drop point, viewport co-ordinates).
    bool IsOwnIconDrag(const QWidget *target) const;
    void MoveSelectedIcons(const QPoint &to);
    void RestoreViewState();
    virtual void RefreshView();
    void NavigatePage() override { }
    // The headline pane filled again (views that have one).
    virtual void RefillHeadlines() { }
    virtual void OnCommand(pf::u32 command);
    virtual void OnActivate(pf::u32 state);
    // The view's pop-ups merged into the browser's menus for the state (1
    // active, 2 with the focus); S_OK, E_FAIL when the old ones cannot be
    // taken back, E_NOTIMPL without the browser's menus.
    virtual pf::HResult MergeViewMenus(pf::u32 state);
    void RemoveViewMenus();
    // The merged menu (null while none), for tests and the browser.
    const pf::ui::Menu *mergedMenu() const { return m_sharedMenu.get(); }
    // Kinds: 1 the simple part, 2 the object count, 3 the text into part 0.
    virtual void SetStatusText(int kind, const QString &text = {});
    void ResetStatusBar();
    virtual void MergeToolbar();
    // The selection's menu, or the list's own without one, at the screen point.
    void OnContextMenu(const QPoint &screen, bool keyboard);

protected:
    ~CSV_View() override;
    virtual bool CreateViewWindowImpl(const pf::shell::FolderSettings *settings,
        pf::shell::IShellBrowser *browser, const QRect &rect, QWidget **out);
    void CreateListWindow();
    void DestroyListWindow();
    bool listHasFocus() const;
    // The open label editor, or null.
    QWidget *labelEditor() const;

    pf::ComPtr<CSF_Node> m_folder;
    pf::ComPtr<pf::shell::IShellBrowser> m_browser;
    pf::shell::FolderSettings m_settings { 3, 0 };
    QPointer<QWidget> m_window;
    QTreeView *m_list = nullptr;
    LinkIconView *m_icons = nullptr;
    CColumnHeaderCtrl *m_header = nullptr;
    LinkListModel *m_model = nullptr;
    LinkViewStateRecord m_record;
    pf::u32 m_uiState = 0;
    pf::u32 m_activation = 0;
    bool m_webMode = false;
    int m_redraw = 0;
    // The list's viewport while it is registered as a drop target.
    QPointer<QWidget> m_dropRegistered;
    QPointer<QWidget> m_iconDropRegistered;
    std::unique_ptr<IconDrops> m_iconDrops;
    QPoint m_lastDragPoint;
    int m_scrollCountdown = 0;
    // Context of the list's connections (the clipboard, the header).
    std::unique_ptr<QObject> m_guard;
    std::unique_ptr<pf::ui::Menu> m_sharedMenu;

private:
    void renameRow(int row, const QString &name);
    void applyRecordToList();
    void readRecordFromList();
};

// The folder's view object for IShellView.
pf::HResult CreateLinkFolderView(CSF_Node *folder, const pf::Guid &iid, void **out);

// The views library's parts as the folders use them; the module hands one
// to the library (SetLinkServices). The tree's progress dialogs are
// CProgressDlg unless another maker is given (not owned).
class CLinkViews final : public ILinkViews
{
public:
    explicit CLinkViews(ITreeProgressFactory *progress = nullptr);
    pf::HResult createFolderView(CSF_Node *folder, const pf::Guid &iid, void **out) override;
    pf::HResult createItemObject(CSF_Node *folder, pf::u32 count, const pf::u8 *const *items,
        const pf::Guid &iid, void **out) override;
    pf::HResult createRootMenu(const pf::Guid &iid, void **out) override;
    ITreeProgressFactory *treeProgress() override { return m_progress; }
    pf::HResult setClipboard(pf::dnd::IDataObject *object) override;
    pf::dnd::IDataObject *clipboard() override;
    bool clipboardHolds(pf::dnd::IDataObject *object) override;

private:
    ITreeProgressFactory *m_progress;
};
