#pragma once
// Single registry values and the registry-tree record: a whole key (values
// and subkeys, recursively) stored in an archive and written back.
//
// Record (all integers u32 little-endian, strings archive strings):
//   present (1, or 0 for a missing key and nothing else)
//   per value: type (never 0), name, size, data;  then 0
//   per subkey: name (never empty), its record;   then an empty name
// Drive substitution: with a drive text (the mount root of the program's
// folder, such as "/media/u/STICK"), saving writes "$DRIVE$" for the drive
// text in REG_SZ data where it begins a path (at the start, or after ';',
// '"' or a blank, and followed by "/" or the path's end); loading puts the given
// drive text back for each "$DRIVE$".
//
// Errors: the tree functions answer 0 or a nonzero code; failures also go
// to the caller's message sink as the texts IDS_REGISTRY_SAVE_FAILED (saving) and IDS_REGISTRY_RESTORE_FAILED
// (loading). Reading checks every size against the bytes left, so a
// damaged record fails cleanly; what was loaded before the fault stays.
// Values of type REG_NONE are not saved (their type word would end the
// values). Registry: the program's (pf::Registry::program()).

#include "platform/registry/RegistryKey.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace pf {
class Archive;
}

using RegistryMessageSink = std::function<void(const QString &text)>;

// Exact (case-sensitive) name match by enumeration; an empty name is the
// default value.
bool RegFindValue(
    pf::RegistryRoot root, const QString &subKey, const QString &name, pf::u32 *type, QByteArray *data);
bool RegReadString(pf::RegistryRoot root, const QString &subKey, const QString &name, QString *text);
QString RegGetString(
    pf::RegistryRoot root, const QString &subKey, const QString &name, const QString &defaultValue);
pf::u32 RegReadDword(pf::RegistryRoot root, const QString &subKey, const QString &name, pf::u32 defaultValue);
bool RegWriteValue(
    pf::RegistryRoot root, const QString &subKey, const QString &name, pf::u32 type, const QByteArray &data);
bool RegWriteDword(pf::RegistryRoot root, const QString &subKey, const QString &name, pf::u32 number);
bool RegWriteString(
    pf::RegistryRoot root, const QString &subKey, const QString &name, const QString &text, pf::u32 type);
// The user's desktop folder (XDG).
QString GetShellDesktopPath();

// The drive text replaced where it begins a path, and back.
QByteArray substituteDrive(const QByteArray &data, const QByteArray &drive);
QByteArray restoreDrive(const QByteArray &data, const QByteArray &drive);

int SaveRegistryKey(pf::RegistryRoot root, const QString &subKey, pf::Archive &archive, const QString &drive,
    QString *errorText, const RegistryMessageSink &sink = {});
// `key` null (or not open): a missing key.
int SaveRegistryTree(const pf::RegistryKey *key, pf::Archive &archive, const QString &drive,
    const RegistryMessageSink &sink = {});
int LoadRegistryKey(pf::Archive &archive, const pf::RegistryKey &parent, const QString &name,
    const QString &drive, const RegistryMessageSink &sink = {});
