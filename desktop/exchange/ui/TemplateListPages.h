#pragma once
// The Export/Import Manager's pages in the Desktop Management window: the
// stored export templates (row "Export") and import templates (row
// "Import"), each listed in its stored order with position, name and
// comment, and created, modified, deleted, copied and moved through the
// manager, which does the real work; the page keeps its rows in step. And
// the template properties dialog, which edits a template's name and comment.
//
// Keys act only while the list has the focus: Insert New, Delete Delete,
// Alt+Enter Modify, Alt+C Create copy, Alt+Up and Alt+Down move.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"

#include <QDialog>

#include <functional>

class CCtrlOXTreeEx;
class CZRO_ExportImportManager;
struct ExportProgressPane;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

class CDP_TemplateList : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD = 306, IDC_LIST = 1231, IDC_TITLE = 1229 };
    enum Command { ID_NEW = 51166, ID_MODIFY, ID_DELETE, ID_COPY, ID_MOVE_UP, ID_MOVE_DOWN };
    enum Kind { Export = 0, Import = 1 };

    CDP_TemplateList(Kind kind, bool autoDelete);

    // Shows the manager's list again (false while a deletion runs or before
    // the page is built).
    bool Refresh(bool save);
    void OnTemplateCommand(int id);
    void MoveTemplate(bool up);
    // The command's state as the idle update sets it.
    bool commandEnabled(int id) const;
    void OnKickIdle() override;

    CCtrlOXTreeEx *list() const { return m_list; }

    CZRO_ExportImportManager *m_pManager = nullptr;
    QString m_strTitle;

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int templateCount() const;
    QString nameAt(int index) const;
    QString commentAt(int index) const;
    int selectedRow() const;
    int selectedCount() const;
    void selectRow(int row);
    void setRow(int row);
    void FillList();
    void PlaceToolbar();

    Kind m_kind;
    CCtrlOXTreeEx *m_list = nullptr;
    QLabel *m_title = nullptr;
    QToolBar *m_toolbar = nullptr;
    bool m_bDeleting = false;
};

class CDP_ExportTemplateList : public CDP_TemplateList
{
public:
    explicit CDP_ExportTemplateList(bool autoDelete)
        : CDP_TemplateList(Export, autoDelete)
    {
    }
};

class CDP_ImportTemplateList : public CDP_TemplateList
{
public:
    explicit CDP_ImportTemplateList(bool autoDelete)
        : CDP_TemplateList(Import, autoDelete)
    {
    }
};

class CDlgTemplateProperties : public QDialog
{
    Q_OBJECT
public:
    enum { IDD = 733, IDC_NAME = 5741, IDC_COMMENT = 5742, IDOK = 1, IDCANCEL = 2 };

    explicit CDlgTemplateProperties(QWidget *parent = nullptr);

    int DoModal();

    QString m_strTitle;
    int m_nIndex = -1;
    int m_nKind = 0;
    CZRO_ExportImportManager *m_pManager = nullptr;
    QString m_strName;
    QString m_strComment;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *commentEdit() const { return m_comment; }
    QPushButton *okButton() const { return m_ok; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void takeTexts();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_comment = nullptr;
    QPushButton *m_ok = nullptr;
    bool m_started = false;
};

// Gives the manager its list pages, its template properties dialog, both
// wizards (their run pages showing the program's progress pane) and both
// template settings sheets.
void RegisterExchangePages(
    CZRO_ExportImportManager &manager, std::function<ExportProgressPane(QWidget *parent)> pane);
