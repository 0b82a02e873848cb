#pragma once
// A flat look that replaces nothing (creatable by class, chosen by no look index).

#include "platform/ui/bars/KitLooks.h"

class CZRS_WindowsXP : public pf::ui::FlatLook
{
    PF_DECLARE_RUNTIME_CLASS(CZRS_WindowsXP)
public:
};
