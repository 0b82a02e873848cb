// The application's side of desktop files: the reason texts of the check
// codes, the recent-file list, the choice of the start desktop, the save
// step hook and the timed autosave's call.

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopAppGroups_p.h"
#include "desktop/app/StartWizardSite.h"
#include "desktop/controls/FileDialogEx.h"
#include "desktop/file/DesktopPassword.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/SettingsLocations.h"
#include "desktop/app/SplashWindow.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/helpers/TextHelpers.h"
#include "desktop/manager/ProfileSettings.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/StartWizard.h"
#include "strings/VrDesktop.h"

#include <QDir>

#include <QFileInfo>

using namespace pf;
using namespace pf::ui;

namespace {
} // namespace

namespace {
void writeRecent(Profile &profile, const QStringList &list)
{
    for (int i = 1; i <= profilesettings::recentFileCount; ++i) {
        const QString name = profilesettings::recentFileEntry(i);
        if (i <= list.size())
            profile.WriteProfileString(profilesettings::recentFileSection, name, list.at(i - 1));
        else
            profile.deleteEntry(profilesettings::recentFileSection, name);
    }
}
} // namespace

QStringList CDesktopApp::recentFiles() const
{
    QStringList list;
    for (int i = 1; i <= profilesettings::recentFileCount; ++i) {
        const QString entry = profile().GetProfileString(
            profilesettings::recentFileSection, profilesettings::recentFileEntry(i));
        if (!entry.isEmpty())
            list << entry;
    }
    return list;
}

void CDesktopApp::addToRecentList(const QString &path)
{
    QStringList list = recentFiles();
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > profilesettings::recentFileCount)
        list.removeLast();
    writeRecent(profile(), list);
}

namespace {
QString openDesktopFileDialog(QWidget *parent, const QString &folder)
{
    CFileDialogEx dlg(true, QStringLiteral("zrd"), QString(), CFileDialogEx::OFN_FILEMUSTEXIST,
        pf::loadString(IDS_SW_DESKTOP_FILE_FILTER), parent);
    dlg.setObjectName(QStringLiteral("CZR_FileDialogOpenDesktop"));
    dlg.setWindowTitle(pf::loadString(IDS_LOADING_DESKTOP));
    dlg.setDirectory(folder);
    dlg.setOption(QFileDialog::ReadOnly);
    if (dlg.DoModal() != 1 || dlg.GetPathName().isEmpty())
        return {};
    return QFileInfo(dlg.GetPathName()).absoluteFilePath();
}
} // namespace

bool CDesktopApp::OnOpenDesktop()
{
    const QString path = ChooseDesktopFile();
    if (path.isEmpty())
        return true;
    return OpenDesktopFile(path, true, false, true, false);
}

QString CDesktopApp::ChooseDesktopFile(const QString &initialFolder)
{
    const QString folder = initialFolder.isEmpty() ? m_session.currentFolder() : initialFolder;
    const QString before = QDir::currentPath();
    const QString path = openDesktopFileDialog(mainFrame(), folder);
    QDir::setCurrent(before);
    if (!path.isEmpty())
        m_session.setCurrentFolder(QFileInfo(path).absolutePath());
    return path;
}

void CDesktopApp::OpenRecentDesktop(int index)
{
    const QString path = recentFiles().value(index);
    if (path.isEmpty())
        return;
    if (path == m_session.currentFile()) {
        OpenDesktopFile(path, true, false, true, false);
        return;
    }
    u32 mask = 0;
    const int code = CheckDesktopFile(path, &mask, false);
    if (code == 0) {
        OpenDesktopFile(path, true, false, true, false);
        return;
    }
    const int shown = code == -8 || (code <= -1 && code >= -4) ? code : -5;
    if (message(IDS_DESKTOP_FILE_CAN_NOT_OPENED_REMOVE_RECENT, { path, CDesktopSession::checkReason(shown) },
            MB_YESNO | MB_ICONSTOP, IDS_VELUNOR_DESKTOP_ERROR)
        == IDYES)
        RemoveFromRecentList(path);
}

bool CDesktopApp::BuildRecentDesktopsMenu(pf::ui::Menu *bar, u32 firstId, u32 lastId)
{
    if (!bar)
        return false;
    // The kit shows each item as a menu button of the bar; every id is one
    // it knows, so that its recently-used filtering never hides a desktop.
    pf::ui::BarKit &kit = pf::ui::BarKit::instance();
    const QStringList recent = recentFiles();
    if (recent.isEmpty()) {
        kit.addBasicCommand(firstId);
        bar->append(mf::GRAYED | mf::DISABLED, firstId, pf::loadString(IDS_NO_DESKTOPS));
        return true;
    }
    for (int i = 0; i < recent.size() && firstId + u32(i) <= lastId; ++i) {
        QString name = recent.at(i);
        // Without its extension; '&' doubled so that it is not a mnemonic.
        const QFileInfo info(name);
        if (!info.suffix().isEmpty())
            name.chop(info.suffix().size() + 1);
        const QString text = QStringLiteral("&%1 ").arg((i + 1) % 10) + DoubleAmpersands(name);
        const bool current = i == 0 && recent.at(i) == m_session.currentFile();
        kit.addBasicCommand(firstId + u32(i));
        bar->append(current ? mf::CHECKED : mf::STRING, firstId + u32(i), text);
    }
    return true;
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

bool CDesktopApp::ChooseStartDesktop(
    bool checkStreams, int reasonFlags, const QString &reasonText, const QString &proposed)
{
    CStartWizard wizard(*m_wizardSite, Registry::program(), CSplashWindow::current());
    if (!m_startup->runStartWizard(wizard, proposed, checkStreams, reasonFlags, reasonText))
        return false;
    m_strStartWizardFile = wizard.desktopFile();
    return true;
}

bool CDesktopApp::Startup::chooseQuietStartDesktop()
{
    // A ".zrd" path on the command line is the proposed file and leaves the
    // command line; else the wizard proposes the most recent desktop.
    QString proposed;
    const QString argument = m_app.m_commandLine.GetFileArgument();
    if (QFileInfo(argument).isAbsolute() && argument.endsWith(QLatin1String(".zrd"), Qt::CaseInsensitive)) {
        proposed = argument;
        m_app.m_commandLine.setFileArgument({});
    }
    m_app.m_strStartWizardFile.clear();
    if (!m_app.ChooseStartDesktop(false, 0, {}, proposed))
        return false;
    // A proposed file turned down for a new desktop is no recent desktop.
    if (!proposed.isEmpty() && m_app.m_wizardSite->pendingNewDesktop().isEmpty()
        && m_app.m_strStartWizardFile == proposed && m_app.recentFiles().value(0) != proposed)
        m_app.addToRecentList(proposed);
    return true;
}

bool CDesktopApp::Startup::chooseStartFile(u32 *mask)
{
    // The rest of the command line may name a desktop through a placeholder.
    const QString rest = m_app.m_commandLine.GetFileArgument().isEmpty()
        ? QString()
        : CSettingsLocations::ExpandPathPlaceholders(m_app.m_commandLine.GetFileArgument()).left(260);
    QString startFile;
    if (rest.endsWith(QLatin1String(".zrd"), Qt::CaseInsensitive)) {
        if (QFileInfo(rest).isFile()) {
            *mask = maskAll;
            const int code = m_app.CheckDesktopFile(rest, mask, true);
            if (code == 0) {
                startFile = rest;
            } else {
                const int shown = code == -7 || code == -8 || (code <= -1 && code >= -4) ? code : -5;
                if (m_app.message(IDS_START_FILE_CANNOT_OPEN, { rest, CDesktopSession::checkReason(shown) },
                        MB_YESNO | MB_ICONSTOP)
                    != IDYES)
                    return false;
            }
        } else if (m_app.message(IDS_START_FILE_MISSING, { rest }, MB_YESNO | MB_ICONSTOP) != IDYES) {
            return false;
        }
        m_app.m_commandLine.setFileArgument({});
    }
    if (!m_app.m_wizardSite->pendingNewDesktop().isEmpty())
        return true;
    // A desktop named on the command line goes before the most recent one.
    m_app.m_session.setCurrentFile(startFile.isEmpty() ? m_app.recentFiles().value(0) : startFile);
    // The wizard again, for the reason given; false when the start ends.
    // Afterwards the current file is the one chosen (empty: none, or a new
    // desktop is pending), and *done tells that nothing is left to check.
    const auto chooseAgain = [this](int reasonFlags, const QString &reasonText, bool *done) {
        m_app.m_bWizardMustShow = true;
        const bool chosen
            = m_app.ChooseStartDesktop(true, reasonFlags, reasonText, m_app.m_session.currentFile());
        m_app.m_bWizardMustShow = false;
        if (!chosen)
            return false;
        const QString next
            = m_app.m_wizardSite->pendingNewDesktop().isEmpty() ? m_app.recentFiles().value(0) : QString();
        // Nothing to open, or a new desktop: the desktop starts untitled.
        m_app.m_session.setCurrentFile(next);
        *done = next.isEmpty();
        return true;
    };
    // Until the chosen desktop passes its checks and has the links
    // library's data (or nothing is left to open).
    for (bool done = false; !done;) {
        *mask = maskAll;
        const int code = m_app.m_session.currentFile().isEmpty()
            ? -6
            : m_app.CheckDesktopFile(m_app.m_session.currentFile(), mask, true);
        const int password = code == 0 ? m_app.CheckDesktopPassword(m_app.m_session.currentFile()) : 0;
        if (code == 0 && password == 0) {
            const int links = m_app.IntegrateLinksData(m_app.m_session.currentFile());
            if (links == 0)
                break;
            if (!chooseAgain(CStartWizard::kReasonConversionFailed,
                    links == -13 ? QString() : CDesktopSession::checkReason(links), &done))
                return false;
            continue;
        }
        if (password != 0) {
            const QString key = m_app.m_session.password().unprotectedKey;
            m_app.m_session.password() = {};
            m_app.m_session.password().unprotectedKey = key;
        }
        // A desktop that failed its checks, or whose damage the user would
        // not accept, is no recent desktop: the next start does not offer it.
        // So is one whose password record is missing or damaged: no password
        // opens it, and the wizard's answer would bring it back at once. A
        // cancelled password keeps it on offer, with the wizard's own reason.
        const bool cancelled = password == DesktopPassword::Cancelled;
        const int failure = code != 0 ? code : password;
        if (!cancelled)
            m_app.RemoveFromRecentList(m_app.m_session.currentFile());
        const int reasonFlags = password != 0 ? CStartWizard::kReasonWrongPassword : 0;
        const QString reasonText = cancelled ? QString() : CDesktopSession::checkReason(failure);
        if (!chooseAgain(reasonFlags, reasonText, &done))
            return false;
    }
    return true;
}

void CDesktopApp::saveStep(const char *step)
{
    if (m_env.saveStepHook)
        m_env.saveStepHook(step);
}
