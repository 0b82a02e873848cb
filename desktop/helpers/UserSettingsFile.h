#pragma once
// "UserReg.dat" beside the program: the portable edition's per-user
// settings, carried from one machine to the next. A checksummed (32-bit byte
// sum at the end) MFC archive: "User Settings ver. 1.0", the registry trees
// of the four " Roamix" keys under the current user, then the 32-bit
// integration flags. In string values the program folder's mount root is
// written "$DRIVE$" and put back on loading, so the settings follow the
// medium to another mount point.
//
// Saving writes a new file beside the old one and renames it over, so a
// failed save keeps the old settings. Loading replaces the four keys only
// when the file is whole and of this version.
//
// Errors: false with the text the user sees (52719 wrong sum, 52720 wrong
// version, 53076 damaged data, or the system's text). Reading bounds every
// count by the bytes that are there. Threading: the UI thread.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CUserSettingsFile
{
public:
    static constexpr char header[] = "User Settings ver. 1.0";
    static const QStringList &keys();

    // `drive`: the mount root of the program folder ("/media/u/STICK").
    static bool Save(const QString &path, const QString &drive, pf::u32 integrationFlags, QString *error);
    static bool Load(const QString &path, const QString &drive, pf::u32 *integrationFlags, QString *error);
    // The reading of Load on the bytes of a file.
    static bool LoadBytes(
        const QByteArray &bytes, const QString &drive, pf::u32 *integrationFlags, QString *error);
};
