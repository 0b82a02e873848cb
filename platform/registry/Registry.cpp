/*
 * Offers Win32-style registry calls over one hive per root. A path is split into names, locate
 * sends the user's Software\Classes to the classes hive, and the work runs as a callback that read
 * or change applies to the hive's tree while m_mutex is held. The callbacks answer Win32 numbers,
 * and those that change the tree say so through *changed. A RegistryKey keeps a root and a path,
 * not a node, and finds its node again when used, so no pointer into a tree is held outside the
 * lock.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/Profile.h"

#include "platform/core/HResult.h"
#include "platform/registry/Hive_p.h"

#include <QStandardPaths>

#include <algorithm>

namespace pf {

namespace {

// The order must follow the values of RegistryRoot: the constructor pairs these names with m_hives
// by index, and hiveFilePath picks a hive by size_t(root).
const QLatin1String kRootNames[] = {
    QLatin1String("HKEY_CURRENT_USER"),
    QLatin1String("HKEY_LOCAL_MACHINE"),
    QLatin1String("HKEY_CLASSES_ROOT"),
};

bool equalNames(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line breaks and zero bytes would break the hive file's lines.
bool storableName(QStringView name)
{
    return std::none_of(name.begin(), name.end(),
        [](QChar c) { return c == QLatin1Char('\0') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); });
}

// Guards the pointer s_program only; calls on the registry itself take its own m_mutex.
std::mutex s_programMutex;
std::unique_ptr<Registry> s_program;

} // namespace

Registry::Registry(const QString &folder)
    : m_folder(folder)
{
    for (size_t i = 0; i < m_hives.size(); ++i)
        m_hives[i] = std::make_unique<Hive>(folder, kRootNames[i]);
}

Registry::~Registry() = default;

QString Registry::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/Corvana/registry");
}

QString Registry::hiveFilePath(RegistryRoot root) const
{
    return m_hives[size_t(root)]->filePath();
}

// read and change copy the handler under the same mutex, so a call already past its lock may still
// run the previous one.
void Registry::setDamageHandler(DamageHandler handler)
{
    std::lock_guard guard(m_mutex);
    m_damageHandler = std::move(handler);
}

// Empty parts are dropped: "\Software\\Classes\" gives Software and Classes, and an empty path
// gives an empty list, meaning the root.
QStringList Registry::split(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Software\Classes\.txt of the current user becomes .txt in the classes hive, and Software\Classes
// itself becomes that hive's root. Applying it again changes nothing, since its result is then in
// another root.
Registry::Location Registry::locate(RegistryRoot root, const QStringList &path)
{
    if (root == RegistryRoot::CurrentUser && path.size() >= 2 && equalNames(path[0], u"Software")
        && equalNames(path[1], u"Classes"))
        return { RegistryRoot::ClassesRoot, path.mid(2) };
    return { root, path };
}

u32 Registry::read(RegistryRoot root, const ReadFn &fn)
{
    QStringList reports;
    DamageHandler handler;
    u32 result = 0;
    {
        std::lock_guard guard(m_mutex);
        result = fn(hive(root).current(&reports));
        handler = m_damageHandler;
    }
    // The messages are passed on after the lock is released, so a handler may call the registry
    // without meeting m_mutex held by its own thread.
    if (handler) {
        for (const QString &message : reports)
            handler(message);
    }
    return result;
}

// fn has to set *changed when it altered the tree; its Win32 number is returned through the hive.
// Messages are handed over as in read.
u32 Registry::change(RegistryRoot root, const ChangeFn &fn)
{
    QStringList reports;
    DamageHandler handler;
    u32 result = 0;
    {
        std::lock_guard guard(m_mutex);
        result = hive(root).modify(fn, &reports);
        handler = m_damageHandler;
    }
    if (handler) {
        for (const QString &message : reports)
            handler(message);
    }
    return result;
}

// *key is written only on success and holds the redirected root and path, not the ones asked for.
u32 Registry::openKey(RegistryRoot root, const QString &path, RegistryAccess access, RegistryKey *key)
{
    const Location where = locate(root, split(path));
    const u32 r = read(where.root, [&](const RegNode &tree) {
        return tree.find(where.path) ? win32::ERROR_SUCCESS : win32::ERROR_FILE_NOT_FOUND;
    });
    if (r == win32::ERROR_SUCCESS)
        *key = RegistryKey(this, where.root, where.path, access);
    return r;
}

u32 Registry::createKey(RegistryRoot root, const QString &path, RegistryKey *key, bool *created)
{
    return createAt(locate(root, split(path)), key, created);
}

u32 Registry::createAt(const Location &where, RegistryKey *key, bool *created)
{
    // All names are checked before the tree is touched, so a bad last name does not leave its
    // parents behind as new keys.
    if (!std::all_of(where.path.begin(), where.path.end(), [](const QString &n) { return storableName(n); }))
        return win32::ERROR_INVALID_PARAMETER;
    bool made = false;
    const u32 r = change(where.root, [&](RegNode &tree, bool *changed) {
        RegNode *node = &tree;
        for (const QString &name : where.path) {
            bool c = false;
            node = node->ensureChild(name, &c);
            // True as soon as one name on the path was new: for a\b\c with only a present, b and c
            // are made and the call reports created. If all existed, the tree counts as unchanged.
            made = made || c;
        }
        *changed = made;
        return win32::ERROR_SUCCESS;
    });
    if (r != win32::ERROR_SUCCESS)
        return r;
    if (created)
        *created = made;
    *key = RegistryKey(this, where.root, where.path, RegistryAccess::Full);
    return win32::ERROR_SUCCESS;
}

// Answers false for any failure, not just for a missing key.
bool Registry::keyExists(RegistryRoot root, const QString &path)
{
    const Location where = locate(root, split(path));
    return read(where.root, [&](const RegNode &tree) {
        return tree.find(where.path) ? win32::ERROR_SUCCESS : win32::ERROR_FILE_NOT_FOUND;
    }) == win32::ERROR_SUCCESS;
}

u32 Registry::deleteTree(RegistryRoot root, const QString &path)
{
    return deleteTreeAt(locate(root, split(path)));
}

u32 Registry::deleteTreeAt(const Location &where)
{
    // A hive's root has no parent to remove it from. Through locate this also refuses the deletion
    // of the current user's Software\Classes.
    if (where.path.isEmpty())
        return win32::ERROR_ACCESS_DENIED;
    QStringList parentPath = where.path;
    const QString name = parentPath.takeLast();
    return change(where.root, [&](RegNode &tree, bool *changed) {
        RegNode *parent = tree.find(parentPath);
        // The subtree is owned by its parent's child list, so removing that one entry deletes
        // everything below it.
        if (!parent || !parent->removeChild(name))
            return win32::ERROR_FILE_NOT_FOUND;
        *changed = true;
        return win32::ERROR_SUCCESS;
    });
}

u32 Registry::deleteKeyIfEmpty(RegistryRoot root, const QString &path)
{
    const Location where = locate(root, split(path));
    if (where.path.isEmpty())
        return win32::ERROR_ACCESS_DENIED;
    QStringList parentPath = where.path;
    const QString name = parentPath.takeLast();
    // The test for emptiness and the removal share one callback, so no other thread can add
    // something in between.
    return change(where.root, [&](RegNode &tree, bool *changed) {
        RegNode *parent = tree.find(parentPath);
        const RegNode *node = parent ? parent->child(name) : nullptr;
        if (!node)
            return win32::ERROR_FILE_NOT_FOUND;
        // isEmpty looks at values too, so a key without subkeys but with a value is also kept and
        // answers this number.
        if (!node->isEmpty())
            return win32::ERROR_KEY_HAS_CHILDREN;
        parent->removeChild(name);
        *changed = true;
        return win32::ERROR_SUCCESS;
    });
}

// The index counts positions in the list as it is at this call, so adding or deleting subkeys
// between calls shifts the later ones.
u32 Registry::enumKeyAt(const Location &where, u32 index, QString *name)
{
    // HKEY_CURRENT_USER\Software also shows the classes hive as "Classes".
    const bool showsClasses = where.root == RegistryRoot::CurrentUser && where.path.size() == 1
        && equalNames(where.path[0], u"Software");
    return read(where.root, [&](const RegNode &tree) {
        const RegNode *node = tree.find(where.path);
        if (!node)
            return win32::ERROR_KEY_DELETED;
        QStringList names;
        names.reserve(qsizetype(node->children.size()) + 1);
        for (const auto &c : node->children)
            names.append(c->name);
        // When the user hive has a Classes node of its own, adding the name again would list it
        // twice.
        if (showsClasses && !node->child(u"Classes")) {
            const QString classes = QStringLiteral("Classes");
            // Uses the same case-insensitive order as the tree's children: Apps and Data become
            // Apps, Classes, Data.
            auto it = std::lower_bound(names.begin(), names.end(), classes,
                [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
            names.insert(it, classes);
        }
        if (index >= u32(names.size()))
            return win32::ERROR_NO_MORE_ITEMS;
        *name = names[qsizetype(index)];
        return win32::ERROR_SUCCESS;
    });
}

// Made on first use, or again after replaceProgram(nullptr). The reference outlives the lock and
// holds until the registry is replaced and the one given back is destroyed.
Registry &Registry::program()
{
    std::lock_guard guard(s_programMutex);
    if (!s_program)
        s_program = std::make_unique<Registry>();
    return *s_program;
}

std::unique_ptr<Registry> Registry::replaceProgram(std::unique_ptr<Registry> registry)
{
    {
        // This inner block ends the lock before the profile is replaced, so that code there may
        // call program() without locking the same std::mutex twice.
        std::lock_guard guard(s_programMutex);
        std::swap(s_program, registry);
    }
    // The program's profile reads through the program's registry: it is made
    // again over the new one instead of keeping the one given back.
    Profile::replaceProgram(nullptr);
    return registry;
}

// ---------------------------------------------------------------------------
// RegistryKey

u32 RegistryKey::openSubKey(const QString &subPath, RegistryAccess access, RegistryKey *key) const
{
    if (!m_registry)
        return win32::ERROR_INVALID_HANDLE;
    // With an empty subPath the trailing backslash is dropped by split, and the same key is opened
    // again.
    return m_registry->openKey(m_root, path() + QLatin1Char('\\') + subPath, access, key);
}

u32 RegistryKey::createSubKey(const QString &subPath, RegistryKey *key, bool *created) const
{
    if (!m_registry)
        return win32::ERROR_INVALID_HANDLE;
    if (m_access != RegistryAccess::Full)
        return win32::ERROR_ACCESS_DENIED;
    // createAt makes every missing name on the path, so without this test a deleted key would come
    // back as the parent of the new one.
    if (!m_registry->keyExists(m_root, path()))
        return win32::ERROR_KEY_DELETED;
    // The joined path is located again because it may only now reach the classes hive, as when
    // Classes\x is created below the user's Software.
    return m_registry->createAt(Registry::locate(m_root, m_path + Registry::split(subPath)), key, created);
}

u32 RegistryKey::enumKey(u32 index, QString *name) const
{
    if (!m_registry)
        return win32::ERROR_INVALID_HANDLE;
    return m_registry->enumKeyAt({ m_root, m_path }, index, name);
}

// Stops at the first result other than success, so an empty list may mean a deleted key or one
// without a registry as well as one without subkeys.
QStringList RegistryKey::subKeyNames() const
{
    QStringList names;
    QString name;
    for (u32 i = 0; enumKey(i, &name) == win32::ERROR_SUCCESS; ++i)
        names.append(name);
    return names;
}

// ERROR_KEY_DELETED means the key itself is gone, ERROR_FILE_NOT_FOUND that only the value is
// missing. The value is copied out while the lock is held.
u32 RegistryKey::queryValue(const QString &name, RegistryValue *value) const
{
    if (!m_registry)
        return win32::ERROR_INVALID_HANDLE;
    return m_registry->read(m_root, [&](const RegNode &tree) {
        const RegNode *node = tree.find(m_path);
        if (!node)
            return win32::ERROR_KEY_DELETED;
        const RegistryValue *v = node->value(name);
        if (!v)
            return win32::ERROR_FILE_NOT_FOUND;
        *value = *v;
        return win32::ERROR_SUCCESS;
    });
}

// Callers that accept one type pass it twice. *value is filled even when the type does not match,
// which is why the readers below use a local and touch their output only on success.
u32 RegistryKey::readTyped(const QString &name, RegistryValue *value, u32 type, u32 otherType) const
{
    const u32 r = queryValue(name, value);
    if (r != win32::ERROR_SUCCESS)
        return r;
    return value->type == type || value->type == otherType ? win32::ERROR_SUCCESS
                                                           : win32::ERROR_UNSUPPORTED_TYPE;
}

u32 RegistryKey::readString(const QString &name, QString *text) const
{
    RegistryValue v;
    const u32 r = readTyped(name, &v, REG_SZ, REG_EXPAND_SZ);
    if (r == win32::ERROR_SUCCESS)
        *text = v.text();
    return r;
}

u32 RegistryKey::readDword(const QString &name, u32 *number) const
{
    RegistryValue v;
    u32 r = readTyped(name, &v, REG_DWORD, REG_DWORD);
    // The type does not ensure the size: setValue stores any bytes under REG_DWORD, and so does a
    // hex(4): line in a file.
    if (r == win32::ERROR_SUCCESS && v.data.size() != 4)
        r = win32::ERROR_UNSUPPORTED_TYPE;
    if (r == win32::ERROR_SUCCESS)
        *number = v.dword();
    return r;
}

u32 RegistryKey::readBinary(const QString &name, QByteArray *bytes) const
{
    RegistryValue v;
    const u32 r = readTyped(name, &v, REG_BINARY, REG_BINARY);
    if (r == win32::ERROR_SUCCESS)
        *bytes = v.data;
    return r;
}

u32 RegistryKey::readMultiString(const QString &name, QStringList *strings) const
{
    RegistryValue v;
    const u32 r = readTyped(name, &v, REG_MULTI_SZ, REG_MULTI_SZ);
    if (r == win32::ERROR_SUCCESS)
        *strings = v.strings();
    return r;
}

// Values come in creation order, unlike subkeys, and overwriting one keeps its index.
u32 RegistryKey::enumValue(u32 index, RegistryValue *value) const
{
    if (!m_registry)
        return win32::ERROR_INVALID_HANDLE;
    return m_registry->read(m_root, [&](const RegNode &tree) {
        const RegNode *node = tree.find(m_path);
        if (!node)
            return win32::ERROR_KEY_DELETED;
        if (index >= node->values.size())
            return win32::ERROR_NO_MORE_ITEMS;
        *value = node->values[index];
        return win32::ERROR_SUCCESS;
    });
}

u32 RegistryKey::setValue(const QString &name, u32 type, const QByteArray &data) const
{
    if (!m_registry)
        return win32::ERROR_INVALID_HANDLE;
    if (m_access != RegistryAccess::Full)
        return win32::ERROR_ACCESS_DENIED;
    // Only the name is restricted. The data may hold any bytes, since the file's hex form can
    // carry them.
    if (!storableName(name))
        return win32::ERROR_INVALID_PARAMETER;
    const RegistryValue value { name, type, data };
    // Does not create the key: one deleted since it was opened answers ERROR_KEY_DELETED. Storing
    // the same type and data again succeeds with *changed false.
    return m_registry->change(m_root, [&](RegNode &tree, bool *changed) {
        RegNode *node = tree.find(m_path);
        if (!node)
            return win32::ERROR_KEY_DELETED;
        *changed = node->setValue(value);
        return win32::ERROR_SUCCESS;
    });
}

u32 RegistryKey::setString(const QString &name, const QString &text, u32 type) const
{
    return setValue(name, type, encodeRegistryString(text));
}

u32 RegistryKey::setDword(const QString &name, u32 number) const
{
    // Only the data of the temporary value is used, so the byte layout is the one fromDword
    // defines for the file parser too.
    return setValue(name, REG_DWORD, RegistryValue::fromDword(name, number).data);
}

u32 RegistryKey::setBinary(const QString &name, const QByteArray &bytes) const
{
    return setValue(name, REG_BINARY, bytes);
}

u32 RegistryKey::setMultiString(const QString &name, const QStringList &strings) const
{
    return setValue(name, REG_MULTI_SZ, encodeRegistryMultiString(strings));
}

u32 RegistryKey::deleteValue(const QString &name) const
{
    if (!m_registry)
        return win32::ERROR_INVALID_HANDLE;
    if (m_access != RegistryAccess::Full)
        return win32::ERROR_ACCESS_DENIED;
    return m_registry->change(m_root, [&](RegNode &tree, bool *changed) {
        RegNode *node = tree.find(m_path);
        if (!node)
            return win32::ERROR_KEY_DELETED;
        // A missing value is an error here and leaves *changed alone, whereas a deletion line in a
        // hive file ignores it.
        if (!node->removeValue(name))
            return win32::ERROR_FILE_NOT_FOUND;
        *changed = true;
        return win32::ERROR_SUCCESS;
    });
}

// An empty subPath deletes this key itself; calls such as queryValue on it then answer
// ERROR_KEY_DELETED. On a hive's root that is refused with ERROR_ACCESS_DENIED.
u32 RegistryKey::deleteTree(const QString &subPath) const
{
    if (!m_registry)
        return win32::ERROR_INVALID_HANDLE;
    if (m_access != RegistryAccess::Full)
        return win32::ERROR_ACCESS_DENIED;
    return m_registry->deleteTreeAt(Registry::locate(m_root, m_path + Registry::split(subPath)));
}

} // namespace pf
