#pragma once
// A flat look whose buttons with the extra border are gradient filled and framed sunken when pressed, raised
// when highlighted; menu highlights shade from dark to light blue.

#include "platform/ui/bars/KitLooks.h"

class CZRS_GradientButton : public pf::ui::FlatLook
{
    PF_DECLARE_RUNTIME_CLASS(CZRS_GradientButton)
public:
    void fillButtonInterior(
        QPainter &p, const pf::ui::LookButton &button, QRect rect, pf::ui::ButtonState state) override;
    void drawButtonBorder(
        QPainter &p, const pf::ui::LookButton &button, QRect rect, pf::ui::ButtonState state) override;
    void highlightMenuItem(
        QPainter &p, const pf::ui::LookButton &item, QRect rect, QColor &textColor) override;
    void drawTaskGroupBorder(QPainter &p, QRect rect, bool special) override;
};
