/*
 * Extracts an archive's marked entries to a folder in one job and, for a move, runs a delete
 * operation on what was written. SetupExtract stores the request, Prepare fills the first lines of
 * the dialog, and Routine does the work. While the job runs, the engine's callbacks update lines
 * and bars and collect the written names in m_extracted. That list, and not the request, decides
 * what a move deletes.
 */
#include "archive/shell/ExtractOperation.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveOperationHelpers_p.h"
#include "archive/shell/ArchiveUiHooks.h"
#include "archive/shell/DeleteOperation.h"
#include "archive/shell/IArchiveProgressSink.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using pf::loadString;

CExtractOperation::CExtractOperation()
    : CArchiveOperation(Kind::Extract)
{
}

CExtractOperation::~CExtractOperation() = default;

// A null item list means everything, while an empty one is refused, so an empty selection can't
// turn into a full extraction. The folders value is taken only together with items.
int CExtractOperation::SetupExtract(const QString &archivePath, const QList<QByteArray> *items,
    const QString &password, int folders, const QByteArray &innerFolder, const QString &destination,
    bool move)
{
    if (archivePath.isEmpty() || (items && items->isEmpty()))
        return 0;
    m_archivePath = archivePath;
    m_all = items == nullptr;
    if (items) {
        m_items = *items;
        m_folders = folders;
    }
    m_password = password;
    m_innerFolder = innerFolder;
    m_destination = destination;
    m_move = move;
    return 1;
}

void CExtractOperation::Prepare()
{
    if (!sink())
        return;
    sink()->SetTitle(loadString(IDS_PROGRESS_EXTRACTING));
    Line(1014, loadString(IDS_PROGRESS_WAIT));
    Line(1010, loadString(IDS_PROGRESS_READING_DIR));
}

void CExtractOperation::OnArchiveOperation(int code, ALArchive *, ALEntry *entry)
{
    if (code == AL_OP_EXTRACT_BEGIN && entry && entry->m_storage) {
        // Remembered so that an end counts only for the entry whose begin was seen.
        m_current = entry;
        QString name = QString::fromUtf8(entry->m_storage->m_name.GetSafeName());
        if (!name.endsWith(QLatin1Char('/'))) {
            // For "docs/a.txt" the cut is 4: the file line shows "a.txt" and the target line the
            // destination plus "docs/". Without a slash the cut is -1, so mid(0) gives the whole
            // name and no folder is added.
            const qsizetype cut = name.lastIndexOf(QLatin1Char('/'));
            Line(1010, loadString(IDS_LINE_FILE, { name.mid(cut + 1) }));
            Line(1015,
                loadString(IDS_LINE_TO, { m_destinationInUse, cut < 0 ? QString() : name.left(cut + 1) }));
            Line(1013, loadString(IDS_FILES_PROCESSED, { QString::number(m_processed) }));
        }
        // Counted after the line is shown, so the first file reads 0. Folder entries count too,
        // though they change no line.
        ++m_processed;
    } else if (code == AL_OP_EXTRACT_END) {
        // Only what reached its end without an error counts as written.
        if (entry && entry == m_current && entry->m_storage && entry->m_storage->m_status >= 0)
            m_extracted.push_back(QByteArray(entry->m_storage->m_name.GetSafeName()));
        m_current = nullptr;
        WholeJobBar();
    }
}

// The whole-job bar normally moves at the end of an entry; for .rar and .arj it has to move here.
void CExtractOperation::OnProgress(long position, ALStorage &storage)
{
    FileBar(position, true);
    // These readers report no end of a member.
    if (m_wholeJobOnProgress)
        WholeJobBar();
    (void)storage;
}

// Returns IDCANCEL only when the job could not start: a bad destination or no archive object. Once
// the job has run it returns IDOK even if extraction failed, so callers must read jobResult() for
// the outcome.
int CExtractOperation::Routine()
{
    CArchiveMonitor *monitor = MakeMonitor(m_archivePath);
    if (!m_password.isEmpty())
        monitor->SetPassword(m_password);
    QString dest = m_destination;
    if (!dest.isEmpty()) {
        dest = QFileInfo(dest).absoluteFilePath();
        // The limit applies to the absolute path before the closing slash is added, so a short
        // relative path can still be refused.
        if (dest.size() > 259) {
            ErrorBox(IDS_PATH_TOO_LONG, loadString(IDS_PATH_TOO_LONG));
            return pf::ui::IDCANCEL;
        }
        if (!QFileInfo(dest).isDir() && !QDir().mkpath(dest)) {
            ErrorBox(IDS_DEST_DIR_ERROR, loadString(IDS_DEST_DIR_ERROR));
            return pf::ui::IDCANCEL;
        }
    } else {
        dest = QDir::currentPath();
    }
    // Entry names are joined directly to this prefix, so it must end with a slash; the root "/"
    // already does and is not doubled.
    m_destinationInUse = dest.endsWith(QLatin1Char('/')) ? dest : dest + QLatin1Char('/');
    Line(1014, loadString(IDS_LINE_FROM, { m_archivePath, QString() }));
    const int type = GetArchiveTypeFromPath(m_archivePath);
    std::unique_ptr<ALArchive> archive = CArchiveDocument::CreateArchiveObject(type, m_archivePath);
    if (!archive) {
        m_monitor.reset();
        return pf::ui::IDCANCEL;
    }
    m_wholeJobOnProgress = m_archivePath.endsWith(QLatin1String(".rar"), Qt::CaseInsensitive)
        || m_archivePath.endsWith(QLatin1String(".arj"), Qt::CaseInsensitive);
    const QByteArray destBytes = QFile::encodeName(m_destinationInUse);
    QByteArray inner = m_innerFolder;
    // Any number of closing slashes is reduced to one. The slash keeps the match to whole folder
    // names: "docs/" matches "docs/a.txt" but not "docs2/a.txt".
    while (inner.endsWith('/'))
        inner.chop(1);
    if (!inner.isEmpty())
        inner += '/';
    const QByteArray names = ArchiveOps::doubleZero(m_items);
    ALEntryList list(monitor);
    int status = 0;
    m_result = Job([&] {
        int r = archive->ReadDirectory(list);
        // A result of 0 or below from reading ends the job before anything is written.
        if (r < 1)
            return r;
        // When everything is extracted, the marks stay as reading the directory left them.
        if (!m_all) {
            list.ClearMarks();
            list.MarkFromList(names.constData(), m_folders);
        }
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
            if (!e->GetMark() || !e->m_storage)
                continue;
            // The inner folder comes off only the names below it.
            if (!inner.isEmpty() && QByteArray(e->m_storage->m_name.GetSafeName()).startsWith(inner))
                e->m_storage->m_pathRemovePrefix = inner.constData();
            e->m_storage->m_pathAddPrefix = destBytes.constData();
        }
        r = archive->Extract(list);
        // Taken inside the job, next to the result, because the error test below looks at both.
        status = archive->m_status.GetStatusCode();
        return r;
    });
    if (m_result > 0)
        pf::shell::ChangeBus::instance().notifyPaths(
            pf::shell::shcne::UPDATEDIR, dest, QString(), pf::shell::shcnf::PATH);
    // A result of 0 brings neither a notice nor a box. A value of -1100 in either the result or
    // the status also stays without a box, and -1501 in either one selects the cancel text.
    if (m_result < 0 && m_result != -1100 && status != -1100) {
        const bool cancelled = status == -1501 || m_result == -1501;
        ErrorBox(cancelled ? IDS_EXTRACT_CANCELED : 0,
            cancelled ? loadString(IDS_EXTRACT_CANCELED) : ArchiveOps::statusText(*archive));
    }
    // Released only now because the error text above still needs it, and before the delete
    // operation works on the same archive file.
    archive.reset();
    // A move that wrote no entry deletes nothing.
    if (m_result > 0 && m_move && !m_extracted.isEmpty()) {
        CDeleteOperation del;
        if (del.SetupDeleteByPaths(m_archivePath, m_extracted))
            RunArchiveOperation(sink() ? sink()->GetDialog() : owner(), del);
    }
    return pf::ui::IDOK;
}
