/*
 * Moves and copies files between folders by way of the clipboard or a drop. Paste and drop both
 * read the file list from the HDROP format and end in transferFiles, which renames, copies and
 * deletes and then tells the shell about the folder. Whether a clipboard list was cut or copied
 * travels beside it as a four-byte drop effect, lowest byte first. installClipboardVerbs ties
 * these functions to the shell's hooks, and all transfers share one replace prompt.
 */
#include "platform/dnd/ClipboardVerbs.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DragDrop.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/fs/Folders.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/UiObjectHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace pf::dnd {

bool putFilesOnClipboard(const QString &folder, const QList<QByteArray> &names, bool cut)
{
    if (names.isEmpty())
        return false;
    ComPtr<IDataObject> o
        = ComPtr<IDataObject>::adopt(makeFileSystemDataObject(QFile::encodeName(folder), names));
    QByteArray effect(4, '\0');
    // The bit-or belongs to the copy branch alone: a cut stores 02 00 00 00, a copy 1 | 4, so 05
    // 00 00 00.
    effect[0] = char(cut ? DROPEFFECT_MOVE : DROPEFFECT_COPY | DROPEFFECT_LINK);
    o->SetData(formatEtcFor(registerFormat(QStringLiteral("Preferred DropEffect"))), effect);
    return OleSetClipboard(o.get()) == S_OK;
}

std::function<fs::ReplaceAnswer(const QString &)> &replacePrompt()
{
    static std::function<fs::ReplaceAnswer(const QString &)> prompt;
    return prompt;
}

HResult transferFiles(const QStringList &files, const QString &folder, bool move)
{
    fs::CopyOptions options;
    // Without a prompt an existing file is kept, never replaced unasked.
    int kept = 0;
    // Counts refusals, so that the loop below can tell a complete copy from one that left
    // something out. The prompt is looked up at each question, so one set later still takes
    // effect.
    options.askReplace = [&kept](const QString &existing) {
        const fs::ReplaceAnswer a = replacePrompt() ? replacePrompt()(existing) : fs::ReplaceAnswer::No;
        if (a == fs::ReplaceAnswer::No || a == fs::ReplaceAnswer::NoToAll)
            ++kept;
        return a;
    };
    for (const QString &source : files) {
        const QFileInfo fi(source);
        const QString target = QDir(folder).filePath(fi.fileName());
        if (fi.absoluteFilePath() == QFileInfo(target).absoluteFilePath())
            continue; // dropped or pasted where it is
        // A move on one file system is a rename; else a copy, then the original goes.
        if (move && !QFileInfo::exists(target) && QFile::rename(source, target))
            continue;
        // The counter runs across the whole list, so only its change matters: if it goes from 2 to
        // 3 during this source, this original stays, while later sources can still be removed.
        const int keptBefore = kept;
        const u32 r = fs::copyInto(source, folder, options);
        // The first error ends the transfer; sources already handled stay where they were put, and
        // later ones are not touched.
        if (r != 0)
            return hresultFromWin32(r);
        // The original goes only when all of it reached the folder.
        if (move && kept == keptBefore)
            fi.isDir() && !fi.isSymLink() ? QDir(source).removeRecursively() : QFile::remove(source);
    }
    shell::notifyChange(shell::shcne::UPDATEDIR, shell::listFromPath(QFile::encodeName(folder)).data());
    return S_OK;
}

namespace {

// An object without the format and one with an empty list both give an empty list, and the callers
// treat them alike.
QStringList droppedFiles(IDataObject *data)
{
    QByteArray block;
    return GetDataObjectData(data, cf::HDROP, &block) ? filesFromUriList(block) : QStringList();
}

// The drop target of a file-system folder: files dropped on it are copied,
// or moved with Shift (the keys' rule).
class FolderDropTarget final : public IDropTarget, public RefCounted
{
public:
    // The count starts at 0, so the creator must follow with QueryInterface, which takes the first
    // reference.
    explicit FolderDropTarget(QString folder)
        : RefCounted(0)
        , m_folder(std::move(folder))
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IDropTarget>(IID_IDropTarget, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult DragEnter(IDataObject *data, u32 keys, QPoint, u32 *effect) override
    {
        // Decided once on entry and kept in m_accept, because DragOver gets no data object to look
        // at.
        m_accept = QFileInfo(m_folder).isDir() && QFileInfo(m_folder).isWritable()
            && !droppedFiles(data).isEmpty();
        *effect = answer(keys, *effect);
        return S_OK;
    }
    HResult DragOver(u32 keys, QPoint, u32 *effect) override
    {
        *effect = answer(keys, *effect);
        return S_OK;
    }
    HResult DragLeave() override
    {
        m_accept = false;
        return S_OK;
    }
    HResult Drop(IDataObject *data, u32 keys, QPoint, u32 *effect) override
    {
        // The list is read again from the dropped object, but answer still relies on m_accept from
        // DragEnter, so the flag may be cleared only after the effect is worked out.
        const QStringList files = droppedFiles(data);
        *effect = files.isEmpty() ? DROPEFFECT_NONE : answer(keys, *effect);
        m_accept = false;
        if (!*effect)
            return S_OK;
        return transferFiles(files, m_folder, *effect == DROPEFFECT_MOVE);
    }

private:
    // Picks one effect out of those the source allows. With Shift held and 5 (copy and link)
    // allowed, the wanted move gives 5 & 2 = 0, so the answer falls back to copy.
    u32 answer(u32 keys, u32 allowed) const
    {
        if (!m_accept)
            return DROPEFFECT_NONE;
        const u32 wanted = DropEffectFromKeys(keys);
        if (allowed & wanted)
            return wanted;
        return allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY
            : allowed & DROPEFFECT_MOVE  ? DROPEFFECT_MOVE
                                         : DROPEFFECT_NONE;
    }
    QString m_folder;
    bool m_accept = false;
};

} // namespace

HResult pasteFiles(QWidget *, const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return E_INVALIDARG;
    ComPtr<IDataObject> data;
    if (OleGetClipboard(data.put()) != S_OK)
        return E_FAIL;
    const QStringList files = droppedFiles(data.get());
    if (files.isEmpty())
        return S_FALSE; // nothing to paste
    // Stands when the source states no effect or gives fewer than four bytes.
    u32 effect = DROPEFFECT_COPY;
    QByteArray e;
    if (GetDataObjectData(data.get(), registerFormat(QStringLiteral("Preferred DropEffect")), &e)
        && e.size() >= 4)
        effect = u32(u8(e[0])) | u32(u8(e[1])) << 8 | u32(u8(e[2])) << 16 | u32(u8(e[3])) << 24;
    // The copy bit wins: 2 moves, while 5 and also 3 copy.
    const bool move = (effect & DROPEFFECT_MOVE) && !(effect & DROPEFFECT_COPY);
    // The clipboard may get new content while files are transferred, so it is emptied afterwards
    // only if it still holds this same object.
    const HResult r = transferFiles(files, folder, move);
    // A cut is used up by its paste.
    if (succeeded(r) && move && OleIsCurrentClipboard(data.get()))
        OleSetClipboard(nullptr);
    return r;
}

void installClipboardVerbs()
{
    shell::VerbHooks hooks = shell::verbHooks();
    hooks.putOnClipboard = putFilesOnClipboard;
    hooks.paste = pasteFiles;
    shell::setVerbHooks(hooks);
    // Folders also take drops of files.
    shell::FsUiObjectMaker previous = shell::fsUiObjectMaker();
    // The earlier maker is captured by value and still receives every request that is not for a
    // drop target on exactly one name.
    shell::setFsUiObjectMaker([previous](const Guid &iid, const QByteArray &folder,
                                  const QList<QByteArray> &names, void **out) -> HResult {
        if (iid == IID_IDropTarget && names.size() == 1) {
            QByteArray base = folder;
            if (!base.endsWith('/'))
                base += '/';
            auto *t = new FolderDropTarget(QFile::decodeName(base + names.first()));
            // On success the caller's reference keeps the target alive. After a failure the count
            // is still 0 and no Release will come, so it must be deleted here.
            const HResult r = t->QueryInterface(iid, out);
            if (failed(r))
                delete t;
            return r;
        }
        return previous ? previous(iid, folder, names, out) : E_NOINTERFACE;
    });
}

} // namespace pf::dnd
