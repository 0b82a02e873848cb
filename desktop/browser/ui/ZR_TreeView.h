#pragma once
// CZR_TreeView: one folder tree in a frame window of its own, kept in step
// with the shell namespace by the engine's change notices. It is the folder
// picker of the dialog panel (dialogs and the wizards' New Section pages):
// Enter, a click (hover pickers) or a double click end the choice with 1,
// Escape with 0, through the owner panel's Shutdown; a loss of the focus
// tells the panel (OnViewDeactivated), and the tree's folder going away
// tells it too (OnViewTargetLost).
//
// Ownership: the view is owned by whoever made it; its windows are owned by
// the parent window they are made in until Detach destroys them. The last
// chosen folder is kept as a copy, so it stays readable after Detach.
// Threading: the main thread only (the engine notifies there).

#include "desktop/browser/ChangeListener.h"
#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/panels/ZR_PanelView.h"
#include "platform/shell/IdList.h"

#include <QPointer>

#include <functional>

class CShellBrowserEngine;
class CWndBrowserView;

class CZR_TreeView;

// The view whose folder tree a child tree view mirrors (a panel's folder
// view): it selects what the child selects and forgets the child when it
// goes.
class ITreeMirrorParent
{
public:
    virtual void MirrorSelect(HTREEITEM item) = 0;
    virtual void MirrorGone(CZR_TreeView *child) = 0;

protected:
    ~ITreeMirrorParent() = default;
};

class CZR_TreeView : public CZR_PanelView, public IBrowserTreeOwner, public ChangeListener
{
public:
    // (the new selection's list, owned by the engine; the callback's data)
    using SelChangeCallback = std::function<void(const pf::u8 *list, void *data)>;

    CZR_TreeView(CZR_Panel *owner, CShellBrowserEngine *engine, ITreeMirrorParent *parentView, pf::u32 flags);
    ~CZR_TreeView() override;

    // The tree's root (null: the shell desktop); registers with the engine.
    int SetFolder(const pf::u8 *list);
    // The frame and the tree: picker trees end the choice on Enter, Escape
    // and clicks (hover pickers) or double clicks. 1, or 0 with nothing
    // left behind.
    int Create(QWidget *parent, int id, bool fillNow, bool picker, bool noHover);
    bool EnsureTreeFilled();
    // Takes the nodes of another tree of the engine as they stand (its
    // expanded branches and its selection); the tree then counts as filled.
    bool CopyNodesFrom(const CCtrlBrowserTree *source);
    // Selects the folder's node (made along the path), expanding it when asked.
    bool SelectPath(const pf::u8 *list, bool expand);
    void SetTreeOption(int value) { m_treeOption = value; }
    int treeOption() const { return m_treeOption; }
    int ResetTree();
    void Detach();
    void EndView(int code);

    void setSelChangeCallback(SelChangeCallback callback, void *data)
    {
        m_selChange = std::move(callback);
        m_selChangeData = data;
    }
    int resultCode() const { return m_resultCode; }
    QWidget *frameWindow() const;
    CCtrlBrowserTree *tree() const { return m_tree; }
    bool treeFilled() const { return m_treeFilled; }
    quintptr selectedItem() const { return m_selectedItem; }
    HTREEITEM selectedObject() const { return m_selectedObject; }
    // A pick in a copy of a view's tree: that view shows the chosen folder.
    void ConfirmChoice();
    // A copy of the last chosen folder's list (null when none).
    const pf::shell::IdList &chosenList() const { return m_chosen; }
    const pf::shell::IdList &ownPidl() const { return m_ownPidl; }
    CShellBrowserEngine *engine() const { return m_engine; }
    // Suppresses the focus reports (the owner's modal phase).
    void setFocusReportsSuppressed(bool on) { m_focusSuppressed = on; }

    // IBrowserTreeOwner
    void OnTreeChoose(bool accept) override;
    void OnPaneActivate(bool active, int pane) override;
    void OnTreeSelectionChanged() override;
    bool OnTreeSelectionActivated(quintptr node, int flag, bool *cancelNextEdit) override;
    void RequestListUpdate(int force, int check, int source) override;

    // ChangeListener (the engine's notices, applied to the one tree)
    void ItemChanged(HTREEITEM item) override;
    void ItemUpdated(HTREEITEM item, const pf::u8 *list) override;
    void ItemsAdded(HTREEITEM parent, int count, const AddedItem *items) override;
    void ItemsRemoved(
        HTREEITEM parent, int count, const HTREEITEM *items, const pf::u8 *const *lists) override;
    void ItemRenamed(HTREEITEM item, const pf::u8 *oldList, const pf::u8 *newList) override;
    void ItemReset(HTREEITEM item) override;
    void ItemRefilled(HTREEITEM item) override;
    bool ShowsItem(HTREEITEM item) override;
    bool CanRefreshView(int) override { return false; }

private:
    quintptr nodeOf(HTREEITEM item) const;
    void collapseReset(quintptr node, bool children);
    void sortChildren(quintptr node);
    void targetLost();
    void OnSelChanged();
    bool rootLiesUnder(const pf::u8 *const *lists, const HTREEITEM *items, int count) const;

    CShellBrowserEngine *m_engine;
    ITreeMirrorParent *m_parentView;
    pf::u32 m_flags;
    int m_resultCode = 0;
    SelChangeCallback m_selChange;
    void *m_selChangeData = nullptr;
    QPointer<CWndBrowserView> m_frame;
    QPointer<CCtrlBrowserTree> m_tree;
    pf::shell::IdList m_ownPidl;
    pf::shell::IdList m_chosen;
    bool m_treeFilled = false;
    bool m_listening = false;
    bool m_focusSuppressed = false;
    quintptr m_selectedItem = 0;
    HTREEITEM m_selectedObject = 0;
    int m_focusId = 0;
    int m_treeOption = 0;
};
