/*
 * Writes a fixed set of registry keys to one file and puts them back. The file is an archive with
 * the header text, one tree record per name in keys() and the integration flags, followed by a
 * four-byte sum over all bytes before it. Save builds this in memory and writes it in one step at
 * the end, so an earlier failure leaves the old file alone. Loading replaces the current keys
 * instead of merging into them: they are deleted first, and again when a record turns out bad.
 */
#include "desktop/helpers/UserSettingsFile.h"

#include "desktop/helpers/RegistryHelpers.h"
#include "desktop/helpers/TextHelpers.h"
#include "platform/core/Exception.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QFile>

#include <cstring>

namespace {

const QString corvana = QStringLiteral("Software\\Corvana");

pf::u32 byteSum(const char *data, qsizetype size)
{
    pf::u32 sum = 0;
    // The cast makes a byte such as 0xFF count as 255 and not as -1. The sum simply wraps at 32
    // bits, alike for saving and loading.
    for (qsizetype i = 0; i < size; ++i)
        sum += pf::u8(data[i]);
    return sum;
}

void clearKeys()
{
    for (const QString &key : CUserSettingsFile::keys())
        pf::Registry::program().deleteTree(pf::RegistryRoot::CurrentUser, corvana + QLatin1Char('\\') + key);
}

} // namespace

const QStringList &CUserSettingsFile::keys()
{
    // These names are not written to the file; only their order ties a record to its key.
    // Reordering, adding or removing one breaks the reading of files saved before.
    static const QStringList names
        = { QStringLiteral("Velunor Desktop Roamix"), QStringLiteral("Velunor Link Roamix"),
              QStringLiteral("Velunor Archive Roamix"), QStringLiteral("Velunor Archive Viewer Roamix") };
    return names;
}

bool CUserSettingsFile::Save(
    const QString &path, const QString &drive, pf::u32 integrationFlags, QString *error)
{
    QString text;
    QByteArray bytes;
    try {
        pf::MemFile file;
        {
            pf::Archive ar(&file, pf::Archive::store, 4096);
            ar << QString::fromLatin1(header);
            for (const QString &key : keys()) {
                if (SaveRegistryKey(pf::RegistryRoot::CurrentUser, corvana + QLatin1Char('\\') + key, ar,
                        drive, &text, [&text](const QString &t) { text = t; })
                    != 0) {
                    if (error)
                        *error = text;
                    return false;
                }
            }
            ar << integrationFlags;
            ar.Close();
        }
        // The inner block has closed and destroyed the archive by now, before the bytes are taken
        // out of the file it wrote to.
        bytes = file.Detach();
    } catch (const pf::Exception &e) {
        if (error)
            *error = e.message();
        return false;
    }
    // Stored lowest byte first: 0x12345678 is appended as 78 56 34 12.
    const pf::u32 sum = byteSum(bytes.constData(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.append(char(pf::u8(sum >> (8 * i))));
    if (const int err = pf::fs::replaceFile(path, bytes); err != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        return false;
    }
    return true;
}

bool CUserSettingsFile::LoadBytes(
    const QByteArray &bytes, const QString &drive, pf::u32 *integrationFlags, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // Runs before the checks, so a corrupted file or one with another header also ends with the
    // keys gone.
    clearKeys();
    if (bytes.size() < 4)
        return fail(pf::loadString(IDS_USER_SETTINGS_CORRUPTED));
    pf::u32 stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= pf::u32(pf::u8(bytes[bytes.size() - 4 + i])) << (8 * i);
    if (byteSum(bytes.constData(), bytes.size() - 4) != stored)
        return fail(pf::loadString(IDS_USER_SETTINGS_CORRUPTED));
    pf::Registry &registry = pf::Registry::program();
    try {
        pf::MemFile file;
        file.Attach(bytes.left(bytes.size() - 4));
        pf::Archive ar(&file, pf::Archive::load, 4096);
        QString head;
        ar >> head;
        if (head != QLatin1String(header))
            return fail(pf::loadString(IDS_USER_SETTINGS_WRONG_VERSION));
        pf::RegistryKey parent;
        if (const pf::u32 r = registry.createKey(pf::RegistryRoot::CurrentUser, corvana, &parent); r != 0)
            return fail(GetSystemErrorText(r));
        QString text;
        for (const QString &key : keys()) {
            if (LoadRegistryKey(ar, parent, key, drive, [&text](const QString &t) { text = t; }) != 0) {
                // Removes the keys restored so far, so that no half-loaded settings remain.
                clearKeys();
                return fail(text.isEmpty() ? pf::loadString(IDS_USER_SETTINGS_INCORRECT) : text);
            }
        }
        // The flags come last, so the caller's value changes only after all key records were read.
        pf::u32 flags = 0;
        ar >> flags;
        if (integrationFlags)
            *integrationFlags = flags;
    } catch (const pf::Exception &) {
        clearKeys();
        return fail(pf::loadString(IDS_USER_SETTINGS_INCORRECT));
    }
    return true;
}

bool CUserSettingsFile::Load(
    const QString &path, const QString &drive, pf::u32 *integrationFlags, QString *error)
{
    QFile file(path);
    if (!file.exists()) {
        // A missing file means no settings; the empty error text tells this false from a real
        // failure.
        clearKeys();
        if (error)
            error->clear();
        return false;
    }
    // A file that exists but cannot be opened leaves the registry as it was, since the clearing
    // happens in LoadBytes.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return LoadBytes(file.readAll(), drive, integrationFlags, error);
}
