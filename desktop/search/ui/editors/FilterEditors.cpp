/*
 * Supplies the property editors that the object manager window shows for a filter, a filter group
 * and the two lists holding them. RegisterFilterEditors installs a factory that picks the editor
 * by the object's dynamic type, and observers that count tree rows. Keys and context menus on a
 * single item meet in runCommand, while the list page's toolbar and menu meet in
 * ExecuteChildListCommand; both create through createFilterObject. An editor adds its pages to a
 * dialog shared with the editors before and after it, so ReleasePages must undo what CreatePages
 * and OnPageNotify did there. Filter editors also share one remembered tab, which outlives each of
 * them.
 */
#include "desktop/search/ui/editors/FilterEditors.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/search/ui/FilterPages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/Filters.h"
#include "strings/VrDesktop.h"

#include <QTreeWidget>

using namespace pf::ui;

namespace {

// For creations started from the tree: the new item is selected and its label opened for editing.
// The list page passes 0 instead and does its own selecting.
constexpr unsigned createFlags = CZRO_BaseObject::PasteSelect | CZRO_BaseObject::PasteEditLabel;

void beep()
{
    messageBeep(MB_OK);
}

// A disabled entry stays in the menu, greyed, so the layout doesn't depend on the state.
void addItem(Menu &menu, pf::u32 id, int text, bool enabled = true)
{
    menu.append(enabled ? mf::STRING : mf::GRAYED, id, pf::loadString(text));
}

// Returns the chosen command id, or 0 when no popup hook is set. Callers treat 0 as nothing
// chosen.
pf::u32 track(const ContentUiHooks &ui, QWidget *owner, const Menu &menu, QPoint at)
{
    // The main window hears that a menu is open while it is.
    const PopupMenuNotice notice;
    return ui.popupMenu ? ui.popupMenu(owner, menu, at.x(), at.y()) : 0;
}

// Null when the content has no template manager, in which case createFilterObject passes a null
// source on to CreateFilter.
CZRO_Filter *filterTemplate(const CZRO_BaseObject *list)
{
    CZRO_TemplateManager *templates = contentOf(list).templates;
    return templates ? templates->GetFilterTemplate() : nullptr;
}

CZRO_FilterGroup *groupTemplate(const CZRO_BaseObject *list)
{
    CZRO_TemplateManager *templates = contentOf(list).templates;
    return templates ? templates->GetFilterGroupTemplate() : nullptr;
}

// Row and tab last shown for a filter that isn't a template. ReleasePages writes it and
// CreatePages reads it, so going from one filter to the next stays on the same tab.
std::pair<int, int> s_rememberedTab { 0, 0 };
// Tree rows that now show a filter or a filter template, counted by the observer in
// RegisterFilterEditors.
int s_filterItems = 0;

} // namespace

// The list's type decides what is made. A source of the other kind fails its cast and counts as
// none, so the template is used instead. A null list fails both casts and gives null, which is why
// callers may pass a parent they haven't checked.
CZRO_BaseObject *createFilterObject(CZRO_BaseObject *list, ChildPosition position, CZRO_BaseObject *source,
    CZR_ObjectManager *view, unsigned flags)
{
    if (auto *filters = dynamic_cast<CZRO_FilterList *>(list)) {
        auto *from = dynamic_cast<CZRO_Filter *>(source);
        return filters->CreateFilter(position, from ? from : filterTemplate(list), view, flags);
    }
    if (auto *groups = dynamic_cast<CZRO_FilterGroupList *>(list)) {
        auto *from = dynamic_cast<CZRO_FilterGroup *>(source);
        return groups->CreateGroup(position, from ? from : groupTemplate(list), view, flags);
    }
    return nullptr;
}

// ---- a filter or a group

std::pair<int, int> CFilterEditor::rememberedTab()
{
    return s_rememberedTab;
}

void CFilterEditor::OnFilterItemsGone()
{
    s_rememberedTab = { 0, 0 };
}

// Groups and templates neither use nor overwrite the remembered tab.
bool CFilterEditor::remembersTab() const
{
    auto *filter = dynamic_cast<CZRO_Filter *>(object());
    return filter && !filter->isTemplate();
}

// Pages go in first and the tab is chosen last, because the remembered position can only be looked
// up once the pages from the base class, the Tabs page and the object's own pages are there.
void CFilterEditor::CreatePages(CCtrlTab2DDlg *dialog)
{
    m_pagesDialog = dialog;
    CObjectEditor::CreatePages(dialog);
    if (dynamic_cast<CZRO_Filter *>(object()) && dialog) {
        m_tabs = new CDP_Object_Tabs;
        // The looks to return to if the edit is undone; SaveEditState moves this point forward.
        m_savedTabs = tabLooksOf(object());
        fillTabsPageFrom(m_tabs, object());
        // The panel's filter bar draws its tabs in the skin's colours.
        m_tabs->SetNote(pf::loadString(IDS_FILTER_TABS_WARNING));
        // The row count is the index just past the last row, so with rows 0 and 1 present the Tabs
        // page gets row 2 to itself.
        const int row = dialog->rowCount();
        dialog->InsertRow(row, pf::loadString(IDS_TABS_PAGE), pf::loadString(IDS_TABS_PAGE_TIP));
        dialog->InsertPage(row, 0, pf::loadString(IDS_TABS_PAGE), pf::loadString(IDS_TABS_PAGE_TIP), m_tabs);
    }
    object()->CreatePropertyPages(dialog, nullptr);
    if (!remembersTab() || !dialog)
        return;
    // The -1 values stand for no active page. With {2, 1} remembered and {0, 0} active, tab {2, 1}
    // is selected if that page exists; if it doesn't, {0, 0} stays. The first tab is selected
    // explicitly only when nothing was active, since filters can differ in the pages they have.
    int row = -1, tab = -1;
    dialog->GetActivePageIndex(&row, &tab);
    const auto [wantRow, wantTab] = s_rememberedTab;
    if ((row != wantRow || tab != wantTab) && dialog->container()->GetTabPage(wantRow, wantTab))
        dialog->container()->SelectTab(wantRow, wantTab);
    else if (row < 0)
        dialog->container()->SelectTab(0, 0);
}

// The order matters: releasing the previous filter's pages stores its tab, which CreatePages then
// reads for this one.
void CFilterEditor::TakeOverPages(CObjectEditor *previous)
{
    previous->ReleasePages(dialog());
    CreatePages(dialog());
}

// The active position must be read while the pages are still in the dialog. The tab strip is shown
// again because OnPageNotify may have hidden it, and the next editor uses the same dialog.
void CFilterEditor::ReleasePages(CCtrlTab2DDlg *dialog)
{
    if (dialog && remembersTab()) {
        int row = -1, tab = -1;
        dialog->GetActivePageIndex(&row, &tab);
        if (row >= 0 && tab >= 0)
            s_rememberedTab = { row, tab };
        dialog->container()->ShowTabStrip(true);
    }
    object()->ReleasePropertyPages(dialog, false);
    // With this cleared, ApplyPage and RestoreEditState skip the Tabs page once its pages are
    // released.
    m_tabs = nullptr;
    m_pagesDialog = nullptr;
    CObjectEditor::ReleasePages(dialog);
}

// The Tabs page's values are written straight to the object. Other pages go to the base class
// first, and when that returns false the object is just marked modified. The result is true either
// way.
bool CFilterEditor::ApplyPage(CCtrlTab2DDlgPage *page)
{
    if (m_tabs && page == m_tabs) {
        applyTabLooksTo(object(), m_tabs->values());
        return true;
    }
    if (!CObjectEditor::ApplyPage(page))
        object()->SetModified();
    return true;
}

// The object saves its state only if the base class succeeded, but the tab looks are taken over
// before either is tried.
bool CFilterEditor::SaveEditState()
{
    m_savedTabs = tabLooksOf(object());
    return CObjectEditor::SaveEditState() && object()->SaveEditState(0);
}

// The saved looks go to both the object and the page. If the page kept the edited values, the next
// ApplyPage would write them back to the object.
void CFilterEditor::RestoreEditState()
{
    if (m_tabs) {
        applyTabLooksTo(object(), m_savedTabs);
        m_tabs->SetValues(m_savedTabs);
    }
    object()->RestoreEditState(window());
    CObjectEditor::RestoreEditState();
}

void CFilterEditor::OnPageNotify(CCtrlTab2DDlgPage *page, bool activated)
{
    // A page alone in its row (Description, the groups that use the filter)
    // has no tab to choose.
    CCtrlTab2DDlg *d = pagesDialog();
    // The page of groups using the filter is reached through the filter's own pages; for a group
    // it stays null and matches nothing. Activating one of these pages hides the tab strip, and
    // leaving it shows the strip again.
    auto *filter = dynamic_cast<CZRO_Filter *>(object());
    auto *pages = filter ? dynamic_cast<CFilterPages *>(filter->pages()) : nullptr;
    CCtrlTab2DDlgPage *references = pages ? pages->references() : nullptr;
    if (d && page
        && (page == generalPage() || (m_tabs && page == m_tabs) || (references && page == references)))
        d->container()->ShowTabStrip(!activated);
    CObjectEditor::OnPageNotify(page, activated);
}

bool CFilterEditor::isGroup() const
{
    return dynamic_cast<CZRO_FilterGroup *>(object()) != nullptr;
}

// An object that is neither a filter nor a group counts as a template, so the menu and keys offer
// it nothing but undo.
bool CFilterEditor::isTemplate() const
{
    if (auto *filter = dynamic_cast<CZRO_Filter *>(object()))
        return filter->isTemplate();
    auto *group = dynamic_cast<CZRO_FilterGroup *>(object());
    return !group || group->isTemplate();
}

// False for the All filter alone. canMove and runCommand also use this as their test for that
// filter.
bool CFilterEditor::canDelete() const
{
    auto *filter = dynamic_cast<CZRO_Filter *>(object());
    return !(filter && filter->isAllFilter());
}

// Only the sign of delta counts. In a filter list of four, the All filter at 0 can't move, the one
// at 1 can only go down, the one at 2 can go both ways and the one at 3 can only go up. In a group
// list index 0 is an ordinary place, so the group at 1 can still move up. An index of -1 allows no
// move.
bool CFilterEditor::canMove(int delta) const
{
    CZRO_BaseObject *list = object()->parentObject();
    if (!list)
        return false;
    const int index = list->IndexOfChild(object());
    const int last = int(list->children().size()) - 1;
    if (isGroup())
        return delta < 0 ? index > 0 : index >= 0 && index < last;
    // The All filter stays first.
    if (!canDelete())
        return false;
    return delta < 0 ? index > 1 : index >= 1 && index < last;
}

// False means the command was refused or failed, which OnObjectKey turns into a beep.
bool CFilterEditor::runCommand(unsigned command)
{
    using namespace filtercmd;
    CZRO_BaseObject *item = object();
    CZRO_BaseObject *list = item->parentObject();
    // Creating selects the new item, which replaces this editor: only the
    // window is used afterwards.
    CZR_ObjectManagerWindow *view = m_window;
    switch (command) {
    case UndoChanges:
        return undoChanges();
    case Rename:
        if (view)
            view->EditLabel(item);
        return true;
    case Delete:
        return canDelete() && list && list->DeleteChild(item);
    case MoveUp:
    case MoveDown: {
        const int delta = command == MoveUp ? -1 : 1;
        // canMove is false without a parent, so the list isn't null when MoveChild is reached.
        return canMove(delta) && list->MoveChild(item, delta) != 0;
    }
    case CreateCopy:
        return createFilterObject(list, INSERT_LAST, item, view, createFlags) != nullptr;
    case InsertFilter:
    case InsertGroup: {
        // Before the item; a filter inserted at the All filter goes after it.
        const int index = list ? list->IndexOfChild(item) : -1;
        // The position names the child the new one follows. For an item at index 3 that is the
        // child at 2, so the new one takes index 3 and the item moves to 4. A group at index 0 has
        // nothing before it and keeps INSERT_FIRST.
        ChildPosition position = INSERT_FIRST;
        if (!canDelete())
            position = item;
        else if (index > 0)
            position = list->children()[size_t(index - 1)];
        return createFilterObject(list, position, nullptr, view, createFlags) != nullptr;
    }
    case AddFilter:
    case AddGroup:
        return createFilterObject(list, INSERT_LAST, nullptr, view, createFlags) != nullptr;
    default:
        return false;
    }
}

// Alt combinations arrive as WM_SYSKEYDOWN and the rest as WM_KEYDOWN, so the message tells
// whether Alt is held. A key listed here is reported as handled even if its command is refused;
// other keys return false and are left to the caller.
bool CFilterEditor::OnObjectKey(unsigned message, unsigned key, bool ctrl, bool)
{
    using namespace filtercmd;
    const bool plain = message == WM_KEYDOWN;
    const bool alt = message == WM_SYSKEYDOWN;
    unsigned command = 0;
    if (plain && ctrl && key == 'Z')
        command = UndoChanges;
    else if (plain && !ctrl && key == vk::INSERT)
        command = isGroup() ? InsertGroup : InsertFilter;
    else if (plain && !ctrl && key == vk::DEL)
        command = Delete;
    else if ((plain && !ctrl && key == vk::F2) || (alt && key == 'R'))
        command = Rename;
    else if (alt && key == vk::UP)
        command = MoveUp;
    else if (alt && key == vk::DOWN)
        command = MoveDown;
    else if (alt && key == 'A')
        command = isGroup() ? AddGroup : AddFilter;
    else if (alt && key == 'C')
        command = CreateCopy;
    else
        return false;
    // Templates accept undo only. No member is used after runCommand, because creating an item may
    // have replaced this editor.
    if ((isTemplate() && command != UndoChanges) || !runCommand(command))
        beep();
    return true;
}

// A template's menu holds just the undo entry, which is enabled while the dialog has changes.
// Running the command comes last, as it may replace this editor.
void CFilterEditor::ShowContextMenu(QWidget *owner, QPoint global)
{
    using namespace filtercmd;
    Menu menu;
    if (!isTemplate()) {
        addItem(menu, Rename, IDS_MENU_RENAME);
        addItem(menu, Delete, IDS_MENU_DELETE, canDelete());
        menu.appendSeparator();
        addItem(menu, MoveUp, IDS_MENU_MOVE_UP, canMove(-1));
        addItem(menu, MoveDown, IDS_MENU_MOVE_DOWN, canMove(1));
        menu.appendSeparator();
        addItem(menu, CreateCopy, IDS_MENU_CREATE_COPY);
        menu.appendSeparator();
        addItem(menu, isGroup() ? InsertGroup : InsertFilter,
            isGroup() ? IDS_MENU_INSERT_FILTER_GROUP : IDS_MENU_INSERT_FILTER);
        addItem(menu, isGroup() ? AddGroup : AddFilter,
            isGroup() ? IDS_MENU_ADD_FILTER_GROUP : IDS_MENU_ADD_FILTER);
        menu.appendSeparator();
    }
    CCtrlTab2DDlg *d = pagesDialog();
    addItem(menu, UndoChanges, IDS_MENU_UNDO_CHANGES, d && d->IsModified());
    if (const pf::u32 chosen = track(content().ui, owner, menu, global))
        runCommand(chosen);
}

// ---- the two lists

CFilterListEditor::CFilterListEditor(CZR_ObjectManagerWindow *window, CZRO_BaseObject *list)
    : CObjectEditor(window, list)
    , m_filters(dynamic_cast<CZRO_FilterList *>(list))
    , m_groups(dynamic_cast<CZRO_FilterGroupList *>(list))
{
}

// The New button is greyed once count() reaches this number.
int CFilterListEditor::limit() const
{
    return isGroups() ? CZRO_FilterGroupList::maxGroups : CZRO_FilterList::maxFilters;
}

int CFilterListEditor::count() const
{
    return int(object()->children().size());
}

// New children go to the end of the list. Without a source the matching template is copied;
// without a view the caller has to show the new child itself.
CZRO_BaseObject *CFilterListEditor::create(CZRO_BaseObject *source, CZR_ObjectManager *view, unsigned flags)
{
    return createFilterObject(object(), INSERT_LAST, source, view, flags);
}

// Brings back the removed child the list still holds. The page is refilled only if one came back.
bool CFilterListEditor::restore()
{
    const bool restored = object()->UndoRemoveChild(m_window);
    if (restored)
        RefreshListPage();
    return restored;
}

// The object's children are sorted first, then the tree and the list page follow that order.
void CFilterListEditor::sort()
{
    // The All filter compares before every other, so it stays first.
    object()->SortChildren();
    if (m_window)
        m_window->SortChildren(object());
    RefreshListPage();
    object()->SetModified();
}

// Unlike the filter editor, this one doesn't call the base class, so the children page at row 0,
// tab 0 is the only page it adds.
void CFilterListEditor::CreatePages(CCtrlTab2DDlg *dialog)
{
    m_pagesDialog = dialog;
    const int title = isGroups() ? IDS_FILTER_GROUPS_TITLE : IDS_FILTERS_TITLE;
    const int row = isGroups() ? IDS_FILTER_GROUPS_ROW : IDS_FILTERS_ROW;
    const int tip = isGroups() ? IDS_FILTER_GROUPS_ROW_TIP : IDS_FILTERS_ROW_TIP;
    m_page = new CDP_Object_Children(
        object(), this, pf::loadString(title), CDP_Object_Children::cabinetsToolbar);
    dialog->InsertRow(0, pf::loadString(row), pf::loadString(tip));
    dialog->InsertPage(0, 0, pf::loadString(row), pf::loadString(tip), m_page);
    m_page->FillList();
    dialog->container()->SelectTab(0, 0);
}

void CFilterListEditor::TakeOverPages(CObjectEditor *previous)
{
    // The other list's page shows other rows under another heading.
    previous->ReleasePages(dialog());
    CreatePages(dialog());
}

// Both strips are shown again because OnPageNotify hides them while the children page is active,
// and the next editor needs them.
void CFilterListEditor::ReleasePages(CCtrlTab2DDlg *dialog)
{
    if (dialog) {
        dialog->container()->ShowRowStrip(true);
        dialog->container()->ShowTabStrip(true);
    }
    // From here RefreshListPage does nothing and AllowDefaultReturn is true.
    m_page = nullptr;
    m_pagesDialog = nullptr;
    CObjectEditor::ReleasePages(dialog);
}

// False only while the page's list has the keyboard focus.
bool CFilterListEditor::AllowDefaultReturn()
{
    return !(m_page && m_page->list() && m_page->list()->hasFocus());
}

void CFilterListEditor::OnPageNotify(CCtrlTab2DDlgPage *page, bool activated)
{
    // The Children page is alone: neither strip has a choice to offer.
    CCtrlTab2DDlg *d = pagesDialog();
    if (d && page && page == m_page) {
        d->container()->ShowRowStrip(!activated);
        d->container()->ShowTabStrip(!activated);
    }
}

// Skipped during a deletion: ExecuteChildListCommand refills the page afterwards with the
// neighbour selected, and a refill in between would work on a list that is still changing.
void CFilterListEditor::RefreshListPage()
{
    if (m_page && !m_deleting)
        m_page->FillList();
}

// Alt+Insert creates a child and Alt+U restores the removed one. Both count as handled even when
// they fail, with a beep.
bool CFilterListEditor::OnObjectKey(unsigned message, unsigned key, bool, bool)
{
    if (message != WM_SYSKEYDOWN || (key != vk::INSERT && key != 'U'))
        return false;
    const bool done = key == vk::INSERT ? create(nullptr, m_window, createFlags) != nullptr : restore();
    if (!done)
        beep();
    return true;
}

void CFilterListEditor::ShowContextMenu(QWidget *owner, QPoint global)
{
    using namespace filtercmd;
    const unsigned newId = isGroups() ? NewGroup : NewFilter;
    const unsigned sortId = isGroups() ? SortGroups : SortFilters;
    const unsigned restoreId = isGroups() ? RestoreGroup : RestoreFilter;
    // Restore is greyed unless the list still holds a removed child.
    const bool held
        = isGroups() ? m_groups->holdsRemovedChild() : m_filters && m_filters->holdsRemovedChild();
    Menu menu;
    addItem(menu, newId, isGroups() ? IDS_MENU_NEW_FILTER_GROUP : IDS_MENU_NEW_FILTER);
    addItem(menu, sortId, isGroups() ? IDS_MENU_SORT_FILTER_GROUPS : IDS_MENU_SORT_FILTERS);
    menu.appendSeparator();
    addItem(menu, restoreId, isGroups() ? IDS_MENU_RESTORE_FILTER_GROUP : IDS_MENU_RESTORE_FILTER, held);
    const pf::u32 chosen = track(content().ui, owner, menu, global);
    if (chosen == newId)
        create(nullptr, m_window, createFlags);
    else if (chosen == sortId)
        sort();
    else if (chosen == restoreId)
        restore();
}

// ---- the Children page

void CFilterListEditor::UpdateChildListButtons(
    CZRO_BaseObject *child, bool one, QToolBar *toolbar, bool focus)
{
    const auto &items = object()->children();
    const int index = child ? object()->IndexOfChild(child) : -1;
    // Commands on a child need the focus, a single selected row and a child that belongs to this
    // list. New depends on none of these.
    const bool picked = focus && one && index >= 0;
    const auto *filter = dynamic_cast<const CZRO_Filter *>(child);
    const bool all = filter && filter->isAllFilter();
    enableCommand(toolbar, CDP_Object_Children::New, count() < limit());
    enableCommand(toolbar, CDP_Object_Children::Delete, picked && !all);
    // In a filter list index 1 is the highest place below the All filter, so moving up starts at
    // index 2; in a group list it starts at 1. The All filter at index 0 fails this without a test
    // of its own, and it may still be copied.
    enableCommand(toolbar, CDP_Object_Children::MoveUp, picked && index > (isGroups() ? 0 : 1));
    enableCommand(toolbar, CDP_Object_Children::MoveDown, picked && !all && index + 1 < int(items.size()));
    enableCommand(toolbar, CDP_Object_Children::CreateCopy, picked);
}

// True only when something was changed; a refused or unknown command returns false.
bool CFilterListEditor::ExecuteChildListCommand(unsigned command, CZRO_BaseObject *child)
{
    const auto *filter = dynamic_cast<const CZRO_Filter *>(child);
    const bool all = filter && filter->isAllFilter();
    switch (command) {
    case CDP_Object_Children::New: {
        // Selected in the tree, which gives the window another editor.
        CZRO_BaseObject *made = create(nullptr, nullptr, 0);
        if (made && m_window)
            m_window->PostSelectObject(made, false);
        return made != nullptr;
    }
    case CDP_Object_Children::Delete: {
        if (all) {
            messageBeep(MB_ICONHAND);
            return false;
        }
        // Exactly one row must be selected, so a multiple selection deletes nothing.
        if (!child || !m_page || m_page->list()->selectedItems().size() != 1)
            return false;
        // Found before the deletion, while the child still has a place in the list to look beside.
        CZRO_BaseObject *neighbour = m_page->neighbourOf(child);
        m_deleting = true;
        const bool deleted = object()->DeleteChild(child);
        m_deleting = false;
        if (deleted)
            m_page->FillAndSelect(neighbour);
        return deleted;
    }
    case CDP_Object_Children::MoveUp:
    case CDP_Object_Children::MoveDown: {
        const int delta = command == CDP_Object_Children::MoveUp ? -1 : 1;
        const int index = child ? object()->IndexOfChild(child) : -1;
        // In the filter list the All filter stays first.
        const bool refused = !isGroups() && (all || (delta < 0 && index <= 1));
        if (index < 0 || refused || object()->MoveChild(child, delta) == 0)
            return false;
        if (m_page)
            m_page->FillAndSelect(child);
        return true;
    }
    case CDP_Object_Children::CreateCopy: {
        // Made without a view and then selected in the page's own list, so this editor stays,
        // whereas New selects its child in the tree.
        CZRO_BaseObject *copy = child ? create(child, nullptr, 0) : nullptr;
        if (copy && m_page)
            m_page->FillAndSelect(copy);
        return copy != nullptr;
    }
    default:
        return false;
    }
}

bool CFilterListEditor::OnChildListKey(CZRO_BaseObject *child, bool ctrl, bool shift, bool alt, unsigned key)
{
    return runCopyListKey(*this, m_window, child, ctrl, shift, alt, key);
}

// The chosen id goes to ExecuteChildListCommand unchanged, so the ids that fillCopyListMenu adds
// must be ones its switch knows.
void CFilterListEditor::ShowChildListMenu(CZRO_BaseObject *child, QPoint at)
{
    if (!child)
        return;
    Menu menu;
    fillCopyListMenu(menu);
    if (const pf::u32 chosen = track(content().ui, m_window ? m_window->dialog() : nullptr, menu, at))
        ExecuteChildListCommand(chosen, child);
}

void RegisterFilterEditors()
{
    // The initializer of a static local runs once, so calling this again adds no second set of
    // observers or factories.
    static const bool registered = [] {
        addTreeItemObserver([](int typeCode, bool added) {
            if (typeCode != int(ObjectType::Filter) && typeCode != int(ObjectType::FilterTemplate))
                return;
            // Only a drop from 1 to 0 resets the remembered tab: with two rows, the first removal
            // leaves 1 and the second resets it. A removal that arrives at 0 is ignored, which
            // keeps the count from going negative.
            if (added)
                ++s_filterItems;
            else if (s_filterItems > 0 && --s_filterItems == 0)
                CFilterEditor::OnFilterItemsGone();
        });
        // The Search Manager's dialog forgets its tab with the last of its rows.
        addTreeItemObserver([](int typeCode, bool added) {
            // Static inside the lambda, so the count lasts from one notification to the next and
            // is separate from the filters' count.
            static int searchManagerItems = 0;
            if (typeCode != int(ObjectType::SearchManager))
                return;
            if (added)
                ++searchManagerItems;
            else if (searchManagerItems > 0 && --searchManagerItems == 0)
                CZRO_SearchManager::OnTreeItemsGone();
        });
        // Returns null for objects outside this family. The results are wrapped as pointers to the
        // base class because a lambda without a stated return type needs the same type from each
        // return.
        addObjectEditorFactory([](CZR_ObjectManagerWindow *window, CZRO_BaseObject *object) {
            if (dynamic_cast<CZRO_FilterManager *>(object))
                return std::unique_ptr<CObjectEditor>(std::make_unique<CChildListEditor>(window, object));
            if (dynamic_cast<CZRO_FilterList *>(object) || dynamic_cast<CZRO_FilterGroupList *>(object))
                return std::unique_ptr<CObjectEditor>(std::make_unique<CFilterListEditor>(window, object));
            return dynamic_cast<CZRO_Filter *>(object) || dynamic_cast<CZRO_FilterGroup *>(object)
                ? std::unique_ptr<CObjectEditor>(std::make_unique<CFilterEditor>(window, object))
                : nullptr;
        });
        return true;
    }();
    Q_UNUSED(registered);
}
