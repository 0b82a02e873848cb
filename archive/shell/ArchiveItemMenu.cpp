/*
 * Puts the commands for a selection of archive items into a host's context menu and carries them
 * out. One table ties command offsets to verbs and help texts; QueryContextMenu shows the offsets
 * moved by the host's first id, and InvokeCommand takes an offset or a verb back to the same
 * command. Deleting, extracting and previewing turn the held items into archive paths through
 * itemPaths, then pass these to the folder or to an extract operation. The first item alone
 * decides whether the folder or the member menu appears.
 */
#include "archive/shell/ArchiveItemMenu.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveDataObject.h"
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/ExtractOperation.h"
#include "archive/shell/IArchiveUi.h"
#include "archive/shell/TempFileCleaner.h"
#include "platform/com/ComPtr.h"
#include "platform/core/Guid.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/fs/Folders.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/Shell.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>

#include <cstring>
#include <vector>

using namespace pf;
using pf::loadString;

namespace {

const ArchiveCommandRow kCommands[] = {
    { CArchiveItemMenu::Delete, "delete", IDS_HELP_DELETE },
    { CArchiveItemMenu::Rename, "rename", IDS_HELP_RENAME },
    { CArchiveItemMenu::Properties, "properties", IDS_HELP_PROPERTIES },
    { CArchiveItemMenu::Cut, "cut", IDS_HELP_CUT },
    { CArchiveItemMenu::Copy, "copy", IDS_HELP_COPY },
    { CArchiveItemMenu::Paste, "paste", IDS_HELP_PASTE },
    { CArchiveItemMenu::Extract, "Extract", IDS_HELP_EXTRACT },
    { CArchiveItemMenu::Explore, "Explore", IDS_HELP_EXPLORE },
    { CArchiveItemMenu::Preview, "Preview", IDS_HELP_PREVIEW },
};

// Menu 101: pop-up 0 for members, pop-up 1 for folders.
std::unique_ptr<ui::Menu> itemMenuTemplate(bool folder)
{
    auto m = std::make_unique<ui::Menu>();
    // The ids here are bare command offsets; MergeMenuInto moves them into the host's id range.
    auto add = [&](u32 id, int text) { m->append(ui::mf::STRING, id, loadString(text)); };
    if (folder) {
        add(CArchiveItemMenu::Explore, IDS_MENU_EXPLORE);
        add(CArchiveItemMenu::Extract, IDS_MENU_EXTRACT);
        m->appendSeparator();
        add(CArchiveItemMenu::Cut, IDS_MENU_CUT);
        add(CArchiveItemMenu::Copy, IDS_MENU_COPY);
        add(CArchiveItemMenu::Paste, IDS_MENU_PASTE);
    } else {
        add(CArchiveItemMenu::Extract, IDS_MENU_EXTRACT);
        add(CArchiveItemMenu::Preview, IDS_MENU_OPEN);
        m->appendSeparator();
        add(CArchiveItemMenu::Cut, IDS_MENU_CUT);
        add(CArchiveItemMenu::Copy, IDS_MENU_COPY);
    }
    m->appendSeparator();
    add(CArchiveItemMenu::Delete, IDS_MENU_DELETE);
    add(CArchiveItemMenu::Rename, IDS_MENU_RENAME);
    m->appendSeparator();
    add(CArchiveItemMenu::Properties, IDS_MENU_PROPERTIES);
    return m;
}

// Either plain file URLs or the archive's own format will do. Missing clipboard data counts as
// nothing to paste.
bool clipboardOffersFiles(IArchiveUi &ui)
{
    QMimeData *data = ui.clipboardData();
    if (!data)
        return false;
    return data->hasUrls()
        || data->hasFormat(dnd::mimeTypeForName(QStringLiteral("Velunor Archive HDROP Format")));
}

} // namespace

// The reference count starts at zero, so the creator must take a reference before anything
// releases one. The folder is asked for its user interface here and so may not be null.
CArchiveItemMenu::CArchiveItemMenu(CArchiveFolder *folder, QWidget *owner, u32 count, const u8 *const *items)
    : RefCounted(0)
    , m_folder(folder)
    , m_ui(folder->ui())
    , m_owner(owner)
    , m_items(CArchiveFolder::CopyItemLevels(count, items))
{
    ArchiveModule::objectCreated();
}

CArchiveItemMenu::~CArchiveItemMenu()
{
    m_folder = nullptr; // before the object counts as gone
    ArchiveModule::objectDestroyed();
}

HResult CArchiveItemMenu::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_POINTER;
    // All three ids get the same pointer, so a caller that compares IUnknown pointers sees one
    // object.
    if (iid == IID_IUnknown || iid == shell::IID_IContextMenu || iid == shell::IID_IContextMenu2) {
        *out = static_cast<shell::IContextMenu2 *>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

bool CArchiveItemMenu::firstIsFolder() const
{
    return !m_items.isEmpty() && ArchiveItem::isFolder(m_items.first().data());
}

bool CArchiveItemMenu::MayChange() const
{
    // Without a folder or document the answer is false, so the commands that change the archive
    // are refused.
    CArchiveDocument *doc = m_folder ? m_folder->document() : nullptr;
    return doc && doc->isChangeable();
}

// Gives one path per item in the order of m_items, so the first path belongs to the first item. An
// empty list means there is no document or it could not be loaded, and callers then stop without
// an error.
QList<QByteArray> CArchiveItemMenu::itemPaths() const
{
    QList<QByteArray> out;
    if (!m_folder || !m_folder->document() || !m_folder->EnsureLoaded(m_owner))
        return out;
    for (const shell::IdList &item : m_items)
        out.push_back(m_folder->document()->GetItemPath(m_folder->node(), item.data(), false));
    return out;
}

HResult CArchiveItemMenu::QueryContextMenu(ui::Menu *menu, u32 index, u32 idFirst, u32 idLast, u32)
{
    if (!menu || m_items.isEmpty() || !m_folder || !m_folder->document())
        return E_INVALIDARG;
    const bool folder = firstIsFolder();
    const std::unique_ptr<ui::Menu> source = itemMenuTemplate(folder);
    // Guards the unsigned subtraction: an idLast below idFirst would wrap to a huge range, and now
    // leaves just one id. With 100 and 199 the limit is 99, so ids up to 199 may be used.
    const u32 limit = idLast >= idFirst ? idLast - idFirst : 0;
    const u32 top = MergeMenuInto(menu, source.get(), int(index), idFirst, idFirst + limit, 1);
    CArchiveSettings settings;
    // A folder's default is Explore; a member's follows the double-click setting.
    const u32 def = folder ? Explore : (settings.GetPreviewOnDblClk() != 0 ? Preview : Extract);
    menu->setDefaultItem(idFirst + def);
    auto grey = [&](u32 offset) { menu->setFlags(idFirst + offset, ui::mf::GRAYED, ui::mf::GRAYED); };
    CArchiveDocument *doc = m_folder->document();
    // DoDelete tests for this state again, because a host can invoke a command by verb without
    // going through the menu.
    if (doc->state() == CArchiveDocument::Duplicates) {
        grey(Delete);
        grey(Rename);
        grey(Properties);
        menu->deleteCommand(idFirst + Paste);
    } else if (folder && !clipboardOffersFiles(m_ui)) {
        menu->deleteCommand(idFirst + Paste);
    }
    // A ZIP that may be changed keeps its entries as they are; any other ZIP falls through to the
    // types that can only be read, where Copy, Extract and Preview stay usable. Code 0 is an
    // unrecognised extension and leaves at most Explore and Properties. Greying affects only the
    // menu, so InvokeCommand asks MayChange again for Delete, Cut and Paste.
    switch (GetArchiveTypeFromPath(doc->path())) {
    case 0:
        for (u32 c : { Delete, Paste, Rename, Cut, Copy, Extract, Preview })
            grey(c);
        break;
    case ArchiveType::Zip:
        if (MayChange())
            break;
        [[fallthrough]];
    case ArchiveType::Arj:
    case ArchiveType::Rar:
    case ArchiveType::Tar:
    case ArchiveType::Jar:
    case ArchiveType::Ear:
    case ArchiveType::War:
        for (u32 c : { Delete, Paste, Rename, Cut })
            grey(c);
        break;
    case ArchiveType::Lzh:
        for (u32 c : { Delete, Paste, Rename, Cut, Extract, Preview })
            grey(c);
        break;
    default:
        break;
    }
    // Hosts expect the largest offset used plus one as the success code, to know where the next
    // handler's ids may start. With idFirst 100 and a largest id of 108, top is 109 and the answer
    // is 9; nothing inserted gives 0.
    return hr(top > idFirst ? top - idFirst : 0);
}

HResult CArchiveItemMenu::GetCommandString(u32 offset, u32 type, QByteArray *text)
{
    if (!text)
        return E_INVALIDARG;
    text->clear();
    if (type == shell::gcs::VALIDATEA)
        return E_NOTIMPL;
    if (type != shell::gcs::VERBA && type != shell::gcs::HELPTEXTA)
        return E_INVALIDARG;
    // An offset that is not in the table still succeeds, with the text left empty. The cut at 259
    // bytes leaves room for a terminator in a 260-byte buffer.
    if (const ArchiveCommandRow *r = FindArchiveCommand(kCommands, offset, {}, Qt::CaseInsensitive))
        *text = (type == shell::gcs::VERBA ? QByteArray(r->verb) : loadString(r->help).toUtf8()).left(259);
    return S_OK;
}

HResult CArchiveItemMenu::InvokeCommand(const shell::CmInvokeCommandInfo &info)
{
    // Verbs compare ignoring case here; an unknown offset falls to the default below.
    u32 offset = info.verbOffset;
    // A verb, when given, decides alone and the caller's offset is ignored. The 0 passed to the
    // lookup has no effect, since offsets are compared only for an empty verb.
    if (!info.verb.isEmpty()) {
        const ArchiveCommandRow *r = FindArchiveCommand(kCommands, 0, info.verb, Qt::CaseInsensitive);
        if (!r)
            return E_INVALIDARG;
        offset = r->offset;
    }
    switch (offset) {
    case Delete:
        if (!MayChange()) {
            m_ui.beep(0);
            return E_INVALIDARG;
        }
        return DoDelete();
    case Rename:
        return S_OK;
    case Properties:
        if (!m_items.isEmpty())
            m_ui.itemProperties(info.owner ? info.owner : m_owner, m_folder.get(), m_items);
        return S_OK;
    case Cut:
    case Copy:
        return CopyToClipboard(offset == Cut);
    case Paste:
        // Pastes into the selected folder, not into the one being shown, so the item is first
        // bound to a folder object of its own. The pointer from BindToObject carries a reference,
        // which adopt takes over and releases at the end of the block.
        if (firstIsFolder() && MayChange()) {
            void *bound = nullptr;
            if (succeeded(m_folder->BindToObject(m_items.first().data(), shell::IID_IShellFolder, &bound))
                && bound) {
                const auto folder
                    = pf::ComPtr<shell::IShellFolder>::adopt(static_cast<shell::IShellFolder *>(bound));
                pf::ComPtr<IArchiveFolder> sub;
                if (succeeded(folder.queryInterface(IID_IArchiveFolder, sub)) && sub)
                    sub->PasteFromClipboard(info.owner ? info.owner : m_owner);
            }
        }
        return S_OK;
    case Extract:
        // Only an empty selection is reported as a failure. Other results, such as E_ABORT from a
        // cancelled sheet, become S_OK so that the host does not treat them as errors.
        return DoExtract() == E_UNEXPECTED ? E_UNEXPECTED : S_OK;
    case Explore:
        if (m_browser && !m_items.isEmpty()) {
            const shell::IdList list = m_folder->GetAbsoluteList(true).concat(m_items.first());
            m_browser->BrowseObject(list.data(), shell::sbsp::SAMEBROWSER);
        }
        return S_OK;
    case Preview:
        return DoPreview() == E_UNEXPECTED ? E_UNEXPECTED : S_OK;
    default:
        return E_INVALIDARG;
    }
}

HResult CArchiveItemMenu::DoDelete()
{
    CArchiveDocument *doc = m_folder->document();
    if (doc->state() == CArchiveDocument::Duplicates || m_items.isEmpty()) {
        m_ui.beep(ui::MB_ICONEXCLAMATION);
        return S_OK;
    }
    const QList<QByteArray> paths = itemPaths();
    if (paths.isEmpty())
        return S_OK;
    // The question is worded for a folder only when a single folder is selected; otherwise the
    // first path and the count describe the selection.
    const bool folder = m_items.size() == 1 && firstIsFolder();
    const int answer = m_ui.confirmDelete(
        m_owner, doc->path(), QString::fromUtf8(paths.first()), int(m_items.size()), folder);
    if (answer != ui::IDOK)
        return S_OK;
    // DeleteItems gets a bare pointer, so the list must mark its own end: each path closes with a
    // zero and one more zero follows the last. The paths a/b and c become a/b, zero, c, zero,
    // zero.
    QByteArray list;
    for (const QByteArray &p : paths) {
        list += p;
        list += '\0';
    }
    list += '\0';
    // Taken before the deletion, so the notifications below name the folder as it stood then.
    const shell::IdList folderList = m_folder->GetAbsoluteList(true);
    const HResult rc = m_folder->DeleteItems(m_owner, list.constData());
    if (succeeded(rc)) {
        // The first deleted folder is announced by itself. A second one triggers a single update
        // of the whole parent and ends the loop, so three folders send two notifications, not
        // three. Members send none here.
        int folders = 0;
        for (const shell::IdList &item : m_items) {
            if (!ArchiveItem::isFolder(item.data()))
                continue;
            if (folders++ == 0) {
                NotifyArchiveChange(shell::shcne::RMDIR, folderList.concat(item).data(), nullptr);
            } else {
                NotifyArchiveChange(shell::shcne::UPDATEDIR, folderList.data(), nullptr);
                break;
            }
        }
    }
    return rc;
}

HResult CArchiveItemMenu::DoExtract()
{
    if (m_items.isEmpty())
        return E_UNEXPECTED;
    CArchiveDocument *doc = m_folder->document();
    const QList<QByteArray> paths = itemPaths();
    if (paths.isEmpty())
        return S_FALSE;
    ALEntryList list;
    for (QByteArray path : paths) {
        while (path.endsWith('/'))
            path.chop(1);
        doc->BuildEntryList(list, path, nullptr);
    }
    QString target;
    QString password;
    if (m_ui.extractSheet(
            m_owner, doc->path(), list, doc->spanned(), m_folder->GetArchiveType(), &target, &password)
        != pf::ui::IDOK)
        return E_ABORT;
    if (target.isEmpty())
        target = QFileInfo(doc->path()).absolutePath();
    // The sheet works on the entry list itself, and the marks it leaves there decide what is
    // extracted. With nothing marked the method ends before any operation is set up.
    QList<QByteArray> marked;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
        if (e->GetMark())
            marked.push_back(QByteArray(e->m_storage->m_name.GetSafeName()));
    if (marked.isEmpty())
        return S_FALSE;
    // Finds the folder that holds the first marked entry, which then serves for the whole
    // operation. Trailing slashes must go first, or the search would stop at them: docs/img/
    // becomes docs/img and then docs, while a.txt at the top level gives an empty path.
    QByteArray inner = marked.first();
    while (inner.endsWith('/'))
        inner.chop(1);
    const qsizetype cut = inner.lastIndexOf('/');
    inner = cut < 0 ? QByteArray() : inner.left(cut);
    CExtractOperation op(m_ui);
    if (op.SetupExtract(doc->path(), &marked, password, 1, inner, target, false))
        RunArchiveOperation(m_owner, op);
    return S_OK;
}

// Runs from the cheapest test to the dearest, and one hit is enough: the file's permission or
// suffix, then its first bytes, then its MIME type. A file that cannot be opened leaves the head
// empty and is still judged by type.
bool CArchiveItemMenu::IsExecutableFile(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isExecutable() || fi.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    QFile f(path);
    QByteArray head;
    if (f.open(QIODevice::ReadOnly))
        head = f.read(4);
    // The ELF literal is split because a hex escape takes in every hex digit that follows, so the
    // E would otherwise become part of the number.
    if (head.startsWith("#!")
        || head
            == QByteArray("\x7F"
                          "ELF",
                4)
        || head.startsWith("MZ"))
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fi);
    for (const char *kind : { "application/x-executable", "application/x-sharedlib",
             "application/x-shellscript", "application/x-desktop", "application/x-ms-dos-executable",
             "application/x-msdownload", "application/x-perl", "application/x-python", "text/x-python",
             "application/x-ruby", "application/java-archive", "application/x-java-archive" }) {
        // Using inherits also catches types derived from those listed, not just exact matches.
        if (type.inherits(QLatin1String(kind)))
            return true;
    }
    return false;
}

HResult CArchiveItemMenu::DoPreview()
{
    if (m_items.isEmpty())
        return E_UNEXPECTED;
    CArchiveSettings settings;
    QString base = settings.GetPreviewTempPath();
    // A relative setting would depend on the current directory, so it is treated like an empty one
    // and the system's temporary folder is used.
    if (base.isEmpty() || !QFileInfo(base).isAbsolute())
        base = fs::tempFolder();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QList<QByteArray> paths = itemPaths();
    if (paths.isEmpty() || paths.first().isEmpty())
        return S_OK;
    QByteArray first = paths.first();
    while (first.endsWith('/'))
        first.chop(1);
    // For docs/a.txt the cut is 4, giving inner docs and the file name a.txt. Without a slash the
    // cut is -1, so inner is empty and mid(0) below takes the whole name.
    const qsizetype cut = first.lastIndexOf('/');
    const QByteArray inner = cut < 0 ? QByteArray() : first.left(cut);
    // A fresh GUID names the folder, so previews of members with the same name do not overwrite
    // each other. It is then limited to its owner before anything is extracted into it.
    const QString folder = base + Guid::createNew().toRegistryString();
    if (!QDir().mkpath(folder))
        return S_OK;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString file = folder + QLatin1Char('/') + QString::fromUtf8(first.mid(cut + 1));
    CExtractOperation op(m_ui);
    // All selected paths are extracted, but only the first one is opened below.
    if (op.SetupExtract(m_folder->document()->path(), &paths, QString(), 1, inner, folder, false))
        RunArchiveOperation(m_owner, op);
    // Success is judged by the file itself, as the operation's result is not looked at. If setup
    // was refused or the file was not written, the preview ends quietly.
    if (!QFileInfo::exists(file))
        return S_OK;
    // A program or script from an archive is run only when the user says so.
    if (IsExecutableFile(file)) {
        const int answer = m_ui.prompts().messageBox(
            { .text = loadString(IDS_OPEN_PROGRAM_QUESTION, { QFileInfo(file).fileName() }),
                .textId = IDS_OPEN_PROGRAM_QUESTION,
                .caption = loadString(IDS_TITLE_WARNING),
                .captionId = IDS_TITLE_WARNING,
                .style = ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2,
                .owner = m_owner });
        // Any answer but Yes leaves the file unopened, yet it already lies on disk and so still
        // goes to the cleaner.
        if (answer != ui::IDYES) {
            CTempFileCleaner::instance().Add(file);
            return S_OK;
        }
    }
    m_ui.execute(file, QStringLiteral("open"), QString(), folder);
    // The file is handed to the cleaner rather than deleted here, because the program just started
    // may still need to read it.
    CTempFileCleaner::instance().Add(file);
    return S_OK;
}

HResult CArchiveItemMenu::CopyToClipboard(bool cut)
{
    if (cut && !MayChange())
        return E_FAIL;
    void *raw = nullptr;
    // These pointers borrow the data held by m_items, so they are good only while that list stays
    // unchanged.
    std::vector<const u8 *> lists;
    for (const shell::IdList &item : m_items)
        lists.push_back(item.data());
    if (lists.empty()
        || failed(
            m_folder->GetUIObjectOf(m_owner, u32(lists.size()), lists.data(), dnd::IID_IDataObject, &raw))
        || !raw)
        return E_FAIL;
    // The untyped pointer was asked for as an IDataObject, so it must return to that type before
    // the step down to the class; a direct cast could give a wrong address. This relies on the
    // folder handing out its own data object class.
    const auto object = pf::ComPtr<CArchiveDataObject>::adopt(
        static_cast<CArchiveDataObject *>(static_cast<dnd::IDataObject *>(raw)));
    // Set before the object reaches the clipboard, so that a reader finds the right cut or copy
    // state from the start.
    object->SetCut(cut);
    const bool accepted = m_ui.setClipboard(object.get());
    if (cut)
        m_ui.markCut(m_owner);
    return accepted ? S_OK : E_FAIL;
}
