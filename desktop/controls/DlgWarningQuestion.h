#pragma once
// The program's question box (dialog 335): the message, "&Yes" (IDOK), "&No"
// (1324) and the box "&Don't show this dialog again". Without SetOptions it
// asks Yes/No with the question icon and the focus on No. SetOptions makes it
// an OK-only box ("OK", IDS_OK, in No's place, the default button),
// with the exclamation icon, or the stop icon and the error title for the
// error kind; most error messages of the program are this form with the box
// hidden.

#include "desktop/controls/MessageDialogBase.h"

class CDlgWarningQuestion : public MessageDialogBase
{
public:
    explicit CDlgWarningQuestion(QWidget *parent = nullptr);

    // The title as a text (empty keeps the template's title).
    void SetOptions(bool hideCheck, bool errorKind, const QString &title);
    // The title as a string id; 0 is none.
    void SetOptions(bool hideCheck, bool errorKind, int titleId = 0);

    bool m_bHideCheck = false;
    bool m_bOkOnly = false;
    bool m_bOkDefault = false;
    bool m_bErrorKind = false;
    QString m_strTitle;

protected:
    void OnInitDialog() override;
};
