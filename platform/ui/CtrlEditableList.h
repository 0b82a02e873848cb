#pragma once
// The second kit's editable list: a one-column list of text lines with a
// button toolbar (New 50045, Delete 50041, Move Up 50042, Move Down 50043)
// placed in the list's parent, the end-of-edit handling with its duplicate
// check, and Move Up with the notifications -2000 (before; non-zero
// cancels) and -2001 (after) to the owner.

#include <QListWidget>
#include <QPointer>
#include <QToolBar>

#include <functional>

namespace pf::ui {

class CCtrlEditableList : public QListWidget
{
    Q_OBJECT
public:
    enum { ID_NEW = 50045, ID_DELETE = 50041, ID_MOVEUP = 50042, ID_MOVEDOWN = 50043 };
    enum {
        NM_BEFOREMOVEUP = -2000,
        NM_AFTERMOVEUP = -2001,
        NM_BEFOREMOVEDOWN = -2002,
        NM_AFTERMOVEDOWN = -2003
    };

    CCtrlEditableList(
        bool editable = true, bool typeToEdit = true, bool third = false, QWidget *parent = nullptr);

    // The owner's answer to a notification (code, item); 0 lets it happen.
    std::function<int(int code, int item)> notify;

    // Builds the toolbar in the parent (once the list has one).
    virtual void SetUp();
    bool isSetUp() const { return m_setUp; }
    bool isEditable() const { return m_editable; }
    bool typeToEdit() const { return m_typeToEdit; }
    QToolBar *buttonBar() const { return m_bar.data(); }

    int currentItem() const { return currentRow(); }
    // The edit window, or null when the item cannot be edited.
    virtual QWidget *StartEdit(int item);
    virtual bool CanMoveUp() const { return currentRow() > 0; }
    virtual bool CanMoveDown() const { return currentRow() >= 0 && currentRow() < count() - 1; }
    // Whether the current row may be deleted (Delete asks before it acts).
    virtual bool CanDelete() const { return currentRow() >= 0; }
    bool MoveDownOnePlace();
    bool MoveUpOnePlace();
    virtual int OnMoveUp();
    virtual int OnMoveDown();
    void OnNew();
    void OnDelete();
    // An edit ended: an empty new row goes, a duplicate is refused with the
    // message and edited again; else the text is taken. Answers whether the
    // text was taken.
    bool OnEndLabelEdit(int item, const QString &text, bool committed);
    void OnCommand(int id);

protected:
    void keyPressEvent(QKeyEvent *event) override;

    bool m_newPending = false;

private:
    bool m_editable;
    bool m_typeToEdit;
    bool m_third;
    bool m_setUp = false;
    QPointer<QToolBar> m_bar;
};

} // namespace pf::ui
