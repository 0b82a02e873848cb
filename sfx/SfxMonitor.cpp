/*
 * Answers the engine's calls from two fields set by the dialog's side: the go-on flag, and a
 * password kept in a fixed buffer, so the pointer handed out stays good after the call.
 */
#include "sfx/SfxMonitor.h"

#include <QByteArray>

#include <cstring>

CSfxMonitor::CSfxMonitor()
    : ALMonitor(AL_MONITOR_WHOLE_JOB)
{
}

int CSfxMonitor::Progress(long, ALStorage &)
{
    return m_goOn.load();
}

int CSfxMonitor::GetDecryptPassword(ALStorage *, ALStorage *, int firstAsk, const char **password)
{
    if (!firstAsk) {
        if (password)
            *password = nullptr;
        return SFX_WRONG_PASSWORD;
    }
    if (password)
        *password = m_password;
    return 0;
}

void CSfxMonitor::SetPassword(const QString &text)
{
    // Cut at a character boundary, so the field never ends inside one.
    QByteArray bytes;
    for (const QChar c : text) {
        const QByteArray one = QString(c).toUtf8();
        if (bytes.size() + one.size() > static_cast<qsizetype>(sizeof m_password) - 1)
            break;
        bytes += one;
    }
    // Zeroing first clears the tail of a longer earlier password and leaves a terminating null,
    // since the loop kept one byte free.
    std::memset(m_password, 0, sizeof m_password);
    std::memcpy(m_password, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
