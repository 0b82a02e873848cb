#pragma once
// The monitor of every archive operation: the engine calls it on the job's
// worker; each call that needs the user or the window is handed to the UI
// thread (sendToUi) and the worker waits for the answer, so only one of the
// two threads touches the engine's objects at a time. The questions
// (replace, overwrite, password) are answered there through the
// operation's progress sink; their handlers never pump events.

#include "archive/engine/ALMonitor.h"

#include <QString>

#include <chrono>

class CArchiveOperation;

class CArchiveMonitor final : public ALMonitor
{
public:
    explicit CArchiveMonitor(CArchiveOperation *operation);

    void DirectoryExist(ALName *name) override;
    int OverwriteExistingFile(ALStorage *target, int readOnly) override;
    int ReplaceExistingFile(ALEntry *existing, ALEntry *replacement) override;
    int Progress(long position, ALStorage &storage) override;
    int ArchiveOperation(ALArchiveOperation code, ALArchive *archive, ALEntry *entry) override;
    int GetDecryptPassword(
        ALStorage *archive, ALStorage *entry, int firstAsk, const char **password) override;

    void SetPassword(const QString &text);

    // The handlers of the sent calls, on the UI thread.
    int AskPassword(ALStorage *archive, ALStorage *file, int firstTry, const char **answer);
    int AskOverwriteFile(ALStorage *storage, int readOnly);
    int AskReplaceEntry(ALEntry *existing, ALEntry *replacement);

    int m_action = 1; // the compress action, 0 to 5
    int m_confirm = 1;

private:
    int replaceAnswer(int endCode, const int answers[5]);

    CArchiveOperation *m_operation;
    std::chrono::steady_clock::time_point m_lastProgress;
    int m_lastPercent = -1;
};
