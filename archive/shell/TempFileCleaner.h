#pragma once
// Removes the files that Open extracted for a program, and their folder,
// once no process of the user holds the file open (/proc/<pid>/fd): a
// worker makes a pass every two seconds and tries a file from its tenth
// pass on. The record list is guarded by the cleaner's lock; files are
// deleted and waited for outside it. One per process.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CTempFileCleaner
{
public:
    static CTempFileCleaner &instance();
    CTempFileCleaner();
    ~CTempFileCleaner();

    // Starts the worker when none runs.
    bool Add(const QString &path);
    // Asks the worker to finish and waits at most 2000 ms.
    void Stop();
    int pending() const;
    // Tests: the time between passes (negative: no worker, the test calls
    // Pass) and the first pass that tries a file.
    void setTiming(int passMs, int firstTry);
    // One pass over the records; true when records remain.
    bool Pass();

    // Whether a process of the user has the file open.
    static bool isHeldOpen(const QString &path);

private:
    struct Record
    {
        QString path;
        int tries = 0;
    };
    void run();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Record> m_records;
    std::thread m_worker;
    bool m_running = false;
    std::atomic<bool> m_stop { false };
    int m_passMs = 2000;
    int m_firstTry = 10;
};
