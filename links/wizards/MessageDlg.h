#pragma once
// CMessageDlg, the links library's own message box (template 3024): a text
// the dialog grows to fit, one of four icons, OK or Yes/No, and the
// optional "&Don't show this dialog again" box, whose state the caller
// presets and reads back. Controls by objectName: 1311 the text, 1312 the
// icon, 1313 the box, 1 Yes/OK, 1324 No.
//
// Results: 1 Yes or OK, 1324 No, 2 Escape or the close box (the box's state
// then keeps its preset). Runs through pf::ui::execModal.

#include "desktop/controls/MessageDialogBase.h"

class CMessageDlg : public MessageDialogBase
{
public:
    enum Control { IDC_TEXT = 1311, IDC_ICON_BOX = 1312, IDC_BOX = 1313 };

    explicit CMessageDlg(QWidget *owner = nullptr);

    // Icon kind (1 error, 2 warning, 3 question, else information), whether
    // the box is hidden, Yes/No (else OK only, which also makes Yes the
    // default) and the caption's string id (0 keeps the caption).
    void SetOptions(int iconKind, bool hideBox, bool yesNo, int captionId);

    int m_nIconKind = 0;
    bool m_bHideBox = true;
    bool m_bOkOnly = true;
    bool m_bYesDefault = true;
    QString m_strCaption;

protected:
    void OnInitDialog() override;
};
