#pragma once
// The editing side of a desktop object in the Desktop Management window:
// its pages, the copy Cancel and Undo go back to, its keys on the object
// tree and its context menu there. The window keeps one editor for the
// object whose pages it shows; editorFor makes the one of the object's kind
// (the base edits the General page of any object).
//
// Protocol: the window applies the dialog and then either hands the pages
// to an editor of the same kind (TakeOverPages) or releases them and has
// the new editor build its own (CreatePages). Every change on a page is
// taken at once (ApplyPage); Apply renews the saved copy (SaveEditState),
// Cancel of a modified dialog and Undo restore it (RestoreEditState).
//
// Threading: the UI thread.

#include "desktop/content/ContentServices.h"
#include "desktop/content/ui/DP_Object_General.h"

#include <QPoint>

#include <functional>
#include <memory>

class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class CZRO_BaseObject;
class CZR_ObjectManagerWindow;
namespace pf::ui {
class Menu;
}

class CObjectEditor
{
public:
    CObjectEditor(CZR_ObjectManagerWindow *window, CZRO_BaseObject *object);
    virtual ~CObjectEditor();
    CObjectEditor(const CObjectEditor &) = delete;
    CObjectEditor &operator=(const CObjectEditor &) = delete;

    CZRO_BaseObject *object() const { return m_object; }
    // The services of the edited object's tree.
    ContentServices &content() const { return contentOf(m_object); }
    CZR_ObjectManagerWindow *window() const { return m_window; }
    CCtrlTab2DDlg *dialog() const;

    // ---- pages
    virtual void CreatePages(CCtrlTab2DDlg *dialog);
    // The previous editor's object is of this kind: its pages come over.
    virtual void TakeOverPages(CObjectEditor *previous);
    virtual void ReleasePages(CCtrlTab2DDlg *dialog);
    virtual bool ApplyPage(CCtrlTab2DDlgPage *page);
    virtual bool SaveEditState();
    virtual void RestoreEditState();
    // The typed name of the General page is committed before OK and Cancel.
    virtual bool CommitNameEdit();
    // The General page's typed name, committed wherever the focus is (OK).
    bool CommitTypedName();
    virtual bool CanLeavePages();
    virtual bool AllowDefaultReturn();
    virtual bool AllowDefaultEscape() { return true; }
    // The dialog shows (activated) or leaves a page.
    virtual void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated);
    CDP_Object_General *generalPage() const { return m_general; }

    // ---- the object tree
    // (WM_KEYDOWN or WM_SYSKEYDOWN, virtual key): true when handled.
    virtual bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool shift);
    virtual void ShowContextMenu(QWidget *owner, QPoint global);

protected:
    // The General page's values from the object.
    GeneralValues currentValues() const;
    void takeGeneralPage(CDP_Object_General *page);
    // Undo Changes (Ctrl+Z and the menus): false when nothing is modified.
    bool undoChanges();
    // The tree's context menu at the screen point while the program knows
    // a menu is up; the chosen command, 0 for none (or no menu hook).
    pf::u32 trackMenu(QWidget *owner, const pf::ui::Menu &menu, QPoint global) const;
    // The dialog the pages went into: the one CreatePages was given (a
    // window's, or a dialog of its own), else the window's.
    CCtrlTab2DDlg *pagesDialog() const { return m_pagesDialog ? m_pagesDialog : dialog(); }

    CZR_ObjectManagerWindow *m_window;
    CZRO_BaseObject *m_object;
    CDP_Object_General *m_general = nullptr;
    GeneralValues m_saved;
    bool m_hasSaved = false;
    CCtrlTab2DDlg *m_pagesDialog = nullptr;
};

// The editor of an object that builds, applies, saves, restores and
// releases its pages itself (the managers with pages of their own).
class CModelPagesEditor : public CObjectEditor
{
public:
    using CObjectEditor::CObjectEditor;
    void CreatePages(CCtrlTab2DDlg *dialog) override;
    void TakeOverPages(CObjectEditor *previous) override;
    void ReleasePages(CCtrlTab2DDlg *dialog) override;
    bool ApplyPage(CCtrlTab2DDlgPage *page) override;
    bool SaveEditState() override;
    void RestoreEditState() override;
    bool AllowDefaultReturn() override;
    bool AllowDefaultEscape() override;
    void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated) override;
    // Ctrl+Z and the tree menu's one item undo the pages' changes (the
    // Toolbar and Shortcut Managers); Ctrl+Z beeps when there are none.
    void setUndoMenu(bool on) { m_undoMenu = on; }
    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool shift) override;
    void ShowContextMenu(QWidget *owner, QPoint global) override;

private:
    bool m_undoMenu = false;
};

class CDP_Object_ChildList;

// A manager whose one row, "General", lists its children (the Desktop
// Manager's managers, the Filter Manager's two lists), any of which Enter or
// a double-click chooses in the tree.
class CChildListEditor : public CObjectEditor
{
public:
    using CObjectEditor::CObjectEditor;
    void CreatePages(CCtrlTab2DDlg *dialog) override;
    void ReleasePages(CCtrlTab2DDlg *dialog) override;
    void RestoreEditState() override { }
    // The list is the one row: its tab names it, a strip of rows under it
    // would offer nothing to choose.
    void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated) override;
    // Return in the list chooses the child, it does not press OK.
    bool AllowDefaultReturn() override;

private:
    CDP_Object_ChildList *m_list = nullptr;
};

std::unique_ptr<CObjectEditor> editorFor(CZR_ObjectManagerWindow *window, CZRO_BaseObject *object);

// Editors of kinds whose pages live in other libraries (the skins): asked
// before the content kinds; null for an object not theirs.
using ObjectEditorFactory
    = std::function<std::unique_ptr<CObjectEditor>(CZR_ObjectManagerWindow *, CZRO_BaseObject *)>;
void addObjectEditorFactory(ObjectEditorFactory factory);

// Rows of the Desktop Management window's tree come (added) and go, by the
// type code of their object; kinds that count their rows listen.
using TreeItemObserver = std::function<void(int typeCode, bool added)>;
void addTreeItemObserver(TreeItemObserver observer);
void notifyTreeItem(int typeCode, bool added);
