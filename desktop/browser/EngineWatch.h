#pragma once
// Change watching and the engine's workers: the change bus subscription,
// the watches of folders on remote mounts and the poll, the folder queue
// and its worker, the worker's steps on the item tree, and the dispatch
// queue any thread may fill.

#include "desktop/browser/ShellItemData.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QHash>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CShellBrowserEngine;
struct FolderReadConfig;
namespace pf::shell {
class FolderWatcher;
class DirWatch;
} // namespace pf::shell

class CEngineWatch
{
public:
    explicit CEngineWatch(CShellBrowserEngine &owner);
    ~CEngineWatch();
    CEngineWatch(const CEngineWatch &) = delete;
    CEngineWatch &operator=(const CEngineWatch &) = delete;

    void StartWatching();
    void StopWatching(bool wait);
    int QueueFolderRefresh(const pf::u8 *list);
    // A folder on a remote mount is polled; false for other folders.
    bool WatchFolder(ShellItemData *data, HTREEITEM item);
    // True when a changed folder still waits because a refresh runs.
    bool StartChangedFolderRefresh();
    void RenewFolderWatches();
    void ReleaseWatchUser(HTREEITEM item);
    bool ResetEngine();
    bool isWatching() const { return m_watching; }
    bool isBusy() const;
    void PollChanges();

    // What the engine shares with its workers (public for the worker
    // functions).
    struct Shared;
    // A folder's entries as a refresh compares them.
    struct Snapshot;

private:
    friend class CShellBrowserEngine;
    friend class CEngineRefresh;
    friend class CEngineHostBrowser;
    friend class CEngineArchives;
    friend class CEngineDispatch;
    friend class CEngineEnvironment;
    friend class CEngineItemTests;
    friend struct EngineWorker;
    FolderReadConfig readConfigFor(const ShellItemData *data) const;
    void refreshInPlace(HTREEITEM item, bool deep, std::vector<HTREEITEM> *next);
    void applyWorkerSnapshot(HTREEITEM item, Snapshot &snap, bool deep, std::vector<HTREEITEM> *next);
    void removeChildrenOf(HTREEITEM parent, const std::vector<HTREEITEM> &gone);
    void watchFolderOf(HTREEITEM item, ShellItemData *data);
    unsigned remoteWatchFilter() const;
    void startWorkerRefresh(std::vector<HTREEITEM> items);
    void drainDispatchQueue();
    void appendChange(pf::u32 event, const pf::u8 *l1, const pf::u8 *l2);
    bool isRemotePath(const QByteArray &path) const;

    CShellBrowserEngine &m_engine;
    bool m_watching = false;
    bool m_started = false;
    bool m_pollGuard = false;
    int m_idleTime = 0;
    int m_idleThreshold = 4000;
    int m_changeCountdown = 0;
    pf::u32 m_subscription = 0;
    std::unique_ptr<pf::shell::FolderWatcher> m_watcher;
    QHash<QByteArray, int> m_watchedPaths; // inotify watch users
    struct WatchedFolder
    {
        QByteArray path;
        std::unique_ptr<pf::shell::DirWatch> watch;
        bool changed = false;
        std::vector<HTREEITEM> users;
    };
    std::vector<WatchedFolder> m_remoteWatches;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<std::thread> m_folderWorker;
    std::thread m_refreshWorker; // the last one-shot refresh of changed folders
    // Dispatch queue (any thread may queue).
    std::mutex m_dispatchLock;
    std::deque<std::pair<pf::u32, pf::shell::IdList>> m_dispatchQueue;
    bool m_dispatchPosted = false;
};
