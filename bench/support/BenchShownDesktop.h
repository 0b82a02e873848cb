#pragma once
// The real main frame over a desktop of ten cabinets of 50 drawers of 20
// sections, shown (offscreen), for the benches of the Desktop Management
// window's pages; and the editor that gives one kind of object its pages.

#include "bench/support/BenchSections.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/manager/ZRO_DesktopManager.h"

#include <QApplication>

#include <memory>

namespace bench {

// Objects of the kind open their pages in the Desktop Management window.
template <class Object> void editWithModelPages()
{
    addObjectEditorFactory([](CZR_ObjectManagerWindow *window, CZRO_BaseObject *object) {
        return dynamic_cast<Object *>(object) ? std::make_unique<CModelPagesEditor>(window, object)
                                              : std::unique_ptr<CObjectEditor>();
    });
}

struct ShownDesktop
{
    CZR_MainFrame frame { nullptr };
    CDesktopManagerDocument doc { nullptr, &frame };
    CZRO_DesktopManager *dm = doc.manager();

    ShownDesktop()
    {
        CZRO_CabinetManager *cabinets = dm->GetCabinetManager();
        cabinets->Clear(nullptr);
        for (int c = 0; c < 10; ++c)
            addCabinet(cabinets, c + 1, 50, 20);
        frame.resize(1200, 900);
        frame.show();
        dm->panelSide().ShowPanels();
        QApplication::processEvents();
    }
};

} // namespace bench
