#pragma once
// The common frame of the archive operations behind the progress dialogs:
// a request filled by one setup method, a routine run once on the UI
// thread, every engine call on a job worker (RunArchiveJob waits pumping),
// the monitor that brings the worker's calls and questions back, the
// sink (the dialog) that shows them, and the write lock held from the
// start of a change to its end. The routine answers IDOK or IDCANCEL.
// UI thread only.

#include "archive/shell/ArchiveMonitor.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class ALArchive;
class ALEntry;
class ALStorage;
class ArchiveWriteLock;
class IArchiveProgressSink;
class IArchiveUi;
class QObject;
class QWidget;

class CArchiveOperation
{
public:
    enum class Kind { Compress, Extract, Delete };

    // `ui`: the user interface the operation's boxes and dialog go through.
    CArchiveOperation(IArchiveUi &ui, Kind kind);
    virtual ~CArchiveOperation();
    CArchiveOperation(const CArchiveOperation &) = delete;
    CArchiveOperation &operator=(const CArchiveOperation &) = delete;

    Kind kind() const { return m_kind; }
    IArchiveUi &ui() const { return m_ui; }
    void SetOwner(QWidget *owner) { m_owner = owner; }
    QWidget *owner() const { return m_owner; }
    void SetSink(IArchiveProgressSink *sink) { m_sink = sink; }
    IArchiveProgressSink *sink() const { return m_sink; }
    CArchiveMonitor *monitor() const { return m_monitor.get(); }

    // Runs the routine once (a second call answers IDCANCEL).
    int Run();
    // Cancel: the engine stops at its next monitor call; a cancel before
    // the monitor exists stops the operation before its first job.
    void Cancel();
    bool cancelRequested() const { return m_cancel.load(); }
    bool running() const { return m_running; }
    // The exports' dialogs leave their owner usable.
    void SetModeless(bool on) { m_modeless = on; }
    bool modeless() const { return m_modeless; }

    // The dialog's initialisation: title and first lines.
    virtual void Prepare() = 0;
    // Reactions to the monitor, on the UI thread; they never pump.
    virtual void OnArchiveOperation(int code, ALArchive *archive, ALEntry *entry);
    virtual void OnProgress(long position, ALStorage &storage);

protected:
    virtual int Routine() = 0;

    // One engine call on the worker; -1100 when canceled before it ran.
    int Job(const std::function<int()> &call);
    CArchiveMonitor *MakeMonitor(const QString &name);
    // A box owned by the dialog (or the owner), the show timer stopped.
    // The box over the progress dialog (or the owner); textId names the
    // message (0: a text of the engine).
    int Box(int textId, const QString &text, const QString &title, unsigned style);
    int ErrorBox(int textId, const QString &text);
    void Line(int id, const QString &text);
    void Bar(int id, int percent);
    void WholeJobBar();
    // The current-file bar from the monitor's object size and start.
    void FileBar(long position, bool offset);
    void KillShowTimer();
    void StartShowTimer();
    // Takes the archive's write lock; false (and the box) when it is busy
    // or the file cannot be opened for writing.
    bool CheckArchiveOpen(const QString &path);
    // Asks about a read-only archive; false when the user declined. The
    // attributes come back with RestoreAttributes.
    bool CheckArchiveReadOnly(const QString &path);
    void RestoreAttributes();
    void ReleaseLock();

    std::unique_ptr<CArchiveMonitor> m_monitor;

private:
    IArchiveUi &m_ui;
    Kind m_kind;
    QWidget *m_owner = nullptr; // boxes go to the sink's dialog when there is one
    IArchiveProgressSink *m_sink = nullptr;
    std::atomic<bool> m_cancel { false };
    bool m_started = false;
    bool m_running = false;
    bool m_modeless = false;
    std::unique_ptr<ArchiveWriteLock> m_lock;
    QString m_readOnlyPath;
};

// Runs an operation in its progress dialog (the widget half's) and answers
// the routine's IDOK or IDCANCEL; without widgets it runs with no dialog,
// every question answered No.
int RunArchiveOperation(QWidget *owner, CArchiveOperation &operation);
// The modeless form of the exports: the operation starts from the event
// loop and is deleted when it ended; false when it cannot be started.
bool StartArchiveOperation(QObject *owner, std::unique_ptr<CArchiveOperation> operation);
