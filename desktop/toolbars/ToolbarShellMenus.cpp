// The Toolbar Manager as the browser of a shell view's menus: the groups of
// the shared menu, the view's own top-level menus as buttons at the end of
// the menu bar, the view's group items at the placeholders of the
// program's menus, and the view modes of its View group. The menu-loop
// notifications a window would get are calls on the view's IViewCommands.

#include "desktop/toolbars/ToolbarShellMenus.h"

#include "desktop/toolbars/ZRO_ToolbarManager.h"

#include "commands/CommandIds.h"
#include "desktop/toolbars/MenuResources.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "desktop/toolbars/QXHToolbarMenuButton.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/views/IViewCommands.h"
#include "platform/ui/bars/BarKit.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/menu/MenuUtilities.h"

#include <QCoreApplication>

#include <algorithm>

using namespace pf::ui;
using pf::u32;
namespace menugroup = pf::shell::menugroup;

namespace {

constexpr u32 groupIds[]
    = { menugroup::FILE, menugroup::EDIT, menugroup::VIEW, menugroup::TOOLS, menugroup::HELP };
constexpr unsigned fileItems = ID_SYSTEM_FILE_ITEMS, editItems = ID_SYSTEM_EDIT_ITEMS,
                   helpItems = ID_SYSTEM_HELP_ITEMS;
// The kinds of the active panel's view that matter here.
constexpr int previewView = 0xD000, fileBrowserView = 0x9000;
constexpr u32 itemFlags = mf::GRAYED | mf::DISABLED | mf::CHECKED | mf::RADIOCHECK;

bool isGroup(u32 id)
{
    return std::find(std::begin(groupIds), std::end(groupIds), id) != std::end(groupIds);
}

} // namespace

CToolbarShellMenus::CToolbarShellMenus(CZRO_ToolbarManager &manager)
    : m_manager(manager)
{
}

CToolbarShellMenus::~CToolbarShellMenus() = default;

pf::HResult CToolbarShellMenus::InsertMenus(Menu *shared, int widths[6])
{
    const std::unique_ptr<Menu> texts = menures::LoadMenuResource(menures::shellGroupMenu);
    if (!shared || !texts || texts->count() < int(std::size(groupIds)))
        return pf::E_FAIL;
    for (int i = 0; i < int(std::size(groupIds)); ++i)
        shared->insert(i, mf::POPUP, groupIds[i], texts->itemAt(i)->text, std::make_unique<Menu>());
    if (widths) {
        widths[0] = 2;
        widths[2] = 2;
        widths[4] = 1;
    }
    return pf::S_OK;
}

pf::HResult CToolbarShellMenus::SetMenu(Menu *shared, QObject *viewWindow, pf::shell::IViewCommands *view)
{
    ResetMenuRecords(false);
    if (shared) {
        m_sharedMenu = shared;
        m_viewWindow = viewWindow;
        m_shellView = view;
    } else {
        // Another view's window leaves the merged menu alone; no window is
        // the menu's own removal.
        if (viewWindow && viewWindow != m_viewWindow)
            return pf::S_OK;
        m_sharedMenu = nullptr;
        m_viewWindow = nullptr;
        m_shellView = nullptr;
    }
    AddInPlaceMenuButtons();
    return pf::S_OK;
}

pf::HResult CToolbarShellMenus::RemoveMenus(Menu *shared)
{
    if (!shared)
        return pf::S_OK;
    const bool ours = shared == m_sharedMenu;
    if (ours)
        ResetMenuRecords(false); // the records point into it
    while (shared->count() > 0)
        shared->deleteAt(0);
    if (ours)
        SetMenu(nullptr, nullptr, nullptr);
    return pf::S_OK;
}

void CToolbarShellMenus::AddInPlaceMenuButtons()
{
    ToolBar *bar = m_manager.barSet().menuBar();
    if (!bar)
        return;
    const bool had = m_extraButtons > 0;
    RemoveInPlaceMenuButtons();
    for (int pos = 0; m_sharedMenu && pos < m_sharedMenu->count(); ++pos) {
        Menu::Item *item = m_sharedMenu->itemAt(pos);
        if (isGroup(item->id) || item->isSeparator())
            continue;
        std::unique_ptr<ToolbarButton> button;
        if (item->subMenu) {
            const size_t record = m_menuRecords.size();
            if (firstRecordPlaceholder + record > lastRecordPlaceholder)
                continue;
            Menu popup;
            popup.append(mf::STRING, unsigned(firstRecordPlaceholder + record),
                QStringLiteral("Sys Extra Dummy Item"));
            button
                = std::make_unique<CQXHToolbarMenuButton>(ToolbarButton::noCommand, &popup, -1, item->text);
            m_menuRecords.push_back({ item->subMenu.get(), pos, false });
        } else {
            button = std::make_unique<CQXHToolbarButton>(item->id, -1, item->text);
        }
        // Text only, as the menu bar's own menus.
        button->m_showText = true;
        button->m_showImage = false;
        bar->InsertButton(std::move(button));
        ++m_extraButtons;
    }
    if (bar->isVisible() && (had || m_extraButtons > 0)) {
        bar->AdjustLayout();
        m_manager.barSet().notifyBar(bar);
    }
}

void CToolbarShellMenus::RemoveInPlaceMenuButtons()
{
    ToolBar *bar = m_manager.barSet().menuBar();
    for (; bar && m_extraButtons > 0; --m_extraButtons) {
        int last = bar->GetCount() - 1;
        // The bar's own trailing button stays last.
        if (last >= 0 && bar->customizeButton() && bar->GetButton(last) == bar->customizeButton())
            --last;
        if (last < 0)
            break;
        bar->RemoveButton(last);
    }
    m_extraButtons = 0;
    m_menuRecords.clear();
}

void CToolbarShellMenus::ForgetMenuButtons()
{
    m_extraButtons = 0;
    m_menuRecords.clear();
}

void CToolbarShellMenus::ResetMenuRecords(bool defer)
{
    if (defer) {
        m_recordsStale = true;
        return;
    }
    m_recordsStale = false;
    // The menu-bar buttons keep their records; the pop-ups' go.
    if (m_menuRecords.size() > size_t(m_extraButtons))
        m_menuRecords.resize(size_t(m_extraButtons));
    m_currentGroup = nullptr;
    ReleaseShellFileMenu();
}

bool CToolbarShellMenus::BuildShellFileMenu()
{
    const int filePos = m_sharedMenu ? m_sharedMenu->positionOf(menugroup::FILE) : -1;
    Menu *file = filePos >= 0 ? m_sharedMenu->subMenu(filePos) : nullptr;
    if (!file)
        return false;
    if (m_shellFileMenu) {
        ReleaseShellFileMenu();
    } else {
        // The view's own File items that the selection's menu replaces.
        for (u32 id : { 28688u, 28689u, 28690u, 28691u })
            file->deleteCommand(id);
    }
    u32 first = 0, last = 0x7FFF;
    FindFreeCommandRange(m_sharedMenu, &first, &last);
    m_shellFirst = first;
    m_shellLast = last;
    if (!m_manager.content() || m_manager.content()->activePanelViewKind() == 0 || last < first)
        return false;
    auto popup = std::make_unique<Menu>();
    if (!m_manager.content()->buildSelectionMenu(popup.get(), first, last))
        return false;
    RemoveRedundantMenuSeparators(popup.get());
    m_shellFileMenu = std::move(popup);
    return true;
}

void CToolbarShellMenus::ReleaseShellFileMenu()
{
    if (m_shellFileMenu && m_manager.content())
        m_manager.content()->releaseSelectionMenu();
    m_shellFileMenu.reset();
    m_shellFirst = 0;
    m_shellLast = 0x7FFF;
    m_recordsStale = false;
}

bool CToolbarShellMenus::InvokeShellFileCommand(unsigned id)
{
    return m_shellFileMenu && m_manager.content() && m_manager.content()->invokeSelectionCommand(id);
}

void CToolbarShellMenus::OnMenuLoopEnd()
{
    if (m_shellView)
        m_shellView->menuLoop(false);
    m_currentGroup = nullptr;
    // The records of the pop-ups of this loop go with it.
    ResetMenuRecords(false);
}

bool CToolbarShellMenus::IsUndoAvailable()
{
    const int editPos = m_sharedMenu ? m_sharedMenu->positionOf(menugroup::EDIT) : -1;
    Menu *edit = editPos >= 0 ? m_sharedMenu->subMenu(editPos) : nullptr;
    if (!edit || edit->positionOf(pf::shell::viewcmd::UNDO) < 0)
        return false;
    // Asked at every update, not only after the menu was set: an undo comes
    // and goes with each rename, new folder or deletion.
    sendInitMenuPopup(edit, editPos);
    const Menu::Item *undo = edit->itemAt(edit->positionOf(pf::shell::viewcmd::UNDO));
    return undo && !(undo->flags & (mf::GRAYED | mf::DISABLED));
}

void CToolbarShellMenus::sendInitMenuPopup(Menu *menu, int position)
{
    if (m_shellView)
        m_shellView->initMenuPopup(menu, position);
}

void CToolbarShellMenus::FillSystemPlaceholder(Menu *popup, unsigned placeholder)
{
    if (!popup || popup->positionOf(placeholder) < 0)
        return;
    const int kind = m_manager.content() ? m_manager.content()->activePanelViewKind() : 0;
    const bool available
        = m_sharedMenu && m_manager.content() && m_manager.content()->shellViewItemsAvailable();
    auto group = [this](u32 id) -> Menu * {
        return m_sharedMenu ? m_sharedMenu->subMenu(m_sharedMenu->positionOf(id)) : nullptr;
    };
    Menu *source = nullptr;
    bool groupMenu = false;
    if (kind != 0 && kind != previewView) {
        if (placeholder >= firstRecordPlaceholder && placeholder <= lastRecordPlaceholder) {
            const size_t index = placeholder - firstRecordPlaceholder;
            if (index < m_menuRecords.size())
                source = m_menuRecords[index].menu;
        } else if (placeholder == fileItems) {
            // The shell's context menu of the selection, else the File group.
            if (available || kind == fileBrowserView) {
                if (!m_shellFileMenu)
                    BuildShellFileMenu();
                source = m_shellFileMenu ? m_shellFileMenu.get() : group(menugroup::FILE);
                groupMenu = !m_shellFileMenu;
            }
        } else if (placeholder >= editItems && placeholder <= helpItems && available) {
            source = group(groupIds[placeholder - fileItems]);
            groupMenu = true;
        }
    }
    const int at = popup->positionOf(placeholder);
    if (source) {
        int record = int(m_menuRecords.size()) - 1;
        while (record >= 0 && m_menuRecords[size_t(record)].menu != source)
            --record;
        // The selection's menu and its sub-menus are the shell's, not the
        // view's.
        const bool shellFile = m_shellFileMenu
            && (source == m_shellFileMenu.get() || FindParentMenu(m_shellFileMenu.get(), source));
        if (record < 0 && source == m_shellFileMenu.get()) {
            m_menuRecords.push_back({ source, 0, true });
        } else if (record < 0) {
            if (m_viewWindow || m_shellView) {
                if (groupMenu && m_shellView) {
                    if (m_currentGroup && m_currentGroup != source)
                        m_shellView->menuLoop(false);
                    m_currentGroup = source;
                    m_shellView->menuLoop(true);
                }
                int position = 0;
                for (int i = 0; m_sharedMenu && i < m_sharedMenu->count(); ++i)
                    if (m_sharedMenu->subMenu(i) == source)
                        position = i;
                sendInitMenuPopup(source, position);
                m_menuRecords.push_back({ source, position, true });
            }
        } else if (shellFile) {
            if (m_manager.content())
                m_manager.content()->initSelectionSubMenu(source, m_menuRecords[size_t(record)].position);
        } else if (m_currentGroup != source) {
            m_currentGroup = source;
            sendInitMenuPopup(source, m_menuRecords[size_t(record)].position);
        }
        InsertMenuIntoPopup(popup, source, at + 1);
    }
    popup->deleteAt(at);
}

int CToolbarShellMenus::InsertMenuIntoPopup(Menu *popup, Menu *menu, int position)
{
    if (!popup || !menu)
        return 0;
    BarKit &kit = BarKit::instance();
    // From the last item to the first, each at the same position, so they
    // keep their order.
    for (int i = menu->count() - 1; i >= 0; --i) {
        Menu::Item *item = menu->itemAt(i);
        if (item->isSeparator()) {
            const Menu::Item *next = popup->itemAt(position);
            if (next && !next->isSeparator())
                popup->insert(position, mf::SEPARATOR, 0, QString());
            continue;
        }
        if (item->subMenu) {
            const size_t record = m_menuRecords.size();
            auto sub = std::make_unique<Menu>();
            if (firstRecordPlaceholder + record <= lastRecordPlaceholder) {
                sub->append(mf::STRING, unsigned(firstRecordPlaceholder + record),
                    QStringLiteral("System Popup Items Dummy"));
                m_menuRecords.push_back({ item->subMenu.get(), i, false });
            }
            popup->insert(position, mf::POPUP | (item->flags & (mf::GRAYED | mf::DISABLED)), item->id,
                item->text, std::move(sub));
            continue;
        }
        popup->insert(position, item->flags & itemFlags, item->id, item->text);
        // Never hidden by the recently-used filtering.
        if (!kit.isBasicCommand(item->id))
            kit.addBasicCommand(item->id);
    }
    const Menu::Item *first = popup->itemAt(position);
    if (first && first->isSeparator() && (position == 0 || popup->itemAt(position - 1)->isSeparator()))
        popup->deleteAt(position);
    return menu->count();
}

bool CToolbarShellMenus::AddShellViewModes(Menu *popup, int position)
{
    const int viewPos = m_sharedMenu ? m_sharedMenu->positionOf(menugroup::VIEW) : -1;
    Menu *view = viewPos >= 0 ? m_sharedMenu->subMenu(viewPos) : nullptr;
    if (!popup || !view || !m_shellView)
        return false;
    // The view updates its check marks for a new loop.
    m_shellView->menuLoop(false);
    QCoreApplication::processEvents();
    m_shellView->menuLoop(true);
    m_shellView->initMenuPopup(view, viewPos);
    int added = 0;
    for (int i = 0; i < view->count(); ++i) {
        const Menu::Item *item = view->itemAt(i);
        if (item->isSeparator()) {
            if (added == 0)
                continue;
            if (added > 1)
                break;
            popup->insert(position++, mf::SEPARATOR, 0, QString());
            added = 0;
            continue;
        }
        popup->insert(position++, item->flags & itemFlags, item->id, item->text);
        ++added;
    }
    return added > 1;
}

unsigned CToolbarShellMenus::CycleShellViewMode()
{
    const int viewPos = m_sharedMenu ? m_sharedMenu->positionOf(menugroup::VIEW) : -1;
    Menu *view = viewPos >= 0 ? m_sharedMenu->subMenu(viewPos) : nullptr;
    if (!view || !m_shellView)
        return 0;
    m_shellView->menuLoop(false);
    m_shellView->menuLoop(true);
    m_shellView->initMenuPopup(view, viewPos);
    // The first run of three or more plain items holds the view modes.
    auto plain = [view](int i) {
        const Menu::Item *item = view->itemAt(i);
        return item && !item->isSeparator() && !item->subMenu;
    };
    int start = 0;
    while (start < view->count()) {
        int end = start;
        while (plain(end))
            ++end;
        if (end - start >= 3) {
            for (int i = start; i < end; ++i) {
                if (!(view->itemAt(i)->flags & mf::CHECKED))
                    continue;
                const unsigned next = view->itemAt(i + 1 < end ? i + 1 : start)->id;
                if (m_manager.postFrameCommand)
                    m_manager.postFrameCommand(next);
                return next;
            }
            return 0;
        }
        start = end + 1;
    }
    return 0;
}

void CToolbarShellMenus::ShowAllMenuCommands()
{
    BarKit &kit = BarKit::instance();
    m_recentSaved = kit.options.recentlyUsedMenus ? 1 : 0;
    kit.options.recentlyUsedMenus = false;
}

void CToolbarShellMenus::HandBackMenuOption()
{
    if (m_recentSaved == -1)
        return;
    BarKit::instance().options.recentlyUsedMenus = m_recentSaved != 0;
    m_recentSaved = -1;
}

void CToolbarShellMenus::RestoreMenuCommands()
{
    if (BarKit::instance().isCustomizeMode())
        return;
    m_manager.barSet().setCustomizeBar(nullptr);
    HandBackMenuOption();
    if (m_recordsStale)
        ResetMenuRecords(false);
}

bool CToolbarShellMenus::OnShellViewCommand(unsigned id)
{
    if (m_shellFileMenu && id >= m_shellFirst && id <= m_shellLast)
        return InvokeShellFileCommand(id);
    if (id >= 0x8000 || !m_sharedMenu || !m_shellView)
        return false;
    m_shellView->execCommand(id);
    return true;
}
