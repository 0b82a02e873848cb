/*
 * Deletes items from a ZIP archive as a job with progress. One of the two setup methods first
 * turns the caller's selection into a separate request list. Routine() then reads the archive's
 * directory afresh, marks the entries that match the request and deletes those. While the engine
 * works, OnArchiveOperation() turns its codes into dialog lines and bar updates.
 */
#include "archive/shell/DeleteOperation.h"

#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/shell/ArchiveOperationHelpers_p.h"
#include "archive/shell/ArchiveTransfer.h"
#include "archive/shell/IArchiveProgressSink.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QFile>
#include <QFileInfo>

using pf::loadString;

CDeleteOperation::CDeleteOperation()
    : CArchiveOperation(Kind::Delete)
{
}

CDeleteOperation::~CDeleteOperation() = default;

int CDeleteOperation::SetupDeleteByPaths(const QString &archivePath, const QList<QByteArray> &items)
{
    if (archivePath.isEmpty() || items.isEmpty())
        return 0;
    auto request = std::make_unique<ALEntryList>();
    const int n = BuildArchiveEntryList(archivePath, items, *request, nullptr);
    if (n <= 0)
        return 0;
    // Members are set only once the list is built, so a refused call leaves an earlier setup as it
    // was.
    m_archivePath = archivePath;
    m_request = std::move(request);
    m_count = n;
    m_nameOnly = 1;
    return 1;
}

int CDeleteOperation::SetupDeleteByEntries(const QString &archivePath, ALEntryList &list, int nameOnly)
{
    if (archivePath.isEmpty() || list.GetMarkedCount() < 1)
        return 0;
    auto request = std::make_unique<ALEntryList>();
    int n = 0;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        // Marked entries without a storage are skipped, so n can be lower than GetMarkedCount().
        // If it ends at 0, Routine() returns IDCANCEL before opening the archive.
        if (!e->GetMark() || !e->m_storage)
            continue;
        const char *name = e->m_storage->m_name.GetSafeName();
        // A trailing slash is what tells a folder from a file: "docs/" becomes an ALDir, "docs" an
        // ALFile.
        const bool folder = QByteArray(name).endsWith('/');
        ALStorage *s = folder ? static_cast<ALStorage *>(new ALDir(name, 0, AL_IGNORE_CASE))
                              : new ALFile(name, 4096, AL_IGNORE_CASE);
        // Attributes, size and time are carried over only when the later match is to use more than
        // the name.
        if (nameOnly == 0) {
            s->m_attributes = e->m_storage->m_attributes;
            s->SetSize(e->m_storage->GetSize());
            s->m_timeDate = e->m_storage->m_timeDate;
        }
        new ALEntry(*request, s, nullptr, nullptr);
        ++n;
    }
    m_archivePath = archivePath;
    m_request = std::move(request);
    m_count = n;
    m_nameOnly = nameOnly;
    return 1;
}

void CDeleteOperation::Prepare()
{
    Line(1033, loadString(IDS_LINE_ARCHIVE, { m_archivePath }));
}

void CDeleteOperation::OnArchiveOperation(int code, ALArchive *, ALEntry *entry)
{
    switch (code) {
    case AL_OP_COPY_BEGIN:
        if (entry && entry->m_storage && !QByteArray(entry->m_storage->m_name.GetSafeName()).endsWith('/')) {
            Line(1041,
                loadString(IDS_LINE_FILE, { QString::fromUtf8(entry->m_storage->m_name.GetSafeName()) }));
            // The number shown is that of the files begun before this one, as the count goes up
            // afterwards. Folders are not counted.
            Line(1013, loadString(IDS_FILES_PROCESSED, { QString::number(m_processed) }));
            ++m_processed;
        }
        break;
    case AL_OP_EXTRACT_END:
    case AL_OP_COPY_END:
        WholeJobBar();
        break;
    case AL_OP_DIR_READ_BEGIN:
        Line(1041, loadString(IDS_READING_ARCHIVE_DIR));
        break;
    case AL_OP_DIR_READ_END:
        Line(1041, QString());
        break;
    default:
        break;
    }
}

int CDeleteOperation::Routine()
{
    if (!m_request || m_count < 1 || !QFileInfo(m_archivePath).isAbsolute()
        || !QFileInfo(m_archivePath).isFile())
        return pf::ui::IDCANCEL;
    if (!CheckArchiveOpen(m_archivePath))
        return pf::ui::IDCANCEL;
    CArchiveMonitor *monitor = MakeMonitor(m_archivePath);
    const QByteArray file = QFile::encodeName(m_archivePath);
    // Filled inside the job, because the archive object that supplies the status text is gone once
    // the job's function returns.
    QString failure;
    m_result = Job([&] {
        ALPkArchive archive(file.constData());
        ALEntryList entries(monitor);
        int r = archive.ReadDirectory(entries);
        if (r < 1) {
            if (r < 0)
                failure = ArchiveOps::statusText(archive);
            // A directory read that gives 0 becomes -1101, which ends the job without an error
            // box; negative codes pass through with their text.
            return r < 0 ? r : -1101;
        }
        entries.ClearMarks();
        entries.MarkFromEntryList(*m_request, m_nameOnly);
        // No match gives 0, which is no failure: Routine() returns IDOK, but nothing is refreshed
        // or notified.
        r = entries.GetMarkedCount() > 0 ? archive.DeleteItems(entries) : 0;
        if (r < 0)
            failure = ArchiveOps::statusText(archive);
        return r;
    });
    ReleaseLock();
    if (m_result > 0) {
        ArchiveOps::refreshOpenDocument(m_archivePath);
        ArchiveOps::notifyChanged(4098, m_archivePath);
    } else if (m_result < 0 && m_result != -1100 && m_result != -1101) {
        ErrorBox(0, failure);
    }
    return m_result < 0 ? pf::ui::IDCANCEL : pf::ui::IDOK;
}
