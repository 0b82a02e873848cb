#pragma once
// "Panel Views" (dialog 627): the two panels' current viewers and every open
// section view with check boxes; "Close &Views" is enabled only while a row
// is checked and closes exactly the checked rows, after the question when
// the "Close selected Section Views" confirmation is on. Cancel closes
// nothing. Space toggles the current row, number pad + and - (or the two tool
// buttons) check and uncheck all.
//
// Threading: the main thread only.

#include "desktop/states/PanelViewList.h"
#include "platform/core/Types.h"

#include "desktop/controls/CheckListDialog.h"

#include <functional>

class CDlgPanelViews : public CCheckListDialog
{
    Q_OBJECT
public:
    // `confirmSwitch` is the options block's switch (null: never asked);
    // its do-not-show-again box turns it off.
    CDlgPanelViews(QWidget *parent, const CPanelViewList &list, pf::i32 *confirmSwitch);

    // 1 (OK) when the checked views were closed, 2 otherwise.
    int DoModal();

    // Asks "Close all selected Views?"; true for Yes. Tests replace it.
    std::function<bool(bool *dontAskAgain)> confirm;

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    void addRow(const PanelViewEntry &entry, const QString &viewerTitle, bool panelRow);

    std::vector<const PanelViewEntry *> m_entries;
    pf::i32 *m_confirmSwitch;
};
