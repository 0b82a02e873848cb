#pragma once
// The optional trees of a panel's tree pane as the panel sees them: made and
// dropped by the program-wide tree setting (bits 2 desktop, 4 start folder,
// 8 history, 16 favourites, 32 the desktop's objects), lent to the section
// view that is current and taken back from it. The file browser gives the
// real ones (widgets); without them a panel has no trees.
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <QtGlobal>

class CZR_PanelView;
class CZRO_BaseObject;
class CZRO_Cabinet;

class IPanelTrees
{
public:
    virtual ~IPanelTrees() = default;
    // Makes the trees of the setting's bits that are missing (their roots
    // filled) and drops the others; nothing when the bits are those there.
    virtual void UpdateTrees(pf::u32 setting) = 0;
    virtual pf::u32 GetTreeBits() const = 0;
    // Every tree fills its root again.
    virtual void FillTreeRoots() = 0;
    // The view shows the trees (its tree pane takes them) with the value it
    // handed back last time; another view that had them gives them back.
    virtual void LendTrees(CZR_PanelView *view, int value) = 0;
    virtual void TakeBackTrees() = 0;
    virtual CZR_PanelView *treeHostView() const = 0;
    // A section view is going: the trees leave it first.
    virtual void ViewGoing(CZR_PanelView *view) = 0;
    // A change notice of the desktop's objects (the panel's own arguments:
    // the cabinet, or none for the cabinets themselves): the object tree
    // follows it.
    virtual void OnObjectTreeChange(
        CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr other, qintptr count)
    {
    }
};
