// Fuzz target for the bar records: the first byte picks "ZR Toolbars" or
// "ZR UserTools", the rest is the stream. A stream that throws leaves the
// manager able to build its default bars; one that reads writes one that
// reads again.
#include <QGuiApplication>

#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
// The check macro comes last: Qt's headers use the name.
#include "fuzz/desktop/FuzzServices.h"
#include "fuzz/looks/LooksStreamsFuzz.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the process: destroyed among the statics at exit, it leaves
    // Qt Gui's font caches half torn down and the leak check reports them.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool tools = data[0] & 1;
    ++data;
    --size;
    CZR_BMPManager bitmaps { fuzz::decliningServices() };
    check(bitmaps.CreateDefaultBitmap());
    CZR_BMPManager::setCurrentStore(&bitmaps);
    {
        CZRO_ToolbarManager manager { fuzz::decliningServices() };
        // The records read and write through one routine.
        auto serialize = [&](pf::Archive &ar) {
            if (tools)
                manager.SerializeUserTools(ar);
            else
                manager.Serialize(ar);
        };
        if (loadBytes(data, size, serialize)) {
            const QByteArray again = storeBytes(serialize);
            check(loadBytes(
                reinterpret_cast<const uint8_t *>(again.constData()), size_t(again.size()), serialize));
        } else {
            manager.DestroyBars();
            check(manager.CreateBars() == 1);
        }
    }
    CZR_BMPManager::setCurrentStore(nullptr);
    return 0;
}
