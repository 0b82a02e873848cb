#pragma once
// The portable initialisation file that -u, -c and -i name: one section
// "Velunor_Desktop" with the start desktop, the templates folder, the path
// alias file and the read-only switch. Reading expands placeholders and
// checks the values; the caller acts on them (registry, recent list, alias
// path) and shows the failure message.

#include <QString>

#include <functional>

class CPortableSettings
{
public:
    QString desktopFile;
    QString templateFolder;
    QString aliasPath;
    bool readOnly = false;

    // Checks a desktop file without stream checks and without messages; 0
    // when it can be used.
    using CheckDesktopFile = std::function<int(const QString &path)>;
    // Expands path placeholders ("%PERSONAL%"); an empty answer keeps the value.
    using ExpandPath = std::function<QString(const QString &text)>;

    // Reads and checks the file. False for an empty path, a missing file, or
    // values that fail their checks; *failure then holds the message to show
    // (empty for a missing file).
    bool read(const QString &iniPath, const CheckDesktopFile &check, const ExpandPath &expand,
        const QString &userName, const QString &computerName, QString *failure);

    // "$USER$" and "$COMPUTER$", found without regard to case; true when
    // anything was replaced.
    static bool ReplaceNamePlaceholders(QString &text, const QString &userName, const QString &computerName);
};
