/*
 * Starts a repeating timer for mode 2 alone; start() stops it first, so in the other modes it
 * stays off.
 */
#include "desktop/app/SessionAutosave.h"

CSessionAutosave::CSessionAutosave(int minuteMs, std::function<void()> timedSave)
    : m_minuteMs(minuteMs)
{
    QObject::connect(&m_timer, &QTimer::timeout, std::move(timedSave));
}

void CSessionAutosave::set(int mode, int minutes)
{
    m_mode = mode;
    m_minutes = minutes;
}

void CSessionAutosave::start()
{
    m_timer.stop();
    if (m_mode == 2)
        m_timer.start(intervalMs());
}
