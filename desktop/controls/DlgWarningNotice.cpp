#include "desktop/controls/DlgWarningNotice.h"

// The text control is five lines high and is not fitted to the message.
CDlgWarningNotice::CDlgWarningNotice(QWidget *parent)
    : MessageDialogBase(parent, 300, 5, false)
{
}

void CDlgWarningNotice::OnInitDialog()
{
    setIcon(Icon::Exclamation);
    setOkDefault(true);
}
