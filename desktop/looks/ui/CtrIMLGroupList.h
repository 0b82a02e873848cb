#pragma once
// The images page's list of image groups: the kit's editable list with a
// new-group line kept last, a button bar (New 54000, Delete 54001, Move Up
// 54002, Move Down 54003) in the parent above the list, and an owner asked
// before a line is deleted or moved and told before and after a move.
//
// The owner's answers are the list-view messages of the kit as calls:
// Ask(WM_USER+1..+3) refuses with non-zero; Notify(-2000/-2002) refuses a
// move with non-zero, -2001/-2003 report it done; a deletion is asked of
// the owner (non-zero keeps the line).
//
// Threading: the UI thread.

#include "platform/ui/CtrlEditableList.h"

#include <QString>

class QAction;

class IImageGroupListOwner
{
public:
    enum Ask { mayDelete = 1, mayMoveDown = 2, mayMoveUp = 3 }; // WM_USER + n
    virtual int OnGroupListAsk(int ask) = 0;
    virtual int OnGroupListNotify(int code, int row) = 0;
    // Label editing: may it start; it ended (text empty when cancelled).
    virtual bool OnGroupBeginEdit(int row) = 0;
    virtual void OnGroupEndEdit(int row, const QString &text) = 0;
    // A line is about to go; true keeps it.
    virtual bool OnGroupDeleteItem(int row) = 0;
    virtual void OnGroupSelected(int row) = 0;
    // Left or right click on a line, -1 for empty space.
    virtual void OnGroupClicked(int row) = 0;

protected:
    ~IImageGroupListOwner() = default;
};

class CCtrIMLGroupList : public pf::ui::CCtrlEditableList
{
    Q_OBJECT
public:
    static constexpr int controlId = 27234;
    enum { ID_NEW = 54000, ID_DELETE = 54001, ID_MOVEUP = 54002, ID_MOVEDOWN = 54003 };

    explicit CCtrIMLGroupList(bool newItemLine = true, QWidget *parent = nullptr);

    IImageGroupListOwner *m_pOwner = nullptr;
    bool m_bEditable = true;
    bool m_bSecondEdit = true;
    bool m_bNewItemLine;
    // The text shown when a typed name is already in the list.
    QString m_duplicateText;

    // Builds the column, the new-item line and the button bar in the parent.
    void SetUp() override;
    QToolBar *groupBar() const { return m_groupBar; }
    // Places the bar right-aligned 3 pixels above the list.
    void PlaceBar();

    bool CanDeleteItem();
    bool CanMoveUp();
    bool CanMoveDown();
    // Move commands: the owner is asked (-2000 / -2002), the line swapped
    // and the owner told (-2001 / -2003). True when it moved.
    bool MoveUp();
    bool MoveDown();
    void DeleteSelected();
    // Selects the new-group line and starts editing it.
    void EditNewItem();
    bool BeginEdit(int row);
    // The edit of a line ended; a duplicate of another line's text is
    // refused with m_duplicateText and edited again.
    void EndEdit(int row, const QString &text, bool committed);
    void OnGroupCommand(int id);
    // Bar buttons by command.
    QAction *barAction(int id) const;
    void UpdateBar();
    int selectedRow() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

signals:
    void contextMenuAsked(const QPoint &globalPos, bool fromKeyboard);

private:
    bool swapRows(int from, int to);
    QToolBar *m_groupBar = nullptr;
    bool m_bSetUp = false;
};
