/*
 * Reads and writes single values of the program's registry and carries whole key trees through an
 * archive. The readers go through RegFindValue and the writers through RegWriteValue, so name
 * matching and key creation sit in one place each. SaveRegistryTree and LoadRegistryKey mirror
 * each other: both recurse once per subkey and rely on the archive's position, so a change to what
 * one writes needs the matching change in what the other reads. A failure in a nested key is
 * reported once, by the call that met it, and its callers only pass the code up.
 */
#include "desktop/helpers/RegistryHelpers.h"

#include "platform/core/Exception.h"
#include "platform/core/SystemError.h"
#include "platform/registry/Registry.h"
#include "platform/serial/Archive.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

using namespace pf;

namespace {

constexpr char kDriveToken[] = "$DRIVE$";

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void tell(const RegistryMessageSink &sink, pf::u32 id, const char *fallback, const QString &error)
{
    if (!sink)
        return;
    QString text = pf::StringTable::text(int(id));
    if (text.isEmpty())
        text = QString::fromLatin1(fallback); // a caller without the program's string table
    sink(text + quoted(error));
}

void tellSave(const RegistryMessageSink &sink, const QString &error)
{
    tell(sink, IDS_REGISTRY_SAVE_FAILED, "Not possible to save registry due to error:\n", error);
}

void tellLoad(const RegistryMessageSink &sink, const QString &error)
{
    tell(sink, IDS_REGISTRY_RESTORE_FAILED, "Not possible to restore registry due to error:\n", error);
}

QString errorText(u32 code)
{
    QString t = systemErrorText(code);
    // The line ending is cut only when present, and a code without a text still gives something to
    // show, such as "Error 5".
    if (t.endsWith(QLatin1String("\r\n")))
        t.chop(2);
    return t.isEmpty() ? QStringLiteral("Error %1").arg(code) : t;
}

} // namespace

bool RegFindValue(RegistryRoot root, const QString &subKey, const QString &name, u32 *type, QByteArray *data)
{
    // A failed lookup leaves 0 in *type, while *data keeps its old content.
    if (type)
        *type = 0;
    RegistryKey key;
    if (Registry::program().openKey(root, subKey, RegistryAccess::Read, &key) != 0)
        return false;
    RegistryValue v;
    for (u32 i = 0; key.enumValue(i, &v) == 0; ++i) {
        if (v.name == name) {
            if (type)
                *type = v.type;
            if (data)
                *data = v.data;
            return true;
        }
    }
    return false;
}

bool RegReadString(RegistryRoot root, const QString &subKey, const QString &name, QString *text)
{
    u32 type = 0;
    QByteArray data;
    if (!RegFindValue(root, subKey, name, &type, &data) || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // A null text turns the call into a test for whether a string value exists.
    if (text) {
        RegistryValue v;
        v.data = data;
        *text = v.text();
    }
    return true;
}

QString RegGetString(
    RegistryRoot root, const QString &subKey, const QString &name, const QString &defaultValue)
{
    QString t;
    return RegReadString(root, subKey, name, &t) ? t : defaultValue;
}

u32 RegReadDword(RegistryRoot root, const QString &subKey, const QString &name, u32 defaultValue)
{
    u32 type = 0;
    QByteArray data;
    // A value of another type or size counts as missing, so dword() is given exactly four bytes.
    if (!RegFindValue(root, subKey, name, &type, &data) || type != REG_DWORD || data.size() != 4)
        return defaultValue;
    RegistryValue v;
    v.data = data;
    return v.dword();
}

bool RegWriteValue(
    RegistryRoot root, const QString &subKey, const QString &name, u32 type, const QByteArray &data)
{
    RegistryKey key;
    if (Registry::program().createKey(root, subKey, &key) != 0)
        return false;
    return key.setValue(name, type, data) == 0;
}

bool RegWriteDword(RegistryRoot root, const QString &subKey, const QString &name, u32 number)
{
    return RegWriteValue(root, subKey, name, REG_DWORD, RegistryValue::fromDword(name, number).data);
}

bool RegWriteString(
    RegistryRoot root, const QString &subKey, const QString &name, const QString &text, u32 type)
{
    return RegWriteValue(root, subKey, name, type, encodeRegistryString(text));
}

QString GetShellDesktopPath()
{
    return pf::shell::specialFolderPath(pf::shell::csidl::DESKTOPDIRECTORY);
}

// Both ends of a match are checked so that only whole path beginnings are replaced. With drive
// "/media/u/S", the text "/media/u/S/app;/media/u/S2" becomes "$DRIVE$/app;/media/u/S2": the
// second hit is followed by "2". The drive must come without a trailing slash, because the
// character after it is tested for one. An empty drive is turned away first, as it could match
// without moving i forward.
QByteArray substituteDrive(const QByteArray &data, const QByteArray &drive)
{
    if (drive.isEmpty())
        return data;
    QByteArray out;
    out.reserve(data.size());
    qsizetype i = 0;
    while (i < data.size()) {
        const bool startsPath
            = i == 0 || data[i - 1] == ';' || data[i - 1] == '"' || data[i - 1] == ' ' || data[i - 1] == '\t';
        const qsizetype after = i + drive.size();
        if (startsPath && QByteArrayView(data).sliced(i).startsWith(drive)
            && (after >= data.size() || data[after] == '/' || data[after] == ';' || data[after] == '"'
                || data[after] == ' ' || data[after] == '\t' || data[after] == '\0')) {
            out.append(kDriveToken);
            i = after;
            continue;
        }
        out.append(data[i++]);
    }
    return out;
}

QByteArray restoreDrive(const QByteArray &data, const QByteArray &drive)
{
    QByteArray out = data;
    out.replace(QByteArrayView(kDriveToken), QByteArrayView(drive));
    return out;
}

int SaveRegistryKey(RegistryRoot root, const QString &subKey, Archive &archive, const QString &drive,
    QString *errorText, const RegistryMessageSink &sink)
{
    RegistryKey key;
    const u32 r = Registry::program().openKey(root, subKey, RegistryAccess::Read, &key);
    // A missing key is a valid state to save and is stored as the single word 0.
    if (r == win32::ERROR_FILE_NOT_FOUND)
        return SaveRegistryTree(nullptr, archive, drive, sink);
    if (r != 0) {
        // The parameter hides the function of the same name, hence the "::" in the call. Only a
        // failure to open this top key is put into *errorText; failures further down go to the
        // sink.
        if (errorText)
            *errorText = ::errorText(r);
        return int(r);
    }
    return SaveRegistryTree(&key, archive, drive, sink);
}

int SaveRegistryTree(
    const RegistryKey *key, Archive &archive, const QString &drive, const RegistryMessageSink &sink)
{
    if (!archive.IsStoring())
        return -1;
    try {
        const bool present = key && key->isOpen();
        archive << u32(present ? 1 : 0);
        if (!present)
            return 0;
        const QByteArray driveBytes = drive.toUtf8();
        RegistryValue v;
        u32 i = 0;
        u32 r = 0;
        for (; (r = key->enumValue(i, &v)) == 0; ++i) {
            if (v.type == REG_NONE)
                continue;
            QByteArray data = v.data;
            if (v.type == REG_SZ) {
                // The text is cut at its first NUL and gets exactly one back after the
                // substitution. The size written below is taken from the changed data, so it
                // agrees with the bytes that follow it.
                QByteArray text = data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0'));
                data = substituteDrive(text, driveBytes);
                data.append('\0');
            }
            archive << v.type;
            archive << v.name;
            archive << u32(data.size());
            archive.Write(data.constData(), u32(data.size()));
        }
        // ERROR_BADKEY also counts as the end of the list, so such a key is stored with the values
        // read up to then.
        if (r != win32::ERROR_NO_MORE_ITEMS && r != win32::ERROR_BADKEY) {
            tellSave(sink, errorText(r));
            return int(r);
        }
        archive << u32(0);
        QString name;
        for (i = 0; (r = key->enumKey(i, &name)) == 0; ++i) {
            archive << name;
            RegistryKey sub;
            // The subkey's name is already in the archive here, so a failure to open it leaves the
            // record unfinished. Callers have to discard the archive on a nonzero code.
            if (const u32 o = key->openSubKey(name, RegistryAccess::Read, &sub); o != 0) {
                tellSave(sink, errorText(o));
                return int(o);
            }
            if (const int s = SaveRegistryTree(&sub, archive, drive, sink); s != 0)
                return s;
        }
        if (r != win32::ERROR_NO_MORE_ITEMS && r != win32::ERROR_BADKEY) {
            tellSave(sink, errorText(r));
            return int(r);
        }
        archive << QString();
        return 0;
    } catch (const pf::Exception &e) {
        tellSave(sink, e.message());
        return 1;
    }
}

int LoadRegistryKey(Archive &archive, const RegistryKey &parent, const QString &name, const QString &drive,
    const RegistryMessageSink &sink)
{
    if (!archive.IsLoading())
        return -1;
    // A damaged record must not nest keys past what the stack takes.
    static thread_local int depth = 0;
    constexpr int maxDepth = 512;
    if (depth >= maxDepth) {
        tellLoad(sink, errorText(win32::ERROR_BADKEY));
        return int(win32::ERROR_BADKEY);
    }
    // Lowers the count on every way out, exceptions included. The limit is checked before this
    // object exists, so a refused call leaves the count as it was.
    struct Level
    {
        Level() { ++depth; }
        ~Level() { --depth; }
    } level;
    try {
        u32 present = 0;
        archive >> present;
        // Nothing is created for a key that was missing when saved, and an existing key of that
        // name is left alone. A caller that wants the saved state exactly has to delete the old
        // key first.
        if (present == 0)
            return 0;
        RegistryKey key;
        if (const u32 c = parent.createSubKey(name, &key); c != 0) {
            tellLoad(sink, errorText(c));
            return int(c);
        }
        const QByteArray driveBytes = drive.toUtf8();
        for (;;) {
            u32 type = 0;
            archive >> type;
            if (type == 0)
                break;
            QString valueName;
            archive >> valueName;
            u32 size = 0;
            archive >> size;
            QByteArray data = archive.readBytes(size);
            // Matches the saving side, where only REG_SZ data is changed. With an empty drive text
            // the token stays in the value.
            if (type == REG_SZ && !driveBytes.isEmpty() && data.contains(kDriveToken))
                data = restoreDrive(data, driveBytes);
            if (const u32 s = key.setValue(valueName, type, data); s != 0) {
                tellLoad(sink, errorText(s));
                return int(s);
            }
        }
        for (;;) {
            QString sub;
            archive >> sub;
            if (sub.isEmpty())
                return 0;
            // The nested call starts reading right behind the name and, on success, leaves the
            // archive at the next name or at the empty one that ends the list.
            if (const int l = LoadRegistryKey(archive, key, sub, drive, sink); l != 0)
                return l;
        }
    } catch (const pf::Exception &e) {
        tellLoad(sink, e.message());
        return 30;
    }
}
