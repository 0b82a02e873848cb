// The special folders, the root items, the options record and Explorer's
// options, and the small shell services.
#include "desktop/browser/ShellBrowserEngine.h"

#include "desktop/browser/BrowserLogging.h"
#include "desktop/browser/EngineShared_p.h"
#include "desktop/browser/IShellEngineHost.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/CodePage.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryValue.h"
#include "platform/serial/Archive.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstring>

using namespace pf;
using namespace pf::shell;

namespace {
// The length of the extension block in the stored record. Writer and reader both count on it, so
// another value would make records already stored unreadable.
constexpr int kExtensionBytes = 260;
const QString kAdvanced = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced");

Registry *shellRegistry()
{
    Registry *r = pf::shell::registry();
    return r ? r : &Registry::program();
}
} // namespace

// --- The options record ---

int CEngineOptions::ResetBrowserOptions()
{
    // Works without a tree too: CreateTree hands m_pollPeriod to a tree it makes later. The
    // hidden-items setting is not part of this reset.
    m_pollPeriod = 100;
    m_engine.m_archives.m_archivesShown = false;
    m_engine.m_archives.m_archiveClassUsable = m_engine.m_archives.zipClassUsable();
    m_engine.m_archives.m_fileOption = 0;
    m_engine.m_archives.m_extensions.clear();
    if (m_engine.m_tree)
        m_engine.m_tree->SetPollPeriod(m_pollPeriod);
    return 0;
}

// ".zip", zero, ".rar", zero, zero gives two entries: the first ends at 4, the second runs from 5
// to 9, and at 10 the end equals the start, which stops the loop. The old list is replaced, not
// added to.
bool CEngineOptions::readExtensionsFrom(const QByteArray &block)
{
    // Entries end at a zero; the list at an empty one, else at the block's end.
    QStringList list;
    int pos = 0;
    while (pos < block.size()) {
        int end = int(block.indexOf('\0', pos));
        // An entry that fills the block up to its last byte has no zero after it and is read to
        // the block's end.
        if (end < 0)
            end = int(block.size());
        if (end == pos)
            break;
        // Stored text as stored text is read (UTF-8, else Windows-1252), a
        // leading U+FEFF kept: an entry of a lone byte-order mark read as
        // nothing would be written back as the list's end.
        list.append(pf::cp::fromSystemKeepingBom(QByteArrayView(block.constData() + pos, end - pos)));
        pos = end + 1;
    }
    m_engine.m_archives.m_extensions = list;
    return true;
}

QByteArray CEngineOptions::extensionBlock() const
{
    QByteArray b;
    for (const QString &e : m_engine.m_archives.m_extensions) {
        const QByteArray x = pf::cp::toSystem(e);
        if (x.isEmpty())
            continue; // an empty entry would end the list
        // The 2 counts the entry's own zero and the zero that closes the list. ".zip" takes 5
        // bytes, so 51 such entries make 255; the next would need 255 + 4 + 2 = 261 and ends the
        // loop. This bound also keeps the padding length below from turning negative.
        if (b.size() + x.size() + 2 > kExtensionBytes)
            break;
        b.append(x);
        b.append('\0');
    }
    b.append('\0');
    b.append(QByteArray(kExtensionBytes - b.size(), '\0'));
    return b;
}

// Both directions must keep the same order and widths: presence byte, poll period, class
// usability, file option, then the extension block of fixed length. A presence byte of zero ends
// the record, and the settings in memory stay as they are.
void CEngineOptions::SerializeBrowserOptions(Archive &ar)
{
    if (ar.IsStoring()) {
        ar << u8(1) << i32(m_pollPeriod) << u32(m_engine.m_archives.zipClassUsable() ? 1 : 0)
           << u32(m_engine.m_archives.m_fileOption);
        const QByteArray block = extensionBlock();
        ar.Write(block.constData(), u32(block.size()));
        return;
    }
    u8 present = 0;
    ar >> present;
    if (present) {
        i32 period = 0;
        // Read just to step over its place in the record. Whether the ZIP class is usable depends
        // on what is registered now, so it is asked afresh below.
        u32 usable = 0;
        u32 fileOption = 0;
        ar >> period >> usable >> fileOption;
        QByteArray block(kExtensionBytes, '\0');
        ar.readExact(block.data(), kExtensionBytes);
        // A period the timer cannot keep reads as the default.
        m_pollPeriod = (period < 10 || period > 10000) ? 100 : period;
        m_engine.m_archives.m_fileOption = i32(fileOption);
        readExtensionsFrom(block);
        // These two extensions are dropped on loading even when the record holds them. It must
        // follow readExtensionsFrom, which replaces the whole list.
        m_engine.m_archives.m_extensions.removeIf([](const QString &e) {
            return e.compare(QLatin1String(".lha"), Qt::CaseInsensitive) == 0
                || e.compare(QLatin1String(".lzh"), Qt::CaseInsensitive) == 0;
        });
        if (m_engine.m_tree)
            m_engine.m_tree->SetPollPeriod(m_pollPeriod);
    }
    // Both flags are derived, not stored, and are worked out for an absent record too. Archives
    // show only when the list, as filtered above, has an entry and the class is usable.
    m_engine.m_archives.m_archiveClassUsable = m_engine.m_archives.zipClassUsable();
    m_engine.m_archives.m_archivesShown
        = !m_engine.m_archives.m_extensions.isEmpty() && m_engine.m_archives.m_archiveClassUsable;
}

IdList CEngineOptions::GetSpecialFolderPidl(int number) const
{
    switch (number) {
    case csidl::DESKTOP:
        return m_listDesktop;
    // The number for the Internet gives the web item that FindWebItem chose, which is
    // m_listInternet itself only as the last choice.
    case csidl::INTERNET:
        return m_listWeb;
    case csidl::CONTROLS:
        return m_listControls;
    case csidl::PERSONAL:
        return m_listDocuments;
    case csidl::FAVORITES:
        return m_listFavorites;
    case csidl::DESKTOPDIRECTORY:
        return m_listDesktopDir;
    case csidl::DRIVES:
        return m_listComputer;
    case csidl::NETWORK:
        return m_listNetwork;
    case csidl::HISTORY:
        return m_listHistory;
    default:
        return {}; // printers and the recycle bin too: never filled
    }
}

i64 CEngineOptions::GetDiskFreeSpaceOfPath(const QString &path)
{
    // Any path on the volume will do, not just its root. The result is what the current user may
    // still use, in bytes; -1 tells an invalid volume from a full one, which gives 0.
    const QStorageInfo info(path);
    if (!info.isValid())
        return -1;
    return info.bytesAvailable();
}

int CEngineOptions::GetExplorerOption(int option)
{
    // Slot 0 is a filler, so that options 1 to 4 index the table directly. SetExplorerOption has
    // the same table, and the two must stay alike.
    static const char *const names[]
        = { nullptr, "Hidden", "DontPrettyPath", "HideFileExt", "ShowAttribCol" };
    if (option < 1 || option > 4)
        return -1;
    RegistryKey key;
    if (shellRegistry()->openKey(RegistryRoot::CurrentUser, kAdvanced, RegistryAccess::Read, &key) != 0)
        return -1;
    u32 value = 0;
    if (key.readDword(QLatin1String(names[option]), &value) != 0)
        return -1;
    return int(value);
}

void CEngineOptions::SetExplorerOption(int option, int value)
{
    static const char *const names[]
        = { nullptr, "Hidden", "DontPrettyPath", "HideFileExt", "ShowAttribCol" };
    // An option that could not be read comes back as -1, which differs from 0 and 1, so a value
    // not yet in the registry is still written. An unchanged value causes neither a write nor a
    // refresh.
    if (option < 1 || option > 4 || GetExplorerOption(option) == value)
        return;
    RegistryKey key;
    if (shellRegistry()->createKey(RegistryRoot::CurrentUser, kAdvanced, &key) != 0)
        return;
    if (key.setDword(QLatin1String(names[option]), u32(value)) != 0)
        return;
    // Hidden items change what a folder lists, so the tree is read again from its root;
    // m_showHidden is set first because the refresh uses it. The other options just tell the
    // listeners, with a third value of 1 for option 4.
    if (option == 1) {
        m_showHidden = value == 1;
        m_engine.m_refresh.RefreshTreeItem(m_engine.m_tree ? m_engine.m_tree->GetRootItem() : 0, true);
    } else {
        m_engine.m_refresh.NotifyListenersRefresh(0, 1, option == 4);
    }
}

void CEngineOptions::FreePidlArray(u8 **array, int count)
{
    if (!array)
        return;
    // The lists go back to the shell's allocator one by one; the array's own memory stays with the
    // caller.
    for (int i = 0; i < count; ++i) {
        shellFree(array[i]);
        array[i] = nullptr;
    }
}

bool CEngineOptions::FindWebItem()
{
    // The web folder's component has no library to register here, so there
    // is no second look after a registration.
    if (!m_listLinksRoot.isNull())
        m_listWeb = m_listLinksRoot;
    else if (!findRootItemByName(QStringLiteral("Velunor Web"), QString(), &m_listWeb))
        m_listWeb = m_listInternet;
    return !m_listWeb.isNull();
}

bool CEngineOptions::findRootItemByName(const QString &name, const QString &altUnderComputer, IdList *out)
{
    *out = IdList();
    // Only root items of a registered class count, never a folder of that name.
    const auto search = [&](IShellFolder *folder, const IdList &base, bool underComputer) {
        ComPtr<IEnumIDList> e;
        // The computer folder is null when its list is missing or the bind below failed; the
        // search then finds nothing and the desktop gets its turn.
        if (!folder || failed(folder->EnumObjects(nullptr, shcontf::FOLDERS, e.put())) || !e)
            return false;
        IdList child;
        while (e->Next(&child) == S_OK) {
            if (!rootItemClass(child.data()))
                continue;
            StrRet s;
            if (failed(folder->GetDisplayNameOf(child.data(), shgdn::NORMAL, &s)))
                continue;
            const QString n = strRetToString(s, child.data());
            // The second name counts only under the computer folder. A match is returned as an
            // absolute list: the searched folder's list with the child's joined on.
            if (n == name || (underComputer && !altUnderComputer.isEmpty() && n == altUnderComputer)) {
                *out = base.concat(child);
                return true;
            }
        }
        return false;
    };
    ComPtr<IShellFolder> computer;
    if (!m_listComputer.isNull())
        m_engine.m_desktop->BindToObject(
            m_listComputer.data(), IID_IShellFolder, reinterpret_cast<void **>(computer.put()));
    if (search(computer.get(), m_listComputer, true))
        return true;
    return search(m_engine.m_desktop.get(), IdList::empty(), false);
}

bool CEngineOptions::CreateTree()
{
    if (!m_engine.m_tree) {
        m_engine.m_tree = std::make_unique<CShellItemTree>();
        // The handlers capture this object, so it must outlive the tree. They are set once, when
        // the tree is made; a later call just empties that tree and keeps them.
        m_engine.m_tree->setDeleteHandler(
            [this](HTREEITEM h, ShellItemData *d) { m_engine.ReleaseItemData(h, d); });
        m_engine.m_tree->setExpandHandler(
            [this](HTREEITEM h, ShellItemData *d) { m_engine.m_refresh.FillChildren(h, d); });
        m_engine.m_tree->setPollHandler([this] { m_engine.m_watch.PollChanges(); });
        m_engine.m_tree->SetPollPeriod(m_pollPeriod);
    } else {
        m_engine.m_tree->DeleteAllItems();
    }
    // This handle and those in m_deleted belong to the items just dropped and must not be taken
    // for items of the refilled tree.
    m_linksRootItem = 0;
    m_engine.m_deleted.clear();
    // parentFolder is left null for the root; code that needs a folder to ask, such as GetItemName
    // and RefreshItemAttributes, then turns to the desktop.
    auto root = std::make_unique<ShellItemData>();
    root->relative = IdList::empty();
    root->absolute = IdList::empty();
    // On the way in, the mask names the attributes asked for; on return it holds those that apply.
    // The empty list asks about the desktop itself.
    u32 attrs = 0xF6038177;
    const u8 *none = root->absolute.data();
    if (failed(m_engine.m_desktop->GetAttributesOf(1, &none, &attrs)))
        attrs = sfgao::FOLDER | sfgao::HASSUBFOLDER;
    // Whatever the desktop reports, the root takes drops and cannot be renamed.
    root->attributes = (attrs | sfgao::DROPTARGET) & ~sfgao::CANRENAME;
    root->kind = KindVirtualFolder;
    return m_engine.m_tree->InsertItem(0, std::move(root), true) != 0;
}
