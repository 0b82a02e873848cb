#include "axhelper/browser/BrowserHosts.h"

#include "axhelper/browser/AxLogging.h"
#include "platform/fs/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace browser_hosts {

namespace {

QString fileName()
{
    return QLatin1String(kHostName) + QLatin1String(".json");
}

QString chromiumOrigin()
{
    return QStringLiteral("chrome-extension://%1/").arg(QLatin1String(kChromiumExtensionId));
}

bool isOurManifest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject m = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    return m.value(QLatin1String("name")).toString() == QLatin1String(kHostName);
}

} // namespace

QByteArray manifest(Browser browser, const QString &hostProgram)
{
    QJsonObject m { { QStringLiteral("name"), QLatin1String(kHostName) },
        { QStringLiteral("description"), QStringLiteral("Velunor Desktop browser helper") },
        { QStringLiteral("path"), hostProgram }, { QStringLiteral("type"), QStringLiteral("stdio") } };
    if (browser == Browser::Chromium)
        m.insert(QStringLiteral("allowed_origins"), QJsonArray { chromiumOrigin() });
    else
        m.insert(QStringLiteral("allowed_extensions"), QJsonArray { QLatin1String(kFirefoxExtensionId) });
    return QJsonDocument(m).toJson(QJsonDocument::Indented);
}

QList<Place> userPlaces()
{
    const QString home = QDir::homePath();
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = home + QStringLiteral("/.config");
    QList<Place> places;
    for (const char *profile : { "chromium", "google-chrome" }) {
        const QString root = config + QLatin1Char('/') + QLatin1String(profile);
        if (QFileInfo(root).isDir())
            places.append({ Browser::Chromium, root + QStringLiteral("/NativeMessagingHosts") });
    }
    if (QFileInfo(home + QStringLiteral("/.mozilla")).isDir())
        places.append({ Browser::Firefox, home + QStringLiteral("/.mozilla/native-messaging-hosts") });
    return places;
}

bool install(const QList<Place> &places, const QString &hostProgram)
{
    bool all = true;
    for (const Place &p : places) {
        const QByteArray text = manifest(p.browser, hostProgram);
        if (!QDir().mkpath(p.folder)
            || pf::fs::replaceFile(p.folder + QLatin1Char('/') + fileName(), text) != 0) {
            qCWarning(lcAxHelper).noquote()
                << "the browser's host manifest in" << p.folder << "is not written";
            all = false;
        }
    }
    return all;
}

void remove(const QList<Place> &places)
{
    for (const Place &p : places) {
        const QString path = p.folder + QLatin1Char('/') + fileName();
        // Only a manifest of ours: the name could be taken by something else.
        if (!isOurManifest(path))
            continue;
        QFile::remove(path);
        QDir().rmdir(p.folder);
    }
}

Caller callerOf(const QStringList &arguments)
{
    // Chromium: the caller's origin first. Firefox: the manifest's path,
    // then the add-on's id.
    if (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("chrome-extension://")))
        return arguments.first() == chromiumOrigin() ? Caller::Ours : Caller::Other;
    // A command line of a path and a title can look the same: only a host
    // manifest of ours in the first place makes it a browser's call.
    if (arguments.size() == 2 && QFileInfo(arguments.first()).isAbsolute()
        && isOurManifest(arguments.first()))
        return arguments.at(1) == QLatin1String(kFirefoxExtensionId) ? Caller::Ours : Caller::Other;
    return Caller::None;
}

} // namespace browser_hosts
