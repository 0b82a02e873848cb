#pragma once
// The looks a panel gives its bars and tab controls: the page bars' and the
// filter bar's look from the skin shown, the tab controls' styles and strips
// from the settings, and the small images of the object tree.

class CZR_Panel;
class CZRO_Skin;

class CPanelLooks
{
public:
    explicit CPanelLooks(CZR_Panel &panel)
        : m_panel(panel)
    {
    }
    CPanelLooks(const CPanelLooks &) = delete;
    CPanelLooks &operator=(const CPanelLooks &) = delete;

    // Both page bars take the skin's page bar look, the filter bar its
    // filter bar look (null: the default one).
    void ApplyPageBarLook(const CZRO_Skin *skin);
    void ApplyFilterBarLook(const CZRO_Skin *skin);
    // Styles, values and strips of both tab controls from the settings.
    void applyTabStyles();
    // Makes smallImages from the program's own icons.
    void CreateSmallImages();
    // The panel shows the skin (null: none) and is listed in it.
    void ShowSkin(CZRO_Skin *skin);
    // The skin shown, looked up again (null when none or gone).
    CZRO_Skin *shownSkin() const;

private:
    CZR_Panel &m_panel;
};
