#pragma once
// The directory reader behind the "Archive" property page: a worker thread
// reads the archive's directory by its type, takes its comment and whether
// it may be changed, then counts folders, files and their total size. Each
// step reaches the page on the UI thread as a sent call (the worker waits
// until the page handled it): 1 when the directory was read, 0 when the
// counts changed (every ten entries and once at the end).
//
// Threads: the worker writes the fields below; the UI thread reads them only
// inside the notify call (or, for the comment fields, after the call with
// 1). Stop() (UI thread) sets the stop request, lets a worker that waits for
// its call go without it, and joins the worker, which ends after the entry
// in hand; no notify call runs after Stop(). It needs no event pumping, so a
// page may stop its reader while its widgets are being torn down. The
// destructor stops it too.

#include "platform/core/Types.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class CArchivePropertiesReader
{
public:
    using Notify = std::function<void(int what)>;

    CArchivePropertiesReader(const QString &archivePath, Notify notify);
    ~CArchivePropertiesReader();
    CArchivePropertiesReader(const CArchivePropertiesReader &) = delete;
    CArchivePropertiesReader &operator=(const CArchivePropertiesReader &) = delete;

    void Start();
    void Stop();
    bool running() const { return m_running.load(); }

    // Written by the worker (see the thread rule above).
    QString m_strComment;
    QString m_strSavedComment;
    bool m_bReadOnly = true;
    bool m_bReadFailed = false;
    int m_nFolders = 0;
    int m_nFiles = 0;
    pf::u64 m_nTotal = 0;
    // Entries taken before the stop request was seen (for tests).
    int m_nWalked = 0;

private:
    void run();
    void read();
    void failed(const QString &detail);
    void send(int what);

    struct Handover;
    QString m_path;
    std::shared_ptr<Handover> m_handover; // shared with the calls still queued
    std::thread m_thread;
    std::atomic<bool> m_running { false };
    std::atomic<bool> m_stop { false };
    bool m_bSentRead = false; // worker only
};
