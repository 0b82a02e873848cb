#pragma once
// The Alias Manager's removable-media options page (dialog 27046): search
// for new media at start-up (6301), the action for an added drive (6302)
// and for inserted media (6304), each combo's index being the action (0
// ignore, 1 the add dialog, 2 add automatically). It only holds values; the
// manager fills and reads them.

#include "desktop/controls/CtrlTab2DDlgPage.h"

class QCheckBox;
class QComboBox;

class CDP_Alias_RemovableOptions : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum {
        IDD = 27046,
        IDC_SEARCH = 6301,
        IDC_ADDED = 6302,
        IDC_STARTUP = 6303,
        IDC_INSERTED = 6304,
        IDC_NOTIFY = 6305,
        IDC_TEXT = 3980
    };
    explicit CDP_Alias_RemovableOptions(QWidget *parent = nullptr);

    // The values into the controls (when they exist).
    void UpdateControls();

    bool m_bSearch = false;
    int m_nAdded = -1;
    int m_nInserted = -1;

protected:
    bool OnInitDialog() override;

private:
    // Reads the controls; true when the combo's value changed.
    void readControls();
    QCheckBox *m_search = nullptr;
    QComboBox *m_added = nullptr;
    QComboBox *m_inserted = nullptr;
};
