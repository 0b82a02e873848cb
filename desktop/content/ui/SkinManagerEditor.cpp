/*
 * Edits a skin manager by filling the window's tab dialog with one list page and turning list
 * commands and tree-node commands into calls on the manager. Button and menu commands of the list
 * meet in ExecuteChildListCommand, while new skins and copies, from the list or the tree, go
 * through newSkin, which applies the limit on their number. The list pointer is set by CreatePages
 * or TakeOverPages and cleared by ReleasePages or a takeover, so code outside those calls tests it
 * first. Selecting another object replaces this editor in the window, which decides when a
 * selection is made at once and when it is posted.
 */
#include "desktop/content/ui/SkinManagerEditor.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ui/SkinEditor.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrLooks.h"

#include <QTreeWidget>

using namespace pf::ui;

namespace {

// Values start at 1 because track() answers 0 when there is no popup hook, and the callers take 0
// as no choice.
enum TreeCommand : pf::u32 { CmdNewSkin = 1, CmdSort, CmdRestore };

void addItem(Menu &menu, pf::u32 id, int text, bool enabled)
{
    menu.append(enabled ? mf::STRING : mf::GRAYED, id, pf::loadString(text));
}

// The notice is a local, so it lives until the popup hook has returned its answer.
pf::u32 track(QWidget *owner, const Menu &menu, QPoint at)
{
    const ContentUiHooks &ui = contentServices().ui;
    const pf::ui::PopupMenuNotice notice;
    return ui.popupMenu ? ui.popupMenu(owner, menu, at.x(), at.y()) : 0;
}

} // namespace

CSkinManagerEditor::CSkinManagerEditor(CZR_ObjectManagerWindow *window, CZRO_SkinManager *manager)
    : CObjectEditor(window, manager)
    , m_manager(manager)
{
}

void CSkinManagerEditor::CreatePages(CCtrlTab2DDlg *dialog)
{
    // The row goes in before the page that is placed in it, and the list is filled before its tab
    // is selected, so the page comes up with its rows.
    m_pagesDialog = dialog;
    m_list = new CDP_Object_Children(
        m_manager, this, pf::loadString(IDS_SKINS_TITLE), CDP_Object_Children::cabinetsToolbar);
    dialog->InsertRow(0, pf::loadString(IDS_SKINS_ROW), pf::loadString(IDS_SKINS_ROW_TIP));
    dialog->InsertPage(0, 0, pf::loadString(IDS_SKINS_ROW), pf::loadString(IDS_SKINS_ROW_TIP), m_list);
    m_list->FillList();
    dialog->container()->SelectTab(0, 0);
}

void CSkinManagerEditor::TakeOverPages(CObjectEditor *previous)
{
    CObjectEditor::TakeOverPages(previous);
    // The list changes hands here: the exchange leaves the previous editor with no list, so it
    // can't refill or release a page that now belongs to this one. SetOwner then directs the list
    // to this manager and this editor. If the previous editor is of another type, the cast gives
    // null and m_list stays as it was.
    if (auto *other = dynamic_cast<CSkinManagerEditor *>(previous)) {
        m_list = std::exchange(other->m_list, nullptr);
        m_pagesDialog = other->m_pagesDialog;
        if (m_list)
            m_list->SetOwner(m_manager, this);
    }
}

void CSkinManagerEditor::OnPageNotify(CCtrlTab2DDlgPage *page, bool activated)
{
    // One row of one page: neither strip has a choice to offer.
    CCtrlTab2DDlg *d = pagesDialog();
    if (d && page && page == m_list) {
        d->container()->ShowRowStrip(!activated);
        d->container()->ShowTabStrip(!activated);
    }
}

void CSkinManagerEditor::ReleasePages(CCtrlTab2DDlg *dialog)
{
    // The strips belong to the dialog, which outlasts this editor. OnPageNotify may have hidden
    // them, so they are shown again for the pages that come next.
    if (dialog) {
        dialog->container()->ShowRowStrip(true);
        dialog->container()->ShowTabStrip(true);
    }
    m_list = nullptr;
    m_pagesDialog = nullptr;
    CObjectEditor::ReleasePages(dialog);
}

void CSkinManagerEditor::RefreshListPage()
{
    // While ExecuteChildListCommand deletes a skin the manager is busy, and a refill asked for in
    // that time is skipped. The command refills the list itself once the delete has succeeded.
    if (m_list && !m_manager->isBusy())
        m_list->FillList();
}

CZRO_BaseObject *CSkinManagerEditor::newSkin(
    ChildPosition position, CZRO_BaseObject *source, unsigned pasteFlags)
{
    // The count is taken before the insertion: with a limit of 128, a manager of 127 skins takes
    // one more and a manager of 128 gives null.
    if (int(m_manager->children().size()) >= CSkinEditor::maxSkins)
        return nullptr;
    // A source that is no skin becomes null in the cast and is then handled like a call without a
    // source.
    CZRO_Skin *skin = m_manager->NewSkin(position, dynamic_cast<CZRO_Skin *>(source));
    // Selecting the skin gives the window another editor: this one is gone
    // then, so only the window is used afterwards.
    CZR_ObjectManagerWindow *window = m_window;
    if (!skin || !window)
        return skin;
    // PasteEditLabel is tested first, so with both flags set the skin is selected at once and its
    // label opened. PasteSelect alone posts the selection. With neither, as for a copy, the tree
    // selection stays and this editor remains in use.
    if (pasteFlags & CZRO_BaseObject::PasteEditLabel) {
        window->SelectObject(skin, false);
        window->EditLabel(skin);
    } else if (pasteFlags & CZRO_BaseObject::PasteSelect) {
        // From the Skins page: its own button is still at work.
        window->PostSelectObject(skin, false);
    }
    return skin;
}

void CSkinManagerEditor::sortSkins()
{
    // The manager sorts first because the window orders its tree items by the manager's children.
    // The list page is refilled from the same order.
    m_manager->SortChildren();
    if (m_window)
        m_window->SortChildren(m_manager);
    RefreshListPage();
    m_manager->SetModified();
}

// ---- the Skins page

void CSkinManagerEditor::UpdateChildListButtons(
    CZRO_BaseObject *child, bool one, QToolBar *toolbar, bool focus)
{
    const auto &skins = m_manager->children();
    const bool room = int(skins.size()) < CSkinEditor::maxSkins;
    // front() and back() are evaluated only when picked holds, so an empty manager never reaches
    // them.
    const bool picked = focus && one && child;
    enableCommand(toolbar, CDP_Object_Children::New, room);
    enableCommand(toolbar, CDP_Object_Children::Delete, picked);
    enableCommand(toolbar, CDP_Object_Children::MoveUp, picked && skins.front() != child);
    enableCommand(toolbar, CDP_Object_Children::MoveDown, picked && skins.back() != child);
    enableCommand(toolbar, CDP_Object_Children::CreateCopy, picked && room);
}

bool CSkinManagerEditor::ExecuteChildListCommand(unsigned command, CZRO_BaseObject *child)
{
    switch (command) {
    case CDP_Object_Children::New:
        return newSkin(INSERT_LAST, nullptr, CZRO_BaseObject::PasteSelect) != nullptr;
    case CDP_Object_Children::Delete: {
        auto *skin = dynamic_cast<CZRO_Skin *>(child);
        if (!skin || !m_list || m_list->list()->selectedItems().size() != 1)
            return false;
        // The neighbour is looked up while the row still exists, since after the delete there is
        // no position left to start from.
        CZRO_BaseObject *neighbour = m_list->neighbourOf(child);
        m_manager->setBusy(true);
        const bool deleted = m_manager->DeleteSkin(skin);
        m_manager->setBusy(false);
        if (deleted)
            m_list->FillAndSelect(neighbour);
        return deleted;
    }
    case CDP_Object_Children::MoveUp:
    case CDP_Object_Children::MoveDown: {
        // MoveChild takes -1 for up and 1 for down. A result of 0 counts as no move, and the list
        // is then left alone.
        const int delta = command == CDP_Object_Children::MoveUp ? -1 : 1;
        if (!child || m_manager->MoveChild(child, delta) == 0)
            return false;
        if (m_list)
            m_list->FillAndSelect(child);
        return true;
    }
    case CDP_Object_Children::CreateCopy: {
        // Flags of 0 keep the tree selection where it is, so this editor and its list are still
        // there to select the copy in the list.
        CZRO_BaseObject *copy = child ? newSkin(INSERT_LAST, child, 0) : nullptr;
        if (copy && m_list)
            m_list->FillAndSelect(copy);
        return copy != nullptr;
    }
    default:
        return false;
    }
}

bool CSkinManagerEditor::OnChildListKey(CZRO_BaseObject *child, bool ctrl, bool shift, bool alt, unsigned key)
{
    return runCopyListKey(*this, m_window, child, ctrl, shift, alt, key);
}

void CSkinManagerEditor::ShowChildListMenu(CZRO_BaseObject *child, QPoint at)
{
    if (!child)
        return;
    Menu menu;
    fillCopyListMenu(menu);
    const pf::u32 chosen = track(m_window ? m_window->dialog() : nullptr, menu, at);
    if (chosen && ExecuteChildListCommand(chosen, child) && m_list)
        m_list->FillList();
}

// ---- the manager on the object tree

bool CSkinManagerEditor::OnObjectKey(unsigned message, unsigned key, bool, bool)
{
    // WM_SYSKEYDOWN is the message for a key pressed with Alt, so these are Alt+Insert and Alt+U.
    // The key counts as taken even when the command fails; the beep is then the only sign.
    if (message != WM_SYSKEYDOWN || (key != vk::INSERT && key != 'U'))
        return false;
    const bool done = key == vk::INSERT
        ? newSkin(INSERT_LAST, nullptr, CZRO_BaseObject::PasteSelect | CZRO_BaseObject::PasteEditLabel)
            != nullptr
        : m_manager->UndoRemoveChild(m_window);
    if (!done)
        messageBeep(MB_OK);
    return true;
}

void CSkinManagerEditor::ShowContextMenu(QWidget *owner, QPoint global)
{
    Menu menu;
    addItem(menu, CmdNewSkin, IDS_MENU_NEW_SKIN, true);
    addItem(menu, CmdSort, IDS_MENU_SORT_SKINS, true);
    menu.appendSeparator();
    addItem(menu, CmdRestore, IDS_MENU_RESTORE_SKIN, m_manager->holdsRemovedSkin());
    switch (track(owner, menu, global)) {
    case CmdNewSkin:
        // Selecting the new skin puts another editor in place of this one, so nothing here uses a
        // member after the call.
        newSkin(INSERT_LAST, nullptr, CZRO_BaseObject::PasteSelect | CZRO_BaseObject::PasteEditLabel);
        break;
    case CmdSort:
        sortSkins();
        break;
    case CmdRestore:
        m_manager->UndoRemoveChild(m_window);
        break;
    default:
        break;
    }
}
