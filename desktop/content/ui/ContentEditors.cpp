/*
 * Gives each kind of object in the tree an editor that builds its dialog pages, applies or
 * restores their values, and answers its keys, context menu and child list. contentEditorFor picks
 * the editor by the object's type. ContentEditor holds the shared pages and the common commands,
 * and its subclasses supply the steps that differ, such as inserting or deleting. Page pointers
 * are null until CreatePages or TakeOverPages sets them and again after ReleasePages, so their
 * users test them. SaveEditState takes a new baseline, to which RestoreEditState returns.
 */
#include "desktop/content/ui/ContentEditors.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/content/ZR_LinkToolList.h"
#include "desktop/content/ui/DP_Cabinet_Global.h"
#include "desktop/content/ui/DP_Location.h"
#include "desktop/content/ui/DP_Object_Children.h"
#include "desktop/content/ui/DP_Object_Tabs.h"
#include "desktop/content/ui/DP_Section_Recording.h"
#include "desktop/content/ui/Dlg_MoveCopy.h"
#include "desktop/content/ui/PPLinkTools.h"
#include "desktop/content/ui/PPSectionLink.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/objects/ObjectTypes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/Options.h"
#include "strings/VrDesktop.h"

#include <QTreeWidget>

#include <set>
#include <utility>

using namespace pf::ui;

namespace {

// Objects made from the tree are selected and their label opened for typing. The Children page
// passes PasteSelect alone, or 0 for a copy made through the move and copy dialog.
constexpr unsigned selectAndRename = CZRO_BaseObject::PasteSelect | CZRO_BaseObject::PasteEditLabel;

// Menu commands of the tree's context menus.
enum Command : pf::u32 {
    // Numbering starts at 1 because track answers 0 when nothing was chosen.
    CmdRename = 1,
    CmdDelete,
    CmdMoveUp,
    CmdMoveDown,
    CmdCopy,
    CmdMoveCopy,
    CmdNewChild,
    CmdInsertSibling,
    CmdAddSibling,
    CmdRestore,
    CmdUndo,
    CmdSort,
};

void beep()
{
    messageBeep(MB_OK);
}

void addItem(pf::ui::Menu &menu, pf::u32 id, int text, bool enabled)
{
    menu.append(enabled ? mf::STRING : mf::GRAYED, id, pf::StringTable::text(text));
}

pf::u32 track(const ContentUiHooks &ui, QWidget *owner, const pf::ui::Menu &menu, QPoint at)
{
    // The notice lives until the function returns, so it spans the whole run of the popup.
    const pf::ui::PopupMenuNotice notice;
    return ui.popupMenu ? ui.popupMenu(owner, menu, at.x(), at.y()) : 0;
}

// The child the new one follows when it goes right before `object`.
ChildPosition beforeOf(CZRO_BaseObject *object)
{
    CZRO_BaseObject *parent = object->parentObject();
    // For an object at index 2 the answer is the child at index 1, and the new child lands between
    // the two. Index 0, an object that is not found, and one without a parent all give
    // INSERT_FIRST.
    const int index = parent ? parent->IndexOfChild(object) : 0;
    return index <= 0 ? ChildPosition(INSERT_FIRST) : ChildPosition(parent->GetChildAt(index - 1));
}

// Where a child goes that follows `after` (null: first).
ChildPosition positionAfter(CZRO_BaseObject *after)
{
    return after ? ChildPosition(after) : ChildPosition(INSERT_FIRST);
}

bool moved(CZRO_BaseObject *object, int delta)
{
    // MoveChild answers 0 when nothing moved, for instance at the end of the list. The key
    // handlers turn that false into a beep.
    CZRO_BaseObject *parent = object->parentObject();
    return parent && parent->MoveChild(object, delta) != 0;
}

// The editor of the three content kinds under the Duzeved Oruzoza. A
// container (cabinet, drawer) also answers its Children page.
class ContentEditor : public CObjectEditor, public IChildListOwner
{
public:
    using CObjectEditor::CObjectEditor;

    // ---- the Children page of a container
    void UpdateChildListButtons(CZRO_BaseObject *child, bool one, QToolBar *toolbar, bool focus) override
    {
        const auto &kids = m_object->children();
        // Commands on a child need the focus, the one flag and a child at the same time; New
        // depends on the number of children alone.
        const bool picked = focus && one && child;
        // With 29 children New is still on; with 30 it is off. Delete needs a second child, so the
        // last one cannot be removed from here.
        enableCommand(toolbar, CDP_Object_Children::New, kids.size() < 30);
        enableCommand(
            toolbar, CDP_Object_Children::Delete, picked && kids.size() > 1 && deletableChild(child));
        enableCommand(toolbar, CDP_Object_Children::MoveUp, picked && kids.front() != child);
        enableCommand(toolbar, CDP_Object_Children::MoveDown, picked && kids.back() != child);
        enableCommand(toolbar, CDP_Object_Children::MoveCopy, picked && !containerIsTemplate());
    }
    bool ExecuteChildListCommand(unsigned command, CZRO_BaseObject *child) override
    {
        switch (command) {
        case CDP_Object_Children::New:
            return insertChild(INSERT_LAST, CZRO_BaseObject::PasteSelect);
        case CDP_Object_Children::Delete:
            // The conditions are tested again here because the Del key and the list's menu reach
            // this command without going through the button's enabled state.
            if (!child || m_object->children().size() < 2 || !deletableChild(child)) {
                messageBeep(MB_ICONHAND);
                return false;
            }
            return m_object->DeleteChild(child);
        case CDP_Object_Children::MoveUp:
        case CDP_Object_Children::MoveDown:
            return child && m_object->MoveChild(child, command == CDP_Object_Children::MoveUp ? -1 : 1) != 0;
        case CDP_Object_Children::MoveCopy:
            // The flags are 0: a copy made from the list is neither selected in the tree nor
            // opened for renaming, since the user stays on this page.
            return child && runMoveCopy(m_window, child, 0);
        default:
            return false;
        }
    }
    bool OnChildListKey(CZRO_BaseObject *child, bool ctrl, bool shift, bool alt, unsigned key) override
    {
        // Return opens the child in the tree. AllowDefaultReturn keeps the same key from pressing
        // OK while the list has the focus.
        if (key == vk::RETURN && !ctrl && !shift && !alt) {
            m_window->SelectObject(child, true);
            return true;
        }
        // The "|| true" here and below reports the key as handled even when the command did
        // nothing. Alt+Up on the first child is therefore used up and not passed on.
        if (alt && !ctrl && !shift && (key == vk::UP || key == vk::DOWN))
            return ExecuteChildListCommand(
                       key == vk::UP ? CDP_Object_Children::MoveUp : CDP_Object_Children::MoveDown, child)
                || true;
        if (key == vk::DEL && !ctrl && !shift && !alt)
            return ExecuteChildListCommand(CDP_Object_Children::Delete, child) || true;
        if (alt && !ctrl && !shift && key == 'M')
            return ExecuteChildListCommand(CDP_Object_Children::MoveCopy, child) || true;
        if (ctrl && alt && key == vk::INSERT)
            return insertChild(INSERT_FIRST, CZRO_BaseObject::PasteSelect) || true;
        return false;
    }
    void ShowChildListMenu(CZRO_BaseObject *child, QPoint at) override
    {
        pf::ui::Menu menu;
        const auto &kids = m_object->children();
        // New and Delete are offered without a test; ExecuteChildListCommand beeps when the child
        // may not be deleted.
        addItem(menu, CDP_Object_Children::New, IDS_LIST_NEW, true);
        addItem(menu, CDP_Object_Children::Delete, IDS_LIST_DELETE, true);
        addItem(menu, CDP_Object_Children::MoveUp, IDS_LIST_MOVE_UP, kids.front() != child);
        addItem(menu, CDP_Object_Children::MoveDown, IDS_LIST_MOVE_DOWN, kids.back() != child);
        addItem(menu, CDP_Object_Children::MoveCopy, IDS_LIST_MOVE_COPY, !containerIsTemplate());
        // The items carry the toolbar's command ids, so a choice goes straight to the handler the
        // buttons use. An answer of 0 means that the menu was left without a choice.
        if (const pf::u32 chosen = track(content().ui, dialog(), menu, at))
            ExecuteChildListCommand(chosen, child);
    }

    // ---- the pages a content object shares with others of its kind
    void TakeOverPages(CObjectEditor *previous) override
    {
        CObjectEditor::TakeOverPages(previous);
        // The cast is unchecked: the caller must pass an editor derived from ContentEditor.
        // CabinetEditor goes further and casts to its own type, so pages are handed over between
        // objects of one kind.
        auto *other = static_cast<ContentEditor *>(previous);
        // Moving the pointers leaves the previous editor with nulls, so it can no longer reach
        // pages that now show another object. Each page is then pointed at this editor's object
        // below.
        takePage(m_children, other->m_children);
        takePage(m_tabs, other->m_tabs);
        takePage(m_location, other->m_location);
        takePage(m_newPosition, other->m_newPosition);
        if (m_children)
            m_children->SetOwner(m_object, this);
        // Filling the page also takes the new object's looks as the baseline; otherwise a Cancel
        // would put the previous object's tab looks on this one.
        if (m_tabs)
            fillTabsPage();
        if (m_location)
            m_location->SetObject(m_object);
        if (m_newPosition)
            m_newPosition->SetObject(m_object);
    }
    void ReleasePages(CCtrlTab2DDlg *dialog) override
    {
        // The strip may be hidden by a one-page row. It is shown again here, as the container goes
        // on to serve other objects.
        dialog->container()->ShowTabStrip(true);
        m_children = nullptr;
        m_tabs = nullptr;
        m_location = nullptr;
        m_newPosition = nullptr;
        CObjectEditor::ReleasePages(dialog);
    }
    bool ApplyPage(CCtrlTab2DDlgPage *page) override
    {
        if (m_tabs && page == m_tabs) {
            applyTabLooks(m_tabs->values());
            return true;
        }
        if (m_newPosition && page == m_newPosition)
            return true; // the object goes there on Apply
        return CObjectEditor::ApplyPage(page);
    }
    bool SaveEditState() override
    {
        // The move comes first because it can fail. Returning here leaves the saved looks as they
        // were, so a later RestoreEditState still goes back to the older state.
        if (m_newPosition && m_newPosition->moves() && !moveToNewPosition())
            return false;
        // What has just been applied becomes the state that the next RestoreEditState returns to.
        m_savedTabs = tabLooksOf(m_object);
        return CObjectEditor::SaveEditState();
    }
    void RestoreEditState() override
    {
        if (m_tabs) {
            // The object gets its old looks back before the page shows them, so both agree
            // afterwards.
            applyTabLooks(m_savedTabs);
            m_tabs->SetValues(m_savedTabs);
        }
        if (m_newPosition)
            m_newPosition->OnCancelChanges();
        CObjectEditor::RestoreEditState();
    }
    bool CanLeavePages() override
    {
        CCtrlTab2DDlg *d = dialog();
        // The New Position page can hold the user back only while it is the active page; an
        // incomplete choice on a hidden page does not block leaving.
        if (m_newPosition && d && d->GetActivePage() == m_newPosition && !m_newPosition->CanDeactivate())
            return false;
        return CObjectEditor::CanLeavePages();
    }
    void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated) override
    {
        // The one-page rows hide the strip of second-level tabs.
        if (CCtrlTab2DDlg *d = dialog(); d && page)
            d->container()->ShowTabStrip(!activated);
        if (activated && page && page == m_tabs)
            fillTabsPage();
        // The Link page may have renamed the object meanwhile.
        if (activated && page && page == m_general)
            m_general->SetValues(currentValues());
    }

    CDP_Object_Tabs *tabsPage() const { return m_tabs; }
    // Return in the Children list opens the child, it does not press OK.
    bool AllowDefaultReturn() override
    {
        // Asks for the list widget's own focus, so Return still presses OK when the focus is
        // elsewhere on the same page.
        return !(m_children && m_children->list() && m_children->list()->hasFocus())
            && CObjectEditor::AllowDefaultReturn();
    }

protected:
    // The defaults suit a kind without children of its own: SectionEditor leaves insertChild as it
    // is and so refuses an insertion.
    virtual bool insertChild(ChildPosition, unsigned) { return false; }
    virtual bool deletableChild(CZRO_BaseObject *) const { return true; }
    virtual bool containerIsTemplate() const { return false; }
    // The panels hear that the object's looks changed.
    virtual void notifyLooks() { }
    // Moves the object to the New Position page's choice.
    virtual bool moveToNewPosition() { return false; }
    template <class Page> static void takePage(Page *&mine, Page *&theirs)
    {
        // After the call the other editor's pointer is null and this one holds the page, or null
        // if there was none.
        mine = std::exchange(theirs, nullptr);
    }

    // The Children page as the container's row.
    void addChildrenPage(CCtrlTab2DDlg *dialog, int title, int row, int caption, int tip)
    {
        m_children = new CDP_Object_Children(m_object, this, pf::StringTable::text(title));
        addRowPage(dialog, row, caption, tip, m_children);
    }
    // The Tabs row.
    void addTabsPage(CCtrlTab2DDlg *dialog, int row)
    {
        m_tabs = new CDP_Object_Tabs;
        fillTabsPage();
        addRowPage(dialog, row, IDS_TABS_PAGE, IDS_TABS_PAGE_TIP, m_tabs);
    }
    // The Location row: the New Position page while the object is being
    // created, else the Location page.
    void addLocationPage(CCtrlTab2DDlg *dialog, int row, int tip)
    {
        CCtrlTab2DDlgPage *page = nullptr;
        // The question is asked once, when the pages are built. One of m_newPosition and
        // m_location is set and the other stays null, and the other methods tell the two cases
        // apart by that. SaveEditState moves the object only through m_newPosition.
        if (isBeingCreated(m_object))
            page = m_newPosition = new CDP_NewPosition(m_object);
        else
            page = m_location = new CDP_Location(m_object, m_window);
        addRowPage(dialog, row, IDS_LOCATION_PAGE, tip, page);
    }
    void addRowPage(CCtrlTab2DDlg *dialog, int row, int caption, int tip, CCtrlTab2DDlgPage *page)
    {
        // The row has to exist before a page can go into it. The row and its single tab share one
        // caption and tip, and so OnPageNotify can hide the tab strip without losing information.
        dialog->InsertRow(row, pf::StringTable::text(caption), pf::StringTable::text(tip));
        dialog->InsertPage(row, 0, pf::StringTable::text(caption), pf::StringTable::text(tip), page);
    }
    void fillTabsPage()
    {
        // The baseline is read from the object before the page is filled, so the page and
        // m_savedTabs start out equal.
        m_savedTabs = tabLooksOf(m_object);
        fillTabsPageFrom(m_tabs, m_object);
    }
    void applyTabLooks(const TabLooks &looks)
    {
        // The panels are told only when applyTabLooksTo reports a change; applying the same looks
        // twice sends one notice.
        if (applyTabLooksTo(m_object, looks))
            notifyLooks();
    }

    // Nothing in this class deletes the pages; the pointers are only set, handed over or cleared.
    CDP_Object_Children *m_children = nullptr;
    CDP_Object_Tabs *m_tabs = nullptr;
    CDP_Location *m_location = nullptr;
    CDP_NewPosition *m_newPosition = nullptr;
    TabLooks m_savedTabs;

    QWidget *owner() const { return dialog(); }
    CZR_ObjectManagerWindow *om() const { return m_window; }

    // What each kind does for the tree's shared commands.
    virtual bool deleteSelf() { return false; }
    // These answers tell whether something was done. The key handlers beep on false, while
    // runCommand ignores the result.
    virtual bool copySelf() { return false; }
    virtual bool insertSibling(ChildPosition) { return false; }
    virtual bool newChild() { return false; }
    virtual bool restoreChild() { return false; }

    // A context-menu choice of the tree.
    void runCommand(pf::u32 chosen)
    {
        // The 0 of a menu closed without a choice ends in the default case, so callers can pass
        // track's answer on untested.
        switch (chosen) {
        case CmdRename:
            om()->EditLabel(m_object);
            break;
        case CmdDelete:
            deleteSelf();
            break;
        case CmdMoveUp:
        case CmdMoveDown:
            moved(m_object, chosen == CmdMoveUp ? -1 : 1);
            break;
        case CmdCopy:
            copySelf();
            break;
        case CmdMoveCopy:
            runMoveCopy(om(), m_object, selectAndRename);
            break;
        case CmdNewChild:
            newChild();
            break;
        case CmdInsertSibling:
            // The position is worked out from the object's place at the moment of the command, so
            // the new sibling lands right before it.
            insertSibling(beforeOf(m_object));
            break;
        case CmdAddSibling:
            insertSibling(INSERT_LAST);
            break;
        case CmdRestore:
            restoreChild();
            break;
        case CmdUndo:
            undoChanges();
            break;
        default:
            break;
        }
    }
    // One of the keys every kind shares; handled tells whether it was one.
    bool commonKey(unsigned message, unsigned key, bool ctrl, bool *handled)
    {
        *handled = true;
        // handled is already true here. An undo that finds nothing to undo returns false but still
        // counts as a shared key, and the caller beeps instead of trying its own keys.
        if (message == WM_KEYDOWN && ctrl && key == 'Z')
            return undoChanges();
        // Windows sends keys pressed with Alt as WM_SYSKEYDOWN, so 'R' means Alt+R here, while a
        // plain R arrives as WM_KEYDOWN and is left alone.
        if ((message == WM_KEYDOWN && !ctrl && key == vk::F2) || (message == WM_SYSKEYDOWN && key == 'R')) {
            om()->EditLabel(m_object);
            return true;
        }
        *handled = false;
        return false;
    }
};

// The editor of the node that holds all cabinets. Its single page is the list of cabinets, with a
// toolbar that offers Create Copy in place of the move and copy dialog. Many of its changes are
// followed by a notice to the views and, for moves and sorting, by a rebuild of the toolbars.
class CabinetManagerEditor : public ContentEditor
{
public:
    using ContentEditor::ContentEditor;
    // contentEditorFor has tested the object's type before it creates this editor, so the cast
    // relies on that choice.
    CZRO_CabinetManager *manager() const { return static_cast<CZRO_CabinetManager *>(m_object); }

    // ---- the Cabinets page
    void CreatePages(CCtrlTab2DDlg *dialog) override
    {
        m_children = new CDP_Object_Children(
            m_object, this, pf::StringTable::text(IDS_CABINETS_TITLE), CDP_Object_Children::cabinetsToolbar);
        addRowPage(dialog, 0, IDS_CABINETS_PAGE, IDS_CABINETS_PAGE_TIP, m_children);
    }
    void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated) override
    {
        CCtrlTab2DDlg *d = dialog();
        if (d && page && page == m_children) {
            // The list stands alone in the dialog: both strips are hidden while it is active and
            // return when it is left. The base version is not called, since this editor has no
            // Tabs or General page to refill.
            d->container()->ShowRowStrip(!activated);
            d->container()->ShowTabStrip(!activated);
        }
    }
    void ReleasePages(CCtrlTab2DDlg *dialog) override
    {
        // The base restores only the tab strip, so the row strip is restored here for the next
        // object's pages.
        dialog->container()->ShowRowStrip(true);
        ContentEditor::ReleasePages(dialog);
    }
    void RestoreEditState() override
    {
        // A removed cabinet is brought back before the base restores the rest.
        manager()->UndoRemoveChild(om());
        ContentEditor::RestoreEditState();
    }
    void UpdateChildListButtons(CZRO_BaseObject *child, bool one, QToolBar *toolbar, bool focus) override
    {
        const auto &kids = m_object->children();
        const bool picked = focus && one && child;
        // The manager has a limit of its own, cabinetLimit, instead of the 30 that ContentEditor
        // uses for other containers.
        enableCommand(
            toolbar, CDP_Object_Children::New, int(kids.size()) < CZRO_CabinetManager::cabinetLimit);
        enableCommand(toolbar, CDP_Object_Children::Delete, picked && kids.size() > 1);
        enableCommand(toolbar, CDP_Object_Children::MoveUp, picked && kids.front() != child);
        enableCommand(toolbar, CDP_Object_Children::MoveDown, picked && kids.back() != child);
        enableCommand(toolbar, CDP_Object_Children::CreateCopy, picked);
    }
    bool ExecuteChildListCommand(unsigned command, CZRO_BaseObject *child) override
    {
        // The cast gives null for a null child, and each command that needs a cabinet tests for
        // it.
        auto *cabinet = dynamic_cast<CZRO_Cabinet *>(child);
        switch (command) {
        case CDP_Object_Children::New:
            return announce(insertFromTemplate(INSERT_LAST, CZRO_BaseObject::PasteSelect));
        case CDP_Object_Children::Delete:
            // One cabinet has to remain, so with a single one the command beeps and changes
            // nothing.
            if (m_object->children().size() < 2) {
                messageBeep(MB_ICONHAND);
                return false;
            }
            return cabinet && manager()->DeleteCabinet(cabinet, false, owner());
        case CDP_Object_Children::MoveUp:
        case CDP_Object_Children::MoveDown: {
            const int delta = command == CDP_Object_Children::MoveUp ? -1 : 1;
            if (!child || m_object->MoveChild(child, delta) == 0)
                return false;
            // Reached only after a move that took place. The views get the direction as -1 or 1,
            // and the toolbars are rebuilt if the application has set that hook.
            manager()->NotifyViews(cabinet, 4, child, 0, delta);
            if (content().rebuildToolbars)
                content().rebuildToolbars();
            return true;
        }
        case CDP_Object_Children::CreateCopy: {
            CZRO_Cabinet *copy
                = cabinet ? manager()->InsertCabinet(INSERT_LAST, cabinet, nullptr, 0, owner()) : nullptr;
            // A null copy ends here without a notice. Otherwise the views hear of it first, and
            // then the list is refilled, because the copy needs a row before it can be selected.
            if (!announce(copy))
                return false;
            if (m_children) {
                m_children->FillList();
                m_children->SelectObject(copy);
            }
            return true;
        }
        default:
            return false;
        }
    }
    bool OnChildListKey(CZRO_BaseObject *child, bool ctrl, bool shift, bool alt, unsigned key) override
    {
        const bool none = !ctrl && !shift && !alt;
        if (key == vk::RETURN && none) {
            m_window->SelectObject(child, true);
            return true;
        }
        // A result of 0 means that the key is no list command, and the tests below get their turn.
        // Any other result uses up the key whether or not the command succeeds.
        if (const unsigned command = copyListKeyCommand(ctrl, shift, alt, key)) {
            ExecuteChildListCommand(command, child);
            return true;
        }
        if (ctrl && alt && !shift && key == vk::INSERT) {
            insertFromTemplate(INSERT_FIRST, CZRO_BaseObject::PasteSelect);
            return true;
        }
        return false;
    }
    void ShowChildListMenu(CZRO_BaseObject *child, QPoint at) override
    {
        if (!child)
            return;
        pf::ui::Menu menu;
        fillCopyListMenu(menu);
        if (const pf::u32 chosen = track(content().ui, dialog(), menu, at))
            ExecuteChildListCommand(chosen, child);
    }

    // ---- the node in the tree
    bool OnObjectKey(unsigned message, unsigned key, bool, bool) override
    {
        // Both keys come with Alt: Alt+Insert adds a cabinet at the end, and Alt+U brings back the
        // removed one. Returning false leaves every other key to the caller.
        if (message != WM_SYSKEYDOWN || (key != vk::INSERT && key != 'U'))
            return false;
        bool done = false;
        if (key == vk::INSERT)
            done = insertFromTemplate(INSERT_LAST, selectAndRename) != nullptr;
        else
            done = manager()->UndoRemoveChild(om());
        if (!done)
            beep();
        return true;
    }

    void ShowContextMenu(QWidget *window, QPoint at) override
    {
        pf::ui::Menu menu;
        addItem(menu, CmdNewChild, IDS_MENU_NEW_CABINET, true);
        addItem(menu, CmdSort, IDS_MENU_SORT_CABINETS, true);
        menu.appendSeparator();
        addItem(menu, CmdRestore, IDS_MENU_RESTORE_CABINET, manager()->holdsRemovedCabinet());
        // The choices are handled here rather than in runCommand, since that function works
        // through the virtuals for a cabinet, drawer or section.
        switch (track(content().ui, window, menu, at)) {
        case CmdNewChild:
            announce(insertFromTemplate(INSERT_LAST, selectAndRename));
            break;
        case CmdSort:
            sortCabinets();
            break;
        case CmdRestore:
            manager()->UndoRemoveChild(om());
            break;
        default:
            break;
        }
    }

private:
    // A new cabinet from the template; the template's first drawer and
    // section go back to the default icon so they hold no icon of their own.
    CZRO_Cabinet *insertFromTemplate(ChildPosition position, unsigned flags)
    {
        CZRO_Cabinet *cabinet = manager()->InsertCabinet(position, nullptr, om(), flags, owner());
        // Done after the insertion, because InsertCabinet reads the template while it makes the
        // new cabinet.
        if (CZRO_TemplateManager *templates = content().templates)
            templates->ResetTemplateIcons();
        return cabinet;
    }
    // The panels hear of a new cabinet at the end.
    bool announce(CZRO_Cabinet *cabinet)
    {
        // Takes the result of an insertion as it is: null sends no notice and gives false, so the
        // call can be returned directly as the command's answer.
        if (cabinet)
            manager()->NotifyViews(cabinet, 2, cabinet, INSERT_LAST, 0);
        return cabinet != nullptr;
    }
    void sortCabinets()
    {
        // The objects are sorted first, because the tree, the list page, the views and the
        // toolbars all take their order from them. Notifying earlier would show the old order
        // again.
        m_object->SortChildren();
        om()->SortChildren(m_object);
        if (m_children)
            m_children->FillList();
        manager()->NotifyViews(nullptr, 5, m_object, 0, 0);
        if (content().rebuildToolbars)
            content().rebuildToolbars();
        m_object->SetModified();
    }
};

// The editor of one cabinet. To the shared pages it adds the Global page with its own baseline,
// m_savedLooks. Its menu commands differ from its keys in that they also tell the views.
class CabinetEditor : public ContentEditor
{
public:
    using ContentEditor::ContentEditor;

    void CreatePages(CCtrlTab2DDlg *dialog) override
    {
        // Only a dialog that has no rows yet needs the General row; a second one would push the
        // rows below out of the numbers used here.
        if (dialog->rowCount() == 0)
            dialog->InsertRow(
                0, pf::StringTable::text(IDS_PAGE_GENERAL), pf::StringTable::text(IDS_PAGE_GENERAL_TIP));
        CObjectEditor::CreatePages(dialog);
        m_global = new CDP_Cabinet_Global(cabinet());
        // Read before the user can change anything on the Global page, so Cancel has the original
        // looks to return to.
        m_savedLooks = looksOf(cabinet());
        dialog->InsertRow(
            1, pf::StringTable::text(IDS_PAGE_SETTINGS), pf::StringTable::text(IDS_PAGE_SETTINGS_TIP));
        dialog->InsertPage(1, 0, pf::StringTable::text(IDS_PAGE_GLOBAL),
            pf::StringTable::text(IDS_PAGE_GLOBAL_TIP), m_global);
        // The template gets no list of drawers, so m_children stays null for it.
        if (!cabinet()->isTemplate())
            addChildrenPage(dialog, IDS_DRAWERS_IN_CABINET, 2, IDS_PAGE_DRAWERS, IDS_PAGE_DRAWERS_TIP);
    }
    void TakeOverPages(CObjectEditor *previous) override
    {
        ContentEditor::TakeOverPages(previous);
        takePage(m_global, static_cast<CabinetEditor *>(previous)->m_global);
        // The handed-over page now serves this cabinet, and so the baseline must be this cabinet's
        // as well.
        m_savedLooks = looksOf(cabinet());
        if (m_global)
            m_global->SetCabinet(cabinet());
    }
    void ReleasePages(CCtrlTab2DDlg *dialog) override
    {
        m_global = nullptr;
        ContentEditor::ReleasePages(dialog);
    }
    bool insertChild(ChildPosition position, unsigned flags) override
    {
        return cabinet()->InsertDrawer(position, nullptr, om(), flags, owner()) != nullptr;
    }
    bool containerIsTemplate() const override { return cabinet()->isTemplate(); }
    bool ApplyPage(CCtrlTab2DDlgPage *page) override
    {
        if (m_global && page == m_global) {
            applyLooks(cabinet(), m_global->values());
            cabinet()->SetModified();
            return true;
        }
        return ContentEditor::ApplyPage(page);
    }
    bool SaveEditState() override
    {
        m_savedLooks = looksOf(cabinet());
        return ContentEditor::SaveEditState();
    }
    void RestoreEditState() override
    {
        // The cabinet's looks go back whether or not the Global page exists; only the page's own
        // fields depend on m_global.
        applyLooks(cabinet(), m_savedLooks);
        if (m_global)
            m_global->SetValues(m_savedLooks);
        ContentEditor::RestoreEditState();
    }
    CDP_Cabinet_Global *globalPage() const { return m_global; }

private:
    CDP_Cabinet_Global *m_global = nullptr;
    CabinetLooks m_savedLooks;

public:
    CZRO_Cabinet *cabinet() const { return static_cast<CZRO_Cabinet *>(m_object); }
    CZRO_CabinetManager *manager() const
    {
        // Null when the parent is not the Cabinet Manager or there is no parent, so the commands
        // that go through the manager test it first.
        return dynamic_cast<CZRO_CabinetManager *>(m_object->parentObject());
    }
    bool several() const { return manager() && manager()->children().size() > 1; }

    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool) override
    {
        bool handled = false;
        const bool answer = commonKey(message, key, ctrl, &handled);
        if (handled && (message != WM_KEYDOWN || key != 'Z' || !ctrl) && cabinet()->isTemplate()) {
            beep();
            return true;
        }
        if (handled) {
            if (!answer)
                beep();
            return true;
        }
        const bool plain = message == WM_KEYDOWN && !ctrl;
        const bool system = message == WM_SYSKEYDOWN;
        // Settles which key belongs to which kind of message. A key outside this list returns
        // false, and the caller may use it.
        bool known = (plain && (key == vk::INSERT || key == vk::DEL))
            || (system
                && (key == vk::UP || key == vk::DOWN || key == vk::INSERT || key == 'A' || key == 'C'
                    || key == 'U'));
        if (!known)
            return false;
        // Alt+U is let through for the template, so a drawer removed from it can be brought back;
        // the other keys only beep.
        if (cabinet()->isTemplate() && !(system && key == 'U')) {
            beep();
            return true;
        }
        bool done = false;
        // The plain tests come first, so the bare vk::INSERT further down can only be Alt+Insert,
        // which makes a drawer inside this cabinet instead of a cabinet beside it.
        if (plain && key == vk::INSERT)
            done = insertSibling(beforeOf(m_object));
        else if (plain && key == vk::DEL)
            done = several() && deleteSelf();
        else if (key == vk::UP || key == vk::DOWN)
            done = moved(m_object, key == vk::UP ? -1 : 1);
        else if (key == vk::INSERT)
            done = newChild();
        else if (key == 'A')
            done = insertSibling(INSERT_LAST);
        else if (key == 'C')
            done = copySelf();
        else if (key == 'U')
            done = restoreChild();
        // A deletion that did not happen stays silent while there are several cabinets. With a
        // single cabinet the Del key beeps, because deleteSelf was never called.
        if (!done && !(plain && key == vk::DEL && several()))
            beep();
        return true;
    }

    bool deleteSelf() override { return manager() && manager()->DeleteCabinet(cabinet(), false, owner()); }
    bool copySelf() override
    {
        return manager() && manager()->InsertCabinet(INSERT_LAST, cabinet(), om(), selectAndRename, owner());
    }
    bool insertSibling(ChildPosition position) override { return newCabinet(position) != nullptr; }
    // A new cabinet from the template; the template's first drawer and
    // section go back to the default icon.
    CZRO_Cabinet *newCabinet(ChildPosition position)
    {
        if (!manager())
            return nullptr;
        CZRO_Cabinet *made = manager()->InsertCabinet(position, nullptr, om(), selectAndRename, owner());
        if (CZRO_TemplateManager *templates = content().templates)
            templates->ResetTemplateIcons();
        return made;
    }
    bool newChild() override
    {
        return cabinet()->InsertDrawer(INSERT_LAST, nullptr, om(), selectAndRename, owner()) != nullptr;
    }
    // The menu's cabinet commands tell the panels and the toolbars, which
    // the keys leave alone.
    bool runCabinetCommand(pf::u32 chosen)
    {
        // The answer tells whether the command was one of those below, not whether it succeeded: a
        // copy that could not be made still gives true, so runCommand does not try it again.
        CZRO_CabinetManager *m = manager();
        if (!m)
            return false;
        switch (chosen) {
        case CmdMoveUp:
        case CmdMoveDown:
            // MoveChild's result is passed on to the views as the distance moved, and 0 sends no
            // notice.
            if (const int result = m->MoveChild(m_object, chosen == CmdMoveUp ? -1 : 1)) {
                cabinet()->NotifyViews(4, cabinet(), 0, result);
                if (content().rebuildToolbars)
                    content().rebuildToolbars();
            }
            return true;
        case CmdCopy:
            if (CZRO_Cabinet *copy = m->InsertCabinet(INSERT_LAST, cabinet(), om(), selectAndRename, owner()))
                cabinet()->NotifyViews(2, copy, INSERT_LAST, CmdCopy);
            return true;
        case CmdInsertSibling: {
            // The predecessor is read before the insertion. With this cabinet at index 2 it is the
            // child at index 1; afterwards the new cabinet would itself stand right before this
            // one. A cabinet at index 0 has no predecessor, and the views get 0.
            const int index = m->IndexOfChild(m_object);
            CZRO_BaseObject *previous = index > 0 ? m->GetChildAt(index - 1) : nullptr;
            if (CZRO_Cabinet *made = newCabinet(beforeOf(m_object)))
                cabinet()->NotifyViews(2, made, qintptr(previous), 0);
            return true;
        }
        case CmdAddSibling:
            if (CZRO_Cabinet *made = newCabinet(INSERT_LAST))
                cabinet()->NotifyViews(2, made, INSERT_LAST, 0);
            return true;
        // Rename, Delete, New Drawer, Restore and Undo come here and go on to runCommand.
        default:
            return false;
        }
    }
    bool restoreChild() override { return cabinet()->UndoRemoveChild(om()); }

    void ShowContextMenu(QWidget *window, QPoint at) override
    {
        pf::ui::Menu menu;
        CZRO_CabinetManager *m = manager();
        const bool modified = dialog() && dialog()->IsModified();
        // The template, and a cabinet outside the manager, get the Undo item alone.
        if (!cabinet()->isTemplate() && m) {
            const int index = m->IndexOfChild(m_object);
            const int count = int(m->children().size());
            addItem(menu, CmdRename, IDS_MENU_RENAME, true);
            addItem(menu, CmdDelete, IDS_MENU_DELETE, count > 1);
            menu.appendSeparator();
            // Of three cabinets, the one at index 0 can only go down (0 < 2), and the one at index
            // 2 can only go up.
            addItem(menu, CmdMoveUp, IDS_MENU_MOVE_UP, index > 0);
            addItem(menu, CmdMoveDown, IDS_MENU_MOVE_DOWN, index < count - 1);
            menu.appendSeparator();
            addItem(menu, CmdCopy, IDS_MENU_CREATE_COPY, true);
            menu.appendSeparator();
            addItem(menu, CmdNewChild, IDS_MENU_NEW_DRAWER, cabinet()->children().size() <= 30);
            addItem(menu, CmdInsertSibling, IDS_MENU_INSERT_CABINET, count <= 128);
            addItem(menu, CmdAddSibling, IDS_MENU_ADD_CABINET, count <= 128);
            menu.appendSeparator();
            addItem(menu, CmdRestore, IDS_MENU_RESTORE_DRAWER, cabinet()->CanRestoreDrawer());
            menu.appendSeparator();
        }
        addItem(menu, CmdUndo, IDS_MENU_UNDO_CHANGES, modified);
        const pf::u32 chosen = track(content().ui, window, menu, at);
        // The cabinet's own version of a command goes first, and its true keeps runCommand from
        // carrying out the same command a second time.
        if (cabinet()->isTemplate() || !runCabinetCommand(chosen))
            runCommand(chosen);
    }
};

// The editor of one drawer, which is both a child of a cabinet and a container of sections.
// Commands on the drawer itself go through its cabinet, while those on its sections go through the
// drawer.
class DrawerEditor : public ContentEditor
{
public:
    using ContentEditor::ContentEditor;

    void CreatePages(CCtrlTab2DDlg *dialog) override
    {
        CObjectEditor::CreatePages(dialog);
        addTabsPage(dialog, 1);
        // A template has no place to choose and no list of sections to manage, so it ends with the
        // Tabs row.
        if (!drawer()->isTemplate()) {
            addLocationPage(dialog, 2, IDS_DRAWER_LOCATION_TIP);
            addChildrenPage(dialog, IDS_SECTIONS_IN_DRAWER, 3, IDS_PAGE_SECTIONS, IDS_PAGE_SECTIONS_TIP);
        }
    }
    void notifyLooks() override
    {
        // Nothing is sent for a drawer of the template, and none without a cabinet to send it.
        if (CZRO_Cabinet *c = cabinet(); c && !templated())
            c->NotifyViews(8, drawer(), 0, 0);
    }
    bool moveToNewPosition() override
    {
        // Called from SaveEditState. The move needs both the present cabinet and a chosen parent
        // that is a cabinet; false stops the saving.
        auto *to = dynamic_cast<CZRO_Cabinet *>(m_newPosition->chosenParent());
        return cabinet() && to
            && cabinet()->MoveDrawer(
                drawer(), to, positionAfter(m_newPosition->chosenPredecessor()), owner());
    }
    bool insertChild(ChildPosition position, unsigned flags) override
    {
        return drawer()->InsertSection(position, nullptr, om(), flags, owner()) != nullptr;
    }
    bool deletableChild(CZRO_BaseObject *child) const override
    {
        // The home section must stay. A child that is no section passes this test, because the
        // rule concerns sections only.
        auto *s = dynamic_cast<CZRO_Section *>(child);
        return !s || !s->isHome();
    }
    bool containerIsTemplate() const override { return templated(); }
    CZRO_Drawer *drawer() const { return static_cast<CZRO_Drawer *>(m_object); }
    CZRO_Cabinet *cabinet() const { return dynamic_cast<CZRO_Cabinet *>(m_object->parentObject()); }
    // A drawer without a cabinet counts as templated too, so the code behind this test can use
    // cabinet() without asking again.
    bool templated() const { return drawer()->isTemplate() || !cabinet() || cabinet()->isTemplate(); }

    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool) override
    {
        bool handled = false;
        const bool answer = commonKey(message, key, ctrl, &handled);
        if (handled) {
            // In a template the shared keys beep as well, apart from Ctrl+Z, which beeps only when
            // there was nothing to undo.
            if (!answer || (templated() && key != 'Z'))
                beep();
            return true;
        }
        const bool plain = message == WM_KEYDOWN && !ctrl;
        const bool system = message == WM_SYSKEYDOWN;
        const bool known = (plain && (key == vk::INSERT || key == vk::DEL))
            || (system
                && (key == vk::UP || key == vk::DOWN || key == vk::INSERT || key == 'A' || key == 'C'
                    || key == 'M' || key == 'U'));
        if (!known)
            return false;
        // Stricter than the cabinet's handler: here Alt+U beeps too. Past this point cabinet() is
        // not null, and the Del branch relies on that.
        if (templated()) {
            beep();
            return true;
        }
        // The "|| true" after deleteSelf and runMoveCopy keeps a deletion or dialog that came to
        // nothing from beeping. Del does beep for the only drawer of a cabinet, where the count
        // fails first.
        bool done = false;
        if (plain && key == vk::INSERT)
            done = insertSibling(beforeOf(m_object));
        else if (plain && key == vk::DEL)
            done = cabinet()->children().size() > 1 && (deleteSelf() || true);
        else if (key == vk::UP || key == vk::DOWN)
            done = moved(m_object, key == vk::UP ? -1 : 1);
        else if (key == vk::INSERT)
            done = newChild();
        else if (key == 'A')
            done = insertSibling(INSERT_LAST);
        else if (key == 'C')
            done = copySelf();
        else if (key == 'M')
            done = runMoveCopy(om(), m_object, selectAndRename) || true;
        else if (key == 'U')
            done = restoreChild();
        if (!done)
            beep();
        return true;
    }

    bool deleteSelf() override { return cabinet() && cabinet()->DeleteChild(m_object); }
    bool copySelf() override
    {
        CZRO_Cabinet *c = cabinet();
        // The same cabinet is source and target, so the copy lands at the end of the drawer's own
        // cabinet.
        return c && c->CopyDrawer(drawer(), c, INSERT_LAST, selectAndRename, om(), owner());
    }
    bool insertSibling(ChildPosition position) override
    {
        return cabinet() && cabinet()->InsertDrawer(position, nullptr, om(), selectAndRename, owner());
    }
    bool newChild() override
    {
        return drawer()->InsertSection(INSERT_LAST, nullptr, om(), selectAndRename, owner()) != nullptr;
    }
    bool restoreChild() override { return drawer()->UndoRemoveChild(om()); }

    void ShowContextMenu(QWidget *window, QPoint at) override
    {
        pf::ui::Menu menu;
        CZRO_Cabinet *c = cabinet();
        if (!drawer()->isTemplate() && c) {
            const int index = c->IndexOfChild(m_object);
            const int count = int(c->children().size());
            addItem(menu, CmdRename, IDS_MENU_RENAME, true);
            addItem(menu, CmdDelete, IDS_MENU_DELETE, count > 1);
            menu.appendSeparator();
            addItem(menu, CmdMoveUp, IDS_MENU_MOVE_UP, index > 0);
            addItem(menu, CmdMoveDown, IDS_MENU_MOVE_DOWN, index < count - 1);
            menu.appendSeparator();
            // A drawer inside the template cabinet can be renamed, deleted and moved among its
            // siblings, but not copied, and nothing can be added from its menu.
            if (!c->isTemplate()) {
                addItem(menu, CmdCopy, IDS_MENU_CREATE_COPY, true);
                addItem(menu, CmdMoveCopy, IDS_MENU_MOVE_COPY_TO, true);
                menu.appendSeparator();
                addItem(menu, CmdNewChild, IDS_MENU_NEW_SECTION, drawer()->children().size() <= 30);
                addItem(menu, CmdInsertSibling, IDS_MENU_INSERT_DRAWER, count <= 30);
                addItem(menu, CmdAddSibling, IDS_MENU_ADD_DRAWER, count <= 30);
                menu.appendSeparator();
                // Restoring concerns a section removed from this drawer, so the item is on only
                // while the drawer holds one.
                addItem(menu, CmdRestore, IDS_MENU_RESTORE_SECTION, drawer()->holdsRemovedSection());
                menu.appendSeparator();
            }
        }
        addItem(menu, CmdUndo, IDS_MENU_UNDO_CHANGES, dialog() && dialog()->IsModified());
        runCommand(track(content().ui, window, menu, at));
    }
};

// The editor of one section. Its Link page depends on the kind of link, so its pages are built for
// each section instead of being handed over, and a changed link is announced separately from
// changed looks.
class SectionEditor : public ContentEditor
{
public:
    using ContentEditor::ContentEditor;
    CZRO_Section *section() const { return static_cast<CZRO_Section *>(m_object); }
    CZRO_Drawer *drawer() const { return dynamic_cast<CZRO_Drawer *>(m_object->parentObject()); }
    bool templated() const
    {
        // A section counts as templated when it, its drawer or its cabinet belongs to a template,
        // or when it has no drawer. Where this gives false, drawer() is not null.
        return section()->isTemplate() || !drawer() || drawer()->isTemplate()
            || (section()->cabinet() && section()->cabinet()->isTemplate());
    }
    // Two rules at once: a drawer keeps at least one section, and the home section cannot be
    // deleted however many there are.
    bool deletable() const { return drawer() && drawer()->children().size() > 1 && !section()->isHome(); }

    void CreatePages(CCtrlTab2DDlg *dialog) override
    {
        CObjectEditor::CreatePages(dialog);
        addTabsPage(dialog, 1);
        CZR_Link *link = section()->link();
        CCtrlTab2DDlgPage *linkPage = nullptr;
        // One of m_recording and m_link is set and the other stays null; later methods choose by
        // that test. A section without a link gets the ordinary Link page, where one can be
        // entered.
        if (link && link->kind() == LinkKind::Recording)
            linkPage = m_recording = new CDP_Section_Recording(section());
        else
            linkPage = m_link = new CPPSectionLink(section());
        addRowPage(dialog, 2, IDS_LINK_PAGE, IDS_LINK_PAGE_TIP, linkPage);
        // The row number 3 follows General, Tabs and Link, so the template simply ends one row
        // earlier.
        if (!section()->isTemplate())
            addLocationPage(dialog, 3, IDS_SECTION_LOCATION_TIP);
    }
    void notifyLooks() override
    {
        CZRO_Cabinet *c = section()->cabinet();
        // The section travels as an integer argument next to its drawer, so the receiver learns of
        // both from one notice.
        if (c && !templated())
            c->NotifyViews(13, drawer(), qintptr(section()), 0);
    }
    bool moveToNewPosition() override
    {
        auto *to = dynamic_cast<CZRO_Drawer *>(m_newPosition->chosenParent());
        return drawer() && to
            && drawer()->MoveSection(
                section(), to, positionAfter(m_newPosition->chosenPredecessor()), owner());
    }
    void TakeOverPages(CObjectEditor *previous) override
    {
        // The Link page is the section's own: the pages are built again.
        previous->ReleasePages(dialog());
        // Runs after the previous editor has given up its pages, because the new ones go into the
        // same rows.
        CreatePages(dialog());
    }
    void ReleasePages(CCtrlTab2DDlg *dialog) override
    {
        m_link = nullptr;
        m_recording = nullptr;
        ContentEditor::ReleasePages(dialog);
    }
    bool ApplyPage(CCtrlTab2DDlgPage *page) override
    {
        if ((m_link && page == m_link) || (m_recording && page == m_recording)) {
            // The Link and Recording pages are committed in SaveEditState; applying them here only
            // marks the section as modified.
            section()->SetModified();
            return true;
        }
        return ContentEditor::ApplyPage(page);
    }
    bool SaveEditState() override
    {
        // Invalid link settings bring the previous link back; the rest applies.
        if (m_link)
            m_link->Commit();
        // The order matters. Commit settles the link first, then it is compared with the opening
        // link, and only then does SaveOpeningLink make it the new opening link. Comparing after
        // that step would find no change, and the panels would keep the old target.
        const bool linkChanged = m_link && m_link->LinkChangedSinceOpening();
        if (m_link)
            m_link->SaveOpeningLink();
        // A recording the recorder cannot encode stays as it was.
        if (m_recording && m_recording->needsReEncoding() && m_recording->ApplyRecording())
            section()->SetModified();
        const bool saved = ContentEditor::SaveEditState();
        // Sent after the base has saved, so a panel that reloads the section finds the applied
        // state. It is sent even when the base answers false, because the link itself has changed
        // by then.
        if (linkChanged)
            notifyLink();
        return saved;
    }
    void RestoreEditState() override
    {
        // Asked before the opening link is put back, since afterwards there is no difference left
        // to find. A panel that already shows the changed target is then sent back to the old one.
        const bool linkChanged = m_link && m_link->LinkChangedSinceOpening();
        if (m_link)
            m_link->RestoreOpeningLink();
        if (m_recording)
            m_recording->Refresh();
        ContentEditor::RestoreEditState();
        if (linkChanged)
            notifyLink();
    }
    // A panel showing the section follows its new target.
    void notifyLink()
    {
        CZRO_Cabinet *c = section()->cabinet();
        if (!c || templated())
            return;
        // The first notice is the one notifyLooks sends for changed looks; the second goes out for
        // a changed link only.
        c->NotifyViews(13, drawer(), qintptr(section()), 0);
        c->NotifyViews(14, drawer(), qintptr(section()), 0);
    }
    bool AllowDefaultReturn() override
    {
        // The Link page may claim Return for itself. A section has no Children page, so the base
        // of ContentEditor is asked directly.
        return (!m_link || !m_link->takesReturn()) && CObjectEditor::AllowDefaultReturn();
    }

    bool CanLeavePages() override
    {
        // A link page that cannot be left, for example, keeps the user there before the New
        // Position page is asked.
        return (!m_link || m_link->CanDeactivate()) && ContentEditor::CanLeavePages();
    }

    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool) override
    {
        bool handled = false;
        const bool answer = commonKey(message, key, ctrl, &handled);
        if (handled) {
            if (!answer || (templated() && key != 'Z'))
                beep();
            return true;
        }
        const bool plain = message == WM_KEYDOWN && !ctrl;
        const bool system = message == WM_SYSKEYDOWN;
        // Alt+Insert and Alt+U are absent, as a section has no children to add or bring back;
        // those keys return false.
        const bool known = (plain && (key == vk::INSERT || key == vk::DEL))
            || (system && (key == vk::UP || key == vk::DOWN || key == 'A' || key == 'C' || key == 'M'));
        if (!known)
            return false;
        if (templated()) {
            beep();
            return true;
        }
        // The home section beeps on Alt+C because it may not be copied. Del beeps for the home
        // section and for the only section of a drawer, but stays silent when deleteSelf itself
        // gives false.
        bool done = false;
        if (plain && key == vk::INSERT)
            done = insertSibling(beforeOf(m_object));
        else if (plain && key == vk::DEL)
            done = deletable() && (deleteSelf() || true);
        else if (key == vk::UP || key == vk::DOWN)
            done = moved(m_object, key == vk::UP ? -1 : 1);
        else if (key == 'A')
            done = insertSibling(INSERT_LAST);
        else if (key == 'C')
            done = !section()->isHome() && copySelf();
        else if (key == 'M')
            done = runMoveCopy(om(), m_object, selectAndRename) || true;
        if (!done)
            beep();
        return true;
    }

    bool deleteSelf() override { return drawer() && drawer()->DeleteChild(m_object); }
    bool copySelf() override
    {
        CZRO_Drawer *d = drawer();
        return d && d->CopySection(section(), d, INSERT_LAST, selectAndRename, om(), owner());
    }
    bool insertSibling(ChildPosition position) override
    {
        return drawer() && drawer()->InsertSection(position, nullptr, om(), selectAndRename, owner());
    }

    void ShowContextMenu(QWidget *window, QPoint at) override
    {
        pf::ui::Menu menu;
        CZRO_Drawer *d = drawer();
        if (!section()->isTemplate() && d) {
            const int index = d->IndexOfChild(m_object);
            const int count = int(d->children().size());
            addItem(menu, CmdRename, IDS_MENU_RENAME, true);
            // The same test as for the Del key, so the menu and the key agree on what may go.
            addItem(menu, CmdDelete, IDS_MENU_DELETE, deletable());
            menu.appendSeparator();
            addItem(menu, CmdMoveUp, IDS_MENU_MOVE_UP, index > 0);
            addItem(menu, CmdMoveDown, IDS_MENU_MOVE_DOWN, index < count - 1);
            // A section of a template drawer can still be moved among its siblings, but it gets no
            // copy commands.
            if (!templated()) {
                menu.appendSeparator();
                addItem(menu, CmdCopy, IDS_MENU_CREATE_COPY, !section()->isHome());
                addItem(menu, CmdMoveCopy, IDS_MENU_MOVE_COPY_TO, true);
            }
            menu.appendSeparator();
            addItem(menu, CmdInsertSibling, IDS_MENU_INSERT_SECTION, count <= 30);
            addItem(menu, CmdAddSibling, IDS_MENU_ADD_SECTION, count <= 30);
            menu.appendSeparator();
        }
        addItem(menu, CmdUndo, IDS_MENU_UNDO_CHANGES, dialog() && dialog()->IsModified());
        runCommand(track(content().ui, window, menu, at));
    }

private:
    CPPSectionLink *m_link = nullptr;
    CDP_Section_Recording *m_recording = nullptr;
};

// The Link Manager's one row, "Link Tools". The tools are not saved and
// their changes take at once: there is nothing for Undo or Cancel.
class LinkManagerEditor : public CObjectEditor
{
public:
    using CObjectEditor::CObjectEditor;
    CZRO_LinkManager *manager() const { return static_cast<CZRO_LinkManager *>(m_object); }

    void CreatePages(CCtrlTab2DDlg *dialog) override
    {
        // Without a tool list the editor has no page at all; m_page stays null and OnPageNotify
        // does nothing.
        CZR_LinkToolList *tools = manager()->toolList();
        if (!tools)
            return;
        m_page = new CPPLinkTools(manager(), tools);
        dialog->InsertRow(
            0, pf::StringTable::text(IDS_LINK_TOOLS_ROW), pf::StringTable::text(IDS_LINK_TOOLS_ROW_TIP));
        dialog->InsertPage(0, 0, pf::StringTable::text(IDS_LINK_TOOLS_TITLE),
            pf::StringTable::text(IDS_LINK_TOOLS_ROW_TIP), m_page);
    }
    void ReleasePages(CCtrlTab2DDlg *dialog) override
    {
        dialog->container()->ShowTabStrip(true);
        m_page = nullptr;
        CObjectEditor::ReleasePages(dialog);
    }
    bool ApplyPage(CCtrlTab2DDlgPage *) override { return false; }
    void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated) override
    {
        if (CCtrlTab2DDlg *d = dialog(); d && page && page == m_page)
            d->container()->ShowTabStrip(!activated);
    }
    CPPLinkTools *page() const { return m_page; }

private:
    CPPLinkTools *m_page = nullptr;
};

} // namespace

// The mark of a new object is its notification hold.
void setBeingCreated(const CZRO_BaseObject *object, bool creating)
{
    CZRO_CabinetManager::SetNotificationHold(object, creating);
}

bool isBeingCreated(const CZRO_BaseObject *object)
{
    return CZRO_CabinetManager::HasNotificationHold(object);
}

bool runMoveCopy(CZR_ObjectManagerWindow *window, CZRO_BaseObject *object, unsigned copyFlags)
{
    // The window may be null, and then the dialog has no owner. The dialog object outlives
    // DoModal, so the choices are read from it afterwards.
    CDlg_MoveCopy dialog(object, isBeingCreated(object), window ? window->dialog() : nullptr);
    const int result = dialog.DoModal();
    // Without a chosen predecessor the object goes first in its new parent.
    const ChildPosition position = positionAfter(dialog.chosenPredecessor());
    QWidget *owner = window ? window->dialog() : nullptr;
    if (auto *drawer = dynamic_cast<CZRO_Drawer *>(object)) {
        auto *from = dynamic_cast<CZRO_Cabinet *>(drawer->parentObject());
        CZRO_Cabinet *to = dialog.chosenCabinet();
        if (!from || !to)
            return false;
        // Only a copy takes copyFlags, since it makes a new object that may be selected and
        // renamed; a move keeps the existing one. Any other result, such as Cancel, falls through
        // to false.
        if (result == CDlg_MoveCopy::DrawerCopy)
            return from->CopyDrawer(drawer, to, position, copyFlags, window, owner);
        if (result == CDlg_MoveCopy::DrawerMove)
            return from->MoveDrawer(drawer, to, position, owner);
        return false;
    }
    if (auto *section = dynamic_cast<CZRO_Section *>(object)) {
        CZRO_Drawer *from = section->drawer();
        CZRO_Drawer *to = dialog.chosenDrawer();
        // The section's drawer and a chosen target are both needed, whichever button closed the
        // dialog.
        if (!from || !to)
            return false;
        if (result == CDlg_MoveCopy::SectionCopy)
            return from->CopySection(section, to, position, copyFlags, window, owner);
        if (result == CDlg_MoveCopy::SectionMove)
            return from->MoveSection(section, to, position, owner);
    }
    return false;
}

std::unique_ptr<CObjectEditor> contentEditorFor(CZR_ObjectManagerWindow *window, CZRO_BaseObject *object)
{
    // The first match decides. The object must not be null: the casts would let it pass, but
    // GetTypeCode below is called on it.
    if (dynamic_cast<CZRO_CabinetManager *>(object))
        return std::make_unique<CabinetManagerEditor>(window, object);
    if (dynamic_cast<CZRO_Cabinet *>(object))
        return std::make_unique<CabinetEditor>(window, object);
    if (dynamic_cast<CZRO_Drawer *>(object))
        return std::make_unique<DrawerEditor>(window, object);
    if (dynamic_cast<CZRO_Section *>(object))
        return std::make_unique<SectionEditor>(window, object);
    if (dynamic_cast<CZRO_LinkManager *>(object))
        return std::make_unique<LinkManagerEditor>(window, object);
    // These three show a plain list of their children and are told apart by type code. For any
    // other object the answer is null, and the caller has to expect that.
    if (object->GetTypeCode() == ObjectType::DesktopManager
        || object->GetTypeCode() == ObjectType::TemplateManager
        || object->GetTypeCode() == ObjectType::DesktopSettings)
        return std::make_unique<CChildListEditor>(window, object);
    return nullptr;
}

// ---- a manager's plain list of its children

void CChildListEditor::CreatePages(CCtrlTab2DDlg *dialog)
{
    m_list = new CDP_Object_ChildList(m_object);
    // The object is given the page as its general page, besides the pointer kept here.
    m_object->setGeneralPage(m_list);
    // The Desktop Manager's own page texts, which the managers' lists share.
    dialog->InsertRow(
        0, pf::StringTable::text(IDS_OPTIONS_GENERAL), pf::StringTable::text(IDS_OPTIONS_GENERAL_TIP));
    dialog->InsertPage(0, 0, pf::StringTable::text(IDS_OPTIONS_GENERAL),
        pf::StringTable::text(IDS_OPTIONS_GENERAL_TIP), m_list);
}

namespace {

// The templates' list and the options tree's have no tab to choose either.
bool hidesTabStrip(const CZRO_BaseObject *object)
{
    return object->GetTypeCode() == ObjectType::TemplateManager
        || object->GetTypeCode() == ObjectType::DesktopSettings;
}

} // namespace

void CChildListEditor::OnPageNotify(CCtrlTab2DDlgPage *page, bool activated)
{
    // The row strip hides for every object with this list; the tab strip hides only for the kinds
    // named in hidesTabStrip.
    if (CCtrlTab2DDlg *d = dialog(); d && page && page == m_list) {
        d->container()->ShowRowStrip(!activated);
        if (hidesTabStrip(m_object))
            d->container()->ShowTabStrip(!activated);
    }
}

void CChildListEditor::ReleasePages(CCtrlTab2DDlg *dialog)
{
    // The dialog may be null here, and then only the pointer is cleared. Otherwise the same strips
    // come back that OnPageNotify may have hidden.
    if (dialog) {
        dialog->container()->ShowRowStrip(true);
        if (hidesTabStrip(m_object))
            dialog->container()->ShowTabStrip(true);
    }
    m_list = nullptr;
    CObjectEditor::ReleasePages(dialog);
}

bool CChildListEditor::AllowDefaultReturn()
{
    // Return in the focused list belongs to the list. Without a list, or with the focus elsewhere,
    // it may press the default button.
    return !(m_list && m_list->list() && m_list->list()->hasFocus());
}
