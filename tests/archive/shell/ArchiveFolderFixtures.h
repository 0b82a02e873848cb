/*
 * Each helper reports failure as an empty pointer or list instead of asserting, so the caller must
 * check the result before using it. A folder from openFolder or subFolder goes to items, which
 * gathers its child lists, and itemNamed picks one of those for the next bind. The folder classes
 * must be registered when openFolder runs, because it makes the folder through the class registry.
 */
#pragma once
// Opening archive folders the way a browser does (class registry, persist
// folder, absolute list) and finding their items by name, for the tests.
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemId.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"

#include <QFile>

#include <vector>

namespace archivetest {

inline pf::ComPtr<CArchiveFolder> openFolder(
    const QString &path, const pf::Guid &clsid = pf::shell::CLSID_ZipFolder)
{
    using namespace pf;
    using namespace pf::shell;
    ComPtr<IShellFolder> folder;
    if (failed(com::ClassRegistry::instance().createInstance(clsid, IID_IShellFolder, folder)))
        return {};
    ComPtr<IPersistFolder> persist;
    if (failed(folder.queryInterface(IID_IPersistFolder, persist)))
        return {};
    const IdList list = listFromPathAs(QFile::encodeName(path), false);
    if (list.isNull() || failed(persist->Initialize(list.data())))
        return {};
    ComPtr<IArchiveFolder> af;
    folder.queryInterface(IID_IArchiveFolder, af);
    // The downcast holds only while CArchiveFolder is the class behind IID_IArchiveFolder;
    // static_cast checks nothing at run time.
    auto *raw = static_cast<CArchiveFolder *>(af.get());
    if (!raw)
        return {};
    // af gives up its own reference at the end of the scope, so the returned pointer needs one
    // more, which adopt takes over.
    raw->AddRef();
    return ComPtr<CArchiveFolder>::adopt(raw);
}

inline std::vector<pf::shell::IdList> items(pf::shell::IShellFolder *folder)
{
    std::vector<pf::shell::IdList> out;
    pf::ComPtr<pf::shell::IEnumIDList> e;
    if (pf::failed(folder->EnumObjects(nullptr, 0xE0, e.put())) || !e)
        return out;
    pf::shell::IdList item;
    while (e->Next(&item) == pf::S_OK)
        out.push_back(item);
    return out;
}

inline pf::shell::IdList itemNamed(pf::shell::IShellFolder *folder, const char *name)
{
    for (const pf::shell::IdList &i : items(folder))
        if (ArchiveItem::name(i.data()) == QByteArrayView(name))
            return i;
    return {};
}

inline pf::ComPtr<CArchiveFolder> subFolder(CArchiveFolder *root, const char *name)
{
    const pf::shell::IdList item = itemNamed(root, name);
    void *out = nullptr;
    if (item.isNull() || pf::failed(root->BindToObject(item.data(), pf::shell::IID_IShellFolder, &out))
        || !out)
        return {};
    // The reference that came through the untyped out pointer is adopted at once, so every return
    // below releases it.
    const auto folder
        = pf::ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(out));
    pf::ComPtr<IArchiveFolder> af;
    folder.queryInterface(IID_IArchiveFolder, af);
    auto *raw = static_cast<CArchiveFolder *>(af.get());
    if (!raw)
        return {};
    raw->AddRef();
    return pf::ComPtr<CArchiveFolder>::adopt(raw);
}

} // namespace archivetest
