/*
 * Carries out the jobs that write a zip archive: adding disk files or another archive's entries,
 * converting to self-extracting or multi-volume form, making a folder and renaming. A Setup method
 * checks and stores the arguments and picks m_mode; Routine then runs the routine for that mode.
 * The engine work runs inside Job, whose lambda shows no boxes itself but leaves its outcome in
 * m_result and captured locals, which are reported afterwards. Meanwhile OnArchiveOperation and
 * OnProgress turn engine events into texts and bars, sharing m_lastCode, m_total and m_remaining.
 * A result of -1100 means the job was stopped, and no error box follows it.
 */
#include "archive/shell/CompressOperation.h"

#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALCopyDecompressor.h"
#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/engine/zip/ROZurEzaruz.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveOperationHelpers_p.h"
#include "archive/shell/ArchiveTransfer.h"
#include "archive/shell/DeleteOperation.h"
#include "archive/shell/IArchiveProgressSink.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

using pf::loadString;
using pf::ui::IDCANCEL;
using pf::ui::IDOK;

namespace {

// Strips all trailing separators, so "a/b//" becomes "a/b" and "/" becomes empty. Callers append
// one '/' where they need a folder prefix with exactly one.
QByteArray withoutTrailing(QByteArray p)
{
    while (p.endsWith('/') || p.endsWith('\\'))
        p.chop(1);
    return p;
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return NamesEqualNoCase(a, b);
}

// With a prefix that ends in '/', whole folder names are compared: "docs/" matches "Docs/a.txt"
// but not "docs2/a.txt". Callers rely on that slash.
bool startsWithNoCase(const QByteArray &text, const QByteArray &prefix)
{
    return text.size() >= prefix.size() && NamesEqualNoCase(text.left(prefix.size()), prefix);
}

// Encrypts every new entry with the password.
void encryptAll(ALEntryList &list, const QByteArray &password)
{
    // Unmarked entries take no part in the job, and folder entries, known by their trailing slash,
    // have no content to encrypt.
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        if (!e->GetMark() || !e->m_storage || QByteArray(e->m_storage->m_name.GetSafeName()).endsWith('/'))
            continue;
        // The pointer is about to be overwritten, so the former object is freed first; delete on
        // null does nothing.
        delete e->m_crypto;
        e->m_crypto = new ROZurEzaruz(password.constData());
    }
}

} // namespace

CCompressOperation::CCompressOperation(IArchiveUi &ui)
    : CArchiveOperation(ui, Kind::Compress)
{
}

CCompressOperation::~CCompressOperation() = default;

// Returns 0 and changes no member when the arguments can't make a job, 1 when they are stored.
int CCompressOperation::SetupAdd(int sourceMode, const QList<QByteArray> &sources,
    const QByteArray &folderInArchive, const QString &archivePath, const QString &password, bool move)
{
    // In ArchiveItems mode the first source is the archive to take from and the items follow it,
    // so fewer than two sources name no item.
    if (archivePath.isEmpty() || sources.isEmpty() || (sourceMode == ArchiveItems && sources.size() < 2))
        return 0;
    m_mode = Add;
    m_sourceMode = sourceMode;
    m_sources = sources;
    m_folderInArchive = folderInArchive;
    m_archivePath = archivePath;
    m_password = password;
    m_move = move;
    // A nonzero action makes AddRoutine demand an existing archive; 0 would create a new one.
    m_action = 1;
    m_confirm = 1;
    return 1;
}

int CCompressOperation::SetupCompress(int sourceMode, const QList<QByteArray> &sources,
    const QString &targetDirectory, const QString &archivePath, unsigned flags, const QString &password,
    int method, bool fullPath, bool move, bool multiVolume, long volumeSize, bool selfExtracting,
    const QString &comment, bool askOnExisting)
{
    if (archivePath.isEmpty() || sources.isEmpty())
        return 0;
    m_mode = Add;
    m_sourceMode = sourceMode;
    m_sources = sources;
    m_targetDirectory = targetDirectory;
    m_archivePath = archivePath;
    // The low byte of flags is the action and bit 28 asks for confirmation: 0x10000004 gives
    // action 4 and m_confirm 1.
    m_action = int(flags & 0xFF);
    m_confirm = (flags & (1u << 28)) ? 1 : 0;
    m_password = password;
    m_method = method;
    m_fullPath = fullPath;
    m_move = move;
    m_multiVolume = multiVolume;
    m_volumeSize = volumeSize;
    m_selfExtracting = selfExtracting;
    m_comment = comment;
    m_askOnExisting = askOnExisting;
    return 1;
}

int CCompressOperation::SetupConvert(const QString &archivePath, const QString &targetPath, bool move,
    bool multiVolume, bool selfExtracting, long volumeSize, const QString &comment)
{
    if (archivePath.isEmpty() || targetPath.isEmpty())
        return 0;
    m_mode = Convert;
    // Here m_archivePath is the source and m_archiveFile the target. In an add job m_archivePath
    // is the name asked for, and AddRoutine works out m_archiveFile from it.
    m_archivePath = archivePath;
    m_archiveFile = targetPath;
    m_move = move;
    m_multiVolume = multiVolume;
    m_selfExtracting = selfExtracting;
    m_volumeSize = volumeSize;
    m_comment = comment;
    return 1;
}

int CCompressOperation::SetupNewFolder(const QByteArray &folderName, const QByteArray &folderInArchive,
    const QString &archivePath, const QDateTime &time)
{
    if (archivePath.isEmpty() || folderName.isEmpty())
        return 0;
    m_mode = NewFolder;
    m_sourceMode = DiskFiles;
    m_newName = folderName;
    m_folderInArchive = folderInArchive;
    m_archivePath = archivePath;
    m_time = time;
    return 1;
}

// A trailing slash on oldName makes this a folder rename. The new name replaces the old one
// including that slash, so it must then end in one too.
int CCompressOperation::SetupRename(
    const QByteArray &oldName, const QByteArray &newName, const QString &archivePath)
{
    if (oldName.isEmpty() || newName.isEmpty() || archivePath.isEmpty())
        return 0;
    m_mode = Rename;
    m_oldName = oldName;
    m_newName = newName;
    m_archivePath = archivePath;
    return 1;
}

void CCompressOperation::Prepare()
{
    if (!sink())
        return;
    sink()->SetTitle(loadString(m_mode == Convert ? IDS_PROGRESS_CONVERTING : IDS_PROGRESS_COMPRESSING));
    Line(1014, loadString(IDS_PROGRESS_WAIT));
    Line(1010, loadString(IDS_PROGRESS_READING_DIR));
}

void CCompressOperation::ShowCounts()
{
    QString text;
    if (m_proceedForm)
        text = loadString(IDS_COUNTS_PROCEED, { QString::number(m_total), QString::number(m_remaining) });
    else
        text = loadString(m_mode == Convert ? IDS_COUNTS_CONVERT : IDS_COUNTS_COMPRESS,
            { QString::number(m_total), QString::number(m_remaining) });
    // The count is shown before it is lowered, so three files read 3, 2, 1 remaining. It stops at
    // zero even if more events come than were counted.
    Line(1013, text);
    if (m_remaining > 0)
        --m_remaining;
}

void CCompressOperation::OnArchiveOperation(int code, ALArchive *, ALEntry *entry)
{
    // Stored before anything else because OnProgress, which isn't told the operation, uses it to
    // choose the bar.
    m_lastCode = code;
    switch (code) {
    case AL_OP_INSERT_BEGIN:
    case AL_OP_COPY_BEGIN: {
        // Copy jobs start without a total: a conversion sets none and a transfer between archives
        // resets it to 0. The first copied entry's list then supplies it.
        if (code == AL_OP_COPY_BEGIN && m_total == 0 && entry && entry->GetEntryList()) {
            m_total = m_remaining = entry->GetEntryList()->GetEntriesCount();
        }
        if (code == AL_OP_COPY_BEGIN && monitor())
            Line(1015,
                loadString(IDS_LINE_VOLUME,
                    { QFileInfo(m_archiveFile.isEmpty() ? m_archivePath : m_archiveFile).fileName() }));
        if (!entry || !entry->m_storage)
            break;
        // Shows the name without the prefix that is cut off on storing. The qMin keeps the removed
        // length within the name when the prefix is longer.
        QByteArray name(entry->m_storage->m_name.GetSafeName());
        name.remove(
            0, qMin<qsizetype>(qsizetype(entry->m_storage->m_pathRemovePrefix.Length()), name.size()));
        // Folder entries get no text and don't lower the remaining count.
        if (name.endsWith('/'))
            break;
        // Splits at the last slash: "a/b/c.txt" gives the file "c.txt" and the folder "a/b/".
        // Without a slash, cut is -1, so mid(0) takes the whole name and the folder part is empty.
        const qsizetype cut = name.lastIndexOf('/');
        Line(1010, loadString(IDS_LINE_FILE, { QString::fromUtf8(name.mid(cut + 1)) }));
        Line(1014,
            loadString(IDS_LINE_FROM,
                { m_baseFolder, cut < 0 ? QString() : QString::fromUtf8(name.left(cut + 1)) }));
        ShowCounts();
        break;
    }
    case AL_OP_INSERT_END:
    case AL_OP_COPY_END:
        WholeJobBar();
        break;
    default:
        break;
    }
}

// The position belongs to the entry now being inserted or copied. After an end event, or any other
// code, the file bar goes back to 0.
void CCompressOperation::OnProgress(long position, ALStorage &)
{
    if (m_lastCode == AL_OP_INSERT_BEGIN)
        FileBar(position, false);
    else if (m_lastCode == AL_OP_COPY_BEGIN)
        FileBar(position, true);
    else
        Bar(1011, 0);
}

int CCompressOperation::Routine()
{
    switch (m_mode) {
    case Rename:
        return RenameRoutine();
    case NewFolder:
        return NewFolderRoutine();
    case Convert:
        return ConvertRoutine();
    case Add:
        break;
    }
    return AddRoutine();
}

// Runs in fixed stages: refuse impossible requests, settle the file name, ask about an existing
// archive, do the engine work, then tidy up the sources of a move. IDCANCEL means it was refused
// before any writing began. IDOK is also returned when the engine failed while writing, so
// m_result tells whether the archive was written.
int CCompressOperation::AddRoutine()
{
    const QString moveTitle = loadString(IDS_MOVE_ERROR_TITLE);
    const unsigned errorStyle = pf::ui::MB_OK | pf::ui::MB_ICONERROR;
    // Same-archive checks of a transfer between archives.
    if (m_sourceMode == ArchiveItems && sameText(QString::fromUtf8(m_sources[0]), m_archivePath)) {
        const QByteArray first = m_sources[1];
        // The folder of the first item stands for all items here. Moving "docs/a.txt" into "docs"
        // would change nothing, so it is refused.
        const QByteArray fia = withoutTrailing(m_folderInArchive);
        if (sameBytes(fia, ParentFolderOf(first))) {
            Box(IDS_MOVE_SAME_FOLDER,
                loadString(IDS_MOVE_SAME_FOLDER, { QString::fromUtf8(withoutTrailing(first)) }), moveTitle,
                errorStyle);
            return IDCANCEL;
        }
        for (qsizetype i = 1; i < m_sources.size(); ++i) {
            const QByteArray &item = m_sources[i];
            // A folder can't be moved into itself or below itself. For item "a/" the target "a/b"
            // is compared as "a/b/" and refused, while the target "ab" becomes "ab/" and passes.
            if (item.endsWith('/') && startsWithNoCase(fia + '/', item)) {
                const bool same = sameBytes(fia, withoutTrailing(item));
                Box((same ? IDS_MOVE_SAME_FOLDER : IDS_MOVE_SUBFOLDER),
                    loadString(same ? IDS_MOVE_SAME_FOLDER : IDS_MOVE_SUBFOLDER,
                        { QString::fromUtf8(withoutTrailing(item)) }),
                    moveTitle, errorStyle);
                return IDCANCEL;
            }
        }
    }
    if (m_sourceMode == DiskFiles) {
        const QString archiveAbs = QFileInfo(m_archivePath).absoluteFilePath();
        const QString archiveDir = QFileInfo(archiveAbs).absolutePath() + QLatin1Char('/');
        for (const QByteArray &s : m_sources) {
            const QString source = QFileInfo(QFile::decodeName(s)).absoluteFilePath();
            // Refuses the archive itself and a folder that holds it at any depth. The added slash
            // keeps "/x/ab" from matching an archive in "/x/abc".
            if (source == archiveAbs
                || (QFileInfo(source).isDir() && archiveDir.startsWith(source + QLatin1Char('/')))) {
                Box(IDS_MOVE_TO_ITSELF,
                    loadString(IDS_MOVE_TO_ITSELF, { QFileInfo(m_archivePath).fileName() }), moveTitle,
                    errorStyle);
                return IDCANCEL;
            }
        }
    }
    // The limit counts UTF-8 bytes, so a name with accented letters reaches it with fewer
    // characters.
    if (m_archivePath.isEmpty() || m_archivePath.toUtf8().size() > 259) {
        ErrorBox(IDS_PATH_TOO_LONG, loadString(IDS_PATH_TOO_LONG));
        return IDCANCEL;
    }
    // The extension the archive must have.
    QString name = m_archivePath;
    {
        const QString wanted = m_selfExtracting ? QStringLiteral(".exe") : QStringLiteral(".zip");
        const QFileInfo fi(name);
        const QString suffix = fi.suffix();
        if (!sameText(QLatin1Char('.') + suffix, wanted)) {
            // A wrong extension is replaced and a lacking one added: "photos.rar" and "photos"
            // both become "photos.zip". A name that is nothing but an extension, such as ".rar",
            // is kept whole and becomes ".rar.zip". The comparison above ignores case, so "A.ZIP"
            // stays.
            if (!suffix.isEmpty() && fi.fileName() != QLatin1Char('.') + suffix)
                name.chop(suffix.size() + 1);
            name += wanted;
        }
    }
    QString file = name;
    if (!QFileInfo(name).isAbsolute()) {
        // A relative name is placed in the target directory, which is created when missing, or in
        // the current directory when none was given. An absolute name ignores the target
        // directory.
        QString folder = m_targetDirectory;
        if (folder.isEmpty()) {
            folder = QDir::currentPath();
        } else {
            folder = QFileInfo(folder).absoluteFilePath();
            if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
                ErrorBox(IDS_DEST_DIR_ERROR, loadString(IDS_DEST_DIR_ERROR));
                return IDCANCEL;
            }
        }
        if (name.toUtf8().size() + folder.toUtf8().size() > 259) {
            ErrorBox(IDS_FILE_NAME_TOO_LONG, loadString(IDS_FILE_NAME_TOO_LONG));
            return IDCANCEL;
        }
        file = folder + QLatin1Char('/') + name;
    }
    // Set before the job so that the volume line in OnArchiveOperation shows the final name.
    m_archiveFile = file;
    if (!CheckArchiveOpen(file))
        return IDCANCEL;
    const QFileInfo existing(file);
    bool restoreReadOnly = false;
    if (!existing.exists()) {
        // Action 0 alone may create an archive; the other actions need one to work on.
        if (m_action != 0)
            return IDCANCEL;
    } else if (m_askOnExisting) {
        // The timer is stopped before a box can open and starts again once the answer is yes. The
        // other answers leave the routine.
        KillShowTimer();
        const QString warning = loadString(IDS_TITLE_WARNING);
        int answer = IDCANCEL;
        if (m_multiVolume) {
            answer = Box(IDS_OVERWRITE_MULTIVOLUME, loadString(IDS_OVERWRITE_MULTIVOLUME, { file }), warning,
                pf::ui::MB_YESNO | pf::ui::MB_ICONWARNING);
        } else if (m_action == 0) {
            answer = Box((m_selfExtracting ? IDS_OVERWRITE_SFX : IDS_OVERWRITE_ARCHIVE),
                loadString(m_selfExtracting ? IDS_OVERWRITE_SFX : IDS_OVERWRITE_ARCHIVE, { file }), warning,
                pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION);
        } else if (!existing.isWritable()) {
            answer = Box(IDS_DEST_READ_ONLY, loadString(IDS_DEST_READ_ONLY, { file }), warning,
                pf::ui::MB_OKCANCEL | pf::ui::MB_ICONWARNING);
            if (answer == IDOK) {
                // The owner's write permission is added so that the archive can be updated, and
                // restoreReadOnly has it taken away again after a successful job.
                QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner);
                restoreReadOnly = true;
                // This box answers with OK where the others answer with Yes, so the answer is
                // mapped for the common test below.
                answer = pf::ui::IDYES;
            }
        } else {
            // Updating a writable archive replaces nothing as a whole, so no question is asked.
            answer = pf::ui::IDYES;
        }
        if (answer != pf::ui::IDYES)
            return IDCANCEL;
        StartShowTimer();
    }
    CArchiveMonitor *mon = MakeMonitor(name);
    mon->m_action = m_action;
    mon->m_confirm = m_confirm;
    QString target = file;
    // A self-extracting volume set is named without its extension: "setup.exe" is handed over as
    // "setup". The name was given ".exe" above, so exactly four characters go.
    if (m_selfExtracting && m_multiVolume)
        target.chop(4);
    // These byte arrays are locals of the routine, not of the lambda, so the constData() pointers
    // taken from them stay valid for the whole job.
    const QByteArray targetBytes = QFile::encodeName(target);
    const QByteArray passwordBytes = m_password.toUtf8();
    const QByteArray commentBytes = EncodeArchiveComment(m_comment);
    // Brought to exactly one trailing slash so it can be put before entry names; empty means the
    // archive's root.
    const QByteArray fia
        = m_folderInArchive.isEmpty() ? QByteArray() : withoutTrailing(m_folderInArchive) + '/';
    // Within one archive the engine moves the entries itself, so this flag selects Move below and
    // also skips the later deletion from the source.
    const bool sameArchive = m_sourceMode == ArchiveItems && sameText(QString::fromUtf8(m_sources[0]), file);
    const QString sourceArchive = m_sourceMode == ArchiveItems ? QString::fromUtf8(m_sources[0]) : QString();

    // added holds what goes into the archive and reports to the monitor. second holds the items
    // picked in the source archive; it serves as the filter here and as the deletion list after a
    // move.
    ALEntryList added(mon);
    ALEntryList second;
    QByteArray baseInArchive;
    int count = 0;
    // Sources in archive mode: resolve the items through the content model
    // (UI thread; it may ask about a damaged or duplicate archive).
    if (m_sourceMode == ArchiveItems) {
        count = BuildArchiveEntryList(ui(), sourceArchive, m_sources.mid(1), second, &baseInArchive);
        if (count < 0) {
            // Unresolvable items: nothing is written.
            KillShowTimer();
            return IDCANCEL;
        }
    }
    // Filled in by the lambda and read once Job has returned, to choose the right box.
    QString failure;
    bool tooLong = false;
    bool sourceUnreadable = false;
    m_result = Job([&]() -> int {
        ALPkArchive archive(targetBytes.constData());
        if (!commentBytes.isEmpty())
            archive.SetComment(commentBytes.constData());
        if (m_multiVolume) {
            // name.z01, name.z02, ..., name.zip: the names 7z and Info-ZIP
            // look for (the engine reads either naming back).
            archive.GetStorageObject()->IgnoreExtInVolumeName(1);
            archive.GetStorageObject()->SetSpanMode((unsigned long)m_volumeSize);
        }
        archive.m_selfExtracting = m_selfExtracting ? 1 : 0;
        std::unique_ptr<ALPkArchive> source;
        if (m_sourceMode == ArchiveItems) {
            source = std::make_unique<ALPkArchive>(QFile::encodeName(sourceArchive).constData());
            if (source->ReadDirectory(added) < 0) {
                failure = ArchiveOps::statusText(*source);
                sourceUnreadable = true;
                return -1;
            }
            // These three calls reduce the directory to the picked items by inverting marks. With
            // a, b, c read and b in second, b loses its mark, toggling leaves b alone marked, and
            // a and c are deleted. The order matters, as without the toggle the picked items would
            // be the ones to go.
            added.UnmarkDuplicates(second);
            added.ToggleMarks();
            added.DeleteUnmarked();
            count = added.CountMarkedFiles();
            // Takes the common folder off the stored names: with base "a/b", the entry "a/b/c.txt"
            // is stored as "c.txt".
            if (!baseInArchive.isEmpty())
                added.SetPathRemoveOffset((baseInArchive + '/').constData());
        } else {
            QStringList paths;
            for (const QByteArray &s : m_sources)
                paths << QFile::decodeName(s);
            count = BuildFileEntryList(paths, added, m_fullPath, &m_baseFolder);
            // A negative count ends the job before the archive is touched. No failure text is set,
            // so no box follows.
            if (count < 0)
                return count;
            // Method 0 keeps the compressor the list was built with.
            if (m_method != 0)
                added.SetPkCompressorType(m_method);
        }
        // Puts the chosen folder before the names, so "c.txt" added to "docs/" is stored as
        // "docs/c.txt".
        if (m_action != 0 && !fia.isEmpty())
            added.SetPathAddOffset(fia.constData());
        // One overlong entry refuses the whole job, before anything is written.
        if (added.GetFirstEntryLongerAs(255)) {
            tooLong = true;
            return -1;
        }
        if (!passwordBytes.isEmpty())
            encryptAll(added, passwordBytes);
        m_total = m_remaining = count;
        // Building the list can take long, so a stop asked for meanwhile is honored here, before
        // the engine starts to write.
        if (!mon->m_continue)
            return -1100;
        int r = 0;
        if (m_action == 0) {
            // CreateExe serves the single-file form. A self-extracting volume set goes through
            // Create, with m_selfExtracting and the span mode already set on the archive.
            r = (m_selfExtracting && !m_multiVolume) ? archive.CreateExe(added) : archive.Create(added);
        } else if (m_sourceMode == DiskFiles) {
            m_proceedForm = true;
            ALEntryList dir;
            if (archive.ReadDirectory(dir) < 0) {
                failure = ArchiveOps::statusText(archive);
                return -1;
            }
            if (m_action == 4 || m_action == 5) {
                // The same inversion as for archive items: entries whose names the archive already
                // holds are kept and new ones dropped, so actions 4 and 5 update but add nothing
                // new.
                added.UnmarkDuplicates(dir);
                added.ToggleMarks();
                added.DeleteUnmarked();
            }
            // Counts the entries already in the archive as well as the new ones: 10 present and 2
            // added give 12. With none at all, the engine isn't called and the result is 0.
            m_total = m_remaining = dir.GetEntriesCount() + added.GetEntriesCount();
            r = m_total >= 1 ? archive.Add(added) : 0;
        } else {
            m_proceedForm = true;
            // Zero makes OnArchiveOperation take the total from the first copied entry's list.
            m_total = 0;
            r = sameArchive ? archive.Move(*source, added) : archive.Add(*source, added);
        }
        if (r < 0)
            failure = ArchiveOps::statusText(archive);
        return r;
    });
    if (tooLong) {
        ErrorBox(IDS_ENTRY_PATH_TOO_LONG, loadString(IDS_ENTRY_PATH_TOO_LONG));
        return IDCANCEL;
    }
    if (sourceUnreadable) {
        ErrorBox(0, failure);
        return IDCANCEL;
    }
    // After the job an unmarked entry in added is one that was passed over, and its item must stay
    // in the source archive.
    if (m_result >= 0 && m_move && m_sourceMode == ArchiveItems && !sameArchive) {
        // Only the items whose entries were added leave their archive.
        for (ALEntry *s = second.GetFirstEntry(); s; s = s->GetNextEntry()) {
            const QByteArray sn(s->m_storage->m_name.GetSafeName());
            bool stays = false;
            for (ALEntry *a = added.GetFirstEntry(); a; a = a->GetNextEntry()) {
                const QByteArray an(a->m_storage->m_name.GetSafeName());
                // A folder item matches the entries below it, so one passed-over "docs/b.txt"
                // keeps "docs/" from being deleted. A file item must match by its full name.
                const bool match = sn.endsWith('/') ? startsWithNoCase(an, sn) : sameBytes(an, sn);
                if (match && !a->GetMark())
                    stays = true;
            }
            if (stays)
                s->ClearMark();
        }
        // Released before the nested delete operation starts, since that one works on an archive
        // of its own. The release below then runs a second time on this path.
        ReleaseLock();
        CDeleteOperation del(ui());
        if (del.SetupDeleteByEntries(sourceArchive, second, 1))
            RunArchiveOperation(sink() ? sink()->GetDialog() : owner(), del);
        pf::shell::ChangeBus::instance().notifyPaths(
            pf::shell::shcne::UPDATEITEM, sourceArchive, QString(), pf::shell::shcnf::PATH);
    }
    ReleaseLock();
    // Action 0 made a new archive; the others changed an existing one that may be open in a view
    // or document, so those are told to refresh.
    if (m_result >= 0 && m_action != 0) {
        ArchiveOps::refreshOpenDocument(file);
        ArchiveOps::notifyChanged(4097, file);
    }
    if (m_result >= 0) {
        pf::shell::ChangeBus::instance().notifyPaths(
            pf::shell::shcne::CREATE, file, QString(), pf::shell::shcnf::PATH);
        if (m_sourceMode == DiskFiles && m_move) {
            // The added files go to the trash; a folder goes only when
            // nothing is left in it (a file passed over stays with it).
            QStringList folders;
            for (ALEntry *e = added.GetFirstEntry(); e; e = e->GetNextEntry()) {
                if (!e->GetMark() || !e->m_storage)
                    continue;
                // The name offsets affect storing alone: m_name still holds the path on the disk,
                // which is what gets moved to the trash. Unmarked entries were passed over and
                // keep their files.
                const QString path = QFile::decodeName(e->m_storage->m_name.GetSafeName());
                if (path.endsWith(QLatin1Char('/')))
                    folders << path;
                else
                    QFile::moveToTrash(path);
            }
            // Longer paths first, so a subfolder is removed before its parent: "/x/a/b/" goes
            // before "/x/a/", which could not be removed while it still held b. rmdir leaves a
            // folder that isn't empty.
            std::sort(folders.begin(), folders.end(),
                [](const QString &a, const QString &b) { return a.size() > b.size(); });
            for (const QString &f : folders)
                QDir().rmdir(f);
        }
        // Takes back the one permission that was added before the job; the others stay as they
        // are.
        if (restoreReadOnly)
            QFile::setPermissions(file, QFile::permissions(file) & ~QFile::WriteOwner);
    } else if (m_result != -1100 && !failure.isEmpty()) {
        ErrorBox(0, failure);
    }
    return IDOK;
}

int CCompressOperation::ConvertRoutine()
{
    CArchiveMonitor *mon = MakeMonitor(m_archivePath);
    const bool sameName = sameText(m_archiveFile, m_archivePath);
    // The open check is needed when the result takes the source's own name, because the source is
    // then replaced.
    if (sameName && !CheckArchiveOpen(m_archivePath))
        return IDCANCEL;
    QString target = m_archiveFile;
    QString aside;
    const QByteArray commentBytes = EncodeArchiveComment(m_comment);
    QString failure;
    if (m_selfExtracting) {
        // As in AddRoutine, a self-extracting volume set is passed without its four-character
        // extension.
        if (m_multiVolume)
            target.chop(4);
        const QByteArray src = QFile::encodeName(m_archivePath);
        const QByteArray dst = QFile::encodeName(target);
        m_result = Job([&] {
            ALPkArchive archive(src.constData());
            // The copy is written with this archive object's comment: without
            // it the converted archive lost the comment.
            if (!commentBytes.isEmpty())
                archive.SetComment(commentBytes.constData());
            // The third argument of ConvertToMultivolume tells the forms apart: 1 for a
            // self-extracting set, 0 in the plain case below.
            const int r = m_multiVolume
                ? archive.ConvertToMultivolume(dst.constData(), int(m_volumeSize), 1, mon)
                : archive.ConvertToExe(dst.constData(), mon);
            if (r < 0)
                failure = ArchiveOps::statusText(archive);
            return r;
        });
    } else if (m_multiVolume) {
        QString source = m_archivePath;
        if (sameName) {
            // The new set needs the source's name, so the source steps aside first: "a.zip"
            // becomes "a.zip~", or "a.zip~~" when that is taken. The conversion then reads from
            // the renamed file.
            aside = m_archivePath + QLatin1Char('~');
            while (QFileInfo::exists(aside))
                aside += QLatin1Char('~');
            if (!QFile::rename(m_archivePath, aside)) {
                ErrorBox(IDS_CANNOT_OPEN_ARCHIVE,
                    loadString(IDS_CANNOT_OPEN_ARCHIVE, { m_archivePath, QString() }));
                return IDCANCEL;
            }
            source = aside;
        }
        const QByteArray src = QFile::encodeName(source);
        const QByteArray dst = QFile::encodeName(target);
        m_result = Job([&] {
            ALPkArchive archive(src.constData());
            if (!commentBytes.isEmpty())
                archive.SetComment(commentBytes.constData());
            const int r = archive.ConvertToMultivolume(dst.constData(), int(m_volumeSize), 0, mon);
            if (r < 0)
                failure = ArchiveOps::statusText(archive);
            return r;
        });
        if (!aside.isEmpty()) {
            if (m_result >= 0) {
                // The new set now bears the archive's name, so the renamed source is no longer
                // needed.
                QFile::remove(aside);
            } else {
                // A failed conversion: its volumes go, the source gets its
                // name back.
                const QFileInfo t(target);
                // Only the last extension is dropped: for "a.b.zip" the stem is "a.b", and the
                // pattern finds volumes such as "a.b.z01".
                const QString stem = t.completeBaseName();
                QDir dir = t.absoluteDir();
                for (const QString &v : dir.entryList({ stem + QStringLiteral(".z??") }, QDir::Files))
                    dir.remove(v);
                // Must come before the rename, because QFile::rename doesn't overwrite an existing
                // file and the source would keep its "~" name.
                QFile::remove(target);
                QFile::rename(aside, m_archivePath);
            }
            aside.clear();
        }
    } else {
        // Neither form was asked for, so there is nothing to convert.
        return IDOK;
    }
    ReleaseLock();
    if (m_result < 0 && m_result != -1100 && mon->m_continue)
        ErrorBox(0, failure);
    // With equal names the path now holds the converted archive, so removing it would delete the
    // result.
    if (m_move && m_result >= 0 && !sameName)
        QFile::remove(m_archivePath);
    return IDOK;
}

// Answers IDOK when the engine reports at least one entry added; a result of 0 gives IDCANCEL
// without a box.
int CCompressOperation::NewFolderRoutine()
{
    if (!CheckArchiveOpen(m_archivePath) || !CheckArchiveReadOnly(m_archivePath))
        return IDCANCEL;
    const QByteArray inner
        = m_folderInArchive.isEmpty() ? QByteArray() : withoutTrailing(m_folderInArchive) + '/';
    // The limit covers the whole stored path in bytes: inside "docs/", 5 bytes long, a name of 250
    // bytes passes and one of 251 is refused.
    if (m_newName.size() + inner.size() >= 256) {
        ErrorBox(IDS_NEWFOLDER_TOO_LONG, loadString(IDS_NEWFOLDER_TOO_LONG));
        return IDCANCEL;
    }
    CArchiveMonitor *mon = MakeMonitor(m_archivePath);
    // The engine adds folders from the disk: an empty folder of that name
    // in a private temporary place stands for it.
    QTemporaryDir base;
    const QString dirPath = base.path() + QLatin1Char('/') + QString::fromUtf8(m_newName);
    // base deletes its directory when it goes out of scope, so it has to live until the job has
    // read the folder.
    if (!base.isValid() || !QDir().mkpath(dirPath))
        return IDCANCEL;
    if (m_time.isValid()) {
        // The two values are the access and the modification time, in whole seconds. They are set
        // before the job because the engine reads the folder from the disk.
        const struct timespec times[2]
            = { { time_t(m_time.toSecsSinceEpoch()), 0 }, { time_t(m_time.toSecsSinceEpoch()), 0 } };
        ::utimensat(AT_FDCWD, QFile::encodeName(dirPath).constData(), times, 0);
    }
    const QByteArray baseName = QFile::encodeName(base.path() + QLatin1Char('/'));
    const QByteArray dirName = QFile::encodeName(dirPath);
    const QByteArray file = QFile::encodeName(m_archivePath);
    QString failure;
    m_result = Job([&] {
        ALPkArchive archive(file.constData());
        ALEntryList added(mon);
        // The constructor ties the entry to the list it is given, which is why the pointer isn't
        // kept.
        new ALEntry(added, new ALDir(dirName.constData(), 0, AL_IGNORE_CASE), new ALCopyCompressor,
            new ALCopyDecompressor);
        // The temporary path is cut off and the archive folder put in front: "/tmp/x/new" is
        // stored under "docs/" as "docs/new".
        added.SetPathRemoveOffset(baseName.constData());
        if (!inner.isEmpty())
            added.SetPathAddOffset(inner.constData());
        const int r = archive.Add(added);
        if (r < 0)
            failure = ArchiveOps::statusText(archive);
        return r;
    });
    ReleaseLock();
    if (m_result < 0 && m_result != -1100)
        ErrorBox(0, failure);
    if (m_result >= 1)
        ArchiveOps::notifyChanged(4097, m_archivePath);
    return m_result >= 1 ? IDOK : IDCANCEL;
}

int CCompressOperation::RenameRoutine()
{
    if (!CheckArchiveOpen(m_archivePath) || !CheckArchiveReadOnly(m_archivePath))
        return IDCANCEL;
    CArchiveMonitor *mon = MakeMonitor(m_archivePath);
    if (sink())
        sink()->SetTitle(loadString(IDS_RENAME_TITLE));
    const QByteArray file = QFile::encodeName(m_archivePath);
    const bool folder = m_oldName.endsWith('/');
    QString failure;
    bool read = true;
    m_result = Job([&] {
        ALPkArchive archive(file.constData());
        ALEntryList entries(mon);
        int r = archive.ReadDirectory(entries);
        // An archive without entries counts as unreadable here, since there is nothing to rename.
        // The routine then returns IDCANCEL and shows no box of its own.
        if (r < 1) {
            read = false;
            return r < 0 ? r : -1101;
        }
        int renamed = 0;
        for (ALEntry *e = entries.GetFirstEntry(); e; e = e->GetNextEntry()) {
            if (!e->GetMark() || !e->m_storage)
                continue;
            const QByteArray n(e->m_storage->m_name.GetSafeName());
            if (folder ? startsWithNoCase(n, m_oldName) : sameBytes(n, m_oldName)) {
                // Replaces the old name and keeps the rest: renaming "docs/" to "texts/" turns
                // "docs/a.txt" into "texts/a.txt". For a file the rest is empty.
                e->m_storage->m_name = QByteArray(m_newName + n.mid(m_oldName.size())).constData();
                ++renamed;
                // A file name stands for one entry, while a folder rename goes on through
                // everything below it.
                if (!folder)
                    break;
            }
        }
        // A made-up folder with nothing below it has no entry to rename.
        if (renamed == 0)
            return 0;
        r = archive.RenameItems(entries);
        if (r < 0)
            failure = ArchiveOps::statusText(archive);
        return r;
    });
    ReleaseLock();
    if (!read)
        return IDCANCEL;
    // Zero covers both a finished rename and a folder without any entry, so the change is
    // announced in either case.
    if (m_result == 0)
        ArchiveOps::notifyChanged(4099, m_archivePath);
    else if (m_result < 0 && m_result != -1100)
        ErrorBox(0, failure);
    return IDOK;
}
