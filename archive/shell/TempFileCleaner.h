#pragma once
// Removes the files that Open extracted for a program, and their folder,
// once no process of the user holds the file open (/proc/<pid>/fd): a
// worker makes a pass every two seconds and tries a file from its tenth
// pass on. The record list is guarded by the cleaner's lock; files are
// deleted and waited for outside it. One per process.

#include <QString>

#include <memory>
#include <thread>

class CTempFileCleaner
{
public:
    static CTempFileCleaner &instance();
    CTempFileCleaner();
    ~CTempFileCleaner();

    // Starts the worker when none runs.
    bool Add(const QString &path);
    // Asks the worker to finish and waits for it at most the stop wait
    // (2000 ms). A worker that is not done by then is left to end on its
    // own: it holds only the records it shares with the cleaner, which
    // forgets them.
    void Stop();
    int pending() const;
    // Tests: the time between passes (negative: no worker, the test calls
    // Pass), the first pass that tries a file and the stop wait.
    void setTiming(int passMs, int firstTry, int stopWaitMs = 2000);
    // One pass over the records; true when records remain.
    bool Pass();

    // Whether a process of the user has the file open.
    static bool isHeldOpen(const QString &path);

private:
    // The records, the timing and the worker's state, co-owned by the
    // worker.
    struct State;
    static bool pass(State &state);
    static void run(const std::shared_ptr<State> &state);

    std::shared_ptr<State> m_state;
    std::thread m_worker;
};
