#pragma once
// Real cabinets of drawers of sections for the benches that run the live
// desktop: each object with a new GUID and a numbered name.

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"

namespace bench {

inline CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

inline void addCabinet(CZRO_CabinetManager *cabinets, int number, int drawers, int sections)
{
    auto *cabinet = new CZRO_Cabinet;
    cabinet->setObjectGuid(newGuid());
    cabinet->SetName(QStringLiteral("Cabinet %1").arg(number), true);
    cabinets->AddChild(cabinet, INSERT_LAST);
    for (int d = 0; d < drawers; ++d) {
        auto *drawer = new CZRO_Drawer(cabinet);
        drawer->setObjectGuid(newGuid());
        drawer->SetName(QStringLiteral("Drawer %1").arg(d + 1), true);
        for (int s = 0; s < sections; ++s) {
            auto *section = new CZRO_Section(drawer);
            section->setObjectGuid(newGuid());
            section->SetName(QStringLiteral("Section %1-%2").arg(d + 1).arg(s + 1), true);
        }
    }
}

} // namespace bench
