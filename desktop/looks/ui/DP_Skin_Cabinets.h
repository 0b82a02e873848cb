#pragma once
// The Cabinets page of a skin (template 304): the cabinets that take the
// skin, numbered, and the panels whose default skin it is.

#include "desktop/controls/CtrlTab2DDlgPage.h"

#include <functional>
#include <vector>

class CZRO_Skin;
class QTreeWidget;

class CDP_Skin_Cabinets : public CCtrlTab2DDlgPage
{
public:
    static constexpr int templateId = 304;
    explicit CDP_Skin_Cabinets(CZRO_Skin *skin);
    void SetSkin(CZRO_Skin *skin);
    // Refills the list; `firstPanel` tells the Desktop Manager's first panel.
    void Reload();
    std::function<bool(const void *panel)> isFirstPanel;
    QTreeWidget *list() const { return m_list; }

protected:
    bool OnInitDialog() override;

private:
    CZRO_Skin *m_skin;
    QTreeWidget *m_list = nullptr;
};
