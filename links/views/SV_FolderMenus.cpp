// The folder view's pop-ups in its browser's menu bar: by presentation (the
// link list or web mode) and node type, the focused File pop-up while the
// view has the focus, the headline Edit pop-up while headlines are
// selected, the View pop-up before the browser's view options.

#include "links/views/SV_Folder.h"

#include "links/core/LinkMenus.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/ui/HeadlineListCtrl.h"
#include "links/views/LinkContextMenu.h"
#include "platform/ui/menu/Menu.h"

namespace {

namespace pos {
constexpr int file = 0, fileFocus = 1, edit = 2, editSelected = 3;
} // namespace pos
constexpr pf::u32 kNewSubMenu = 2;
constexpr pf::u32 kGetNewHeadlines = 249;
constexpr pf::u32 kNewHeadline = 274;
constexpr pf::u32 kLastViewId = 0x7FFF;

bool feedSide(pf::u16 type)
{
    return links::isFeedType(type & 0xFF) || links::isContainerType(type & 0xFF);
}

pf::ui::Menu *browserPopup(pf::ui::Menu *shared, pf::u32 group)
{
    return shared->subMenu(shared->positionOf(group));
}

// Enabled, greyed and checked as the view's command states say.
void applyStates(pf::ui::Menu *menu, pf::shell::IViewCommands *view)
{
    for (int i = 0; menu && i < menu->count(); ++i) {
        pf::ui::Menu::Item *item = menu->itemAt(i);
        if (item->subMenu)
            applyStates(item->subMenu.get(), view);
        if (item->isSeparator() || item->id == 0 || item->id > kLastViewId)
            continue;
        item->flags &= ~(pf::ui::mf::GRAYED | pf::ui::mf::CHECKED);
        if (!view->isCommandEnabled(item->id))
            item->flags |= pf::ui::mf::GRAYED;
        if (view->isCommandChecked(item->id))
            item->flags |= pf::ui::mf::CHECKED;
    }
}

} // namespace

pf::HResult CSV_Folder::MergeViewMenus(pf::u32 state)
{
    if (m_sharedMenu) {
        if (!m_browser || pf::failed(m_browser->RemoveMenusSB(m_sharedMenu.get())))
            return pf::E_FAIL;
        m_sharedMenu.reset();
    }
    if (!m_browser)
        return pf::E_NOTIMPL;
    auto shared = std::make_unique<pf::ui::Menu>();
    int widths[6] = {};
    if (m_browser->InsertMenusSB(shared.get(), widths) != pf::S_OK)
        return pf::E_NOTIMPL;
    const pf::u16 type = m_folder->type() & 0xFF;
    const bool web = m_webMode && !m_list;
    std::unique_ptr<pf::ui::Menu> own = LinkFolderViewMenus(web, type);
    int selectedHeadlines = 0;
    int headlines = 0;
    if (m_headlines && web) {
        selectedHeadlines = int(GetSelectedHeadlines().size());
        const QMutexLocker lock(&m_folder->m_cs);
        const CRSS_Feed *store = m_folder->GetFeed(nullptr, false);
        headlines = store ? int(store->m_items.size()) : 0;
    }

    // File: the focused pop-up while the view has the focus (in web mode
    // only with headlines selected).
    const bool focused = state == 2 && (!web || !m_headlines || selectedHeadlines > 0);
    pf::ui::Menu *file = own->subMenu(focused ? pos::fileFocus : pos::file);
    if (file && web && m_headlines && headlines == 0) {
        for (int i = file->count() - 1; i >= 0; --i) {
            const pf::ui::Menu::Item *item = file->itemAt(i);
            if (item->id != kGetNewHeadlines && item->id != kNewHeadline)
                file->deleteAt(i);
        }
    }
    if (file && !web && focused) {
        for (int i = 0; i < file->count(); ++i)
            if (file->itemAt(i)->subMenu)
                file->setCommandId(i, kNewSubMenu);
    }
    if (pf::ui::Menu *target = browserPopup(shared.get(), pf::shell::menugroup::FILE))
        MergeMenus(target, file, -1, 0, kLastViewId, mergeSubMenuIds);

    // Edit: the headlines' in web mode while the feed has some; the list's
    // otherwise (in web mode an empty pop-up).
    pf::ui::Menu *edit = nullptr;
    if (web && feedSide(type))
        edit = headlines > 0 ? own->subMenu(selectedHeadlines > 0 ? pos::editSelected : pos::edit) : nullptr;
    else
        edit = own->subMenu(pos::edit);
    if (pf::ui::Menu *target = browserPopup(shared.get(), pf::shell::menugroup::EDIT))
        MergeMenus(target, edit, -1, 0, kLastViewId, 0);

    // View: before the browser's last separator.
    const int viewAt = web && feedSide(type) ? 4 : 3;
    if (pf::ui::Menu *target = browserPopup(shared.get(), pf::shell::menugroup::VIEW)) {
        const int separator = FindLastMenuSeparator(target);
        MergeMenus(target, own->subMenu(viewAt), separator, 0, kLastViewId, 0);
    }
    applyStates(shared.get(), this);
    m_sharedMenu = std::move(shared);
    if (m_browser->SetMenuSB(m_sharedMenu.get(), m_window) != pf::S_OK) {
        m_browser->RemoveMenusSB(m_sharedMenu.get());
        m_sharedMenu.reset();
        return pf::E_FAIL;
    }
    return pf::S_OK;
}
