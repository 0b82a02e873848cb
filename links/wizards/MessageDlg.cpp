/*
 * SetOptions only records the choices; OnInitDialog later turns them into icon, caption, text and
 * buttons, so a change made after that no longer reaches the widgets.
 */
#include "links/wizards/MessageDlg.h"

#include "links/core/LinkUtilities.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

CMessageDlg::CMessageDlg(QWidget *owner)
    : MessageDialogBase(owner, 364, 17, true)
{
    setObjectName(QStringLiteral("3024"));
    pf::ui::setControlId(m_text, IDC_TEXT);
    pf::ui::setControlId(m_icon, IDC_ICON_BOX);
    pf::ui::setControlId(m_check, IDC_BOX);
}

void CMessageDlg::SetOptions(int iconKind, bool hideBox, bool yesNo, int captionId)
{
    m_nIconKind = iconKind;
    m_bHideBox = hideBox;
    m_bOkOnly = !yesNo;
    // A Yes/No question starts with Yes not the default: yesNo true gives m_bOkOnly false and
    // m_bYesDefault false.
    m_bYesDefault = !yesNo;
    if (captionId != 0)
        m_strCaption = LoadResString(captionId);
}

void CMessageDlg::OnInitDialog()
{
    if (m_nIconKind == 1)
        QApplication::beep();
    setIconOfKind(m_nIconKind);
    // Template 3024's own caption, unless one is given.
    setWindowTitle(QStringLiteral("Dialog"));
    QString caption = m_strCaption;
    // An error without a caption takes IDS_ERROR; other kinds hand the empty caption on to
    // setUpText.
    if (m_nIconKind == 1 && caption.isEmpty())
        caption = LoadResString(IDS_ERROR);
    setUpText(caption, false, m_bHideBox);
    if (m_bOkOnly)
        makeOkOnly();
    setOkDefault(m_bYesDefault);
}
