#pragma once
// The Skin Manager in the Desktop Management window: its one "Skins" page
// (the numbered list of skins with New, Delete, Move Up, Move Down and
// Create Copy), the list's keys and menu, and the manager's own keys and
// menu on the object tree (new skin, sort by name, restore the last
// deleted skin). A manager holds at most 128 skins.
//
// UI thread only.

#include "desktop/content/ui/DP_Object_Children.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/objects/ChildPosition.h"

class CZRO_SkinManager;

class CSkinManagerEditor : public CObjectEditor, public IChildListOwner
{
public:
    CSkinManagerEditor(CZR_ObjectManagerWindow *window, CZRO_SkinManager *manager);

    void CreatePages(CCtrlTab2DDlg *dialog) override;
    void TakeOverPages(CObjectEditor *previous) override;
    void ReleasePages(CCtrlTab2DDlg *dialog) override;
    void OnPageNotify(CCtrlTab2DDlgPage *page, bool activated) override;
    bool OnObjectKey(unsigned message, unsigned key, bool ctrl, bool shift) override;
    void ShowContextMenu(QWidget *owner, QPoint global) override;

    void UpdateChildListButtons(
        CZRO_BaseObject *child, bool oneSelected, QToolBar *toolbar, bool listHasFocus) override;
    bool ExecuteChildListCommand(unsigned command, CZRO_BaseObject *child) override;
    bool OnChildListKey(CZRO_BaseObject *child, bool ctrl, bool shift, bool alt, unsigned key) override;
    void ShowChildListMenu(CZRO_BaseObject *child, QPoint at) override;

    // Reloads the list unless a Delete from it is under way.
    void RefreshListPage();
    CDP_Object_Children *listPage() const { return m_list; }
    CZRO_SkinManager *manager() const { return m_manager; }

private:
    // A new skin (from the template, or a copy of source) at the position.
    CZRO_BaseObject *newSkin(ChildPosition position, CZRO_BaseObject *source, unsigned pasteFlags);
    void sortSkins();

    CZRO_SkinManager *m_manager;
    CDP_Object_Children *m_list = nullptr;
};
