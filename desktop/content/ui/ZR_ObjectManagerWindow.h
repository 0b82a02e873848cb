#pragma once
// The Desktop Management window: the tabbed properties dialog with the
// object tree pane on its left (a combo box of roots, 1024, over the tree,
// 768) and the selected object's pages on its right. Selecting an object
// swaps the pages (the editor of the object's kind builds them); the tree
// fills lazily; keys on the tree go to the object's editor as (message,
// virtual key); a selection made with the keyboard follows after 500 ms or
// when the tree loses the focus. While it is open the content objects keep
// its tree in step through CZR_ObjectManager.
//
// Selecting by request (PostSelectObject) is queued with the object's GUID
// and looked up in the tree when it runs: an object deleted meanwhile
// selects nothing.
//
// Threading: the UI thread. Ownership: the window owns its dialog and the
// editor; the objects belong to their tree.

#include "desktop/content/ContentServices.h"
#include "desktop/objects/ZR_ObjectManager.h"
#include "desktop/text/Guid.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QKeyEvent;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class CObjectEditor;
class CWnd_ObjectPicker;
class CZRO_BaseObject;

class CZR_ObjectManagerWindow : public QObject, public CZR_ObjectManager
{
    Q_OBJECT
public:
    enum OpenFlag : unsigned {
        TreeShown = omflag::TreeShown,
        Modal = omflag::Modal,
        EnterCloses = omflag::EnterCloses,
        EscapeCancels = omflag::EscapeCancels,
        TreeFixed = omflag::TreeFixed,
        NewObject = omflag::NewObject,
    };
    static constexpr int treePaneWidth = 240;
    static constexpr int keyboardSelectionDelay = 500;
    // Undo asks before discarding the changes until the user says not to.
    static inline bool s_askBeforeDiscarding = true;

    explicit CZR_ObjectManagerWindow(CZRO_BaseObject *top);
    ~CZR_ObjectManagerWindow() override;

    // Shows the window over the top object with `select` chosen first (its
    // page at row and tab when both are not -1). Modal: the object asked
    // for when the window ends with OK, else null. A window already open
    // only gets the focus.
    CZRO_BaseObject *Open(
        QWidget *parent, CZRO_BaseObject *select, int row, int tab, const QString &title, unsigned flags);
    void Close();
    void CloseWindow() override { Close(); }
    // The place the window was left at (the left edge of its pages, beside
    // the tree pane, and its top edge); -1, -1 centres it over its parent.
    void SetSavedValues(int x, int y) override;
    void GetSavedValues(int *x, int *y) const override;
    void GetFinalMode(int *mode) const override;
    void OnIdle() override;
    bool isOpen() const { return !m_dialog.isNull(); }
    // Called when the window has gone (the owner forgets it).
    std::function<void()> onClosed;

    // ---- keeping the tree in step
    void InsertObject(
        CZRO_BaseObject *parent, CZRO_BaseObject *object, ChildPosition after, bool select) override;
    void UpdateObject(CZRO_BaseObject *object, CZRO_BaseObject *parent, ChildPosition after) override;
    void RefreshSelectionPages(CZRO_BaseObject *object) override;
    void SelectObject(CZRO_BaseObject *object, bool nearest) override;
    void EditLabel(CZRO_BaseObject *object) override;
    void clearPropertiesModified() override;
    bool RemoveObject(CZRO_BaseObject *object, bool toParent);
    void RefreshLabel(CZRO_BaseObject *object) override;
    void SortChildren(CZRO_BaseObject *object);
    void SetRoot(CZRO_BaseObject *root);
    // Queued: the object is found again by its GUID when the call runs.
    void PostSelectObject(CZRO_BaseObject *object, bool expand);

    // ---- the parts (tests find them by objectName too)
    CCtrlTab2DDlg *dialog() const;
    QTreeWidget *tree() const { return m_tree; }
    QComboBox *rootBox() const { return m_rootBox; }
    QTimer *selectionTimer() const { return m_selectionTimer; }
    CZRO_BaseObject *currentObject() const { return m_current; }
    CZRO_BaseObject *topObject() const { return m_top; }
    CObjectEditor *editor() const { return m_editor.get(); }
    bool treeShown() const { return m_treeShown; }
    QTreeWidgetItem *FindItem(CZRO_BaseObject *object, QTreeWidgetItem *start = nullptr) const;
    // The object of the selected item now (no timer).
    void SwitchToSelection();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool initDialog();
    void buildTree();
    void fillRootBox();
    QTreeWidgetItem *makeItem(CZRO_BaseObject *object);
    void fillChildren(QTreeWidgetItem *item);
    // Tells the objects of the item and of the rows below it that they
    // leave the tree (before the item goes).
    void leaveTree(QTreeWidgetItem *item);
    bool expanded(QTreeWidgetItem *item) const;
    void onCurrentChanged(QTreeWidgetItem *item);
    void switchTo(CZRO_BaseObject *object);
    void onItemEdited(QTreeWidgetItem *item);
    void showTreeMenu(const QPoint &pos);
    bool messageHook(QEvent *event, QWidget *target);
    void pressOk();
    void dropDownTree();
    bool treeKey(QKeyEvent *event);
    void toolbarCommand(int id);
    void upOneLevel();
    void updateUpButton();
    CZRO_BaseObject *objectOf(QTreeWidgetItem *item) const;
    CZRO_BaseObject *findByGuid(CZRO_BaseObject *under, const CGuid &guid) const;
    // The window ended without OK: the object made for it goes again.
    void discardNewObject(int result);

    CZRO_BaseObject *m_top;
    // The services of the top object's tree, taken while it is alive.
    ContentServices &m_content;
    CZRO_BaseObject *m_root;
    CWnd_ObjectPicker *m_picker = nullptr;
    bool m_dropNextKey = false;
    QPointer<CCtrlTab2DDlg> m_dialog;
    QWidget *m_pane = nullptr;
    QComboBox *m_rootBox = nullptr;
    QTreeWidget *m_tree = nullptr;
    QToolBar *m_toolbar = nullptr;
    QTimer *m_selectionTimer = nullptr;
    std::unique_ptr<CObjectEditor> m_editor;
    // The editor putting its pages in while switchTo runs.
    CObjectEditor *m_makingPages = nullptr;
    std::vector<std::unique_ptr<CObjectEditor>> m_retired;
    CZRO_BaseObject *m_current = nullptr;
    CZRO_BaseObject *m_selectFirst = nullptr;
    int m_firstRow = -1;
    int m_firstTab = -1;
    int m_savedX = -1;
    int m_savedY = -1;
    int m_guard = 0;
    bool m_keyboardMove = false;
    bool m_treeShown = true;
    bool m_treeFixed = false;
    bool m_enterCloses = false;
    bool m_escapeCancels = false;
    bool m_editing = false;
    QTreeWidgetItem *m_editItem = nullptr;
    // The object made for the window (NewObject); looked for in the tree
    // before it is touched.
    CZRO_BaseObject *m_newObject = nullptr;
    CGuid m_newObjectGuid;
    // Between its opening and its closing the desktop knows the window.
    bool m_registered = false;
};
