#pragma once
// The trees of a folder section's tree pane: its own section tree and the
// panel's trees lent to it as further pages (desktop, start folder,
// history, favourites, cabinets), the node each tree last showed, and the
// tabs that bring one to the front.

#include "desktop/browser/ShellItemData.h"
#include "desktop/browser/ui/FolderViewDrops.h"
#include "platform/com/ComPtr.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QIcon>
#include <QPointer>

class CCtrlBrowserTree;
class CFolderPanelView;
class QWidget;

class CFolderPanelTrees
{
public:
    explicit CFolderPanelTrees(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelTrees(const CFolderPanelTrees &) = delete;
    CFolderPanelTrees &operator=(const CFolderPanelTrees &) = delete;

    // The desktop's two tree-tab settings.
    struct TabSettings
    {
        bool listFollowsTreeTabs = false;
        bool syncTreesOnTabSwitch = true;
    };
    static TabSettings &tabSettings();
    // The tree pane page picture of a tree kind, where the screen has more
    // than 16 bits a pixel (none otherwise).
    static QIcon pageIcon(int kind);

    // The lent trees join the tree pane (null ones left out); the tree of
    // `kind` comes to the front with its own selection. Detach takes every
    // one out again (hidden, owned by the panel, no owner).
    void attach(CCtrlBrowserTree *bookmark, CCtrlBrowserTree *desktop, CCtrlBrowserTree *history,
        CCtrlBrowserTree *favorites, CCtrlBrowserTree *cabinets, int kind);
    void detach();
    // 2 to 6 the lent ones (null when not lent), any other the section tree.
    CCtrlBrowserTree *tree(int kind) const;
    // The kind of a lent tree's window; 1 for any other.
    int kindOf(const QWidget *tree) const;
    int kindOfPage(int index) const;
    // 1 the section tree, else the kind of the lent tree in front.
    int frontKind() const;
    // The folder tree in front; null while the cabinets tree is.
    CCtrlBrowserTree *frontFolderTree() const;
    // The list's tree and its node while that tree still holds it.
    CCtrlBrowserTree *listTree(quintptr *node) const;

    // The node a tree last had shown (0 none or gone), and noting it.
    quintptr rememberedNode(int kind) const;
    void remember(int kind, quintptr node);
    // Brings the tree of the kind to the front without setting it to the
    // section tree's folder (a path of its own is chosen in it next).
    void selectKindUnsynced(int kind);

    // The tree pane's tabs: the tree coming to the front shows the section
    // tree's folder; the list may follow the tree in front.
    void tabChanging(int index);
    void tabChanged(int index);

    // What the panel's trees tell the view they are lent to: a node of
    // `tree` is about to go (the list lets go of a folder at or below it and
    // the tree's selection moves to one that stays), an item was renamed
    // (the list shows its folder again under the new name).
    void sharedNodeGoing(CCtrlBrowserTree *tree, quintptr node);
    void sharedItemRenamed(HTREEITEM item);

    // The section tree's root: the link's folder, or the engine's web item
    // for a web address.
    pf::shell::IdList sectionRoot() const;

private:
    CFolderPanelView &m_folderView;
    // The panel's trees lent to the view, by kind 2 .. 6 (slot kind - 2).
    QPointer<CCtrlBrowserTree> m_shared[5];
    // The lent folder trees take drops as the section tree does.
    pf::ComPtr<CFolderTreeDrops> m_sharedDrops[5];
    // The node each tree last had shown or had selected when lent, by kind 1 .. 6.
    quintptr m_remembered[6] = {};
    bool m_noTabSync = false; // a tree comes to the front to select a path of its own
};
