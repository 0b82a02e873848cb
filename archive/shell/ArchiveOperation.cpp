/*
 * Carries one archive operation from start to end and gives its Routine the tools for it.
 * CheckArchiveOpen takes the archive's lock, CheckArchiveReadOnly may lift write protection,
 * MakeMonitor supplies the engine's callbacks and Job runs the engine on a worker. Run calls
 * Routine once and afterwards undoes the first two. Progress and messages go through a sink that
 * may be absent.
 */
#include "archive/shell/ArchiveOperation.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveJob.h"
#include "archive/shell/ArchiveUiHooks.h"
#include "archive/shell/IArchiveProgressSink.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/core/SystemError.h"
#include "platform/core/UiThread.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using pf::loadString;

CArchiveOperation::CArchiveOperation(Kind kind)
    : m_kind(kind)
{
}

CArchiveOperation::~CArchiveOperation() = default;

int CArchiveOperation::Run()
{
    // An object runs once; a second call, also one made while the first still pumps events,
    // returns IDCANCEL.
    if (m_started)
        return pf::ui::IDCANCEL;
    m_started = true;
    m_running = true;
    const int rc = Routine();
    // Permissions go back while the lock is still held, so no other operation on this archive
    // starts in between.
    RestoreAttributes();
    ReleaseLock();
    m_running = false;
    return rc;
}

void CArchiveOperation::Cancel()
{
    // The flag covers the time without a monitor: Job then refuses to start, and MakeMonitor
    // passes the cancel on. SetContinue stops an engine call already running.
    m_cancel = true;
    if (m_monitor)
        m_monitor->SetContinue(0);
}

void CArchiveOperation::OnArchiveOperation(int, ALArchive *, ALEntry *) { }

void CArchiveOperation::OnProgress(long position, ALStorage &)
{
    FileBar(position, true);
}

int CArchiveOperation::Job(const std::function<int()> &call)
{
    if (m_cancel)
        return -1100;
    return RunArchiveJob(call);
}

// Replaces the previous monitor, so pointers to that one end here, and so do its "to all" choices
// and password. The operation keeps ownership.
CArchiveMonitor *CArchiveOperation::MakeMonitor(const QString &name)
{
    m_monitor = std::make_unique<CArchiveMonitor>(this);
    m_monitor->m_name = name.toUtf8().constData();
    if (m_cancel)
        m_monitor->SetContinue(0);
    return m_monitor.get();
}

int CArchiveOperation::Box(int textId, const QString &text, const QString &title, unsigned style)
{
    // The timer is not started again here; a caller that carries on does so itself, as
    // CheckArchiveReadOnly does.
    KillShowTimer();
    QWidget *owner = m_sink && m_sink->GetDialog() ? m_sink->GetDialog() : m_owner;
    return archivePrompts().messageBox(
        { .text = text, .textId = textId, .caption = title, .captionId = 0, .style = style, .owner = owner });
}

int CArchiveOperation::ErrorBox(int textId, const QString &text)
{
    return Box(textId, text, loadString(IDS_TITLE_ERROR), pf::ui::MB_OK | pf::ui::MB_ICONERROR);
}

void CArchiveOperation::Line(int id, const QString &text)
{
    if (m_sink)
        m_sink->SetLine(id, text);
}

void CArchiveOperation::Bar(int id, int percent)
{
    if (m_sink)
        m_sink->SetBar(id, qBound(0, percent, 100));
}

void CArchiveOperation::WholeJobBar()
{
    if (!m_monitor)
        return;
    const long size = m_monitor->m_jobSize;
    // A job without size counts as complete, whereas FileBar shows 0 for an object without size.
    Bar(1012, size > 0 ? int(qint64(m_monitor->m_jobSoFar) * 100 / size) : 100);
}

void CArchiveOperation::FileBar(long position, bool offset)
{
    if (!m_monitor)
        return;
    const long size = m_monitor->m_objectSize;
    if (size <= 0) {
        Bar(1011, 0);
        return;
    }
    // With offset, position counts from the start of the archive: 1500 with a start of 1000 and a
    // size of 2000 gives 25.
    const long start = offset ? m_monitor->m_objectStart : 0;
    Bar(1011, int(qint64(position - start) * 100 / size));
}

void CArchiveOperation::KillShowTimer()
{
    if (m_sink)
        m_sink->KillShowTimer();
}

void CArchiveOperation::StartShowTimer()
{
    if (m_sink)
        m_sink->StartShowTimer();
}

bool CArchiveOperation::CheckArchiveOpen(const QString &path)
{
    // A read-only archive is left to the read-only question that follows;
    // any other file that cannot be opened for writing is refused here, and
    // so is an archive another operation is changing (its lock is taken).
    const QFileInfo info(path);
    QString reason;
    if (info.exists() && info.isWritable()) {
        // Opened without O_CREAT or O_TRUNC and closed at once, so the attempt leaves the contents
        // as they are. A missing file skips this and goes on to the lock.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            reason = pf::systemErrorText(errno == ENOENT ? 2 : errno == EACCES ? 5 : 32);
        else
            ::close(fd);
    }
    if (reason.isEmpty()) {
        // Kept in the member, so the lock outlasts this call and is held until Run releases it.
        m_lock = std::make_unique<ArchiveWriteLock>(path);
        if (m_lock->isHeld())
            return true;
        m_lock.reset();
        reason = loadString(IDS_ARCHIVE_BUSY) + QLatin1Char('\n');
    }
    ErrorBox(IDS_CANNOT_OPEN_ARCHIVE, loadString(IDS_CANNOT_OPEN_ARCHIVE, { path, reason }));
    return false;
}

bool CArchiveOperation::CheckArchiveReadOnly(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isWritable())
        return true;
    KillShowTimer();
    const int answer
        = Box(IDS_ARCHIVE_READ_ONLY_CONTINUE, loadString(IDS_ARCHIVE_READ_ONLY_CONTINUE, { path }),
            loadString(IDS_TITLE_WARNING), pf::ui::MB_OKCANCEL | pf::ui::MB_ICONWARNING);
    if (answer != pf::ui::IDOK)
        return false;
    StartShowTimer();
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    // Remembered once the user has agreed, so RestoreAttributes takes the owner's write bit from
    // this file and does nothing in other runs.
    m_readOnlyPath = path;
    return true;
}

void CArchiveOperation::RestoreAttributes()
{
    if (m_readOnlyPath.isEmpty())
        return;
    QFile::setPermissions(m_readOnlyPath, QFile::permissions(m_readOnlyPath) & ~QFile::WriteOwner);
    m_readOnlyPath.clear();
}

void CArchiveOperation::ReleaseLock()
{
    m_lock.reset();
}

int RunArchiveOperation(QWidget *owner, CArchiveOperation &operation)
{
    operation.SetOwner(owner);
    if (archiveUiHooks().runOperation)
        return archiveUiHooks().runOperation(owner, operation);
    return operation.Run();
}

bool StartArchiveOperation(QObject *owner, std::unique_ptr<CArchiveOperation> operation)
{
    if (!operation)
        return false;
    // One of two places deletes the operation: the posted call after it has run, or this function
    // when posting failed. True means posted, not succeeded.
    CArchiveOperation *op = operation.release();
    // The owner may be gone when the operation starts.
    QPointer<QObject> guard(owner);
    const bool posted = pf::postToUi([guard, op] {
        // If the owner is gone, the operation still runs, with no parent widget.
        QWidget *w = guard && archiveUiHooks().widgetOf ? archiveUiHooks().widgetOf(guard.data()) : nullptr;
        RunArchiveOperation(w, *op);
        delete op;
    });
    if (!posted)
        delete op;
    return posted;
}
