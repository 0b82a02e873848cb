#pragma once
// The monitor of the self-extractor's jobs. Progress answers a go-on flag
// that the main thread clears when the user cancels, so the running member
// stops at its next progress report. Passwords come from the monitor's
// password field, which the main dialog fills before a run; a second ask for
// the same member (the password failed its test) answers "wrong password".
// The engine calls it on the worker thread.

#include "archive/engine/ALMonitor.h"

#include <QString>

#include <atomic>

// The answer of GetDecryptPassword to a repeated ask.
constexpr int SFX_WRONG_PASSWORD = -1501;

class CSfxMonitor : public ALMonitor
{
public:
    CSfxMonitor();

    int Progress(long position, ALStorage &storage) override;
    int GetDecryptPassword(
        ALStorage *archive, ALStorage *entry, int firstAsk, const char **password) override;

    // Stores text as UTF-8 in the password field, cut to what it holds.
    void SetPassword(const QString &text);

    std::atomic<int> m_goOn { 1 };
};
