#pragma once
// The archive types' place in the system: the folder classes and ProgIDs in
// the classes-root hive (always the per-user form: every Linux user passes
// the per-user test), a desktop entry per ProgID and the compress entry, a
// MIME package for the extensions the MIME database lacks, and the take-over
// and give-back of the extensions.
//
// An extension's "Explorer choice" is the XDG default application of its
// MIME type: taking it over records the previous desktop id as "Progid" plus
// the extension in the uninstall record (HKEY_CURRENT_USER
// "Software\Corvana\Velunor Archive\Uninstall") and puts our entry first in
// the user's mimeapps.list; giving it back restores that id or removes ours.
//
// Errors: bit sets and HRESULTs only; nothing is shown. Threads: the UI
// thread (the registry and the XDG files are not shared between threads).

#include "platform/com/RegisterServer.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"
#include "platform/shell/XdgAssociations.h"

#include <QString>
#include <QStringList>

namespace ArchiveRegistration {

using pf::com::SELFREG_E_CLASS;

struct ArchiveType
{
    const char *name; // "ZIP"
    pf::u32 bit; // extension bit, 0 for none
    const char *extension; // ".zip"
    const char *mimeType; // its XDG type
};

// The seven registered types in registration order.
const QList<ArchiveType> &types();
// "VelunorArchive.ZIP".
QString progId(const QString &extension);
// "VelunorArchive.ZIP.desktop".
QString desktopId(const QString &extension);
// The entry that offers compression from "Open With".
QString compressDesktopId();
// The MIME package of the types the database lacks, and those types.
QString mimePackageName();
QList<pf::shell::xdg::MimeTypeInfo> missingTypes();

// The library's file and the folder of its programs (vrarchive, VrAViewer);
// an empty folder leaves the programs to the PATH.
struct Location
{
    QString library;
    QString programFolder;
};
Location libraryLocation();

pf::HResult registerServer(const Location &where);
pf::HResult unregisterServer();
pf::u32 registerFileExtensions(pf::u32 mask, bool recordOnly, bool perUser);
pf::u32 unregisterFileExtensions(pf::u32 mask, bool perUser);
pf::u32 registeredExtensions();
// Whether the extension's key names our ProgID (ignoring case).
bool isExtensionOurs(const QString &extension);
// The ZIP ProgID's default verb (empty when it has none).
QString defaultVerb();
// Every ProgID's default verb ("explore" or "open"); the installed desktop
// entries' Exec lines follow it.
void setDefaultVerb(const QString &verb);

// The desktop entry text of one type (Exec by its default verb) and of the
// compress entry.
QString desktopEntryText(const ArchiveType &type, const Location &where, const QString &defaultVerb);
QString compressEntryText(const Location &where);

} // namespace ArchiveRegistration
