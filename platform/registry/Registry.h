#pragma once
// The registry stand-in: three hives of the user (current user, local
// machine, classes root), each a REGEDIT4 text file in one folder
// (by default $XDG_CONFIG_HOME/Corvana/registry/). Other processes of the
// system share the files: a hive is read again when its file changed, and
// each change is a read-modify-write under an exclusive lock, written to a
// new file that is flushed and renamed over the old one.
//
// Key names compare without regard to case and keep the case they were
// created with. "HKEY_CURRENT_USER\Software\Classes\X" and
// "HKEY_CLASSES_ROOT\X" are one key of the classes-root hive, as in the
// Windows merged view; deleting the whole of HKEY_CURRENT_USER\Software does
// not reach into that hive.
//
// A damaged hive file reads as an empty hive: the file is renamed aside
// ("<hive>.reg.damaged"), the fault is logged and passed to the damage
// handler; when it cannot be renamed, it stays untouched and writes to that
// hive fail. A failed write leaves the previous file and the tree in memory
// as they were.
//
// Errors: Win32 numbers (see RegistryKey.h). Threads: any thread; calls are
// serialised. The damage handler is called on the calling thread, outside
// the registry's lock, so it may show a message box or use the registry.

#include "platform/registry/RegistryKey.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>

namespace pf {

class Hive;
struct RegNode;

class Registry
{
public:
    using DamageHandler = std::function<void(const QString &message)>;

    explicit Registry(const QString &folder = defaultFolder());
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    static QString defaultFolder();
    QString folder() const { return m_folder; }
    QString hiveFilePath(RegistryRoot root) const;

    void setDamageHandler(DamageHandler handler);

    u32 openKey(RegistryRoot root, const QString &path, RegistryAccess access, RegistryKey *key);
    // Opens or creates the key and the keys on its way, with full access.
    u32 createKey(RegistryRoot root, const QString &path, RegistryKey *key, bool *created = nullptr);
    bool keyExists(RegistryRoot root, const QString &path);
    // The key with all its subkeys and values (SHDeleteKey). A root cannot be
    // deleted (ERROR_ACCESS_DENIED).
    u32 deleteTree(RegistryRoot root, const QString &path);
    // Only when it holds no values and no subkeys (SHDeleteEmptyKey), else
    // ERROR_KEY_HAS_CHILDREN.
    u32 deleteKeyIfEmpty(RegistryRoot root, const QString &path);

    // The program-wide registry on the default folder, made on first use.
    // Tests put their own in place; the old one is handed back. Replace it
    // only while no other thread uses it.
    static Registry &program();
    static std::unique_ptr<Registry> replaceProgram(std::unique_ptr<Registry> registry);

private:
    friend class RegistryKey;
    struct Location
    {
        RegistryRoot root;
        QStringList path;
    };
    // Splits a path and applies the merged classes view.
    static Location locate(RegistryRoot root, const QStringList &path);
    static QStringList split(const QString &path);
    Hive &hive(RegistryRoot root) { return *m_hives[size_t(root)]; }

    using ReadFn = std::function<u32(const RegNode &root)>;
    using ChangeFn = std::function<u32(RegNode &root, bool *changed)>;
    u32 read(RegistryRoot root, const ReadFn &fn);
    u32 change(RegistryRoot root, const ChangeFn &fn);

    u32 createAt(const Location &where, RegistryKey *key, bool *created);
    u32 enumKeyAt(const Location &where, u32 index, QString *name);
    u32 deleteTreeAt(const Location &where);

    QString m_folder;
    std::array<std::unique_ptr<Hive>, 3> m_hives;
    std::mutex m_mutex;
    DamageHandler m_damageHandler;
};

} // namespace pf
