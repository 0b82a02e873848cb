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

#include "desktop/browser/ui/ZR_PanelTreesView.h"
#include "desktop/panels/IPanelTrees.h"
#include "platform/core/Types.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class CCtrlBrowserTree;
class CShellBrowserEngine;
class CZRO_BaseObject;
class CZR_Panel;
class CZR_PanelApp;

namespace pf::image {
class ImageList;
}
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

    // The images the object tree draws, by its kinds (asked at each drawing).
    using ObjectImages = std::function<const pf::image::ImageList *()>;
    // `cabinets` is the Duzeved Oruzoza the object tree shows (may be null).
    CPanelTrees(CShellBrowserEngine *engine, QWidget *parent, CZRO_BaseObject *cabinets,
        ObjectImages objectImages = {});
    ~CPanelTrees();

    // Makes and fills the trees of the setting's bits; drops the others.
    void UpdateTrees(pf::u32 setting);
    pf::u32 GetTreeBits() const;
    CCtrlBrowserTree *tree(Bit bit) const;
    // Empties the object tree and fills it with the cabinets again.
    bool FillObjectTree();
    // Keeps the object tree in step with a change notice of the desktop's
    // objects: the cabinets' own (codes 1 to 6, `cabinet` none or the one
    // concerned) and a cabinet's (7 and above): nodes are refreshed,
    // inserted, removed and moved to the object's place.
    void OnObjectTreeChange(
        CZRO_BaseObject *cabinet, int code, CZRO_BaseObject *object, qintptr other, qintptr count);

    // The object tree's menu for a node: by the object's type (Duzeved
    // Oruzoza, cabinet, drawer, section), "&Expand Node" on a collapsed
    // node, "Collapse &Node" on an expanded one. False for other types.
    static bool ObjectTreeMenu(const CZRO_BaseObject *object, bool expanded, pf::ui::Menu *menu);
    // -1 other types, 0 the Duzeved Oruzoza, 1 a cabinet, 2 a drawer, 3 a section.
    static int GetObjectTreeKind(const CZRO_BaseObject *object);
    // The object tree's context menu for a node at the screen point, and
    // its choice: Customize, Switch To and Show Content through the panel
    // (none: only the tree's own), expand or collapse the node.
    void ShowObjectTreeMenu(quintptr node, int x, int y, CZR_PanelApp *panel);
    void RunObjectTreeCommand(unsigned id, quintptr node, CZR_PanelApp *panel);
    // The object a node of the object tree shows (null none).
    CZRO_BaseObject *objectOf(quintptr node) const;
    // A section's link target opened by the panel: a folder in the file
    // browser, a file or an address as a page. Nothing for other objects.
    static void ShowContent(CZR_PanelApp *panel, CZRO_BaseObject *object);

private:
    CCtrlBrowserTree *make(int slot);
    void fillRoot(int slot);
    // The object's node below `start` (the whole tree for the root), 0 none.
    quintptr nodeOf(const CZRO_BaseObject *object, quintptr start = 0) const;
    // Makes the object's node again at its place among its siblings, with
    // its branch, expansion and selection; a new object gets its node.
    void placeNode(CZRO_BaseObject *object);
    void removeNode(const CZRO_BaseObject *object);
    void refillChildren(CZRO_BaseObject *object);

    CShellBrowserEngine *m_engine;
    QPointer<QWidget> m_parent;
    CZRO_BaseObject *m_cabinets;
    ObjectImages m_objectImages;
    std::array<QPointer<CCtrlBrowserTree>, 5> m_trees;
};

// What a panel of the main window holds of its trees: the trees of the
// setting, the view that keeps the folder trees in step with the engine,
// and the lending to the panel's current folder view (its tree pane shows
// them as further pages). A choice in a lent folder tree shows that folder
// in the view's list.
class CPanelTreesSet : public IPanelTrees
{
public:
    CPanelTreesSet(CZR_Panel *panel, CShellBrowserEngine *engine, CZRO_BaseObject *cabinets);
    ~CPanelTreesSet() override;

    void UpdateTrees(pf::u32 setting) override;
    pf::u32 GetTreeBits() const override { return m_trees.GetTreeBits(); }
    void FillTreeRoots() override;
    void LendTrees(CZR_PanelView *view, int value) override;
    void TakeBackTrees() override;
    CZR_PanelView *treeHostView() const override { return m_host; }
    void ViewGoing(CZR_PanelView *view) override;
    void OnObjectTreeChange(
        CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr other, qintptr count) override;

    CPanelTrees &trees() { return m_trees; }
    CZR_PanelTreesView *contentView() const { return m_contentView.get(); }

private:
    class ObjectTreeOwner;
    void handTreesToContentView();

    CShellBrowserEngine *m_engine;
    std::unique_ptr<QWidget> m_treeFrame;
    CPanelTrees m_trees;
    std::unique_ptr<CZR_PanelTreesView> m_contentView;
    std::unique_ptr<ObjectTreeOwner> m_objectOwner;
    CZR_PanelApp *m_panel = nullptr;
    CZR_PanelView *m_host = nullptr;
    int m_savedValue = 0;
};

// The panels of the main window get their trees from here; the program
// calls it once.
void InstallPanelTrees();
