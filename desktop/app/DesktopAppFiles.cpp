// The application's side of desktop files: the reason texts of the check
// codes, the recent-file list, the choice of the start desktop, the save
// step hook and the timed autosave's call.

#include "desktop/app/DesktopApp.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/app/ZR_MainFrame.h"
#include "platform/registry/Profile.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

using namespace pf;
using namespace pf::ui;

namespace {
const QString recentSection = QStringLiteral("Recent File List");
constexpr int recentMax = 8;
} // namespace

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
        const QString key = m_session.password().unprotectedKey;
        m_session.password() = {};
        m_session.password().unprotectedKey = key;
        *mask = maskAll;
    } else if (code != 0) {
        const int shown = code == -7 || code == -8 || (code <= -1 && code >= -4) ? code : -5;
        if (message(52497, { m_session.currentFile(), checkReason(shown) }, MB_YESNO | MB_ICONSTOP) != IDYES)
            return false;
        m_session.setCurrentFile({});
        *mask = maskAll;
    }
    return true;
}
void CDesktopApp::saveStep(const char *step)
{
    if (m_env.saveStepHook)
        m_env.saveStepHook(step);
}
