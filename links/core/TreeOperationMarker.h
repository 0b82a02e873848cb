#pragma once
// The mark of a running tree operation across processes (the named event
// "VrLink::ProgressDlgCreated"): an flock on a file in the user's runtime
// folder, taken without waiting, so two operations never both think they are
// first, and released by the system when a process ends.
//
// Errors: begin() answers false when another operation holds the mark or
// the file cannot be made (logged).

#include "platform/fs/FileLock.h"

class TreeOperationMarker
{
public:
    // True when this object now holds the mark.
    bool begin();
    void end();
    bool isHeld() const { return m_lock.isLocked(); }

    // Whether any process holds the mark.
    static bool isRunning();
    static QString markerPath();

private:
    pf::fs::FileLock m_lock;
};
