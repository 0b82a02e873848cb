#pragma once
// The folder tree that mirrors a folder section's tree elsewhere (a child
// view the panel places): it starts as a copy of the section tree, and a
// selection made in it is selected here. One at a time; not owned.

#include "desktop/browser/ShellItemData.h"

class CFolderPanelView;
class CZR_Panel;
class CZR_PanelView;
class CZR_TreeView;
class QWidget;

class CFolderPanelMirror
{
public:
    explicit CFolderPanelMirror(CFolderPanelView &view)
        : m_folderView(view)
    {
    }
    CFolderPanelMirror(const CFolderPanelMirror &) = delete;
    CFolderPanelMirror &operator=(const CFolderPanelMirror &) = delete;

    // One reference for the caller; null without a tree (or the one there
    // is, with a reference).
    CZR_PanelView *create(CZR_Panel *owner, QWidget *parent);
    void select(HTREEITEM item);
    void gone(CZR_TreeView *child);
    // The mirror has nothing left to mirror.
    void detachChild();
    CZR_TreeView *child() const { return m_child; }

private:
    CFolderPanelView &m_folderView;
    CZR_TreeView *m_child = nullptr; // not owned
};
