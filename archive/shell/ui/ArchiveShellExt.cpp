/*
 * Serves the host's context menu, drops onto a ZIP file and the property page for archives, all
 * from one object. Initialize takes the selection from a data object and decides whether
 * compressing or extracting is offered; QueryContextMenu then builds the sub-menu, and
 * InvokeCommand runs the chosen command. For drops, Load judges the target file, DragEnter accepts
 * or refuses the data, and DragOver and Drop rely on that decision. The sheets collect settings,
 * and the Run methods hand them to a compress or extract operation. The data object is held in
 * m_data, since the Run methods read the file list from it again.
 */
#include "archive/shell/ui/ArchiveShellExt.h"

#include "archive/engine/ALArchive.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALPathHelpers.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveDataObject.h"
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/ArchiveOperation.h"
#include "archive/shell/ArchiveOperationHelpers_p.h"
#include "archive/shell/CompressOperation.h"
#include "archive/shell/ExtractOperation.h"
#include "archive/shell/IArchiveUi.h"
#include "archive/shell/ui/PP_About.h"
#include "archive/shell/ui/PP_ArchiveContext.h"
#include "archive/shell/ui/PP_ArchiveProperties.h"
#include "archive/shell/ui/PP_Preferences.h"
#include "archive/shell/ui/PP_ZipComment.h"
#include "archive/shell/ui/PP_ZipCompress.h"
#include "archive/shell/ui/ZipDecompressPage.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ArchiveShell.h"
#include "strings/VrArchive.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStorageInfo>

#include <memory>
#include <new>

using namespace pf;
using pf::loadString;

namespace {

// One row per command: menu offset, verb and help string. GetCommandString and InvokeCommand both
// look commands up here, so a new command needs a row as well as its menu entry and its case in
// InvokeCommand.
const ArchiveCommandRow kCommands[] = {
    { CArchiveShellExt::Compress, "VelunorArchiveZIP", IDS_EXT_HELP_ADD },
    { CArchiveShellExt::CompressToName, "VelunorArchiveZIPName", IDS_EXT_HELP_ADD_NAME },
    { CArchiveShellExt::Extract, "VelunorArchiveUnZIP", IDS_EXT_HELP_EXTRACT },
    { CArchiveShellExt::ExtractHere, "VelunorArchiveUnZIPName", IDS_EXT_HELP_EXTRACT_HERE },
    { CArchiveShellExt::ExtractToFolder, "VelunorArchiveUnZIPFolder", IDS_EXT_HELP_EXTRACT_FOLDER },
    { CArchiveShellExt::Convert, "VelunorArchiveUnZIPConvert", IDS_EXT_HELP_CONVERT },
    { CArchiveShellExt::Preferences, "VelunorArchivePreferences", IDS_EXT_HELP_PREFERENCES },
};

// Verbs compare case-sensitively here.
const ArchiveCommandRow *commandOf(u32 offset, QByteArrayView verb = {})
{
    return FindArchiveCommand(kCommands, offset, verb, Qt::CaseSensitive);
}

bool isArchiveExtension(const QString &path)
{
    // Judged by the end of the name alone, in any case: "A.ZIP" and "b.tar" count, "b.tar.gz" does
    // not.
    static const char *const exts[] = { ".zip", ".arj", ".rar", ".tar", ".jar", ".ear", ".war" };
    for (const char *e : exts)
        if (path.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    return false;
}

bool isZip(const QString &path)
{
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

// A file without its owner's write bit counts as read-only even for a user
// (such as root) who could still write it: that bit is the read-only mark.
bool isWritableFile(const QFileInfo &fi)
{
    return fi.isWritable() && (fi.permissions() & QFileDevice::WriteOwner);
}

QString withoutExtension(const QString &path)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    // The dot is sought in the file name only, so a dot in a folder name is left alone:
    // "/a.b/read.tar.gz" gives "/a.b/read.tar". A name whose only dot comes first, such as ".zip",
    // is kept whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? path.left(path.size() - (name.size() - dot)) : path;
}

QString historyKey(int kind)
{
    // Anything but 1 means Decompress here; both history methods let only 1 and 2 through before
    // they ask.
    return QStringLiteral("Software\\Corvana\\Velunor Archive\\History\\")
        + (kind == 1 ? QStringLiteral("Compress") : QStringLiteral("Decompress"));
}

// The archive's directory, read by its type; null with the 42101 box shown.
std::unique_ptr<ALEntryList> readArchive(
    pf::IUserPrompts &prompts, QWidget *owner, const QString &path, int *span, QString *storageName)
{
    auto list = std::make_unique<ALEntryList>();
    const int type = GetArchiveTypeFromPath(path);
    std::unique_ptr<ALArchive> archive = CArchiveDocument::CreateArchiveObject(type, path);
    // Set before the early returns, so the caller has a defined value even for an unknown type or
    // a failed read. The storage name is left untouched in those cases.
    if (span)
        *span = 0;
    if (!archive)
        return list; // an unknown type opens with an empty list
    if (archive->ReadDirectory(*list) < 0) {
        prompts.messageBox({ .text
            = fillText(loadString(IDS_ARCHIVE_OPEN_ERROR), { path, ArchiveOps::statusText(*archive) }),
            .textId = IDS_ARCHIVE_OPEN_ERROR,
            .caption = loadString(IDS_TITLE_ERROR),
            .captionId = IDS_TITLE_ERROR,
            .style = ui::MB_OK | ui::MB_ICONERROR,
            .owner = owner });
        return nullptr;
    }
    if (span && IsZipFamily(type) && archive->GetStorageObject())
        *span = archive->GetStorageObject()->IsSpanMode();
    if (storageName && archive->GetStorageObject())
        *storageName = QString::fromUtf8(archive->GetStorageObject()->m_name.GetSafeName());
    return list;
}

QList<QByteArray> sourcesOf(dnd::IDataObject *data, int *kind)
{
    QString list;
    *kind = data ? dnd::GetDroppedFileList(data, 1, &list) : 0;
    // The names arrive in one string separated by NUL characters; skipping empty parts drops the
    // terminators at the end. A null data object gives kind 0 and no names.
    QList<QByteArray> sources;
    for (const QString &n : list.split(QChar(0), Qt::SkipEmptyParts))
        sources.push_back(QFile::encodeName(n));
    return sources;
}

// The operation ran to its end: no failure, and no Cancel on its way (a
// Cancel in one of its questions stops it with a result that is no error).
template <class Operation> bool completed(const Operation &op)
{
    const CArchiveMonitor *monitor = op.monitor();
    return op.jobResult() >= 0 && !op.cancelRequested() && !(monitor && !monitor->m_continue);
}

} // namespace

// The count starts at 0, so the object belongs to nobody until the first AddRef, from
// QueryInterface or from a ComPtr built on it.
CArchiveShellExt::CArchiveShellExt(IArchiveUi &ui)
    : RefCounted(0)
    , m_ui(ui)
{
    ArchiveModule::objectCreated();
}

CArchiveShellExt::~CArchiveShellExt()
{
    // The data object is released before the module is told that this object is gone.
    m_data = nullptr;
    ArchiveModule::objectDestroyed();
}

HResult CArchiveShellExt::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // Each interface is a separate base with its own address, so each needs its own cast. IUnknown
    // always gets the IContextMenu pointer, because COM compares objects by that one address.
    if (iid == shell::IID_IShellExtInit)
        *out = static_cast<shell::IShellExtInit *>(this);
    else if (iid == IID_IUnknown || iid == shell::IID_IContextMenu)
        *out = static_cast<shell::IContextMenu *>(this);
    else if (iid == shell::IID_IPersistFile)
        *out = static_cast<shell::IPersistFile *>(this);
    else if (iid == dnd::IID_IDropTarget)
        *out = static_cast<dnd::IDropTarget *>(this);
    else if (iid == shell::IID_IShellPropSheetExt)
        *out = static_cast<shell::IShellPropSheetExt *>(this);
    else
        return E_NOINTERFACE;
    // Counted only on success; a refused interface leaves null in out and the count unchanged.
    AddRef();
    return S_OK;
}

void CArchiveShellExt::takeFile(const QString &path, bool first, bool *allArchives)
{
    m_files << path;
    // The first file stands for the selection: its path names the new archive, the extract folder
    // and the drop target.
    if (first) {
        m_selectedPath = m_dropPath = path;
        m_writableZip = isZip(path) && isWritableFile(QFileInfo(path));
    }
    // The flag is only ever cleared, so the caller starts it as true. A folder called "x.zip"
    // clears it too.
    if (QFileInfo(path).isDir() || !isArchiveExtension(path))
        *allArchives = false;
}

HResult CArchiveShellExt::Initialize(const u8 *folder, dnd::IDataObject *data, void *)
{
    m_data = nullptr;
    if (!data)
        return E_UNEXPECTED;
    m_data = pf::ComPtr<dnd::IDataObject>(data);
    m_files.clear();
    // With both flags false QueryContextMenu adds no entries, which is the state each early return
    // below leaves behind.
    m_offerCompress = m_offerExtract = false;
    bool all = true;
    const u32 idListFormat = dnd::registerFormat(QStringLiteral("Shell IDList Array"));
    const u32 privateFormat = dnd::registerFormat(QStringLiteral("Velunor Archive Private"));
    QByteArray block;
    // Item id lists are used only when the data has no plain file list; with both present the last
    // branch takes the file list.
    if (dnd::DataObjectHasFormat(idListFormat, data) && !dnd::DataObjectHasFormat(dnd::cf::HDROP, data)
        && dnd::GetDataObjectData(data, idListFormat, &block)) {
        // The array is read until the first null item, so its length need not be known.
        for (u32 i = 0;; ++i) {
            const shell::IdList item = dnd::idListArrayItem(block, i);
            if (item.isNull())
                break;
            const auto path = shell::pathOfList(item.data());
            if (!path) {
                // Not a file-system item: no sub-menu at all.
                m_files.clear();
                return S_OK;
            }
            takeFile(QFile::decodeName(*path), i == 0, &all);
        }
    } else if (!dnd::DataObjectHasFormat(dnd::cf::HDROP, data)
        && dnd::DataObjectHasFormat(privateFormat, data)) {
        // Archive items dragged out of an archive view onto a directory.
        bool cut = false;
        QString archivePath;
        QByteArray inner;
        QList<QByteArray> items;
        // Here the folder argument is the directory dropped on; without one that has a path,
        // nothing is extracted.
        const auto target = folder ? shell::pathOfList(folder) : std::nullopt;
        if (target && dnd::GetDataObjectData(data, privateFormat, &block)
            && ReadArchivePrivateRecord(block, &cut, &archivePath, &inner, &items)) {
            // The extraction runs right here, before any menu is asked for, and the offer flags
            // stay false. The cut flag from the record is passed on to the setup.
            CExtractOperation op(m_ui);
            if (op.SetupExtract(archivePath, &items, QString(), 1, inner, QFile::decodeName(*target), cut))
                RunArchiveOperation(owner(), op);
            // Sent whatever became of the extraction, so views of the archive read it again.
            shell::ChangeBus::instance().notifyPaths(
                shell::shcne::UPDATEDIR, archivePath, QString(), shell::shcnf::FLUSH);
        }
        return S_OK;
    } else {
        int kind = 0;
        const QList<QByteArray> sources = sourcesOf(data, &kind);
        for (qsizetype i = 0; i < sources.size(); ++i)
            takeFile(QFile::decodeName(sources[i]), i == 0, &all);
    }
    // One "a.zip" offers extraction, one "a.txt" compression. Two or more files offer compression
    // even if all are archives, and no files offer nothing.
    if (m_files.size() == 1) {
        m_offerExtract = all;
        m_offerCompress = !all;
    } else if (m_files.size() > 1) {
        m_offerCompress = true;
    }
    return S_OK;
}

HResult CArchiveShellExt::GetClassID(Guid *clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = shell::CLSID_ZipFolder;
    return S_OK;
}

HResult CArchiveShellExt::Load(const QString &fileName, u32)
{
    m_dropPath = fileName.left(260);
    const QFileInfo fi(m_dropPath);
    // Cheap tests on the name and the file come first; the archive is opened only if they pass.
    m_writableZip = isZip(m_dropPath) && fi.isFile() && isWritableFile(fi);
    if (m_writableZip) {
        int span = 0;
        std::unique_ptr<ALArchive> archive
            = CArchiveDocument::CreateArchiveObject(ArchiveType::Zip, m_dropPath);
        ALEntryList list;
        // The directory must be readable before the span mode is asked for. An unreadable or
        // spanned archive clears the flag and so takes no drops, yet Load still succeeds; the
        // refusal shows in DragEnter as effect 0.
        m_writableZip = archive && archive->ReadDirectory(list) >= 0;
        if (m_writableZip && archive->GetStorageObject())
            span = archive->GetStorageObject()->IsSpanMode();
        m_writableZip = m_writableZip && span == 0;
    }
    return S_OK;
}

QString CArchiveShellExt::ArchiveNameFor(const QString &selectedPath)
{
    const QString file = QFileInfo(selectedPath).fileName();
    // An empty name means that no archive name is proposed for something that is already a ZIP.
    if (isZip(file))
        return {};
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is exchanged: "report.txt" gives "report.zip", "a.tar.gz" gives
    // "a.tar.zip", and ".profile" gives ".profile.zip".
    QString name = (dot > 0 ? file.left(dot) : file) + QStringLiteral(".zip");
    if (!Path_IsValidFileName(name.toUtf8().constData())) {
        QString letters;
        for (const QChar c : file) {
            if (!c.isLetter())
                break;
            letters += c.toLower();
        }
        name = letters.isEmpty() ? QStringLiteral("unnamed") : letters;
    }
    return name;
}

HResult CArchiveShellExt::QueryContextMenu(ui::Menu *menu, u32 index, u32 idFirst, u32, u32)
{
    if (!menu)
        return E_INVALIDARG;
    if (m_menu)
        return 0; // a second call adds nothing
    m_menu = menu;
    auto popup = std::make_unique<ui::Menu>();
    // Ids are the host's first id plus the command offset; the host later hands back just the
    // offset, which is looked up in kCommands.
    auto add = [&](u32 id, const QString &text) { popup->append(ui::mf::STRING, idFirst + id, text); };
    if (m_offerCompress) {
        add(Compress, QStringLiteral("&Add to archive ..."));
        const QString name = ArchiveNameFor(m_selectedPath);
        // The root of a volume has no name of its own to build an archive name from, so the direct
        // entry is left out and only the sheet is offered.
        const bool root
            = !m_selectedPath.isEmpty() && QStorageInfo(m_selectedPath).rootPath() == m_selectedPath;
        if (!root && !isZip(m_selectedPath))
            add(CompressToName, QStringLiteral("A&dd to archive  ") + name);
        add(Preferences, QStringLiteral("&Preferences..."));
        menu->insert(int(index), ui::mf::SEPARATOR, 0, QString());
        // The popup is moved into the menu, so nothing may be added to it after this. The
        // separator before it occupies the position index, hence the + 1.
        menu->insert(
            int(index) + 1, ui::mf::POPUP, idFirst + 1, QStringLiteral("Velunor Archive"), std::move(popup));
    } else if (m_offerExtract) {
        add(Extract, QStringLiteral("&Extract to ...."));
        add(ExtractHere, QStringLiteral("E&xtract here  "));
        add(ExtractToFolder, QStringLiteral("Extract to &folder  ") + withoutExtension(m_selectedPath));
        if (isZip(m_selectedPath))
            add(Convert, QStringLiteral("&Convert to ..."));
        add(Preferences, QStringLiteral("&Preferences..."));
        menu->insert(int(index), ui::mf::SEPARATOR, 0, QString());
        menu->insert(
            int(index) + 1, ui::mf::POPUP, idFirst + 1, QStringLiteral("Velunor Archive"), std::move(popup));
        menu->insert(int(index) + 2, ui::mf::SEPARATOR, 0, QString());
    }
    // By the shell's contract this tells the host how many ids from idFirst are taken, so it must
    // be greater than the highest command offset. It is the same when no entry was added.
    return 9;
}

HResult CArchiveShellExt::GetCommandString(u32 offset, u32 type, QByteArray *text)
{
    if (!text)
        return E_INVALIDARG;
    // Cleared first, so an unknown offset gives an empty text together with S_OK.
    text->clear();
    const ArchiveCommandRow *c = commandOf(offset);
    switch (type) {
    case shell::gcs::VERBA:
        if (c)
            *text = c->verb;
        return S_OK;
    case shell::gcs::HELPTEXTA:
        if (c) {
            // Two help strings hold a place for a name: for "report.txt" the compress help shows
            // "report.zip", and for "a.zip" the folder help shows "a".
            QString help = loadString(c->help);
            if (offset == CompressToName)
                help.replace(QLatin1String("%s"), ArchiveNameFor(m_selectedPath));
            else if (offset == ExtractToFolder)
                help.replace(QLatin1String("%s"), withoutExtension(QFileInfo(m_selectedPath).fileName()));
            *text = help.toUtf8().left(259);
        }
        return S_OK;
    case shell::gcs::VALIDATEA:
        return E_NOTIMPL;
    default:
        return E_INVALIDARG;
    }
}

HResult CArchiveShellExt::InvokeCommand(const shell::CmInvokeCommandInfo &info)
{
    // The command may come as an offset or as a verb; from here on only the offset of the row
    // found is used.
    const ArchiveCommandRow *command = commandOf(info.verbOffset, info.verb);
    if (!command)
        return E_INVALIDARG;
    const u32 offset = command->offset;
    const QString name = ArchiveNameFor(m_selectedPath);
    const QString folder = QFileInfo(m_selectedPath).absolutePath();
    m_owner = info.owner;
    // Starts as false, so a branch that runs nothing, such as Cancel in the question below, ends
    // in S_FALSE.
    m_lastResult = false;
    switch (offset) {
    case Compress:
        m_lastResult = CompressSheet(folder, name);
        break;
    case CompressToName: {
        const QString target = folder + QLatin1Char('/') + name;
        // If the target exists, Yes compresses to that name at once, No opens the sheet so another
        // name can be chosen, and Cancel does nothing.
        if (QFileInfo::exists(target)) {
            const int answer = m_ui.prompts().messageBox(
                { .text = fillText(loadString(IDS_EXT_ARCHIVE_EXISTS), { target }),
                    .textId = IDS_EXT_ARCHIVE_EXISTS,
                    .caption = loadString(IDS_TITLE_WARNING),
                    .captionId = IDS_TITLE_WARNING,
                    .style = ui::MB_YESNOCANCEL | ui::MB_ICONWARNING,
                    .owner = owner() });
            if (answer == ui::IDYES)
                m_lastResult = CompressRun(folder, name, 0, {}, 0, false, false, false, 0, false, {});
            else if (answer == ui::IDNO)
                m_lastResult = CompressSheet(folder, name);
        } else {
            m_lastResult = CompressRun(folder, name, 0, {}, 0, false, false, false, 0, false, {});
        }
        break;
    }
    case ExtractHere:
    case ExtractToFolder: {
        // An archive that cannot be read returns E_FAIL after its message box, unlike a canceled
        // or failed extraction, which gives S_FALSE.
        std::unique_ptr<ALEntryList> list
            = readArchive(m_ui.prompts(), owner(), m_selectedPath, nullptr, nullptr);
        if (!list)
            return E_FAIL;
        // For "/d/a.zip" the first command extracts into "/d", the second into "/d/a". ExtractRun
        // only borrows the list, which lives until the end of this block.
        m_lastResult
            = ExtractRun(offset == ExtractHere ? folder : withoutExtension(m_selectedPath), list.get(), {});
        break;
    }
    case Extract:
    case Convert:
        // Action 1 opens the sheet set to conversion, 0 to extraction; the sheet falls back to 0
        // if the archive cannot be converted.
        m_lastResult = DecompressSheet(owner(), offset == Convert ? 1 : 0);
        break;
    case Preferences:
        m_lastResult = ShowArchivePreferences(owner()) == ui::IDOK;
        break;
    default:
        break;
    }
    // S_FALSE: the command ran but was canceled or failed (vrarchive's exit status).
    return m_lastResult ? S_OK : S_FALSE;
}

u32 CArchiveShellExt::effectFor(u32 keys, u32 allowed) const
{
    // With both effects allowed, Ctrl gives 1 (copy), Shift gives 2 (move), and both keys together
    // give copy. Shift with only copy allowed still copies, but without Shift a source that allows
    // only move gets 0: a move is never chosen unasked.
    constexpr u32 copy = 1, move = 2;
    if ((keys & 0x8) && (allowed & copy)) // MK_CONTROL
        return copy;
    if ((keys & 0x4) && (allowed & move)) // MK_SHIFT
        return move;
    return (allowed & copy) ? copy : 0;
}

HResult CArchiveShellExt::DragEnter(dnd::IDataObject *data, u32 keys, QPoint point, u32 *effect)
{
    if (!effect)
        return E_INVALIDARG;
    // Decided once per drag; DragOver and Drop refuse everything while it is false.
    m_dragAccepted = false;
    if (m_writableZip && data) {
        m_data = pf::ComPtr<dnd::IDataObject>(data);
        m_dragAccepted = dnd::DataObjectHasFormat(dnd::cf::HDROP, data)
            || dnd::DataObjectHasFormat(
                dnd::registerFormat(QStringLiteral("Velunor Archive HDROP Format")), data);
    }
    if (m_dragAccepted)
        return DragOver(keys, point, effect);
    *effect = 0;
    return S_OK;
}

HResult CArchiveShellExt::DragOver(u32 keys, QPoint, u32 *effect)
{
    if (!effect)
        return E_INVALIDARG;
    if (!m_writableZip || !m_dragAccepted) {
        *effect = 0;
        return S_OK;
    }
    // Kept for Drop: by then the mouse button is up, and the keys passed there no longer tell that
    // it was the right one.
    m_keys = keys;
    *effect = m_effect = effectFor(keys, *effect);
    return S_OK;
}

HResult CArchiveShellExt::DragLeave()
{
    // Lets go of the source's data and forgets keys and effect, so the next drag does not start
    // from this one's.
    m_data = nullptr;
    m_dragAccepted = false;
    m_keys = m_effect = 0;
    return E_FAIL;
}

HResult CArchiveShellExt::Drop(dnd::IDataObject *data, u32 keys, QPoint point, u32 *effect)
{
    if (!effect)
        return E_INVALIDARG;
    if (!m_writableZip || !m_dragAccepted) {
        *effect = 0;
        return S_FALSE;
    }
    u32 chosen = 0;
    if (m_keys & 0x2) { // MK_RBUTTON: menu 132
        ui::Menu menu;
        menu.append(ui::mf::STRING, kDropMoveHere, loadString(IDS_DROP_MOVE_HERE));
        menu.append(ui::mf::STRING, kDropCopyHere, loadString(IDS_DROP_COPY_HERE));
        menu.appendSeparator();
        menu.append(ui::mf::STRING, 1007, QStringLiteral("Cancel"));
        // The default entry follows the effect shown during the drag. With no effect at all the
        // drop is refused before the menu opens.
        if (m_effect == 1)
            menu.setDefaultItem(kDropCopyHere);
        else if (m_effect == 2)
            menu.setDefaultItem(kDropMoveHere);
        else {
            *effect = 0;
            return S_FALSE;
        }
        const u32 cmd
            = ui::trackPopupMenu(menu, ui::tpm::RETURNCMD | ui::tpm::RIGHTBUTTON | ui::tpm::NONOTIFY,
                point.x(), point.y(), QApplication::activeWindow());
        // Cancel (1007) and a menu closed without a choice both end as 0, which the test below
        // turns into S_FALSE.
        chosen = cmd == kDropMoveHere ? 2 : (cmd == kDropCopyHere ? 1 : 0);
    } else {
        chosen = effectFor(keys, *effect);
    }
    *effect = chosen;
    if (!chosen)
        return S_FALSE;
    int kind = 0;
    // The object passed to Drop is preferred; the one kept from DragEnter serves only if it is
    // null.
    const QList<QByteArray> sources = sourcesOf(data ? data : m_data.get(), &kind);
    if (sources.isEmpty())
        return S_OK;
    // On the heap because the job is modeless: ownership goes to StartArchiveOperation, and Drop
    // returns without waiting for a result.
    auto op = std::make_unique<CCompressOperation>(m_ui);
    if (op->SetupAdd(kind, sources, QByteArray(), m_dropPath, QString(), chosen == 2)) {
        op->SetModeless(true);
        StartArchiveOperation(QApplication::activeWindow(), std::move(op));
    }
    return S_OK;
}

HResult CArchiveShellExt::AddPages(const shell::AddPropertyPage &add)
{
    if (!isArchiveExtension(m_selectedPath))
        return E_NOTIMPL;
    auto *page = new (std::nothrow) CPP_ArchiveProperties;
    if (!page)
        return E_OUTOFMEMORY;
    page->m_strFileName = QFileInfo(m_selectedPath).fileName();
    page->m_strArchivePath = QFileInfo(m_selectedPath).absoluteFilePath();
    // The host owns the page once the callback accepts it; with no callback or a refusal it is
    // still ours and is deleted.
    if (!add || !add(page))
        delete page;
    return S_OK;
}

int CArchiveShellExt::LoadPathHistory(QComboBox *box, int kind)
{
    if (kind != 1 && kind != 2)
        return kind - 2;
    box->clear();
    RegistryKey key;
    if (Registry::program().openKey(RegistryRoot::CurrentUser, historyKey(kind), RegistryAccess::Read, &key)
        == 0) {
        // Values are named "0", "1" and so on, and the first missing number ends the list, so they
        // must be written without gaps, as SavePathHistory does.
        for (int i = 0;; ++i) {
            QString value;
            if (key.readString(QString::number(i), &value) != 0)
                break;
            box->addItem(QString::fromUtf8(value.toUtf8().left(260)));
        }
    }
    // Entry 0 is the path used last, so the box opens with it.
    if (box->count())
        box->setCurrentIndex(0);
    return box->count();
}

int CArchiveShellExt::SavePathHistory(QComboBox *box, int kind)
{
    if (kind != 1 && kind != 2)
        return kind - 2;
    const QString text = box->isEditable() ? box->lineEdit()->text() : box->currentText();
    if (text.isEmpty())
        return box->count();
    RegistryKey key;
    // The old key goes first, or a shorter list would leave earlier entries behind its end.
    Registry::program().deleteTree(RegistryRoot::CurrentUser, historyKey(kind));
    if (Registry::program().createKey(RegistryRoot::CurrentUser, historyKey(kind), &key) != 0)
        return box->count();
    key.setString(QStringLiteral("0"), text);
    int n = 1;
    // The current text is entry 0 and at most nine others follow, ten in all. With /a, /b and /c
    // in the box and /b as the text, the result is /b, /a, /c; the repeat is left out, compared
    // without regard to case.
    for (int i = 0; i < box->count() && n < 10; ++i) {
        const QString item = box->itemText(i);
        if (item.isEmpty() || item.compare(text, Qt::CaseInsensitive) == 0)
            continue;
        key.setString(QString::number(n++), item);
    }
    return box->count();
}

bool CArchiveShellExt::CompressSheet(const QString &folder, const QString &name)
{
    ui::PropertySheet sheet(loadString(IDS_SHEET_TITLE), owner());
    auto *compress = new CPP_ZipCompress;
    auto *comment = new CPP_ZipComment;
    comment->m_nReadOnly = 0;
    comment->m_nNewArchive = 1;
    compress->m_strDefaultDirectory = folder;
    compress->m_strArchiveName = name;
    compress->m_files = m_files;
    // The compress page gets a pointer to the comment page, so both must stay alive together while
    // the sheet runs.
    compress->m_pCommentPage = comment;
    sheet.AddPage(compress);
    sheet.AddPage(comment);
    sheet.AddPage(new CPP_About);
    if (sheet.DoModal() != ui::IDOK)
        return false;
    // Called by hand before comment() is read, so that the comment page goes through its leaving
    // step first.
    comment->OnKillActive();
    // An empty directory means the selection's own folder. The volume size is multiplied by 1024,
    // so 1440 becomes 1474560; the cast comes first so that the product is computed as long.
    return CompressRun(compress->m_strDirectory.isEmpty() ? folder : compress->m_strDirectory,
        compress->m_strArchiveName, compress->resultFlags(), compress->m_strPassword,
        compress->m_nCompressionMethod, compress->m_nStoreFullPath, compress->m_nDeleteSource,
        compress->m_nMultiVolume, long(compress->m_nVolumeSize) * 1024, compress->m_nSelfExtracting,
        comment->comment());
}

bool CArchiveShellExt::CompressRun(const QString &targetDirectory, const QString &archiveName, u32 flags,
    const QString &password, int method, bool fullPath, bool move, bool multiVolume, long volumeSize,
    bool selfExtracting, const QString &comment)
{
    int kind = 0;
    const QList<QByteArray> sources = sourcesOf(m_data.get(), &kind);
    if (sources.isEmpty())
        return true;
    // The host (a file manager or vrarchive) waits for the job, so it runs
    // modally in its progress dialog.
    CCompressOperation op(m_ui);
    if (!op.SetupCompress(kind, sources, targetDirectory, archiveName, flags, password, method, fullPath,
            move, multiVolume, volumeSize, selfExtracting, comment, false))
        return false;
    // Both tests are needed: the dialog's answer alone does not tell whether the job failed or was
    // canceled in one of its questions.
    return RunArchiveOperation(owner(), op) == ui::IDOK && completed(op);
}

bool CArchiveShellExt::ExtractRun(const QString &destination, ALEntryList *list, const QString &password)
{
    CExtractOperation op(m_ui);
    if (list) {
        QString archive;
        // The first file of the data object is the archive. Without a data object, as when
        // DecompressFile opens the sheet, the selected path is used if it exists.
        if (m_data) {
            int kind = 0;
            const QList<QByteArray> files = sourcesOf(m_data.get(), &kind);
            if (!files.isEmpty())
                archive = QFile::decodeName(files.first());
        }
        if (archive.isEmpty() && QFileInfo::exists(m_selectedPath))
            archive = m_selectedPath;
        QList<QByteArray> items;
        // Only marked entries are collected, by their stored names. If none is marked, or the list
        // is empty because the type is unknown, the method returns false and no job starts.
        for (ALEntry *e = list->GetFirstEntry(); e; e = e->GetNextEntry())
            if (e->GetMark())
                items.push_back(QByteArray(e->m_storage->m_name.GetSafeName()));
        if (items.isEmpty())
            return false;
        // The setup gets pointers to local data and the operation is a local too, so the run below
        // has to end before this method returns.
        if (!op.SetupExtract(archive, &items, password, 0, QByteArray(), destination, false))
            return false;
    } else if (!op.SetupExtract(m_selectedPath, nullptr, QString(), 0, QByteArray(), destination, false)) {
        return false;
    }
    return RunArchiveOperation(owner(), op) == ui::IDOK && completed(op);
}

bool CArchiveShellExt::ConvertRun(QWidget *ownerWindow, const QString &targetDirectory,
    const QString &fileName, bool deleteSource, bool multiVolume, bool selfExtracting, long volumeSize,
    const QString &comment)
{
    // As in ExtractRun, the data object's first file takes precedence over the selected path.
    QString source = m_selectedPath;
    if (m_data) {
        int kind = 0;
        const QList<QByteArray> files = sourcesOf(m_data.get(), &kind);
        if (!files.isEmpty())
            source = QFile::decodeName(files.first());
    }
    QString dir = targetDirectory.isEmpty() ? QFileInfo(source).absolutePath() : targetDirectory;
    // The target is built by plain joining, so the folder must end in a separator.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // Only the name's extension changes (a dot in a folder name is no
    // extension), and one already right in any case stays as typed.
    auto named = [&](bool exe) {
        // With exe true, "Photos.EXE" stays as it is, while "photos.zip" goes through
        // ForceArchiveExtension.
        const QString suffix = exe ? QStringLiteral(".exe") : QStringLiteral(".zip");
        return dir
            + (fileName.endsWith(suffix, Qt::CaseInsensitive) ? fileName
                                                              : ForceArchiveExtension(fileName, exe));
    };
    QString target = dir + fileName;
    const QString title = loadString(IDS_TITLE_WARNING2);
    // Captures target by reference, so the question shows the name as it stands when asked, after
    // the extension has been settled.
    auto ask = [&](int id) {
        return m_ui.prompts().messageBox({ .text = fillText(loadString(id), { target }),
                   .textId = id,
                   .caption = title,
                   .style = ui::MB_YESNO | ui::MB_ICONQUESTION,
                   .owner = ownerWindow })
            == ui::IDYES;
    };
    // Tested before multiVolume: when both are set, the target is named .exe.
    if (selfExtracting) {
        target = named(true);
        if (QFileInfo::exists(target) && !ask(IDS_CONVERT_OVERWRITE))
            return false;
    } else if (multiVolume) {
        target = named(false);
        // Writing over the source itself gets its own question instead of the overwrite one, and
        // only if the source is to be kept; with deleteSource set and the same name nothing is
        // asked.
        const bool same = target.compare(source, Qt::CaseInsensitive) == 0;
        if (QFileInfo::exists(target) && !same && !ask(IDS_CONVERT_OVERWRITE))
            return false;
        if (!deleteSource && same && !ask(IDS_CONVERT_SAME_NAME))
            return false;
    }
    CCompressOperation op(m_ui);
    if (!op.SetupConvert(source, target, deleteSource, multiVolume, selfExtracting, volumeSize, comment))
        return true;
    return RunArchiveOperation(ownerWindow, op) != ui::IDNO && completed(op);
}

bool CArchiveShellExt::DecompressSheet(QWidget *ownerWindow, int action, bool cutAtComma)
{
    const QString path = m_selectedPath;
    int span = 0;
    QString storageName;
    // Read before the sheet exists. On failure the box has already been shown, so the method just
    // returns.
    std::unique_ptr<ALEntryList> list = readArchive(m_ui.prompts(), ownerWindow, path, &span, &storageName);
    if (!list)
        return false;
    const int type = GetArchiveTypeFromPath(path);
    // Only a ZIP in a single volume can be converted or have its comment changed; the comment also
    // needs a writable file. For other archives the requested action falls back to extraction.
    const bool zipNotSpanned = type == ArchiveType::Zip && span == 0;
    const bool readOnly = !zipNotSpanned || !isWritableFile(QFileInfo(path));
    const bool convertAllowed = zipNotSpanned;
    QString name = QFileInfo(path).fileName();
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    // "a.zip,1" becomes "a.zip"; a comma in first place is left, as cutting there would leave no
    // name. Only the name shown on the page is cut, not the path.
    if (cutAtComma && comma > 0)
        name.truncate(comma);

    ui::PropertySheet sheet(loadString(IDS_DECOMPRESS_TITLE), ownerWindow);
    auto *page = new CPP_ZipDecompress;
    page->m_strDirectory = QFileInfo(path).absolutePath();
    page->m_strArchiveName = name;
    page->m_nAction = convertAllowed ? action : 0;
    page->m_bConversionAllowed = convertAllowed;
    page->m_nArchiveType = type;
    page->m_nMultiVolume = span;
    // Both pages and, after OK, ExtractRun work on this one list, so marks set on it reach the
    // extraction. It is declared before the sheet and therefore destroyed after it.
    page->m_pEntries = list.get();
    auto *content = new CPP_ArchiveContext;
    content->m_pEntries = list.get();
    auto *comment = new CPP_ZipComment;
    comment->m_strArchivePath = readOnly ? QString() : path;
    comment->m_nReadOnly = readOnly;
    comment->m_nNewArchive = 0;
    {
        // readArchive returns only the entries, so the directory is read a second time to reach
        // the comment. The block closes this archive object before the sheet opens.
        std::unique_ptr<ALArchive> archive = CArchiveDocument::CreateArchiveObject(type, path);
        ALEntryList scratch;
        if (archive && IsZipFamily(type) && archive->ReadDirectory(scratch) >= 0 && archive->GetComment())
            comment->m_strComment = DecodeArchiveComment(QByteArrayView(archive->GetComment()));
    }
    sheet.AddPage(page);
    sheet.AddPage(content);
    sheet.AddPage(comment);
    sheet.AddPage(new CPP_About);
    if (sheet.DoModal() != ui::IDOK)
        return false;
    comment->OnKillActive();
    // ExtractRun takes its dialog's owner from owner(), not from an argument, so the window is
    // stored first.
    m_owner = ownerWindow;
    if (page->m_nAction == 0) {
        // An empty target means the folder of the archive itself.
        const QString target
            = page->m_strTargetDirectory.isEmpty() ? page->m_strDirectory : page->m_strTargetDirectory;
        return ExtractRun(target, list.get(), page->m_strPassword);
    }
    // Kind 0 sets only multiVolume, kind 1 only selfExtracting, and kind 2 both, so at least one
    // is always set for ConvertRun.
    return ConvertRun(ownerWindow, page->m_strTargetDirectory, page->m_strFileName, page->m_bDeleteSource,
        page->m_nConversionKind != 1, page->m_nConversionKind != 0, long(page->m_nVolumeSize) * 1024,
        comment->comment());
}

void CArchiveShellExt::DecompressFile(IArchiveUi &ui, QWidget *owner, const char *commandLine)
{
    if (!commandLine || !*commandLine)
        return;
    // Made absolute at once, since the sheet takes the default target folder from this path. A
    // missing file or a directory ends the call without a message.
    const QString path = QFileInfo(QFile::decodeName(QByteArray(commandLine).left(260))).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        return;
    // This ComPtr holds the only reference made here, and it keeps the object alive until the
    // sheet and the job it starts have ended.
    const pf::ComPtr<CArchiveShellExt> ext(new CArchiveShellExt(ui));
    ext->setSelectedPath(path.left(259));
    ext->DecompressSheet(owner, 0, false);
}
