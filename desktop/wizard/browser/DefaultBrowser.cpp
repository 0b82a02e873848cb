#include "desktop/wizard/browser/DefaultBrowser.h"

#include "desktop/objects/DesktopCoreLogging.h"
#include "platform/registry/Profile.h"
#include "platform/ui/StringTable.h"
#include "strings/StartWizard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kAskEntry = QStringLiteral("Ask Make Default Browser");

// The order in which the types are written.
constexpr unsigned kOrder[] = { DefaultBrowser::kHtmlFile, DefaultBrowser::kMhtmlFile, DefaultBrowser::kHttp,
    DefaultBrowser::kHttps, DefaultBrowser::kInternetShortcut };

// The [Default Applications] entries of one mimeapps.list: MIME type to
// desktop file ids, in order.
QHash<QString, QStringList> readDefaults(const QString &path)
{
    QHash<QString, QStringList> defaults;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defaults;
    bool inDefaults = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inDefaults = line == QLatin1String("[Default Applications]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inDefaults || eq <= 0)
            continue;
        const QString mime = line.left(eq).trimmed().toLower();
        if (!defaults.contains(mime))
            defaults.insert(mime, line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts));
    }
    return defaults;
}

QStringList applicationDirs()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

bool isInstalled(const QString &desktopId)
{
    for (const QString &dir : applicationDirs()) {
        if (QFileInfo::exists(dir + QLatin1Char('/') + desktopId))
            return true;
    }
    return false;
}

// The mimeapps.list files in the order the XDG rules read them: the
// desktop's own before the common one, config folders before data folders.
QStringList mimeAppsFiles()
{
    QStringList desktops;
    for (const QString &d :
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops.append(d.toLower() + QLatin1Char('-'));
    desktops.append(QString());
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    dirs += applicationDirs();
    QStringList files;
    for (const QString &dir : dirs) {
        for (const QString &prefix : desktops)
            files.append(dir + QLatin1Char('/') + prefix + QStringLiteral("mimeapps.list"));
    }
    return files;
}

QString defaultApplication(const QString &mimeType)
{
    const QString key = mimeType.toLower();
    for (const QString &file : mimeAppsFiles()) {
        const auto defaults = readDefaults(file);
        const auto it = defaults.constFind(key);
        if (it == defaults.constEnd())
            continue;
        for (const QString &app : *it) {
            if (isInstalled(app))
                return app;
        }
    }
    return {};
}

// An argument of an Exec line. A plain path stays as it is (some readers of
// the format take the first word as the program); one with blanks or
// reserved characters is quoted and escaped as the format says, with
// backslashes doubled once more for the string value itself.
QString execArgument(const QString &path)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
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
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString mimeAppsListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/mimeapps.list");
}

// Rewrites the user's mimeapps.list: `add` get us first, `remove` lose us;
// every other line stays as it was.
bool updateUserDefaults(const QStringList &add, const QStringList &remove, const QString &us)
{
    const QString path = mimeAppsListPath();
    QStringList lines;
    {
        QFile in(path);
        if (in.exists() && !in.open(QIODevice::ReadOnly)) {
            qCWarning(lcDesktopCore) << "cannot read" << path << in.errorString();
            return false;
        }
        if (in.isOpen())
            lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    }
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    auto has = [](const QStringList &list, const QString &mime) {
        return list.contains(mime, Qt::CaseInsensitive);
    };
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
        apps.removeAll(us);
        if (has(add, mime)) {
            apps.prepend(us);
            pending.removeAll(mime);
        }
        if (!apps.isEmpty())
            out.append(mime + QLatin1Char('=') + apps.join(QLatin1Char(';')) + QLatin1Char(';'));
    }
    // Left over: the file had no such section (a section seen earlier took
    // its entries when it ended).
    if (!pending.isEmpty()) {
        if (!inDefaults)
            out.append(QStringLiteral("[Default Applications]"));
        flushPending();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write((out.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcDesktopCore) << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace

DefaultBrowser::DefaultBrowser(pf::Profile &profile, QString programPath)
    : m_profile(profile)
    , m_programPath(std::move(programPath))
{
}

QString DefaultBrowser::desktopFileId()
{
    return QStringLiteral("velunor-desktop.desktop");
}

QString DefaultBrowser::desktopFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + QLatin1Char('/')
        + desktopFileId();
}

QStringList DefaultBrowser::mimeTypesOf(unsigned typeBit)
{
    switch (typeBit) {
    case kHtmlFile:
        return { QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml") };
    case kMhtmlFile:
        return { QStringLiteral("multipart/related"), QStringLiteral("application/x-mimearchive") };
    case kHttp:
        return { QStringLiteral("x-scheme-handler/http") };
    case kHttps:
        return { QStringLiteral("x-scheme-handler/https") };
    case kInternetShortcut:
        return { QStringLiteral("application/x-mswinurl") };
    default:
        return {};
    }
}

unsigned DefaultBrowser::GetDefaultBrowserState(unsigned bits) const
{
    unsigned state = 0;
    if ((bits & kAskBit) && m_profile.GetProfileInt(kSettings, kAskEntry, 1) != 0)
        state |= kAskBit;
    for (const unsigned type : kOrder) {
        if (!(bits & type))
            continue;
        bool all = true;
        for (const QString &mime : mimeTypesOf(type))
            all = all && defaultApplication(mime) == desktopFileId();
        if (all)
            state |= type;
    }
    if (bits & kFtp)
        state |= kFtp;
    return state;
}

bool DefaultBrowser::SetDefaultBrowser(unsigned registerSet, unsigned touch, const QString &programPath)
{
    if (touch == 0)
        return false;
    bool ok = true;
    if ((touch & kAskBit) && touch != ~0u)
        ok = m_profile.WriteProfileInt(kSettings, kAskEntry, (registerSet >> 28) & 1);
    QString path = programPath.isEmpty() ? m_programPath : programPath;
    if (path.isEmpty())
        path = QCoreApplication::applicationFilePath();
    QStringList add;
    QStringList remove;
    for (const unsigned type : kOrder) {
        if (!(touch & type))
            continue;
        (registerSet & type ? add : remove) += mimeTypesOf(type);
    }
    return updateTypes(add, remove, path) && ok;
}

bool DefaultBrowser::AskDefaultBrowser(const Question &question)
{
    const unsigned state = GetDefaultBrowserState(kAllTypes | kAskBit);
    if (!(state & kAskBit) || (state & kAllTypes) == kAllTypes)
        return false;
    bool always = true;
    const int answer = question(&always);
    const unsigned registerSet = kAllTypes | (always ? kAskBit : 0);
    if (answer == kYes)
        SetDefaultBrowser(registerSet, (kAllTypes & ~state) | kAskBit);
    else if (answer == kNo)
        SetDefaultBrowser(registerSet, kAskBit);
    return true;
}

bool DefaultBrowser::writeDesktopFile(const QString &programPath)
{
    // The entry offers only the types it is the default of: readers that
    // fall back to the MimeType lists would take it for the others too.
    const auto userDefaults = readDefaults(mimeAppsListPath());
    QStringList mimes;
    for (const unsigned type : kOrder) {
        for (const QString &mime : mimeTypesOf(type)) {
            if (userDefaults.value(mime).value(0) == desktopFileId())
                mimes.append(mime);
        }
    }
    const QString path = desktopFilePath();
    if (mimes.isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            qCWarning(lcDesktopCore) << "cannot remove" << path;
            return false;
        }
        return true;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Velunor Desktop\n");
    // The verb's menu text, without the Windows access-key mark.
    const QString verb = pf::loadString(IDS_SW_OPEN_WITH_VELUNOR_DESKTOP).remove(QLatin1Char('&'));
    if (!verb.isEmpty())
        text += QStringLiteral("GenericName=") + verb + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + execArgument(programPath) + QStringLiteral(" %u\n");
    text += QStringLiteral("Categories=Network;WebBrowser;\n");
    text += QStringLiteral("MimeType=") + mimes.join(QLatin1Char(';')) + QStringLiteral(";\n");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcDesktopCore) << "cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

bool DefaultBrowser::updateTypes(
    const QStringList &add, const QStringList &remove, const QString &programPath)
{
    const bool listed = updateUserDefaults(add, remove, desktopFileId());
    return writeDesktopFile(programPath) && listed;
}
