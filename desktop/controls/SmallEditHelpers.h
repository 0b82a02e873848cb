#pragma once
// Small windows the object pages and deletion commands share: the delete
// warning (287, "Velunor Desktop Warning"), the edit that tells its page
// when it loses the focus, and the combo box whose edit reports Enter and
// leaving.

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include <functional>

class QCheckBox;
class QLabel;

class CDlgDeleteWarning : public QDialog
{
    Q_OBJECT
public:
    enum { IDC_DONTSHOW = 4041, IDC_ICON = 4042, IDC_LABEL = 4043, IDC_ITEM = 4044, IDNO_ = 1324 };
    explicit CDlgDeleteWarning(QWidget *parent = nullptr);
    bool m_bDontShowAgain = false;
    QString m_strLabel; // shown in place of "Deleting:"
    QString m_strItem;
    // IDOK for Yes, IDCANCEL for No; both keep the check box.
    int DoModal();

private:
    void answer(int result);
    QCheckBox *m_check;
    QLabel *m_label;
    QLabel *m_item;
};

class CCtrlNotifyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CCtrlNotifyEdit(QWidget *parent = nullptr);
    // The page learns that the edit lost the focus, and to which window.
    std::function<void(CCtrlNotifyEdit *edit, QWidget *newFocus)> onKillFocus;
};

class CCtrlEditDoneCombo : public QComboBox
{
    Q_OBJECT
public:
    // (owner data, owner data, 3, -1, 0) as the owner's callback takes them.
    using EditDone = std::function<void(quintptr, quintptr, int, int, int)>;
    explicit CCtrlEditDoneCombo(QWidget *parent = nullptr);
    void SetEditDone(EditDone callback, quintptr ownerData)
    {
        m_done = std::move(callback);
        m_data = ownerData;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();
    EditDone m_done;
    quintptr m_data = 0;
};
