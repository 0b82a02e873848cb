#include "platform/shell/SpecialFolders.h"

#include "platform/fs/Folders.h"
#include "platform/fs/Volumes.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

namespace pf::shell {

namespace {
QString location(QStandardPaths::StandardLocation l)
{
    return QStandardPaths::writableLocation(l);
}

QHash<int, QString> &placedFolders()
{
    static QHash<int, QString> folders;
    return folders;
}
} // namespace

void setSpecialFolderPath(int id, const QString &path)
{
    if (path.isEmpty())
        placedFolders().remove(id);
    else
        placedFolders().insert(id, path);
}

QString specialFolderPath(int id, bool create)
{
    QString p = placedFolders().value(id);
    switch (p.isEmpty() ? id : -1) {
    case csidl::PERSONAL:
        p = location(QStandardPaths::DocumentsLocation);
        break;
    case csidl::DESKTOPDIRECTORY:
        p = location(QStandardPaths::DesktopLocation);
        break;
    case csidl::MYPICTURES:
        p = location(QStandardPaths::PicturesLocation);
        break;
    case csidl::FAVORITES:
        p = location(QStandardPaths::GenericDataLocation) + QLatin1String("/Velunor/Favorites");
        break;
    case csidl::COOKIES:
        // The web profile's storage.
        p = location(QStandardPaths::GenericDataLocation) + QLatin1String("/Velunor/WebProfile");
        break;
    case csidl::INTERNET_CACHE:
        p = location(QStandardPaths::GenericCacheLocation) + QLatin1String("/Velunor/WebProfile");
        break;
    case csidl::APPDATA:
        p = location(QStandardPaths::GenericDataLocation);
        break;
    case csidl::PROGRAMS:
    case csidl::STARTMENU:
        p = location(QStandardPaths::GenericDataLocation) + QLatin1String("/applications");
        break;
    case csidl::COMMON_PROGRAMS:
        p = QStringLiteral("/usr/share/applications");
        break;
    case csidl::FONTS:
        p = location(QStandardPaths::GenericDataLocation) + QLatin1String("/fonts");
        break;
    case csidl::BITBUCKET:
        p = location(QStandardPaths::GenericDataLocation) + QLatin1String("/Trash/files");
        break;
    case csidl::TEMP:
        return fs::tempFolder();
    case csidl::PROGRAM_FOLDER:
        return fs::programFolder();
    case csidl::PROGRAM_DRIVE:
        return fs::volumeRootOf(fs::programFolder(), fs::mountedVolumes());
    case -1: // placed for the run
        break;
    default:
        // Recent, SendTo, NetHood, PrintHood, History, Windows, System and
        // the root items have no folder.
        return {};
    }
    if (create && !p.isEmpty())
        QDir().mkpath(p);
    return p;
}

IdList specialFolderList(int id)
{
    switch (id) {
    case csidl::DESKTOP:
        return IdList::empty();
    case csidl::INTERNET:
        return makeRootItem(CLSID_Internet);
    case csidl::CONTROLS:
        return makeRootItem(CLSID_MyComputer).concat(makeRootItem(CLSID_ControlPanel));
    case csidl::PRINTERS:
        return makeRootItem(CLSID_MyComputer).concat(makeRootItem(CLSID_Printers));
    case csidl::NETWORK:
        return makeRootItem(CLSID_Network);
    case csidl::DRIVES:
        return makeRootItem(CLSID_MyComputer);
    case csidl::BITBUCKET:
        return makeRootItem(CLSID_RecycleBin);
    case csidl::PERSONAL:
        return makeRootItem(CLSID_MyDocuments);
    default:
        break;
    }
    const QString p = specialFolderPath(id);
    if (p.isEmpty())
        return {};
    return listFromPath(QFile::encodeName(p));
}

} // namespace pf::shell
