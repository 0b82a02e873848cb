#pragma once
// The Toolbar Manager's part as the browser of a shell view's menus: the
// groups of the shared menu, the view's own top-level menus as buttons at
// the end of the menu bar, the view's group items at the placeholders of
// the program's menus, the view modes of its View group and the File
// placeholder's shell context menu of the selection.
//
// The shell view asks for the groups of a shared menu (InsertMenus), fills
// them, hands the menu over (SetMenu) and takes it back (RemoveMenus). Its
// own top-level menus become buttons at the end of the menu bar; its group
// items fill the placeholders 39348..39352 of the program's menus when
// they open. The manager owns one; its own operations of the same names
// run here. Threading: the main thread only.

#include "commands/CommandIds.h"
#include "platform/core/HResult.h"

#include <memory>
#include <vector>

class CZRO_ToolbarManager;
class QObject;

namespace pf::shell {
class IViewCommands;
}
namespace pf::ui {
class Menu;
}

class CToolbarShellMenus
{
public:
    explicit CToolbarShellMenus(CZRO_ToolbarManager &manager);
    ~CToolbarShellMenus();
    CToolbarShellMenus(const CToolbarShellMenus &) = delete;
    CToolbarShellMenus &operator=(const CToolbarShellMenus &) = delete;

    struct Record
    {
        pf::ui::Menu *menu = nullptr;
        int position = 0;
        bool initialised = false;
    };
    static constexpr unsigned firstRecordPlaceholder = ID_RECORD_PLACEHOLDER_FIRST,
                              lastRecordPlaceholder = ID_RECORD_PLACEHOLDER_LAST;

    pf::HResult InsertMenus(pf::ui::Menu *shared, int widths[6]);
    pf::HResult SetMenu(pf::ui::Menu *shared, QObject *viewWindow, pf::shell::IViewCommands *view);
    pf::HResult RemoveMenus(pf::ui::Menu *shared);
    void AddInPlaceMenuButtons();
    void RemoveInPlaceMenuButtons();
    // The bar went: its menu buttons and their records with it.
    void ForgetMenuButtons();
    void FillSystemPlaceholder(pf::ui::Menu *popup, unsigned placeholder);
    // Copies the menu's items into the pop-up at the position; answers the
    // menu's item count.
    int InsertMenuIntoPopup(pf::ui::Menu *popup, pf::ui::Menu *menu, int position);
    bool AddShellViewModes(pf::ui::Menu *popup, int position);
    // Posts the view mode after the checked one; answers its id (0: none).
    unsigned CycleShellViewMode();
    void ResetMenuRecords(bool defer);
    bool menuRecordsStale() const { return m_recordsStale; }
    // A menu loop of the bars ended: the view hears of it, and the records
    // of its pop-ups go.
    void OnMenuLoopEnd();
    // The File placeholder's shell context menu of the selection.
    bool BuildShellFileMenu();
    void ReleaseShellFileMenu();
    bool InvokeShellFileCommand(unsigned id);
    pf::ui::Menu *shellFileMenu() const { return m_shellFileMenu.get(); }
    unsigned shellIdFirst() const { return m_shellFirst; }
    unsigned shellIdLast() const { return m_shellLast; }
    // Before a context menu: every command shows (the kit's recently-used
    // option saved and switched off); after the loop: the option back, the
    // bar of the context menu forgotten, stale records reset.
    void ShowAllMenuCommands();
    void RestoreMenuCommands();
    // The kit's option saved by ShowAllMenuCommands goes back to it (once).
    void HandBackMenuOption();
    // A command of the merged items (below 0x8000) goes to the shell view.
    bool OnShellViewCommand(unsigned id);
    pf::ui::Menu *sharedMenu() const { return m_sharedMenu; }
    pf::shell::IViewCommands *shellView() const { return m_shellView; }
    // Whether the active file view's Undo (its Edit group's item 28699)
    // can run; the view brings the group up to date first.
    bool IsUndoAvailable();
    const std::vector<Record> &menuRecords() const { return m_menuRecords; }
    int extraButtonCount() const { return m_extraButtons; }

private:
    void sendInitMenuPopup(pf::ui::Menu *menu, int position);

    CZRO_ToolbarManager &m_manager;
    pf::ui::Menu *m_sharedMenu = nullptr;
    QObject *m_viewWindow = nullptr;
    pf::shell::IViewCommands *m_shellView = nullptr;
    std::vector<Record> m_menuRecords;
    int m_extraButtons = 0;
    pf::ui::Menu *m_currentGroup = nullptr;
    bool m_recordsStale = false;
    std::unique_ptr<pf::ui::Menu> m_shellFileMenu;
    unsigned m_shellFirst = 0, m_shellLast = 0x7FFF;
    int m_recentSaved = -1;
};
