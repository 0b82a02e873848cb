/*
 * Checks desktop files, makes and opens their working copies, and puts a saved copy in the place
 * of the desktop file. Opening normally goes from the free space test through a locked, flushed
 * copy in the desktop's own folder to a storage opened on that copy; saving ends with one rename
 * back over the original. The current file, working copy, storage, lock and read-only state are
 * shared by the methods and have to change together. Failures leave a code in the session's last
 * error, positive for system errors and negative for its own. Changes that could not reach the
 * desktop file are kept aside and noted in the profile, to be told later.
 */
#include "desktop/app/DesktopSession.h"
#include "platform/core/ByteSize.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/WorkingCopies.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopStreamMask.h"
#include "desktop/manager/DesktopStreamTable.h"
#include "desktop/manager/ProfileSettings.h"
#include "platform/core/SystemError.h"
#include "platform/fs/Folders.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pf;
using namespace pf::ui;

namespace {
constexpr u32 streamRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

// Reduces storage results to the codes that checkReason can put into words: -4 for a damaged file,
// -2 for one in use elsewhere, -5 for the rest.
int mapOpenError(HResult r)
{
    // A cut or scrambled file is a bad file, not an unknown failure.
    if (r == STG_E_READFAULT || r == STG_E_FILEALREADYEXISTS || r == STG_E_INVALIDHEADER
        || r == STG_E_DOCFILECORRUPT)
        return -4;
    if (r == STG_E_SHAREVIOLATION || r == STG_E_LOCKVIOLATION)
        return -2;
    return -5;
}

// Takes the system error number out of a result whose upper half is 0x8007 or 0x8003: 0x80070020
// gives 32 and 0x80030070 gives 112. Other results, such as 0x80004005, give 0, meaning no system
// text is known.
u32 win32Of(HResult r)
{
    return (u32(r) & 0xFFFF0000u) == 0x80070000u || (u32(r) & 0xFFFF0000u) == 0x80030000u ? u32(r) & 0xFFFF
                                                                                          : 0;
}

// Returns 0 or the errno value. Opening for reading only is enough for fsync and lets the same
// function serve folders, which can't be opened for writing.
int syncPath(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int r = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // The error was stored before close, which may change errno.
    return r;
}

// A rename is an entry in the folder, so the folder must be flushed too before the new name is
// sure to survive a power failure.
int syncFolderOf(const QString &path)
{
    return syncPath(QFileInfo(path).absolutePath());
}
} // namespace

// The hosts are kept as references and have to outlive the session. The length of an autosave
// minute is passed in, in milliseconds, and the timer's callback comes back to this object.
CDesktopSession::CDesktopSession(IDesktopSessionHost &host, IDesktopPlacementHost &placement,
    IDesktopProgressHost &progress, IDesktopNewDesktopHost &newDesktops, int autosaveMinuteMs,
    QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_placement(placement)
    , m_progress(progress)
    , m_newDesktops(newDesktops)
    , m_autosave(autosaveMinuteMs, [this] { onAutosaveTimer(); })
{
}

CDesktopSession::~CDesktopSession() = default;

// Turns the negative codes of the file checks into text. Codes without a case, among them 0 and
// the -6 for an empty path, give an empty string.
QString CDesktopSession::checkReason(int code)
{
    switch (code) {
    case -1:
        return pf::loadString(IDS_FILE_DOESN_T_EXIST);
    case -2:
        return pf::loadString(IDS_ACCESS_DENIED_OPENING_DESKTOP_FILE);
    case -3:
        return pf::loadString(IDS_DESKTOP_FILE_VERSION_NOT_SUPPORTED);
    case -4:
        return pf::loadString(IDS_FORMAT_DESKTOP_FILE_INVALID_SPECIFY);
    case -5:
        return pf::loadString(IDS_UNKNOWN_ERROR_ACCESSING_DESKTOP_FILE);
    case -7:
        return pf::loadString(IDS_CHECKSUM_SOME_DATA_DESKTOP_FILE);
    case -8:
        return pf::loadString(IDS_DESKTOP_FILE_CREATED_NEWER_VERSION);
    case -9:
        return pf::loadString(IDS_CANCELED_ENTERING_DESKTOP_FILE_PASSWORD);
    case -10:
        return pf::loadString(IDS_VELUNOR_BOOKMARK_DATA_CONVERSION_CANCELED);
    case -11:
        return pf::loadString(IDS_VELUNOR_BOOKMARK_DATA_CONVERSION_FAILED);
    case -14:
        return pf::loadString(IDS_PASSWORD_DATA_CORRUPTED);
    default:
        return {};
    }
}

int CDesktopSession::openErrorCode(HResult result)
{
    return mapOpenError(result);
}

bool CDesktopSession::isReadOnlyFile(const QString &path)
{
    return pf::fs::isReadOnlyFile(path);
}

void CDesktopSession::onAutosaveTimer()
{
    if (m_nReentrancy == 0)
        SaveDesktopIfModified(2);
}

// Returns 0 for a usable file or a negative code for checkReason. Checksums are read only when the
// version is fine and mask points to a value other than 0; that value merely asks for the check,
// as it is replaced by all streams and comes back holding those that passed.
int CDesktopSession::CheckDesktopFile(const QString &path, u32 *mask, bool show)
{
    if (path.isEmpty())
        return -6;
    if (!QFileInfo(path).isFile())
        return -1;
    desktopapp::WaitCursor wait;
    try {
        HResult r = S_OK;
        const ComPtr<CDesktopFileStorage> container = CDesktopFileStorage::OpenFile(path, false, true, &r);
        if (!container)
            return mapOpenError(r);
        int result = container->CheckVersion();
        if (result == 0 && mask && *mask != 0) {
            *mask = streammask::All;
            if (!VerifyStreamChecksums(container.get(), mask, show))
                result = -7;
        }
        return result;
    } catch (const std::exception &e) {
        qCWarning(lcDesktopApp) << "checking" << path << "failed:" << e.what();
        // An exception while reading counts as an unknown failure and does not reach the caller.
        return -5;
    }
}

// On entry mask holds the streams to test, on return those that passed. Asked for 0b111 with the
// second one damaged, it leaves 0b101 and reports 0b010. True means that nothing failed or that
// the user agreed to load without the damaged parts, so callers still have to look at the mask.
bool CDesktopSession::VerifyStreamChecksums(CDesktopFileStorage *container, u32 *mask, bool show)
{
    const u32 asked = *mask;
    u32 passing = 0;
    for (const DesktopStreamRow &row : desktopstreams::table()) {
        if (!(asked & row.bit))
            continue;
        IStorage *storage = container;
        ComPtr<IStorage> holder;
        if (row.storage) {
            if (failed(storage->OpenStorage(QString::fromLatin1(row.storage), streamRead, holder.put())))
                continue; // the stream fails without its storage
            storage = holder.get();
        }
        // Counts as passed unless a checksum proves otherwise: a stream that can't be opened and a
        // container of an older format both stay true. Only a missing parent storage, handled
        // above, fails a stream without a checksum.
        bool ok = true;
        CChecksumStreamFile file;
        if (file.OpenStream(storage, QString::fromLatin1(row.name), streamRead)
            && container->IsCurrentFormat())
            ok = file.VerifyChecksum();
        file.Close();
        if (ok)
            passing |= row.bit;
    }
    *mask = passing;
    const u32 failing = asked & ~passing;
    if (!failing)
        return true;
    if (!show)
        return false;
    QString report = pf::loadString(IDS_FOLLOWING_DATA_DESKTOP_FILE_CORRUPTED) + QLatin1String("\n\t");
    QList<int> named;
    for (const DesktopStreamRow *row : desktopstreams::reportOrder()) {
        // Several streams can share one report text, which is listed once; streams without a text
        // are left out of the list although they still count as failing.
        if (!(failing & row->bit) || row->reportText == 0 || named.contains(row->reportText))
            continue;
        report += pf::loadString(row->reportText) + QLatin1String(",\n\t");
        named << row->reportText;
    }
    // Cuts the separator after the last name, which is a comma, a line feed and a tab.
    if (!named.isEmpty())
        report.chop(3);
    report += QLatin1String(".\n") + pf::loadString(IDS_LOAD_DESKTOP_IGNORE_CORRUPTED_DATA);
    return m_host.messageText(report, MB_YESNO | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING,
               IDS_FOLLOWING_DATA_DESKTOP_FILE_CORRUPTED)
        == IDYES;
}

// Tests whether the folder of path has room for another copy of the file, or two when twice is
// set. The size handed back is the amount needed, not the file's: 10 MB with twice gives 20 MB.
bool CDesktopSession::CheckFreeSpace(
    const QString &path, bool twice, bool show, const QString &note, qint64 *size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Qt need not leave an errno behind, so a missing file is assumed when it is 0.
        m_nLastError = int(pf::win32FromErrno(errno ? errno : ENOENT));
        if (show) {
            QString text = pf::loadString(IDS_OPEN_FAILED_NOT_LOADED);
            if (!note.isEmpty())
                text += QLatin1Char('\n') + note;
            m_host.messageText(text, MB_OK | MB_ICONSTOP);
        }
        return false;
    }
    const qint64 need = file.size() * (twice ? 2 : 1);
    file.close();
    if (size)
        *size = need;
    for (;;) {
        // Built anew on each round, so space freed while the message was open is counted.
        QStorageInfo volume(QFileInfo(path).absolutePath());
        // A negative figure means that the volume could not be read; the copy is then allowed to
        // try, and a real shortage shows up while writing.
        if (volume.bytesAvailable() < 0 || need <= volume.bytesAvailable())
            return true;
        if (!show) {
            m_nLastError = -6;
            return false;
        }
        const QString needText = pf::formatByteSize(need);
        // OK means test again, not go on regardless; only Cancel leaves the loop without enough
        // room.
        if (m_host.message(IDS_COPY_NOT_ENOUGH_SPACE, { volume.rootPath(), needText },
                MB_OKCANCEL | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING)
            != IDOK) {
            if (!note.isEmpty())
                m_host.messageText(note, MB_OK | MB_ICONEXCLAMATION);
            m_nLastError = -6;
            return false;
        }
    }
}

// On success copy receives the path to work on, on failure the reason as text, so it must not be
// null and must not be used as a path without looking at the result.
bool CDesktopSession::MakeWorkingCopy(
    const QString &path, QString *copy, bool twice, bool show, const QString &note)
{
    if (!QFileInfo(path).isFile()) {
        *copy = pf::loadString(IDS_FILE_DOESN_T_EXIST);
        return false;
    }
    // No copy is made here and the desktop's own path is handed out. Code that deletes a working
    // copy therefore first compares it with the current file.
    if (isReadOnlyFile(path) || m_bWorkingCopiesOff) {
        *copy = path;
        return true;
    }
    if (!CheckFreeSpace(path, twice, show, note)) {
        *copy = pf::loadString(IDS_NOT_ENOUGH_FREE_SPACE_DRIVE);
        return false;
    }
    // The working copy is made whole under its final name before anyone
    // uses it: data is copied, flushed and only then handed out.
    const QFileInfo info(path);
    // Made in the desktop's own folder because the later rename over the desktop works only within
    // one file system.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/VD~XXXXXX.tmp"));
    temp.setAutoRemove(true);
    int error = 0;
    // Cleared so that an old value is not taken for the reason of a failed open.
    errno = 0;
    if (!temp.open()) {
        error = errno ? errno : EACCES;
    } else if (pf::fs::lockDescriptor(temp.handle(), temp.fileName(), false) != 0) {
        // Held from the start, so that another start's clean-up leaves the
        // copy alone while it is made.
        error = EACCES;
    } else {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) {
            error = EACCES;
        } else {
            // Copied in blocks of 64 KiB: a file of 150000 bytes takes two full blocks and one of
            // 18928.
            QByteArray buffer(1 << 16, Qt::Uninitialized);
            for (;;) {
                const qint64 n = source.read(buffer.data(), buffer.size());
                if (n < 0) {
                    error = EIO;
                    break;
                }
                if (n == 0)
                    break;
                // A write that falls short is taken for a full disk.
                if (temp.write(buffer.constData(), n) != n) {
                    error = ENOSPC;
                    break;
                }
            }
            // Two steps are needed: flush empties Qt's own buffer into the system, and fsync
            // brings the data to the disk.
            if (!error && (!temp.flush() || ::fsync(temp.handle()) != 0))
                error = errno ? errno : EIO;
        }
    }
    if (error) {
        m_nLastError = int(pf::win32FromErrno(error));
        const QString reason = pf::systemErrorText(u32(m_nLastError)).trimmed();
        *copy = reason.isEmpty() ? pf::loadString(IDS_UNKNOWN_ERROR) : reason;
        if (show) {
            QString text = desktopapp::text(IDS_ERROR_CREATING_DESKTOP_FILE_COPY, { *copy });
            if (!note.isEmpty())
                text += QLatin1Char('\n') + note;
            m_host.messageText(text, MB_OK | MB_ICONSTOP);
        }
        return false;
    }
    // Until here each failing return deleted the unfinished copy by itself. From now on the file
    // stays and the caller has to remove it.
    temp.setAutoRemove(false);
    *copy = temp.fileName();
    return true;
}

// Opens an existing container or, with create, replaces the file at path by an empty one. Returns
// null on failure. With confirm the user is asked about read-only files; without it they are
// opened for reading, or made writable, without a question.
ComPtr<CDesktopFileStorage> CDesktopSession::OpenDesktopStorage(
    const QString &path, bool create, bool show, const QString &displayName, bool confirm)
{
    desktopapp::WaitCursor wait;
    bool readOnly = false;
    if (!create) {
        readOnly = isReadOnlyFile(path);
        if (readOnly && confirm
            && m_host.message(IDS_READ_ONLY_PROCEED, { displayName }, MB_YESNO | MB_ICONEXCLAMATION,
                   IDS_VELUNOR_DESKTOP_WARNING)
                != IDYES) {
            m_nLastError = -9;
            return {};
        }
    } else if (QFileInfo::exists(path)) {
        if (isReadOnlyFile(path)) {
            if (confirm
                && m_host.message(IDS_READ_ONLY_ENABLE_WRITING, { displayName },
                       MB_YESNO | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING)
                    != IDYES)
                return {};
            // Adds the owner's write permission and keeps the others: 0444 becomes 0644.
            QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        }
        // The old file goes before the container is created, so nothing of its contents can remain
        // in the new one.
        if (!QFile::remove(path) || isReadOnlyFile(path)) {
            const QString reason = pf::systemErrorText(pf::win32FromErrno(errno ? errno : EACCES)).trimmed();
            m_host.message(IDS_ERROR_SAVING_DESKTOP,
                { displayName, reason.isEmpty() ? pf::loadString(IDS_UNKNOWN_ERROR) : reason },
                MB_OK | MB_ICONSTOP);
            return {};
        }
    }
    HResult r = S_OK;
    ComPtr<CDesktopFileStorage> container = CDesktopFileStorage::OpenFile(path, create, readOnly, &r);
    // A bad header gets its own message. When creating, a Yes tries once more and puts the new
    // outcome in r; a No leaves r as it was, and the failure branch below ends the call.
    if (r == STG_E_INVALIDHEADER && show) {
        if (create) {
            if (m_host.message(IDS_WRONG_FORMAT_OVERWRITE, { displayName }, MB_YESNO | MB_ICONEXCLAMATION)
                == IDYES)
                container = CDesktopFileStorage::OpenFile(path, true, false, &r);
        } else {
            m_host.message(IDS_WRONG_FILE_FORMAT, { displayName }, MB_OK | MB_ICONSTOP);
            return {};
        }
    }
    if (failed(r)) {
        m_nLastError = int(win32Of(r));
        // The bad header is left out because the user has already been told or asked about it
        // above.
        if (show && r != STG_E_INVALIDHEADER) {
            int detail = IDS_UNKNOWN_ERROR;
            if (r == STG_E_SHAREVIOLATION || r == STG_E_LOCKVIOLATION)
                detail = IDS_FILE_OPEN_ANOTHER_APPLICATION;
            else if (r == STG_E_FILEALREADYEXISTS || r == STG_E_DOCFILECORRUPT)
                detail = IDS_INVALID_FORMAT_DESKTOP_FILE;
            else if (r == STG_E_MEDIUMFULL)
                detail = IDS_DISK_FULL_DELETE_ONE_MORE;
            m_host.message(IDS_ERROR_LOADING_CREATING_DESKTOP, { displayName, pf::loadString(detail) },
                MB_OK | MB_ICONSTOP);
        }
        return {};
    }
    if (create) {
        // The version goes in before the container is handed out, so the caller gets one that
        // already names its format.
        if (!container->WriteVersion())
            return {};
        container->SetCurrentFormat();
    } else if (container->CheckVersion() == -3) {
        m_host.message(IDS_DESKTOP_WRONG_VERSION_LOAD_DESKTOP, { displayName }, MB_OK | MB_ICONSTOP);
        return {};
    }
    // Changed only on success, so a failed open leaves the state of the present desktop alone.
    // SaveDesktopFile saves the old value first because a later step can still fail.
    m_bReadOnlyUse = readOnly;
    return container;
}

bool CDesktopSession::IsStorageChecksummed() const
{
    // Having no storage counts as checksummed, so NewDesktop still asks before saving a desktop
    // that was never stored.
    return !m_pStorage || m_pStorage->IsCurrentFormat();
}

// Looks only at whether the file exists or, with folderIsEnough, whether its folder does;
// permissions are not tested. An empty path fails without filling in the reason.
bool CDesktopSession::IsPathAccessible(const QString &path, bool folderIsEnough, bool show, QString *reason)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.exists() || (folderIsEnough && QFileInfo(info.absolutePath()).isDir()))
        return true;
    const QString text = pf::systemErrorText(pf::win32FromErrno(ENOENT)).trimmed();
    if (reason)
        *reason = text;
    if (show)
        m_host.message(
            IDS_FILE_NOT_ACCESSIBLE, { path, text }, MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
    return false;
}

// The working copy takes the desktop file's name; the previous file becomes
// the backup. The file under the desktop's name is replaced in one rename,
// so at every moment (also after a crash) it is the old or the new desktop,
// and the backup is the old one or the one before.
bool CDesktopSession::swapInWorkingCopy(const QString &backup, bool makeBackup)
{
    const QByteArray current = QFile::encodeName(m_strCurrentFile);
    const QByteArray working = QFile::encodeName(m_strWorkingCopy);
    // The saved file keeps the mode and group of the one it replaces (the
    // working copy was made private).
    struct stat previous
    {
    };
    // If there is no file under the desktop's name, there is nothing to take over and the working
    // copy keeps its private mode.
    if (::stat(current.constData(), &previous) == 0) {
        // The mask drops the file type from the mode, so 0100644 is passed on as 0644. Neither
        // this nor the group stops the save when it fails; only a warning is logged.
        if (::chmod(working.constData(), previous.st_mode & 07777) != 0)
            qCWarning(lcDesktopApp) << "the saved file's mode could not be kept:" << errno;
        if (::chown(working.constData(), uid_t(-1), previous.st_gid) != 0)
            qCWarning(lcDesktopApp) << "the saved file's group could not be kept:" << errno;
    }
    // The contents must be on the disk before the rename. Otherwise a crash could leave the
    // desktop's name on a file whose data never arrived.
    int error = syncPath(m_strWorkingCopy);
    // A backup that fails sets the error and so prevents the rename, which leaves the old desktop
    // in its place.
    if (!error && makeBackup && QFileInfo::exists(m_strCurrentFile)) {
        m_host.saveStep("backup");
        error = workingcopies::replaceBackup(m_strCurrentFile, backup);
    }
    if (!error) {
        m_host.saveStep("rename");
        if (::rename(working.constData(), current.constData()) != 0)
            error = errno;
    }
    if (error) {
        // The old file stays; the working copy holds what was saved.
        m_bKeepWorkingCopy = true;
        m_nLastError = int(pf::win32FromErrno(error));
        const QString reason = pf::systemErrorText(u32(m_nLastError)).trimmed();
        // While the session ends the reason goes to the log, as a message box would hold up the
        // ending until someone answered.
        if (m_bSessionEnding)
            qCWarning(lcDesktopApp) << "the saved desktop could not replace" << m_strCurrentFile << ":"
                                    << reason;
        else
            m_host.messageText(
                pf::loadString(IDS_UNEXPECTED_ERROR_SAVING_DESKTOP_FILE) + QLatin1Char('\n') + reason,
                MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The result is not used: the new file is already in place, and a failed flush would not bring
    // the old one back.
    syncFolderOf(m_strCurrentFile);
    m_host.saveStep("renamed");
    // The rename used up this name. Cleared, it keeps closeWorkingCopy from looking for a file
    // that is gone.
    m_strWorkingCopy.clear();
    m_bKeepWorkingCopy = false;
    return true;
}

// Closes the storage first, then deletes or keeps the copy, and frees the lock last, so that the
// desktop stays locked until its copy has been dealt with. The current file must still be set when
// this is called.
void CDesktopSession::closeWorkingCopy()
{
    m_pStorage.reset();
    // Equal paths mean that the desktop itself was opened without a copy, and it must not be
    // removed.
    if (!m_strWorkingCopy.isEmpty() && m_strWorkingCopy != m_strCurrentFile) {
        if (m_bKeepWorkingCopy) {
            // The only place the last save's changes are: kept under a name
            // the clean-up of working copies leaves alone.
            const QString kept = workingcopies::keptCopyName(m_strCurrentFile);
            if (::rename(QFile::encodeName(m_strWorkingCopy).constData(), QFile::encodeName(kept).constData())
                == 0) {
                ::chmod(QFile::encodeName(kept).constData(), 0600);
                noteUnsavedChanges(kept);
            } else {
                // If the copy can't be renamed it stays where it is, and its present name is noted
                // so that the user can still be told where the changes are.
                qCWarning(lcDesktopApp) << "the unsaved changes stay in" << m_strWorkingCopy << ":" << errno;
                noteUnsavedChanges(m_strWorkingCopy);
            }
        } else {
            QFile::remove(m_strWorkingCopy);
        }
    }
    m_strWorkingCopy.clear();
    m_bKeepWorkingCopy = false;
    m_fileLock.unlock();
}

// Stores the note in the profile, where it outlasts the program, for tellUnsavedChanges to show.
// An untitled desktop is noted by its title, because an empty entry would mean that there is
// nothing to tell.
void CDesktopSession::noteUnsavedChanges(const QString &keptCopy, const QString &reason)
{
    profilesettings::unsavedDesktop.write(
        m_host.profile(), m_strCurrentFile.isEmpty() ? m_strTitle : m_strCurrentFile);
    profilesettings::unsavedDesktopCopy.write(m_host.profile(), keptCopy);
    profilesettings::unsavedDesktopReason.write(m_host.profile(), reason);
}

void CDesktopSession::tellUnsavedChanges()
{
    const QString desktop = profilesettings::unsavedDesktop.read(m_host.profile());
    if (desktop.isEmpty())
        return;
    const QString kept = profilesettings::unsavedDesktopCopy.read(m_host.profile());
    QString reason = profilesettings::unsavedDesktopReason.read(m_host.profile());
    // Cleared before the message appears, so the note is shown once even if the program ends while
    // the box is open.
    profilesettings::unsavedDesktop.write(m_host.profile(), {});
    profilesettings::unsavedDesktopCopy.write(m_host.profile(), {});
    profilesettings::unsavedDesktopReason.write(m_host.profile(), {});
    // The reason is placed inside a longer text, so its own full stop is cut: "Disk full." becomes
    // "Disk full".
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    // The kept copy may have been moved or deleted since it was noted. Its path is named only if
    // the file is still there; otherwise the changes are reported as lost, with the reason if one
    // was stored.
    if (!kept.isEmpty() && QFileInfo::exists(kept))
        m_host.message(IDS_UNSAVED_CHANGES_KEPT, { desktop, kept }, MB_OK | MB_ICONEXCLAMATION,
            IDS_VELUNOR_DESKTOP_WARNING);
    else
        m_host.message(IDS_UNSAVED_CHANGES_LOST,
            { desktop, reason.isEmpty() ? pf::loadString(IDS_UNKNOWN_ERROR) : reason },
            MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
}
