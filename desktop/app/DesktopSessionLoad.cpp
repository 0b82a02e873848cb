// The session's loads: a file into its working copy with the file locked,
// the load order with its messages, reopening after a save, the application
// settings of a file and the application's three records.

#include "desktop/app/DesktopSession.h"

#include "desktop/file/DesktopStreamMask.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/EmptyDesktopDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/manager/DesktopStreamTable.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/core/SystemError.h"
#include "platform/registry/Profile.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace pf;
using namespace pf::ui;

// Returns 1 when the desktop is loaded, even with some parts reset; -3 when the user cancelled
// after a failed part; 0 when an exception ended the load; -2 or -9 when the container did not
// open. The streams of the load order come first, then the namespace and desktop records. On 1 the
// session takes over the container, while file name, working copy and lock are left to the caller.
int CDesktopSession::LoadDesktopFile(
    const QString &workingCopy, const QString &displayName, u32 mask, bool readOnlyAccepted)
{
    desktopapp::WaitCursor wait;
    if (workingCopy.isEmpty() || !QFileInfo(workingCopy).isFile()) {
        setLastError(2); // ERROR_FILE_NOT_FOUND
        return -2;
    }
    auto container = OpenDesktopStorage(workingCopy, false, true, displayName, !readOnlyAccepted);
    if (!container)
        return lastError() == -9 ? -9 : -2;
    ++m_nReentrancy;
    if (m_progress.hasMonitor())
        m_progress.setOperation(pf::loadString(IDS_PREPARING_LOAD_DESKTOP));
    // Up to here the document is untouched, so a return of -2 leaves the previous content in
    // memory. OpenDesktopFile relies on this when it reopens the previous file without loading it
    // again.
    m_host.sessionDocument().ResetDesktopSettings(true);
    m_host.sessionDocument().ResetDesktop();
    if (m_progress.hasMonitor())
        m_progress.setOperation(pf::loadString(IDS_LOADING_DESKTOP));
    m_bLoading = true;

    int result = 1;
    // Every part read as stored: the desktop is its file, unchanged.
    bool whole = true;
    try {
        bool stopped = false;
        for (const DesktopStreamRow *step : desktopstreams::loadOrder()) {
            const bool optional = step->rule == StreamLoadRule::AskOptional;
            // After a cancel no further stream is read: optional rows are passed over and the
            // first other row ends the loop.
            if (stopped) {
                if (optional)
                    continue;
                break;
            }
            // A clear bit means the stream did not pass the checks. Its part is reset instead of
            // read, and the load can still end with 1, but the desktop no longer counts as whole.
            if (!(mask & step->bit)) {
                m_host.sessionDocument().ResetData(step->bit);
                whole = false;
                continue;
            }
            const int r = m_host.sessionDocument().StreamData(step->bit, container.get(), true, true);
            if (r == 1)
                continue;
            whole = false;
            if (r == -1) {
                m_host.message(
                    step->versionText, {}, MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
                if (step->resetOnFailure)
                    m_host.sessionDocument().ResetData(step->bit);
                continue;
            }
            // An optional stream that gives -2 is passed over without a message or a reset. Its
            // other failures are asked about like those of the remaining rows.
            if (optional && r == -2)
                continue;
            const int answer = m_host.message(
                step->loadFailText, {}, MB_OKCANCEL | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
            if (step->resetOnFailure)
                m_host.sessionDocument().ResetData(step->bit);
            // For AskContinue rows the answer makes no difference, and the load goes on even after
            // Cancel. For the other rows Cancel gives -3, which also skips the namespace and
            // desktop records below.
            if (step->rule == StreamLoadRule::AskContinue || answer == IDOK)
                continue;
            result = -3;
            stopped = true;
        }
        if (m_progress.hasMonitor())
            m_progress.setOperation(pf::loadString(IDS_DESKTOP_INITIALIZATION));
        if (result == 1) {
            if (!(mask & streammask::NameSpace)
                || SerializeNameSpaceStream(container.get(), true, true) != 1) {
                m_host.sessionDocument().ResetNameSpace();
                whole = false;
            }
            if (mask & streammask::Desktop) {
                const int r = SerializeDesktopStream(container.get(), true, true);
                // SerializeDesktopStream has already reset the settings when a load fails, so only
                // the message is left to do here. The reset in the else branch covers the case
                // where the record is not read at all.
                whole = whole && r == 1;
                if (r == -1)
                    m_host.message(IDS_DESKTOP_PANEL_VERSION_NUMBERS_HAVE, {}, MB_OK | MB_ICONEXCLAMATION,
                        IDS_VELUNOR_DESKTOP_WARNING);
                else if (r != 1)
                    m_host.message(IDS_DESKTOP_PANEL_DATA_CORRUPTED_DESKTOP, {}, MB_OK | MB_ICONEXCLAMATION,
                        IDS_VELUNOR_DESKTOP_WARNING);
            } else {
                m_host.sessionDocument().ResetDesktopSettings(false);
                whole = false;
            }
        }
    } catch (const std::exception &e) {
        m_host.messageText(QString::fromUtf8(e.what()), MB_OK | MB_ICONEXCLAMATION);
        result = 0;
    }
    // The container is kept only for a usable desktop. OnDesktopLoaded is called only when nothing
    // was reset or skipped: with one mask bit clear the result is still 1, but the call is left
    // out.
    if (result == 1) {
        setStorage(std::move(container));
        if (whole)
            m_host.sessionDocument().OnDesktopLoaded();
    } else {
        // The container is let go before the document is emptied, so a failed load leaves the
        // session no hold on the working copy.
        container.reset();
        ResetToEmptyDesktop();
    }
    m_bLoading = false;
    --m_nReentrancy;
    return result;
}

bool CDesktopSession::ResetToEmptyDesktop()
{
    m_host.sessionDocument().ResetNameSpace();
    return m_host.sessionDocument().ResetToEmptyDesktop();
}

// Gives -2 only when the container does not open. A record that can't be read still gives 1, with
// the default window place instead. The container is local and closes on return, before
// OpenDesktopFile has LoadDesktopFile open the same copy again.
int CDesktopSession::ReadApplicationSettings(const QString &path, bool streamIntact)
{
    desktopapp::WaitCursor wait;
    auto container = OpenDesktopStorage(path, false, true, path, false);
    if (!container) {
        m_host.RemoveFromRecentList(path);
        return -2;
    }
    if (SerializeApplicationStream(container.get(), true, streamIntact) != 1)
        m_placement.SetDefaultWindowRect();
    return 1;
}

// Attaches the session to a file again: checks, working copy, lock, container, then name, title
// and folder. It loads nothing into the document, so the content in memory must already belong to
// this file. The note is added to the failure messages, which appear only when show is set.
bool CDesktopSession::ReopenDesktopFile(
    const QString &path, bool show, bool readOnlyAccepted, const QString &note)
{
    if (!QFileInfo(path).isFile())
        return false;
    m_fileLock.unlock();
    u32 mask = streammask::All;
    int code = CheckDesktopFile(path, &mask, show);
    // A quiet reopen goes on in spite of code -7; with show set the same code ends in the failure
    // message.
    if (!show && code == -7)
        code = 0;
    if (code != 0) {
        if (show)
            m_host.messageText(desktopapp::text(IDS_DESKTOP_FILE_OPEN_FAILED_BECAUSE,
                                   { path, CDesktopSession::checkReason(code) })
                    + QLatin1Char('\n') + note,
                MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
        return false;
    }
    QString copy;
    if (!MakeWorkingCopy(path, &copy, true, show, pf::loadString(IDS_EMPTY_DESKTOP_LOADED)))
        return false;
    // MakeWorkingCopy hands back the path itself when the file is used in place. That equality
    // decides whether a lock is taken and whether the copy may be deleted.
    setReadOnlyUse(copy == path);
    setStorage({});
    // A result other than 0 means the lock was not obtained. The copy can be removed without
    // comparing paths, because this branch is reached only when copy and path differ.
    if (!isReadOnlyUse() && m_fileLock.tryLock(path) != 0) {
        QFile::remove(copy);
        if (show)
            m_host.messageText(desktopapp::text(IDS_DESKTOP_FILE_OPEN_FAILED_BECAUSE,
                                   { path, CDesktopSession::checkReason(-2) })
                    + QLatin1Char('\n') + note,
                MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
        return false;
    }
    setStorage(OpenDesktopStorage(copy, false, false, path, !readOnlyAccepted));
    if (!storage()) {
        // In read-only use copy is the desktop file itself, so removing it without this test would
        // delete the user's file.
        if (copy != path)
            QFile::remove(copy);
        m_fileLock.unlock();
        if (show)
            m_host.messageText(desktopapp::text(IDS_DESKTOP_FILE_OPEN_FAILED_BECAUSE,
                                   { path, CDesktopSession::checkReason(-2) })
                    + QLatin1Char('\n') + note,
                MB_OK | MB_ICONEXCLAMATION, IDS_VELUNOR_DESKTOP_WARNING);
        return false;
    }
    setCurrentFile(path);
    setWorkingCopy(copy);
    // Only the last suffix is cut: "plan.v2.dat" gives the title "plan.v2".
    m_strTitle = QFileInfo(path).completeBaseName();
    setCurrentFolder(QFileInfo(path).absolutePath());
    QDir::setCurrent(currentFolder());
    return true;
}

// Returns false when the open ends before the load is tried, and true once it was tried, whatever
// its result; callers must not read true as loaded. The new file is checked and copied before a
// different open desktop is saved and closed, so a refusal or a failed check leaves that one in
// use.
bool CDesktopSession::OpenDesktopFile(
    const QString &path, bool interactive, bool readOnlyAccepted, bool normalOpen, bool startup)
{
    const bool isCurrent = !currentFile().isEmpty() && path == currentFile();
    bool reload = false;
    if (interactive && isCurrent) {
        if (m_host.message(
                IDS_RELOAD_CURRENT_DESKTOP, { path }, MB_YESNO | MB_ICONQUESTION, IDS_VELUNOR_DESKTOP_WARNING)
            != IDYES) {
            m_host.sessionDocument().FocusActivePane();
            return false;
        }
        reload = true;
    }
    if (!readOnlyAccepted && CDesktopSession::isReadOnlyFile(path)) {
        if (!m_host.askWarningQuestion(
                pf::loadString(IDS_READ_ONLY_PROCEED).replace(QLatin1String("%s"), path)))
            return false;
        // Passed on to LoadDesktopFile, where it turns off the confirmation of OpenDesktopStorage,
        // so the user is not asked twice.
        readOnlyAccepted = true;
    }
    m_placement.rememberPlacement();
    // The password of the desktop open now comes back when the new file
    // does not replace it.
    const DesktopPasswordState previousPassword = m_password;

    bool save = false;
    bool all = true;
    if (interactive && !reload && (!storage() || m_host.sessionDocument().IsDesktopModified())) {
        save = true;
        if (workingCopiesOff()) {
            // The question comes only when the document wants it, autosave is off (mode 0) and the
            // container is checksummed. Otherwise the save goes ahead unasked. Cancel returns
            // before the progress window exists or anything is closed.
            save = false;
        } else if (m_host.sessionDocument().AskBeforeSaving() && m_autosave.mode() == 0
            && IsStorageChecksummed()) {
            const int answer = m_host.message(IDS_SAVE_MODIFIED_DESKTOP, {}, MB_YESNOCANCEL | MB_ICONQUESTION,
                IDS_VELUNOR_DESKTOP_SAVE_DESKTOP);
            if (answer == IDCANCEL)
                return false;
            // No keeps the content as the file has it but writes the
            // settings streams, unless there is nothing to write into.
            if (answer == IDNO) {
                // For example, No with a writable container open gives save true and all false, so
                // SaveDesktopFile runs for the settings only. No without a container gives save
                // false.
                all = false;
                save = storage() && !isReadOnlyUse();
            }
        }
    }
    bool created = false;
    m_progress.createMonitor(IDS_LOADING_NEW_VELUNOR_DESKTOP_DATA, &created);
    // Opening the file that is already open: the session's own container and lock must go before
    // the file is checked and copied anew.
    if (isCurrent)
        closeWorkingCopy();

    u32 mask = streammask::All;
    // The first code other than 0 ends the chain, so the password is asked only for a file that
    // passed the checks, and links data is added only after the password was accepted.
    int code = CheckDesktopFile(path, &mask, true);
    if (code == 0)
        code = m_host.CheckDesktopPassword(path);
    if (code == 0)
        code = m_host.IntegrateLinksData(path);
    if (code != 0) {
        m_password = previousPassword;
        if (code != -13)
            m_host.message(IDS_DESKTOP_FILE_CAN_NOT_OPEN, { path, CDesktopSession::checkReason(code) },
                MB_OK | MB_ICONSTOP);
        setLastError(0);
        m_progress.destroyMonitor(created);
        m_host.sessionDocument().FocusActivePane();
        return false;
    }
    QString copy;
    if (!MakeWorkingCopy(path, &copy, true, true, {})) {
        m_password = previousPassword;
        m_progress.destroyMonitor(created);
        m_host.sessionDocument().FocusActivePane();
        return false;
    }
    // The current file is opened again without saving. Clearing its name also leaves previousFile
    // empty, so a load that ends with -2 does not try to reopen it.
    if (reload || isCurrent) {
        setStorage({});
        // The save runs without a reopen, since the container is closed just below. A failure is
        // put to the user only if the document still has changes to lose.
        setCurrentFile({});
    } else if (interactive && save && !SaveDesktopFile({}, all, true)
        && m_host.sessionDocument().IsDesktopModified()) {
        if (m_host.message(IDS_SAVING_CURRENT_DESKTOP_FAILED_CONTINUE, {}, MB_YESNO | MB_ICONEXCLAMATION)
            != IDYES) {
            if (copy != path)
                QFile::remove(copy);
            m_password = previousPassword;
            m_progress.destroyMonitor(created);
            m_host.sessionDocument().FocusActivePane();
            return false;
        }
    }
    // The previous desktop goes: its container, working copy and lock.
    const QString previousFile = currentFile();
    closeWorkingCopy();
    if (m_host.mainFrame())
        m_host.mainFrame()->hide();
    if (m_progress.hasMonitor())
        m_progress.setOperation(pf::loadString(IDS_WAIT));
    setReadOnlyUse(copy == path);
    m_host.SetBusy(true);
    // A template's own settings come first, and its window place at once
    // when it is maximised as the window is now.
    if (!normalOpen && ReadApplicationSettings(copy, true) == 1 && m_placement.applyPlacementOfSameState()
        && m_host.mainFrame())
        m_host.mainFrame()->hide();
    // Lets the window hide and the progress window paint. User input is held back so that no click
    // or key reaches a desktop that is being replaced.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const int result = LoadDesktopFile(copy, path, mask, readOnlyAccepted);
    // The document still holds the previous content, so attaching the previous file again is
    // enough. This is done without messages and with read-only use accepted.
    if (result == -2) {
        if (copy != path)
            QFile::remove(copy);
        if (!previousFile.isEmpty())
            ReopenDesktopFile(previousFile, false, true, pf::loadString(IDS_PREVIOUS_DESKTOP_KEPT));
        m_password = previousPassword;
    } else if (result == 1) {
        setCurrentFile(path);
        setWorkingCopy(copy);
        // A file used in place is not locked.
        if (!isReadOnlyUse())
            m_fileLock.tryLock(path);
        m_strTitle = QFileInfo(path).completeBaseName();
        setCurrentFolder(QFileInfo(path).absolutePath());
        QDir::setCurrent(currentFolder());
        m_placement.restoreRememberedPlacement();
        if (!startup)
            m_host.sessionDocument().OnDesktopReady(m_host.mainFrame());
        if (normalOpen)
            m_host.addToRecentList(path);
    } else {
        // A failed or cancelled load leaves an empty, untitled desktop: the
        // file is not taken as current, so no save writes the empty desktop
        // over it.
        if (copy != path)
            QFile::remove(copy);
        setCurrentFile({});
        m_strTitle = pf::loadString(IDS_UNTITLED);
        // The empty desktop is not the protected file: its first save must
        // not carry that file's password unasked.
        m_password.hasPassword = false;
        m_password.password.clear();
        m_password.recordDue = true;
    }
    m_host.SetBusy(false);
    // The panes were shown and the active one focused by OnDesktopReady above.
    if (m_host.mainFrame())
        m_host.mainFrame()->show();
    // The loaded bars: a word when their texts are of another language, and
    // the update an older record's bars are offered once.
    if (result == 1) {
        if (CZRO_ToolbarManager *bars = CZRO_ToolbarManager::current()) {
            bars->CheckToolbarLanguage();
            bars->OfferToolbarUpdate();
        }
    }
    m_host.sessionDocument().RefreshAfterLoad();
    // Ends the progress window only if this call made it; one put up by a caller stays.
    m_progress.destroyMonitor(created);
    m_host.updateTitle();
    return true;
}

// ---- the three application streams ----

namespace {
// One of the application's records through its row of the stream table.
int serializeRecord(CDesktopFileStorage *container, u32 bit, bool loading, bool verify, int thrownResult,
    std::function<void(Archive &)> record)
{
    // No container gives 0, which the callers treat as a failed record on both load and save.
    if (!container)
        return 0;
    DesktopStreamCall call;
    call.file = container;
    call.load = loading;
    call.verify = verify;
    call.record = std::move(record);
    call.thrownResult = thrownResult;
    return desktopstreams::run(bit, call);
}

// A failed save leaves no half-written record behind.
void dropRecord(CDesktopFileStorage *container, u32 bit)
{
    // The bit must have a row in the stream table, as the result of find is used without a test.
    if (container)
        container->DestroyElement(QString::fromLatin1(desktopstreams::find(bit)->name));
}
} // namespace

int CDesktopSession::SerializeApplicationStream(CDesktopFileStorage *container, bool loading, bool verify)
{
    const int result = serializeRecord(container, streammask::Application, loading, verify, 0,
        [this](Archive &ar) { m_placement.serializeApplication(ar); });
    // Only a save that gave 0 or -6 removes the record. A failed load leaves it in the container.
    if (!loading && (result == 0 || result == -6))
        dropRecord(container, streammask::Application);
    return result;
}

int CDesktopSession::SerializeDesktopStream(CDesktopFileStorage *container, bool loading, bool verify)
{
    const int result = serializeRecord(container, streammask::Desktop, loading, verify, -1,
        [this](Archive &ar) { m_host.sessionDocument().SerializeDesktop(ar); });
    // The reset is done here so that settings read halfway do not stay in the document, whoever
    // calls.
    if (loading && result != 1)
        m_host.sessionDocument().ResetDesktopSettings(false);
    if (!loading && (result == 0 || result == -6))
        dropRecord(container, streammask::Desktop);
    return result;
}

int CDesktopSession::SerializeNameSpaceStream(CDesktopFileStorage *container, bool loading, bool verify)
{
    int result = serializeRecord(container, streammask::NameSpace, loading, verify, 0,
        [this](Archive &ar) { m_host.sessionDocument().SerializeNameSpace(ar); });
    // A namespace record of another version is of no use: it goes.
    if (result == -1)
        result = 0;
    // Unlike the other two records, this one is dropped after a failed load as well as a failed
    // save. A load that meets another version turns -1 into 0, removes the record and returns 0,
    // and LoadDesktopFile then resets the namespace.
    if (result == 0)
        dropRecord(container, streammask::NameSpace);
    return result;
}
