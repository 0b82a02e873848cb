#pragma once
// The desktop program's command line: switches -a, -m, -r, -u, -c and -i and
// the file argument that follows them. The parser collects switch errors
// instead of showing them; start-up shows the collected message and ends.
//
// The user and computer names used by -u and -c come from the system unless a
// caller (a test) sets them.

#include <QString>

class CDesktopCommandLine
{
public:
    enum Option {
        Portable = 1,
        AutoGiven = 2,
        AutoValue = 3,
        UserIni = 5,
        NamedIni = 6,
        ComputerIni = 7,
        RedirectCookies = 8,
        RedirectFavourites = 9,
    };

    CDesktopCommandLine();

    // Clears every member first; true when the text was not empty.
    bool Parse(const QString &text);
    int GetOption(int number) const;
    // The file argument; empty when none was given.
    QString GetFileArgument() const { return m_fileArgument; }
    void setFileArgument(const QString &text) { m_fileArgument = text; }
    // The .ini path named by -u, -c or -i, or the message of a failed switch.
    QString iniPathOrError() const { return m_iniPath; }
    bool hasSwitchError() const { return m_switchError; }
    bool hasIniSwitch() const { return m_userIni || m_computerIni || m_namedIni; }

    // Names the -u and -c switches use; empty means "not available".
    void setNames(const QString &userName, const QString &computerName);
    static QString systemUserName();
    static QString systemComputerName();

    // The process's arguments as one command-line text: arguments holding a
    // blank are quoted, as a Windows shell hands them over.
    static QString joinArguments(const QStringList &arguments);

    // Before anything starts: Help for "--help" (and "-h", "-?"), Unknown
    // for an argument that begins with '-' and is none of the switches
    // (*unknown names it), else Start.
    enum class Check { Start, Help, Unknown };
    static Check checkArguments(const QStringList &arguments, QString *unknown = nullptr);
    // The switches the program takes, as "--help" prints them.
    static QString usage();

private:
    void iniFolderSwitch(
        const QString &argument, const QString &name, int noNameId, int missingId, int notFolderId);
    void clear();

    QString m_fileArgument;
    QString m_iniPath;
    bool m_portable = false;
    bool m_autoGiven = false;
    bool m_autoValue = false;
    bool m_computerIni = false;
    bool m_userIni = false;
    bool m_namedIni = false;
    bool m_switchError = false;
    bool m_redirectCookies = false;
    bool m_redirectFavourites = false;

    QString m_userName;
    QString m_computerName;
};
