#pragma once
// A flat look whose buttons with the extra border are gradient rings (creatable by class, chosen by no look
// index).

#include "platform/ui/bars/KitLooks.h"

class CZRS_SilverRing : public pf::ui::FlatLook
{
    PF_DECLARE_RUNTIME_CLASS(CZRS_SilverRing)
public:
    QSize extraButtonBorder() const override;
    void fillButtonInterior(
        QPainter &p, const pf::ui::LookButton &button, QRect rect, pf::ui::ButtonState state) override;
    void drawButtonBorder(
        QPainter &p, const pf::ui::LookButton &button, QRect rect, pf::ui::ButtonState state) override;

    // The ring a button gets: its colours (border invalid: none) and width.
    struct Ring
    {
        QColor start, end, border;
        int width = 0;
    };
    static Ring RingFor(const pf::ui::LookButton &button, pf::ui::ButtonState state);
};
