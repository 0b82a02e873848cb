/*
 * Decides for each drag over a file list whether it is handled here or by the wrapped target
 * m_inner. DragEnter reads the dropped names and sorts the drag: a private one comes from the
 * program's own archives and never reaches m_inner, any other is passed on. SetTarget then picks
 * the folder or archive item under the pointer, and ChooseEffect combines that with the keys last
 * stored. Drop extracts, adds to an archive or forwards, and DragLeave clears the state for the
 * next drag.
 */
#include "desktop/controls/FileListDropTarget.h"

#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"

#include <QFileInfo>

using namespace pf::dnd;

namespace {

bool isDriveRoot(const QString &path)
{
    return path == QLatin1String("/") || path.isEmpty();
}

bool hasExtension(const QString &name, const QStringList &extensions)
{
    // Extensions may come with or without the dot: "zip" and ".zip" both match "A.ZIP", but not
    // "azip".
    for (const QString &e : extensions) {
        const QString dotted = e.startsWith(QLatin1Char('.')) ? e : QLatin1Char('.') + e;
        if (name.endsWith(dotted, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList namesOf(const QString &list)
{
    // The names are separated by NUL characters. The closing ones leave empty entries at the end,
    // which are cut off; an empty name in the middle stays.
    QStringList names = list.split(QChar(0));
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

// The folder inside the archive the items came from: the first item without
// a trailing '/' and without its last component.
QString archiveFolderOf(const QStringList &items)
{
    if (items.isEmpty())
        return {};
    // "docs/img/" becomes "docs/img" and gives "docs"; "readme.txt" has no slash and gives an
    // empty string, the archive's root.
    QString first = items.first();
    if (first.endsWith(QLatin1Char('/')))
        first.chop(1);
    const qsizetype slash = first.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? first.left(slash) : QString();
}

} // namespace

// The host and the items are plain pointers that are never deleted here, so both must outlive this
// object.
CFileListDropTarget::CFileListDropTarget(IFileListDropHost *host, IDropTarget *inner, IFileListItems *items)
    : RefCounted(0)
    , m_host(host)
    , m_inner(inner)
    , m_items(items)
{
}

CFileListDropTarget::~CFileListDropTarget() = default;

pf::HResult CFileListDropTarget::QueryInterface(const pf::Guid &iid, void **out)
{
    if (!out)
        return pf::E_POINTER;
    if (iid == pf::IID_IUnknown || iid == IID_IDropTarget) {
        *out = static_cast<IDropTarget *>(this);
        AddRef();
        return pf::S_OK;
    }
    *out = nullptr;
    return pf::E_NOINTERFACE;
}

pf::u32 CFileListDropTarget::ChooseEffect(pf::u32 allowed) const
{
    // Ctrl is tested before Shift, and each counts only if its effect is allowed. Without them the
    // result is copy, or none if copy is not allowed; only a private drag onto a target equal to
    // its first name prefers move. The last test overrides even the keys: dragging a.zip and b.zip
    // over b.zip gives none.
    pf::u32 effect = DROPEFFECT_NONE;
    if ((m_keyState & MK_CONTROL) && (allowed & DROPEFFECT_COPY)) {
        effect = DROPEFFECT_COPY;
    } else if ((m_keyState & MK_SHIFT) && (allowed & DROPEFFECT_MOVE)) {
        effect = DROPEFFECT_MOVE;
    } else if (!m_private || m_target < 0) {
        effect = allowed & DROPEFFECT_COPY;
    } else if (!m_dropped.isEmpty() && m_dropped.first() == m_targetPath && (allowed & DROPEFFECT_MOVE)) {
        effect = DROPEFFECT_MOVE;
    } else {
        effect = allowed & DROPEFFECT_COPY;
    }
    // Nothing is put into itself.
    if (!m_private && m_target >= 0 && m_dropped.contains(m_targetPath))
        effect = DROPEFFECT_NONE;
    return effect;
}

int CFileListDropTarget::SetTarget(int index)
{
    m_hover = index;
    // While the pointer stays on the target nothing is looked up again. On a change the old
    // highlight must go off before m_target loses its index.
    if (m_hover != m_target) {
        if (m_target >= 0 && m_items)
            m_items->setDropHighlight(m_target, false);
        m_target = -1;
        m_targetIsFolder = false;
        m_targetPath.clear();
    }
    if (index >= 0 && m_target < 0 && m_items && index < m_items->itemCount()
        && (m_archiveDropAllowed || m_private)) {
        const QString name = m_items->itemParsingName(index);
        if (m_private) {
            // Both bits are required; a folder that is not a drop target fails the comparison.
            if ((m_items->itemAttributes(index) & kFolderDropTarget) == kFolderDropTarget) {
                m_target = index;
                m_targetIsFolder = true;
                m_targetPath = name;
            }
        } else if (m_host && hasExtension(name, m_host->archiveExtensions())) {
            m_target = index;
            m_targetIsFolder = false;
            m_targetPath = name;
        }
        if (m_target >= 0)
            m_items->setDropHighlight(m_target, true);
    }
    if (m_host) {
        if (!m_host->effectHintsOn() || m_target < 0)
            m_host->setEffectHint(-1);
        else
            m_host->setEffectHint(int(ChooseEffect(DROPEFFECT_COPY | DROPEFFECT_MOVE)));
    }
    if (m_private || (m_host && m_host->isInternalDrag()))
        return -1;
    return index;
}

void CFileListDropTarget::reset()
{
    // Uses m_target, so it comes before the index is cleared. m_private is left alone here;
    // DragLeave resets it.
    if (m_target >= 0 && m_items)
        m_items->setDropHighlight(m_target, false);
    m_target = -1;
    m_hover = -1;
    m_targetIsFolder = false;
    m_targetPath.clear();
    if (m_host)
        m_host->setEffectHint(-1);
    m_dropped.clear();
    m_data = nullptr;
}

pf::HResult CFileListDropTarget::DragEnter(
    IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect)
{
    const pf::u32 all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    // Such a call goes to m_inner before any state of this object changes.
    if ((*effect & all) != all && screen == QPoint(0, 0))
        return m_inner ? m_inner->DragEnter(data, keyState, screen, effect) : pf::E_FAIL;
    QString list;
    if (!data || GetDroppedFileList(data, 1, &list) == 0)
        return pf::E_FAIL;
    m_dropped = namesOf(list);
    m_keyState = keyState;
    m_data = data;
    const pf::u32 privateFormat = registerFormat(QStringLiteral("Velunor Archive HDROP Format"));
    m_private = (m_host && m_host->isInternalDrag()) || DataObjectHasFormat(privateFormat, data);
    // Answered here alone: m_inner does not learn of a private drag, and the later calls rely on
    // that.
    if (m_private) {
        *effect = ChooseEffect(*effect);
        return pf::S_OK;
    }
    m_archiveDropAllowed
        = DataObjectHasFormat(cf::HDROP, data) && !m_dropped.isEmpty() && !isDriveRoot(m_dropped.first());
    return m_inner ? m_inner->DragEnter(data, keyState, screen, effect) : pf::E_FAIL;
}

pf::HResult CFileListDropTarget::DragOver(pf::u32 keyState, QPoint screen, pf::u32 *effect)
{
    m_keyState = keyState;
    if (m_private) {
        *effect = ChooseEffect(*effect);
        return pf::S_OK;
    }
    // The keys can change while the pointer rests on one item, so the hint is worked out again on
    // each call.
    if (m_target >= 0 && m_host && m_host->effectHintsOn())
        m_host->setEffectHint(int(ChooseEffect(DROPEFFECT_COPY | DROPEFFECT_MOVE)));
    return m_inner ? m_inner->DragOver(keyState, screen, effect) : pf::E_FAIL;
}

pf::HResult CFileListDropTarget::DragLeave()
{
    // Saved before the flag is cleared, because m_inner got no DragEnter for a private drag and
    // must not get its DragLeave.
    const bool wasPrivate = m_private;
    reset();
    m_private = false;
    m_archiveDropAllowed = false;
    if (wasPrivate)
        return pf::S_OK;
    return m_inner ? m_inner->DragLeave() : pf::S_OK;
}

pf::HResult CFileListDropTarget::Drop(IDataObject *data, pf::u32 keyState, QPoint screen, pf::u32 *effect)
{
    m_keyState = keyState;
    if (!m_private && m_target < 0) {
        reset();
        m_archiveDropAllowed = false;
        const pf::u32 idList = registerFormat(QStringLiteral("Shell IDList Array"));
        if (!data || (!DataObjectHasFormat(cf::HDROP, data) && !DataObjectHasFormat(idList, data)))
            return pf::E_FAIL;
        return m_inner ? m_inner->Drop(data, keyState, screen, effect) : pf::E_FAIL;
    }
    QWidget *list = m_items ? m_items->listWindow() : nullptr;
    if (m_private || m_targetIsFolder) {
        pf::u32 chosen = ChooseEffect(*effect);
        if ((keyState & MK_RBUTTON) && m_host)
            chosen = m_host->chooseDropMenu(screen, *effect, chosen);
        *effect = chosen;
        pf::HResult result = pf::S_OK;
        // In a private drag the first name is the archive and the rest are its items: "/h/a.zip",
        // "docs/x.txt" extracts docs/x.txt with archive folder "docs". Without a target item the
        // listed folder receives them. A cancelled menu gives no effect, skips this and still
        // returns S_OK.
        if (chosen != DROPEFFECT_NONE && m_host && m_dropped.size() >= 1) {
            const QString target = m_target >= 0 ? m_targetPath : m_folderPath;
            const QStringList items = m_dropped.mid(1);
            result = m_host->extractFromArchive(
                list, m_dropped.first(), items, archiveFolderOf(items), target, chosen == DROPEFFECT_MOVE);
        }
        DragLeave();
        return result;
    }
    pf::HResult result = pf::E_FAIL;
    if (m_host)
        result = m_host->dropOnArchiveItem(list, m_targetPath, data, keyState, screen, effect);
    // Only now, since the call above still needs m_targetPath. For this non-private drag it also
    // tells m_inner to leave, as m_inner gets no Drop.
    DragLeave();
    return result;
}

bool CShellFolderHook::Hook(const void *folder, const QString &path)
{
    if (!folder)
        return false;
    Record &r = m_folders[folder];
    // Only the first hook stores the path; later ones just raise the count.
    if (r.uses == 0)
        r.path = path;
    ++r.uses;
    return true;
}

bool CShellFolderHook::IsHooked(const void *folder, QString *path) const
{
    const auto it = m_folders.constFind(folder);
    if (it == m_folders.cend())
        return false;
    if (path)
        *path = it->path;
    return true;
}

bool CShellFolderHook::Unhook(const void *folder)
{
    const auto it = m_folders.find(folder);
    if (it == m_folders.end())
        return false;
    // After two hooks the first call leaves a count of 1, and the second removes the record.
    if (--it->uses <= 0)
        m_folders.erase(it);
    return true;
}

int CShellFolderHook::useCount(const void *folder) const
{
    // value() answers a default record for an unknown folder, so the count is 0 and nothing is
    // inserted.
    return m_folders.value(folder).uses;
}
