#pragma once
// CI_ContextMenu, the menu of selected items of a link folder: the items'
// commands by node type (links and feeds, virtual folders, feed-side feeds
// and containers), the paste offers of what the clipboard holds, the feed
// commands only where feeds are below, and each chosen command handed to
// the folder's operations. The folder hands it out for IContextMenu.
//
// The reference count starts at 0. Threading: the user-interface thread.

#include "links/core/ILinkView.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellExtInit.h"
#include "platform/shell/IdList.h"

#include <initializer_list>
#include <memory>
#include <vector>

class CSF_Node;
class CSF_Top;

namespace pf::ui {
class Menu;
}

class CI_ContextMenu final : public pf::shell::IContextMenu, public ILinkMenuTarget, protected pf::RefCounted
{
public:
    // `items` are the folder's relative child items.
    CI_ContextMenu(CSF_Node *folder, pf::u32 count, const pf::u8 *const *items);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult QueryContextMenu(
        pf::ui::Menu *menu, pf::u32 index, pf::u32 idFirst, pf::u32 idLast, pf::u32 flags) override;
    pf::HResult InvokeCommand(const pf::shell::CmInvokeCommandInfo &info) override;
    pf::HResult GetCommandString(pf::u32 offset, pf::u32 type, QByteArray *text) override;

    // Explore opens this list instead of the items (a virtual folder's target).
    void SetExploreTarget(const pf::u8 *absolute) override;

private:
    ~CI_ContextMenu() override;
    CSF_Node *boundFirst() const;
    void explore(QWidget *owner, bool open);

    pf::ComPtr<CSF_Node> m_folder;
    std::vector<pf::shell::IdList> m_items; // absolute
    pf::shell::IdList m_exploreTarget;
};

// The menu of the root itself as a shell extension: new items, the feed
// commands, clearing the tree and its icons, import and export, the root's
// properties. Without an attached host it offers nothing.
class CI_RootContextMenu final : public pf::shell::IShellExtInit,
                                 public pf::shell::IContextMenu,
                                 protected pf::RefCounted
{
public:
    CI_RootContextMenu();

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult Initialize(const pf::u8 *folder, pf::dnd::IDataObject *data, void *key) override;
    pf::HResult QueryContextMenu(
        pf::ui::Menu *menu, pf::u32 index, pf::u32 idFirst, pf::u32 idLast, pf::u32 flags) override;
    pf::HResult InvokeCommand(const pf::shell::CmInvokeCommandInfo &info) override;
    pf::HResult GetCommandString(pf::u32 offset, pf::u32 type, QByteArray *text) override;

private:
    ~CI_RootContextMenu() override;
    pf::ComPtr<CSF_Top> m_root;
};

// The root menu's maker the views install in the library.
pf::HResult CreateLinkRootMenu(const pf::Guid &iid, void **out);

// Greys the commands wherever they stand in the menu.
void GrayMenuCommands(pf::ui::Menu *menu, std::initializer_list<pf::u32> ids);
// The item menu of a node type (empty for a type without one).
std::unique_ptr<pf::ui::Menu> LinkItemMenu(pf::u16 type);
// The folder view's pop-ups for the browser's menu bar by presentation and
// node type: File, File <Focus>, Edit, (Edit <Headline Selected>,) View,
// Tools, Help.
std::unique_ptr<pf::ui::Menu> LinkFolderViewMenus(bool webMode, pf::u16 type);
// The menu of the link list without a selection.
std::unique_ptr<pf::ui::Menu> LinkListMenu();
// The clipboard offers the menus test: the folder format, the shortcut
// formats (a file group descriptor or a file list), the headlines format.
struct LinkClipboardOffers
{
    bool folder = false;
    bool shortcut = false;
    bool headlines = false;
};
LinkClipboardOffers CurrentClipboardOffers();
