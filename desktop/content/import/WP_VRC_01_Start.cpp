/*
 * Builds the wizard's welcome page in the constructor and fills its two text labels; activation
 * only sets the buttons.
 */
#include "desktop/content/import/WP_VRC_01_Start.h"

#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/controls/WizardIntro.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/LinksImport.h"

#include <QLabel>

CWP_VRC_01_Start::CWP_VRC_01_Start(CZR_LinksImportContext *context)
    : CWP_VRC_Common(context)
{
    const WizardIntroLabels labels = buildWizardIntro(this, IDC_PICTURE, IDC_TITLE,
        QStringLiteral("Welcome to the Velunor Bookmark conversion wizard"), 16, true, IDC_TEXT, IDC_TEXT2);
    labels.text->setText(pf::loadString(IDS_VRC_START_TEXT));
    labels.text2->setText(
        QStringLiteral("Press the \"Next\" button to to start with the conversion.\n\nPress the "
                       "\"Cancel\" button if you don't like to perform this conversion now."));
}

bool CWP_VRC_01_Start::OnSetActive()
{
    // Set on each activation, because the following page enables Back and the user can return from
    // there. This first page has nothing to go back to.
    setButtons(CWP_PropertySheetEx::PSWIZB_NEXT);
    return true;
}
