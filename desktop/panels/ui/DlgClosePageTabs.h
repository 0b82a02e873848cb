#pragma once
// "Page-Tabs": the pages of a view from page 1 on with check boxes; OK
// ("Close &Page-Tabs") is enabled only while a row is checked and marks the
// checked pages for closing (the view closes them). Cancel marks nothing.
// Number pad + and - (or the two tool buttons) check and uncheck all rows.
//
// Threading: the main thread only.

#include "desktop/controls/CheckListDialog.h"
#include "desktop/panels/PageRecord.h"

#include <functional>

class CPageOptions;

class CDlgClosePageTabs : public CCheckListDialog
{
    Q_OBJECT
public:
    // The options decide the question before closing (null: not asked).
    CDlgClosePageTabs(QWidget *parent, const PageList &pages, CPageOptions *options = nullptr);

    // 1 (OK) when the user confirmed; the marks are set only then.
    int DoModal();

    // Asks before closing; true to go on. Tests replace it.
    std::function<bool(bool *dontAskAgain)> confirm;

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    const PageList &m_pages;
    CPageOptions *m_options;
};
