#pragma once
// Four pages of the Internet node: "Default Browser" (27104), which file
// types and addresses the desktop opens and whether it asks at start;
// "Miscellaneous" (27107), script errors and pop-up windows; "Page Zoom"
// (27119), the web pages' default zoom; and "Cleanup" (27123), the
// Internet cleanup's settings.
//
// Control ids (objectName): 6972 the prompt, 6973 HTML, 6975 MHTML, 6976
// HTTP, 6977 HTTPS, 6974 Internet shortcut; the cleanup boxes as in
// "Cleanup System" and 6611 "Confirm cleanup before closing"; 6956 script
// errors, 6957 external links and 6954 user commands' links in a pop-up,
// 6955 a new pop-up's content; 7012 the zoom (10 to 1000), 7011 the
// previous page's zoom.
//
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/states/OptionNodes.h"
#include "desktop/states/ui/OptionPageControls.h"

#include <array>

class QCheckBox;
class QLineEdit;
class CCleanupBoxes;

class CDP_Options_DefaultBrowser : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 27104;
    explicit CDP_Options_DefaultBrowser(CZRO_InternetOptions::Copies *copies);
    void LoadFromCopies();

protected:
    bool OnInitDialog() override;

private:
    CZRO_InternetOptions::Copies *m_copies;
    std::array<QCheckBox *, 6> m_boxes {};
    bool m_filling = false;
};

class CDP_Options_Cleanup : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 27123;
    enum : int { IDC_CONFIRM = 6611 };
    explicit CDP_Options_Cleanup(CZRO_InternetOptions::Copies *copies);
    void LoadFromCopies();

protected:
    bool OnInitDialog() override;

private:
    CZRO_InternetOptions::Copies *m_copies;
    CCleanupBoxes *m_boxes = nullptr;
    QCheckBox *m_confirm = nullptr;
    bool m_filling = false;
};

class CDP_Options_Popups : public COptionControlsPage<CZRO_InternetOptions::Copies>
{
    Q_OBJECT
public:
    static constexpr int templateId = 27107;
    // The home page and search page address fields.
    enum : int { IDC_HOME_PAGE = 6959, IDC_SEARCH_PAGE = 6960 };
    explicit CDP_Options_Popups(CZRO_InternetOptions::Copies *copies)
        : COptionControlsPage(templateId, copies)
    {
    }
    void LoadFromCopies();

protected:
    bool OnInitDialog() override;

private:
    QLineEdit *m_homePage = nullptr;
    QLineEdit *m_searchPage = nullptr;
};

class CDP_Options_PageZoom : public COptionControlsPage<CZRO_InternetOptions::Copies>
{
    Q_OBJECT
public:
    static constexpr int templateId = 27119;
    explicit CDP_Options_PageZoom(CZRO_InternetOptions::Copies *copies)
        : COptionControlsPage(templateId, copies)
    {
    }

protected:
    bool OnInitDialog() override;
};
