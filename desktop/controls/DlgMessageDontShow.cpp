#include "desktop/controls/DlgMessageDontShow.h"

#include "platform/ui/strings/StringTable.h"

CDlgMessageDontShow::CDlgMessageDontShow(QWidget *parent)
    : MessageDialogBase(parent, 364, 17, true)
{
}

void CDlgMessageDontShow::SetOptions(pf::i32 kind, bool hideCheck, int titleId)
{
    m_nKind = kind;
    m_bHideCheck = hideCheck;
    m_strTitle = titleId == 0 ? QString() : pf::loadString(titleId);
}

void CDlgMessageDontShow::OnInitDialog()
{
    setIconOfKind(m_nKind & 0xFF);
    setUpText(m_strTitle, m_nKind == 1, m_bHideCheck);
    const bool question = m_nKind < 0;
    if (!question)
        makeOkOnly();
    setOkDefault(!question);
}
