/*
 * Fills a menu for names in one folder, or for the folder's background, and carries out the chosen
 * verb. The verb number ties the steps together: it indexes kVerbs, is added to idFirst when the
 * menu is filled, and comes back as verbOffset in InvokeCommand. Opening, properties, the
 * clipboard and the question for a new name go through m_verbs. Deleting and making a folder work
 * on the disk here and then announce the change with lists built from m_folderList.
 */
#include "platform/shell/FileSystemContextMenu_p.h"

#include "platform/com/ComPtr.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/Folders_p.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellLogging.h"
#include "platform/ui/menu/Menu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

namespace pf::shell {

namespace {

struct VerbRow
{
    const char *verb;
    const char *menuText;
    const char *help;
};

// The rows stand in the order of the Verb enum, because the verb's number is the index: Rename is
// 3, so row 3 must be "rename". A new verb needs its row at the same position.
const VerbRow kVerbs[] = {
    { "open", "&Open", "Opens the selected items." },
    { "explore", "E&xplore", "Opens the selected folders in a file view." },
    { "delete", "&Delete", "Deletes the selected items." },
    { "rename", "Rena&me", "Renames the selected item." },
    { "properties", "P&roperties", "Shows the properties of the selected items." },
    { "NewFolder", "New &Folder", "Makes a new folder." },
    { "cut", "Cu&t", "Moves the selected items to the clipboard." },
    { "copy", "&Copy", "Copies the selected items to the clipboard." },
    { "paste", "&Paste", "Inserts the items on the clipboard into this folder." },
};

// stat follows links, so a link to a folder counts as a folder; a path that cannot be looked up
// does not.
bool isFolderPath(const QByteArray &path)
{
    struct stat st
    {
    };
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Deletes a tree without following symbolic links.
bool removeTree(const QString &path)
{
    const QFileInfo fi(path);
    // isDir is also true for a link to a folder. The second test sends such a link to
    // QFile::remove, which takes away the link and leaves its target alone.
    if (fi.isDir() && !fi.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

// The object starts with one reference that belongs to whoever made it, so the creator adopts the
// pointer instead of adding a reference.
FileSystemContextMenu::FileSystemContextMenu(
    QByteArray folderPath, IdList folderList, QList<QByteArray> names, IVerbHandler *verbs)
    : RefCounted(1)
    , m_folder(std::move(folderPath))
    , m_folderList(std::move(folderList))
    , m_names(std::move(names))
    , m_verbs(verbs)
{
}

HResult FileSystemContextMenu::QueryInterface(const Guid &iid, void **out)
{
    return queryInterfaceTable(static_cast<IContextMenu *>(this), iid, out,
        { interfaceEntry<IContextMenu>(IID_IContextMenu, this),
            interfaceEntry<IContextMenu2>(IID_IContextMenu2, this) });
}

const char *FileSystemContextMenu::verbText(u32 verb)
{
    return verb < VerbCount ? kVerbs[verb].verb : nullptr;
}

u32 FileSystemContextMenu::verbOf(QByteArrayView text)
{
    // Case does not matter: "newfolder" gives 5. An unknown text gives VerbCount, which
    // InvokeCommand refuses.
    for (u32 v = 0; v < VerbCount; ++v)
        if (text.compare(QByteArrayView(kVerbs[v].verb), Qt::CaseInsensitive) == 0)
            return v;
    return VerbCount;
}

QByteArray FileSystemContextMenu::itemPath(const QByteArray &name) const
{
    return joinPath(m_folder, name);
}

bool FileSystemContextMenu::allFolders() const
{
    for (const QByteArray &n : m_names)
        if (!isFolderPath(itemPath(n)))
            return false;
    // No names means false, so a folder's background does not pass for a selection of folders.
    return !m_names.isEmpty();
}

HResult FileSystemContextMenu::QueryContextMenu(
    pf::ui::Menu *menu, u32 index, u32 idFirst, u32 idLast, u32 flags)
{
    if (!menu)
        return E_INVALIDARG;
    if (flags & cmf::DEFAULTONLY && m_names.isEmpty())
        return compareResult(0);
    QList<u32> verbs;
    // False without a handler. Paste enters the list only when this is true, which is why the
    // canPaste call below can use m_verbs without another test.
    const bool clipboard = m_verbs && m_verbs->offersClipboard();
    if (m_names.isEmpty()) {
        // Paste only where a clipboard can be had.
        if (clipboard)
            verbs.append(Paste);
        // VerbCount is no verb and stands for a separator in these lists.
        verbs.append({ NewFolder, VerbCount, Properties });
    } else {
        const bool folders = allFolders();
        verbs = { Open };
        if (folders)
            verbs.append(Explore);
        if (!(flags & cmf::DEFAULTONLY)) {
            if (clipboard)
                verbs.append({ VerbCount, Cut, Copy });
            // One folder takes a paste into itself.
            if (clipboard && folders && m_names.size() == 1)
                verbs.append(Paste);
            verbs.append({ VerbCount, Delete });
            if ((flags & cmf::CANRENAME) && m_names.size() == 1)
                verbs.append(Rename);
            verbs.append({ VerbCount, Properties });
        }
    }
    int pos = int(index);
    u32 used = 0;
    // Explore is in the list only when all items are folders, so in any other case Open stays the
    // default even if the caller prefers exploring.
    const bool exploreDefault = (flags & cmf::EXPLORE) && allFolders();
    for (u32 v : verbs) {
        if (v == VerbCount) {
            menu->insert(pos++, pf::ui::mf::SEPARATOR, 0, QString());
            continue;
        }
        const u32 id = idFirst + v;
        // The list is not in the order of the numbers, so an id past the end skips one entry and
        // does not end the loop. With idFirst 100 and idLast 104, Cut (106) is left out but
        // Properties (104), further down, still goes in.
        if (id > idLast)
            continue;
        // Paste with nothing to paste is greyed, as the Edit menu's is.
        const bool grey = v == Paste && !m_verbs->canPaste();
        menu->insert(pos++, pf::ui::mf::STRING | (grey ? pf::ui::mf::GRAYED : 0), id,
            QString::fromLatin1(kVerbs[v].menuText));
        // The result is the highest verb number used plus one, not the number of entries. A menu
        // of Open, Delete and Properties returns 5, so ids from idFirst + 5 on are free for the
        // caller.
        used = std::max(used, v + 1);
        if (!(flags & cmf::NODEFAULT) && ((v == Open && !exploreDefault) || (v == Explore && exploreDefault)))
            menu->setDefaultItem(id);
    }
    return HResult(used);
}

HResult FileSystemContextMenu::InvokeCommand(const CmInvokeCommandInfo &info)
{
    // A verb given as text wins over the offset.
    const u32 verb = info.verb.isEmpty() ? info.verbOffset : verbOf(info.verb);
    if (verb >= VerbCount)
        return E_INVALIDARG;
    switch (verb) {
    case Open:
    case Explore: {
        if (m_names.isEmpty() || !m_verbs)
            return E_FAIL;
        // Results up to 32 are failures. The first one ends the loop, and items opened before it
        // stay open.
        for (const QByteArray &n : m_names)
            if (m_verbs->execute(QFile::decodeName(itemPath(n)), QString::fromLatin1(kVerbs[verb].verb),
                    info.parameters, info.directory.isEmpty() ? QFile::decodeName(m_folder) : info.directory)
                <= 32)
                return E_FAIL;
        return S_OK;
    }
    case Delete:
        return deleteItems(info.owner, info.shift);
    case Rename: {
        if (m_names.size() != 1 || !m_verbs)
            return E_FAIL;
        QString name;
        if (const HResult r
            = m_verbs->rename(info.owner, QFile::decodeName(itemPath(m_names.first())), &name);
            failed(r))
            return r;
        // The handler may succeed without giving a name; that counts as a cancelled rename.
        if (name.isEmpty())
            return E_ABORT;
        // A temporary folder object on the same path does the rename, so SetNameOf's name checks,
        // its test for an existing target and its change notice apply here too. The item is looked
        // up anew, and a file that has gone meanwhile returns the lookup's error.
        auto folder = ComPtr<FileSystemFolder>::adopt(new FileSystemFolder(m_folder, m_folderList));
        const QByteArray &n = m_names.first();
        HResult r = S_OK;
        IdList item = fsItemForPath(itemPath(n), n, &r);
        if (item.isNull())
            return r;
        return folder->SetNameOf(info.owner, item.data(), name, 0, nullptr);
    }
    case Properties: {
        if (!m_verbs)
            return E_FAIL;
        QStringList paths;
        for (const QByteArray &n : m_names)
            paths.append(QFile::decodeName(itemPath(n)));
        // On the background the properties are those of the folder itself.
        if (paths.isEmpty())
            paths.append(QFile::decodeName(m_folder));
        return m_verbs->showProperties(info.owner, paths);
    }
    case NewFolder:
        return makeNewFolder();
    case Cut:
    case Copy:
        if (m_names.isEmpty() || !m_verbs || !m_verbs->offersClipboard())
            return E_FAIL;
        return m_verbs->putOnClipboard(QFile::decodeName(m_folder), m_names, verb == Cut) ? S_OK : E_FAIL;
    case Paste:
        if (!m_verbs || !m_verbs->offersClipboard())
            return E_FAIL;
        // The target is the selected folder only if it is the single item; a file, several items
        // or the background paste into m_folder.
        return m_verbs->paste(info.owner,
            QFile::decodeName(m_names.size() == 1 && allFolders() ? itemPath(m_names.first()) : m_folder));
    }
    return E_INVALIDARG;
}

HResult FileSystemContextMenu::deleteItems(QWidget *owner, bool forGood)
{
    if (m_names.isEmpty())
        return E_FAIL;
    // Only deleting for good needs the handler, because it has to ask first. Moving to the trash
    // works without one.
    if (forGood) {
        if (!m_verbs)
            return E_FAIL;
        pf::UserPrompt question;
        question.text = m_names.size() == 1
            ? QStringLiteral("Are you sure you want to permanently delete '%1'?")
                  .arg(QFile::decodeName(m_names.first()))
            : QStringLiteral("Are you sure you want to permanently delete these %1 items?")
                  .arg(m_names.size());
        question.caption = QStringLiteral("Confirm Delete");
        question.style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION;
        question.owner = owner;
        // Any answer but Yes leaves before an item has been touched.
        if (m_verbs->prompts().messageBox(question) != pf::ui::IDYES)
            return E_ABORT;
    }
    HResult result = S_OK;
    for (const QByteArray &n : m_names) {
        const QByteArray path = itemPath(n);
        // The kind must be found before the deletion, as the path cannot be asked afterwards. A
        // link to a folder counts as a file here, so it is announced with DELETE and not RMDIR.
        const bool folder = isFolderPath(path) && !QFileInfo(QFile::decodeName(path)).isSymLink();
        const IdList item = makeFsItem(folder ? ItemKind::Folder : ItemKind::File, 0, n);
        const IdList abs = m_folderList.concat(item);
        const bool ok
            = forGood ? removeTree(QFile::decodeName(path)) : QFile::moveToTrash(QFile::decodeName(path));
        if (!ok) {
            qCWarning(lcShell) << "cannot delete" << QFile::decodeName(path);
            // A failure does not stop the loop, but it stays the result. If the second of three
            // items fails, the first and third are still deleted and announced, and E_FAIL is
            // returned.
            result = E_FAIL;
            continue;
        }
        notifyChange(folder ? shcne::RMDIR : shcne::DELETE, abs.data());
    }
    return result;
}

HResult FileSystemContextMenu::makeNewFolder()
{
    QString name = QStringLiteral("New Folder");
    const QString base = QFile::decodeName(m_folder);
    // Numbers start at 2: with "New Folder" and "New Folder (2)" present, the third test finds
    // "New Folder (3)" free.
    for (int i = 2; QFileInfo::exists(base + QLatin1Char('/') + name); ++i)
        name = QStringLiteral("New Folder (%1)").arg(i);
    if (!QDir(base).mkdir(name))
        return hresultFromWin32(win32::ERROR_ACCESS_DENIED);
    const IdList abs = m_folderList.concat(makeFsItem(ItemKind::Folder, 0, QFile::encodeName(name)));
    notifyChange(shcne::MKDIR, abs.data());
    return S_OK;
}

HResult FileSystemContextMenu::GetCommandString(u32 offset, u32 type, QByteArray *text)
{
    if (offset >= VerbCount)
        return E_INVALIDARG;
    switch (type) {
    case gcs::VERBA:
        if (text)
            *text = kVerbs[offset].verb;
        return S_OK;
    case gcs::HELPTEXTA:
        // The text pointer may be null; the call then only tells whether the verb exists. Help is
        // cut to 259 bytes.
        if (text)
            *text = QByteArray(kVerbs[offset].help).left(259);
        return S_OK;
    case gcs::VALIDATEA:
        return S_OK;
    }
    return E_INVALIDARG;
}

} // namespace pf::shell
