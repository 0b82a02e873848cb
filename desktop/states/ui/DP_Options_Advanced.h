#pragma once
// The Advanced node's page "Desktop Settings - Advanced" (602): the longest
// drawer and section tab texts (6 to 255) and the number of list views each
// panel keeps from recently visited sections (0 off, up to 100).
//
// Control ids (objectName): 4474 the drawer limit, 4475 the section limit,
// 4471 the queue size.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ui/OptionPageControls.h"

class CDP_Options_Advanced : public COptionControlsPage<CZRO_AdvancedOptions::Copies>
{
    Q_OBJECT
public:
    static constexpr int templateId = 602;
    explicit CDP_Options_Advanced(CZRO_AdvancedOptions::Copies *copies)
        : COptionControlsPage(templateId, copies)
    {
    }

protected:
    bool OnInitDialog() override;
};
