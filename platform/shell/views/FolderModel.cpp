/*
 * Gives item views the sorted rows of one folder. A file-system folder is read on pool threads,
 * another kind in short slices on the model's own thread. Results carry the generation they were
 * asked for in, and are dropped once load or stop has raised it. Change notices are gathered by
 * name, and after a quiet moment flushChanges has the named entries read again and applyStatted
 * puts them in. The rows are kept in the order given by m_sortColumn and m_order, on which the
 * binary searches and merges rely.
 */
#include "platform/shell/views/FolderModel.h"
#include "platform/core/ByteSize.h"

#include "platform/core/UiThread.h"
#include "platform/shell/FileTypes.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/ItemOrder.h"
#include "platform/shell/Shell.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/shell/notify/FolderWatcher.h"

#include <QCollator>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMutex>
#include <QThreadPool>
#include <QUrl>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace pf::shell {

// What the workers share with the model. A worker posts to the model only
// under the mutex and while `model` is set; the destructor clears it under
// the same mutex, so no event can be posted to a model being destroyed (its
// QObject drops what was posted before).
struct FolderModel::Shared
{
    // Atomic because the workers compare it in their loops without taking the mutex.
    std::atomic<quint64> generation { 0 };
    std::mutex mutex;
    FolderModel *model = nullptr;

    // Runs `fn(model)` on the model's thread, unless the model is gone or
    // has started another read by then.
    template <class F> void post(quint64 gen, F fn)
    {
        std::lock_guard lock(mutex);
        if (!model || generation != gen)
            return;
        FolderModel *m = model;
        QMetaObject::invokeMethod(
            m,
            [m, gen, fn = std::move(fn)]() mutable {
                if (m->m_shared->generation == gen)
                    fn(m);
            },
            Qt::QueuedConnection);
    }
};

namespace {

constexpr int FirstBatchMs = 20; // the first rows within 30 ms
constexpr int FirstBatchRows = 512;
constexpr int SnapshotMs = 400; // later rows: the whole sorted list this often
constexpr int SliceMs = 20; // other folders, on the UI thread
// Counted from the last change, as each one restarts the timer; a burst is handled once, after it
// ends.
constexpr int ChangeDelayMs = 100;
constexpr int ResetThreshold = 64; // more changed rows than this: reset
// The box in pixels that an image is fitted into: 4000 by 3000 becomes 96 by 72.
constexpr int ThumbSize = 96;

// Maps MIME names to small numbers, so that a row stores a number in place of three strings. Types
// are added and not removed, so a number once given out stays valid. It is shared by all models
// and workers, hence the mutex.
class TypeTable
{
public:
    static TypeTable &instance()
    {
        static TypeTable t;
        return t;
    }
    // The search and the insertion are under one lock; otherwise two workers that meet a new type
    // together would both add it.
    u16 indexOf(const QMimeType &mime)
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_byName.constFind(mime.name()); it != m_byName.cend())
            return *it;
        FolderType t { mime.name(), mime.comment(), mime.iconName() };
        if (t.mime == QLatin1String("inode/directory")) {
            t.comment = QStringLiteral("Folder");
            t.iconName = QStringLiteral("folder");
        }
        m_types.push_back(std::move(t));
        const u16 i = u16(m_types.size() - 1);
        m_byName.insert(mime.name(), i);
        return i;
    }
    // The reference is used after the lock is released. That holds because a deque does not move
    // its elements when one is added at the back, and an entry is not changed once it is in. A
    // number out of range gives entry 0.
    const FolderType &at(u16 i)
    {
        QMutexLocker lock(&m_mutex);
        return m_types[i < m_types.size() ? i : 0];
    }

private:
    TypeTable()
    {
        // Entry 0 has no description on purpose of lookup: rowTypeText then names the file by its
        // extension.
        m_types.push_back(
            { QStringLiteral("application/octet-stream"), QString(), QStringLiteral("unknown") });
        m_byName.insert(m_types.front().mime, 0);
    }
    QMutex m_mutex;
    std::deque<FolderType> m_types; // stable addresses
    QHash<QString, u16> m_byName;
};

// Per worker thread: the extension cache.
struct WorkerCaches
{
    QMimeDatabase db;
    QHash<QString, u16> byExtension;
    u16 folderType
        = TypeTable::instance().indexOf(QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")));

    // The part after the last dot, in lower case, is the cache key: "photo.JPG" is looked up as
    // "jpg". A dot in first place starts a hidden name and not an extension. Names without an
    // extension are not cached, since the whole name may decide their type. The file's content is
    // not read.
    u16 typeOfName(const QString &name)
    {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString ext = dot > 0 ? name.mid(dot + 1).toLower() : QString();
        if (const auto it = byExtension.constFind(ext); it != byExtension.cend())
            return *it;
        const u16 t = TypeTable::instance().indexOf(db.mimeTypeForFile(name, QMimeDatabase::MatchExtension));
        if (!ext.isEmpty())
            byExtension.insert(ext, t);
        return t;
    }
};

// One set for each thread, so the extension cache needs no lock. The model's own thread has one
// too, through rowFromItem.
WorkerCaches &caches()
{
    thread_local WorkerCaches c;
    return c;
}

// One entry of a file-system folder, read on a worker.
std::optional<FolderRow> readEntry(int dirFd, const char *name)
{
    struct stat st
    {
    };
    // Looks at the entry itself and not at a link's target. An entry that has vanished since its
    // name was heard gives no row.
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    const QByteArrayView bytes(name, qsizetype(std::strlen(name)));
    u8 flags = name[0] == '.' ? DotNameFlag : 0;
    bool folder = S_ISDIR(st.st_mode);
    if (S_ISLNK(st.st_mode)) {
        flags |= SymlinkFlag;
        struct stat t
        {
        };
        // A link to a folder counts as a folder but keeps the link's own time. A link to a file
        // takes the target's size and time. A link whose target is missing keeps its own values
        // and counts as a file.
        if (::fstatat(dirFd, name, &t, 0) == 0) {
            folder = S_ISDIR(t.st_mode);
            if (!folder)
                st = t;
        }
    }
    FolderRow r;
    r.item = makeFsItem(folder ? ItemKind::Folder : ItemKind::File, flags, bytes);
    if (r.item.isNull())
        return std::nullopt;
    r.name = QFile::decodeName(QByteArray(bytes.data(), bytes.size()));
    auto &c = caches();
    // The collation key is made here, on the worker, so that later sorts need not ask the shell
    // folder to compare names.
    r.key = nameSortKey(bytes);
    r.folder = folder;
    // Folders carry -1, which sizeText shows as an empty cell.
    r.size = folder ? -1 : qint64(st.st_size);
    // Seconds and nanoseconds joined to milliseconds: 5 s and 250000000 ns give 5250.
    r.modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    r.type = folder ? c.folderType : c.typeOfName(r.name);
    r.attributes = (folder ? 0x20000000u : 0u) | 0x40000000u | ((flags & SymlinkFlag) ? 0x10000u : 0u)
        | ((flags & DotNameFlag) ? 0x88000u : 0u);
    return r;
}

// Each name's row, or none when it is gone (a worker's job).
template <class Names>
std::vector<std::pair<QByteArray, std::optional<FolderRow>>> statNames(
    const QByteArray &path, const Names &names)
{
    std::vector<std::pair<QByteArray, std::optional<FolderRow>>> results;
    // Opened once so that the names are looked up relative to it. If the folder cannot be opened,
    // each name gets no row, and applyStatted then removes those rows.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray &n : names)
        results.emplace_back(n, fd >= 0 ? readEntry(fd, n.constData()) : std::nullopt);
    if (fd >= 0)
        ::close(fd);
    return results;
}

QString sizeText(qint64 size)
{
    if (size < 0)
        return {};
    // The program's one size text, as the status bar shows it too.
    return formatByteSize(size);
}

// A copy of the item's bytes, used as the key for thumbnails: unlike a row number it stays right
// when rows move.
QByteArray itemKey(const u8 *item)
{
    return QByteArray(reinterpret_cast<const char *>(item), itemSize(item));
}

// The last resort of the order: compares the bytes both items have, and then puts the shorter one
// first, so two different items do not count as equal.
int nameBytesOrder(const FolderRow &a, const FolderRow &b)
{
    const int n = std::min(itemSize(a.item.data()), itemSize(b.item.data()));
    const int c = std::memcmp(a.item.data(), b.item.data(), size_t(n));
    if (c != 0)
        return c;
    return int(itemSize(a.item.data())) - int(itemSize(b.item.data()));
}

// The order of the rows: folders first in every column and order, then the
// column, then the name (collation key, else the folder's CompareIDs), then
// the bytes. Workers sort file-system rows with it too (they have keys).
bool rowLess(const FolderRow &a, const FolderRow &b, int column, Qt::SortOrder order, IShellFolder *folder,
    bool byRank = false)
{
    // Returned before the direction is applied at the end, which is what keeps folders on top in a
    // descending sort.
    if (a.folder != b.folder)
        return a.folder;
    int c = 0;
    switch (column) {
    case FolderModel::SizeColumn:
        c = a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
        break;
    case FolderModel::TypeColumn:
        // Two rows of one described type have the same text, so the comparison is skipped. Without
        // a description the text comes from the extension and can differ within one type.
        if (a.type != b.type || folderType(a.type).comment.isEmpty())
            c = QString::compare(rowTypeText(a), rowTypeText(b), Qt::CaseInsensitive);
        break;
    case FolderModel::ModifiedColumn:
        c = a.modified < b.modified ? -1 : a.modified > b.modified ? 1 : 0;
        break;
    default:
        break;
    }
    if (c == 0) {
        // Ranks replace the costly comparison of names by one of numbers. They mean something only
        // when both rows have got theirs from the same ranking, which m_ranksValid vouches for.
        if (byRank)
            c = a.nameRank < b.nameRank ? -1 : a.nameRank > b.nameRank ? 1 : 0;
        else if (a.key && b.key)
            c = a.key->compare(*b.key);
        else if (folder)
            c = compareOrder(folder->CompareIDs(0, a.item.data(), b.item.data()));
        if (c == 0)
            c = nameBytesOrder(a, b);
    }
    // The direction turns the name order among equals as well. Equal rows give false both ways, as
    // the sort algorithms require.
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
}

// Rows in name order know their name rank from their place (within the
// folders and within the files, which is all the rank is compared for).
void rankByPlace(std::vector<FolderRow> &rows, Qt::SortOrder order)
{
    // Ranks count upward by name whatever the direction: rows C, B, A in descending order get 2,
    // 1, 0.
    const u32 n = u32(rows.size());
    for (u32 i = 0; i < n; ++i)
        rows[i].nameRank = order == Qt::AscendingOrder ? i : n - 1 - i;
}

} // namespace

const FolderType &folderType(u16 index)
{
    return TypeTable::instance().at(index);
}

QString rowTypeText(const FolderRow &row)
{
    const QString &comment = folderType(row.type).comment;
    if (!comment.isEmpty() || row.folder)
        return comment;
    // A type nobody describes is named by its extension, as file managers do.
    return extensionTypeName(row.name);
}

// Reads nothing yet; load does that. Whether the list has a path is settled here and decides which
// way of reading is used from then on.
FolderModel::FolderModel(IShellFolder *folder, IdList absolute, QObject *parent)
    : QAbstractTableModel(parent)
    , m_folder(folder)
    , m_absolute(std::move(absolute))
    , m_shared(std::make_shared<Shared>())
{
    m_shared->model = this;
    if (const auto p = pathOfList(m_absolute.data())) {
        m_path = *p;
        m_isFs = true;
    }
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(ChangeDelayMs);
    connect(&m_changeTimer, &QTimer::timeout, this, &FolderModel::flushChanges);
}

FolderModel::~FolderModel()
{
    stop();
}

// The order matters. The model is taken out of reach of the workers first, so that no further
// result is posted; then the number is raised, which ends their loops and voids results already
// queued. After that the sources of changes go, and last the changes still waiting. A later load
// may start everything again.
void FolderModel::stop()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->model = nullptr;
    }
    ++m_shared->generation; // workers stop reading
    m_watcher.reset(); // joins its thread
    if (m_token)
        ChangeBus::instance().unsubscribe(m_token);
    m_token = 0;
    m_changeTimer.stop();
    m_changedNames.clear();
    m_rescan = false;
    m_enum = {};
    m_loading = false;
}

// May be called again at any time: the new generation makes a read still running worthless, while
// the subscription and the watcher are kept from the first call.
void FolderModel::load()
{
    {
        std::lock_guard lock(m_shared->mutex);
        // Set again because stop clears it, and without it no worker could post.
        m_shared->model = this;
    }
    const quint64 gen = ++m_shared->generation;
    beginResetModel();
    m_rows.clear();
    m_ranksValid = false;
    m_thumbs.clear();
    m_thumbAsked.clear();
    endResetModel();
    m_error.clear();
    m_loading = true;
    m_changedNames.clear();
    m_rescan = false;
    if (!m_token) {
        const u32 mask = shcne::RENAMEITEM | shcne::CREATE | shcne::DELETE | shcne::MKDIR | shcne::RMDIR
            | shcne::ATTRIBUTES | shcne::UPDATEDIR | shcne::UPDATEITEM | shcne::RENAMEFOLDER;
        // The parent's notices, so that the folder's own removal is heard.
        const IdList root = m_absolute.isEmpty() ? m_absolute : m_absolute.parent();
        // Subscribed before the reading starts, as the watcher is below, so that a change made
        // during the read is heard.
        m_token = ChangeBus::instance().subscribe(
            this, [this](u32 e, const IdList &a, const IdList &b) { onNotice(e, a, b); }, mask, root, true);
    }
    if (m_isFs) {
        if (!m_watcher) {
            // Changes made by other programs reach the bus (and this model) too.
            m_watcher = std::make_unique<FolderWatcher>();
            // Without a watcher the model still works, and still hears what is posted to the bus
            // by others.
            if (!m_watcher->watch(QFile::decodeName(m_path)) || !m_watcher->start())
                m_watcher.reset();
        }
        startFsLoad();
        return;
    }
    m_enum = {};
    m_pendingOther.clear();
    IEnumIDList *raw = nullptr;
    const u32 what = shcontf::FOLDERS | shcontf::NONFOLDERS | (m_showHidden ? shcontf::INCLUDEHIDDEN : 0);
    if (!m_folder || failed(m_folder->EnumObjects(nullptr, what, &raw)) || !raw) {
        m_error = QStringLiteral("The folder cannot be read.");
        // An empty last batch ends the load properly, so that loadFinished is sent after a failure
        // too.
        takeBatch({}, true, gen, m_error);
        return;
    }
    m_enum = ComPtr<IEnumIDList>::adopt(raw);
    // The first slice runs from the event loop, so load returns at once. Another load may come
    // before it, hence the test of the generation.
    QTimer::singleShot(0, this, [this, gen] {
        if (gen == m_shared->generation)
            enumSlice();
    });
}

// The worker gets copies of all it needs and holds Shared, but does not touch the model. It can
// therefore outlive the model without harm.
void FolderModel::startFsLoad()
{
    const quint64 gen = m_shared->generation;
    const QByteArray path = m_path;
    const bool hidden = m_showHidden;
    std::shared_ptr<Shared> shared = m_shared;
    // The list comes sorted in the order of the start; the model sorts a
    // copy again only when the order changed meanwhile.
    const int column = m_sortColumn;
    const Qt::SortOrder order = m_order;
    QThreadPool::globalInstance()->start([path, hidden, gen, shared, column, order] {
        auto alive = [&] { return shared->generation == gen; };
        // The worker keeps the whole sorted list and hands over copies of
        // it (the last time the list itself): the model swaps it in, so
        // that the user-interface thread never merges or sorts a large list.
        std::vector<FolderRow> all;
        // Rows read since the last sending. They are sorted alone and merged, so that a snapshot
        // of a long list costs one pass over it and not a full sort.
        std::vector<FolderRow> fresh;
        auto send = [&](bool last, QString error) {
            const auto less = [column, order](const FolderRow &a, const FolderRow &b) {
                return rowLess(a, b, column, order, nullptr);
            };
            std::sort(fresh.begin(), fresh.end(), less);
            if (all.empty()) {
                all = std::move(fresh);
            } else if (!fresh.empty()) {
                std::vector<FolderRow> merged;
                merged.reserve(all.size() + fresh.size());
                std::merge(std::make_move_iterator(all.begin()), std::make_move_iterator(all.end()),
                    std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()),
                    std::back_inserter(merged), less);
                all = std::move(merged);
            }
            fresh.clear();
            // A row's place gives its rank only when the list is in name order.
            const bool ranked = column == NameColumn;
            if (ranked)
                rankByPlace(all, order);
            std::vector<FolderRow> rows = last ? std::move(all) : all;
            shared->post(gen,
                [r = std::move(rows), last, gen, e = std::move(error), column, order, ranked](
                    FolderModel *m) mutable {
                    m->takeRows(std::move(r), last, gen, e, column, order, ranked);
                });
        };
        DIR *dir = ::opendir(path.constData());
        if (!dir) {
            // Saved at once, because the calls made while the message is built may overwrite
            // errno.
            const int err = errno;
            send(true,
                err == EACCES || err == EPERM
                    ? QStringLiteral("Access is denied: you may not read this folder.")
                    : QStringLiteral("The folder cannot be read: %1")
                          .arg(QString::fromLocal8Bit(strerror(err))));
            return;
        }
        const int fd = ::dirfd(dir);
        QElapsedTimer t;
        t.start();
        bool first = true;
        while (dirent *e = ::readdir(dir)) {
            // Looked at once in 256 rows or so, which ends a stale read soon without a test for
            // each entry.
            if ((fresh.size() & 255) == 0 && !alive())
                break;
            const char *n = e->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            // Hidden names are left out at the source, so showing them takes another read.
            if (!hidden && n[0] == '.')
                continue;
            if (auto r = readEntry(fd, n))
                fresh.push_back(std::move(*r));
            // The first rows go out after 20 ms or 512 rows, whichever comes first, so that the
            // view fills quickly. After that a whole snapshot is sent each 400 ms at most, as each
            // one costs a copy of the list and a reset of the views.
            const bool due = first ? (t.elapsed() >= FirstBatchMs || fresh.size() >= FirstBatchRows)
                                   : t.elapsed() >= SnapshotMs;
            if (due && !fresh.empty()) {
                send(false, {});
                first = false;
                // Restarted after the sending, so the time spent on the merge and the copy does
                // not count toward the next one.
                t.restart();
            }
        }
        ::closedir(dir);
        if (alive())
            send(true, {});
    });
}

// Takes items for about 20 ms, hands them over and lets the event loop run before the next slice.
// One slow item can make a slice longer, since the time is looked at between items.
void FolderModel::enumSlice()
{
    const quint64 gen = m_shared->generation;
    QElapsedTimer t;
    t.start();
    bool done = false;
    while (t.elapsed() < SliceMs) {
        IdList item;
        if (m_enum->Next(&item) != S_OK || item.isNull()) {
            done = true;
            break;
        }
        m_pendingOther.push_back(rowFromItem(item.data()));
    }
    auto batch = std::move(m_pendingOther);
    m_pendingOther.clear();
    if (done)
        m_enum = {};
    takeBatch(std::move(batch), done, gen, {});
    // The generation was taken before the batch was handed over. If a listener to its signals has
    // started a new load, the test fails and this chain of slices ends.
    if (!done)
        QTimer::singleShot(0, this, [this, gen] {
            if (gen == m_shared->generation && m_enum)
                enumSlice();
        });
}

// These rows get no collation key, so rowLess asks the folder's CompareIDs for their order, which
// is why they are made and sorted on the model's thread.
FolderRow FolderModel::rowFromItem(const u8 *item)
{
    FolderRow r;
    r.item = IdList::copyFirst(item, 1);
    StrRet name;
    if (m_folder && succeeded(m_folder->GetDisplayNameOf(item, shgdn::INFOLDER, &name)))
        r.name = strRetToString(name, item);
    // Asks about all bits, as the answer comes back in the same variable. If the call fails, the
    // row keeps its default attributes.
    u32 attrs = 0xFFFFFFFF;
    const u8 *lists[] = { item };
    if (m_folder && succeeded(m_folder->GetAttributesOf(1, lists, &attrs)))
        r.attributes = attrs;
    r.folder = (r.attributes & 0x20000000u) && !(r.attributes & 0x400000u);
    r.type = r.folder ? caches().folderType : caches().typeOfName(r.name);
    return r;
}

bool FolderModel::included(const FolderRow &r) const
{
    return !m_include || m_include(r.item.data());
}

// Adds a batch to the rows there are, unlike takeRows, which replaces them. An empty batch is
// valid and can carry just the end or the error.
void FolderModel::takeBatch(std::vector<FolderRow> batch, bool last, quint64 generation, const QString &error)
{
    if (generation != m_shared->generation)
        return;
    if (!error.isEmpty())
        m_error = error;
    std::erase_if(batch, [this](const FolderRow &r) { return !included(r); });
    const bool wasEmpty = m_rows.empty();
    mergeRows(std::move(batch));
    if (wasEmpty && !m_rows.empty())
        Q_EMIT firstRowsReady();
    if (last) {
        // Cleared before the signal, so that a listener finds the model already loaded.
        m_loading = false;
        Q_EMIT loadFinished();
    }
}

// Each snapshot holds all rows read so far and takes the place of the one before.
void FolderModel::takeRows(std::vector<FolderRow> rows, bool last, quint64 generation, const QString &error,
    int column, Qt::SortOrder order, bool ranked)
{
    if (generation != m_shared->generation)
        return;
    if (!error.isEmpty())
        m_error = error;
    // The filter belongs to the model and so runs here and not on the worker. Removing rows leaves
    // gaps in the ranks but not a wrong order, so they stay usable.
    if (m_include)
        std::erase_if(rows, [this](const FolderRow &r) { return !included(r); });
    const bool sameOrder = column == m_sortColumn && order == m_order;
    // The flag is cleared before the sort because lessThan reads it, and a list that was not
    // sorted by name comes without ranks.
    if (!sameOrder) {
        // The order changed while the worker read: this copy is sorted here.
        m_ranksValid = false;
        std::stable_sort(rows.begin(), rows.end(),
            [this](const FolderRow &a, const FolderRow &b) { return lessThan(a, b); });
    }
    const bool wasEmpty = m_rows.empty();
    // With no rows before and none now there is nothing to show, so the views are spared a reset.
    if (!rows.empty() || !wasEmpty) {
        beginResetModel();
        std::vector<FolderRow> old;
        old.swap(m_rows);
        m_rows = std::move(rows);
        m_ranksValid = sameOrder && ranked;
        endResetModel();
        // The rows replaced go on a worker: freeing 100,000 of them is work too.
        if (old.size() > 4096)
            QThreadPool::globalInstance()->start(
                [o = std::make_shared<std::vector<FolderRow>>(std::move(old))] { o->clear(); });
    }
    if (wasEmpty && !m_rows.empty())
        Q_EMIT firstRowsReady();
    if (last) {
        m_loading = false;
        Q_EMIT loadFinished();
    }
}

// The one order in which m_rows is kept. Whoever brings in rows without a rank must clear
// m_ranksValid before calling it, or their default rank would be compared.
bool FolderModel::lessThan(const FolderRow &a, const FolderRow &b) const
{
    return rowLess(a, b, m_sortColumn, m_order, m_folder.get(), m_ranksValid);
}

// The column and order must be those the rows have now, since in name order the ranks are read off
// the places.
void FolderModel::ensureRanks(int column, Qt::SortOrder order)
{
    if (m_ranksValid)
        return;
    if (column == NameColumn) {
        rankByPlace(m_rows, order);
    } else {
        std::vector<u32> perm(m_rows.size());
        for (size_t i = 0; i < perm.size(); ++i)
            perm[i] = u32(i);
        // Compares the names themselves, as the ranks are only being made. It sorts numbers and
        // not rows, so the rows keep their places: an order of 2, 0, 1 gives row 2 rank 0, row 0
        // rank 1 and row 1 rank 2.
        std::sort(perm.begin(), perm.end(), [this](u32 a, u32 b) {
            return rowLess(m_rows[a], m_rows[b], NameColumn, Qt::AscendingOrder, m_folder.get());
        });
        for (size_t i = 0; i < perm.size(); ++i)
            m_rows[perm[i]].nameRank = u32(i);
    }
    m_ranksValid = true;
}

// Picks the cheapest of three ways. A batch that belongs wholly at the end is appended in one
// step; one of up to 64 rows is inserted row by row, which keeps selection and scrolling; a larger
// one is merged under a reset.
void FolderModel::mergeRows(std::vector<FolderRow> batch)
{
    if (batch.empty())
        return;
    m_ranksValid = false; // new rows have none
    auto less = [this](const FolderRow &a, const FolderRow &b) { return lessThan(a, b); };
    std::sort(batch.begin(), batch.end(), less);
    // Both lists are sorted, so comparing the first new row with the last present one is enough to
    // know that the batch goes at the end.
    if (m_rows.empty() || !lessThan(batch.front(), m_rows.back())) {
        const int first = int(m_rows.size());
        beginInsertRows({}, first, first + int(batch.size()) - 1);
        std::move(batch.begin(), batch.end(), std::back_inserter(m_rows));
        endInsertRows();
        return;
    }
    if (batch.size() <= size_t(ResetThreshold)) {
        for (auto &r : batch) {
            // Searched anew for each row, because the insertion before it has moved the rows and
            // made the iterators invalid.
            const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), r, less);
            const int i = int(at - m_rows.begin());
            beginInsertRows({}, i, i);
            m_rows.insert(at, std::move(r));
            endInsertRows();
        }
        return;
    }
    beginResetModel();
    std::vector<FolderRow> merged;
    merged.reserve(m_rows.size() + batch.size());
    std::merge(std::make_move_iterator(m_rows.begin()), std::make_move_iterator(m_rows.end()),
        std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()),
        std::back_inserter(merged), less);
    m_rows = std::move(merged);
    endResetModel();
}

// A column out of range is ignored, including -1, which Qt's views use for no sorting.
void FolderModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // Names compared once: later sorts compare their ranks.
    ensureRanks(m_sortColumn, m_order);
    // Set only after the ranks are made, as those are taken from the order the rows had until now.
    m_sortColumn = column;
    m_order = order;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Sorted as a permutation of the old rows, so that persistent indexes
    // move by their old row without a lookup per row.
    std::vector<int> perm(m_rows.size());
    for (size_t i = 0; i < perm.size(); ++i)
        perm[i] = int(i);
    std::stable_sort(perm.begin(), perm.end(),
        [this](int a, int b) { return lessThan(m_rows[size_t(a)], m_rows[size_t(b)]); });
    std::vector<int> newRowOf(m_rows.size());
    std::vector<FolderRow> sorted;
    sorted.reserve(m_rows.size());
    for (size_t i = 0; i < perm.size(); ++i) {
        // Turns the permutation round: with an order of 2, 0, 1, old row 2 moves to 0, row 0 to 1
        // and row 1 to 2.
        newRowOf[size_t(perm[i])] = int(i);
        sorted.push_back(std::move(m_rows[size_t(perm[i])]));
    }
    m_rows = std::move(sorted);
    // Asked for after layoutAboutToBeChanged, because views and selection models may create
    // persistent indexes when they hear that signal.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after.append(
            size_t(i.row()) < newRowOf.size() ? index(newRowOf[size_t(i.row())], i.column()) : QModelIndex());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int FolderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FolderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FolderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const FolderRow &r = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return r.name;
        case SizeColumn:
            return sizeText(r.size);
        case TypeColumn:
            return rowTypeText(r);
        case ModifiedColumn:
            // A time of 0 counts as not known and gives an empty cell.
            return r.modified
                ? QLocale().toString(QDateTime::fromMSecsSinceEpoch(r.modified), QLocale::ShortFormat)
                : QString();
        }
        return {};
    case Qt::EditRole:
        return index.column() == NameColumn ? QVariant(r.name) : QVariant();
    // An image shows its type's icon until its thumbnail has been read; the worker's result then
    // reports the cell as changed, and this finds it in m_thumbs.
    case Qt::DecorationRole: {
        if (index.column() != NameColumn)
            return {};
        if (m_thumbnails && !r.folder && folderType(r.type).mime.startsWith(QLatin1String("image/"))) {
            const QByteArray k = itemKey(r.item.data());
            if (const auto it = m_thumbs.constFind(k); it != m_thumbs.cend())
                return QIcon(QPixmap::fromImage(*it));
            requestThumbnail(index.row());
        }
        auto &icons = FileIcons::instance();
        return icons.icon(icons.indexOfIconName(folderType(r.type).iconName));
    }
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case ItemRole:
        return QByteArray(reinterpret_cast<const char *>(r.item.data()), qsizetype(r.item.size()));
    case FolderRole:
        return r.folder;
    }
    return {};
}

// Called from data while views paint, so it must return at once: it notes the request and leaves
// the reading to a worker.
void FolderModel::requestThumbnail(int row) const
{
    if (!m_isFs)
        return;
    const FolderRow &r = m_rows[size_t(row)];
    const QByteArray k = itemKey(r.item.data());
    if (m_thumbAsked.contains(k))
        return;
    // Noted before the outcome is known, so that repeated painting asks once, and an image that
    // cannot be read is not tried again each time.
    m_thumbAsked.insert(k);
    const auto d = fsItemData(r.item.data());
    if (!d)
        return;
    const QString file = QFile::decodeName(m_path + '/' + QByteArray(d->name.data(), d->name.size()));
    const quint64 gen = m_shared->generation;
    std::shared_ptr<Shared> shared = m_shared;
    QThreadPool::globalInstance()->start([file, k, gen, shared] {
        QImageReader reader(file);
        const QSize s = reader.size();
        // The reader scales while it decodes, which for some formats saves the memory and time of
        // the full image. Without a known size the image is read as it is.
        if (s.isValid())
            reader.setScaledSize(s.scaled(ThumbSize, ThumbSize, Qt::KeepAspectRatio));
        QImage img = reader.read();
        if (img.isNull())
            return;
        shared->post(gen, [k, img](FolderModel *self) {
            self->m_thumbs.insert(k, img);
            // The row is looked up by its key, as it may have moved or gone since the request.
            for (size_t i = 0; i < self->m_rows.size(); ++i)
                if (itemKey(self->m_rows[i].item.data()) == k) {
                    const QModelIndex at = self->index(int(i), NameColumn);
                    Q_EMIT self->dataChanged(at, at, { Qt::DecorationRole });
                    break;
                }
        });
    });
}

// Images already read are kept while thumbnails are off, so switching back on shows them at once.
void FolderModel::setThumbnails(bool on)
{
    if (m_thumbnails == on)
        return;
    m_thumbnails = on;
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), { Qt::DecorationRole });
}

QVariant FolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        static const char *const names[] = { "Name", "Size", "Type", "Modified" };
        return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QString();
    }
    if (role == Qt::TextAlignmentRole && section == SizeColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags FolderModel::flags(const QModelIndex &index) const
{
    // The empty area of the view stands for the folder itself, so a drop is allowed there.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const FolderRow &r = m_rows[size_t(index.row())];
    // File-system rows are editable without a look at their attributes, because readEntry does not
    // ask the folder for them.
    if (index.column() == NameColumn && (!m_folder || m_isFs || (r.attributes & sfgao::CANRENAME)))
        f |= Qt::ItemIsEditable;
    if (r.folder)
        f |= Qt::ItemIsDropEnabled;
    return f;
}

// Leaves the row as it is: the rename is up to the callback, whose answer is returned.
bool FolderModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != NameColumn || !m_rename)
        return false;
    return m_rename(index.row(), value.toString());
}

QStringList FolderModel::mimeTypes() const
{
    return { QStringLiteral("text/uri-list") };
}

QMimeData *FolderModel::mimeData(const QModelIndexList &indexes) const
{
    // Drags start in the view through the folder's data object; this is the
    // plain form for other item views.
    auto *m = new QMimeData;
    QList<QUrl> urls;
    // A selected row brings one index for each column, and the set makes it count once.
    QSet<int> rows;
    for (const QModelIndex &i : indexes)
        rows.insert(i.row());
    for (int r : rows)
        if (const auto d = fsItemData(m_rows[size_t(r)].item.data()); d && m_isFs)
            urls.append(QUrl::fromLocalFile(
                QFile::decodeName(m_path + '/' + QByteArray(d->name.data(), d->name.size()))));
    m->setUrls(urls);
    return m;
}

Qt::DropActions FolderModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

// The sizes are compared first, so that memcmp does not read past the shorter item. The search
// goes through all rows and gives -1 for an item not there.
int FolderModel::rowOfItem(const u8 *item) const
{
    if (!item)
        return -1;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (itemSize(m_rows[i].item.data()) == itemSize(item)
            && std::memcmp(m_rows[i].item.data(), item, itemSize(item)) == 0)
            return int(i);
    return -1;
}

int FolderModel::rowOfName(QByteArrayView nameBytes) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (const auto d = fsItemData(m_rows[i].item.data()); d && d->name == nameBytes)
            return int(i);
    return -1;
}

// Only takes notes and starts the timer. The names are in a set, so a file written many times in a
// burst is read again once. An item without a file-system name cannot be looked up alone and leads
// to a rescan.
void FolderModel::noteChanged(const IdList &list)
{
    if (list.isNull())
        return;
    const u8 *last = lastItem(list.data());
    if (!last)
        return;
    if (const auto d = fsItemData(last); d && m_isFs)
        m_changedNames.insert(QByteArray(d->name.data(), d->name.size()));
    else
        m_rescan = true;
    m_changeTimer.start();
}

void FolderModel::onNotice(u32 event, const IdList &a, const IdList &b)
{
    // The folder itself (or a folder above it) removed or renamed away.
    auto gone = [this](const IdList &l) { return !l.isNull() && m_absolute.startsWith(l.data()); };
    if ((event & (shcne::RMDIR | shcne::RENAMEFOLDER | shcne::DELETE)) && gone(a)) {
        // The disk has the last word: if a folder is at the path again, for example after being
        // replaced, the model goes on.
        if (!m_isFs || ::access(m_path.constData(), F_OK) != 0) {
            Q_EMIT folderGone();
            return;
        }
    }
    // Only direct children count: for a folder whose list has 3 items, these are lists of 4 that
    // begin with it.
    auto mine = [this](const IdList &l) {
        return !l.isNull() && l.count() == m_absolute.count() + 1 && l.startsWith(m_absolute.data());
    };
    if (event & shcne::UPDATEDIR) {
        if (listsEqual(a.data(), m_absolute.data()) || mine(a)) {
            m_rescan = true;
            m_changeTimer.start();
        }
        return;
    }
    bool any = false;
    // A rename names two items. The old name is then not found on disk and loses its row, and the
    // new one gets a row, so no special case is needed.
    for (const IdList *l : { &a, &b })
        if (mine(*l)) {
            noteChanged(*l);
            any = true;
        }
    Q_UNUSED(any);
}

void FolderModel::flushChanges()
{
    m_changeTimer.stop();
    if (m_loading) {
        // Rows still arriving already see the disk as it is now, except for
        // names that were read before the change: read those again after.
        if (!m_changedNames.isEmpty() || m_rescan)
            m_changeTimer.start();
        return;
    }
    // A rescan covers the names noted so far, so they are dropped.
    if (m_rescan) {
        m_rescan = false;
        m_changedNames.clear();
        rescanOther();
        return;
    }
    if (m_changedNames.isEmpty())
        return;
    // Taken out before the worker starts, so that a change heard while it reads is noted anew and
    // leads to another round.
    QList<QByteArray> names(m_changedNames.begin(), m_changedNames.end());
    m_changedNames.clear();
    const quint64 gen = m_shared->generation;
    const QByteArray path = m_path;
    std::shared_ptr<Shared> shared = m_shared;
    QThreadPool::globalInstance()->start([path, names, gen, shared] {
        auto results = statNames(path, names);
        shared->post(gen,
            [r = std::move(results), gen](FolderModel *m) mutable { m->applyStatted(std::move(r), gen); });
    });
}

// Takes what the disk holds now for each name: a row means the entry exists, none that it is gone.
// The same steps therefore serve creation, change, removal and both halves of a rename.
void FolderModel::applyStatted(
    std::vector<std::pair<QByteArray, std::optional<FolderRow>>> results, quint64 generation)
{
    if (generation != m_shared->generation)
        return;
    m_ranksValid = false; // changed and new rows have none
    // A rescan reads hidden names as well; here they are treated as not there.
    if (!m_showHidden)
        for (auto &[name, row] : results)
            if (name.startsWith('.'))
                row.reset();
    // Past 64 names, single steps would cost a search and a signal each. All rows with one of the
    // names are taken out instead, the present ones added, and the whole sorted under one reset.
    if (results.size() > size_t(ResetThreshold)) {
        QHash<QByteArray, std::optional<FolderRow>> byName;
        for (auto &[name, row] : results)
            byName.insert(name, row && included(*row) ? std::move(row) : std::nullopt);
        beginResetModel();
        std::vector<FolderRow> kept;
        kept.reserve(m_rows.size() + byName.size());
        for (auto &r : m_rows) {
            const auto d = fsItemData(r.item.data());
            if (!d || !byName.contains(QByteArray(d->name.data(), d->name.size())))
                kept.push_back(std::move(r));
        }
        for (auto it = byName.begin(); it != byName.end(); ++it)
            if (it.value())
                kept.push_back(std::move(*it.value()));
        std::sort(kept.begin(), kept.end(),
            [this](const FolderRow &a, const FolderRow &b) { return lessThan(a, b); });
        m_rows = std::move(kept);
        // Any of the many changed files may be an image, so all thumbnails are asked for again
        // when next painted.
        m_thumbs.clear();
        m_thumbAsked.clear();
        endResetModel();
        return;
    }
    auto less = [this](const FolderRow &a, const FolderRow &b) { return lessThan(a, b); };
    for (auto &[name, row] : results) {
        const int at = rowOfName(name);
        const bool keep = row && included(*row);
        if (at >= 0 && keep) {
            FolderRow &old = m_rows[size_t(at)];
            // Notices often come for files in which nothing shown has changed; skipping them saves
            // a repaint.
            if (old.folder == row->folder && old.size == row->size && old.modified == row->modified
                && old.type == row->type && old.attributes == row->attributes && old.item == row->item)
                continue; // unchanged
            // Changed in place when it keeps its place in the order.
            const bool before = at == 0 || !lessThan(*row, m_rows[size_t(at - 1)]);
            // The row may stay if it still fits between its neighbours. Sorted by size with 10, 20
            // and 30, the middle row keeps its place at 25 but has to move at 40.
            const bool after = size_t(at + 1) >= m_rows.size() || !lessThan(m_rows[size_t(at + 1)], *row);
            if (before && after) {
                old = std::move(*row);
                m_thumbAsked.remove(itemKey(old.item.data()));
                Q_EMIT dataChanged(index(at, 0), index(at, ColumnCount - 1));
                continue;
            }
        }
        // Either the entry is gone, or it has to move. A move is a removal and an insertion, and
        // the new place is searched after the removal, when the remaining rows are in order again.
        if (at >= 0) {
            beginRemoveRows({}, at, at);
            m_rows.erase(m_rows.begin() + at);
            endRemoveRows();
        }
        if (keep) {
            const auto pos = std::upper_bound(m_rows.begin(), m_rows.end(), *row, less);
            const int i = int(pos - m_rows.begin());
            beginInsertRows({}, i, i);
            m_rows.insert(pos, std::move(*row));
            endInsertRows();
        }
    }
}

// Reads the folder again without emptying the view, when it has a path: the results go through
// applyStatted, which leaves unchanged rows alone if there are few enough.
void FolderModel::rescanOther()
{
    if (m_isFs) {
        // Every name on disk and in the list is read again by the worker.
        const quint64 gen = m_shared->generation;
        // The names in the list are needed besides those on disk, because a deleted entry is found
        // out only by looking for it in vain.
        QList<QByteArray> known;
        for (const auto &r : m_rows)
            if (const auto d = fsItemData(r.item.data()))
                known.append(QByteArray(d->name.data(), d->name.size()));
        const QByteArray path = m_path;
        std::shared_ptr<Shared> shared = m_shared;
        QThreadPool::globalInstance()->start([path, known, gen, shared] {
            // The set joins both sources, so a name found in both is read once.
            QSet<QByteArray> names(known.begin(), known.end());
            if (DIR *dir = ::opendir(path.constData())) {
                while (dirent *e = ::readdir(dir)) {
                    const char *n = e->d_name;
                    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                        continue;
                    names.insert(QByteArray(n));
                }
                ::closedir(dir);
            }
            auto results = statNames(path, names);
            shared->post(gen, [r = std::move(results), gen](FolderModel *m) mutable {
                m->applyStatted(std::move(r), gen);
            });
        });
        return;
    }
    // Other folders are small: read them again whole.
    load();
}

} // namespace pf::shell
