#pragma once
// A flat look whose docked bars shade from the button face to the highlight colour, bottom to top on bars
// docked at the top or bottom, left to right otherwise, with the classic bar border.

#include "platform/ui/bars/KitLooks.h"

class CZRS_GradientBar : public pf::ui::FlatLook
{
    PF_DECLARE_RUNTIME_CLASS(CZRS_GradientBar)
public:
    void fillBarBackground(
        QPainter &p, const pf::ui::LookBar &bar, QRect client, QRect clip, bool nonClient) override;
    void drawBarBorder(QPainter &p, const pf::ui::LookBar &bar, QRect &rect) override;
    void drawTaskGroupBorder(QPainter &p, QRect rect, bool special) override;
};
