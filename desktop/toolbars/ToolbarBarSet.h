#pragma once
// The bars the Toolbar Manager holds: the menu bar, the fixed and object
// bars, the user-defined toolbars, the rebar and the main menu; finding
// them, listing them in band order and showing or hiding one. The manager
// owns one and makes and fills its bars (CToolbarBarMaker); the bars live
// as long as the set or until they are removed.
// Threading: the main thread only.

#include <memory>
#include <vector>

class CQXHMenuBar;
class CQXHToolBar;
class CQXH_AddressBar;
class CZRO_ToolbarManager;

namespace pf::ui {
class Menu;
class Rebar;
class ToolBar;
} // namespace pf::ui

class CToolbarBarSet
{
public:
    explicit CToolbarBarSet(CZRO_ToolbarManager &manager);
    ~CToolbarBarSet();
    CToolbarBarSet(const CToolbarBarSet &) = delete;
    CToolbarBarSet &operator=(const CToolbarBarSet &) = delete;

    bool hasBars() const { return m_pMenuBar != nullptr; }
    static bool isUserToolbar(const pf::ui::ToolBar *bar);
    // The Shortcut Bar slot: never filled (nothing ever makes it).
    const pf::ui::ToolBar *shortcutBar() const { return nullptr; }
    pf::ui::ToolBar *cabinetBar() const { return m_pCabinetBar; }
    pf::ui::ToolBar *drawerBar() const { return m_pDrawerBar; }
    pf::ui::ToolBar *sectionBar() const { return m_pSectionBar; }
    CQXHMenuBar *menuBar() const { return m_pMenuBar; }
    CQXH_AddressBar *addressBar() const;
    pf::ui::ToolBar *barById(int controlId) const;
    // Every bar in band order (menu bar first).
    std::vector<pf::ui::ToolBar *> bars() const;
    const std::vector<std::unique_ptr<pf::ui::ToolBar>> &userToolbars() const { return m_userToolbars; }
    pf::ui::Rebar *rebar() const { return m_pReBar.get(); }
    bool isRebarActive() const;
    const pf::ui::Menu *mainMenu() const { return m_mainMenu.get(); }
    // Whether the command shows and hides a bar; the bar (null when it is
    // not there).
    bool BarOfCommand(unsigned id, pf::ui::ToolBar **bar) const;
    // Shows or hides the bar and its band; the frame, the open pages and
    // the content learn of it.
    void setBarVisible(pf::ui::ToolBar *bar, bool visible);
    void setCustomizeBar(pf::ui::ToolBar *bar) { m_pCustomizeBar = bar; }
    pf::ui::ToolBar *customizeBar() const { return m_pCustomizeBar; }
    // The frame redraws the bar.
    static void notifyBar(pf::ui::ToolBar *bar);
    // Takes the bars away (the frame first lets go of them); the manager's
    // settings stay for a rebuild.
    void removeBars();

private:
    friend class CZRO_ToolbarManager;
    friend class CToolbarBarMaker;

    CZRO_ToolbarManager &m_manager;
    CQXHMenuBar *m_pMenuBar = nullptr;
    CQXHToolBar *m_pCommandsBar = nullptr;
    CQXHToolBar *m_pFiltersBar = nullptr;
    CQXHToolBar *m_pNavigationBar = nullptr;
    CQXHToolBar *m_pNavigationMiniBar = nullptr;
    CQXHToolBar *m_pViewsBar = nullptr;
    CQXHToolBar *m_pWebBrowserBar = nullptr;
    pf::ui::ToolBar *m_pAddressBar = nullptr;
    pf::ui::ToolBar *m_pSectionBar = nullptr;
    pf::ui::ToolBar *m_pDrawerBar = nullptr;
    pf::ui::ToolBar *m_pCabinetBar = nullptr;
    pf::ui::ToolBar *m_pCustomizeBar = nullptr;
    std::vector<std::unique_ptr<pf::ui::ToolBar>> m_ownedBars;
    std::vector<std::unique_ptr<pf::ui::ToolBar>> m_userToolbars;
    std::unique_ptr<pf::ui::Rebar> m_pReBar;
    std::unique_ptr<pf::ui::Menu> m_mainMenu;
};
