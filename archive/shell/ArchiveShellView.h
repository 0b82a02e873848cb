#pragma once
// The shell view of a folder inside an archive: a child widget of the
// browser's window with one list of seven columns in four modes, sorted
// through the folder's CompareIDs, coloured by archive type, with the
// selection totals in the browser's status bar and rename in place. The
// folder keeps it in step with every change of the archive. UI thread only.

#include "archive/shell/ArchiveViewSink.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/ICommDlgBrowser.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellView.h"

#include <QPointer>

class ArchiveRowModel;
class CArchiveFolder;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QStackedWidget;
class QTreeView;
class QWidget;

class CArchiveShellView final : public pf::shell::IShellView, public IArchiveViewSink, public pf::RefCounted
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

    // IArchiveViewSink
    int InsertRow(pf::shell::IdList item, bool select) override;
    void ClearSelection() override;
    int RowCount() const override;
    const pf::u8 *RowItem(int row) const override;
    void ReplaceRowItem(int row, pf::shell::IdList item) override;
    void DeleteRow(int row) override;
    void RedrawRow(int row) override;
    bool ListHasFocus() const override;

    void SortByColumn(int column, bool fromClick);
    void SetViewMode(pf::u32 mode);
    // The colour of the archive's type (-1), or a COLORREF; above 0xFFFFFF
    // means the window colour.
    void SetBkColor(pf::i32 colour);
    int sortColumn() const { return m_sortColumn; }
    bool descending() const { return m_descending; }
    QWidget *window() const { return m_window.data(); }
    CArchiveFolder *folder() const { return m_folder; }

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

    CArchiveFolder *m_folder; // referenced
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
    bool m_labelEditing = false;
};
