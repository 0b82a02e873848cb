// Fuzz target for the Export/Import Manager's record ("ZR ExportImport"):
// a record that fails leaves a manager whose templates can be cleared; one
// that reads writes a record that reads back and writes the same bytes.

#include "desktop/exchange/ZRO_ExportImportManager.h"
// The check macro comes last: Qt's headers use the name.
#include "fuzz/desktop/FuzzServices.h"
#include "fuzz/exchange/ExchangeFuzz.h"

namespace {

void makeSeeds(const QString &folder)
{
    CZRO_ExportImportManager m { fuzz::decliningServices() };
    CExportTemplate t;
    t.AttachToManager(nullptr);
    t.SetName(QStringLiteral("Office"));
    t.destinationFiles << QStringLiteral("/a.zrx") << QStringLiteral("/b.zrx");
    CExpImpObjectEntry skin;
    skin.uid.Init(1);
    skin.selected = 1;
    t.skins.push_back(skin);
    m.AppendExportTemplate(t);
    CImportTemplate rules;
    rules.SetName(QStringLiteral("My rules"));
    rules.setRule(CImportTemplate::NoReplaceFilters, 0);
    m.AppendImportTemplate(rules);
    writeSeed(folder, QStringLiteral("record"), storeRecord(m));
    CZRO_ExportImportManager empty { fuzz::decliningServices() };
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
    CZRO_ExportImportManager m { fuzz::decliningServices() };
    if (!loadRecord(m, bytes)) {
        m.ClearTemplates(nullptr);
        check(m.exportTemplateCount() == 0 && m.importTemplateCount() == 0);
        return 0;
    }
    const QByteArray once = storeRecord(m);
    CZRO_ExportImportManager back { fuzz::decliningServices() };
    check(loadRecord(back, once));
    check(back.exportTemplateCount() == m.exportTemplateCount());
    check(back.importTemplateCount() == m.importTemplateCount());
    check(storeRecord(back) == once);
    return 0;
}
