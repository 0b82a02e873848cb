/*
 * Runs the conversion as the last step of the wizard, on the page itself. The first press of
 * Finish is refused and only queues OnConvert, which calls the shared context's Convert on the
 * main thread and then shows the outcome. After success a further press is let through; after a
 * failure the user can go back or cancel. The flags m_bPosted, m_bRunning and m_bConverted decide
 * what a press of Finish or Cancel may do at each moment.
 */
#include "desktop/content/import/WP_VRC_04_Finish.h"

#include "desktop/content/import/ZR_LinksImportContext.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/controls/WizardIntro.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/LinksImport.h"
#include "strings/VrDesktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

namespace {

using Sheet = CWP_PropertySheetEx;

} // namespace

CWP_VRC_04_Finish::CWP_VRC_04_Finish(CZR_LinksImportContext *context)
    : CWP_VRC_Common(context)
{
    const WizardIntroLabels labels = buildWizardIntro(this, IDC_PICTURE, IDC_TITLE,
        QStringLiteral("Completing the Conversion Wizard"), 18, false, IDC_TEXT, IDC_TEXT2);
    m_text = labels.text;
    m_text2 = labels.text2;
    // Set now too, so the page is laid out for its longest texts.
    m_text->setText(pf::loadString(IDS_VRC_COMPLETED));
    m_text2->setText(pf::loadString(IDS_VRC_FINISH_TO_CONVERT));
}

void CWP_VRC_04_Finish::OnInitDialog()
{
    CWP_VRC_Common::OnInitDialog();
    // The two texts are no controls with tips of their own.
    m_text->setToolTip({});
    m_text2->setToolTip({});
}

bool CWP_VRC_04_Finish::OnSetActive()
{
    m_text->setText(pf::loadString(IDS_VRC_COMPLETED));
    m_text2->setText(pf::loadString(IDS_VRC_FINISH_TO_CONVERT));
    setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_FINISH);
    return true;
}

int CWP_VRC_04_Finish::OnWizardBack()
{
    return m_pContext->m_bUseExistingFile ? 0 : 1;
}

bool CWP_VRC_04_Finish::OnWizardFinish()
{
    if (m_bConverted)
        return true;
    // m_bPosted covers the time between the press and the queued call, so two quick presses queue
    // one conversion.
    if (!m_bRunning && !m_bPosted) {
        m_bPosted = true;
        QMetaObject::invokeMethod(this, &CWP_VRC_04_Finish::OnConvert, Qt::QueuedConnection);
    }
    return false;
}

bool CWP_VRC_04_Finish::OnQueryCancel()
{
    return !m_bRunning;
}

void CWP_VRC_04_Finish::enableCancel(bool enable)
{
    if (auto *cancel = sheet() ? pf::ui::findControl<QPushButton>(sheet(), Sheet::IDCANCEL) : nullptr)
        cancel->setEnabled(enable);
}

void CWP_VRC_04_Finish::OnConvert()
{
    m_bPosted = false;
    if (m_bRunning || m_bConverted)
        return;
    // Success leaves this flag set: OnQueryCancel goes on refusing, and m_bConverted is what lets
    // Finish through.
    m_bRunning = true;
    setButtons(Sheet::PSWIZB_DISABLEDFINISH);
    enableCancel(false);
    m_text->setText(pf::loadString(IDS_VRC_CONVERSION_IN_PROGRESS));
    m_text2->clear();
    // Let the texts paint before the conversion holds the thread.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QString error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool converted = m_pContext->Convert(&error);
    QGuiApplication::restoreOverrideCursor();
    if (converted) {
        m_bConverted = true;
        if (sheet())
            sheet()->SetFinishText(pf::loadString(IDS_CLOSE));
        m_text->setText(pf::loadString(IDS_VRC_CONVERTED));
        return;
    }
    // Convert leaves the text empty when the library itself reports a failure, so a general reason
    // stands in.
    if (error.isEmpty())
        error = pf::loadString(IDS_VELUNOR_BOOKMARK_DATA_CONVERSION_FAILED);
    m_text->setText(pf::loadString(IDS_VRC_CONVERT_FAILED).replace(QLatin1String("%s"), error));
    m_text2->setText(pf::loadString(IDS_VRC_BACK_OR_CANCEL));
    // Finish stays disabled until the user goes back and returns, when OnSetActive enables it
    // again.
    setButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_DISABLEDFINISH);
    enableCancel(true);
    m_bRunning = false;
}
