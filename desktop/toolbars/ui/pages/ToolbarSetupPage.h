#pragma once
// The page of the row "Toolbars" (dialog 599): every bar of the main frame
// with its visibility, type and label setting, and the commands New,
// Delete, Properties, Reset, Reset All and Reset Command Text. What it
// changes takes effect at once; the page never marks the dialog modified.
// Also the small Toolbar Properties dialog (580) for a name and labels.
//
// Controls (objectName = id): 5021 heading, 5022 bar list (columns Name,
// Type, Label; check box = visible), toolbar actions 50060..50065;
// dialog 580: 1449 name, 1500 labels, 1 OK, 2 Cancel.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"

#include <QDialog>

class CZRO_ToolbarManager;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace pf::ui {
class ToolBar;
}

class CDlgToolbarProperties : public QDialog
{
    Q_OBJECT
public:
    enum Id { idName = 1449, idLabels = 1500, idOk = 1, idCancel = 2 };
    explicit CDlgToolbarProperties(QWidget *parent = nullptr);
    int DoModal();

    QString m_strName;
    int m_bLabels = 0;
    int m_bNameReadOnly = 0;
    int m_bLabelsFixed = 0;

private:
    void readControls();
    QLineEdit *m_name = nullptr;
    QCheckBox *m_labels = nullptr;
    QPushButton *m_ok = nullptr;
};

class CDP_Toolbars_Setup : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 599;
    enum Id {
        idHeading = 5021,
        idList = 5022,
        idNew = 50060,
        idDelete = 50061,
        idProperties = 50062,
        idReset = 50063,
        idResetAll = 50064,
        idResetText = 50065,
    };
    enum Column { ColName, ColType, ColLabel };

    explicit CDP_Toolbars_Setup(QWidget *parent = nullptr, bool autoDelete = false);

    void FillList();
    QTreeWidgetItem *AddBarRow(pf::ui::ToolBar *bar);
    void OnBarVisibilityChanged(pf::ui::ToolBar *bar, bool visible);
    // A bar, or the status bar (bar null).
    bool ShowBar(pf::ui::ToolBar *bar, bool show);
    bool NewToolbar();
    bool DeleteToolbar();
    bool ToolbarProperties();
    bool ResetToolbar();
    bool ResetAllToolbars();
    bool ResetCommandText();
    void OnKickIdle() override;
    bool focusInList() const;
    // A name or label of the list is being edited in place.
    bool editingInList() const;
    QTreeWidget *list() const { return m_list; }
    pf::ui::ToolBar *selectedBar() const { return m_pSelectedBar; }
    bool statusRowSelected() const { return m_bStatusSelected; }
    int editStartGuard() const { return m_nEditGuard; }

    CZRO_ToolbarManager *m_pManager = nullptr;
    // The main frame's status bar (null: no row for it).
    QStatusBar *m_pStatusBar = nullptr;

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSelectionChanged();
    void onItemChanged(QTreeWidgetItem *item, int column);
    void endEdit(QTreeWidgetItem *item, int column, const QString &text);
    bool beginEdit(QTreeWidgetItem *item, int column);
    void setRowCells(QTreeWidgetItem *item, pf::ui::ToolBar *bar);
    void sortAndSelect(QTreeWidgetItem *item);
    bool labelFixed(const pf::ui::ToolBar *bar) const;
    pf::ui::ToolBar *barOf(const QTreeWidgetItem *item) const;
    bool isStatusRow(const QTreeWidgetItem *item) const;
    void barChanged(pf::ui::ToolBar *bar);

    QTreeWidget *m_list = nullptr;
    QAction *m_actions[6] = {};
    pf::ui::ToolBar *m_pSelectedBar = nullptr;
    bool m_bStatusSelected = false;
    bool m_bGuard = false;
    bool m_bFilling = false;
    int m_nEditGuard = 0;
    friend class SetupItemDelegate;
};
