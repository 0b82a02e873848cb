// Fuzz target for the export file's summary record ("ZR Export Info"): a
// record that reads has no negative count and writes a record that reads
// back to the same counts and writes the same bytes again (a text the
// archive cannot keep as it came is normalised by the first write).

#include "desktop/exchange/ExportFileInfo.h"
// The check macro comes last: Qt's headers use the name.
#include "fuzz/exchange/ExchangeFuzz.h"

namespace {

void makeSeeds(const QString &folder)
{
    ExportFileInfo info;
    info.description = QStringLiteral("Cabinets of the office");
    info.counts = { 2, 5, 40, 1, 1, 3, 12, 2 };
    writeSeed(folder, QStringLiteral("info"), storeRecord(info));
    info.description.clear();
    info.counts = {};
    writeSeed(folder, QStringLiteral("empty"), storeRecord(info));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return exchangeFuzzSetUp(argc, argv, makeSeeds);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes;
    if (!fuzzInput(data, size, 1u << 16, &bytes))
        return 0;
    ExportFileInfo info;
    if (!loadRecord(info, bytes))
        return 0;
    for (int count : info.counts)
        check(count >= 0);
    const QByteArray once = storeRecord(info);
    ExportFileInfo back;
    check(loadRecord(back, once));
    check(back.counts == info.counts);
    check(storeRecord(back) == once);
    return 0;
}
