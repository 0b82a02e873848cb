#include "desktop/controls/DlgWarningQuestion.h"

#include "platform/ui/StringTable.h"

namespace {
constexpr int IDS_ERROR_TITLE = 54900; // "Velunor Desktop Error!"
constexpr int IDS_OK = 54558; // "OK"
} // namespace

// The text control is 17 lines high in the template.
CDlgWarningQuestion::CDlgWarningQuestion(QWidget *parent)
    : MessageDialogBase(parent, 364, 17, true)
{
}

void CDlgWarningQuestion::SetOptions(bool hideCheck, bool errorKind, const QString &title)
{
    m_bOkOnly = true;
    m_bOkDefault = true;
    m_bHideCheck = hideCheck;
    m_bErrorKind = errorKind;
    m_strTitle = title;
}

void CDlgWarningQuestion::SetOptions(bool hideCheck, bool errorKind, int titleId)
{
    SetOptions(hideCheck, errorKind, titleId == 0 ? QString() : pf::loadString(titleId));
}

void CDlgWarningQuestion::OnInitDialog()
{
    if (m_bErrorKind) {
        setIcon(Icon::Stop);
        if (m_strTitle.isEmpty())
            m_strTitle = pf::loadString(IDS_ERROR_TITLE);
    } else {
        setIcon(m_bOkOnly ? Icon::Exclamation : Icon::Question);
    }
    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);

    int growth = fitText();
    if (m_bHideCheck)
        hideCheckBox(growth);
    applyGrowth(growth);
    if (m_bOkOnly)
        makeOkOnly(pf::loadString(IDS_OK));
    setOkDefault(m_bOkDefault);
}
