#pragma once
// The finish page: Finish converts (the page then reads "running": nothing
// can be pressed), a good conversion turns Finish into "Close", which ends
// the wizard; a failed one shows the reason and offers Back and Cancel.

#include "desktop/content/import/WP_VRC_Common.h"

class CWP_VRC_04_Finish : public CWP_VRC_Common
{
public:
    enum { IDC_PICTURE = 7071, IDC_TITLE = 7072, IDC_TEXT = 7073, IDC_TEXT2 = 7074 };

    explicit CWP_VRC_04_Finish(CZR_LinksImportContext *context);

    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;
    bool OnQueryCancel() override;

    // The conversion, run from the event loop after Finish was pressed.
    void OnConvert();

    bool isRunning() const { return m_bRunning; }
    bool isConverted() const { return m_bConverted; }

private:
    void enableCancel(bool enable);

    QLabel *m_text = nullptr;
    QLabel *m_text2 = nullptr;
    bool m_bRunning = false;
    bool m_bConverted = false;
    bool m_bPosted = false;
};
