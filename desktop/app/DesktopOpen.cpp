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
constexpr u32 streamRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
const QString recentSection = QStringLiteral("Recent File List");
constexpr int recentMax = 8;

int mapOpenError(HResult r)
{
    if (r == STG_E_READFAULT || r == STG_E_FILEALREADYEXISTS || r == STG_E_INVALIDHEADER)
        return -4;
    if (r == STG_E_SHAREVIOLATION || r == STG_E_LOCKVIOLATION)
        return -2;
    return -5;
}

u32 win32Of(HResult r)
{
    return (u32(r) & 0xFFFF0000u) == 0x80070000u || (u32(r) & 0xFFFF0000u) == 0x80030000u ? u32(r) & 0xFFFF
                                                                                          : 0;
}

bool isReadOnlyFile(const QString &path)
{
    return QFileInfo::exists(path) && ::access(QFile::encodeName(path).constData(), W_OK) != 0;
}

struct WaitCursor
{
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};
} // namespace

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

int CDesktopApp::CheckDesktopFile(const QString &path, u32 *mask, bool show)
{
    if (path.isEmpty())
        return -6;
    if (!QFileInfo(path).isFile())
        return -1;
    WaitCursor wait;
    try {
        HResult r = S_OK;
        const ComPtr<CDesktopFileStorage> container = CDesktopFileStorage::OpenFile(path, false, true, &r);
        if (!container)
            return mapOpenError(r);
        int result = container->CheckVersion();
        if (result == 0 && mask && *mask != 0) {
            *mask = maskAll;
            if (!VerifyStreamChecksums(container.get(), mask, show))
                result = -7;
        }
        return result;
    } catch (const std::exception &e) {
        qCWarning(lcDesktopApp) << "checking" << path << "failed:" << e.what();
        return -5;
    }
}

bool CDesktopApp::VerifyStreamChecksums(CDesktopFileStorage *container, u32 *mask, bool show)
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
    QString report = pf::loadString(54446) + QLatin1String("\n\t");
    QList<int> named;
    for (const DesktopStreamRow *row : desktopstreams::reportOrder()) {
        if (!(failing & row->bit) || row->reportText == 0 || named.contains(row->reportText))
            continue;
        report += pf::loadString(row->reportText) + QLatin1String(",\n\t");
        named << row->reportText;
    }
    if (!named.isEmpty())
        report.chop(3);
    report += QLatin1String(".\n") + pf::loadString(54458);
    return messageText(report, MB_YESNO | MB_ICONEXCLAMATION, 54901) == IDYES;
}

bool CDesktopApp::CheckFreeSpace(
    const QString &path, bool twice, bool show, const QString &note, qint64 *size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_nLastError = int(pf::win32FromErrno(errno ? errno : ENOENT));
        if (show) {
            QString text = pf::loadString(52462);
            if (!note.isEmpty())
                text += QLatin1Char('\n') + note;
            messageText(text, MB_OK | MB_ICONSTOP);
        }
        return false;
    }
    const qint64 need = file.size() * (twice ? 2 : 1);
    file.close();
    if (size)
        *size = need;
    for (;;) {
        QStorageInfo volume(QFileInfo(path).absolutePath());
        if (volume.bytesAvailable() < 0 || need <= volume.bytesAvailable())
            return true;
        if (!show) {
            m_nLastError = -6;
            return false;
        }
        const QString needText = QLocale().formattedDataSize(need);
        if (message(52463, { volume.rootPath(), needText }, MB_OKCANCEL | MB_ICONEXCLAMATION, 54901)
            != IDOK) {
            if (!note.isEmpty())
                messageText(note, MB_OK | MB_ICONEXCLAMATION);
            m_nLastError = -6;
            return false;
        }
    }
}

bool CDesktopApp::MakeWorkingCopy(
    const QString &path, QString *copy, bool twice, bool show, const QString &note)
{
    if (!QFileInfo(path).isFile()) {
        *copy = pf::loadString(52457);
        return false;
    }
    if (isReadOnlyFile(path) || m_bWorkingCopiesOff) {
        *copy = path;
        return true;
    }
    if (!CheckFreeSpace(path, twice, show, note)) {
        *copy = pf::loadString(52935);
        return false;
    }
    // The working copy is made whole under its final name before anyone
    // uses it: data is copied, flushed and only then handed out.
    const QFileInfo info(path);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/VD~XXXXXX.tmp"));
    temp.setAutoRemove(true);
    int error = 0;
    if (!temp.open()) {
        error = EACCES;
    } else {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) {
            error = EACCES;
        } else {
            QByteArray buffer(1 << 16, Qt::Uninitialized);
            for (;;) {
                const qint64 n = source.read(buffer.data(), buffer.size());
                if (n < 0) {
                    error = EIO;
                    break;
                }
                if (n == 0)
                    break;
                if (temp.write(buffer.constData(), n) != n) {
                    error = ENOSPC;
                    break;
                }
            }
            if (!error && (!temp.flush() || ::fsync(temp.handle()) != 0))
                error = errno ? errno : EIO;
        }
    }
    if (error) {
        m_nLastError = int(pf::win32FromErrno(error));
        const QString reason = pf::systemErrorText(u32(m_nLastError)).trimmed();
        *copy = reason.isEmpty() ? pf::loadString(52305) : reason;
        if (show) {
            QString text = desktopapp::text(52464, { *copy });
            if (!note.isEmpty())
                text += QLatin1Char('\n') + note;
            messageText(text, MB_OK | MB_ICONSTOP);
        }
        return false;
    }
    temp.setAutoRemove(false);
    *copy = temp.fileName();
    return true;
}

ComPtr<CDesktopFileStorage> CDesktopApp::OpenDesktopStorage(
    const QString &path, bool create, bool show, const QString &displayName, bool confirm)
{
    WaitCursor wait;
    bool readOnly = false;
    if (!create) {
        readOnly = isReadOnlyFile(path);
        if (readOnly && confirm
            && message(52296, { displayName }, MB_YESNO | MB_ICONEXCLAMATION, 54901) != IDYES) {
            m_nLastError = -9;
            return {};
        }
    } else if (QFileInfo::exists(path)) {
        if (isReadOnlyFile(path)) {
            if (confirm && message(52304, { displayName }, MB_YESNO | MB_ICONEXCLAMATION, 54901) != IDYES)
                return {};
            QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        }
        if (!QFile::remove(path) || isReadOnlyFile(path)) {
            const QString reason = pf::systemErrorText(pf::win32FromErrno(errno ? errno : EACCES)).trimmed();
            message(52306, { displayName, reason.isEmpty() ? pf::loadString(52305) : reason },
                MB_OK | MB_ICONSTOP);
            return {};
        }
    }
    HResult r = S_OK;
    ComPtr<CDesktopFileStorage> container = CDesktopFileStorage::OpenFile(path, create, readOnly, &r);
    if (r == STG_E_INVALIDHEADER && show) {
        if (create) {
            if (message(52294, { displayName }, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
                container = CDesktopFileStorage::OpenFile(path, true, false, &r);
        } else {
            message(52293, { displayName }, MB_OK | MB_ICONSTOP);
            return {};
        }
    }
    if (failed(r)) {
        m_nLastError = int(win32Of(r));
        if (show && r != STG_E_INVALIDHEADER) {
            int detail = 52305;
            if (r == STG_E_SHAREVIOLATION || r == STG_E_LOCKVIOLATION)
                detail = 52307;
            else if (r == STG_E_FILEALREADYEXISTS)
                detail = 52825;
            else if (r == STG_E_MEDIUMFULL)
                detail = 52474;
            message(52308, { displayName, pf::loadString(detail) }, MB_OK | MB_ICONSTOP);
        }
        return {};
    }
    if (create) {
        if (!container->WriteVersion())
            return {};
        container->SetCurrentFormat();
    } else if (container->CheckVersion() == -3) {
        message(52295, { displayName }, MB_OK | MB_ICONSTOP);
        return {};
    }
    m_bReadOnlyUse = readOnly;
    return container;
}

int CDesktopApp::LoadDesktopFile(
    const QString &workingCopy, const QString &displayName, u32 mask, bool readOnlyAccepted)
{
    WaitCursor wait;
    if (workingCopy.isEmpty() || !QFileInfo(workingCopy).isFile()) {
        m_nLastError = 2; // ERROR_FILE_NOT_FOUND
        return -2;
    }
    auto container = OpenDesktopStorage(workingCopy, false, true, displayName, !readOnlyAccepted);
    if (!container)
        return m_nLastError == -9 ? -9 : -2;
    ++m_nReentrancy;
    if (m_pMonitor)
        m_pMonitor->SetOperation(pf::loadString(52286));
    m_document->ResetDesktopSettings(true);
    m_document->ResetDesktop();
    if (m_pMonitor)
        m_pMonitor->SetOperation(pf::loadString(52025));
    m_bLoading = true;

    int result = 1;
    try {
        bool stopped = false;
        for (const DesktopStreamRow *step : desktopstreams::loadOrder()) {
            const bool optional = step->rule == StreamLoadRule::AskOptional;
            if (stopped) {
                if (optional)
                    continue;
                break;
            }
            if (!(mask & step->bit)) {
                m_document->ResetData(step->bit);
                continue;
            }
            const int r = m_document->StreamData(step->bit, container.get(), true, true);
            if (r == 1)
                continue;
            if (r == -1) {
                message(step->versionText, {}, MB_OK | MB_ICONEXCLAMATION, 54901);
                if (step->resetOnFailure)
                    m_document->ResetData(step->bit);
                continue;
            }
            if (optional && r == -2)
                continue;
            const int answer = message(step->loadFailText, {}, MB_OKCANCEL | MB_ICONEXCLAMATION, 54901);
            if (step->resetOnFailure)
                m_document->ResetData(step->bit);
            if (step->rule == StreamLoadRule::AskContinue || answer == IDOK)
                continue;
            result = -3;
            stopped = true;
        }
        if (m_pMonitor)
            m_pMonitor->SetOperation(pf::loadString(52287));
        if (result == 1) {
            if (!(mask & maskNameSpace) || SerializeNameSpaceStream(container.get(), true, true) != 1)
                m_document->ResetNameSpace();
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
    if (result == 1) {
        m_pStorage = std::move(container);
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

bool CDesktopApp::IsStorageChecksummed() const
{
    return !m_pStorage || m_pStorage->IsCurrentFormat();
}

int CDesktopApp::ReadApplicationSettings(const QString &path, bool streamIntact)
{
    WaitCursor wait;
    auto container = OpenDesktopStorage(path, false, true, path, false);
    if (!container) {
        RemoveFromRecentList(path);
        return -2;
    }
    if (SerializeApplicationStream(container.get(), true, streamIntact) != 1)
        SetDefaultWindowRect();
    return 1;
}

bool CDesktopApp::ReopenDesktopFile(
    const QString &path, bool show, bool readOnlyAccepted, const QString &note)
{
    if (!QFileInfo(path).isFile())
        return false;
    m_fileLock.unlock();
    u32 mask = maskAll;
    int code = CheckDesktopFile(path, &mask, show);
    if (!show && code == -7)
        code = 0;
    if (code != 0) {
        if (show)
            messageText(desktopapp::text(54459, { path, checkReason(code) }) + QLatin1Char('\n') + note,
                MB_OK | MB_ICONEXCLAMATION, 54901);
        return false;
    }
    QString copy;
    if (!MakeWorkingCopy(path, &copy, true, show, pf::loadString(54460)))
        return false;
    m_bReadOnlyUse = copy == path;
    m_pStorage.reset();
    if (!m_bReadOnlyUse && m_fileLock.tryLock(path) != 0) {
        QFile::remove(copy);
        if (show)
            messageText(desktopapp::text(54459, { path, checkReason(-2) }) + QLatin1Char('\n') + note,
                MB_OK | MB_ICONEXCLAMATION, 54901);
        return false;
    }
    m_pStorage = OpenDesktopStorage(copy, false, false, path, !readOnlyAccepted);
    if (!m_pStorage) {
        if (copy != path)
            QFile::remove(copy);
        m_fileLock.unlock();
        if (show)
            messageText(desktopapp::text(54459, { path, checkReason(-2) }) + QLatin1Char('\n') + note,
                MB_OK | MB_ICONEXCLAMATION, 54901);
        return false;
    }
    m_strCurrentFile = path;
    m_strWorkingCopy = copy;
    m_strTitle = QFileInfo(path).completeBaseName();
    m_strCurrentFolder = QFileInfo(path).absolutePath();
    QDir::setCurrent(m_strCurrentFolder);
    return true;
}

bool CDesktopApp::OpenDesktopFile(
    const QString &path, bool interactive, bool readOnlyAccepted, bool normalOpen, bool startup)
{
    const bool isCurrent = !m_strCurrentFile.isEmpty() && path == m_strCurrentFile;
    bool reload = false;
    if (interactive && isCurrent) {
        if (message(52312, { path }, MB_YESNO | MB_ICONQUESTION, 54901) != IDYES)
            return false;
        reload = true;
    }
    if (!readOnlyAccepted && isReadOnlyFile(path)) {
        if (message(52296, { path }, MB_YESNO | MB_ICONEXCLAMATION, 54901) != IDYES)
            return false;
        readOnlyAccepted = true;
    }
    const DesktopWindowRect rect = m_rcWindow;
    const bool maximised = m_bMaximised, fullScreen = m_bFullScreen;
    // The password of the desktop open now comes back when the new file
    // does not replace it.
    const DesktopPasswordState previousPassword = m_password;

    bool save = false;
    bool all = true;
    if (interactive && !reload && (!m_pStorage || m_document->IsDesktopModified())) {
        save = true;
        if (m_bWorkingCopiesOff) {
            save = false;
        } else if (m_document->AskBeforeSaving() && m_nAutosaveMode == 0 && IsStorageChecksummed()) {
            const int answer = message(52311, {}, MB_YESNOCANCEL | MB_ICONQUESTION, 54907);
            if (answer == IDCANCEL)
                return false;
            if (answer == IDNO)
                save = false;
        }
    }
    bool created = false;
    createMonitor(52290, &created);
    if (isCurrent)
        closeWorkingCopy();

    u32 mask = maskAll;
    int code = CheckDesktopFile(path, &mask, true);
    if (code == 0)
        code = CheckDesktopPassword(path);
    if (code != 0) {
        m_password = previousPassword;
        message(52882, { path, checkReason(code) }, MB_OK | MB_ICONSTOP);
        m_nLastError = 0;
        destroyMonitor(created);
        return false;
    }
    QString copy;
    if (!MakeWorkingCopy(path, &copy, true, true, {})) {
        m_password = previousPassword;
        destroyMonitor(created);
        return false;
    }
    if (reload || isCurrent) {
        m_pStorage.reset();
        m_strCurrentFile.clear();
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
    const QString previousFile = m_strCurrentFile;
    closeWorkingCopy();
    if (m_pMainFrame)
        m_pMainFrame->hide();
    m_bReadOnlyUse = copy == path;
    SetBusy(true);
    const int result = LoadDesktopFile(copy, path, mask, readOnlyAccepted);
    if (result == -2) {
        if (copy != path)
            QFile::remove(copy);
        if (!previousFile.isEmpty())
            ReopenDesktopFile(previousFile, false, true, pf::loadString(54461));
        m_password = previousPassword;
    } else if (result == 1) {
        m_strCurrentFile = path;
        m_strWorkingCopy = copy;
        if (!m_bReadOnlyUse)
            m_fileLock.tryLock(path);
        m_strTitle = QFileInfo(path).completeBaseName();
        m_strCurrentFolder = QFileInfo(path).absolutePath();
        QDir::setCurrent(m_strCurrentFolder);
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
        m_strCurrentFile.clear();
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

void CDesktopApp::addToRecentList(const QString &path)
{
    QStringList list = recentFiles();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > recentMax)
        list.removeLast();
    writeRecent(profile(), list);
}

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

bool CDesktopApp::ChooseStartDesktop(u32 *mask)
{
    // Quiet form: a ".zrd" path on the command line is the proposed file.
    QString proposed;
    const QString argument = m_commandLine.GetFileArgument();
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
    m_strCurrentFile = recent.value(0);
    if (m_strCurrentFile.isEmpty())
        return true;
    *mask = maskAll;
    const int code = CheckDesktopFile(m_strCurrentFile, mask, true);
    const int password = code == 0 ? CheckDesktopPassword(m_strCurrentFile) : 0;
    if (password != 0) {
        // A cancelled prompt was the user's answer; a damaged record is told.
        if (password != -9
            && message(52497, { m_strCurrentFile, checkReason(password) }, MB_YESNO | MB_ICONSTOP) != IDYES)
            return false;
        m_strCurrentFile.clear();
        const QString key = m_password.unprotectedKey;
        m_password = {};
        m_password.unprotectedKey = key;
        *mask = maskAll;
    } else if (code != 0) {
        const int shown = code == -7 || code == -8 || (code <= -1 && code >= -4) ? code : -5;
        if (message(52497, { m_strCurrentFile, checkReason(shown) }, MB_YESNO | MB_ICONSTOP) != IDYES)
            return false;
        m_strCurrentFile.clear();
        *mask = maskAll;
    }
    return true;
}
