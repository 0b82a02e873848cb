// Change watching: the change bus, the folder-queue worker, the poll.
#include "desktop/browser/ShellBrowserEngine.h"

#include "desktop/browser/BrowserLogging.h"
#include "desktop/browser/EngineShared_p.h"
#include "desktop/browser/IShellEngineHost.h"
#include "platform/core/UiThread.h"
#include "platform/fs/Volumes.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/shell/notify/DirWatch.h"
#include "platform/shell/notify/FolderWatcher.h"

#include <QFile>

using namespace pf;
using namespace pf::shell;

// The shared state exists from the start, so folders can be queued before any thread runs. Threads
// begin in StartWatching and startWorkerRefresh.
CEngineWatch::CEngineWatch(CShellBrowserEngine &owner)
    : m_engine(owner)
    , m_shared(std::make_shared<Shared>())
{
}

// Only the one-shot worker is joined here. The folder worker has to be ended by StopWatching
// beforehand, since destroying a std::thread that is still joinable terminates the program.
CEngineWatch::~CEngineWatch()
{
    if (m_refreshWorker.joinable())
        m_refreshWorker.join();
}

namespace {
using SharedPtr = std::shared_ptr<CEngineWatch::Shared>;

// Carries the findings of the user-interface thread back to the worker. `stop` starts as true, so
// each early return in the first sendToUi call ends the branch without further code.
struct BranchStep
{
    bool stop = true;
    bool readHere = false; // a file-system folder: the worker reads it
    FolderReadConfig config;
    IdList absolute;
    // Each handle travels with its absolute list, so that the next step can tell whether the
    // handle still means the same item.
    std::vector<std::pair<HTREEITEM, IdList>> children;
};

void collectChildren(CShellBrowserEngine *e, const std::vector<HTREEITEM> &handles, BranchStep *step)
{
    for (HTREEITEM c : handles)
        if (const ShellItemData *cd = e->tree()->GetItemData(c))
            step->children.emplace_back(c, cd->absolute);
}
} // namespace

// Refreshes one item and then its children, depth first. The item is examined on the
// user-interface thread, a file-system folder is read on the worker, and the result is applied on
// the user-interface thread again. The item may vanish between these stages, so each one looks it
// up anew.
void EngineWorker::refreshBranch(
    const SharedPtr &shared, CShellBrowserEngine *engine, HTREEITEM item, const IdList &absolute, bool deep)
{
    const CancelToken token = shared->token;
    if (token.isCancelled())
        return;
    BranchStep step;
    sendToUi([&] {
        // Checked again inside the call, because StopWatching may have cancelled while the call
        // was waiting its turn. The engine may be touched only after this test.
        if (token.isCancelled())
            return;
        CShellItemTree *tree = engine->tree();
        ShellItemData *d = tree ? tree->GetItemData(item) : nullptr;
        // A null list, as oneShot passes, skips the comparison and trusts the handle alone.
        if (!d || (!absolute.isNull() && !listsEqual(d->absolute.data(), absolute.data())))
            return; // the item went: this branch ends
        const bool indicator = tree->ItemHasChildren(item);
        const bool hasFolders = engine->CheckItemChildren(d, false, true);
        // Files are looked for only when no folder was found and the item lists files, which saves
        // the second look in the other cases.
        const bool hasFiles
            = !hasFolders && (d->flags & itemflag::ListsFiles) && engine->CheckItemChildren(d, false, false);
        // The item shows an expand mark but has nothing left below it. Children that can no longer
        // be opened are removed, in a shallow refresh only those flagged Kept, and the mark is
        // reset once no child remains.
        if (indicator && !hasFolders && !hasFiles) {
            for (ChangeListener *l : engine->dispatch().listeners())
                l->FolderState(item, false, false);
            // Collected first and removed after the loop, so the child list does not change while
            // it is being walked.
            std::vector<HTREEITEM> gone;
            for (HTREEITEM c : tree->children(item)) {
                ShellItemData *cd = tree->GetItemData(c);
                if (cd && (deep || (cd->flags & itemflag::Kept))
                    && !engine->itemTests().CanOpenItem(
                        nullptr, cd->parentFolder.get(), cd->relative.data(), cd->kind))
                    gone.push_back(c);
            }
            engine->watch().removeChildrenOf(item, gone);
            if (tree->children(item).empty())
                engine->refresh().ResetItemExpansion(item, false);
            return;
        }
        // The opposite case: something has appeared below an item without an expand mark. The mark
        // is set and the listeners are told, but the folder is not read here.
        if (!indicator && (hasFolders || hasFiles)) {
            engine->refresh().ResetItemExpansion(item, true);
            for (ChangeListener *l : engine->dispatch().listeners())
                l->FolderState(item, hasFolders, hasFiles);
            return;
        }
        // An item that was never expanded has no child list to bring up to date, so the branch
        // ends with `stop` still true.
        if (!tree->WasExpanded(item))
            return;
        step.stop = false;
        step.absolute = d->absolute;
        step.config = engine->watch().readConfigFor(d);
        if (d->kind == KindFileSystemFolder && !step.config.path.isEmpty()) {
            step.readHere = true;
            return;
        }
        // Other folders (archives, plug-ins) are read on their own thread.
        std::vector<HTREEITEM> next;
        engine->watch().refreshInPlace(item, deep, &next);
        collectChildren(engine, next, &step);
    });
    if (step.stop || token.isCancelled())
        return;
    if (step.readHere) {
        CEngineWatch::Snapshot snap;
        // The worker binds the folder from a desktop object of its own and takes none from the
        // engine's items.
        ComPtr<IShellFolder> desk = ComPtr<IShellFolder>::adopt(desktopFolder());
        ComPtr<IShellFolder> folder;
        if (!desk
            || failed(desk->BindToObject(
                step.absolute.data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put())))
            || !folder)
            return;
        const std::function<void()> hook = shared->entryHook;
        // A folder that cannot be listed leaves the tree as it is, and its children are not
        // visited either.
        if (!readFolder(folder.get(), step.config, &snap, &token, &hook) || token.isCancelled())
            return;
        folder.reset();
        sendToUi([&] {
            if (token.isCancelled())
                return;
            CShellItemTree *tree = engine->tree();
            const ShellItemData *d = tree ? tree->GetItemData(item) : nullptr;
            // Reading may have taken long, so the handle is checked against the list again before
            // the snapshot is applied to it.
            if (!d || !listsEqual(d->absolute.data(), step.absolute.data()))
                return;
            std::vector<HTREEITEM> next;
            engine->watch().applyWorkerSnapshot(item, snap, deep, &next);
            collectChildren(engine, next, &step);
        });
    }
    for (const auto &[child, abs] : step.children) {
        if (token.isCancelled())
            return;
        refreshBranch(shared, engine, child, abs, deep);
    }
}

// Drains the folder queue, then sleeps until `update` is set. As it drains before the first sleep,
// folders queued before the thread started are handled too.
void EngineWorker::folderQueueLoop(SharedPtr shared, CShellBrowserEngine *engine)
{
    const CancelToken token = shared->token;
    for (;;) {
        {
            std::unique_lock lock(shared->lock);
            // Waits for a running one-shot refresh to finish, so the two workers do not refresh at
            // the same time. Cancelling ends the wait as well.
            shared->idle.wait(lock, [&] { return !shared->busy || token.isCancelled(); });
            if (token.isCancelled())
                break;
            shared->busy = true;
            // The lock is held for the loop test and the pop but released during the refresh, so
            // that QueueFolderRefresh and isBusy do not have to wait for a slow folder.
            while (!shared->folderQueue.empty() && !token.isCancelled()) {
                // The entry is copied but stays in the queue until its refresh returns. If
                // StopWatching gives up on a stuck worker, the folder is therefore still there to
                // be carried over to the next start.
                const IdList list = shared->folderQueue.front();
                lock.unlock();
                HTREEITEM item = 0;
                sendToUi([&] {
                    if (!token.isCancelled())
                        item = engine->FindTreeItem(list.data(), false, false, false);
                });
                if (item)
                    refreshBranch(shared, engine, item, list, true);
                lock.lock();
                if (!shared->folderQueue.empty())
                    shared->folderQueue.pop_front();
            }
            shared->busy = false;
        }
        shared->idle.notify_all();
        if (token.isCancelled())
            break;
        // The event keeps a signal given before this wait, so a folder queued just after the drain
        // is not missed. A signal for a folder already drained costs one pass over an empty queue.
        shared->update.wait();
        if (token.isCancelled())
            break;
    }
    {
        // Counted down as the last use of the shared state under the lock. From here on
        // StopWatching may see 0 and join this thread.
        std::lock_guard lock(shared->lock);
        --shared->running;
    }
    shared->idle.notify_all();
    // Wakes a waiting StopWatching at once.
    postToUi([] {});
}

// Refreshes the given items without going deep. `busy` and the count were set by
// startWorkerRefresh before the thread began, and both are given back here even after a cancel.
void EngineWorker::oneShot(SharedPtr shared, CShellBrowserEngine *engine, std::vector<HTREEITEM> items)
{
    for (HTREEITEM h : items) {
        if (shared->token.isCancelled())
            break;
        refreshBranch(shared, engine, h, IdList(), false);
    }
    {
        std::lock_guard lock(shared->lock);
        shared->busy = false;
        --shared->running;
    }
    shared->idle.notify_all();
    postToUi([] {});
}

// --- Engine side ---

FolderReadConfig CEngineWatch::readConfigFor(const ShellItemData *d) const
{
    FolderReadConfig cfg;
    cfg.extensions = m_engine.m_archives.m_extensions;
    cfg.archivesShown = m_engine.m_archives.m_archivesShown;
    cfg.archiveClassUsable = m_engine.m_archives.m_archiveClassUsable;
    cfg.showHidden = m_engine.options().m_showHidden;
    cfg.listsFiles = d->flags & itemflag::ListsFiles;
    // An item without a parent folder counts as file system too. For the others the path stays
    // empty, which makes refreshBranch read them on the user-interface thread.
    cfg.fileSystem = (d->attributes & sfgao::FILESYSTEM) || !d->parentFolder;
    cfg.path = cfg.fileSystem ? m_engine.fsPathOf(d) : QByteArray();
    return cfg;
}

void CEngineWatch::refreshInPlace(HTREEITEM item, bool deep, std::vector<HTREEITEM> *next)
{
    ShellItemData *d = m_engine.m_tree->GetItemData(item);
    ComPtr<IShellFolder> folder = ComPtr<IShellFolder>::adopt(m_engine.BindItemFolder(d));
    if (!folder)
        return;
    Snapshot snap;
    // Without a token this read cannot be cancelled. If it fails, the tree is left alone and
    // `next` gets nothing, so the branch ends here.
    if (readFolder(folder.get(), readConfigFor(d), &snap, nullptr, nullptr))
        m_engine.refresh().applySnapshot(item, snap, deep ? 2 : 1, deep, next);
}

void CEngineWatch::applyWorkerSnapshot(
    HTREEITEM item, Snapshot &snap, bool deep, std::vector<HTREEITEM> *next)
{
    m_engine.refresh().applySnapshot(item, snap, deep ? 2 : 1, deep, next);
}

void CEngineWatch::removeChildrenOf(HTREEITEM parent, const std::vector<HTREEITEM> &gone)
{
    m_engine.refresh().removeChildren(parent, gone);
}

void CEngineEnvironment::setWorkerEntryHook(std::function<void()> hook)
{
    // Kept in two places: the environment's copy is handed to each Shared made later, the other
    // reaches the one in use now.
    m_entryHook = std::move(hook);
    std::lock_guard lock(m_engine.watch().m_shared->lock);
    m_engine.watch().m_shared->entryHook = m_entryHook;
}

bool CEngineWatch::isBusy() const
{
    return m_shared->isBusy();
}

bool CEngineWatch::isRemotePath(const QByteArray &path) const
{
    const QString p = QFile::decodeName(path);
    if (m_engine.m_environment.m_remoteTest)
        return m_engine.m_environment.m_remoteTest(p);
    // The longest volume root that contains the path decides. With roots "/", "/mnt" and
    // "/mnt/nas", the path "/mnt/nas/a" belongs to "/mnt/nas", while "/mnt/nasty" belongs to
    // "/mnt", because a root has to be followed by a slash or end the path.
    QString best;
    for (const QString &root : volumeRoots()) {
        const bool under = root == QLatin1String("/") || p == root || p.startsWith(root + QLatin1Char('/'));
        if (under && root.size() > best.size())
            best = root;
    }
    return !best.isEmpty() && isRemoteRoot(best);
}

void CEngineWatch::StartWatching()
{
    if (m_watching)
        return;
    if (!m_watcher)
        m_watcher = std::make_unique<FolderWatcher>();
    // The watches of folders filled before watching started.
    for (auto it = m_watchedPaths.cbegin(); it != m_watchedPaths.cend(); ++it)
        m_watcher->watch(QFile::decodeName(it.key()));
    m_subscription = ChangeBus::instance().subscribe(
        &m_engine.m_context,
        [this](u32 e, const IdList &a, const IdList &b) {
            m_engine.m_hostBrowser.OnChangeNotify(e, a.data(), b.isNull() ? nullptr : b.data());
        },
        shcne::ALLEVENTS, IdList::empty(), true);
    m_watcher->start();
    m_watching = true;
    m_started = true;
    // A worker started on a cancelled token would leave at its first check, so a new state is made
    // in that case.
    if (m_shared->token.isCancelled()) {
        auto fresh = std::make_shared<Shared>();
        fresh->entryHook = m_engine.m_environment.m_entryHook;
        m_shared = fresh;
    }
    {
        // Counted before the thread exists. Otherwise a StopWatching right after this could read 0
        // while the worker is still starting.
        std::lock_guard lock(m_shared->lock);
        ++m_shared->running;
    }
    m_folderWorker = std::make_unique<std::thread>(EngineWorker::folderQueueLoop, m_shared, &m_engine);
}

void CEngineWatch::StopWatching(bool wait)
{
    m_watching = false;
    m_started = false;
    if (m_subscription) {
        ChangeBus::instance().unsubscribe(m_subscription);
        m_subscription = 0;
    }
    if (m_watcher)
        m_watcher->stop();
    // Holds on to the old state, because m_shared is replaced at the end while a worker may still
    // be using it.
    const SharedPtr shared = m_shared;
    shared->token.cancel();
    {
        // The empty lock closes a gap: a worker may have tested its wait condition just before the
        // cancel and not yet be asleep. Once this lock has been taken, the worker is either
        // waiting and gets the notify, or will see the cancelled token.
        std::lock_guard lock(shared->lock);
    }
    shared->idle.notify_all();
    // The folder worker may be sleeping on this event instead of on `idle`, so both are woken.
    shared->update.set();
    bool ended = true;
    if (wait) {
        // A worker may be inside sendToUi, which needs this thread. Handling events here lets that
        // call finish, where a plain join could block both sides.
        ended = waitPumping(
            [&] {
                std::lock_guard lock(shared->lock);
                return shared->running == 0;
            },
            m_engine.m_environment.m_stopTimeoutMs);
        if (!ended)
            qCWarning(lcBrowser) << "a refresh worker did not stop in time; it is left to end on its own";
    }
    if (m_folderWorker) {
        // Joined only when the count has reached 0, so the join is short. Without waiting, or
        // after a timeout, the thread is detached instead.
        if (ended && wait)
            m_folderWorker->join();
        else
            m_folderWorker->detach();
        m_folderWorker.reset();
    }
    // A worker given up on keeps only the shared state and reaches the
    // engine only on this thread after checking the cancelled token.
    if (m_refreshWorker.joinable()) {
        if (ended && wait)
            m_refreshWorker.join();
        else
            m_refreshWorker.detach();
    }
    // The next start gets a fresh token and queue.
    auto fresh = std::make_shared<Shared>();
    fresh->entryHook = m_engine.m_environment.m_entryHook;
    {
        std::lock_guard lock(shared->lock);
        // Folders still queued move to the new state. Its count starts at 0, so a detached worker
        // that ends later lowers only the old one.
        fresh->folderQueue = shared->folderQueue;
    }
    m_shared = fresh;
}

bool CEngineWatch::ResetEngine()
{
    // Workers are stopped first, so that no refresh is applied to the items while the tree is
    // being rebuilt.
    StopWatching(true);
    m_engine.m_links.AttachLinksRoot(false);
    m_engine.m_hostBrowser.AttachAdministratorItem(false);
    return m_engine.options().CreateTree();
}

void CEngineWatch::appendChange(u32 event, const u8 *l1, const u8 *l2)
{
    // The lists are copied because the entry waits here until a later poll drains the queue.
    m_engine.m_dispatch.m_changeQueue.push_back({ event, IdList::copyOf(l1), IdList::copyOf(l2) });
}

// Returns 0 when the folder was queued and 1 when it was refused, which happens for a null list
// and for the computer item. Without a running worker the entry waits for the next start.
int CEngineWatch::QueueFolderRefresh(const u8 *list)
{
    if (!list
        || (!m_engine.options().m_listComputer.isNull()
            && listsEqual(list, m_engine.options().m_listComputer.data())))
        return 1;
    {
        std::lock_guard lock(m_shared->lock);
        m_shared->folderQueue.push_back(IdList::copyOf(list));
    }
    m_shared->update.set();
    return 0;
}

void CEngineWatch::drainDispatchQueue()
{
    std::deque<std::pair<u32, IdList>> work;
    {
        // The entries are taken and the posted flag is cleared in one locked step, so an entry
        // added afterwards finds the flag down. The dispatch itself runs without the lock.
        std::lock_guard lock(m_dispatchLock);
        work.swap(m_dispatchQueue);
        m_dispatchPosted = false;
    }
    // Only the lowest bit of the flags is passed on: 3 gives 1 and 2 gives 0.
    for (const auto &[flags, list] : work)
        m_engine.m_dispatch.DispatchChange(list.data(), int(flags & 1));
}

void CEngineWatch::startWorkerRefresh(std::vector<HTREEITEM> items)
{
    {
        std::lock_guard lock(m_shared->lock);
        // Set before the thread exists, so the folder worker and the next poll already see the
        // refresh as running.
        m_shared->busy = true;
        ++m_shared->running;
    }
    // Callers start one only when not busy: the last one is past its work.
    if (m_refreshWorker.joinable())
        m_refreshWorker.join();
    m_refreshWorker = std::thread(EngineWorker::oneShot, m_shared, &m_engine, std::move(items));
}

// Returns true when changed folders are left over. With two changed folders the first one starts a
// worker, which sets `busy`, and the second is then normally put off until a later poll.
bool CEngineWatch::StartChangedFolderRefresh()
{
    for (WatchedFolder &w : m_remoteWatches) {
        if (!w.changed)
            continue;
        if (isBusy())
            return true; // the rest waits for the next poll
        w.changed = false;
        startWorkerRefresh(w.users);
    }
    return false;
}

void CEngineWatch::PollChanges()
{
    // The guard keeps a nested call out, should one of the steps below lead back here.
    if (!m_watching || m_pollGuard)
        return;
    if (m_engine.m_deletedCountdown > 0 && --m_engine.m_deletedCountdown == 0)
        m_engine.m_deleted.clear();
    m_pollGuard = true;
    m_engine.m_dispatch.RunDeferredViewRefresh();
    const bool busy = isBusy();
    if (!busy && m_engine.m_archives.m_copyHookRetry) {
        // Cleared before the records are processed, so that a retry asked for during the
        // processing stays set for the next poll.
        m_engine.m_archives.m_copyHookRetry = false;
        m_engine.m_archives.ProcessCopyHookRecords();
    }
    if (!busy && !m_engine.m_dispatch.m_changeQueue.empty())
        m_engine.m_dispatch.DrainChangeQueue();
    bool signalled = false;
    for (WatchedFolder &w : m_remoteWatches) {
        if (w.watch && (w.watch->isSignalled() || w.watch->changedByTime())) {
            w.watch->reset();
            w.changed = true;
            signalled = true;
        }
    }
    if (signalled) {
        // Waits for the folders to settle. After a signal two quiet, idle polls must follow (2 to
        // 1, then 1 to 0) before the refresh starts, and a new signal sets the count back to 2, so
        // a burst of changes leads to one refresh.
        m_changeCountdown = 2;
        m_pollGuard = false;
        return;
    }
    // The count stands still while a worker is busy. Folders left over set it back to 1, so the
    // next idle poll tries again.
    if (m_changeCountdown > 0 && !isBusy() && --m_changeCountdown == 0 && StartChangedFolderRefresh())
        m_changeCountdown = 1;
    if (!isBusy()) {
        // Counts the time of polls that found no worker busy. The second condition asks for at
        // least two periods: with a threshold of 10 and a period of 15, the refresh comes at 30,
        // not at 15.
        m_idleTime += m_engine.options().m_pollPeriod;
        if (m_idleTime >= m_idleThreshold && m_idleTime >= 2 * m_engine.options().m_pollPeriod) {
            m_idleTime = 0;
            const HTREEITEM net
                = m_engine.FindTreeItem(m_engine.options().m_listNetwork.data(), false, false, false);
            // The network item is refreshed only if it was expanded before, as otherwise it has no
            // children to update.
            if (net && m_engine.m_tree->WasExpanded(net))
                startWorkerRefresh({ net });
        }
    }
    m_pollGuard = false;
}

// Takes the item out of the first record that names it and drops the record with its last user.
// Returning at once matters, because both erase calls invalidate the iterators in use.
void CEngineWatch::ReleaseWatchUser(HTREEITEM item)
{
    for (auto w = m_remoteWatches.begin(); w != m_remoteWatches.end(); ++w) {
        auto u = std::find(w->users.begin(), w->users.end(), item);
        if (u == w->users.end())
            continue;
        w->users.erase(u);
        if (w->users.empty())
            m_remoteWatches.erase(w);
        return;
    }
}

// Names are watched in addition to folders only when the file option is on and archives are either
// shown or usable through their class.
unsigned CEngineWatch::remoteWatchFilter() const
{
    return DirWatch::Folders
        | ((m_engine.m_archives.m_fileOption
               && (m_engine.m_archives.m_archivesShown || m_engine.m_archives.m_archiveClassUsable))
                ? unsigned(DirWatch::Names)
                : 0u);
}

// Returns false for an empty or local path, which tells watchFolderOf to use the local watcher
// instead.
bool CEngineWatch::WatchFolder(ShellItemData *data, HTREEITEM item)
{
    const QByteArray path = m_engine.fsPathOf(data);
    if (path.isEmpty() || !isRemotePath(path))
        return false;
    // Remote mounts send no inotify events: their folders are polled. Two
    // items that show one folder share its record.
    for (WatchedFolder &w : m_remoteWatches) {
        if (w.path == path) {
            w.users.push_back(item);
            return true;
        }
    }
    WatchedFolder w;
    w.path = path;
    w.watch = std::make_unique<DirWatch>(QFile::decodeName(path), false, remoteWatchFilter());
    // The first answer is asked for and dropped here, so PollChanges acts only on later ones.
    w.watch->changedByTime();
    w.users.push_back(item);
    m_remoteWatches.push_back(std::move(w));
    return true;
}

// The filter is fixed when a DirWatch is made, so a change of the archive options needs new ones.
// The users and the `changed` marks of the records are kept.
void CEngineWatch::RenewFolderWatches()
{
    for (WatchedFolder &w : m_remoteWatches) {
        w.watch = std::make_unique<DirWatch>(QFile::decodeName(w.path), false, remoteWatchFilter());
        w.watch->changedByTime();
    }
}

void CEngineWatch::watchFolderOf(HTREEITEM item, ShellItemData *data)
{
    if (!(data->attributes & sfgao::FILESYSTEM) || !(data->attributes & sfgao::FOLDER))
        return;
    if (WatchFolder(data, item))
        return;
    const QByteArray path = m_engine.fsPathOf(data);
    if (path.isEmpty())
        return;
    // Counts the items per path. The watch is set when the count goes from 0 to 1, and a second
    // item only raises it to 2. Before the watcher exists the path is still recorded, and
    // StartWatching then adds it.
    int &users = m_watchedPaths[path];
    if (users++ == 0 && m_watcher)
        m_watcher->watch(QFile::decodeName(path));
}
