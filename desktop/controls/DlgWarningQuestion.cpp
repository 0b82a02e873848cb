/*
 * SetOptions only records the choices; OnInitDialog turns them into icon, text and buttons, so
 * they must be set before it runs.
 */
#include "desktop/controls/DlgWarningQuestion.h"

#include "platform/ui/strings/StringTable.h"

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
    // The error kind is tested first because SetOptions sets m_bOkOnly for errors too; the other
    // order would give them the exclamation icon.
    setIcon(m_bErrorKind ? Icon::Stop : m_bOkOnly ? Icon::Exclamation : Icon::Question);
    setUpText(m_strTitle, m_bErrorKind, m_bHideCheck);
    if (m_bOkOnly)
        makeOkOnly();
    setOkDefault(m_bOkDefault);
}
