#pragma once
// "Page-Tabs": the pages of a view from page 1 on with check boxes; OK
// ("Close &Page-Tabs") is enabled only while a row is checked and marks the
// checked pages for closing (the view closes them). Cancel marks nothing.
// Number pad + and - (or the two tool buttons) check and uncheck all rows.
//
// Threading: the main thread only.

#include "desktop/panels/PageRecord.h"

#include <QDialog>

class CPageOptions;
class QPushButton;
class QTreeWidget;

class CDlgClosePageTabs : public QDialog
{
    Q_OBJECT
public:
    // The options decide the question before closing (null: not asked).
    CDlgClosePageTabs(QWidget *parent, const PageList &pages, CPageOptions *options = nullptr);

    // 1 (OK) when the user confirmed; the marks are set only then.
    int DoModal();
    void SetAllChecked(bool checked);

    // Asks before closing; true to go on. Tests replace it.
    std::function<bool(bool *dontAskAgain)> confirm;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The list has the focus: its keys are looked at before it types them
    // into its item search.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateOk();
    // Num +, Num - and Space (not with Ctrl and Alt alone); true when used.
    bool handleKey(QKeyEvent *event);
    void onOk();
    int checkedCount() const;

    const PageList &m_pages;
    CPageOptions *m_options;
    QTreeWidget *m_list;
    QPushButton *m_ok;
};
