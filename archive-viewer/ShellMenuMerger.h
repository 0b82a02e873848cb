#pragma once
// Brings the shell view's menus into the viewer's menus. The view merges its
// items into the shared menu the tree gives it (InsertMenusSB, SetMenuSB);
// each time one of the viewer's pop-ups opens, the matching group of that
// menu is copied into the pop-up in place of its placeholder, with states and
// sub-menus (which get placeholders of their own, 41000 + n). It also builds
// the File menu's commands from the selection's context menu, keeps the
// cached command state of the tree and steps the View Type button.
//
// Pop-ups are menu models (pf::ui::Menu): the frame shows them. Our menu
// model draws owner-drawn items itself, so they are copied as plain items.

#include "platform/com/ComPtr.h"
#include "platform/core/Types.h"
#include "platform/ui/menu/Menu.h"

#include <memory>
#include <vector>

class CArchiveFolderTree;
class QWidget;
namespace pf::shell {
class IContextMenu;
class IViewCommands;
} // namespace pf::shell

class CShellMenuMerger
{
public:
    explicit CShellMenuMerger(CArchiveFolderTree *tree);
    ~CShellMenuMerger();

    pf::HResult InsertMenusSB(pf::ui::Menu *shared, int widths[6]);
    pf::HResult SetMenuSB(pf::ui::Menu *shared, QWidget *viewWindow);
    pf::ui::Menu *sharedMenu() const { return m_shared; }

    // A pop-up is about to show: fill its placeholders.
    void ShowPopup(pf::ui::Menu *popup);
    void MenuClosed() { m_menuClosed = true; }
    // The reset after a menu loop, once no pop-up is open any more.
    void IdleStep(bool popupOpen);
    void Reset();

    // A command of the File context menu; true when it was one.
    bool RunCommand(pf::u32 id);
    // The cached state for 32776-32779 and 32782.
    bool UpdateCommand(pf::u32 id, bool *enabled);
    void Invalidate() { m_computed = false; }

    // The View Type button steps to the next view mode; the drop-down lists them.
    void ViewTypeClick();
    void FillViewTypes(pf::ui::Menu *popup, int at);

    // Copies the source's items into `popup` at `at` (tests drive it on
    // plain menus).
    void CopyItems(const pf::ui::Menu *source, pf::ui::Menu *popup, int at);

private:
    struct SubMenu
    {
        const pf::ui::Menu *menu;
        int position;
        bool group;
    };
    void fillPlaceholder(pf::ui::Menu *popup, pf::u32 placeholder);
    const pf::ui::Menu *groupMenu(pf::u32 groupId) const;
    int registered(const pf::ui::Menu *menu) const;
    void announce(const pf::ui::Menu *menu, int position);
    bool buildFileMenu();
    void computeState();
    pf::shell::IViewCommands *viewCommands() const;

    CArchiveFolderTree *m_tree;
    pf::ui::Menu *m_shared = nullptr;
    std::unique_ptr<pf::ui::Menu> m_fileMenu;
    pf::ComPtr<pf::shell::IContextMenu> m_fileContext;
    pf::u32 m_fileFirst = 0;
    pf::u32 m_fileLast = 0;
    std::vector<SubMenu> m_subMenus;
    const pf::ui::Menu *m_announced = nullptr;
    bool m_menuClosed = false;
    bool m_inLoop = false;
    // The cached command state.
    bool m_computed = false;
    bool m_canCut = false;
    bool m_canCopy = false;
    bool m_canDelete = false;
    bool m_dropTarget = false;
};
