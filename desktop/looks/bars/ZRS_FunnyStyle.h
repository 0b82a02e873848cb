#pragma once
// A classic look with blue-to-white gradient bars and tab areas and green shaded grippers and menu
// highlights.

#include "desktop/looks/bars/ZRS_BaseVisualManager.h"

class CZRS_FunnyStyle : public CZRS_BaseVisualManager
{
    PF_DECLARE_RUNTIME_CLASS(CZRS_FunnyStyle)
public:
    void fillBarBackground(
        QPainter &p, const pf::ui::LookBar &bar, QRect client, QRect clip, bool nonClient) override;
    void drawGripper(QPainter &p, QRect gripper, bool horizontal, const pf::ui::LookBar &bar) override;
    void drawSeparator(QPainter &p, const pf::ui::LookBar &bar, QRect rect, bool horizontal) override;
    void highlightMenuItem(
        QPainter &p, const pf::ui::LookButton &item, QRect rect, QColor &textColor) override;
    void eraseTabArea(QPainter &p, QRect rect, const pf::ui::LookTabWindow &tabs) override;
};
