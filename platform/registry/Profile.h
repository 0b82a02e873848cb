#pragma once
// The application profile: settings by section and entry under the
// application's key "Software\<maker>\<application>" of the current user
// ("Software\Corvana\Velunor Desktop"). A section is a key below it and may be
// a path ("Settings\Export_Import"); an entry is a value; the empty entry is
// the section's default value.
//
// Integers are REG_DWORD, strings REG_SZ, binary data REG_BINARY. A missing
// value, or one of another type, reads as the default. Reads create no keys;
// writes create the keys they need.
//
// Errors: the Get calls answer the default; the Write and delete calls return
// false on failure and log the Win32 number to the registry's category.
// Threads: as the registry.

#include "platform/registry/Registry.h"

#include <QRect>

namespace pf {

class Profile
{
public:
    Profile(Registry &registry, QString maker, QString application);

    Registry &registry() const { return m_registry; }
    QString maker() const { return m_maker; }
    QString application() const { return m_application; }
    // "Software\<maker>\<application>", below HKEY_CURRENT_USER.
    QString applicationKey() const;

    int GetProfileInt(const QString &section, const QString &entry, int defaultValue) const;
    QString GetProfileString(
        const QString &section, const QString &entry, const QString &defaultValue = {}) const;
    // False, with *data untouched, when the value is missing or not binary.
    bool GetProfileBinary(const QString &section, const QString &entry, QByteArray *data) const;

    bool WriteProfileInt(const QString &section, const QString &entry, int value);
    bool WriteProfileString(const QString &section, const QString &entry, const QString &value);
    bool WriteProfileBinary(const QString &section, const QString &entry, const QByteArray &data);
    // A window rectangle kept as 16 bytes: left, top, right, bottom, each a
    // little-endian int32. False, with *rect untouched, for a value missing
    // or of another size.
    bool GetProfileRect(const QString &section, const QString &entry, QRect *rect) const;
    bool WriteProfileRect(const QString &section, const QString &entry, const QRect &rect);

    // A missing value or section counts as deleted.
    bool deleteEntry(const QString &section, const QString &entry);
    // The section's key with everything below it.
    bool deleteSection(const QString &section);

    // The program's profile. The program installs its own at start-up, once
    // its application name is known; until then (and in tests that install
    // none) it is maker "Corvana" and the Qt application name, on
    // Registry::program(). Replace it only while no other thread uses it.
    static Profile &program();
    static std::unique_ptr<Profile> replaceProgram(std::unique_ptr<Profile> profile);

private:
    QString sectionPath(const QString &section) const;
    u32 readValue(const QString &section, const QString &entry, RegistryValue *value) const;
    bool writeValue(const QString &section, const QString &entry, u32 type, const QByteArray &data);

    Registry &m_registry;
    QString m_maker;
    QString m_application;
};

} // namespace pf
