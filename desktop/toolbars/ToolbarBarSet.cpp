/*
 * Owns the toolbars in two lists and keeps plain pointers to the fixed ones beside them. The
 * manager and its bar maker fill these members directly as friends; here bars are found by control
 * id or command, listed in band order, shown or hidden, and taken away. Showing or hiding goes
 * through one path: the bar itself, its rebar band, the frame, the open pages, then the content.
 * The plain pointers own nothing, so removeBars clears them together with the lists.
 */
#include "desktop/toolbars/ToolbarBarSet.h"

#include "commands/CommandIds.h"
#include "desktop/toolbars/DynamicMenuIds.h"
#include "desktop/toolbars/IToolbarFrame.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "desktop/toolbars/QXHToolBar.h"
#include "desktop/toolbars/QXH_AddressBar.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "platform/ui/bars/Rebar.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/menu/Menu.h"

using namespace pf::ui;

CToolbarBarSet::CToolbarBarSet(CZRO_ToolbarManager &manager)
    : m_manager(manager)
{
}

CToolbarBarSet::~CToolbarBarSet() = default;

bool CToolbarBarSet::isUserToolbar(const ToolBar *bar)
{
    // A null bar is simply no user toolbar, so the result of barById can be passed in unchecked.
    return bar && bar->controlId() >= CZRO_ToolbarManager::idFirstUserToolbar
        && bar->controlId() <= CZRO_ToolbarManager::idLastUserToolbar;
}

CQXH_AddressBar *CToolbarBarSet::addressBar() const
{
    // The slot is kept as a plain ToolBar, so the cast gives null both for an empty slot and for a
    // bar of another class.
    return dynamic_cast<CQXH_AddressBar *>(m_pAddressBar);
}

bool CToolbarBarSet::isRebarActive() const
{
    // The answer is the manager's flag, not whether a rebar object exists; setBarVisible tests the
    // object instead.
    return m_manager.m_bReBarActive;
}

void CToolbarBarSet::removeBars()
{
    // The frame hears of the removal while the bars still exist, so that it can let go of them
    // before they are destroyed.
    IToolbarFrame *frame = CZRO_ToolbarManager::frame();
    if (hasBars() && frame)
        frame->barsDestroyed(&m_manager);
    while (!m_userToolbars.empty()) {
        if (frame)
            frame->userToolbarRemoved(m_userToolbars.front().get());
        m_userToolbars.erase(m_userToolbars.begin());
    }
    // The menu bar drops its menus while it is still alive; the main menu itself goes last, after
    // the bars.
    if (m_pMenuBar)
        m_pMenuBar->forgetMenus();
    m_pMenuBar = nullptr;
    // The shell view's menu buttons go with the bar.
    m_manager.shellMenus().ForgetMenuButtons();
    m_pCommandsBar = m_pFiltersBar = m_pNavigationBar = m_pNavigationMiniBar = m_pViewsBar = m_pWebBrowserBar
        = nullptr;
    m_pAddressBar = m_pSectionBar = m_pDrawerBar = m_pCabinetBar = m_pCustomizeBar = nullptr;
    m_ownedBars.clear();
    m_pReBar.reset();
    m_mainMenu.reset();
}

std::vector<ToolBar *> CToolbarBarSet::bars() const
{
    std::vector<ToolBar *> out;
    // This order is the band order callers rely on. Empty slots are skipped, and the customize bar
    // is not listed.
    for (ToolBar *b : { static_cast<ToolBar *>(m_pMenuBar), static_cast<ToolBar *>(m_pNavigationBar),
             static_cast<ToolBar *>(m_pViewsBar), static_cast<ToolBar *>(m_pFiltersBar),
             static_cast<ToolBar *>(m_pCommandsBar), static_cast<ToolBar *>(m_pWebBrowserBar), m_pAddressBar,
             static_cast<ToolBar *>(m_pNavigationMiniBar), m_pCabinetBar, m_pDrawerBar, m_pSectionBar })
        if (b)
            out.push_back(b);
    for (const auto &u : m_userToolbars)
        out.push_back(u.get());
    return out;
}

ToolBar *CToolbarBarSet::barById(int controlId) const
{
    for (const auto &b : m_ownedBars)
        if (b->controlId() == controlId)
            return b.get();
    for (const auto &b : m_userToolbars)
        if (b->controlId() == controlId)
            return b.get();
    return nullptr;
}

void CToolbarBarSet::notifyBar(ToolBar *bar)
{
    if (IToolbarFrame *frame = CZRO_ToolbarManager::frame(); frame && bar)
        frame->barChanged(bar);
}

void CToolbarBarSet::setBarVisible(ToolBar *bar, bool visible)
{
    if (!bar)
        return;
    bar->setVisible(visible);
    if (m_pReBar) {
        // A bar without a band gives a negative index, and then only the bar's own visibility
        // changes.
        const int band = m_pReBar->findBand(bar->controlId());
        if (band >= 0) {
            Rebar::Band &b = m_pReBar->bands()[size_t(band)];
            b.info.fStyle = visible ? (b.info.fStyle & ~rbbs::HIDDEN) : (b.info.fStyle | rbbs::HIDDEN);
        }
    }
    notifyBar(bar);
    if (IToolbarPages *pages = m_manager.customizing().pages())
        pages->barVisibilityChanged(bar, visible);
    // The State Manager, every desktop state and the current state learn of
    // the change.
    if (IToolbarContent *content = m_manager.content())
        content->barVisibilityChanged(bar->controlId(), visible);
}

bool CToolbarBarSet::BarOfCommand(unsigned id, ToolBar **bar) const
{
    const std::pair<unsigned, ToolBar *> table[] = { { ID_BAR_MENU_BAR, m_pMenuBar },
        { ID_BAR_ADDRESS, m_pAddressBar }, { ID_BAR_CABINET, m_pCabinetBar }, { ID_BAR_DRAWER, m_pDrawerBar },
        { ID_BAR_SECTION, m_pSectionBar }, { ID_BAR_COMMANDS, m_pCommandsBar },
        { ID_BAR_FILTERS, m_pFiltersBar }, { ID_BAR_NAVIGATION, m_pNavigationBar },
        { ID_BAR_VIEWS, m_pViewsBar }, { ID_BAR_WEB_BROWSER, m_pWebBrowserBar },
        { ID_BAR_NAVIGATION_MINIBAR, m_pNavigationMiniBar } };
    // A known command whose bar was not made still returns true, with a null bar.
    for (const auto &[cmd, b] : table) {
        if (cmd == id) {
            *bar = b;
            return true;
        }
    }
    if (id >= dynmenu::userToolbarCommandFirst && id <= dynmenu::userToolbarCommandLast) {
        // The command's offset in its range is the toolbar's offset too: the first command plus 2
        // means the first user toolbar id plus 2.
        ToolBar *user
            = barById(int(id - dynmenu::userToolbarCommandFirst) + CZRO_ToolbarManager::idFirstUserToolbar);
        *bar = isUserToolbar(user) ? user : nullptr;
        return true;
    }
    return false;
}
