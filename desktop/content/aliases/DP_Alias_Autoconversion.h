#pragma once
// The Alias Manager's auto-conversion page (dialog 27051): which alias lists
// the contraction of new link paths uses: removable-media aliases (6313),
// predefined aliases (6312), user aliases (6314). It only holds values; the
// manager fills and reads them.

#include "desktop/controls/CtrlTab2DDlgPage.h"

class QCheckBox;

class CDP_Alias_Autoconversion : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum { IDD = 27051, IDC_CAPTION = 6311, IDC_PREDEFINED = 6312, IDC_REMOVABLE = 6313, IDC_USER = 6314 };
    explicit CDP_Alias_Autoconversion(QWidget *parent = nullptr);

    void UpdateControls();

    bool m_bRemovable = false;
    bool m_bPredefined = false;
    bool m_bUser = false;

protected:
    bool OnInitDialog() override;

private:
    QCheckBox *m_removable = nullptr;
    QCheckBox *m_predefined = nullptr;
    QCheckBox *m_user = nullptr;
};
