#pragma once
// The program's classic look: task groups are painted like the pane behind them; everything else is the kit's
// classic drawing.

#include "platform/ui/bars/Look.h"

class CZRS_BaseVisualManager : public pf::ui::Look
{
    PF_DECLARE_RUNTIME_CLASS(CZRS_BaseVisualManager)
public:
    void fillTaskGroupInterior(QPainter &p, QRect rect) override;
    void drawTaskGroupBorder(QPainter &p, QRect rect, bool special) override;
};
