#pragma once
// The program's warning notice (dialog 469): the message, the exclamation
// icon, "&OK" and the box "&Don't show this dialog again". The caller sets
// m_strMessage and the box's first state m_bDontShow, runs DoModal and reads
// the box after IDOK; Escape gives IDCANCEL and leaves the box unread.

#include "desktop/controls/MessageDialogBase.h"

class CDlgWarningNotice : public MessageDialogBase
{
public:
    explicit CDlgWarningNotice(QWidget *parent = nullptr);

protected:
    void OnInitDialog() override;
};
