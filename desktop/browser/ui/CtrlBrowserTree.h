#pragma once
// CCtrlBrowserTree: the program's tree of folders. It keeps its nodes in a
// CBrowserTreeNode tree and shows them through a CBrowserTreeWnd that exists
// only while the control is shown; node pointers are the handles every
// operation takes. Children are filled lazily by the engine the first time a
// node expands; hiding the control (drop-on-hide) drops the window and the
// children of collapsed nodes, so they are read again from the disk.
// Selection, focus, context menus, drags and label edits go to the owner.

#include "desktop/browser/BrowserTreeNode.h"
#include "desktop/browser/IBrowserNodeTree.h"
#include "platform/shell/IdList.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class CBrowserTreeWnd;
class CShellBrowserEngine;
class QTreeWidgetItem;

namespace browsertree {
enum Kind { Section = 1, Desktop = 2, Bookmarks = 3, History = 4, Favorites = 5, Cabinets = 6, Picker = 7 };
constexpr int Pane = 0x9000;
} // namespace browsertree

namespace tvgn {
constexpr pf::u32 ROOT = 0;
constexpr pf::u32 NEXT = 1;
constexpr pf::u32 PREVIOUS = 2;
constexpr pf::u32 PARENT = 3;
constexpr pf::u32 CHILD = 4;
constexpr pf::u32 FIRSTVISIBLE = 5;
constexpr pf::u32 NEXTVISIBLE = 6;
constexpr pf::u32 DROPHILITE = 8;
constexpr pf::u32 CARET = 9;
} // namespace tvgn

// The owner operations the control calls (the panel views implement them).
class IBrowserTreeOwner
{
public:
    virtual ~IBrowserTreeOwner() = default;
    virtual void OnTreeChoose(bool accept) { }
    virtual bool BeginTreeDrag(quintptr node, const QPoint &point) { return false; }
    virtual void OnPaneActivate(bool active, int pane) { }
    virtual void ShowTreeItemMenu(quintptr node, int x, int y) { }
    virtual void RequestListUpdate(int force, int check, int source) { }
    // False when the owner cannot act yet: it is asked again.
    virtual bool OnTreeSelectionActivated(quintptr node, int flag, bool *cancelNextEdit) { return true; }
    virtual void OnTreeSelectionChanged() { }
    virtual void SetBusy(int pane, bool busy) { }
    virtual void OnTreeExpanding(quintptr node, pf::u32 action) { }
    // A key pressed in the tree before the tree's own handling; true: taken.
    virtual bool OnTreeKey(QKeyEvent *key) { return false; }
    // The link kind of the desktop object shown (0: none); the first
    // top-level node of a links-library object keeps its name.
    virtual pf::u32 ShownLinkKind() { return 0; }
};

class CCtrlBrowserTree : public QWidget, public IBrowserNodeTree
{
public:
    static constexpr int InnerId = 1000;
    static constexpr int SelectionDelayMs = 1000;

    CCtrlBrowserTree(IBrowserTreeOwner *owner, CShellBrowserEngine *engine, int kind, pf::u32 fillFlags,
        QWidget *parent = nullptr);
    ~CCtrlBrowserTree() override;

    void SetOwner(IBrowserTreeOwner *owner) { m_owner = owner; }
    IBrowserTreeOwner *owner() const { return m_owner; }
    // A keyboard selection waits its delay before the owner hears of it.
    bool selectionPending() const { return m_selectionTimer.isActive(); }
    // Where the items' images come from (asked at each drawing); unset, the
    // shell's small system images.
    void SetImageSource(std::function<QIcon(int image)> source) { m_imageSource = std::move(source); }
    int kind() const { return m_kind; }
    // The engine filter its nodes are filled with (4: files too).
    pf::u32 fillFlags() const { return m_fillFlags; }
    void setDropOnHide(bool on) { m_dropOnHide = on; }
    void setClickSettings(bool hoverSelect, bool defaultDoubleClick, int clickMode);
    CBrowserTreeWnd *treeWindow() const { return m_wnd; }

    // Nodes.
    quintptr InsertItemText(const QString &text, int image, int selectedImage, quintptr data, int children,
        quintptr parent, quintptr after, bool callbackText = false);
    bool DeleteItem(quintptr node);
    bool DeleteAllItems() { return DeleteItem(tvi::ROOT); }
    bool SetItemState(quintptr node, pf::u32 state, pf::u32 mask);
    // Draws the node as cut until the clipboard changes (one node at a time).
    void MarkCut(quintptr node);
    quintptr cutNode() const { return m_cut ? FindItemByData(m_cut, 0) : 0; }
    void RefreshItem(quintptr node);
    QString GetItemText(quintptr node) const;
    pf::shell::IdList GetItemIdList(quintptr node) const;
    quintptr GetRootItem() const;
    quintptr GetParentItem(quintptr node) const;
    quintptr GetNextItem(quintptr node, pf::u32 code) const;
    bool IsItemInBranch(quintptr node, quintptr top) const;
    // Whether the node is one of this tree's (a kept handle may be gone).
    bool HoldsNode(quintptr node) const;
    quintptr FindItemByData(quintptr data, quintptr start) const;
    quintptr GetCaret() const { return reinterpret_cast<quintptr>(m_caret); }
    bool CollapseBranch(quintptr node, bool all);
    bool EditLabel(quintptr node);
    void SortChildrenCB(quintptr node, const CBrowserTreeNode::Compare &compare, quintptr context);
    quintptr HitTest(const QPoint &point) const;
    // The node's item in the tree window (null while it has none).
    QTreeWidgetItem *windowItemOf(quintptr node) const;

    // IBrowserNodeTree
    quintptr InsertCallbackItem(quintptr parent, HTREEITEM data, bool hasChildren, quintptr after) override;
    void SetItemHasChildren(quintptr node, bool hasChildren) override;
    // The next selection made is not passed on to the owner as a choice.
    void IgnoreNextSelection() { m_suppressSelection = true; }
    // Shows a button (children known or still to be asked for).
    bool ItemHasChildren(quintptr node) const;
    bool Expand(quintptr node, pf::u32 action) override;
    bool SelectItem(quintptr node) override;
    HTREEITEM GetItemData(quintptr node) const override;
    quintptr GetChildItem(quintptr node) const override;
    quintptr GetNextSiblingItem(quintptr node) const override;
    bool IsExpanded(quintptr node) const override;
    bool IsExpandedOnce(quintptr node) const override;
    void SetExpandedOnce(quintptr node) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CBrowserTreeNode *nodeOf(quintptr handle) const;
    static quintptr handleOf(const CBrowserTreeNode *node) { return reinterpret_cast<quintptr>(node); }
    CBrowserTreeNode *nodeOfWindowItem(QTreeWidgetItem *item) const;
    // Opens again the window rows of the opened nodes below the node.
    void reopen(CBrowserTreeNode *node);
    void mirror(CBrowserTreeNode *node);
    quintptr windowAfter(CBrowserTreeNode *parent, CBrowserTreeNode *node) const;
    void createWindow();
    void destroyWindow();
    void fill(CBrowserTreeNode *node);
    void onWindowExpanding(QTreeWidgetItem *item, bool expand);
    void onWindowSelection(QTreeWidgetItem *item, bool byKeyboard);
    void applySelection();
    void activateAgain(CBrowserTreeNode *node, int flag);
    void endEdit(QTreeWidgetItem *item);
    void displayInfo(const BrowserTreeItem &item, QString *text, int *image, int *selectedImage) const;
    // The menu of the caret node asked from the keyboard, at its text's centre.
    void keyboardMenu();
    void showMenuAt(CBrowserTreeNode *node, const QPoint &global, const QModelIndex &row);

    IBrowserTreeOwner *m_owner;
    std::function<QIcon(int image)> m_imageSource;
    CShellBrowserEngine *m_engine;
    int m_kind;
    pf::u32 m_fillFlags;
    CBrowserTreeNode m_root;
    CBrowserTreeNode *m_caret = nullptr;
    CBrowserTreeWnd *m_wnd = nullptr;
    bool m_dropOnHide = true;
    bool m_hoverSelect = false;
    bool m_defaultDoubleClick = true;
    int m_clickMode = 2;
    bool m_suppressSelection = false;
    bool m_cancelNextEdit = false;
    bool m_keyboardSelection = false;
    QTimer m_selectionTimer;
    bool m_syncing = false;
    QPoint m_pressAt;
    CBrowserTreeNode *m_pressed = nullptr;
    QTreeWidgetItem *m_editing = nullptr;
    QString m_editFrom;
    QString m_editName; // the text the editor starts with
    // Ends an edit that closed without a new text (Escape, focus lost).
    void editorClosed();
    // Opens the editor again on the node of `data` with the refused text.
    void reopenEdit(quintptr data, const QString &refused);
    quintptr m_cut = 0; // the cut node's item data (nodes may be dropped meanwhile)
    QMetaObject::Connection m_clipboardWatch;
};
