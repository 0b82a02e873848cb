/*
 * Answers the engine's callbacks while a job runs. The overrides called on the worker carry each
 * question over to an Ask handler on the UI thread, which fills a question object, shows it
 * through the operation's sink and turns the dialog's end code into the number the engine expects.
 * Two modes, one for overwriting and one for passwords, remember choices that cover later members,
 * so those are answered without a dialog. The continue value returned from the progress calls
 * tells the engine whether to go on, and a cancelled replace question sets it to 0.
 */
#include "archive/shell/ArchiveMonitor.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveOperation.h"
#include "archive/shell/IArchiveProgressSink.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/core/UiThread.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {
constexpr int kYes = 1202;
constexpr int kYesToAll = 1203;
constexpr int kNoToAll = 1204;
constexpr int kNo = 1205;

// An invalid stored time gives a null QDateTime, so it cannot be taken for a real date in 1970.
QDateTime timeOf(const ALStorage &s)
{
    if (!s.m_timeDate.Valid())
        return {};
    return QDateTime::fromSecsSinceEpoch(s.m_timeDate.ToUtcSeconds());
}

QString nameOf(const ALStorage *s)
{
    return s ? QString::fromUtf8(s->m_name.GetSafeName()) : QString();
}
} // namespace

CArchiveMonitor::CArchiveMonitor(CArchiveOperation *operation)
    : ALMonitor(AL_MONITOR_WHOLE_JOB)
    , m_operation(operation)
{
    // Overwrite mode 0 asks, 1 stands for no to all and 2 for yes to all.
    m_overwriteMode = 0;
    // Password mode 4 asks for each member, 0 hands out m_password on a first try, and 2 and 3
    // refuse without asking.
    m_passwordMode = 4;
}

void CArchiveMonitor::DirectoryExist(ALName *) { }

int CArchiveMonitor::OverwriteExistingFile(ALStorage *target, int readOnly)
{
    int answer = 0;
    // The lambda writes into this stack frame by reference, which works because sendToUi returns
    // after the handler has run.
    pf::sendToUi([&] { answer = AskOverwriteFile(target, readOnly); });
    return answer;
}

int CArchiveMonitor::ReplaceExistingFile(ALEntry *existing, ALEntry *replacement)
{
    int answer = 0;
    pf::sendToUi([&] { answer = AskReplaceEntry(existing, replacement); });
    return answer;
}

int CArchiveMonitor::Progress(long position, ALStorage &storage)
{
    ALMonitor::Progress(position, storage);
    if (m_operation) {
        // One hand-over per visible change, or five times a second: a call
        // per 4 KB buffer would cost more than the copy.
        const auto now = std::chrono::steady_clock::now();
        // With a job size of 200, positions 50 and 51 both give 25 and the second is held back
        // unless 200 ms have passed; 52 gives 26 and goes through. A job size of 0 gives 0 and
        // leaves the pace to the clock. m_lastPercent starts at -1, so the first call gets
        // through.
        const int percent = m_jobSize > 0 ? int(m_jobSoFar * 100 / m_jobSize) : 0;
        if (percent != m_lastPercent || now - m_lastProgress >= std::chrono::milliseconds(200)) {
            m_lastPercent = percent;
            m_lastProgress = now;
            pf::sendToUi([&] { m_operation->OnProgress(position, storage); });
        }
    }
    return m_continue.load();
}

int CArchiveMonitor::ArchiveOperation(ALArchiveOperation code, ALArchive *archive, ALEntry *entry)
{
    if (m_operation)
        pf::sendToUi([&] { m_operation->OnArchiveOperation(code, archive, entry); });
    return m_continue.load();
}

int CArchiveMonitor::GetDecryptPassword(
    ALStorage *archive, ALStorage *entry, int firstAsk, const char **password)
{
    int answer = AL_NO_PASSWORD;
    pf::sendToUi([&] { answer = AskPassword(archive, entry, firstAsk, password); });
    return answer;
}

// Sets the password ahead of the questions. At most 80 bytes of its UTF-8 form are kept, and an
// empty text goes back to asking. The buffer is cleared first so no tail of a longer password
// stays behind a shorter one.
void CArchiveMonitor::SetPassword(const QString &text)
{
    std::memset(m_password, 0, sizeof m_password);
    m_passwordMode = 4;
    const QByteArray bytes = text.toUtf8().left(80);
    if (!bytes.isEmpty()) {
        std::memcpy(m_password, bytes.constData(), size_t(bytes.size()));
        m_passwordMode = 0;
    }
}

int CArchiveMonitor::AskPassword(ALStorage *archive, ALStorage *file, int firstTry, const char **answer)
{
    *answer = nullptr;
    // A stored password is offered on the first try alone. When the engine asks again for the same
    // member, the stored one did not fit, so mode 0 falls through to the dialog; otherwise the
    // same answer would be given again and again.
    if (firstTry) {
        if (m_passwordMode == 0) {
            *answer = m_password;
            return 0;
        }
        if (m_passwordMode == 3)
            return AL_NO_PASSWORD;
    }
    if (m_passwordMode == 2 || m_passwordMode == 3)
        return AL_NO_PASSWORD;
    IArchiveProgressSink *sink = m_operation ? m_operation->sink() : nullptr;
    if (!sink)
        return AL_NO_PASSWORD;
    ArchivePasswordQuestion q;
    q.archiveName = nameOf(archive);
    q.fileName = nameOf(file);
    q.firstTry = firstTry != 0;
    // Preselects "use for all" on a first try with no password kept yet, or when an earlier choice
    // already covers all. After a password given for one member (mode 4 with m_password filled) it
    // starts off.
    q.useForAll = (firstTry && m_password[0] == 0) || m_passwordMode != 4;
    sink->ShowNow();
    const int end = sink->AskPassword(q);
    switch (end) {
    case pf::ui::IDOK: {
        std::memset(m_password, 0, sizeof m_password);
        const QByteArray bytes = q.password.toUtf8().left(80);
        std::memcpy(m_password, bytes.constData(), size_t(bytes.size()));
        // The mode decides whether the next member asks again. The engine receives a pointer into
        // this monitor, so the bytes stay valid until another password is stored or the monitor is
        // destroyed.
        m_passwordMode = q.useForAll ? 0 : 4;
        *answer = m_password;
        return 0;
    }
    case pf::ui::IDCANCEL:
        // Mode 3 makes later questions end without a dialog. The return value differs from
        // AL_NO_PASSWORD, so the engine can tell a cancel from a missing password.
        m_passwordMode = 3;
        return -1501;
    // 1031 refuses the current member and leaves later ones to the chosen mode, whereas 1032 sets
    // mode 3 and has later ones refused unasked.
    case 1031:
        m_passwordMode = q.useForAll ? 0 : 4;
        return AL_NO_PASSWORD;
    case 1032:
        m_passwordMode = 3;
        return AL_NO_PASSWORD;
    default:
        return AL_NO_PASSWORD;
    }
}

// Picks the answer by position, since the readers expect different numbers for the same button:
// with the table 1, 3, 5, 2, 5, Yes to All returns 3 and No returns 2. The two "to all" buttons
// also set the overwrite mode, and Cancel clears m_continue. An end code not listed returns 1.
int CArchiveMonitor::replaceAnswer(int end, const int answers[5])
{
    // answers: Yes, Yes to All, No to All, No, Cancel.
    switch (end) {
    case kYes:
        return answers[0];
    case kYesToAll:
        m_overwriteMode = 2;
        return answers[1];
    case kNoToAll:
        m_overwriteMode = 1;
        return answers[2];
    case kNo:
        return answers[3];
    case pf::ui::IDCANCEL:
        m_continue = 0;
        return answers[4];
    default:
        return 1;
    }
}

int CArchiveMonitor::AskOverwriteFile(ALStorage *storage, int readOnly)
{
    // An earlier "to all" choice answers before any sink is needed or any file is looked at.
    if (m_overwriteMode != 0)
        return m_overwriteMode == 2 ? 1 : 0;
    IArchiveProgressSink *sink = m_operation ? m_operation->sink() : nullptr;
    if (!sink || !storage)
        return 0;
    ArchiveReplaceQuestion q;
    q.mode = 1;
    q.readOnly = readOnly != 0;
    q.archiveName = QString::fromUtf8(m_name.GetSafeName());
    // The disk path the entry goes to: the removed part cut, the destination
    // in front.
    QByteArray member(storage->m_name.GetSafeName());
    // The cut goes by the prefix's length, not its text, and takes at most the whole name. For
    // docs/a.txt with a removed prefix of 5 bytes and /home/u in front, the path becomes
    // /home/u/a.txt.
    member.remove(0, qMin<qsizetype>(qsizetype(storage->m_pathRemovePrefix.Length()), member.size()));
    QString dest = QString::fromUtf8(storage->m_pathAddPrefix.GetSafeName());
    if (!dest.isEmpty() && !dest.endsWith(QLatin1Char('/')))
        dest += QLatin1Char('/');
    q.diskPath = QFileInfo(dest + QString::fromUtf8(member)).absoluteFilePath();
    const QFileInfo disk(q.diskPath);
    if (disk.exists()) {
        q.hasExisting = true;
        q.existingSize = disk.size();
        q.existingTime = disk.lastModified();
    }
    // A negative size is shown as 0.
    q.newSize = storage->GetSize() < 0 ? 0 : storage->GetSize();
    q.newTime = timeOf(*storage);
    sink->ShowNow();
    static const int answers[5] = { 1, 1, 0, 0, 0 };
    return replaceAnswer(sink->AskReplace(q), answers);
}

// What happens depends on the archive type and, for type 1, on the compress action and m_confirm;
// several combinations are settled without a question. Both entries may be null or lack a storage,
// in which case their part of the question stays unfilled.
int CArchiveMonitor::AskReplaceEntry(ALEntry *existing, ALEntry *replacement)
{
    if (m_overwriteMode != 0)
        return m_overwriteMode == 2 ? 1 : 0;
    IArchiveProgressSink *sink = m_operation ? m_operation->sink() : nullptr;
    const QString archiveName = QString::fromUtf8(m_name.GetSafeName());
    const int type = GetArchiveTypeFromPath(archiveName);
    ArchiveReplaceQuestion q;
    q.mode = 2;
    q.archiveName = archiveName;
    if (existing && existing->m_storage) {
        q.hasExisting = true;
        q.existingSize = existing->m_storage->GetSize() < 0 ? 0 : existing->m_storage->GetSize();
        q.existingTime = timeOf(*existing->m_storage);
    }
    if (replacement && replacement->m_storage) {
        q.newEntryName = QString::fromUtf8(replacement->GetFullPath().GetSafeName());
        q.newSize = replacement->m_storage->GetSize() < 0 ? 0 : replacement->m_storage->GetSize();
        q.newTime = timeOf(*replacement->m_storage);
    }
    auto ask = [&](const int answers[5]) {
        // Without a sink nobody can be asked, and the answer is 0.
        if (!sink)
            return 0;
        sink->ShowNow();
        return replaceAnswer(sink->AskReplace(q), answers);
    };
    static const int zipAnswers[5] = { 1, 1, 0, 0, 0 };
    switch (type) {
    case 0:
        return 1;
    case 1:
        switch (m_action) {
        // Action 2 keeps existing entries; setting the mode lets later calls return at the top.
        case 2:
            m_overwriteMode = 1;
            return 0;
        case 1:
        case 4:
            // With confirmation off, the first conflict turns on "yes to all" for the rest of the
            // job.
            if (m_confirm == 0) {
                m_overwriteMode = 2;
                return 1;
            }
            return ask(zipAnswers);
        case 3:
        case 5: {
            // True when both times are known to be comparable and the existing entry's is the
            // earlier one. If either storage is missing it is false, and the answer is 0 without a
            // question.
            const bool newer = existing && replacement && existing->m_storage && replacement->m_storage
                && existing->m_storage->m_timeDate.Compare(replacement->m_storage->m_timeDate) == -1;
            if (newer && m_confirm == 1)
                return ask(zipAnswers);
            return newer ? 1 : 0;
        }
        default:
            return 1;
        }
    case 4: {
        q.mode = 1;
        static const int rar[5] = { 1, 3, 5, 2, 5 };
        return ask(rar);
    }
    case 64:
    case 128:
    case 256:
        return ask(zipAnswers);
    default: {
        // The ARJ, TAR and LZH readers ask this when an extracted file exists:
        // the question is about that file on disk, not about an archive entry.
        q.mode = 1;
        if (replacement && replacement->m_storage) {
            q.diskPath = QFileInfo(QString::fromUtf8(replacement->m_storage->m_name.GetSafeName()))
                             .absoluteFilePath();
            const QFileInfo disk(q.diskPath);
            // A file that does not exist also reports as not writable, hence the exists test.
            q.readOnly = disk.exists() && !disk.isWritable();
        }
        static const int others[5] = { 1, 2, 3, 4, 5 };
        return ask(others);
    }
    }
}
