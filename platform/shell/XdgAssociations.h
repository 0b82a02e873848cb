#pragma once
// The one writer of the user's XDG associations: shared-mime-info packages
// under $XDG_DATA_HOME/mime/packages, desktop entries under
// $XDG_DATA_HOME/applications and the [Default Applications] of the user's
// mimeapps.list ($XDG_CONFIG_HOME). The default browser, the desktop file
// types and the archive types all go through it.
//
// Reading follows the XDG rules (the desktop's own list before the common
// one, config before data folders, the first installed entry wins). Writing
// touches only the user's own files, replaces them atomically and removes
// only our own entries, so another program's choice is never undone.
// Tools run with argument lists, never through a shell.
//
// Errors: false, and the reason logged. Threads: one at a time.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace pf::shell::xdg {

struct MimeTypeInfo
{
    QString type; // "application/x-velunor-desktop"
    QString comment;
    QString glob; // "*.zrd"
    QString icon; // generic icon name, may be empty
};

// [Default Applications] of one mimeapps.list: MIME type (lower case) to
// desktop ids in order.
QHash<QString, QStringList> readMimeDefaults(const QString &path);
// The same from a file's bytes (any bytes: a damaged file reads as what it
// holds of the format).
QHash<QString, QStringList> parseMimeDefaults(QByteArrayView text);
// The user's own mimeapps.list.
QString userMimeAppsList();
// The installed default application of a MIME type; empty when none.
QString defaultApplication(const QString &mimeType);
bool isDesktopEntryInstalled(const QString &desktopId);
// Puts `desktopId` first for `add` and takes it out of `remove` in the
// user's mimeapps.list; every other line stays.
bool updateUserDefaults(const QStringList &add, const QStringList &remove, const QString &desktopId);
// The new text of a mimeapps.list after such an update.
QByteArray updatedMimeApps(
    const QByteArray &old, const QStringList &add, const QStringList &remove, const QString &desktopId);

// An argument of an Exec line, quoted and escaped as the Desktop Entry rules
// say when it holds a blank or a reserved character.
QString execArgument(const QString &argument);
// Where a desktop entry of ours lives.
QString desktopEntryPath(const QString &desktopId);
// Writes (atomically) or, for empty text, removes the entry.
bool writeDesktopEntry(const QString &desktopId, const QString &text);

// $XDG_DATA_HOME/mime/packages/<name>.xml.
QString mimePackagePath(const QString &name);
// The package text for the types (shared-mime-info's format).
QString mimePackageText(const QList<MimeTypeInfo> &types);
// Writes the package when its text differs and runs update-mime-database
// on the user's mime folder; true when the package holds the types.
bool writeMimePackage(const QString &name, const QList<MimeTypeInfo> &types, bool *changed = nullptr);
bool removeMimePackage(const QString &name);
// Whether a package of that name is installed in any data folder (the
// user's or the system's).
bool isMimePackageInstalled(const QString &name);

// Whether programs in `programFolder` run from an installed prefix
// ("<prefix>/lib/velunor" with "<prefix>/share" beside it): the package
// carries the entries and MIME packages there, so the programs write no
// per-user copies. A build tree or a portable folder answers false.
bool isInstalledProgramFolder(const QString &programFolder);

} // namespace pf::shell::xdg
