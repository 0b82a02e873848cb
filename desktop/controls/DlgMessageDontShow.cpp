#include "desktop/controls/DlgMessageDontShow.h"

#include "platform/ui/StringTable.h"

namespace {
constexpr int IDS_ERROR_TITLE = 54900; // "Velunor Desktop Error!"
constexpr int IDS_OK = 54558; // "OK"
} // namespace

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
    switch (m_nKind & 0xFF) {
    case 1:
        setIcon(Icon::Stop);
        break;
    case 2:
        setIcon(Icon::Exclamation);
        break;
    case 3:
        setIcon(Icon::Question);
        break;
    default:
        setIcon(Icon::Information);
        break;
    }
    if (m_nKind == 1 && m_strTitle.isEmpty())
        m_strTitle = pf::loadString(IDS_ERROR_TITLE);
    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);

    int growth = fitText();
    if (m_bHideCheck)
        hideCheckBox(growth);
    applyGrowth(growth);
    const bool question = m_nKind < 0;
    if (!question)
        makeOkOnly(pf::loadString(IDS_OK));
    setOkDefault(!question);
}
