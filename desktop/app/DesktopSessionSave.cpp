// The session's saves: the save into the working copy and its swap with the
// desktop file (the previous file kept as ".bak"), save as, autosave and new
// desktops.

#include "desktop/app/DesktopSession.h"

#include "desktop/manager/DesktopStreamTable.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/DesktopPasswordPrompt.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/DlgSaveDesktopAs.h"
#include "desktop/app/EmptyDesktopDocument.h"
#include "desktop/app/WorkingCopies.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/controls/DlgSaveError.h"
#include "desktop/manager/ProfileSettings.h"
#include "platform/core/SystemError.h"
#include "platform/registry/Profile.h"
#include "platform/storage/IEnumStatStg.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "strings/VrDesktop.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace pf;
using namespace pf::ui;

namespace {

// A stream or a storage with its streams and storages copied as it is; true
// also when the source has no element of that name.
bool copyElement(IStorage *from, IStorage *to, const QString &name)
{
    // The name is tried as a stream first and as a storage second, so the caller need not know
    // which it is. STGM_CREATE replaces an element the target already has under that name.
    const u32 read = STGM_READ | STGM_SHARE_EXCLUSIVE;
    const u32 write = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    ComPtr<IStream> in;
    if (succeeded(from->OpenStream(name, read, in.put()))) {
        ComPtr<IStream> out;
        if (failed(to->CreateStream(name, write, out.put())))
            return false;
        char buffer[65536];
        // The copy goes in blocks of up to 65536 bytes; with full reads, 150000 bytes arrive as
        // 65536, 65536 and 18928, and a read of 0 bytes ends the loop. A short write counts as a
        // failure, since the copy would lack bytes.
        for (u32 got = 0; succeeded(in->Read(buffer, sizeof buffer, &got)) && got > 0;) {
            u32 written = 0;
            if (failed(out->Write(buffer, got, &written)) || written != got)
                return false;
        }
        return true;
    }
    ComPtr<IStorage> source;
    if (failed(from->OpenStorage(name, read, source.put())))
        return true;
    ComPtr<IStorage> target;
    ComPtr<IEnumStatStg> elements;
    if (failed(to->CreateStorage(name, write, target.put())) || failed(source->EnumElements(elements.put())))
        return false;
    bool ok = true;
    // Each element goes through this same function, so nested storages are copied to any depth.
    // The first failure ends the walk, and the target storage is then not committed.
    for (StatStg item; ok && elements->Next(1, &item, nullptr) == S_OK;)
        ok = copyElement(source.get(), target.get(), item.name);
    return ok && succeeded(target->Commit(0));
}

} // namespace

// Runs before the other streams of a full save are written. Trouble in here is logged and does not
// fail the save, unlike the stream steps in SaveDesktopFile.
void CDesktopSession::saveLinksData(CDesktopFileStorage *container, bool force)
{
    const HResult r = m_host.sessionDocument().SaveLinksData(container, force);
    // A tree not written (its last load failed, or the write did) leaves
    // the file the links data it has.
    if (failed(r))
        qCWarning(lcDesktopApp, "the links library's data was not written (0x%08X); the stored data stays",
            unsigned(r));
    // A new file never goes without the links data the current one has.
    CDesktopFileStorage *current = storage();
    ComPtr<IStream> written;
    // In a save to the current file the container is the current storage itself, so there is
    // nothing to copy. For another container, a "VR Data" stream that opens shows the data is
    // there, and a copy would put older data over it.
    if (!current || current == container
        || succeeded(container->OpenStream(
            QStringLiteral("VR Data"), STGM_READ | STGM_SHARE_EXCLUSIVE, written.put())))
        return;
    if (!copyElement(current, container, QStringLiteral("VR Data"))
        || !copyElement(current, container, QStringLiteral("VR Icons")))
        qCWarning(lcDesktopApp, "the links library's data was not copied into the new file");
}

// An empty targetPath, or the current file's path, writes into the working copy and swaps it with
// the desktop file; another path gets a new container written there directly. True is also
// returned when nothing was written: with working copies off, or when the user declines to save a
// read-only desktop elsewhere.
bool CDesktopSession::SaveDesktopFile(const QString &targetPath, bool all, bool noReopen)
{
    if (workingCopiesOff())
        return true;
    // SaveDesktopAs calls back here with the chosen path, so an unnamed desktop does not come
    // through this branch twice.
    if (targetPath.isEmpty() && currentFile().isEmpty())
        return SaveDesktopAs();
    const bool toCurrent = targetPath.isEmpty() || targetPath == currentFile();
    if (isReadOnlyUse() && toCurrent) {
        if (m_bSessionEnding) {
            // The end of a session waits on no question: the next start is
            // told that the changes are lost.
            const QString why = pf::loadString(IDS_READ_ONLY_PROCEED)
                                    .section(QLatin1Char('\n'), 0, 0)
                                    .replace(QLatin1String("%s"), currentFile());
            qCWarning(lcDesktopApp) << "the read-only desktop's changes were not saved as the session ended";
            noteUnsavedChanges({}, why);
            return false;
        }
        if (m_host.message(IDS_READ_ONLY_SAVE_ELSEWHERE, { currentFile() }, MB_YESNO | MB_ICONQUESTION,
                IDS_VELUNOR_DESKTOP_WARNING)
            != IDYES)
            return true;
        return SaveDesktopAs();
    }
    const QString target = toCurrent ? currentFile() : targetPath;
    QString reason;
    // This loop is the retry: an answer other than IDOK or IDCANCEL leads to a fresh check of the
    // path. It runs before m_nReentrancy is raised, so the returns inside it need no finish().
    while (!IsPathAccessible(target, true, false, &reason)) {
        if (m_bSessionEnding) {
            qCWarning(lcDesktopApp) << "the desktop could not be saved as the session ended:" << reason;
            noteUnsavedChanges({}, reason);
            return false;
        }
        const int answer = CDlgSaveError(target, reason, m_host.mainFrame()).DoModal();
        if (answer == IDOK)
            return SaveDesktopAs();
        if (answer == IDCANCEL)
            return false;
    }
    // From here on every way out passes through finish(), which lowers the count again. While it
    // is raised SaveDesktopIfModified returns at once, so no autosave starts inside this save.
    ++m_nReentrancy;
    bool created = false;
    m_progress.createMonitor(IDS_SAVING_VELUNOR_DESKTOP_DATA, &created);
    // Comes before the first stream is written, so that what it commits is part of this save.
    m_host.sessionDocument().CommitPendingEdits();
    const bool readOnlyBefore = isReadOnlyUse();

    ComPtr<CDesktopFileStorage> newContainer;
    QString backup;
    bool makeBackup = true;
    auto finish = [&](bool result) {
        if (m_progress.hasMonitor()) {
            m_progress.setOperation({});
        }
        m_host.SetBusy(false);
        m_progress.destroyMonitor(created);
        --m_nReentrancy;
        return result;
    };

    if (!toCurrent) {
        newContainer = OpenDesktopStorage(target, true, true, target, true);
        if (!newContainer)
            return finish(false);
    } else {
        // "/home/u/plan.v2.zrd" gives "/home/u/plan.v2.bak": completeBaseName cuts just the last
        // suffix, which keeps the backups of "plan.v1.zrd" and "plan.v2.zrd" apart.
        backup = QFileInfo(currentFile()).path() + QLatin1Char('/')
            + QFileInfo(currentFile()).completeBaseName() + QLatin1String(".bak");
        // The old backup stays until the new one replaces it; only whether
        // it can be replaced is asked now.
        if (!workingcopies::canReplaceBackup(backup)) {
            if (m_host.message(IDS_NOT_POSSIBLE_CREATE_BACKUP_SAVED, { backup },
                    MB_YESNO | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING)
                != IDYES)
                return finish(false);
            makeBackup = false;
        }
    }
    m_host.SetBusy(true);
    if (m_progress.hasMonitor())
        m_progress.setOperation(pf::loadString(IDS_SAVING_DESKTOP));

    CDesktopFileStorage *container = newContainer.get();
    // Stays 1 while all goes well. Another value stops the writing and is kept, because the
    // failure part chooses its message by it: -6 and -7 have texts of their own.
    int result = 1;
    if (toCurrent) {
        // A save to the current file needs an open container and a working copy under it. If
        // either is missing, a new copy is made from the desktop file. The storage is set only
        // after the copy was made and the file locked; if a step fails it stays null and the save
        // ends in the failure part.
        if (!storage() || workingCopy().isEmpty()) {
            // The old copy is removed unless its path is the desktop file itself, which the next
            // step still has to copy from.
            if (!workingCopy().isEmpty() && workingCopy() != currentFile())
                QFile::remove(workingCopy());
            m_fileLock.unlock();
            setStorage({});
            QString copy;
            if (MakeWorkingCopy(currentFile(), &copy, true, true, {})) {
                setWorkingCopy(copy);
                if (m_fileLock.tryLock(currentFile()) == 0)
                    setStorage(OpenDesktopStorage(copy, false, false, currentFile(), false));
            }
        }
        container = storage();
        if (!container)
            result = 0;
    }

    if (result == 1) {
        m_host.saveStep("write");
        try {
            IStorage *root = container;
            if (all)
                saveLinksData(container, !toCurrent);
            // A save of the settings alone leaves out the parts written only
            // with the whole desktop.
            for (const DesktopStreamRow *row : desktopstreams::saveOrder()) {
                if (result != 1)
                    break;
                if (all || row->savePart == StreamSavePart::Settings)
                    result = m_host.sessionDocument().StreamData(row->bit, root, false, false);
            }
            if (m_progress.hasMonitor())
                m_progress.setOperation(pf::loadString(IDS_WAIT));
            // The name space, application and desktop streams are written whatever "all" says, and
            // the first that does not return 1 keeps the rest from running.
            if (result == 1)
                result = SerializeNameSpaceStream(container, false, false);
            if (result == 1)
                result = SerializeApplicationStream(container, false, false);
            if (result == 1)
                result = SerializeDesktopStream(container, false, false);
            // A file without its record could not be opened again (files
            // of this version must have one), so a failed record fails the
            // save.
            if (result == 1 && (m_password.recordDue || !HasPasswordRecord(root))) {
                // An unprotected desktop gets a record too, made from an empty password and the
                // unprotected key. The due flag is cleared only after a successful write, so a
                // failed one is tried again by the next save.
                if (WritePasswordRecord(root, m_password.hasPassword ? m_password.password : QString(),
                        m_password.unprotectedKey))
                    m_password.recordDue = false;
                else
                    result = 0;
            }
            // SetCurrentFormat follows a successful WriteVersion, so the container object does not
            // claim a format that its file lacks.
            if (result == 1 && !container->IsCurrentVersion()) {
                if (container->WriteVersion())
                    container->SetCurrentFormat();
                else
                    result = 0;
            }
            if (result == 1) {
                m_host.saveStep("commit");
                // The commit comes last, after the password record and the version, so a failure
                // in any earlier step leaves the container uncommitted.
                const HResult committed = container->Commit(0);
                // The low 16 bits of a storage error hold the plain error code: STG_E_MEDIUMFULL,
                // 0x80030070, becomes 0x70 (112). The failure part compares with this short form
                // to recognise a full disk.
                if (failed(committed)) {
                    // The reason of the failure, when no stream step left one.
                    if (container->GetLastErrorCode(false) == 0)
                        container->SetLastErrorCode(u32(committed) & 0xFFFF);
                    result = 0;
                }
            }
        } catch (const std::exception &e) {
            // An exception from a stream step becomes an ordinary failed save, so the count, the
            // busy state and the progress monitor are still put back.
            qCWarning(lcDesktopApp) << "saving failed:" << e.what();
            result = 0;
        }
    }

    if (result == 1 && !toCurrent) {
        // The new file is closed before it is opened again by its path as the session's desktop.
        // With noReopen it is just closed, and the session stays on its previous file.
        newContainer.reset();
        if (!noReopen) {
            const QString previousFile = currentFile();
            const QString previousCopy = workingCopy();
            // The previous storage is held aside instead of closed, so that a failed reopen can
            // put back the name, the copy, the storage and the lock. After a successful one it is
            // released first and its working copy deleted second.
            auto previousStorage = takeStorage();
            m_fileLock.unlock();
            if (ReopenDesktopFile(target, false, true, pf::loadString(IDS_PREVIOUS_DESKTOP_KEPT))) {
                previousStorage.reset();
                if (!previousCopy.isEmpty() && previousCopy != previousFile)
                    QFile::remove(previousCopy);
                m_host.addToRecentList(target);
            } else {
                setCurrentFile(previousFile);
                setWorkingCopy(previousCopy);
                setStorage(std::move(previousStorage));
                if (!previousFile.isEmpty() && previousCopy != previousFile)
                    m_fileLock.tryLock(previousFile);
            }
        }
        // A save of the settings alone leaves the other parts changed.
        if (all)
            m_host.sessionDocument().OnDesktopSaved();
        m_placement.viewSaved();
        m_host.updateTitle();
        return finish(true);
    }
    if (result == 1 && toCurrent) {
        // The container keeps the working copy locked until it has become
        // the desktop file.
        m_fileLock.unlock();
        if (!swapInWorkingCopy(backup, makeBackup)) {
            // The working copy keeps the saved data; the file stays locked.
            m_fileLock.tryLock(currentFile());
            return finish(false);
        }
        // The container is closed before the file is opened again. With noReopen the session is
        // left with no storage and the file unlocked; NewDesktop asks for this because it replaces
        // the desktop next.
        setStorage({});
        if (!noReopen
            && !ReopenDesktopFile(currentFile(), true, true, pf::loadString(IDS_PREVIOUS_DESKTOP_KEPT)))
            m_fileLock.tryLock(currentFile());
        // A save of the settings alone leaves the other parts changed.
        if (all)
            m_host.sessionDocument().OnDesktopSaved();
        m_placement.viewSaved();
        m_host.sessionDocument().ClearLoadChangedData();
        return finish(true);
    }

    // Failure.
    u32 code = container ? container->GetLastErrorCode(true) : 0;
    // The container's own code comes first, then the session's last error; with neither, the text
    // for an unknown error is shown.
    if (!code && lastError() > 0)
        code = u32(lastError());
    QString why = code ? pf::systemErrorText(code).trimmed() : pf::loadString(IDS_UNKNOWN_ERROR);
    // A full medium is named as the container open names it.
    if (result == -6 || code == pf::win32FromErrno(ENOSPC) || code == pf::win32FromErrno(EDQUOT)
        || code == (u32(STG_E_MEDIUMFULL) & 0xFFFF))
        why = pf::loadString(IDS_DISK_FULL_DELETE_ONE_MORE);
    else if (result == -7)
        why = pf::loadString(IDS_ERROR_NETWORK_DRIVE_CHECK_NETWORK);
    if (!toCurrent) {
        // "container" points to the object freed here, so its error code had to be read before
        // this. The unfinished target is removed once it is closed.
        newContainer.reset();
        QFile::remove(target);
        setReadOnlyUse(readOnlyBefore);
    }
    m_host.SetBusy(false);
    if (m_bSessionEnding) {
        // Nobody is there to answer: the next start tells what was lost.
        qCWarning(lcDesktopApp) << "the desktop could not be saved as the session ended:" << why;
        if (toCurrent && !m_bKeepWorkingCopy)
            noteUnsavedChanges({}, why);
        finish(false);
        return false;
    }
    // The dialog runs with the count still raised, which holds autosave off while it is open.
    // finish() comes before the save as or the retry, because those raise the count for
    // themselves. A retry repeats the whole method with the same arguments, path check included.
    const int answer = CDlgSaveError(QFileInfo(target).fileName(), why, m_host.mainFrame()).DoModal();
    finish(false);
    if (answer == IDOK)
        return SaveDesktopAs();
    if (answer == IDRETRY)
        return SaveDesktopFile(targetPath, all, noReopen);
    return false;
}

// Asks for a path and a password, then gives the work to SaveDesktopFile as a full save with a
// reopen, so that the session moves over to the new file. False means cancelled or failed.
bool CDesktopSession::SaveDesktopAs()
{
    if (workingCopiesOff())
        return true;
    ++m_nReentrancy;
    CDlgSaveDesktopAs dlg(m_host.mainFrame(), currentFolder(), m_strTitle);
    QString newPassword;
    // A file dialog can change the current folder of the process; it is put back both after a
    // cancel and after a choice.
    const QString cwd = QDir::currentPath();
    QString chosen;
    for (;;) {
        if (execModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
            QDir::setCurrent(cwd);
            --m_nReentrancy;
            return false;
        }
        chosen = dlg.selectedFiles().constFirst();
        // "plan" becomes "plan.zrd", "plan.ZRD" stays as it is, and "plan.zrd.old" becomes
        // "plan.zrd.old.zrd", as only the last four characters are looked at.
        if (!chosen.right(4).startsWith(QLatin1String(".zrd"), Qt::CaseInsensitive))
            chosen += QLatin1String(".zrd");
        // The current file is not asked about here, since it has its own question below. Refusing
        // to overwrite, like cancelling the password dialog, leads back to the file dialog.
        if (chosen != currentFile() && QFileInfo::exists(chosen)) {
            if (!m_host.askWarningQuestion(desktopapp::text(IDS_FILE_ALREADY_EXISTS_OVERWRITE, { chosen }),
                    IDS_FILE_ALREADY_EXISTS_OVERWRITE))
                continue;
        }
        if (dlg.protectWithPassword()) {
            CDlgSetDesktopPassword password(m_host.mainFrame());
            if (password.DoModal() != QDialog::Accepted)
                continue;
            newPassword = password.m_strPassword;
        }
        break;
    }
    QDir::setCurrent(cwd);
    setCurrentFolder(QFileInfo(chosen).absolutePath());
    // The password state changes before the save because SaveDesktopFile writes it into the file;
    // recordDue has the record written even where one exists. This copy is put back if that save
    // fails.
    const DesktopPasswordState previousPassword = m_password;
    m_password.hasPassword = dlg.protectWithPassword();
    if (m_password.hasPassword)
        m_password.password = newPassword;
    m_password.recordDue = true;

    QString target = chosen;
    // Yes builds the file anew: it is renamed to the backup and the session's name is cleared, so
    // SaveDesktopFile no longer takes the target for the current file and creates a new container.
    // Any other answer empties the target, which makes this an ordinary save through the working
    // copy.
    if (!currentFile().isEmpty() && chosen.compare(currentFile(), Qt::CaseInsensitive) == 0) {
        if (m_host.message(IDS_RECREATE_CURRENT_DESKTOP, { chosen }, MB_YESNO | MB_ICONEXCLAMATION,
                IDS_VELUNOR_DESKTOP_WARNING)
            == IDYES) {
            const QString backup = QFileInfo(currentFile()).path() + QLatin1Char('/')
                + QFileInfo(currentFile()).completeBaseName() + QLatin1String(".bak");
            const bool replaceable = workingcopies::canReplaceBackup(backup);
            if (!replaceable
                && m_host.message(IDS_NOT_POSSIBLE_CREATE_BACKUP_SAVED, { backup },
                       MB_YESNO | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING)
                    != IDYES) {
                --m_nReentrancy;
                return false;
            }
            // The lock is given up for the rename and taken again if the rename fails, as the file
            // is then still the session's own.
            m_fileLock.unlock();
            // The file itself becomes the backup in one rename.
            if (replaceable
                && ::rename(
                       QFile::encodeName(currentFile()).constData(), QFile::encodeName(backup).constData())
                    != 0) {
                m_fileLock.tryLock(currentFile());
                m_host.message(IDS_UNEXPECTED_ERROR_SAVING_DESKTOP_FILE, {}, MB_OK | MB_ICONEXCLAMATION);
                --m_nReentrancy;
                return false;
            }
            setCurrentFile({});
            m_strTitle.clear();
        } else {
            target.clear();
        }
    }
    const bool ok = SaveDesktopFile(target, true, false);
    if (!ok)
        m_password = previousPassword;
    --m_nReentrancy;
    m_host.updateTitle();
    return ok;
}

// True means that the call was skipped because a save or another counted operation is running.
// False covers both "nothing to do" and "saved"; the result of the save itself is not passed on.
bool CDesktopSession::SaveDesktopIfModified(int occasion)
{
    if (m_nReentrancy != 0)
        return true;
    ++m_nReentrancy;
    // An untitled desktop is saved only when the user names it.
    if (occasion == m_autosave.mode() && !currentFile().isEmpty()
        && m_host.sessionDocument().IsDesktopModified()) {
        // Lowered before the call, as SaveDesktopFile counts for itself.
        --m_nReentrancy;
        SaveDesktopFile({}, true, false);
        return false;
    }
    --m_nReentrancy;
    return false;
}

void CDesktopSession::SetAutosave(int mode, int minutes)
{
    // Unchanged values return early, so the profile is not written and autosave is not started
    // anew.
    if (mode == m_autosave.mode() && minutes == m_autosave.minutes())
        return;
    m_autosave.set(mode, minutes);
    profilesettings::autosave.write(m_host.profile(), mode);
    profilesettings::autosaveMinutes.write(m_host.profile(), minutes);
    m_autosave.start();
}

// Settles the new names first, then saves the old desktop, then loads a template or empties the
// desktop, and saves under the new name last. Cancelling before the replacement step leaves the
// old desktop in place.
bool CDesktopSession::NewDesktop(bool atStartup)
{
    m_host.SetBusy(true);
    ++m_nReentrancy;
    QString newFile;
    QString templateFile;
    auto done = [this](bool r) {
        m_host.SetBusy(false);
        --m_nReentrancy;
        return r;
    };
    if (atStartup)
        m_newDesktops.takePendingNewDesktop(&newFile, &templateFile);
    // The dialog is shown only when no pending file or template was taken. Cancelling it ends the
    // call, except at startup, where the program goes on with an unnamed desktop and autosave mode
    // 0.
    if (newFile.isEmpty() && templateFile.isEmpty()
        && !m_newDesktops.runNewDesktopDialog(&newFile, &templateFile)) {
        if (!atStartup)
            return done(false);
        // The desktop starts without a name: nothing to save it to.
        m_host.message(
            IDS_NEW_DESKTOP_NAME_NOT_SPECIFIED, {}, MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
        SetAutosave(0, m_autosave.minutes());
    }

    // The monitor window shows the steps of the change; a save or load below takes it over.
    bool monitor = false;
    m_progress.createMonitor(IDS_LOADING_NEW_VELUNOR_DESKTOP_DATA, &monitor);
    auto end = [this, &done, &monitor](bool r) {
        m_progress.destroyMonitor(monitor);
        return done(r);
    };
    if (!atStartup && (!storage() || m_host.sessionDocument().IsDesktopModified())) {
        bool save = true;
        bool all = true;
        if (workingCopiesOff()) {
            // The user is asked only with autosave mode 0, the asking option on and a checksummed
            // storage. In the other cases the changes are saved without a question.
            save = false;
        } else if (m_autosave.mode() == 0 && m_host.sessionDocument().AskBeforeSaving()
            && IsStorageChecksummed()) {
            const int answer = m_host.message(IDS_SAVE_MODIFIED_DESKTOP, {}, MB_YESNOCANCEL | MB_ICONQUESTION,
                IDS_VELUNOR_DESKTOP_SAVE_DESKTOP);
            if (answer == IDCANCEL)
                return end(false);
            if (answer == IDNO) {
                // No still saves the settings, with "all" false, if there is a writable desktop
                // with a storage; otherwise nothing is saved.
                if (isReadOnlyUse() || !storage())
                    save = false;
                else
                    all = false;
            }
        }
        // The last argument skips the reopen, as this desktop is about to be replaced. After a
        // failed save the user may still go on and lose the changes.
        if (save && !SaveDesktopFile({}, all, true)
            && m_host.message(IDS_CONTINUE_CREATING_NEW_DESKTOP_WITHOUT, {}, MB_YESNO | MB_ICONSTOP)
                != IDYES) {
            m_progress.destroyMonitor(monitor);
            m_host.sessionDocument().FocusActivePane();
            return done(false);
        }
    }

    // A template is loaded as it stands and then belongs to no file: the new
    // desktop's first save must not write over the template.
    bool fromTemplate = false;
    if (!templateFile.isEmpty()) {
        // A template that fails to load is reported, and the code below then makes an empty
        // desktop instead.
        fromTemplate = OpenDesktopFile(templateFile, false, true, false, atStartup);
        if (!fromTemplate)
            m_host.message(IDS_NEW_DESKTOP_TEMPLATE_FAILED, {}, MB_OK | MB_ICONSTOP);
    }
    if (!fromTemplate) {
        m_password.hasPassword = false;
        m_password.password.clear();
        if (m_progress.hasMonitor())
            m_progress.setOperation(pf::loadString(IDS_WAIT));
        // Emptied out of sight; the frame comes back later as it was.
        CZR_MainFrame *frame = atStartup ? nullptr : m_host.mainFrame();
        // Both states are read before the frame is hidden, for ShowLater to bring back at the end.
        const bool maximised = frame && frame->isMaximized();
        const bool fullScreen = frame && frame->isFullScreenMode();
        if (frame) {
            frame->hide();
            frame->setUpdatesEnabled(false);
        }
        m_host.sessionDocument().ResetDesktop();
        if (atStartup)
            m_placement.SetDefaultWindowRect();
        const bool emptied = ResetToEmptyDesktop();
        // Comes before the result is looked at, so that updates are on again after a failure too.
        if (frame)
            frame->setUpdatesEnabled(true);
        if (!emptied) {
            // The frame is not left hidden over a failure.
            if (frame)
                frame->show();
            return end(false);
        }
        if (!atStartup) {
            m_host.sessionDocument().OnDesktopReady(m_host.mainFrame());
            m_host.sessionDocument().FocusActivePane();
        }
        if (frame)
            frame->ShowLater(maximised, fullScreen);
    }
    // Closing the copy and clearing the name detach the session from the old file or the template.
    // The save below therefore sees newFile as a new target, and recordDue gives it a password
    // record.
    closeWorkingCopy();
    setCurrentFile({});
    m_strTitle = pf::loadString(IDS_UNTITLED);
    setReadOnlyUse(false);
    m_password.recordDue = true;
    // A failed first save does not undo the new desktop: it stays open without a name, autosave
    // goes to mode 0, and the method still returns true.
    if (!newFile.isEmpty() && !SaveDesktopFile(newFile, true, false)) {
        m_host.message(IDS_AUTOSAVE_SWITCHED_OFF, {}, MB_OK | MB_ICONSTOP);
        SetAutosave(0, m_autosave.minutes());
        setCurrentFile({});
        m_strTitle = pf::loadString(IDS_UNTITLED);
    }
    if (!atStartup)
        m_host.updateTitle();
    return end(true);
}
