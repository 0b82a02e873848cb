/*
 * Looks up, edits and installs desktop associations as plain text files. A lookup walks the
 * mimeapps.list files in order of precedence, parses each one afresh and checks that the desktop
 * entry it names exists. A change is first built in memory as the complete new text and then goes
 * through writeFile, which leaves an identical file alone. MIME packages take one step more:
 * update-mime-database has to run after the package file changes, because the desktop reads the
 * database built from it. Nothing is cached between calls, so each call sees the files as they are
 * then.
 */
#include "platform/shell/XdgAssociations.h"

#include "platform/fs/ReplaceFile.h"
#include "platform/shell/ShellLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>

namespace pf::shell::xdg {

namespace {

// How long update-mime-database may take over the user's MIME folder.
constexpr int kMimeUpdateMs = 30000;

QStringList applicationDirs()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// The order of this list is the precedence. With XDG_CURRENT_DESKTOP "X:Y", each folder gives
// x-mimeapps.list, y-mimeapps.list and then mimeapps.list before the next folder has its turn, and
// the config folders come before the application folders.
QStringList mimeAppsFiles()
{
    QStringList desktops;
    for (const QString &d :
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops.append(d.toLower() + QLatin1Char('-'));
    // The empty prefix stands for the common mimeapps.list and comes last, so the desktops' own
    // files win within a folder.
    desktops.append(QString());
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    dirs += applicationDirs();
    QStringList files;
    for (const QString &dir : dirs)
        for (const QString &prefix : desktops)
            files.append(dir + QLatin1Char('/') + prefix + QStringLiteral("mimeapps.list"));
    return files;
}

// Unchanged files are not written again, so a second run changes nothing.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    old.close();
    // A new home may lack these folders, so they are made before the file is put in place.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const int err = pf::fs::replaceFile(path, bytes)) {
        qCWarning(lcShell) << "cannot write" << path << std::strerror(err);
        return false;
    }
    return true;
}

// A file that is already gone counts as removed, so a removal can be repeated.
bool removeFile(const QString &path)
{
    if (QFile::exists(path) && !QFile::remove(path)) {
        qCWarning(lcShell) << "cannot remove" << path;
        return false;
    }
    return true;
}

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool updateMimeDatabase()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty()) {
        qCWarning(lcShell) << "update-mime-database is not installed";
        return false;
    }
    // Blocks the calling thread until the tool ends or the time is up. waitForFinished also
    // answers false when the tool did not start, and a tool still running then is killed when
    // process goes out of scope.
    QProcess process;
    process.start(tool, { dataHome() + QStringLiteral("/mime") });
    if (!process.waitForFinished(kMimeUpdateMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qCWarning(lcShell).noquote() << "update-mime-database failed:" << process.readAllStandardError();
        return false;
    }
    return true;
}

// Double quotes are escaped along with the angle brackets and the ampersand, so the result fits
// attribute values as well as element text.
QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// "Text/HTML=a.desktop;b.desktop;" becomes the key "text/html" with the list a.desktop, b.desktop.
// Keys are in lower case, so a lookup has to lower its own key too.
QHash<QString, QStringList> parseMimeDefaults(QByteArrayView text)
{
    QHash<QString, QStringList> defaults;
    bool inDefaults = false;
    for (const QByteArray &raw : text.toByteArray().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the section, so entries of groups such as [Added Associations]
            // are not taken for defaults.
            inDefaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inDefaults || eq <= 0)
            continue;
        const QString mime = line.left(eq).trimmed().toLower();
        // When a type is repeated, its first line counts and later ones are ignored.
        if (!defaults.contains(mime))
            defaults.insert(mime, line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts));
    }
    return defaults;
}

// A file that cannot be opened reads as one without defaults, which lets defaultApplication go on
// to the next file.
QHash<QString, QStringList> readMimeDefaults(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMimeDefaults(file.readAll());
}

QString userMimeAppsList()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/mimeapps.list");
}

bool isDesktopEntryInstalled(const QString &desktopId)
{
    for (const QString &dir : applicationDirs())
        if (QFileInfo::exists(dir + QLatin1Char('/') + desktopId))
            return true;
    return false;
}

QString defaultApplication(const QString &mimeType)
{
    const QString key = mimeType.toLower();
    for (const QString &file : mimeAppsFiles()) {
        const auto defaults = readMimeDefaults(file);
        const auto it = defaults.constFind(key);
        if (it == defaults.constEnd())
            continue;
        // An entry whose program was uninstalled is passed over. If the first file names only
        // gone.desktop and a later one names an installed a.desktop, the answer is a.desktop.
        for (const QString &app : *it)
            if (isDesktopEntryInstalled(app))
                return app;
    }
    return {};
}

// Copies the old text line by line and rewrites only the default lines of the given types. With
// us.desktop as `us`, "text/html=a.desktop;us.desktop;" becomes "text/html=us.desktop;a.desktop;"
// when the type is in `add`, and "text/html=a.desktop;" when it is in `remove`. A type in both
// lists is treated as added.
QByteArray updatedMimeApps(
    const QByteArray &old, const QStringList &add, const QStringList &remove, const QString &us)
{
    QStringList lines = QString::fromUtf8(old).split(QLatin1Char('\n'));
    if (old.isEmpty())
        lines.clear();
    // A final newline leaves an empty last piece after the split. It is dropped here because the
    // return adds one newline, and otherwise the file would grow by a blank line at each update.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    auto has = [](const QStringList &list, const QString &mime) {
        return list.contains(mime, Qt::CaseInsensitive);
    };
    // Types of `add` that still need a line of their own.
    QStringList pending = add;
    QStringList out;
    bool inDefaults = false;
    auto flushPending = [&] {
        for (const QString &mime : std::as_const(pending))
            out.append(mime + QLatin1Char('=') + us + QLatin1Char(';'));
        pending.clear();
    };
    for (const QString &line : std::as_const(lines)) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            // The section ends at this header, so the types without a line are added now, before
            // the header is copied; any later and they would land in another group.
            if (inDefaults)
                flushPending();
            inDefaults = t == QLatin1String("[Default Applications]");
            out.append(line);
            continue;
        }
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        const QString mime = eq > 0 ? t.left(eq).trimmed() : QString();
        if (!inDefaults || mime.isEmpty() || !(has(add, mime) || has(remove, mime))) {
            out.append(line);
            continue;
        }
        QStringList apps = t.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Taken out first in both cases: this is the whole removal for `remove`, and for `add` it
        // keeps `us` from standing twice after the prepend.
        apps.removeAll(us);
        if (has(add, mime)) {
            apps.prepend(us);
            pending.removeAll(mime);
        }
        // A line that named only `us` disappears instead of staying behind with an empty list.
        if (!apps.isEmpty())
            out.append(mime + QLatin1Char('=') + apps.join(QLatin1Char(';')) + QLatin1Char(';'));
    }
    // Left over: the file had no such section (a section seen earlier took
    // its entries when it ended).
    if (!pending.isEmpty()) {
        // When the text ends inside the section, the entries go straight below its last line and
        // need no second header.
        if (!inDefaults)
            out.append(QStringLiteral("[Default Applications]"));
        flushPending();
    }
    return (out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

bool updateUserDefaults(const QStringList &add, const QStringList &remove, const QString &us)
{
    const QString path = userMimeAppsList();
    QByteArray old;
    {
        QFile in(path);
        // A file that exists but cannot be read stops the update. Going on with empty text would
        // replace the user's other choices with ours alone. A missing file is fine and starts from
        // empty text.
        if (in.exists() && !in.open(QIODevice::ReadOnly)) {
            qCWarning(lcShell) << "cannot read" << path << in.errorString();
            return false;
        }
        if (in.isOpen())
            old = in.readAll();
    }
    return writeFile(path, updatedMimeApps(old, add, remove, us));
}

// For example /a b/c$d gets a backslash before the dollar sign, then that backslash is doubled,
// giving "/a b/c\\$d" with the quotes. A backslash in the path itself ends up as four.
QString execArgument(const QString &path)
{
    // A plain path stays as it is (some readers take the first word as the
    // program); one with blanks or reserved characters is quoted and escaped
    // as the format says, with backslashes doubled once more for the string
    // value itself.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`%");
    // An empty argument is not plain: it comes out as a pair of quotes, so it still counts as an
    // argument.
    bool plain = !path.isEmpty();
    for (const QChar c : path)
        plain = plain && !reserved.contains(c);
    if (plain)
        return path;
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Has to follow the loop, since the backslashes added there must be doubled as well.
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    // A field code is written "%%" in an argument.
    quoted.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString desktopEntryPath(const QString &desktopId)
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QLatin1Char('/')
        + desktopId;
}

bool writeDesktopEntry(const QString &desktopId, const QString &text)
{
    const QString path = desktopEntryPath(desktopId);
    return text.isEmpty() ? removeFile(path) : writeFile(path, text.toUtf8());
}

QString mimePackagePath(const QString &name)
{
    return dataHome() + QStringLiteral("/mime/packages/") + name + QStringLiteral(".xml");
}

// The text depends only on the types and their order, which lets writeMimePackage compare it byte
// for byte; the same types in another order count as a change.
QString mimePackageText(const QList<MimeTypeInfo> &types)
{
    QString text
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const MimeTypeInfo &t : types) {
        text += QStringLiteral("  <mime-type type=\"%1\">\n").arg(xmlEscaped(t.type));
        text += QStringLiteral("    <comment>%1</comment>\n").arg(xmlEscaped(t.comment));
        if (!t.icon.isEmpty())
            text += QStringLiteral("    <generic-icon name=\"%1\"/>\n").arg(xmlEscaped(t.icon));
        text += QStringLiteral("    <glob pattern=\"%1\"/>\n").arg(xmlEscaped(t.glob));
        text += QStringLiteral("  </mime-type>\n");
    }
    return text + QStringLiteral("</mime-info>\n");
}

// `changed` speaks of the package file and not of the database: it is already true when
// update-mime-database then fails and the result is false.
bool writeMimePackage(const QString &name, const QList<MimeTypeInfo> &types, bool *changed)
{
    const QString path = mimePackagePath(name);
    const QByteArray bytes = mimePackageText(types).toUtf8();
    QFile old(path);
    if (changed)
        *changed = false;
    // An equal package ends here, which spares the caller the run of the tool.
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    old.close();
    if (!writeFile(path, bytes))
        return false;
    if (changed)
        *changed = true;
    return updateMimeDatabase();
}

bool removeMimePackage(const QString &name)
{
    const QString path = mimePackagePath(name);
    if (!QFile::exists(path))
        return true;
    // The database is rebuilt only once the file is gone, as it would otherwise take the package
    // in again.
    return removeFile(path) && updateMimeDatabase();
}

bool isMimePackageInstalled(const QString &name)
{
    return !QStandardPaths::locate(
        QStandardPaths::GenericDataLocation, QStringLiteral("mime/packages/") + name + QStringLiteral(".xml"))
                .isEmpty();
}

// Judges by the folder layout alone. "/usr/lib/velunor/" is cleaned to "/usr/lib/velunor", its
// parent must be named lib, and "/usr/share/applications" must then be a folder.
// "/home/me/build/velunor" fails at the lib test.
bool isInstalledProgramFolder(const QString &programFolder)
{
    if (programFolder.isEmpty())
        return false;
    // dirName needs an absolute path without a trailing slash to give the last folder's name.
    const QDir folder(QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath()));
    if (folder.dirName() != QLatin1String("velunor"))
        return false;
    QDir lib(folder);
    if (!lib.cdUp() || lib.dirName() != QLatin1String("lib") || !lib.cdUp())
        return false;
    return QFileInfo(lib.filePath(QStringLiteral("share/applications"))).isDir();
}

} // namespace pf::shell::xdg
