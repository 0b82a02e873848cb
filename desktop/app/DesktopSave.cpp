// Saving desktops: the save into the working copy and its swap with the
// desktop file (the previous file kept as ".bak"), save as, autosave and new
// desktops.

#include "desktop/app/DesktopApp.h"

#include "desktop/manager/DesktopStreamTable.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/DesktopOpenHost.h"
#include "desktop/app/DesktopOpenPassword.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/DlgSaveDesktopAs.h"
#include "desktop/app/DlgSaveError.h"
#include "desktop/app/ZR_MainFrame.h"
#include "platform/core/SystemError.h"
#include "platform/registry/Profile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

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
const QString settingsSection = QStringLiteral("Settings");

} // namespace

// Reports a point in the save to the hook in m_env and does nothing when none is set.
// SaveDesktopFile calls it just before the first stream is written and just before the commit, so
// the place of these calls is part of their meaning.
void CDesktopApp::saveStep(const char *step)
{
    if (m_env.saveStepHook)
        m_env.saveStepHook(step);
}

void CDesktopApp::showSaveError(const QString &file, const QString &reason)
{
    runSaveErrorDialog(m_pMainFrame, file, reason);
}

// An empty targetPath, or the current file's own path, saves into the working copy and swaps that
// with the desktop file; another path builds a new file directly. With noReopen the saved file is
// not opened again. True does not always mean something was written: it is also the answer when
// working copies are off and when the user declines to save a read-only desktop elsewhere.
bool CDesktopApp::SaveDesktopFile(const QString &targetPath, bool all, bool noReopen)
{
    if (m_session.workingCopiesOff())
        return true;
    if (targetPath.isEmpty() && m_session.currentFile().isEmpty())
        return SaveDesktopAs();
    const bool toCurrent = targetPath.isEmpty() || targetPath == m_session.currentFile();
    if (m_session.isReadOnlyUse() && toCurrent) {
        if (message(52309, { m_session.currentFile() }, MB_YESNO | MB_ICONQUESTION, 54901) != IDYES)
            return true;
        return SaveDesktopAs();
    }
    const QString target = toCurrent ? m_session.currentFile() : targetPath;
    QString reason;
    // The target need not exist yet, its folder is enough. OK in the dialog leads to another name
    // and Cancel gives up; a different answer tests the same path again, so a drive mounted in the
    // meantime is found.
    while (!m_session.IsPathAccessible(target, true, false, &reason)) {
        const int answer = runSaveErrorDialog(m_pMainFrame, target, reason);
        if (answer == IDOK)
            return SaveDesktopAs();
        if (answer == IDCANCEL)
            return false;
    }
    // A count and not a flag, because SaveDesktopAs and NewDesktop hold their own while they call
    // this method. As long as it is not zero, the autosave timer and SaveDesktopIfModified keep
    // out.
    ++m_nReentrancy;
    bool created = false;
    createMonitor(52291, &created);
    m_document->CommitPendingEdits();
    // OpenDesktopStorage overwrites the session's read-only state when it succeeds, so the old
    // value is kept for a new file that fails later.
    const bool readOnlyBefore = m_session.isReadOnlyUse();

    ComPtr<CDesktopFileStorage> newContainer;
    QString backup;
    bool backupRemoved = true;
    // Once the counter is raised, each way out has to pass through here; a plain return would
    // leave the counter up and stop autosave for the rest of the run.
    auto finish = [&](bool result) {
        if (m_pMonitor) {
            m_pMonitor->SetOperation({});
        }
        SetBusy(false);
        destroyMonitor(created);
        --m_nReentrancy;
        return result;
    };

    if (!toCurrent) {
        newContainer = m_session.OpenDesktopStorage(target, true, true, target, true);
        if (!newContainer)
            return finish(false);
    } else {
        // Only the last suffix is replaced: /home/u/desk.v2.zrd gets the backup
        // /home/u/desk.v2.bak.
        backup = QFileInfo(m_session.currentFile()).path() + QLatin1Char('/')
            + QFileInfo(m_session.currentFile()).completeBaseName() + QLatin1String(".bak");
        // When the old backup can't be deleted the user may still save. backupRemoved then tells
        // swapInWorkingCopy to skip the backup step, and the old backup stays as it is.
        if (QFileInfo::exists(backup) && !QFile::remove(backup)) {
            if (message(52476, { backup }, MB_YESNO | MB_ICONEXCLAMATION, 54901) != IDYES)
                return finish(false);
            backupRemoved = false;
        }
    }
    SetBusy(true);
    if (m_pMonitor)
        m_pMonitor->SetOperation(pf::loadString(52288));

    // Borrowed pointer: newContainer or the session owns the container. It must not be used after
    // either has let go, which is why the failure code below reads its error before the reset.
    CDesktopFileStorage *container = newContainer.get();
    int result = 1;
    if (toCurrent) {
        // This happens, for example, after a save with noReopen, which leaves neither storage nor
        // working copy. A fresh copy of the desktop file is made and opened, but only if the
        // file's lock can be had again; otherwise the container stays null and the save fails.
        if (!m_session.storage() || m_session.workingCopy().isEmpty()) {
            // A read-only desktop has its own path as working copy, and removing that would delete
            // the desktop itself.
            if (!m_session.workingCopy().isEmpty() && m_session.workingCopy() != m_session.currentFile())
                QFile::remove(m_session.workingCopy());
            m_session.fileLock().unlock();
            m_session.setStorage({});
            QString copy;
            if (m_session.MakeWorkingCopy(m_session.currentFile(), &copy, true, true, {})) {
                m_session.setWorkingCopy(copy);
                if (m_session.fileLock().tryLock(m_session.currentFile()) == 0)
                    m_session.setStorage(
                        m_session.OpenDesktopStorage(copy, false, false, m_session.currentFile(), false));
            }
        }
        container = m_session.storage();
        if (!container)
            result = 0;
    }

    // From here 1 means go on, and another value skips the remaining steps. The value itself is
    // kept, since -6 and -7 choose their own error text at the end.
    if (result == 1) {
        saveStep("write");
        try {
            IStorage *root = container;
            // A save of the settings alone leaves out the parts written only
            // with the whole desktop.
            for (const DesktopStreamRow *row : desktopstreams::saveOrder()) {
                if (result != 1)
                    break;
                if (all || row->savePart == StreamSavePart::Settings)
                    result = m_document->StreamData(row->bit, root, false, false);
            }
            if (m_pMonitor)
                m_pMonitor->SetOperation(pf::loadString(52282));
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
                // The record is built from the password state as it is now, so callers change
                // m_password before they save. The due mark goes only after a successful write; a
                // failed one leaves it set for the next attempt.
                if (WritePasswordRecord(root, m_password.hasPassword ? m_password.password : QString(),
                        m_password.unprotectedKey))
                    m_password.recordDue = false;
                else
                    result = 0;
            }
            // A container of an older version is raised only after its streams were written, and
            // it is marked as current only when the new version number is really in it.
            if (result == 1 && !container->IsCurrentVersion()) {
                if (container->WriteVersion())
                    container->SetCurrentFormat();
                else
                    result = 0;
            }
            if (result == 1) {
                saveStep("commit");
                const HResult committed = container->Commit(0);
                // The low 16 bits of the result serve as system error number: 0x80030070 (medium
                // full) gives 0x70, which is 112.
                if (failed(committed)) {
                    // The reason of the failure, when no stream step left one.
                    if (container->GetLastErrorCode(false) == 0)
                        container->SetLastErrorCode(u32(committed) & 0xFFFF);
                    result = 0;
                }
            }
        } catch (const std::exception &e) {
            // An exception becomes an ordinary failure, so the clean-up and the error dialog below
            // still run.
            qCWarning(lcDesktopApp) << "saving failed:" << e.what();
            result = 0;
        }
    }

    if (result == 1 && !toCurrent) {
        // The new file has to be closed before ReopenDesktopFile can open it by name.
        newContainer.reset();
        if (!noReopen) {
            // The former desktop is set aside, not closed, so that it can be put back whole if the
            // new file does not open. Its storage is moved out of the session and its lock freed
            // for the duration.
            const QString previousFile = m_session.currentFile();
            const QString previousCopy = m_session.workingCopy();
            auto previousStorage = m_session.takeStorage();
            m_session.fileLock().unlock();
            if (ReopenDesktopFile(target, false, true, pf::loadString(54461))) {
                // The old storage is released before its working copy is deleted, as it still has
                // that file open.
                previousStorage.reset();
                if (!previousCopy.isEmpty() && previousCopy != previousFile)
                    QFile::remove(previousCopy);
                addToRecentList(target);
            } else {
                m_session.setCurrentFile(previousFile);
                m_session.setWorkingCopy(previousCopy);
                m_session.setStorage(std::move(previousStorage));
                // Equal paths mean the former desktop was used without a copy of its own; in that
                // case no lock is taken back.
                if (!previousFile.isEmpty() && previousCopy != previousFile)
                    m_session.fileLock().tryLock(previousFile);
            }
        }
        // A save of the settings alone leaves the other parts changed.
        if (all)
            m_document->OnDesktopSaved();
        updateTitle();
        return finish(true);
    }
    if (result == 1 && toCurrent) {
        // Storage and lock are let go first, because the swap puts a different file under the
        // desktop's name and a lock held on the old one would not cover it.
        m_session.setStorage({});
        m_session.fileLock().unlock();
        if (!m_session.swapInWorkingCopy(backup, backupRemoved)) {
            // The working copy keeps the saved data; the file stays locked.
            m_session.fileLock().tryLock(m_session.currentFile());
            m_session.setStorage(m_session.OpenDesktopStorage(
                m_session.workingCopy(), false, false, m_session.currentFile(), false));
            // No dialog here: swapInWorkingCopy has already reported the reason.
            return finish(false);
        }
        // A successful reopen is expected to leave the session in order by itself; when it fails,
        // the file is at least locked again. With noReopen the desktop stays closed and unlocked,
        // and a later save builds a new working copy.
        if (!noReopen && !ReopenDesktopFile(m_session.currentFile(), true, true, pf::loadString(54461)))
            m_session.fileLock().tryLock(m_session.currentFile());
        // A save of the settings alone leaves the other parts changed.
        if (all)
            m_document->OnDesktopSaved();
        m_document->ClearLoadChangedData();
        return finish(true);
    }

    // Failure.
    u32 code = container ? container->GetLastErrorCode(true) : 0;
    // The session's last error can also hold negative codes of its own, such as -6 for too little
    // space. These are not system error numbers, so only positive values are turned into text.
    if (!code && m_session.lastError() > 0)
        code = u32(m_session.lastError());
    QString why = code ? pf::systemErrorText(code).trimmed() : pf::loadString(52305);
    if (result == -6)
        why = pf::loadString(52474);
    else if (result == -7)
        why = pf::loadString(52475);
    // The incomplete new file is closed and deleted, and the read-only state that opening it had
    // changed is put back.
    if (!toCurrent) {
        newContainer.reset();
        QFile::remove(target);
        m_session.setReadOnlyUse(readOnlyBefore);
    }
    SetBusy(false);
    const int answer = runSaveErrorDialog(m_pMainFrame, QFileInfo(target).fileName(), why);
    // The counter is lowered only after the dialog was answered, so no autosave starts behind it.
    // It has to be down before the calls below, which raise it again themselves.
    finish(false);
    if (answer == IDOK)
        return SaveDesktopAs();
    if (answer == IDRETRY)
        return SaveDesktopFile(targetPath, all, noReopen);
    return false;
}

// Asks until name, overwriting and password are settled, then hands the work to SaveDesktopFile
// with everything included. Cancel in the file dialog ends it with false; a No to overwriting or a
// cancelled password returns to the same dialog.
bool CDesktopApp::SaveDesktopAs()
{
    if (m_session.workingCopiesOff())
        return true;
    ++m_nReentrancy;
    CDlgSaveDesktopAs dlg(m_pMainFrame, m_session.currentFolder(), m_strTitle);
    QString newPassword;
    const QString cwd = QDir::currentPath();
    QString chosen;
    for (;;) {
        if (execModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
            QDir::setCurrent(cwd);
            --m_nReentrancy;
            return false;
        }
        chosen = dlg.selectedFiles().constFirst();
        // The suffix is compared without regard to case: "notes" becomes "notes.zrd", "NOTES.ZRD"
        // stays, and "notes.txt" becomes "notes.txt.zrd".
        if (!chosen.right(4).startsWith(QLatin1String(".zrd"), Qt::CaseInsensitive))
            chosen += QLatin1String(".zrd");
        // The current file is left out here because choosing it brings a question of its own
        // further down.
        if (chosen != m_session.currentFile() && QFileInfo::exists(chosen)) {
            if (message(52318, { chosen }, MB_YESNO | MB_ICONEXCLAMATION, 54901) != IDYES)
                continue;
        }
        if (dlg.protectWithPassword()) {
            CDlgSetDesktopPassword password(m_pMainFrame);
            if (password.DoModal() != QDialog::Accepted)
                continue;
            newPassword = password.m_strPassword;
        }
        break;
    }
    QDir::setCurrent(cwd);
    m_session.setCurrentFolder(QFileInfo(chosen).absolutePath());
    // SaveDesktopFile writes the password record from m_password, so the new state must be in
    // place before the call; this copy restores it if that save fails.
    const DesktopPasswordState previousPassword = m_password;
    m_password.hasPassword = dlg.protectWithPassword();
    if (m_password.hasPassword)
        m_password.password = newPassword;
    // Forces the record to be written even into a container that already has one, which would
    // otherwise keep the former password.
    m_password.recordDue = true;

    QString target = chosen;
    if (!m_session.currentFile().isEmpty()
        && chosen.compare(m_session.currentFile(), Qt::CaseInsensitive) == 0) {
        // Yes moves the current file to the backup name and makes the session untitled, so that
        // SaveDesktopFile treats the chosen path as a new file. No empties the target, which makes
        // it an ordinary save into the current desktop.
        if (message(52314, { chosen }, MB_YESNO | MB_ICONEXCLAMATION, 54901) == IDYES) {
            const QString backup = QFileInfo(m_session.currentFile()).path() + QLatin1Char('/')
                + QFileInfo(m_session.currentFile()).completeBaseName() + QLatin1String(".bak");
            if (QFileInfo::exists(backup) && !QFile::remove(backup)
                && message(52476, { backup }, MB_YESNO | MB_ICONEXCLAMATION, 54901) != IDYES) {
                --m_nReentrancy;
                return false;
            }
            m_session.fileLock().unlock();
            // A backup that could not be removed is still there at this point, and the user agreed
            // to go on; the rename is then left out so that it is not overwritten.
            if (!QFileInfo::exists(backup) && !QFile::rename(m_session.currentFile(), backup)) {
                m_session.fileLock().tryLock(m_session.currentFile());
                message(54462, {}, MB_OK | MB_ICONEXCLAMATION);
                --m_nReentrancy;
                return false;
            }
            m_session.setCurrentFile({});
            m_strTitle.clear();
        } else {
            target.clear();
        }
    }
    const bool ok = SaveDesktopFile(target, true, false);
    if (!ok)
        m_password = previousPassword;
    --m_nReentrancy;
    updateTitle();
    return ok;
}

// Saves only if the occasion equals the autosave mode set; the timer passes 2, so it has an effect
// only in mode 2. True means that another operation was running. False comes back in the other
// cases, also after a save, and says nothing about its success.
bool CDesktopApp::SaveDesktopIfModified(int occasion)
{
    if (m_nReentrancy != 0)
        return true;
    ++m_nReentrancy;
    // An untitled desktop is saved only when the user names it.
    if (occasion == m_session.autosaveMode() && !m_session.currentFile().isEmpty()
        && m_document->IsDesktopModified()) {
        // Lowered before the call, since SaveDesktopFile counts for itself.
        --m_nReentrancy;
        SaveDesktopFile({}, true, false);
        return false;
    }
    --m_nReentrancy;
    return false;
}

void CDesktopApp::onAutosaveTimer()
{
    // A tick during another operation is dropped, not queued; the next one tries again.
    if (m_nReentrancy == 0)
        SaveDesktopIfModified(2);
}

void CDesktopApp::SetAutosave(int mode, int minutes)
{
    // Unchanged values return early, so the running timer keeps its progress and the profile is
    // not written.
    if (mode == m_session.autosaveMode() && minutes == m_session.autosaveMinutes())
        return;
    m_session.setAutosave(mode, minutes);
    profile().WriteProfileInt(settingsSection, QStringLiteral("Desktop Autosave"), mode);
    profile().WriteProfileInt(settingsSection, QStringLiteral("Desktop Autosave Time"), minutes);
    m_session.StartAutosaveTimer();
}

// Offers to save the present desktop, empties the document, and only then drops the file, its
// working copy and its password. At the start there is nothing to save, but a pending file name
// may ask for the new desktop to be stored at once.
bool CDesktopApp::NewDesktop(bool atStartup)
{
    SetBusy(true);
    ++m_nReentrancy;
    QString newFile;
    QString templateFile;
    if (atStartup && !m_strPendingNewDesktop.isEmpty()) {
        // Taken and cleared together, so the request is carried out only once.
        newFile = m_strPendingNewDesktop;
        templateFile = m_strPendingTemplate;
        m_strPendingNewDesktop.clear();
        m_strPendingTemplate.clear();
    }
    // The New Desktop dialog asks for a name and a template here once it
    // exists; without it the new desktop is a blank, untitled one.
    auto done = [this](bool r) {
        SetBusy(false);
        --m_nReentrancy;
        return r;
    };

    // With autosave mode 0 the user may be asked: Yes saves everything and No only the settings,
    // or nothing at all when the desktop is read-only or has no storage. In other modes the save
    // goes ahead without a question.
    if (!atStartup && (!m_session.storage() || m_document->IsDesktopModified())) {
        bool save = true;
        bool all = true;
        if (m_session.workingCopiesOff()) {
            save = false;
        } else if (m_session.autosaveMode() == 0 && m_document->AskBeforeSaving()
            && m_session.IsStorageChecksummed()) {
            const int answer = message(52311, {}, MB_YESNOCANCEL | MB_ICONQUESTION, 54907);
            if (answer == IDCANCEL)
                return done(false);
            if (answer == IDNO) {
                if (m_session.isReadOnlyUse() || !m_session.storage())
                    save = false;
                else
                    all = false;
            }
        }
        // The save does not reopen the file, as the desktop is about to be replaced. If it fails,
        // the user decides whether to go on and lose the changes.
        if (save && !SaveDesktopFile({}, all, true) && message(52490, {}, MB_YESNO | MB_ICONSTOP) != IDYES)
            return done(false);
    }

    // Must come after the save above, which still needs the old password for its record.
    m_password.hasPassword = false;
    m_password.password.clear();
    m_document->ResetDesktop();
    if (atStartup)
        SetDefaultWindowRect();
    if (!ResetToEmptyDesktop())
        return done(false);
    if (!atStartup)
        m_document->OnDesktopReady(m_pMainFrame);
    // Has to run before the current file is cleared: it compares the working copy with that path
    // and names a kept copy after it.
    m_session.closeWorkingCopy();
    m_session.setCurrentFile({});
    m_strTitle = pf::loadString(52297);
    m_session.setReadOnlyUse(false);
    m_password.recordDue = true;
    if (!newFile.isEmpty() && !SaveDesktopFile(newFile, true, false)) {
        message(52492, {}, MB_OK | MB_ICONSTOP);
        // Mode 0 turns autosave off, and SetAutosave also stores this in the profile, so it lasts
        // beyond this run. The desktop itself stays open as an untitled one.
        SetAutosave(0, m_session.autosaveMinutes());
        m_session.setCurrentFile({});
        m_strTitle = pf::loadString(52297);
    }
    if (!atStartup)
        updateTitle();
    return done(true);
}
