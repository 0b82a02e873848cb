#pragma once
// The open desktop's autosave, owned by the session: the mode (0 off, 1 at
// idle after a change, 2 every few minutes), the minutes between timed saves
// and the timer that runs them. An autosave "minute" lasts the session's
// minute length (tests shorten it). The timer's call goes to the session,
// which saves unless a load or save runs.
//
// Threading: the user-interface thread only.

#include <QTimer>

#include <functional>

class CSessionAutosave
{
public:
    CSessionAutosave(int minuteMs, std::function<void()> timedSave);

    int mode() const { return m_mode; }
    int minutes() const { return m_minutes; }
    // Takes the values; the timer is left as it is (start() follows them).
    void set(int mode, int minutes);
    // (Re)starts the timer when the mode is timed.
    void start();
    void stop() { m_timer.stop(); }
    bool isTimerActive() const { return m_timer.isActive(); }
    int intervalMs() const { return m_minutes * m_minuteMs; }

private:
    int m_minuteMs;
    int m_mode = 0;
    int m_minutes = 10;
    QTimer m_timer;
};
