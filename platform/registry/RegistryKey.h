#pragma once
// An open registry key: a light handle (registry, hive, path, access) that
// stays valid as long as its registry lives. Every call looks the key up
// again, so changes by other processes are seen; a key deleted meanwhile
// gives ERROR_KEY_DELETED.
//
// Errors: every call returns a Win32 error number (pf::win32), 0 on success,
// as the Windows registry calls do; nothing throws.
//   ERROR_FILE_NOT_FOUND    no such value or subkey
//   ERROR_NO_MORE_ITEMS     enumeration index past the end
//   ERROR_UNSUPPORTED_TYPE  a typed read met a value of another type
//   ERROR_ACCESS_DENIED     a change through a key opened for reading
//   ERROR_INVALID_PARAMETER a name the hive file cannot hold (line breaks, zero)
//   others                  the file could not be written (disk full, ...)

#include "platform/registry/RegistryValue.h"

namespace pf {

class Registry;

enum class RegistryRoot {
    CurrentUser, // HKEY_CURRENT_USER
    LocalMachine, // HKEY_LOCAL_MACHINE
    ClassesRoot, // HKEY_CLASSES_ROOT, also seen as HKEY_CURRENT_USER\Software\Classes
};

enum class RegistryAccess {
    Read, // KEY_READ
    Full, // KEY_ALL_ACCESS
};

class RegistryKey
{
public:
    RegistryKey() = default; // not open

    bool isOpen() const { return m_registry != nullptr; }
    RegistryRoot root() const { return m_root; }
    // The path below the root, components joined by '\' (empty: the root).
    QString path() const { return m_path.join(QLatin1Char('\\')); }
    RegistryAccess access() const { return m_access; }

    u32 openSubKey(const QString &subPath, RegistryAccess access, RegistryKey *key) const;
    // Opens or creates it (and the keys on its way) with full access.
    u32 createSubKey(const QString &subPath, RegistryKey *key, bool *created = nullptr) const;
    // Subkeys sorted by name without regard to case.
    u32 enumKey(u32 index, QString *name) const;
    QStringList subKeyNames() const;

    // Value names compare without regard to case.
    u32 queryValue(const QString &name, RegistryValue *value) const;
    // REG_SZ or REG_EXPAND_SZ (not expanded).
    u32 readString(const QString &name, QString *text) const;
    // REG_DWORD of four bytes.
    u32 readDword(const QString &name, u32 *number) const;
    u32 readBinary(const QString &name, QByteArray *bytes) const;
    u32 readMultiString(const QString &name, QStringList *strings) const;
    // Values in the order they were created.
    u32 enumValue(u32 index, RegistryValue *value) const;

    // Writing keeps an existing value's place and the case of its name.
    u32 setValue(const QString &name, u32 type, const QByteArray &data) const;
    u32 setString(const QString &name, const QString &text, u32 type = REG_SZ) const;
    u32 setDword(const QString &name, u32 number) const;
    u32 setBinary(const QString &name, const QByteArray &bytes) const;
    u32 setMultiString(const QString &name, const QStringList &strings) const;
    u32 deleteValue(const QString &name) const;

    // A subkey with everything below it (SHDeleteKey).
    u32 deleteTree(const QString &subPath) const;

private:
    friend class Registry;
    RegistryKey(Registry *registry, RegistryRoot root, QStringList path, RegistryAccess access)
        : m_registry(registry)
        , m_root(root)
        , m_path(std::move(path))
        , m_access(access)
    {
    }
    u32 readTyped(const QString &name, RegistryValue *value, u32 type, u32 otherType) const;

    Registry *m_registry = nullptr;
    RegistryRoot m_root = RegistryRoot::CurrentUser;
    QStringList m_path;
    RegistryAccess m_access = RegistryAccess::Read;
};

} // namespace pf
