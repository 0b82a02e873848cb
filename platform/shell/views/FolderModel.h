#pragma once
// The rows of one folder for the folder view: name, size, type, modified.
//
// A file-system folder is read by a worker (the first rows within 30 ms):
// name, kind, size, time, the MIME type by extension and the collation key;
// nothing touches the disk on the UI thread. The worker keeps the sorted
// list and hands over copies of it, which the model swaps in. Any other folder
// is enumerated through its IShellFolder on the UI thread in 20 ms slices.
// Rows stay sorted by the current column, folders first, names in the
// folder's CompareIDs order (collation key of the case-folded name, then bytes).
//
// The model follows the disk: notices of the change bus for its folder are
// gathered and applied every 100 ms (the worker reads the changed names).
// Large changes reset the model; modelAboutToBeReset lets the view keep its
// selection, focus and scroll by item.

#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IdList.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QCollatorSortKey>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pf::shell {

class FolderWatcher;

struct FolderRow
{
    IdList item; // relative, one item
    QString name;
    std::optional<QCollatorSortKey> key; // file-system rows
    qint64 size = -1; // -1: none (folders, unknown)
    qint64 modified = 0; // ms since the epoch; 0 unknown
    u32 attributes = 0;
    u16 type = 0; // index into the type table
    bool folder = false;
    u32 nameRank = 0; // the place in name order, while the model's ranks are valid
};

// Types known to the views (MIME name, description, icon name), shared by
// all models and workers.
struct FolderType
{
    QString mime;
    QString comment;
    QString iconName;
};
const FolderType &folderType(u16 index);
// The Type column's text of a row: its type's description, else "EXT File"
// (or "File" without an extension).
QString rowTypeText(const FolderRow &row);

class FolderModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn = 0, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };
    enum Role { ItemRole = Qt::UserRole + 1, FolderRole };

    // `absolute` is the folder's list; `folder` its bound IShellFolder.
    FolderModel(IShellFolder *folder, IdList absolute, QObject *parent = nullptr);
    ~FolderModel() override;

    // Asked for each item as rows arrive (IncludeObject); null shows all.
    void setFilter(std::function<bool(const u8 *item)> include) { m_include = std::move(include); }
    void setShowHidden(bool show) { m_showHidden = show; }
    // Starts (or restarts) reading the folder and following it.
    void load();
    // Stops reading and following the folder: no worker reaches the model
    // and no watcher thread runs after this (the view calls it when its
    // window goes, which is deleted later).
    void stop();
    bool isLoading() const { return m_loading; }
    bool isFileSystem() const { return m_isFs; }
    const QByteArray &path() const { return m_path; }
    const IdList &absolute() const { return m_absolute; }
    IShellFolder *folder() const { return m_folder.get(); }
    // Empty, or why the folder could not be read.
    const QString &errorText() const { return m_error; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_order; }
    const FolderRow &row(int r) const { return m_rows[size_t(r)]; }
    // -1 when absent.
    int rowOfItem(const u8 *item) const;
    int rowOfName(QByteArrayView nameBytes) const;

    // Renames through the folder; false (nothing done) for a refused name.
    // Set by the view, which owns the rules and the messages.
    void setRenameHandler(std::function<bool(int row, const QString &name)> h) { m_rename = std::move(h); }
    void setThumbnails(bool on);
    // Reads the whole folder again, keeping what is shown.
    void refresh()
    {
        m_rescan = true;
        flushChanges();
    }
    // Applies the gathered notices now (tests; the timer does it otherwise).
    void flushChanges();
    // The names whose rows changed since last asked (for the view's undo).
    void noteChanged(const IdList &absoluteOrRelative);

Q_SIGNALS:
    void firstRowsReady();
    void loadFinished();
    // The folder itself went away (deleted, renamed away).
    void folderGone();

private:
    struct Shared;
    void startFsLoad();
    void enumSlice();
    void takeBatch(std::vector<FolderRow> batch, bool last, quint64 generation, const QString &error);
    void mergeRows(std::vector<FolderRow> batch);
    // The whole list so far from the worker, in (column, order).
    void takeRows(std::vector<FolderRow> rows, bool last, quint64 generation, const QString &error,
        int column, Qt::SortOrder order, bool ranked);
    void ensureRanks(int column, Qt::SortOrder order);
    bool lessThan(const FolderRow &a, const FolderRow &b) const;
    bool included(const FolderRow &r) const;
    void onNotice(u32 event, const IdList &a, const IdList &b);
    void applyStatted(
        std::vector<std::pair<QByteArray, std::optional<FolderRow>>> results, quint64 generation);
    void rescanOther();
    FolderRow rowFromItem(const u8 *item);
    void requestThumbnail(int row) const;

    ComPtr<IShellFolder> m_folder;
    IdList m_absolute;
    QByteArray m_path;
    bool m_isFs = false;
    bool m_showHidden = true;
    std::vector<FolderRow> m_rows;
    std::function<bool(const u8 *)> m_include;
    std::function<bool(int, const QString &)> m_rename;
    int m_sortColumn = NameColumn;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    bool m_ranksValid = false;
    bool m_loading = false;
    QString m_error;
    std::shared_ptr<Shared> m_shared; // generation and cancel flag the workers see
    ComPtr<IEnumIDList> m_enum; // other folders, while enumerating
    std::vector<FolderRow> m_pendingOther;
    QTimer m_changeTimer;
    QSet<QByteArray> m_changedNames;
    bool m_rescan = false;
    u32 m_token = 0;
    std::unique_ptr<FolderWatcher> m_watcher;
    bool m_thumbnails = false;
    mutable QHash<QByteArray, QImage> m_thumbs;
    mutable QSet<QByteArray> m_thumbAsked;
};

} // namespace pf::shell
