#pragma once
// The engine's side of the links library: its one client of the library's
// root, the host interface handed to the root folder, the folders of the
// library among the items, their names, and the library's data in the
// desktop file.

#include "desktop/browser/ShellItemData.h"
#include "platform/com/ComPtr.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"
#include <QString>
#include <memory>

class CLinkLibClient;
class ILinkFolder;
namespace pf {
class IStorage;
}
namespace pf::shell {
class IShellFolder;
} // namespace pf::shell
class CShellBrowserEngine;

class CEngineLinks
{
public:
    explicit CEngineLinks(CShellBrowserEngine &owner);
    ~CEngineLinks();
    CEngineLinks(const CEngineLinks &) = delete;
    CEngineLinks &operator=(const CEngineLinks &) = delete;

    // Hands the host interface to the links library's root folder and to
    // the administrator item (attach) or takes it back.
    bool AttachLinksRoot(bool attach);
    // S_OK, or 1 when nothing had to be saved; E_FAIL on failure.
    pf::HResult SaveLinksData(pf::IStorage *root, bool force);
    bool LinksDataModified();
    // The links library's root folder while the desktop is attached to it.
    bool linksAttached() const { return m_linksAttached; }
    // The desktop's one client of the links library's root; unattached
    // without the library.
    CLinkLibClient *linkClient() const { return m_linkClient.get(); }
    // The links root folder's own interface; null without the library.
    pf::ComPtr<ILinkFolder> LinksRootFolder();
    // The child is a folder of the links library (of that item kind unless
    // 0xFFFF).
    bool IsLinksFolder(pf::shell::IShellFolder *parent, const pf::u8 *relative, pf::u32 kind);
    // The name the links library gives an item below its root (its editing
    // name, without the decorations shown); false for any other item.
    bool GetLinksItemName(HTREEITEM item, QString *name);

private:
    friend class CShellBrowserEngine;
    CShellBrowserEngine &m_engine;
    std::unique_ptr<CLinkLibClient> m_linkClient;
    bool m_linksAttached = false;
};
