#pragma once
// The check-list dialogs' frame: a header line with the tool buttons 51138
// "Select All (Num +)" and 51137 "Deselect All (Num -)", the list with check
// boxes in column 0, and OK (enabled only while a row is checked) and Cancel
// (2). Space turns the current row over, number pad + and - check and
// uncheck every row (not with Ctrl and Alt alone, AltGr on many keyboards),
// also while the list has the focus. The dialog fills the list and acts on
// OK.
//
// Threading: the main thread only.

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class CCheckListDialog : public QDialog
{
    Q_OBJECT
public:
    void SetAllChecked(bool checked);

protected:
    struct Frame
    {
        int headerId;
        QString headerText;
        int listId;
        QString okText;
    };
    CCheckListDialog(QWidget *parent, const Frame &frame);

    QLabel *header() const { return m_header; }
    QTreeWidget *list() const { return m_list; }
    int checkedCount() const;
    // A checkable, unchecked row (column 0).
    static void makeCheckable(class QTreeWidgetItem *item);
    // OK was pressed with a row checked.
    virtual void onOk() = 0;

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateOk();
    bool handleKey(QKeyEvent *event);

    QLabel *m_header;
    QTreeWidget *m_list;
    QPushButton *m_ok;
};
