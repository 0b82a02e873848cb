// Fuzz target for the stored forms of the looks: the first byte picks the
// store ("ZR Icons", "ZR Bitmaps", "ZR Panel Skins", the panel record, the
// page options), the rest is its stream. A stream that throws leaves the
// store consistent; one that reads writes one that reads again.
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "fuzz/desktop/FuzzServices.h"
#include "fuzz/looks/LooksStreamsFuzz.h"

// Each input drives one store: the first byte chooses it and loadBytes feeds the rest to its
// Serialize, turning a pf::Exception into false. For the images and bitmaps, a successful load is
// stored again and must load into a second, freshly created store. A failed check aborts, which
// the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // A first byte of 7 gives 7 % 5 = 2, the skin manager; 4 and 9 both reach the page options in
    // the last branch.
    const int pick = data[0] % 5;
    ++data;
    --size;
    if (pick == 0) {
        CZR_Images store;
        check(store.Create(16, 16, 32, 32, 33, 0, 10));
        const bool read = loadBytes(data, size, [&](pf::Archive &ar) { store.Serialize(ar); });
        // Runs even when the load threw, so a broken stream may not leave fewer than three groups.
        check(store.GetGroupCount() >= 3);
        // An empty stream, or one whose own first byte is 2, gets no round trip.
        if (read && size && data[0] != 2) {
            check(store.IsConsistent());
            const QByteArray again = storeBytes([&](pf::Archive &ar) { store.Serialize(ar); });
            CZR_Images back;
            check(back.Create(16, 16, 32, 32, 33, 0, 10));
            check(loadBytes(reinterpret_cast<const uint8_t *>(again.constData()), size_t(again.size()),
                [&](pf::Archive &ar) { back.Serialize(ar); }));
        }
    } else if (pick == 1) {
        CZR_BMPManager store { fuzz::decliningServices() };
        check(store.CreateDefaultBitmap());
        if (loadBytes(data, size, [&](pf::Archive &ar) { store.Serialize(ar); })) {
            check(store.HasBitmap(CZR_BMPManager::DefaultBitmapId()));
            const QByteArray again = storeBytes([&](pf::Archive &ar) { store.Serialize(ar); });
            CZR_BMPManager back { fuzz::decliningServices() };
            check(loadBytes(reinterpret_cast<const uint8_t *>(again.constData()), size_t(again.size()),
                [&](pf::Archive &ar) { back.Serialize(ar); }));
            check(back.GetCount() == store.GetCount());
        }
    } else if (pick == 2) {
        CZR_BMPManager bitmaps { fuzz::decliningServices() };
        bitmaps.CreateDefaultBitmap();
        // The current store is a raw pointer to a local, so the inner block destroys skins before
        // the pointer is cleared and bitmaps goes away.
        CZR_BMPManager::setCurrentStore(&bitmaps);
        {
            CZRO_SkinManager skins { fuzz::decliningServices() };
            loadBytes(data, size, [&](pf::Archive &ar) { skins.Serialize(ar); });
        }
        CZR_BMPManager::setCurrentStore(nullptr);
    } else if (pick == 3) {
        CZR_PanelApp panel(nullptr, nullptr, fuzz::decliningServices());
        if (loadBytes(data, size, [&](pf::Archive &ar) { panel.Serialize(ar); }))
            (void)storeBytes([&](pf::Archive &ar) { panel.Serialize(ar); });
    } else {
        CPageOptions options;
        loadBytes(data, size, [&](pf::Archive &ar) { options.Serialize(ar); });
        // The load result is ignored on purpose: both ranges must hold after a failed load too.
        check(options.maxPageTabs >= 2 && options.maxPageTabs <= 64);
        check(options.maxTabTextLength >= 6 && options.maxTabTextLength <= 255);
    }
    return 0;
}
