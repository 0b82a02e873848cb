#pragma once
// The Viewer node's "Panel PreViewer Settings" page (27013): how a panel's
// preview window follows the file list.
//
// Control ids (objectName): 4706 automatic preview, 4705 its delay (0 to
// 10000 ms, enabled only with 4706), 4710 only while the preview window is
// selected (enabled only without 4706), 4701 to 4703 when typed addresses
// show, 4704 when the preview is cleared, 4712 the file kept open while the
// window is hidden.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ui/OptionPageControls.h"

class QCheckBox;
class QSpinBox;

class CDP_Options_PanelPreviewer : public COptionControlsPage<PreviewValues>
{
    Q_OBJECT
public:
    static constexpr int templateId = 27013;
    explicit CDP_Options_PanelPreviewer(PreviewValues *copies)
        : COptionControlsPage(templateId, copies)
    {
    }

protected:
    bool OnInitDialog() override;

private:
    QCheckBox *m_automatic = nullptr;
    QSpinBox *m_delay = nullptr;
    QCheckBox *m_onlySelected = nullptr;
};
