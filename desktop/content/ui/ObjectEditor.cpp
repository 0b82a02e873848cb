/*
 * An editor carries values between one desktop object and the pages in the window's dialog. The
 * base editor fills the General page from the object, writes edits straight back into it, and
 * keeps a snapshot in m_saved, so undoing means writing that snapshot over the object.
 * CModelPagesEditor passes the same steps on to the object, which handles its own pages. editorFor
 * chooses between them, asking the registered factories first. A separate list of observers hears
 * about tree rows coming and going.
 */
#include "desktop/content/ui/ObjectEditor.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ui/ContentEditors.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <vector>

CObjectEditor::CObjectEditor(CZR_ObjectManagerWindow *window, CZRO_BaseObject *object)
    : m_window(window)
    , m_object(object)
{
}

CObjectEditor::~CObjectEditor() = default;

CCtrlTab2DDlg *CObjectEditor::dialog() const
{
    return m_window ? m_window->dialog() : nullptr;
}

GeneralValues CObjectEditor::currentValues() const
{
    GeneralValues v;
    v.name = m_object->GetName();
    v.caption = m_object->caption();
    v.tooltip = m_object->GetTooltip();
    v.comment = m_object->comment();
    v.syncCaption = m_object->synchronizesCaption();
    v.syncTooltip = m_object->synchronizesTooltip();
    v.useDefaultIcon = m_object->GetUseDefaultIcon();
    v.icon = m_object->ownIconGuid();
    return v;
}

// The snapshot is read from the object, not from the page, so a page taken over from another
// object cannot leak its old values into it. A null page is accepted: the snapshot is still taken,
// and there is nothing to fill.
void CObjectEditor::takeGeneralPage(CDP_Object_General *page)
{
    m_general = page;
    m_object->setGeneralPage(page);
    m_saved = currentValues();
    m_hasSaved = true;
    if (page) {
        page->SetObject(m_object);
        page->SetValues(m_saved);
    }
}

void CObjectEditor::CreatePages(CCtrlTab2DDlg *dialog)
{
    // The row is added only to an empty dialog. If the caller has put rows in already, the page
    // goes into the existing row 0.
    if (dialog->rowCount() == 0)
        dialog->InsertRow(
            0, pf::StringTable::text(IDS_PAGE_GENERAL), pf::StringTable::text(IDS_PAGE_GENERAL_TIP));
    auto *page = new CDP_Object_General;
    takeGeneralPage(page);
    dialog->InsertPage(0, 0, pf::StringTable::text(IDS_PAGE_DESCRIPTION),
        pf::StringTable::text(IDS_PAGE_DESCRIPTION_TIP), page);
}

void CObjectEditor::TakeOverPages(CObjectEditor *previous)
{
    // The old owner lets go before the new one takes the page. If both editors had the same
    // object, clearing afterwards would wipe the page pointer just set.
    CDP_Object_General *page = previous->m_general;
    previous->m_general = nullptr;
    previous->m_object->setGeneralPage(nullptr);
    takeGeneralPage(page);
}

void CObjectEditor::ReleasePages(CCtrlTab2DDlg *dialog)
{
    // Once the pages are out, the pointers to the General page must go too. With m_hasSaved false,
    // a later RestoreEditState does nothing until a page is taken again.
    dialog->RemoveAllPages(true);
    m_general = nullptr;
    m_object->setGeneralPage(nullptr);
    m_hasSaved = false;
}

bool CObjectEditor::ApplyPage(CCtrlTab2DDlgPage *page)
{
    // The null test is needed besides the comparison: without a General page m_general is null as
    // well, so a null page would match it and be dereferenced below.
    if (!page || page != m_general)
        return false;
    const GeneralValues &v = m_general->values();
    // Compared before the setters run, because afterwards the object would already equal the page.
    // The name is not compared here, as it is committed separately through ApplyName.
    const bool changed = v.caption != m_object->caption() || v.tooltip != m_object->GetTooltip()
        || v.comment != m_object->comment() || v.syncCaption != m_object->synchronizesCaption()
        || v.syncTooltip != m_object->synchronizesTooltip()
        || v.useDefaultIcon != m_object->GetUseDefaultIcon() || v.icon != m_object->ownIconGuid();
    m_object->takeCaption(v.caption);
    m_object->takeTooltip(v.tooltip);
    m_object->setComment(v.comment);
    m_object->SetUseDefaultIcon(v.useDefaultIcon);
    m_object->SetIconGuid(v.useDefaultIcon ? CGuid() : v.icon);
    bool reload = false;
    if (v.syncCaption != m_object->synchronizesCaption()) {
        m_object->setSynchronizeCaption(v.syncCaption);
        // Switching synchronization on replaces the caption just taken with the object's name, so
        // the page must be refilled. With name "Tools" and caption "My tools", ticking the box
        // gives caption "Tools". Switching it off keeps the caption as it is.
        if (v.syncCaption)
            m_object->SetCaption(m_object->GetName());
        reload = true;
    }
    if (v.syncTooltip != m_object->synchronizesTooltip()) {
        m_object->setSynchronizeTooltip(v.syncTooltip);
        if (v.syncTooltip)
            m_object->SetTooltip(m_object->GetName());
        reload = true;
    }
    if (reload)
        m_general->SetValues(currentValues());
    if (changed)
        m_object->SetModified();
    return changed;
}

bool CObjectEditor::SaveEditState()
{
    // Without a General page the earlier snapshot stays, and the result is still true.
    if (m_general) {
        m_saved = currentValues();
        m_hasSaved = true;
    }
    return true;
}

void CObjectEditor::RestoreEditState()
{
    if (!m_hasSaved)
        return;
    // Only a name that differs is set back, since that also means refreshing the tree label and
    // the dialog title.
    if (m_object->GetName() != m_saved.name) {
        m_object->SetName(m_saved.name, true);
        if (m_window)
            m_window->RefreshLabel(m_object);
        // The pages' title names the object as it is again.
        if (CCtrlTab2DDlg *d = dialog())
            d->SetTitle(m_object->GetTitle());
    }
    m_object->takeCaption(m_saved.caption);
    m_object->takeTooltip(m_saved.tooltip);
    m_object->setComment(m_saved.comment);
    m_object->setSynchronizeCaption(m_saved.syncCaption);
    m_object->setSynchronizeTooltip(m_saved.syncTooltip);
    m_object->SetIconGuid(m_saved.icon);
    m_object->SetUseDefaultIcon(m_saved.useDefaultIcon);
    if (m_general)
        m_general->SetValues(currentValues());
    if (CZRO_BaseObject *parent = m_object->parentObject())
        parent->OnChildModified(m_object);
}

bool CObjectEditor::CommitNameEdit()
{
    // True also means there was nothing to commit: no General page, another page in front, or the
    // focus outside the name field. Only ApplyName can make this false.
    if (!m_general || !dialog() || dialog()->GetActivePage() != m_general || !m_general->nameHasFocus())
        return true;
    return m_general->ApplyName();
}

bool CObjectEditor::CommitTypedName()
{
    return !m_general || !dialog() || m_general->ApplyName();
}

bool CObjectEditor::CanLeavePages()
{
    return !m_general || m_general->CanDeactivate();
}

bool CObjectEditor::AllowDefaultReturn()
{
    return !m_general || !m_general->commentHasFocus();
}

bool CObjectEditor::undoChanges()
{
    CCtrlTab2DDlg *d = dialog();
    if (!d || !d->IsModified())
        return false;
    // A dialog that is not null implies a window, so m_window needs no test of its own. The
    // modified state is cleared last, so whatever the restore marks as modified is cleared with
    // it.
    RestoreEditState();
    m_window->clearPropertiesModified();
    return true;
}

bool CObjectEditor::OnObjectKey(unsigned, unsigned, bool, bool)
{
    return false;
}

void CObjectEditor::ShowContextMenu(QWidget *, QPoint) { }

namespace {
std::vector<ObjectEditorFactory> &editorFactories()
{
    // A static inside the function is built on first use, so a factory can register during static
    // initialization whatever the order of the source files.
    static std::vector<ObjectEditorFactory> factories;
    return factories;
}
} // namespace

void addObjectEditorFactory(ObjectEditorFactory factory)
{
    editorFactories().push_back(std::move(factory));
}

namespace {

std::vector<TreeItemObserver> &treeItemObservers()
{
    static std::vector<TreeItemObserver> observers;
    return observers;
}

} // namespace

void addTreeItemObserver(TreeItemObserver observer)
{
    treeItemObservers().push_back(std::move(observer));
}

void notifyTreeItem(int typeCode, bool added)
{
    // The loop runs over the live vector, so an observer must not add another one from inside its
    // call: growing the vector would invalidate the iteration.
    for (const TreeItemObserver &observer : treeItemObservers())
        observer(typeCode, added);
}

void CObjectEditor::OnPageNotify(CCtrlTab2DDlgPage *, bool) { }

// ---- an object with pages of its own

namespace {
constexpr pf::u32 undoCommand = 51037;
}

void CModelPagesEditor::CreatePages(CCtrlTab2DDlg *dialog)
{
    CCtrlTab2DDlgPage *before = dialog ? dialog->GetActivePage() : nullptr;
    // takeGeneralPage is not called here, so m_general stays null and the inherited
    // CommitNameEdit, CommitTypedName and CanLeavePages return true without doing anything.
    m_object->CreatePropertyPages(dialog, nullptr);
    // A page that stayed shown while the pages went in was announced to the
    // editor before: the object hears of it now (one that came up meanwhile
    // came to this editor already).
    if (CCtrlTab2DDlgPage *shown = dialog ? dialog->GetActivePage() : nullptr; shown && shown == before)
        m_object->OnPageNotify(dialog, shown, true);
}

void CModelPagesEditor::TakeOverPages(CObjectEditor *previous)
{
    // No page is reused. The virtual call lets the previous editor clean up in its own way before
    // this object builds its pages in the same dialog.
    previous->ReleasePages(dialog());
    CreatePages(dialog());
}

void CModelPagesEditor::ReleasePages(CCtrlTab2DDlg *dialog)
{
    // The object releases its pages while they are still in the dialog; the base call then empties
    // the dialog.
    m_object->ReleasePropertyPages(dialog, false);
    CObjectEditor::ReleasePages(dialog);
}

bool CModelPagesEditor::ApplyPage(CCtrlTab2DDlgPage *page)
{
    return m_object->ApplyPage(page);
}

bool CModelPagesEditor::SaveEditState()
{
    return m_object->SaveEditState(0);
}

void CModelPagesEditor::RestoreEditState()
{
    m_object->RestoreEditState(m_window);
}

bool CModelPagesEditor::AllowDefaultReturn()
{
    return m_object->AllowDefaultReturn();
}

bool CModelPagesEditor::AllowDefaultEscape()
{
    return m_object->AllowDefaultEscape();
}

void CModelPagesEditor::OnPageNotify(CCtrlTab2DDlgPage *page, bool activated)
{
    if (CCtrlTab2DDlg *d = dialog())
        m_object->OnPageNotify(d, page, activated);
}

bool CModelPagesEditor::OnObjectKey(unsigned message, unsigned key, bool ctrl, bool shift)
{
    // Exactly Ctrl+Z counts, and only with the undo menu switched on. The key is then reported as
    // handled even when there was nothing to undo.
    if (!m_undoMenu || message != pf::ui::WM_KEYDOWN || key != 'Z' || !ctrl || shift)
        return false;
    if (!undoChanges())
        pf::ui::messageBeep(pf::ui::MB_OK);
    return true;
}

pf::u32 CObjectEditor::trackMenu(QWidget *owner, const pf::ui::Menu &menu, QPoint global) const
{
    const ContentUiHooks &ui = content().ui;
    if (!ui.popupMenu)
        return 0;
    // The notice must live for as long as the menu is up. It is destroyed only after popupMenu has
    // returned, and it is not made at all when there is no hook.
    const pf::ui::PopupMenuNotice notice;
    return ui.popupMenu(owner, menu, global.x(), global.y());
}

void CModelPagesEditor::ShowContextMenu(QWidget *owner, QPoint global)
{
    if (!m_undoMenu)
        return;
    pf::ui::Menu menu;
    const bool modified = dialog() && dialog()->IsModified();
    menu.append(modified ? pf::ui::mf::STRING : pf::ui::mf::GRAYED, undoCommand,
        pf::StringTable::text(IDS_MENU_UNDO_CHANGES));
    if (trackMenu(owner, menu, global) == undoCommand)
        undoChanges();
}

std::unique_ptr<CObjectEditor> editorFor(CZR_ObjectManagerWindow *window, CZRO_BaseObject *object)
{
    // The first editor that is not null wins, so a registered factory can take an object before
    // the content kinds see it. The last line catches all other objects, so the result is not
    // null.
    for (const ObjectEditorFactory &factory : editorFactories())
        if (auto editor = factory(window, object))
            return editor;
    if (auto editor = contentEditorFor(window, object))
        return editor;
    // Made without setUndoMenu, so this editor leaves Ctrl+Z unhandled and shows no context menu.
    if (dynamic_cast<CZRO_AliasManager *>(object))
        return std::make_unique<CModelPagesEditor>(window, object);
    return std::make_unique<CObjectEditor>(window, object);
}
