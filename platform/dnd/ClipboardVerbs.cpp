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

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pf::dnd {

bool putFilesOnClipboard(const QString &folder, const QList<QByteArray> &names, bool cut)
{
    if (names.isEmpty())
        return false;
    ComPtr<IDataObject> o
        = ComPtr<IDataObject>::adopt(makeFileSystemDataObject(QFile::encodeName(folder), names));
    QByteArray effect(4, '\0');
    effect[0] = char(cut ? DROPEFFECT_MOVE : DROPEFFECT_COPY | DROPEFFECT_LINK);
    o->SetData(formatEtcFor(registerFormat(QStringLiteral("Preferred DropEffect"))), effect);
    return OleSetClipboard(o.get()) == S_OK;
}

HResult pasteFiles(QWidget *, const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return E_INVALIDARG;
    ComPtr<IDataObject> data;
    if (OleGetClipboard(data.put()) != S_OK)
        return E_FAIL;
    QByteArray block;
    if (!GetDataObjectData(data.get(), cf::HDROP, &block))
        return S_FALSE; // nothing to paste
    const QStringList files = filesFromUriList(block);
    if (files.isEmpty())
        return S_FALSE;
    u32 effect = DROPEFFECT_COPY;
    QByteArray e;
    if (GetDataObjectData(data.get(), registerFormat(QStringLiteral("Preferred DropEffect")), &e)
        && e.size() >= 4)
        effect = u32(u8(e[0])) | u32(u8(e[1])) << 8 | u32(u8(e[2])) << 16 | u32(u8(e[3])) << 24;
    const bool move = (effect & DROPEFFECT_MOVE) && !(effect & DROPEFFECT_COPY);
    fs::CopyOptions options;
    for (const QString &source : files) {
        const QFileInfo fi(source);
        const QString target = QDir(folder).filePath(fi.fileName());
        if (fi.absoluteFilePath() == QFileInfo(target).absoluteFilePath())
            continue; // pasted where it is
        // A move on one file system is a rename; else a copy, then the original goes.
        if (move && !QFileInfo::exists(target) && QFile::rename(source, target))
            continue;
        const u32 r = fs::copyInto(source, folder, options);
        if (r != 0)
            return hresultFromWin32(r);
        if (move)
            fi.isDir() && !fi.isSymLink() ? QDir(source).removeRecursively() : QFile::remove(source);
    }
    shell::notifyChange(shell::shcne::UPDATEDIR, shell::listFromPath(QFile::encodeName(folder)).data());
    // A cut is used up by its paste.
    if (move && OleIsCurrentClipboard(data.get()))
        OleSetClipboard(nullptr);
    return S_OK;
}

void installClipboardVerbs()
{
    shell::VerbHooks hooks = shell::verbHooks();
    hooks.putOnClipboard = putFilesOnClipboard;
    hooks.paste = pasteFiles;
    shell::setVerbHooks(hooks);
}

} // namespace pf::dnd
