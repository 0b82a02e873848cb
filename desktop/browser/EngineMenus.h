#pragma once
// The engine's item context menus and verbs: the shell's menu of an item or
// of a list's selection with the program's own entries, the commands chosen
// from it, the view verbs of a list, single verbs of any item and renames
// through the item's folder. It keeps the interfaces of the menu being
// shown.

#include "platform/com/ComPtr.h"
#include "platform/core/Types.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QList>
#include <QString>

class IBrowserMenuView;
class QWidget;
class CShellBrowserEngine;
namespace pf::ui {
class Menu;
}
namespace pf::shell {
class IShellFolder;
class IShellView;
} // namespace pf::shell

class CEngineMenus
{
public:
    explicit CEngineMenus(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineMenus(const CEngineMenus &) = delete;
    CEngineMenus &operator=(const CEngineMenus &) = delete;

    static constexpr pf::u32 kFirstShellCommand = 0x2001;
    static constexpr pf::u32 kLastShellCommand = 0x3000;
    static constexpr pf::u32 kExploreArchiveCommand = 0x3001;
    static constexpr pf::u32 kPasteArchiveCommand = 0x3002;
    static constexpr pf::u32 kFirstViewCommand = 0x3021;
    static constexpr pf::u32 kLastViewCommand = 0x3060;

    // --- An item's menu and its commands ---
    bool ShowItemContextMenu(
        IBrowserMenuView *view, QWidget *window, int x, int y, HTREEITEM item, const QByteArray &verb);
    bool RunMenuCommand(IBrowserMenuView *view, QWidget *window, pf::shell::IContextMenu *menu,
        pf::u32 command, pf::u32 firstId, pf::u32 lastId, const QByteArray &verb, bool byName,
        HTREEITEM item = 0);
    // `shownItem`: the view's folder, for "NewFolder".
    bool RunViewCommand(IBrowserMenuView *view, pf::shell::IShellView *shellView,
        pf::shell::IShellFolder *folder, QWidget *window, const QByteArray &verb, HTREEITEM shownItem = 0);
    bool InvokeSelectionDefault(IBrowserMenuView *view, pf::shell::IShellView *shellView, QWidget *window);
    bool InvokeVerb(QWidget *window, const pf::u8 *list, const QByteArray &verb);
    bool FindInItem(QWidget *window, HTREEITEM item);
    bool HasContextMenu(const pf::u8 *list);
    bool GetMenuHelpText(IBrowserMenuView *view, pf::u32 command, QString *text);

    // --- The shell's menus of an item-ID list and of a view ---
    int TrackItemContextMenu(
        QWidget *window, int x, int y, const pf::u8 *list, bool allowRename, pf::shell::IdList *newList);
    int TrackViewContextMenu(IBrowserMenuView *view, pf::shell::IShellView *shellView, int x, int y,
        QWidget *window, HTREEITEM shownItem, bool goOnWithoutSelection);
    // The verb of a command offset (at most 260 characters); empty when none.
    static QByteArray MenuCommandVerb(pf::shell::IContextMenu *menu, pf::u32 offset);
    // Leading, trailing and doubled separators go.
    static void TidyMenuSeparators(pf::ui::Menu &menu);
    int AddArchiveMenuItems(pf::shell::IContextMenu *menu, pf::ui::Menu *popup, const pf::u8 *list,
        pf::u32 firstId, pf::u32 *attributes, bool *isArchive);
    int RemoveMenuVerb(pf::shell::IContextMenu *menu, pf::ui::Menu *popup, const QByteArray &verb,
        pf::u32 commandId, pf::u32 firstId);
    int InvokeItemVerb(QWidget *window, const pf::u8 *list, pf::u32 commandId, const QByteArray &verb);
    int HasContextVerb(const pf::u8 *list, const QByteArray &verb);
    // The verbs of the item's context menu (explore, rename and static
    // items), in menu order.
    QList<QByteArray> ContextMenuVerbs(const pf::u8 *list);
    int InvokeNetworkCommand(QWidget *window, bool map);
    int RenameTreeItem(QWidget *window, HTREEITEM item, const QString &name);
    pf::shell::IdList RenamePidl(QWidget *window, const pf::u8 *list, const QString &name);

    // The menu's interfaces while it is shown (owner windows forward to them).
    pf::shell::IContextMenu *currentContextMenu() const { return m_menuCM.get(); }

private:
    CShellBrowserEngine &m_engine;
    pf::ComPtr<pf::shell::IContextMenu> m_menuCM;
    pf::ComPtr<pf::shell::IContextMenu2> m_menuCM2;
};
