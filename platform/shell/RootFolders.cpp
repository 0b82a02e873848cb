/*
 * Implements the top of the namespace: the desktop root, My Computer, the Internet root and the
 * empty roots, and creates plug-in folders by class. Each folder decides by an item's bytes: a
 * root item leads to a class, a file-system item to a FileSystemFolder. The desktop mixes root
 * items with the entries of its directory, for which it makes a short-lived FileSystemFolder at
 * each call. Parsing turns text into lists, bindItem turns one item into a folder, and itemName
 * and itemAttributes describe an item.
 */
#include "platform/shell/Folders_p.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Module.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellLogging.h"
#include "platform/shell/SpecialFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace pf::shell {

namespace {

const Guid CLSID_Desktop { 0x00021400, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };

QString parsingNameOfClass(const Guid &clsid)
{
    return QLatin1String("::") + clsid.toRegistryString();
}

// True for "C:", "C:\dir", "C:/dir" and anything that starts with two backslashes. "C:dir" is not
// matched, and as hasScheme refuses it too, the desktop takes it as a name among its own entries.
bool isDrivePath(const QString &s)
{
    if (s.size() >= 2 && s[1] == QLatin1Char(':') && s[0].isLetter() && s[0].unicode() < 128
        && (s.size() == 2 || s[2] == QLatin1Char('\\') || s[2] == QLatin1Char('/')))
        return true;
    return s.startsWith(QLatin1String("\\\\"));
}

// A URL with a scheme of two characters or more ("x:" would be a drive).
bool hasScheme(const QString &s)
{
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    // Covers both a missing colon (-1) and a one-letter prefix.
    if (colon < 2)
        return false;
    if (!s[0].isLetter())
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = s[i];
        // isLetterOrNumber accepts letters of every script, so the limit to ASCII has to be tested
        // as well; it also holds for the first character.
        if (c.unicode() >= 128
            || !(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-')
                || c == QLatin1Char('.')))
            return false;
    }
    return true;
}

} // namespace

QList<Guid> registeredPlugins()
{
    QList<Guid> out;
    Registry *reg = registry();
    // Without a registry there are simply no plug-ins; this is not an error.
    if (!reg)
        return out;
    // Plug-ins registered for the desktop or for My Computer both show as
    // desktop items: there is one namespace root here.
    const QString base = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\");
    // The order of these loops is the order of the result: Desktop before MyComputer, and within
    // each the machine's keys before the user's. A class registered in several places keeps its
    // first position, and a subkey whose name is not a class id is passed over.
    for (const QString &place : { QStringLiteral("Desktop"), QStringLiteral("MyComputer") }) {
        for (RegistryRoot root : { RegistryRoot::LocalMachine, RegistryRoot::CurrentUser }) {
            RegistryKey key;
            if (reg->openKey(root, base + place + QStringLiteral("\\NameSpace"), RegistryAccess::Read, &key)
                != 0)
                continue;
            for (const QString &name : key.subKeyNames())
                if (const auto g = Guid::fromRegistryString(name); g && !out.contains(*g))
                    out.append(*g);
        }
    }
    return out;
}

namespace {

// The library a class's registration names, when it is one of ours: only
// the program folder's libraries are loaded.
QString serverLibraryOf(const Guid &clsid)
{
    Registry *reg = registry();
    RegistryKey key;
    QString path;
    if (!reg
        || reg->openKey(RegistryRoot::ClassesRoot,
               QStringLiteral("CLSID\\") + clsid.toRegistryString() + QStringLiteral("\\InprocServer32"),
               RegistryAccess::Read, &key)
            != 0
        || key.readString(QString(), &path) != 0)
        return {};
    // The registered value is a path; its folder must equal the program folder, and its file name
    // must have the form lib<name>.so.
    const QFileInfo file(path);
    QString name = file.fileName();
    if (file.absolutePath() != QFileInfo(Module::programFolder()).absoluteFilePath()
        || !name.startsWith(QLatin1String("lib")) || !name.endsWith(QLatin1String(".so")))
        return {};
    // Cuts "lib" and ".so", three characters each: "libabc.so" has 9, so 3 are kept from position
    // 3, giving "abc".
    name = name.mid(3, name.size() - 6);
    // loadServer gets the bare name, not the path, so the name must lead back to exactly the
    // registered file name.
    return Module::fileNameFor(name) == file.fileName() ? name : QString();
}

} // namespace

// Gives out a folder only when it was created, offers IPersistFolder and has accepted its place in
// the namespace. On any failure *out stays null and the ComPtr releases the half-made object; on
// success detach() passes the reference to the caller.
HResult createFolderByClass(const Guid &clsid, const u8 *absolute, IShellFolder **out)
{
    *out = nullptr;
    ComPtr<IShellFolder> folder;
    const auto &classes = com::ClassRegistry::instance();
    HResult r = classes.createInstance(clsid, IID_IShellFolder, folder);
    // As COM does, the registered library of a class not yet known is loaded.
    if (r == CLASS_E_CLASSNOTAVAILABLE) {
        // Only "class not available" leads here; any other error is returned as it is. Creation is
        // tried once more after a successful load, and r keeps the first error when no library
        // qualifies.
        const QString library = serverLibraryOf(clsid);
        if (!library.isEmpty() && Module::loadServer(library))
            r = classes.createInstance(clsid, IID_IShellFolder, folder);
    }
    if (failed(r))
        return r;
    ComPtr<IPersistFolder> persist;
    if (failed(folder.queryInterface(IID_IPersistFolder, persist)))
        return E_FAIL;
    // absolute is the folder's own list from the root; it has to be set before the caller sees the
    // folder.
    if (const HResult i = persist->Initialize(absolute); failed(i))
        return i;
    *out = folder.detach();
    return S_OK;
}

// ---- My Computer

MyComputerFolder::MyComputerFolder(IdList absolute)
    : FolderBase(CLSID_MyComputer, std::move(absolute))
{
}

// Everything in My Computer is a folder, so without the FOLDERS flag the caller gets an empty
// enumerator and still S_OK.
HResult MyComputerFolder::EnumObjects(QWidget *, u32 shcontf, IEnumIDList **out)
{
    if (!out)
        return E_INVALIDARG;
    std::vector<IdList> items;
    if (shcontf & shcontf::FOLDERS) {
        // A volume item carries the whole path of its root as its name, not just the last
        // component; bindItem and pathOfList rely on that.
        for (const QString &root : volumeRoots())
            items.push_back(makeFsItem(ItemKind::VolumeRoot, 0, QFile::encodeName(root)));
        items.push_back(makeRootItem(CLSID_ControlPanel));
        items.push_back(makeRootItem(CLSID_Printers));
    }
    *out = new ListEnum(std::move(items));
    return S_OK;
}

HResult MyComputerFolder::ParseDisplayName(
    QWidget *, const QString &name, u32 *eaten, IdList *out, u32 *attributes)
{
    if (!out)
        return E_INVALIDARG;
    *out = {};
    // Only absolute paths are parsed here; class names and URLs are refused.
    if (!name.startsWith(QLatin1Char('/')))
        return E_INVALIDARG;
    HResult r = S_OK;
    IdList full = listFromPath(QFile::encodeName(name), &r);
    if (full.isNull())
        return r;
    // Without the My Computer item.
    *out = IdList::copyOf(nextItem(full.data()));
    if (eaten)
        *eaten = u32(name.size());
    if (attributes) {
        // The desktop is asked because full still begins with the My Computer item and is thus a
        // list relative to the root, not to this folder.
        ComPtr<IShellFolder> desktop = ComPtr<IShellFolder>::adopt(desktopFolder());
        const u8 *l = full.data();
        desktop->GetAttributesOf(1, &l, attributes);
    }
    return S_OK;
}

HResult MyComputerFolder::bindItem(const u8 *item, IShellFolder **out)
{
    *out = nullptr;
    // Only the first item is copied, so whatever follows it in the caller's list does not get into
    // the new folder's absolute list.
    IdList abs = m_absolute.concat(IdList::copyFirst(item, 1));
    if (const auto d = fsItemData(item); d && d->kind == ItemKind::VolumeRoot) {
        // The item's name is already a full path, so it serves as the new folder's directory
        // without being joined to anything.
        const QString root = QFile::decodeName(QByteArray(d->name.data(), d->name.size()));
        *out = new FileSystemFolder(
            QByteArray(d->name.data(), d->name.size()), std::move(abs), isRemoteRoot(root));
        return S_OK;
    }
    if (const auto c = rootItemClass(item); c && (*c == CLSID_ControlPanel || *c == CLSID_Printers)) {
        *out = new VirtualFolder(*c, std::move(abs));
        return S_OK;
    }
    return E_FAIL;
}

// A volume root is answered from its path, with remote mounts marked as such for pathAttributes.
// Root items get fixed attributes, and any other item gets 0.
u32 MyComputerFolder::itemAttributes(const u8 *item, u32 mask)
{
    if (const auto d = fsItemData(item); d && d->kind == ItemKind::VolumeRoot)
        return pathAttributes(QByteArray(d->name.data(), d->name.size()), *d, mask,
            isRemoteRoot(QFile::decodeName(QByteArray(d->name.data(), d->name.size()))));
    if (rootItemClass(item))
        return (sfgao::FOLDER | sfgao::HASPROPSHEET) & mask;
    return 0;
}

QString MyComputerFolder::itemName(const u8 *item, u32 shgdn)
{
    if (const auto d = fsItemData(item); d && d->kind == ItemKind::VolumeRoot) {
        const QString root = QFile::decodeName(QByteArray(d->name.data(), d->name.size()));
        // For parsing, a volume is its path; labels are for display only, as they need not be
        // unique.
        if (shgdn & shgdn::FORPARSING)
            return root;
        // "/" has no last component to show, so it needs a name of its own, which also takes
        // precedence over a volume label.
        if (root == QLatin1String("/"))
            return QStringLiteral("File System");
        const QString label = volumeLabel(root);
        // Without a label the last component is shown: "/media/usb" becomes "usb".
        return label.isEmpty() ? root.section(QLatin1Char('/'), -1) : label;
    }
    if (const auto c = rootItemClass(item)) {
        if (shgdn & shgdn::FORPARSING) {
            const QString own = parsingNameOfClass(*c);
            // Within the folder the class's own "::" name is enough; otherwise the name of My
            // Computer and a backslash go before it.
            return (shgdn & shgdn::INFOLDER) ? own
                                             : parsingNameOfClass(CLSID_MyComputer) + QLatin1Char('\\') + own;
        }
        return rootItemName(*c);
    }
    return {};
}

// ---- Internet and the empty roots

HResult VirtualFolder::ParseDisplayName(
    QWidget *, const QString &name, u32 *eaten, IdList *out, u32 *attributes)
{
    if (!out)
        return E_INVALIDARG;
    *out = {};
    // This class also serves the empty roots, and those refuse every name; only the Internet root
    // turns text into an item, and only text with a scheme.
    if (m_clsid != CLSID_Internet || !hasScheme(name))
        return E_INVALIDARG;
    *out = makeUrlItem(name.toUtf8());
    if (out->isNull())
        return E_INVALIDARG;
    if (eaten)
        *eaten = u32(name.size());
    // attributes holds the wanted bits on entry and the bits that apply on return, so it is
    // narrowed and not set.
    if (attributes)
        *attributes &= sfgao::CANLINK;
    return S_OK;
}

u32 VirtualFolder::itemAttributes(const u8 *item, u32 mask)
{
    if (const auto d = fsItemData(item); d && d->kind == ItemKind::Url)
        return sfgao::CANLINK & mask;
    return 0;
}

// The flags do not matter: a URL is its own display name and parsing name.
QString VirtualFolder::itemName(const u8 *item, u32)
{
    if (const auto d = fsItemData(item); d && d->kind == ItemKind::Url)
        return QString::fromUtf8(d->name);
    return {};
}

// ---- The desktop

DesktopFolder::DesktopFolder()
    : FolderBase(CLSID_Desktop, IdList::empty())
{
}

// Makes the folder behind the desktop's files; the caller owns the reference and adopts it. Its
// absolute list is empty, so its items are lists from the root just like the desktop's own, with
// no item for the directory in between. The verb handler is passed on so that it reaches the
// entries too.
FileSystemFolder *DesktopFolder::desktopEntries()
{
    auto *entries = new FileSystemFolder(
        QFile::encodeName(specialFolderPath(csidl::DESKTOPDIRECTORY)), IdList::empty());
    entries->setVerbHandler(m_verbs);
    return entries;
}

// Tries the forms in a fixed order: a class name "::{...}", a file: URL, an absolute path, any
// other URL, and last a name relative to the desktop directory. The result is a list from the
// root, moved to *out only at the end, so a failure leaves *out null.
HResult DesktopFolder::ParseDisplayName(
    QWidget *owner, const QString &name, u32 *eaten, IdList *out, u32 *attributes)
{
    if (!out)
        return E_INVALIDARG;
    *out = {};
    if (name.isEmpty() || isDrivePath(name))
        return E_INVALIDARG;
    IdList result;
    if (name.startsWith(QLatin1String("::{"))) {
        // A class id in braces takes 38 characters: 32 digits, 4 hyphens and 2 braces. With the
        // "::" before it that makes 40, where the rest of the name begins.
        const auto clsid = Guid::fromRegistryString(QStringView(name).mid(2, 38));
        if (!clsid || name.size() < 40)
            return E_INVALIDARG;
        IdList root = makeRootItem(*clsid);
        QStringView rest = QStringView(name).mid(40);
        // Text straight after the closing brace is refused; only a separator may follow.
        if (!rest.isEmpty() && rest[0] != QLatin1Char('\\') && rest[0] != QLatin1Char('/'))
            return E_INVALIDARG;
        // One separator is dropped, so "::{...}\" means the same as "::{...}".
        rest = rest.mid(rest.isEmpty() ? 0 : 1);
        if (rest.isEmpty()) {
            result = std::move(root);
        } else {
            // What follows the class is in that folder's own syntax, so the folder itself parses
            // it; its list is relative and goes behind the root item.
            ComPtr<IShellFolder> folder;
            if (const HResult r
                = BindToObject(root.data(), IID_IShellFolder, reinterpret_cast<void **>(folder.put()));
                failed(r))
                return r;
            IdList tail;
            if (const HResult r = folder->ParseDisplayName(owner, rest.toString(), nullptr, &tail, nullptr);
                failed(r))
                return r;
            result = root.concat(tail);
        }
    } else {
        QString path;
        // Must come before the hasScheme test, which is also true of "file:" and would make a
        // plain URL item out of a local file.
        if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(name);
            // A file URL that names another host has no local path and is refused.
            if (!url.isLocalFile())
                return E_INVALIDARG;
            path = url.toLocalFile();
        } else if (name.startsWith(QLatin1Char('/'))) {
            path = name;
        }
        if (!path.isEmpty()) {
            HResult r = S_OK;
            result = listFromPath(QFile::encodeName(path), &r);
            if (result.isNull())
                return r;
        } else if (hasScheme(name)) {
            IdList url = makeUrlItem(name.toUtf8());
            if (url.isNull())
                return E_INVALIDARG;
            // A URL item has meaning only below the Internet root, which is therefore put before
            // it.
            result = makeRootItem(CLSID_Internet).concat(url);
        } else {
            // Relative to the desktop: its folder's entries.
            auto entries = ComPtr<FileSystemFolder>::adopt(desktopEntries());
            if (const HResult r = entries->ParseDisplayName(owner, name, nullptr, &result, nullptr);
                failed(r))
                return r;
        }
    }
    if (eaten)
        *eaten = u32(name.size());
    if (attributes) {
        const u8 *l = result.data();
        // Failing to get the attributes does not undo the parse; the caller sees 0 instead.
        if (failed(GetAttributesOf(1, &l, attributes)))
            *attributes = 0;
    }
    *out = std::move(result);
    return S_OK;
}

// Lists the root items first, in the order of their sort bytes, then the entries of the desktop
// directory. The Internet root is not among the fixed ones, though parsing and binding know it.
HResult DesktopFolder::EnumObjects(QWidget *owner, u32 shcontf, IEnumIDList **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    std::vector<IdList> items;
    if (shcontf & shcontf::FOLDERS) {
        items.push_back(makeRootItem(CLSID_MyDocuments));
        items.push_back(makeRootItem(CLSID_MyComputer));
        // The sort byte is given outright, so a registered class that rootSortByte knows still
        // gets 0x30 here.
        for (const Guid &g : registeredPlugins())
            items.push_back(makeRootItem(g, sortbyte::LinksRoot));
        items.push_back(makeRootItem(CLSID_Network));
        items.push_back(makeRootItem(CLSID_RecycleBin));
    }
    auto entries = ComPtr<FileSystemFolder>::adopt(desktopEntries());
    IEnumIDList *raw = nullptr;
    // When the directory cannot be listed, the root items are still returned with S_OK.
    if (succeeded(entries->EnumObjects(owner, shcontf, &raw))) {
        auto e = ComPtr<IEnumIDList>::adopt(raw);
        // Moving the list out is fine because Next fills it again before it is read.
        for (IdList it; e->Next(&it) == S_OK;)
            items.push_back(std::move(it));
    }
    *out = new ListEnum(std::move(items));
    return S_OK;
}

// Binds one item in one of three ways: known classes get a built-in folder, any other class goes
// through createFolderByClass, and file-system items are left to the desktop directory's folder.
// An item that is none of these gives E_FAIL.
HResult DesktopFolder::bindItem(const u8 *item, IShellFolder **out)
{
    *out = nullptr;
    IdList abs = IdList::copyFirst(item, 1);
    if (const auto c = rootItemClass(item)) {
        // The folder shows the documents directory but keeps the root item as its absolute list,
        // so its children are listed below Documents and not below a volume.
        if (*c == CLSID_MyDocuments) {
            *out
                = new FileSystemFolder(QFile::encodeName(specialFolderPath(csidl::PERSONAL)), std::move(abs));
            return S_OK;
        }
        if (*c == CLSID_MyComputer) {
            *out = new MyComputerFolder(std::move(abs));
            return S_OK;
        }
        if (*c == CLSID_Internet || *c == CLSID_Network || *c == CLSID_RecycleBin || *c == CLSID_ControlPanel
            || *c == CLSID_Printers) {
            *out = new VirtualFolder(*c, std::move(abs));
            return S_OK;
        }
        return createFolderByClass(*c, abs.data(), out);
    }
    if (fsItemData(item)) {
        auto entries = ComPtr<FileSystemFolder>::adopt(desktopEntries());
        // The one-item list is passed as a relative list; this works because the entries' own
        // absolute list is empty.
        return entries->BindToObject(abs.data(), IID_IShellFolder, reinterpret_cast<void **>(out));
    }
    return E_FAIL;
}

u32 DesktopFolder::itemAttributes(const u8 *item, u32 mask)
{
    if (const auto c = rootItemClass(item)) {
        // The default for Network and for plug-ins. The first two cases below add to it; Recycle
        // Bin and Internet replace it, which takes HASSUBFOLDER away.
        u32 a = sfgao::FOLDER | sfgao::HASSUBFOLDER;
        if (*c == CLSID_MyDocuments)
            a |= sfgao::FILESYSTEM | sfgao::FILESYSANCESTOR | sfgao::DROPTARGET | sfgao::HASPROPSHEET;
        else if (*c == CLSID_MyComputer)
            a |= sfgao::FILESYSANCESTOR | sfgao::HASPROPSHEET;
        else if (*c == CLSID_RecycleBin)
            a = sfgao::FOLDER | sfgao::DROPTARGET;
        else if (*c == CLSID_Internet)
            a = sfgao::FOLDER;
        return a & mask;
    }
    if (fsItemData(item)) {
        auto entries = ComPtr<FileSystemFolder>::adopt(desktopEntries());
        // Goes in as the wanted bits and comes back as the answer.
        u32 a = mask;
        return succeeded(entries->GetAttributesOf(1, &item, &a)) ? a : 0;
    }
    return 0;
}

QString DesktopFolder::itemName(const u8 *item, u32 shgdn)
{
    if (const auto c = rootItemClass(item)) {
        // INFOLDER makes no difference here: nothing stands above a desktop item that could go
        // before its name.
        if (shgdn & shgdn::FORPARSING) {
            return parsingNameOfClass(*c);
        }
        return rootItemName(*c);
    }
    if (fsItemData(item)) {
        auto entries = ComPtr<FileSystemFolder>::adopt(desktopEntries());
        StrRet s;
        return succeeded(entries->GetDisplayNameOf(item, shgdn, &s)) ? strRetToString(s, item) : QString();
    }
    return {};
}

QString DesktopFolder::ownName(u32 shgdn)
{
    // Trees, captions and the address bar show the root by name; its
    // parsing name stays empty, which is what paths and parsing expect of
    // the empty list.
    const bool parsing = (shgdn & shgdn::FORPARSING) && !(shgdn & shgdn::FORADDRESSBAR);
    return parsing ? QString() : QStringLiteral("Desktop");
}

HResult DesktopFolder::GetUIObjectOf(
    QWidget *owner, u32 count, const u8 *const *lists, const Guid &iid, void **out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    // One FileSystemFolder has to answer for the whole selection, so a single root item or foreign
    // item among the lists refuses all of it. With count 0 the loop does nothing and the entries'
    // folder decides.
    for (u32 i = 0; i < count; ++i)
        if (!lists || !lists[i] || !fsItemData(lists[i]))
            return E_NOINTERFACE;
    auto entries = ComPtr<FileSystemFolder>::adopt(desktopEntries());
    return entries->GetUIObjectOf(owner, count, lists, iid, out);
}

// Only items that fsItemData recognises are renamed through the desktop directory; for root items,
// foreign items and null the base class answers.
HResult DesktopFolder::SetNameOf(QWidget *owner, const u8 *list, const QString &name, u32 shgdn, IdList *out)
{
    if (list && fsItemData(list)) {
        auto entries = ComPtr<FileSystemFolder>::adopt(desktopEntries());
        return entries->SetNameOf(owner, list, name, shgdn, out);
    }
    return FolderBase::SetNameOf(owner, list, name, shgdn, out);
}

} // namespace pf::shell
