// Opening and loading desktop files: the checks and their codes, the working
// copy beside the file with the file locked, the container, the load order
// with its messages, reopening, the recent list and the start desktop.

#include "desktop/app/DesktopApp.h"

#include "desktop/file/DesktopStreamMask.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/DesktopOpenHost.h"
#include "desktop/app/DlgProgress.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/manager/DesktopStreamTable.h"
#include "platform/core/SystemError.h"
#include "platform/registry/Profile.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/MessageBox.h"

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

namespace {
// Both recent-list readers and writers use this section, with entries File1 to File8, the newest
// first.
const QString recentSection = QStringLiteral("Recent File List");
constexpr int recentMax = 8;

} // namespace

// Turns a negative check code into the reason shown to the user. A code without a case, such as 0
// or -6, gives an empty string, so the caller's message then has no reason in it.
QString CDesktopApp::checkReason(int code)
{
    switch (code) {
    case -1:
        return pf::loadString(52457);
    case -2:
        return pf::loadString(52458);
    case -3:
        return pf::loadString(52459);
    case -4:
        return pf::loadString(52460);
    case -5:
        return pf::loadString(52461);
    case -7:
        return pf::loadString(52822);
    case -8:
        return pf::loadString(52915);
    case -9:
        return pf::loadString(52919);
    case -10:
        return pf::loadString(52933);
    case -11:
        return pf::loadString(52930);
    case -14:
        return pf::loadString(52959);
    default:
        return {};
    }
}

// Returns 1 when loaded, -2 when the file is missing or its container does not open, -9 when the
// session reports that error, -3 when the user cancels at a failed stream, and 0 after an
// exception. With -2 and -9 the document has not been touched yet; with -3 and 0 it has been
// emptied.
int CDesktopApp::LoadDesktopFile(
    const QString &workingCopy, const QString &displayName, u32 mask, bool readOnlyAccepted)
{
    desktopapp::WaitCursor wait;
    if (workingCopy.isEmpty() || !QFileInfo(workingCopy).isFile()) {
        m_session.setLastError(2); // ERROR_FILE_NOT_FOUND
        return -2;
    }
    auto container = m_session.OpenDesktopStorage(workingCopy, false, true, displayName, !readOnlyAccepted);
    if (!container)
        return m_session.lastError() == -9 ? -9 : -2;
    // Raised only after the early returns, so the decrement at the end balances it. A
    // std::exception from a stream is caught below and reaches that decrement too.
    ++m_nReentrancy;
    if (m_pMonitor)
        m_pMonitor->SetOperation(pf::loadString(52286));
    // Settings and desktop are cleared before a stream is read, so the streams load into an
    // emptied document.
    m_document->ResetDesktopSettings(true);
    m_document->ResetDesktop();
    if (m_pMonitor)
        m_pMonitor->SetOperation(pf::loadString(52025));
    m_bLoading = true;

    int result = 1;
    try {
        bool stopped = false;
        // The table gives the order of the streams. After a stop no further stream is read:
        // optional rows are passed over and the first other row ends the loop.
        for (const DesktopStreamRow *step : desktopstreams::loadOrder()) {
            const bool optional = step->rule == StreamLoadRule::AskOptional;
            if (stopped) {
                if (optional)
                    continue;
                break;
            }
            if (!(mask & step->bit)) {
                // A stream left out of the mask is reset, not skipped, so that the previous
                // desktop's data does not stay beside the new.
                m_document->ResetData(step->bit);
                continue;
            }
            const int r = m_document->StreamData(step->bit, container.get(), true, true);
            if (r == 1)
                continue;
            // -1 is the version failure: it is told with an OK button only and loading goes on
            // with the next stream.
            if (r == -1) {
                message(step->versionText, {}, MB_OK | MB_ICONEXCLAMATION, 54901);
                if (step->resetOnFailure)
                    m_document->ResetData(step->bit);
                continue;
            }
            // For an optional stream -2 is accepted silently; in a row with another rule the same
            // code asks the user.
            if (optional && r == -2)
                continue;
            const int answer = message(step->loadFailText, {}, MB_OKCANCEL | MB_ICONEXCLAMATION, 54901);
            if (step->resetOnFailure)
                m_document->ResetData(step->bit);
            // The answer counts only when the rule is not AskContinue. For example, an AskOptional
            // stream that returns 0 and is answered with Cancel sets result to -3, so the name
            // space and desktop streams below are not read and the document is emptied at the end.
            if (step->rule == StreamLoadRule::AskContinue || answer == IDOK)
                continue;
            result = -3;
            stopped = true;
        }
        if (m_pMonitor)
            m_pMonitor->SetOperation(pf::loadString(52287));
        if (result == 1) {
            // The mask is tested first, so the stream is read only when its bit is set. Both a
            // missing bit and a failed read end in the reset.
            if (!(mask & maskNameSpace) || SerializeNameSpaceStream(container.get(), true, true) != 1)
                m_document->ResetNameSpace();
            // A failure here is told but leaves result at 1: the data streams are already in, and
            // the load counts as a success.
            if (mask & maskDesktop) {
                const int r = SerializeDesktopStream(container.get(), true, true);
                if (r == -1)
                    message(52226, {}, MB_OK | MB_ICONEXCLAMATION, 54901);
                else if (r != 1)
                    message(52227, {}, MB_OK | MB_ICONEXCLAMATION, 54901);
            } else {
                m_document->ResetDesktopSettings(false);
            }
        }
    } catch (const std::exception &e) {
        messageText(QString::fromUtf8(e.what()), MB_OK | MB_ICONEXCLAMATION);
        result = 0;
    }
    // The session takes over the container only after a successful load. Otherwise it is closed
    // here, before the document is emptied.
    if (result == 1) {
        m_session.setStorage(std::move(container));
    } else {
        container.reset();
        ResetToEmptyDesktop();
    }
    m_bLoading = false;
    --m_nReentrancy;
    return result;
}

bool CDesktopApp::ResetToEmptyDesktop()
{
    m_document->ResetNameSpace();
    return m_document->ResetToEmptyDesktop();
}

// Opens the file itself, not a working copy, and reads only the application stream. A file that
// does not open is dropped from the recent list and gives -2; an unreadable stream still gives 1,
// with the default window rectangle.
int CDesktopApp::ReadApplicationSettings(const QString &path, bool streamIntact)
{
    desktopapp::WaitCursor wait;
    auto container = m_session.OpenDesktopStorage(path, false, true, path, false);
    if (!container) {
        RemoveFromRecentList(path);
        return -2;
    }
    if (SerializeApplicationStream(container.get(), true, streamIntact) != 1)
        SetDefaultWindowRect();
    return 1;
}

// Makes `path` the session's current file again: lock, working copy and container. The streams are
// not loaded, so the document must still hold this file's data. With `show` false the messages
// here are left out; `note` is added below their text.
bool CDesktopApp::ReopenDesktopFile(
    const QString &path, bool show, bool readOnlyAccepted, const QString &note)
{
    if (!QFileInfo(path).isFile())
        return false;
    // The session has one lock object, which is taken again on `path` below, so whatever it holds
    // is released first.
    m_session.fileLock().unlock();
    u32 mask = maskAll;
    int code = CheckDesktopFile(path, &mask, show);
    // A quiet reopen accepts -7 as if the check had passed.
    if (!show && code == -7)
        code = 0;
    if (code != 0) {
        if (show)
            messageText(desktopapp::text(54459, { path, checkReason(code) }) + QLatin1Char('\n') + note,
                MB_OK | MB_ICONEXCLAMATION, 54901);
        return false;
    }
    QString copy;
    if (!m_session.MakeWorkingCopy(path, &copy, true, show, pf::loadString(54460)))
        return false;
    // A working copy with the same path as the file means that no separate copy exists. The file
    // is then used read-only, without a lock, and must not be removed as if it were a copy.
    m_session.setReadOnlyUse(copy == path);
    m_session.setStorage({});
    // Reached only when the copy is a separate file, so removing it needs no comparison with
    // `path`.
    if (!m_session.isReadOnlyUse() && m_session.fileLock().tryLock(path) != 0) {
        QFile::remove(copy);
        if (show)
            messageText(desktopapp::text(54459, { path, checkReason(-2) }) + QLatin1Char('\n') + note,
                MB_OK | MB_ICONEXCLAMATION, 54901);
        return false;
    }
    m_session.setStorage(m_session.OpenDesktopStorage(copy, false, false, path, !readOnlyAccepted));
    if (!m_session.storage()) {
        // Here the copy may be the user's own file, so the paths are compared before anything is
        // deleted.
        if (copy != path)
            QFile::remove(copy);
        m_session.fileLock().unlock();
        if (show)
            messageText(desktopapp::text(54459, { path, checkReason(-2) }) + QLatin1Char('\n') + note,
                MB_OK | MB_ICONEXCLAMATION, 54901);
        return false;
    }
    m_session.setCurrentFile(path);
    m_session.setWorkingCopy(copy);
    m_strTitle = QFileInfo(path).completeBaseName();
    m_session.setCurrentFolder(QFileInfo(path).absolutePath());
    QDir::setCurrent(m_session.currentFolder());
    return true;
}

// Checks and copies the new file while the old desktop is still loaded, then saves and closes the
// old one and loads. False means that the attempt ended before loading. True means only that
// loading was tried: the result may also be the previous file reopened or an untitled desktop.
bool CDesktopApp::OpenDesktopFile(
    const QString &path, bool interactive, bool readOnlyAccepted, bool normalOpen, bool startup)
{
    const bool isCurrent = !m_session.currentFile().isEmpty() && path == m_session.currentFile();
    bool reload = false;
    // Opening the current file again needs a Yes. It sets `reload`, which skips the save question
    // below, so the changes in memory are given up.
    if (interactive && isCurrent) {
        if (message(52312, { path }, MB_YESNO | MB_ICONQUESTION, 54901) != IDYES)
            return false;
        reload = true;
    }
    if (!readOnlyAccepted && CDesktopSession::isReadOnlyFile(path)) {
        if (message(52296, { path }, MB_YESNO | MB_ICONEXCLAMATION, 54901) != IDYES)
            return false;
        readOnlyAccepted = true;
    }
    // The window placement is taken before the load and put back after a successful one, so
    // changes the load makes to these members do not last.
    const DesktopWindowRect rect = m_rcWindow;
    const bool maximised = m_bMaximised, fullScreen = m_bFullScreen;
    // The password of the desktop open now comes back when the new file
    // does not replace it.
    const DesktopPasswordState previousPassword = m_password;

    bool save = false;
    bool all = true;
    // Decides whether the old desktop is saved; the saving itself comes later. The question
    // appears only when asking is on, the autosave mode is 0 and the storage is checksummed. With
    // autosave mode 1, for instance, a modified desktop is saved without a question. No skips the
    // save, Cancel ends the opening.
    if (interactive && !reload && (!m_session.storage() || m_document->IsDesktopModified())) {
        save = true;
        if (m_session.workingCopiesOff()) {
            save = false;
        } else if (m_document->AskBeforeSaving() && m_session.autosaveMode() == 0
            && m_session.IsStorageChecksummed()) {
            const int answer = message(52311, {}, MB_YESNOCANCEL | MB_ICONQUESTION, 54907);
            if (answer == IDCANCEL)
                return false;
            if (answer == IDNO)
                save = false;
        }
    }
    // `created` tells whether this call made the monitor. Each return below passes it to
    // destroyMonitor, so a monitor made by an outer caller stays.
    bool created = false;
    createMonitor(52290, &created);
    // The session itself holds the file about to be opened, so it lets go before that file is
    // checked and copied.
    if (isCurrent)
        m_session.closeWorkingCopy();

    u32 mask = maskAll;
    int code = CheckDesktopFile(path, &mask, true);
    // The password is asked for only when the file has passed its check. The check works on
    // m_password directly, which is why each failure from here on puts previousPassword back.
    if (code == 0)
        code = CheckDesktopPassword(path);
    if (code != 0) {
        m_password = previousPassword;
        message(52882, { path, checkReason(code) }, MB_OK | MB_ICONSTOP);
        m_session.setLastError(0);
        destroyMonitor(created);
        return false;
    }
    QString copy;
    if (!m_session.MakeWorkingCopy(path, &copy, true, true, {})) {
        m_password = previousPassword;
        destroyMonitor(created);
        return false;
    }
    // With the current file cleared, previousFile below is empty, so a reload that fails with -2
    // does not try to reopen it.
    if (reload || isCurrent) {
        m_session.setStorage({});
        m_session.setCurrentFile({});
    } else if (interactive && save && !SaveDesktopFile({}, all, true) && m_document->IsDesktopModified()) {
        if (message(52479, {}, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            if (copy != path)
                QFile::remove(copy);
            m_password = previousPassword;
            destroyMonitor(created);
            return false;
        }
    }
    // The previous desktop goes: its container, working copy and lock.
    const QString previousFile = m_session.currentFile();
    m_session.closeWorkingCopy();
    if (m_pMainFrame)
        m_pMainFrame->hide();
    m_session.setReadOnlyUse(copy == path);
    SetBusy(true);
    const int result = LoadDesktopFile(copy, path, mask, readOnlyAccepted);
    // With -2 the document still holds the old desktop, so reopening its container quietly is
    // enough and no stream has to be loaded again.
    if (result == -2) {
        if (copy != path)
            QFile::remove(copy);
        if (!previousFile.isEmpty())
            ReopenDesktopFile(previousFile, false, true, pf::loadString(54461));
        m_password = previousPassword;
    } else if (result == 1) {
        m_session.setCurrentFile(path);
        m_session.setWorkingCopy(copy);
        // In read-only use no lock is taken, as there is no separate working copy to write back.
        if (!m_session.isReadOnlyUse())
            m_session.fileLock().tryLock(path);
        m_strTitle = QFileInfo(path).completeBaseName();
        m_session.setCurrentFolder(QFileInfo(path).absolutePath());
        QDir::setCurrent(m_session.currentFolder());
        m_rcWindow = rect;
        m_bMaximised = maximised;
        m_bFullScreen = fullScreen;
        if (!startup)
            m_document->OnDesktopReady(m_pMainFrame);
        if (normalOpen)
            addToRecentList(path);
    } else {
        // A failed or cancelled load leaves an empty, untitled desktop: the
        // file is not taken as current, so no save writes the empty desktop
        // over it.
        if (copy != path)
            QFile::remove(copy);
        m_session.setCurrentFile({});
        m_strTitle = pf::loadString(52297);
        // The empty desktop is not the protected file: its first save must
        // not carry that file's password unasked.
        m_password.hasPassword = false;
        m_password.password.clear();
        m_password.recordDue = true;
    }
    SetBusy(false);
    if (m_pMainFrame)
        m_pMainFrame->show();
    destroyMonitor(created);
    updateTitle();
    return true;
}

// Empty slots are left out, so a position in the list need not match the entry number: with only
// File1 and File3 set, File3 is at index 1.
QStringList CDesktopApp::recentFiles() const
{
    QStringList list;
    for (int i = 1; i <= recentMax; ++i) {
        const QString entry = profile().GetProfileString(recentSection, QStringLiteral("File%1").arg(i));
        if (!entry.isEmpty())
            list << entry;
    }
    return list;
}

namespace {
// Rewrites all eight slots. For a list of three, File1 to File3 are written and File4 to File8
// deleted, so no old path stays behind.
void writeRecent(Profile &profile, const QStringList &list)
{
    for (int i = 1; i <= recentMax; ++i) {
        const QString name = QStringLiteral("File%1").arg(i);
        if (i <= list.size())
            profile.WriteProfileString(recentSection, name, list.at(i - 1));
        else
            profile.deleteEntry(recentSection, name);
    }
}
} // namespace

// Puts the path first and removes its earlier entry, compared with case. A new path on a full list
// makes nine entries, and the oldest is dropped.
void CDesktopApp::addToRecentList(const QString &path)
{
    QStringList list = recentFiles();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > recentMax)
        list.removeLast();
    writeRecent(profile(), list);
}

// Ignores case and removes one entry, the match nearest the end. The profile is written only when
// something was removed.
bool CDesktopApp::RemoveFromRecentList(const QString &path)
{
    QStringList list = recentFiles();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).compare(path, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            writeRecent(profile(), list);
            return true;
        }
    }
    return false;
}

// Chooses the current file and the mask for the start but loads nothing. An empty current file
// means an untitled desktop; false means that the user declined to go on.
bool CDesktopApp::ChooseStartDesktop(u32 *mask)
{
    // Quiet form: a ".zrd" path on the command line is the proposed file.
    QString proposed;
    const QString argument = m_commandLine.GetFileArgument();
    // Only an absolute path is taken, and the argument is then cleared so that it is not used
    // twice. An existing file goes to the front of the recent list, which is how it becomes the
    // choice below. A missing one needs a Yes, and the newest recent file is used instead.
    if (QFileInfo(argument).isAbsolute() && argument.endsWith(QLatin1String(".zrd"), Qt::CaseInsensitive)) {
        proposed = argument;
        m_commandLine.setFileArgument({});
        if (QFileInfo(proposed).isFile())
            addToRecentList(proposed);
        else if (message(52511, { proposed }, MB_YESNO | MB_ICONSTOP) != IDYES)
            return false;
    }
    // The start wizard is shown here when the proposed file fails once it
    // exists; without its answer a failing file gives an untitled desktop.
    const QStringList recent = recentFiles();
    // value(0) gives an empty string for an empty list. The function then returns with the mask as
    // the caller set it.
    m_session.setCurrentFile(recent.value(0));
    if (m_session.currentFile().isEmpty())
        return true;
    *mask = maskAll;
    const int code = CheckDesktopFile(m_session.currentFile(), mask, true);
    const int password = code == 0 ? CheckDesktopPassword(m_session.currentFile()) : 0;
    if (password != 0) {
        // A cancelled prompt was the user's answer; a damaged record is told.
        if (password != -9
            && message(52497, { m_session.currentFile(), checkReason(password) }, MB_YESNO | MB_ICONSTOP)
                != IDYES)
            return false;
        m_session.setCurrentFile({});
        // The unprotected key comes from the program's settings, not from the refused file, so it
        // outlives the reset of the password state.
        const QString key = m_password.unprotectedKey;
        m_password = {};
        m_password.unprotectedKey = key;
        *mask = maskAll;
    } else if (code != 0) {
        // Codes -1 to -4, -7 and -8 keep their own reason; all others are shown as -5. So -10 is
        // told with the text for -5.
        const int shown = code == -7 || code == -8 || (code <= -1 && code >= -4) ? code : -5;
        if (message(52497, { m_session.currentFile(), checkReason(shown) }, MB_YESNO | MB_ICONSTOP) != IDYES)
            return false;
        m_session.setCurrentFile({});
        *mask = maskAll;
    }
    return true;
}
