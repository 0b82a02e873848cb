// Fuzz target for the export template's record (the "ZR_ExportTemplate"
// stream's body): a record that fails leaves a template that can still be
// written and cleared; one that reads writes a record that reads back and
// writes the same bytes again.

#include "desktop/exchange/ExpImpTemplate.h"
// The check macro comes last: Qt's headers use the name.
#include "fuzz/exchange/ExchangeFuzz.h"

namespace {

CGuid freshUid()
{
    CGuid g;
    g.Init(1);
    return g;
}

void makeSeeds(const QString &folder)
{
    CExportTemplate t;
    t.AttachToManager(nullptr);
    t.SetName(QStringLiteral("Office"));
    t.SetComment(QStringLiteral("Weekly"));
    t.destinationFiles << QStringLiteral("/srv/backup/office.zrx");
    CExpImpObjectEntry skin;
    skin.uid = freshUid();
    skin.imageUid = freshUid();
    skin.name = QStringLiteral("Blue");
    skin.selected = 1;
    t.skins.push_back(skin);
    CExpImpObjectEntry group = skin;
    group.uid = freshUid();
    group.name = QStringLiteral("Docs");
    t.filterGroups.push_back(group);
    t.filters.push_back(group);
    CExpImpStoreEntry image;
    image.uid = freshUid();
    image.selected = 1;
    image.useCount = 2;
    t.images.push_back(image);
    t.bitmaps.push_back(image);
    writeSeed(folder, QStringLiteral("template"), storeRecord(t));
    CExportTemplate empty;
    empty.AttachToManager(nullptr);
    writeSeed(folder, QStringLiteral("empty"), storeRecord(empty));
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
    CExportTemplate t;
    t.AttachToManager(nullptr);
    if (!loadRecord(t, bytes)) {
        // What a failed read left is reset, as the stream's reset path does.
        t.Clear();
        t.Reset();
        (void)storeRecord(t);
        return 0;
    }
    const QByteArray once = storeRecord(t);
    CExportTemplate back;
    back.AttachToManager(nullptr);
    check(loadRecord(back, once));
    check(storeRecord(back) == once);
    return 0;
}
