#pragma once
// The optional trees of a panel's tree pane, chosen by a program-wide bit
// set: the shell desktop (2, control 1004), the engine's start folder (4,
// 1001), History (8, 1003; no such folder here, so it stays empty),
// Favorites (16, 1002) and the desktop's own objects (32, 1005). The set
// makes the trees of the bits, fills their roots, drops the trees whose bit
// goes, and gives the object tree's context menu.
//
// Ownership: the trees are children of the parent window given; the set
// deletes them when their bit goes or the set goes.
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <QPointer>

#include <array>

class CCtrlBrowserTree;
class CShellBrowserEngine;
class CZRO_BaseObject;
class QWidget;

namespace pf::ui {
class Menu;
}

class CPanelTrees
{
public:
    enum Bit : pf::u32 {
        DesktopTree = 2,
        StartFolderTree = 4,
        HistoryTree = 8,
        FavoritesTree = 16,
        ObjectTree = 32
    };

    // `cabinets` is the Duzeved Oruzoza the object tree shows (may be null).
    CPanelTrees(CShellBrowserEngine *engine, QWidget *parent, CZRO_BaseObject *cabinets);
    ~CPanelTrees();

    // Makes and fills the trees of the setting's bits; drops the others.
    void UpdateTrees(pf::u32 setting);
    pf::u32 GetTreeBits() const;
    CCtrlBrowserTree *tree(Bit bit) const;
    // Empties the object tree and fills it with the cabinets again.
    bool FillObjectTree();

    // The object tree's menu for a node: by the object's type (Duzeved
    // Oruzoza, cabinet, drawer, section), "&Expand Node" on a collapsed
    // node, "Collapse &Node" on an expanded one. False for other types.
    static bool ObjectTreeMenu(const CZRO_BaseObject *object, bool expanded, pf::ui::Menu *menu);
    // -1 other types, 0 the Duzeved Oruzoza, 1 a cabinet, 2 a drawer, 3 a section.
    static int GetObjectTreeKind(const CZRO_BaseObject *object);

private:
    CCtrlBrowserTree *make(int slot);
    void fillRoot(int slot);

    CShellBrowserEngine *m_engine;
    QPointer<QWidget> m_parent;
    CZRO_BaseObject *m_cabinets;
    std::array<QPointer<CCtrlBrowserTree>, 5> m_trees;
};
