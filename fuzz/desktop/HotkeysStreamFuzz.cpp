// Fuzz target for the "ZR Hotkeys" stream body: a stream that throws leaves
// the table as it was; one that reads merges, and then writes a stream that
// reads back to the same table.
#include <QGuiApplication>

#include "desktop/toolbars/HotkeyTable.h"
// The check macro comes last: Qt's headers use the name.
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
    const pf::ui::Accelerator defaults[] = { { 0x09, 'S', 32803 }, { 0x11, 0x25, 37621 } };
    CHotkeyTable table;
    table.setReleaseBinding(
        [&table](pf::u8 fVirt, pf::u16 key, pf::u16 cmd) { return table.RemoveShortcut(fVirt, key, cmd); });
    check(table.Init(nullptr, defaults, 2));
    const std::vector<pf::ui::Accelerator> before = table.shortcuts();
    const std::vector<ReservedShortcut> reservedBefore = table.reserved();
    auto serialize = [&table](pf::Archive &ar) { table.Serialize(ar); };
    if (!loadBytes(data, size, serialize)) {
        check(table.shortcuts() == before);
        check(table.reserved() == reservedBefore);
        return 0;
    }
    table.MergeAfterLoad();
    check(table.reserved().size() >= size_t(CHotkeyTable::builtInCount));
    const QByteArray again = storeBytes(serialize);
    CHotkeyTable copy;
    check(copy.Init(nullptr, defaults, 2));
    auto serializeCopy = [&copy](pf::Archive &ar) { copy.Serialize(ar); };
    check(
        loadBytes(reinterpret_cast<const uint8_t *>(again.constData()), size_t(again.size()), serializeCopy));
    check(copy.shortcuts() == table.shortcuts());
    check(copy.reserved() == table.reserved());
    table.BuildAccelerators(true);
    return 0;
}
