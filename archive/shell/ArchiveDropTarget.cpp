/*
 * Works out what a drag over an archive window may do and hands a finished drop to the archive
 * folder. DragEnter classifies the data object and notes whether it comes from the same archive;
 * DragOver turns that and the current keys into an effect, and Drop goes by the keys DragOver
 * saved. The site registered for the window, if there is one, does the highlighting and sees a
 * drop before the folder does. DragEnter, DragOver and Drop answer DROPEFFECT_NONE while the
 * folder's document is in a state other than NotLoaded or Loaded.
 */
#include "archive/shell/ArchiveDropTarget.h"

#include "archive/engine/ALPathHelpers.h"
#include "archive/shell/ArchiveDocument.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveModule.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/Shell.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

using namespace pf;
using namespace pf::dnd;

namespace {

// The map owns neither windows nor sites: an entry has to be taken out with
// SetArchiveDropSite(window, nullptr) before its site is destroyed, or the next drag calls through
// a dangling pointer. A window without an entry yields null.
QHash<QWidget *, IArchiveDropSite *> &sites()
{
    static QHash<QWidget *, IArchiveDropSite *> s;
    return s;
}

u32 fmt(const char *name)
{
    return registerFormat(QString::fromLatin1(name));
}

struct FlagFormat
{
    u32 flag;
    const char *name; // null: CF_HDROP
};
// One bit per format, so ClassifyDrop can test a whole combination with one mask. CF_HDROP has a
// fixed id instead of a registered name.
const FlagFormat kFlagFormats[] = {
    { 0x1, "Shell IDList Array" },
    { 0x2, nullptr },
    { 0x4, "FileName" },
    { 0x8, "PrinterFriendlyName" },
    { 0x10, "Net Resource" },
    { 0x20, "FileNameMap" },
    { 0x40, "Shell Object Offsets" },
    { 0x80, "FileGroupDescriptor" },
    { 0x100, "Preferred DropEffect" },
    { 0x200, "FileContents" },
    { 0x400, "Velunor Archive IDList Array" },
};

bool isVolumeRoot(const QString &path)
{
    if (path == QLatin1String("/"))
        return true;
    // Trailing slashes are cut on both sides, so "/mnt/usb/" matches a root listed as "/mnt/usb".
    // The size test keeps a lone "/" from becoming empty.
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    for (QString root : shell::volumeRoots()) {
        while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
            root.chop(1);
        if (root == p)
            return true;
    }
    return false;
}

int kindOfPath(const QString &path)
{
    // Roots go first: a mounted root also exists as a local path and would otherwise pass as
    // LOCAL_FILES, which computeEffect accepts.
    if (isVolumeRoot(path))
        return archivedrop::DRIVE_ROOTS;
    const QByteArray local = QFile::encodeName(path);
    if (Path_IsNetworkPath(local.constData())) {
        // "//server/share/" loses its last slash and counts 3, a share root;
        // "//server/share/a.txt" counts 4, a network file. Unlike local paths, network paths are
        // not checked for existence.
        const QString trimmed = path.endsWith(QLatin1Char('/')) ? path.left(path.size() - 1) : path;
        // "//server/share" is a root: no component after the share.
        const int slashes = int(trimmed.count(QLatin1Char('/')));
        return slashes <= 3 ? archivedrop::SHARE_ROOTS : archivedrop::NETWORK_FILES;
    }
    return QFileInfo::exists(path) ? archivedrop::LOCAL_FILES : archivedrop::NOTHING;
}

} // namespace

void SetArchiveDropSite(QWidget *window, IArchiveDropSite *site)
{
    if (site)
        sites().insert(window, site);
    else
        sites().remove(window);
}

int ClassifyDrop(IDataObject *data, u32 *flags)
{
    u32 f = 0;
    if (flags)
        *flags = 0;
    if (!data)
        return archivedrop::NOTHING;
    pf::ComPtr<IEnumFORMATETC> e;
    if (data->EnumFormatEtc(DATADIR_GET, e.put()) != S_OK || !e)
        return archivedrop::NOTHING;
    u32 table[std::size(kFlagFormats)];
    for (std::size_t i = 0; i < std::size(kFlagFormats); ++i)
        table[i] = kFlagFormats[i].name ? fmt(kFlagFormats[i].name) : cf::HDROP;
    FormatEtc record;
    u32 fetched = 0;
    while (e->Next(1, &record, &fetched) == S_OK && fetched == 1)
        for (std::size_t i = 0; i < std::size(kFlagFormats); ++i)
            if (record.cf == table[i])
                f |= kFlagFormats[i].flag;
    e.reset();
    if (flags)
        *flags = f;

    // The mask keeps 0x1, 0x2, 0x8, 0x10 and 0x20, and a case needs its exact combination. 0x105
    // masks to 0x1 and means shell items; 0x3, an id list with a file list, matches no case and is
    // judged by its paths below.
    switch (f & 0x3B) {
    case 0x1:
        return archivedrop::SHELL_ITEMS;
    case 0x9:
        return archivedrop::PRINTERS;
    case 0x23:
        return archivedrop::MAPPED_ITEMS;
    case 0x11:
        return archivedrop::NET_RESOURCES;
    default:
        break;
    }
    int kind = archivedrop::NOTHING;
    QByteArray block;
    if ((f & 0x2) && GetDataObjectData(data, cf::HDROP, &block)) {
        QString list;
        ConvertDroppedFileList(cf::HDROP, block, 1, &list);
        for (const QString &one : list.split(QChar(0), Qt::SkipEmptyParts)) {
            const int k = kindOfPath(one.left(260));
            // A missing local file is passed over, so it cannot turn the drop into MIXED. The
            // first usable path sets the kind; a differing one makes it MIXED, which no later path
            // can undo.
            if (k == archivedrop::NOTHING)
                continue;
            if (kind == archivedrop::NOTHING)
                kind = k;
            else if (k != kind)
                kind = archivedrop::MIXED;
            if (kind == archivedrop::MIXED)
                break;
        }
        if (kind != archivedrop::NOTHING)
            return kind;
    }
    // Also reached when the file list could not be fetched or named nothing usable.
    return (f & 0x400) ? archivedrop::ARCHIVE_ITEMS : archivedrop::NOTHING;
}

// Fetches the data rather than listing the formats, so a format that is offered but cannot be
// delivered does not count.
bool HasPasteData(IDataObject *data)
{
    if (!data)
        return false;
    const u32 formats[] = { cf::HDROP, fmt("Shell IDList Array"), fmt("Velunor Archive HDROP Format"),
        fmt("Velunor Archive IDList Array") };
    QByteArray block;
    for (u32 f : formats)
        if (GetDataObjectData(data, f, &block))
            return true;
    return false;
}

CArchiveDropTarget::CArchiveDropTarget(QWidget *window, CArchiveFolder *folder)
    : RefCounted(0)
    , m_window(window)
    , m_folder(folder)
{
    ArchiveModule::objectCreated();
}

CArchiveDropTarget::~CArchiveDropTarget()
{
    m_folder = nullptr; // before the object counts as gone
    ArchiveModule::objectDestroyed();
}

HResult CArchiveDropTarget::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *out = static_cast<IDropTarget *>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// NotLoaded passes too, so an archive whose directory has not been read yet still takes drops. A
// true answer also means m_folder is not null, which the callers rely on.
bool CArchiveDropTarget::documentUsable() const
{
    CArchiveDocument *doc = m_folder ? m_folder->document() : nullptr;
    return doc && (doc->state() == CArchiveDocument::NotLoaded || doc->state() == CArchiveDocument::Loaded);
}

u32 CArchiveDropTarget::computeEffect(u32 allowed) const
{
    if (m_kind != archivedrop::LOCAL_FILES && m_kind != archivedrop::NETWORK_FILES
        && m_kind != archivedrop::ARCHIVE_ITEMS)
        return DROPEFFECT_NONE;
    // A key counts only when the source allows its effect. Shift with copy and move allowed gives
    // MOVE; Shift with copy alone falls through to the defaults, which give COPY for data from
    // elsewhere.
    if ((m_keyState & MK_CONTROL) && (allowed & DROPEFFECT_COPY))
        return DROPEFFECT_COPY;
    if ((m_keyState & MK_SHIFT) && (allowed & DROPEFFECT_MOVE))
        return DROPEFFECT_MOVE;
    if (m_sameArchive)
        return DROPEFFECT_MOVE;
    return (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

HResult CArchiveDropTarget::DragEnter(IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    if (!effect)
        return E_INVALIDARG;
    if (!documentUsable()) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    m_data = data;
    m_kind = ClassifyDrop(data, &m_flags);
    m_sameArchive = false;
    QByteArray block;
    if ((m_flags & 0x400) && GetDataObjectData(data, fmt("Velunor Archive IDList Array"), &block)) {
        shell::IdListArray array;
        std::optional<QByteArray> source;
        if (shell::readIdListArray(block, &array) && !array.parent.isNull())
            source = shell::pathOfList(array.parent.data());
        const QString sourcePath = source ? QFile::decodeName(*source) : QString();
        // Goes by the flag, not by m_kind, so it also refuses archive items that come with a file
        // list. Jar, Ear and War are types of their own and are refused as sources.
        if (GetArchiveTypeFromPath(sourcePath) != ArchiveType::Zip || m_folder->IsArchiveReadOnly())
            m_kind = archivedrop::NOTHING;
        // Compares encoded bytes: another spelling of the same path, such as one through a
        // symbolic link, counts as a different archive.
        if (source && QFile::encodeName(m_folder->document()->path()) == *source)
            m_sameArchive = true;
    }
    // *effect still holds the effects the source allows; DragOver replaces it with the chosen one
    // and saves the keys.
    return DragOver(keyState, screen, effect);
}

HResult CArchiveDropTarget::DragOver(u32 keyState, QPoint screen, u32 *effect)
{
    if (!effect)
        return E_INVALIDARG;
    if (!documentUsable()) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    m_keyState = keyState;
    IArchiveDropSite *site = sites().value(m_window);
    const bool overList = site && site->OverList(screen);
    // Over the list of their own archive, items need a drop item to go to; elsewhere the effect
    // depends on kind and keys alone.
    if (m_sameArchive && overList)
        *effect = (site && site->HasDropItem()) ? computeEffect(*effect) : DROPEFFECT_NONE;
    else
        *effect = computeEffect(*effect);
    m_lastEffect = *effect;
    if (site)
        site->DragOverItem(screen);
    return S_OK;
}

HResult CArchiveDropTarget::DragLeave()
{
    if (!documentUsable())
        return S_OK;
    if (IArchiveDropSite *site = sites().value(m_window))
        site->EndDropHighlight();
    m_data = nullptr;
    m_kind = 0;
    m_flags = 0;
    m_keyState = 0;
    m_sameArchive = false;
    return S_OK;
}

HResult CArchiveDropTarget::Drop(IDataObject *data, u32 keyState, QPoint screen, u32 *effect)
{
    (void)keyState; // the keys of the last drag-over decide
    if (!effect)
        return E_INVALIDARG;
    if (!documentUsable()) {
        *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    m_data = data;
    *effect = computeEffect(*effect);
    m_lastEffect = *effect;
    if (*effect == DROPEFFECT_NONE) {
        // Nothing usable, or the keys allow nothing: nothing is added.
        if (IArchiveDropSite *site = sites().value(m_window))
            site->EndDropHighlight();
        m_data = nullptr;
        return S_FALSE;
    }
    if (IArchiveDropSite *site = sites().value(m_window)) {
        const HResult answer = site->DropOnItem(screen);
        // E_PENDING ends the drop here without adding anything to the folder; any other answer,
        // errors included, goes on below.
        if (answer == E_PENDING) {
            *effect = m_lastEffect;
            m_data = nullptr;
            return S_OK;
        }
    }
    // Tests the saved keys because the button is already up when a drop arrives.
    if (m_keyState & MK_RBUTTON) {
        // Menu 132.
        constexpr u32 kCancel = 1007;
        ui::Menu menu;
        menu.append(ui::mf::STRING, kDropMoveHere, loadString(IDS_DROP_MOVE_HERE));
        menu.append(ui::mf::STRING, kDropCopyHere, loadString(IDS_DROP_COPY_HERE));
        menu.appendSeparator();
        menu.append(ui::mf::STRING, kCancel, loadString(IDS_BUTTON_CANCEL));
        // The effect worked out from the keys is only the menu's default; the user's choice
        // replaces it.
        if (*effect == DROPEFFECT_COPY)
            menu.setDefaultItem(kDropCopyHere);
        else if (*effect == DROPEFFECT_MOVE)
            menu.setDefaultItem(kDropMoveHere);
        else {
            *effect = DROPEFFECT_NONE;
            m_data = nullptr;
            return S_FALSE;
        }
        const u32 chosen = ui::trackPopupMenu(
            menu, ui::tpm::RETURNCMD | ui::tpm::RIGHTBUTTON, screen.x(), screen.y(), m_window);
        if (chosen == kDropMoveHere)
            *effect = DROPEFFECT_MOVE;
        else if (chosen == kDropCopyHere)
            *effect = DROPEFFECT_COPY;
        else {
            *effect = DROPEFFECT_NONE;
            m_data = nullptr;
            return S_FALSE;
        }
        m_lastEffect = *effect;
    }
    const HResult rc = m_folder->AddFilesFromObject(m_window, *effect, data);
    m_data = nullptr;
    return rc;
}
