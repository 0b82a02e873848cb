/*
 * Loads the file's one section into the object's members, then finishes the three paths and checks
 * them. The order matters: path placeholders are expanded first, then the user and computer names,
 * and the checks see only the finished text. When a check fails the members stay filled, while an
 * empty path or a missing file returns before any of them is touched.
 */
#include "desktop/app/PortableSettings.h"

#include "desktop/app/DesktopApp_p.h"
#include "platform/registry/IniFile.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>

namespace {
const QString section = QStringLiteral("Velunor_Desktop");
// The default for an absent key, which readValue turns into an empty string; a key whose text is
// exactly "Missing" therefore reads as absent too.
const QString missing = QStringLiteral("Missing");

QString readValue(const pf::IniFile &ini, const QString &key)
{
    // The buffer of 260 characters the values were read with.
    QString value = ini.readString(section, key, missing).left(259);
    return value == missing ? QString() : value;
}
} // namespace

bool CPortableSettings::ReplaceNamePlaceholders(
    QString &text, const QString &userName, const QString &computerName)
{
    if (!text.contains(QLatin1Char('$')))
        return false;
    bool replaced = false;
    for (const auto &[name, value] : { std::pair { QStringLiteral("$USER$"), userName },
             std::pair { QStringLiteral("$COMPUTER$"), computerName } }) {
        if (text.contains(name, Qt::CaseInsensitive)) {
            text.replace(name, value, Qt::CaseInsensitive);
            replaced = true;
        }
    }
    return replaced;
}

bool CPortableSettings::read(const QString &iniPath, const CheckDesktopFile &check, const ExpandPath &expand,
    const QString &userName, const QString &computerName, QString *failure)
{
    if (failure)
        failure->clear();
    if (iniPath.isEmpty() || !QFileInfo(iniPath).isFile())
        return false;
    const pf::IniFile ini(iniPath);
    desktopFile = readValue(ini, QStringLiteral("Desktop_File"));
    templateFolder = readValue(ini, QStringLiteral("Template_Folder"));
    aliasPath = readValue(ini, QStringLiteral("Alias_Path"));
    // Only "TRUE", in any letter case, switches it on; an absent key or "1" leaves it false.
    readOnly = readValue(ini, QStringLiteral("Read_Only")).compare(QLatin1String("TRUE"), Qt::CaseInsensitive)
        == 0;

    for (QString *value : { &desktopFile, &templateFolder, &aliasPath }) {
        if (expand) {
            const QString expanded = expand(*value);
            if (!expanded.isEmpty())
                *value = expanded.left(259);
        }
        ReplaceNamePlaceholders(*value, userName, computerName);
    }

    // An empty value passes, so each key may be left out. A named desktop file needs `check` to
    // answer 0, and fails when no `check` was given.
    const bool fileOk = desktopFile.isEmpty() || (check && check(desktopFile) == 0);
    const bool folderOk = templateFolder.isEmpty() || QFileInfo(templateFolder).isDir();
    const bool aliasOk = aliasPath.isEmpty() || QFileInfo::exists(aliasPath);
    if (fileOk && folderOk)
        return true;

    QString list;
    if (!fileOk)
        list += pf::loadString(IDS_DESKTOP_DATA_FILE) + QLatin1String(",\n");
    if (!folderOk)
        list += pf::loadString(IDS_DESKTOP_TEMPLATES_FOLDER) + QLatin1String(",\n");
    if (!aliasOk)
        list += pf::loadString(IDS_ALIAS_FILE_PATH) + QLatin1String(",\n");
    if (failure)
        *failure = desktopapp::text(IDS_INI_FILE_INVALID, { iniPath, list });
    return false;
}
