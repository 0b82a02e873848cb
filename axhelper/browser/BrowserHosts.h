#pragma once
// Where the browsers find the helper's native host: one manifest per browser
// naming the host program and the one extension allowed to start it. The
// helper's registration writes them into the user's browser folders and its
// unregistration takes them away; the package carries system-wide ones.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace browser_hosts {

inline constexpr char kHostName[] = "org.velunor.vraxint";
// The unpacked extension's id follows from the key in its manifest.
inline constexpr char kChromiumExtensionId[] = "iiejlfelkpgmdcfffedjcfogdcldmfhb";
inline constexpr char kFirefoxExtensionId[] = "vraxint@velunor.corvana.example";

enum class Browser { Chromium, Firefox };

QByteArray manifest(Browser browser, const QString &hostProgram);

struct Place
{
    Browser browser;
    QString folder; // where "<host name>.json" goes
};

// The folders of the browsers this user has run (their profile folder is
// there), so that no browser folder is made for a browser never used.
QList<Place> userPlaces();

// Written where the browser's folder can be made; false when one could not.
bool install(const QList<Place> &places, const QString &hostProgram);
// Our manifests removed, and their folders when left empty.
void remove(const QList<Place> &places);

// How the browser started the host, read from the arguments it gives.
enum class Caller {
    None, // not started by a browser
    Ours, // our extension
    Other, // another extension: refused
};
Caller callerOf(const QStringList &arguments);

} // namespace browser_hosts
