#pragma once
// What the engine shares with its worker threads: the busy flag, the
// folder queue, the wake-up event and the cancel token, under one lock. A
// worker holds this by shared pointer, so a worker that outlives the engine
// (stuck on a dead mount) touches only this.

#include "desktop/browser/ShellBrowserEngine.h"
#include "platform/core/CancelToken.h"
#include "platform/core/Event.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct CEngineWatch::Shared
{
    std::mutex lock;
    bool busy = false;
    // Workers alive: changed under the lock, read by a waiting StopWatching
    // from inside the event dispatch, so an atomic as well.
    std::atomic<int> running { 0 };
    std::deque<pf::shell::IdList> folderQueue;
    std::condition_variable idle; // busy cleared, or cancelled
    pf::Event update { pf::Event::Reset::Auto };
    pf::CancelToken token;
    std::function<void()> entryHook;

    bool workerRunning()
    {
        std::lock_guard l(lock);
        return running > 0;
    }
    bool isBusy()
    {
        std::lock_guard l(lock);
        return busy;
    }
};

// What reading a folder needs of the engine's settings, copied so that a
// worker reads no engine field.
struct FolderReadConfig
{
    QStringList extensions; // the archive extension list
    bool archivesShown = false;
    bool archiveClassUsable = false;
    bool showHidden = false;
    bool listsFiles = false;
    bool fileSystem = false; // archives are searched in the folder's path
    QByteArray path;
};

// The archive kind of a name's extension (3: none); with `listOnly` only
// the list's extensions count.
int archiveKindOf(const QString &path, const QStringList &extensions, bool listOnly);
bool isArchiveFileWith(const QString &path, const FolderReadConfig &config, bool checkClass);
// False only for a name that no archive kind could take (a quick look at
// the bytes before the whole test above).
bool mayNameArchive(QByteArrayView name);

struct CEngineWatch::Snapshot
{
    struct Entry
    {
        pf::shell::IdList relative;
        pf::u32 attributes = 0;
        pf::u64 device = 0;
        pf::u64 inode = 0;
        bool archive = false; // found by the archive search
    };
    std::vector<Entry> entries;
};

// Lists a folder as the refreshes compare it: folders (and files in a
// branch that lists files, hidden items when shown), then the archive files
// found in the folder's path. Any thread; the folder is the caller's.
// False when the folder cannot be listed or the token was cancelled.
bool readFolder(pf::shell::IShellFolder *folder, const FolderReadConfig &config, CEngineWatch::Snapshot *out,
    const pf::CancelToken *token, const std::function<void()> *entryHook);

// The worker side of the engine: every function here runs on a worker and
// reaches the engine only inside sendToUi calls that check the token first.
struct EngineWorker
{
    static void folderQueueLoop(std::shared_ptr<CEngineWatch::Shared> shared, CShellBrowserEngine *engine);
    static void oneShot(std::shared_ptr<CEngineWatch::Shared> shared, CShellBrowserEngine *engine,
        std::vector<HTREEITEM> items);
    static void refreshBranch(const std::shared_ptr<CEngineWatch::Shared> &shared,
        CShellBrowserEngine *engine, HTREEITEM item, const pf::shell::IdList &absolute, bool deep);
};
