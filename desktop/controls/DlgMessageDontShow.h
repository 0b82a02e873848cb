#pragma once
// The program's message dialog with an icon kind (dialog 27130, laid out as
// dialog 335). The kind's low byte picks the icon (1 stop, 2 exclamation,
// 3 question, anything else information); a negative kind asks Yes/No with
// the focus on No, any other kind is OK-only ("OK", IDS_OK, in No's
// place, the default button). The box is hidden unless SetOptions shows it.
// Kind exactly 1 without a title takes the error title "Velunor Desktop
// Error!" (IDS_VELUNOR_DESKTOP_ERROR).

#include "desktop/controls/MessageDialogBase.h"

#include "platform/core/Types.h"

class CDlgMessageDontShow : public MessageDialogBase
{
public:
    explicit CDlgMessageDontShow(QWidget *parent = nullptr);

    // A title id of 0 leaves the title empty (the template's title shows).
    void SetOptions(pf::i32 kind, bool hideCheck = true, int titleId = 0);

    bool m_bHideCheck = true;
    pf::i32 m_nKind = 0;
    QString m_strTitle;

protected:
    void OnInitDialog() override;
};
