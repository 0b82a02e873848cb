/*
 * Builds data objects for the items of one folder and registers the maker through which folders
 * hand them out. The file list is stored at once, while the item array is left to a renderer that
 * runs on request. The maker serves only requests for a data object or IUnknown that name at least
 * one item.
 */
#include "platform/dnd/ShellDataObjects.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/Shell.h"
#include "platform/shell/UiObjectHooks.h"

#include <QFile>

namespace pf::dnd {

IDataObject *makeFileSystemDataObject(const QByteArray &folderPath, const QList<QByteArray> &names)
{
    QStringList paths;
    QByteArray base = folderPath;
    if (!base.endsWith('/'))
        base += '/';
    for (const QByteArray &n : names)
        paths.append(QFile::decodeName(base + n));
    auto *o = new DataObject;
    o->AddRef();
    o->setBlock(cf::HDROP, uriListFromFiles(paths));
    // The item array is made only when a receiver asks for it.
    o->setRenderer(registerFormat(QStringLiteral("Shell IDList Array")), [folderPath, names] {
        // Works on captured copies, since it can run long after the function has returned. One
        // path that cannot be resolved gives an empty block, not a partial one.
        const shell::IdList parent = shell::listFromPath(folderPath);
        if (parent.isNull())
            return QByteArray();
        QByteArray base = folderPath;
        if (!base.endsWith('/'))
            base += '/';
        QList<shell::IdList> items;
        for (const QByteArray &n : names) {
            const shell::IdList full = shell::listFromPath(base + n);
            if (full.isNull())
                return QByteArray();
            items.append(full.last());
        }
        QList<const u8 *> raw;
        for (const shell::IdList &l : items)
            raw.append(l.data());
        return shell::makeIdListArray(parent.data(), raw);
    });
    return o;
}

void installShellDataObjects()
{
    shell::setFsUiObjectMaker(
        [](const Guid &iid, const QByteArray &folder, const QList<QByteArray> &names, void **out) -> HResult {
            if ((iid != IID_IDataObject && iid != IID_IUnknown) || names.isEmpty())
                return E_NOINTERFACE;
            // adopt() takes over the reference from makeFileSystemDataObject(); the caller keeps
            // the one QueryInterface() gives.
            const ComPtr<IDataObject> o = ComPtr<IDataObject>::adopt(makeFileSystemDataObject(folder, names));
            return o->QueryInterface(iid, out);
        });
}

} // namespace pf::dnd
