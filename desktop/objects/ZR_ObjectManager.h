#pragma once
// The object-manager controller as the object tree sees it: the "Desktop
// Management" window mirrors the tree, and every tree operation that changes
// it tells the controller here. The controller (its window, its tree view and
// the properties dialog of the selected object) implements these calls; the
// Desktop Manager answers the open one from GetObjectManager.
//
// Threading: the main thread only. Errors: none; a call about an object the
// window does not show does nothing.

#include "desktop/objects/ChildPosition.h"

class CZR_ObjectManager
{
public:
    // The tree item of an object just added to parent, after the item of the
    // given sibling (first for INSERT_FIRST, last for INSERT_LAST).
    virtual void InsertObject(
        CZRO_BaseObject *parent, CZRO_BaseObject *object, ChildPosition after, bool select)
        = 0;
    // Moves (or inserts) the object's item under parent after the given
    // sibling and keeps it selected.
    virtual void UpdateObject(CZRO_BaseObject *object, CZRO_BaseObject *parent, ChildPosition after) = 0;
    // The object is leaving its parent: its item goes (the selection moves
    // to a sibling, or to the parent with toParent).
    virtual bool RemoveObject(CZRO_BaseObject *object, bool toParent) = 0;
    // When another object's pages are open, that object refills its
    // Children page.
    virtual void RefreshSelectionPages(CZRO_BaseObject *object) = 0;
    virtual void SelectObject(CZRO_BaseObject *object, bool nearest) = 0;
    virtual void EditLabel(CZRO_BaseObject *object) = 0;
    // The object was renamed: its item shows the new name.
    virtual void RefreshLabel(CZRO_BaseObject *) { }
    // The properties dialog forgets its changes: no modified mark, Undo and
    // Apply disabled.
    virtual void clearPropertiesModified() = 0;
    // The window goes, as its close box would close it.
    virtual void CloseWindow() { }
    // Two values the Desktop Manager keeps for the window from one opening
    // to the next without reading them: handed in before the window shows,
    // read back once it has closed.
    virtual void SetSavedValues(int, int) { }
    virtual void GetSavedValues(int *, int *) const { }
    // The mode the window ended in (1 with its tree pane shown, 0 without),
    // read back once it has closed; a window without one leaves it as is.
    virtual void GetFinalMode(int *) const { }
    // The program is idle: the open pages update their command states.
    virtual void OnIdle() { }

protected:
    ~CZR_ObjectManager() = default;
};
