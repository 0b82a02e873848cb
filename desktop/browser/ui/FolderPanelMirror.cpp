// The folder section's tree mirrored in a child view.

#include "desktop/browser/ui/FolderPanelMirror.h"

#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/FolderPanelTrees.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/ZR_TreeView.h"
#include "platform/com/ComPtr.h"

using namespace pf::shell;

CZR_PanelView *CFolderPanelMirror::create(CZR_Panel *owner, QWidget *parent)
{
    CFolderPanelView &view = m_folderView;
    if (!view.m_tree || !view.m_engine) {
        if (m_child)
            m_child->AddRef();
        return m_child;
    }
    auto *child = new CZR_TreeView(owner, view.m_engine, &view, 0);
    pf::ComPtr<CZR_TreeView> made = pf::ComPtr<CZR_TreeView>::adopt(child);
    m_child = child;
    const IdList root = view.m_trees->sectionRoot();
    if (!child->SetFolder(root.isNull() ? nullptr : root.data())
        || !child->Create(parent, 1, false, true, false) || !child->CopyNodesFrom(view.m_tree)) {
        child->Detach();
        return nullptr;
    }
    return made.detach();
}

void CFolderPanelMirror::select(HTREEITEM item)
{
    CCtrlBrowserTree *tree = m_folderView.m_tree;
    if (!tree || !item)
        return;
    const quintptr node = tree->FindItemByData(quintptr(item), 0);
    if (node && node != tree->GetCaret()) {
        tree->SelectItem(node);
        m_folderView.UpdateList(0, 0, CFolderPanelView::SectionTree);
    }
}

void CFolderPanelMirror::gone(CZR_TreeView *child)
{
    if (m_child == child)
        m_child = nullptr;
}

void CFolderPanelMirror::detachChild()
{
    if (CZR_TreeView *child = m_child) {
        m_child = nullptr;
        child->Detach();
    }
}
