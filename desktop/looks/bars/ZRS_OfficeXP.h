#pragma once
// The program's flat look: task groups painted like the pane, with the flat group border over it.

#include "platform/ui/bars/KitLooks.h"

class CZRS_OfficeXP : public pf::ui::FlatLook
{
    PF_DECLARE_RUNTIME_CLASS(CZRS_OfficeXP)
public:
    void fillTaskGroupInterior(QPainter &p, QRect rect) override;
    void drawTaskGroupBorder(QPainter &p, QRect rect, bool special) override;
};
