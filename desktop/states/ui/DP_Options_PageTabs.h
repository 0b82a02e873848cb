#pragma once
// The Internet node's three page-tab pages: "Page-Tabs Options" (27106),
// "Page Tabs" (27105: which events open an address in a new page tab) and
// "Page-Tabs Mouse Shortcuts" (27108: the action of four mouse gestures on
// a page tab).
//
// Control ids (objectName), settings page: 6547, 6543, 6549, 6548 (enabled
// only while 6549 is checked), 6551, 6552, 6553 the boxes, 6545 the most
// tabs (2 to 64), 6550 the longest text (6 to 255). New tabs page: 6721,
// 6723, 6726, 6727, 6722, 6724, 6725, 6729. Mouse page: the combo boxes
// 6562 double click, 6563 Ctrl + left click, 6564 middle click, 6565 Ctrl +
// right click.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ui/OptionPageControls.h"

class QCheckBox;

class CDP_Options_PageTabs : public COptionControlsPage<PageTabValues>
{
    Q_OBJECT
public:
    static constexpr int templateId = 27106;
    explicit CDP_Options_PageTabs(PageTabValues *copies)
        : COptionControlsPage(templateId, copies)
    {
    }

protected:
    bool OnInitDialog() override;

private:
    QCheckBox *m_icons = nullptr;
    QCheckBox *m_siteIcons = nullptr;
};

class CDP_Options_NewTabs : public COptionControlsPage<PageTabValues>
{
    Q_OBJECT
public:
    static constexpr int templateId = 27105;
    explicit CDP_Options_NewTabs(PageTabValues *copies)
        : COptionControlsPage(templateId, copies)
    {
    }

protected:
    bool OnInitDialog() override;
};

class CDP_Options_TabMouse : public COptionControlsPage<PageTabValues>
{
    Q_OBJECT
public:
    static constexpr int templateId = 27108;
    explicit CDP_Options_TabMouse(PageTabValues *copies)
        : COptionControlsPage(templateId, copies)
    {
    }

protected:
    bool OnInitDialog() override;
};
