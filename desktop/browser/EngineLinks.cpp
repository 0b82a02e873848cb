// The engine's side of the links library: the desktop attaches itself to
// the library's root folder as its host, and the library's tree is saved
// into the desktop file through a links-library host.

#include "desktop/browser/ShellBrowserEngine.h"

#include "desktop/browser/BrowserLogging.h"
#include "desktop/browser/IShellEngineHost.h"
#include "desktop/linkclient/LinkLibClient.h"
#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "platform/shell/IShellFolder.h"

CEngineLinks::CEngineLinks(CShellBrowserEngine &owner)
    : m_engine(owner)
{
}

// Defined here and not in the header, because the unique_ptr to the client needs the complete
// class to delete it, and the header only declares that class.
CEngineLinks::~CEngineLinks() = default;

using namespace pf;
using namespace pf::shell;

// Binds afresh from the desktop on each call, as the root's list is absolute. The result is null
// when no root is set, the bind fails or the folder lacks the links interface, so callers must
// test it.
ComPtr<ILinkFolder> CEngineLinks::LinksRootFolder()
{
    if (m_engine.options().m_listLinksRoot.isNull() || !m_engine.m_desktop)
        return {};
    ComPtr<IShellFolder> folder;
    if (failed(m_engine.m_desktop->BindToObject(m_engine.options().m_listLinksRoot.data(), IID_IShellFolder,
            reinterpret_cast<void **>(folder.put())))
        || !folder)
        return {};
    ComPtr<ILinkFolder> links;
    if (failed(folder.queryInterface(IID_ILinkFolder, links)))
        return {};
    return links;
}

bool CEngineLinks::AttachLinksRoot(bool attach)
{
    if (m_engine.options().m_listLinksRoot.isNull())
        return false;
    // On detaching, the client lets go before the host is withdrawn. On attaching the order is
    // reversed: the root first accepts the host, and then the client is attached.
    if (!attach && m_linkClient)
        m_linkClient->Release();
    const ComPtr<ILinkFolder> links = LinksRootFolder();
    if (!links) {
        m_linksAttached = false;
        return false;
    }
    // The desktop's feed options block reached the root before this (the
    // document pushes the ZOZ Ivuravo's block first).
    // The library may reach the login store (it stands in the program folder).
    u32 flags = linkfolder::hostFeeds | linkfolder::hostOpmlExport | linkfolder::hostLoginManager;
    // Only the exact result 1 leaves the portable flag out; any other result, a failure included,
    // sets it.
    if (m_engine.hostBrowser().IsLocalInstall() != HResult(1))
        flags |= linkfolder::hostPortable;
    const HResult r
        = links->AttachHost(attach ? static_cast<IHostBrowser *>(&m_engine.m_hostBrowser) : nullptr, flags);
    // After a detach this is false even if the root reported a failure. The return value, in
    // contrast, tells whether the AttachHost call succeeded.
    m_linksAttached = attach && succeeded(r);
    if (m_linksAttached && m_linkClient)
        m_linkClient->Attach(links.get());
    if (failed(r))
        qCWarning(lcBrowser, "the links library's root %s the desktop (0x%08X)",
            attach ? "refused" : "did not let go of", unsigned(r));
    return succeeded(r);
}

bool CEngineLinks::LinksDataModified()
{
    if (!m_linksAttached)
        return false;
    const ComPtr<ILinkFolder> links = LinksRootFolder();
    // The comparison is with S_OK itself, because a result of 1 is also a success code and must
    // not count as modified.
    return links && links->Command(linkfolder::commandIsDirty, nullptr, nullptr) == S_OK;
}

HResult CEngineLinks::SaveLinksData(IStorage *root, bool force)
{
    // Without the library inside the desktop there is nothing of it to write.
    if (!m_linksAttached)
        return HResult(1);
    // With force set, the library is not asked whether it changed. The result 1 passes a
    // succeeded() test, so a caller that must know whether data was written has to compare with
    // S_OK.
    if (!force && !LinksDataModified())
        return HResult(1);
    if (!root || !m_engine.m_host)
        return E_FAIL;
    const ComPtr<ILinkFolder> links = LinksRootFolder();
    if (!links)
        return E_FAIL;
    IUnknown *raw = nullptr;
    if (failed(m_engine.m_host->CreateLinkLibraryHost(root, &raw)) || !raw)
        return E_FAIL;
    // Takes over the reference that came with the raw pointer without adding one, so the host is
    // released on every way out from here.
    const auto host = ComPtr<IUnknown>::adopt(raw);
    return links->Command(linkfolder::commandSave, host.get(), nullptr);
}

bool CEngineLinks::IsLinksFolder(IShellFolder *parent, const u8 *relative, u32 kind)
{
    if (!parent || !relative)
        return false;
    ComPtr<IShellFolder> folder;
    if (failed(parent->BindToObject(relative, IID_IShellFolder, reinterpret_cast<void **>(folder.put())))
        || !folder)
        return false;
    ComPtr<ILinkFolder> links;
    if (failed(folder.queryInterface(IID_ILinkFolder, links)))
        return false;
    // Only the low 16 bits hold the kind: a value of 0x10006 matches kind 6. With 0xFFFF the links
    // interface alone is enough.
    return kind == 0xFFFF || (links->GetItemKind() & 0xFFFF) == kind;
}

bool CEngineLinks::GetLinksItemName(HTREEITEM item, QString *name)
{
    const ShellItemData *d = m_engine.m_tree ? m_engine.m_tree->GetItemData(item) : nullptr;
    if (!name || !d || !d->parentFolder || !m_engine.itemTests().IsUnderLinksRoot(d->absolute.data()))
        return false;
    ComPtr<ILinkItemAccess> access;
    // The parent folder is asked, not the item, since it is the parent that knows the names of its
    // children. On failure the caller's name is left untouched.
    if (failed(d->parentFolder.queryInterface(IID_ILinkItemAccess, access)))
        return false;
    char buffer[260] = {};
    if (failed(access->GetItemText(d->relative.data(), buffer, sizeof buffer)))
        return false;
    *name = QString::fromUtf8(buffer);
    return true;
}
