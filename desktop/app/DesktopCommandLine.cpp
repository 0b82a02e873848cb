/*
 * Reads the command line in two separate passes. checkArguments looks at the single arguments and
 * decides whether to start, show the usage or refuse, while Parse takes one text, such as
 * joinArguments builds, and fills the members behind GetOption and the getters. Each pass has its
 * own switch list, so a new switch belongs in both and in usage. Parse also looks at the file
 * system for -u, -c and -i. After a failure the path member holds a message, so hasSwitchError has
 * to be asked before that text is used as a path.
 */
#include "desktop/app/DesktopCommandLine.h"

#include "desktop/app/DesktopApp_p.h"
#include "strings/VrDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

// The names are read once here and clear leaves them alone, so they serve every later Parse.
CDesktopCommandLine::CDesktopCommandLine()
    : m_userName(systemUserName())
    , m_computerName(systemComputerName())
{
}

// Parse builds the .ini path while it runs, so new names have an effect on the next Parse and not
// on a path already made.
void CDesktopCommandLine::setNames(const QString &userName, const QString &computerName)
{
    m_userName = userName;
    m_computerName = computerName;
}

QString CDesktopCommandLine::systemUserName()
{
    // The login name of the process owner; the environment is the fallback
    // for systems without a passwd entry (containers).
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    // With USER unset this is an empty string, which iniFolderSwitch reports as a missing name.
    return qEnvironmentVariable("USER");
}

QString CDesktopCommandLine::systemComputerName()
{
    return QSysInfo::machineHostName();
}

QString CDesktopCommandLine::joinArguments(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &a : arguments) {
        // An argument that already starts with a quote goes through unchanged, so it is not quoted
        // twice. The arguments "-a1" and "my desk" become -a1 "my desk".
        if (a.contains(QLatin1Char(' ')) && !a.startsWith(QLatin1Char('"')))
            parts << QLatin1Char('"') + a + QLatin1Char('"');
        else
            parts << a;
    }
    return parts.join(QLatin1Char(' '));
}

// The scan ends at the first help word or unknown switch, so of the two the earlier one decides.
// *unknown is written only together with Check::Unknown.
CDesktopCommandLine::Check CDesktopCommandLine::checkArguments(const QStringList &arguments, QString *unknown)
{
    bool valueNext = false;
    for (const QString &a : arguments) {
        // The value is skipped unseen, even when it begins with '-': after "-u", the argument
        // "--help" counts as the folder.
        if (valueNext) {
            // The path of -u, -c or -i given as the next argument.
            valueNext = false;
            continue;
        }
        if (!a.startsWith(QLatin1Char('-')))
            continue;
        // One or two dashes are taken off. A third stays in the word and makes it unknown.
        QString word = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        if (word == QLatin1String("help") || word == QLatin1String("h") || word == QLatin1String("?"))
            return Check::Help;
        // The options Qt itself takes (a session manager's restart passes
        // "-session ID"); those of the first list have a value.
        static const QStringList qtWithValue { QStringLiteral("platform"),
            QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"), QStringLiteral("plugin"),
            QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"),
            QStringLiteral("style"), QStringLiteral("stylesheet"), QStringLiteral("session"),
            QStringLiteral("display"), QStringLiteral("geometry"), QStringLiteral("name"),
            QStringLiteral("title"), QStringLiteral("visual") };
        static const QStringList qtFlags { QStringLiteral("reverse"), QStringLiteral("widgetcount"),
            QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync") };
        // Qt's options have to be tested before the single letters: "-reverse" would otherwise
        // reach the 'r' case with the value "everse" and be refused.
        if (qtWithValue.contains(word) || qtFlags.contains(word)) {
            valueNext = qtWithValue.contains(word);
            continue;
        }
        // A lone "-" leaves an empty word, whose null letter ends in the default case as unknown.
        // Letters match in either case, values only in lower case.
        const QChar letter = word.isEmpty() ? QChar() : word.at(0).toLower();
        const QString value = word.mid(1);
        bool known = false;
        switch (letter.unicode()) {
        case 'a':
            known = value == QLatin1String("0") || value == QLatin1String("1");
            break;
        case 'm':
            known = value.isEmpty();
            break;
        case 'r':
            known = value == QLatin1String("c") || value == QLatin1String("f");
            break;
        case 'u':
        case 'c':
        case 'i':
            // Any value passes here, as the path is tested later by Parse. "-ix.ini" carries its
            // path with it, while a bare "-i" makes the next argument the path.
            known = true;
            valueNext = value.isEmpty();
            break;
        default:
            break;
        }
        if (!known) {
            if (unknown)
                *unknown = a;
            return Check::Unknown;
        }
    }
    return Check::Start;
}

QString CDesktopCommandLine::usage()
{
    return QStringLiteral("Usage: vrdesktop [switches] [desktop file]\n"
                          "  -a0, -a1       start without or with the automatic start\n"
                          "  -m             portable mode: settings beside the program\n"
                          "  -rc, -rf       keep cookies or favourites beside the program\n"
                          "  -u FOLDER      settings from FOLDER/<user name>.ini\n"
                          "  -c FOLDER      settings from FOLDER/<computer name>.ini\n"
                          "  -i FILE        settings from FILE\n"
                          "  --help         show this text and end\n");
}

void CDesktopCommandLine::clear()
{
    m_fileArgument.clear();
    m_iniPath.clear();
    m_portable = m_autoGiven = m_autoValue = false;
    m_computerIni = m_userIni = m_namedIni = false;
    m_switchError = m_redirectCookies = m_redirectFavourites = false;
}

// Flags come back as 0 or 1, and a number outside the enum gives 0. AutoValue tells something only
// when AutoGiven is 1, since it is 0 without the switch too.
int CDesktopCommandLine::GetOption(int number) const
{
    switch (number) {
    case Portable:
        return m_portable;
    case AutoGiven:
        return m_autoGiven;
    case AutoValue:
        return m_autoValue;
    case UserIni:
        return m_userIni;
    case NamedIni:
        return m_namedIni;
    case ComputerIni:
        return m_computerIni;
    case RedirectCookies:
        return m_redirectCookies;
    case RedirectFavourites:
        return m_redirectFavourites;
    default:
        return 0;
    }
}

namespace {
QString trimLeft(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString trimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}
} // namespace

// For the folder /srv/ini/ and the name anna the path becomes /srv/ini/anna.ini, and that file
// must exist. The folder is tested before the name, so a missing name is reported only for a
// folder that exists.
void CDesktopCommandLine::iniFolderSwitch(
    const QString &argument, const QString &name, int noNameId, int missingId, int notFolderId)
{
    // An error left by an earlier -u, -c or -i is dropped, because the last of these switches
    // decides.
    m_switchError = false;
    if (QFileInfo(argument).isDir()) {
        if (name.isEmpty()) {
            m_iniPath = desktopapp::text(noNameId);
            m_switchError = true;
            return;
        }
        m_iniPath = QDir::cleanPath(argument) + QLatin1Char('/') + name + QLatin1String(".ini");
        if (!QFileInfo(m_iniPath).isFile()) {
            // The failed path is put into the message before the message takes its place in the
            // same member.
            m_iniPath = desktopapp::text(missingId, { m_iniPath });
            m_switchError = true;
        }
        return;
    }
    m_iniPath = desktopapp::text(notFolderId, { argument });
    m_switchError = true;
}

// An empty text returns false, but only after the members of an earlier parse are cleared. True
// does not mean success: a failed switch shows in hasSwitchError alone.
bool CDesktopCommandLine::Parse(const QString &input)
{
    clear();
    QString text = input.trimmed();
    if (text.isEmpty())
        return false;

    while (text.startsWith(QLatin1Char('-'))) {
        qsizetype i = 0;
        // All leading dashes go, so "--a1" reads like "-a1". At least one goes on each turn, which
        // lets the outer loop end.
        while (i < text.size() && text.at(i) == QLatin1Char('-'))
            ++i;
        text = text.mid(i);
        const QChar letter = text.isEmpty() ? QChar() : text.at(0).toLower();
        text = text.mid(1);

        QString argument;
        if (text.startsWith(QLatin1Char('"'))) {
            // For -i"/a b/x.ini" desk the value is /a b/x.ini and "desk" is left over. Without a
            // closing quote the rest of the text is the value.
            const qsizetype close = text.indexOf(QLatin1Char('"'), 1);
            if (close >= 0) {
                argument = text.mid(1, close - 1);
                text = trimLeft(text.mid(close + 1));
            } else {
                argument = trimRight(text.mid(1));
                text.clear();
            }
        } else {
            // An unquoted value may hold blanks. It ends before the first " -" found behind at
            // least one character: "1 -rc" gives "1" and leaves "-rc".
            const qsizetype dash = text.indexOf(QLatin1String(" -"));
            if (dash > 0) {
                argument = trimRight(text.left(dash));
                text = trimLeft(text.mid(dash));
            } else {
                argument = text;
                text.clear();
            }
        }

        switch (letter.unicode()) {
        case 'a':
            // Any other value changes neither flag, so a setting from an earlier -a stays.
            if (argument == QLatin1String("0") || argument == QLatin1String("1")) {
                m_autoGiven = true;
                m_autoValue = argument == QLatin1String("1");
            }
            break;
        case 'm':
            m_portable = true;
            break;
        case 'r':
            if (argument == QLatin1String("c"))
                m_redirectCookies = true;
            else if (argument == QLatin1String("f"))
                m_redirectFavourites = true;
            break;
        // A path never begins with a blank here: a Linux shell separates the
        // switch from its path ("-i file.ini"), so the blank is dropped.
        case 'u':
            iniFolderSwitch(trimLeft(argument), m_userName, IDS_SWITCH_U_NO_USER, IDS_SWITCH_U_FILE_MISSING,
                IDS_SWITCH_U_FOLDER_MISSING);
            m_userIni = true;
            // The three .ini switches share m_iniPath, so just the last one given keeps its flag.
            m_computerIni = m_namedIni = false;
            break;
        case 'c':
            iniFolderSwitch(trimLeft(argument), m_computerName, IDS_SWITCH_C_NO_COMPUTER,
                IDS_SWITCH_C_FILE_MISSING, IDS_SWITCH_C_FOLDER_MISSING);
            m_computerIni = true;
            m_userIni = m_namedIni = false;
            break;
        case 'i': {
            const QString path = trimLeft(argument);
            m_switchError = !QFileInfo(path).isFile();
            // The error flag must be set first, as it decides whether the member takes the path or
            // the message.
            m_iniPath = m_switchError ? desktopapp::text(IDS_SWITCH_I_FILE_MISSING, { path }) : path;
            m_namedIni = true;
            m_userIni = m_computerIni = false;
            break;
        }
        default:
            break;
        }
    }

    // Text behind the closing quote is dropped. Without a closing quote the text is kept as it
    // stands.
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), 1);
        if (close > 0)
            text = text.mid(1, close - 1);
    }
    m_fileArgument = text;
    return true;
}
