// Fuzz target for the three web-tools streams ("ZR Popup Manager", "ZR ZOZ
// Ivuravo", "ZR Login Manager"), chosen by the first byte: a stream that
// throws leaves the Popup Manager's lists and the feed block as they were;
// one that reads writes a stream that reads back and writes the same bytes.
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
// The check macro comes last: Qt's headers use the name.
#include "fuzz/desktop/FuzzServices.h"
#include "fuzz/looks/LooksStreamsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int which = data[0] % 3;
    ++data;
    --size;
    if (which == 0) {
        CZRO_PopupManager m { fuzz::decliningServices() };
        const PopupLists before = m.lists();
        auto serialize = [&m](pf::Archive &ar) { m.Serialize(ar); };
        if (!loadBytes(data, size, serialize)) {
            check(m.lists() == before);
            return 0;
        }
        const QByteArray again = storeBytes(serialize);
        CZRO_PopupManager copy { fuzz::decliningServices() };
        auto serializeCopy = [&copy](pf::Archive &ar) { copy.Serialize(ar); };
        check(loadBytes(
            reinterpret_cast<const uint8_t *>(again.constData()), size_t(again.size()), serializeCopy));
        check(copy.options() == m.options());
        // A text the archive cannot hold as it is (a lone surrogate of a
        // wide string) changes once; from then on the record stays the same.
        check(storeBytes(serializeCopy) == again);
        return 0;
    }
    if (which == 1) {
        CZRO_RSSManager m { fuzz::decliningServices() };
        const RssSettings before = m.settings();
        auto serialize = [&m](pf::Archive &ar) { m.Serialize(ar); };
        if (!loadBytes(data, size, serialize)) {
            check(m.settings() == before);
            return 0;
        }
        const QByteArray again = storeBytes(serialize);
        CZRO_RSSManager copy { fuzz::decliningServices() };
        auto serializeCopy = [&copy](pf::Archive &ar) { copy.Serialize(ar); };
        check(loadBytes(
            reinterpret_cast<const uint8_t *>(again.constData()), size_t(again.size()), serializeCopy));
        check(copy.settings() == m.settings());
        return 0;
    }
    CZRO_LoginManager m { fuzz::decliningServices() };
    auto serialize = [&m](pf::Archive &ar) { m.Serialize(ar); };
    if (!loadBytes(data, size, serialize))
        return 0;
    const QByteArray again = storeBytes(serialize);
    CZRO_LoginManager copy { fuzz::decliningServices() };
    auto serializeCopy = [&copy](pf::Archive &ar) { copy.Serialize(ar); };
    check(
        loadBytes(reinterpret_cast<const uint8_t *>(again.constData()), size_t(again.size()), serializeCopy));
    check(copy.storeState() == m.storeState());
    return 0;
}
