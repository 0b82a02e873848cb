// The table of the desktop file's streams and the routine of each row: the
// application's three records and the managers' streams, each through the
// stream pipeline with the rules of its manager.

#include "desktop/manager/DesktopStreamTable.h"

#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopStream.h"
#include "desktop/file/DesktopStreamMask.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "platform/serial/Archive.h"

#include <algorithm>

using namespace StreamResult;
using Rules = DesktopStreamRules;
using D = CZRO_DesktopManager;

namespace {

Rules rulesOf(const DesktopStreamRow &row)
{
    Rules rules;
    rules.name = QString::fromLatin1(row.name);
    rules.version = QString::fromLatin1(row.version);
    rules.loadText = row.loadText;
    rules.saveText = row.saveText;
    return rules;
}

int run(DesktopStreamCall &call, const Rules &rules)
{
    return runDesktopStream(call.file, call.load, call.verify, call.progress, rules);
}

// The plain desktop-object managers: unchanged as their modified state says,
// marked modified after a legacy load.
template <typename M> Rules objectRules(const DesktopStreamRow &row, M *manager, bool recursive)
{
    Rules rules = rulesOf(row);
    rules.unchanged = [manager, recursive] { return !manager->IsModified(recursive); };
    rules.serialize = [manager](pf::Archive &ar) { manager->Serialize(ar); };
    rules.onLegacyLoad = [manager] { manager->SetModified(); };
    return rules;
}

// The managers of the web tools and the search: a missing stream is Missing,
// a different version marks them modified, a legacy load clears them.
template <typename M> void webRules(Rules &rules, M *manager)
{
    rules.unopened = Rules::WhenUnopened::Missing;
    rules.onVersionMismatch = [manager] { manager->SetModified(); };
    rules.onLegacyLoad = [manager] { manager->ClearModified(true); };
}

// The stores with a flag of their own rather than an object tree.
template <typename S> Rules storeRules(const DesktopStreamRow &row, S *store, CDesktopFileStorage *file)
{
    Rules rules = rulesOf(row);
    rules.unchanged = [store] { return !store->IsModified(); };
    rules.serialize = [store](pf::Archive &ar) { store->Serialize(ar); };
    rules.onLegacyLoad = [store] { store->SetModified(true); };
    rules.afterLoad = [store, file] { store->SetModified(!file->IsCurrentFormat()); };
    rules.afterSave = [store] { store->SetModified(false); };
    return rules;
}

// ---- the application's records

// One record after its version text. Loading: a stream that does not open
// or whose coder does not attach is Failed, a wrong text VersionMismatch.
int applicationRecord(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    if (!call.file || !call.record)
        return Failed;
    CDesktopStream stream(
        call.file, QString::fromLatin1(row.name), call.load ? CDesktopStream::Load : CDesktopStream::Save);
    const int opened = stream.open();
    if (opened != Done)
        return call.load ? Failed : opened;
    stream.verify(call.file->IsCurrentFormat(), call.verify);
    stream.version(QString::fromLatin1(row.version));
    stream.body(call.record);
    const int result = stream.close();
    return stream.threw() ? call.thrownResult : result;
}

// ---- the managers' streams

int bitmaps(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    D *dm = call.manager;
    CZR_BMPManager *store = dm->bitmapManager();
    if (!store)
        return Failed;
    Rules rules = storeRules(row, store, call.file);
    rules.onVerifyFailure = [dm] { dm->ResetBitmaps(); };
    rules.onLoadFailure = [dm] { dm->ResetBitmaps(); };
    return run(call, rules);
}

int icons(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    D *dm = call.manager;
    CZR_Images *store = dm->iconStore();
    if (!store)
        return Failed;
    Rules rules = storeRules(row, store, call.file);
    rules.archiveErrorMissing = true;
    rules.beforeRead = [store] { store->Reset(); };
    rules.onVerifyFailure = [dm] { dm->LoadBuiltInIcons(); };
    rules.onLoadFailure = [dm] { dm->LoadBuiltInIcons(); };
    return run(call, rules);
}

int filters(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_FilterManager *manager = call.manager->filterManager();
    if (!manager)
        return Failed;
    Rules rules = objectRules(row, manager, true);
    CProgressSink *progress = call.progress;
    rules.onVerifyFailure = [manager] { manager->CreateDefaultFilter(); };
    rules.onLoadFailure = [manager, progress] {
        manager->Clear(progress);
        manager->CreateDefaultFilter();
    };
    return run(call, rules);
}

int hotkeys(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    D *dm = call.manager;
    CHotkeyTable *table = &dm->hotkeys();
    CDesktopFileStorage *file = call.file;
    Rules rules = rulesOf(row);
    rules.unchanged = [table] { return !table->IsModified(); };
    rules.serialize = [table](pf::Archive &ar) { table->Serialize(ar); };
    rules.onLegacyLoad = [table] { table->SetModified(true); };
    auto defaults = [table] { table->SetShortcuts(D::defaultShortcuts(), D::defaultShortcutCount); };
    rules.onVerifyFailure = defaults;
    rules.onLoadFailure = defaults;
    rules.resetWhenUnopened = true;
    rules.afterLoad = [table, file] {
        table->ApplyShortcuts();
        table->SetModified(!file->IsCurrentFormat());
    };
    rules.afterSave = [dm, table] {
        table->SetModified(false);
        if (CZRO_ShortcutManager *shortcuts = dm->shortcutManager())
            shortcuts->ClearModified(true);
    };
    return run(call, rules);
}

int cabinets(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    return CZRO_CabinetManager::StreamCabinets(call.manager->GetCabinetManager(), call.file,
        { row.storage, row.name, row.version, row.loadText, row.saveText }, call.load, call.verify,
        call.progress);
}

int panelSkins(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_SkinManager *manager = call.manager->skinManager();
    if (!manager)
        return Failed;
    Rules rules = objectRules(row, manager, true);
    rules.onVerifyFailure = [manager] { manager->EnsureDefaultSkin(nullptr); };
    rules.onLoadFailure = [manager] { manager->EnsureDefaultSkin(nullptr); };
    return run(call, rules);
}

int states(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_StateManager *manager = call.manager->stateManager();
    if (!manager)
        return Failed;
    Rules rules = objectRules(row, manager, true);
    rules.onVerifyFailure = [manager] { manager->Attach(nullptr); };
    rules.onLoadFailure = [manager] { manager->Attach(nullptr); };
    return run(call, rules);
}

int templates(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_TemplateManager *manager = call.manager->templateManager();
    if (!manager)
        return Failed;
    return run(call, objectRules(row, manager, true));
}

int toolbars(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_ToolbarManager *manager = call.manager->toolbarManager();
    if (!manager)
        return Failed;
    Rules rules = objectRules(row, manager, true);
    CProgressSink *progress = call.progress;
    rules.neverSkipped = true;
    rules.onLoadFailure = [manager, progress] {
        manager->RemoveToolbars(progress);
        manager->CreateToolbars();
    };
    return run(call, rules);
}

int userTools(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_ToolbarManager *manager = call.manager->toolbarManager();
    if (!manager)
        return Failed;
    Rules rules = rulesOf(row);
    rules.unchanged = [manager] { return !manager->IsUserToolsModified(); };
    rules.serialize = [manager](pf::Archive &ar) { manager->SerializeUserTools(ar); };
    rules.onLegacyLoad = [manager] { manager->SetUserToolsModified(true); };
    return run(call, rules);
}

int exportImport(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_ExportImportManager *manager = call.manager->exportImportManager();
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, true);
    CProgressSink *progress = call.progress;
    rules.unopened = Rules::WhenUnopened::MissingWhenNotFound;
    rules.onLoadFailure = [manager, progress] { manager->ClearTemplates(progress); };
    return run(call, rules);
}

int popupManager(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_PopupManager *manager = call.manager->popupManager();
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, false);
    CProgressSink *progress = call.progress;
    webRules(rules, manager);
    rules.onLoadFailure = [manager, progress] { manager->ResetSettings(progress); };
    return run(call, rules);
}

int loginManager(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_LoginManager *manager = call.manager->loginManager();
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, false);
    webRules(rules, manager);
    return run(call, rules);
}

int rssManager(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_RSSManager *manager = call.manager->rssManager();
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, false);
    CProgressSink *progress = call.progress;
    webRules(rules, manager);
    rules.onLoadFailure = [manager, progress] { manager->ResetSettings(progress); };
    if (!call.load)
        manager->RefreshSettings();
    return run(call, rules);
}

int searchManager(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_SearchManager *manager = call.manager->searchManager();
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, false);
    CProgressSink *progress = call.progress;
    webRules(rules, manager);
    rules.onLegacyLoad = {};
    rules.afterLoad = [manager] { manager->ClearModified(true); };
    rules.onLoadFailure = [manager, progress] { manager->ResetSettings(progress); };
    return run(call, rules);
}

// ---- what a load does for a part it does not read

void clearFlag(D &dm, unsigned flag)
{
    dm.ClearManagers(flag, nullptr);
}

// clang-format off
const std::vector<DesktopStreamRow> rows = {
    { .bit = streammask::Application, .storage = nullptr, .name = "ZR Application",
      .version = "Application Ver.1.1", .loadText = 0, .saveText = 0,
      .reportText = 54447, .reportPosition = 1,
      .loadPosition = 0, .loadFailText = 0, .versionText = 0, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 0, .savePart = StreamSavePart::Settings,
      .routine = applicationRecord, .reset = nullptr },
    { .bit = streammask::NameSpace, .storage = nullptr, .name = "ZR NameSpace",
      .version = "Name Space Ver.1.0", .loadText = 0, .saveText = 0,
      .reportText = 54447, .reportPosition = 1,
      .loadPosition = 0, .loadFailText = 0, .versionText = 0, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 0, .savePart = StreamSavePart::Settings,
      .routine = applicationRecord, .reset = nullptr },
    { .bit = streammask::Desktop, .storage = nullptr, .name = "ZR Desktop",
      .version = "Desktop Ver.2.28", .loadText = 0, .saveText = 0,
      .reportText = 54447, .reportPosition = 1,
      .loadPosition = 0, .loadFailText = 0, .versionText = 0, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 0, .savePart = StreamSavePart::Settings,
      .routine = applicationRecord, .reset = nullptr },
    { .bit = streammask::Bitmaps, .storage = nullptr, .name = "ZR Bitmaps",
      .version = "Bitmaps Ver.1.0", .loadText = 52255, .saveText = 52256,
      .reportText = 54448, .reportPosition = 2,
      .loadPosition = 2, .loadFailText = 52454, .versionText = 52467, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 2, .savePart = StreamSavePart::All,
      .routine = bitmaps, .reset = [](D &dm) { dm.ResetBitmaps(); } },
    { .bit = streammask::Filters, .storage = nullptr, .name = "ZR Filters",
      .version = "Filters Ver.1.0", .loadText = 52259, .saveText = 52260,
      .reportText = 54450, .reportPosition = 4,
      .loadPosition = 6, .loadFailText = 52453, .versionText = 52470, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 6, .savePart = StreamSavePart::All,
      .routine = filters, .reset = [](D &dm) {
          // The built-in filter "All" is always there.
          clearFlag(dm, D::ClearFilters);
          if (CZRO_FilterManager *manager = dm.filterManager())
              manager->CreateDefaultFilter();
      } },
    { .bit = streammask::Hotkeys, .storage = nullptr, .name = "ZR Hotkeys",
      .version = "Hotkeys Ver.2.15", .loadText = 52336, .saveText = 52337,
      .reportText = 54451, .reportPosition = 5,
      .loadPosition = 5, .loadFailText = 52223, .versionText = 52469, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 5, .savePart = StreamSavePart::Settings,
      .routine = hotkeys, .reset = nullptr },
    { .bit = streammask::Icons, .storage = nullptr, .name = "ZR Icons",
      .version = "Icons Ver.1.0", .loadText = 52263, .saveText = 52264,
      .reportText = 54449, .reportPosition = 3,
      .loadPosition = 1, .loadFailText = 52220, .versionText = 52466, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 1, .savePart = StreamSavePart::All,
      .routine = icons, .reset = [](D &dm) { dm.LoadBuiltInIcons(); } },
    // The cabinets: a storage of their own with an index stream and one
    // stream a cabinet.
    { .bit = streammask::Cabinets, .storage = "ZR Portals", .name = "ZR PortalsRep",
      .version = "Portals Ver.1.0", .loadText = 52319, .saveText = 52320,
      .reportText = 54452, .reportPosition = 6,
      .loadPosition = 12, .loadFailText = 52456, .versionText = 52472, .rule = StreamLoadRule::AskContinue,
      .resetOnFailure = true, .savePosition = 11, .savePart = StreamSavePart::All,
      .routine = cabinets, .reset = [](D &dm) { dm.RecreateManager(D::RecreateCabinets); } },
    { .bit = streammask::PanelSkins, .storage = nullptr, .name = "ZR Panel Skins",
      .version = "PanelSkins Ver.1.12", .loadText = 52271, .saveText = 52272,
      .reportText = 54453, .reportPosition = 7,
      .loadPosition = 7, .loadFailText = 52455, .versionText = 52437, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 12, .savePart = StreamSavePart::All,
      .routine = panelSkins, .reset = [](D &dm) {
          clearFlag(dm, D::ClearSkins);
          if (CZRO_SkinManager *manager = dm.skinManager())
              manager->EnsureDefaultSkin(&dm);
      } },
    { .bit = streammask::States, .storage = nullptr, .name = "ZR States",
      .version = "Desktop States Ver.2.3", .loadText = 52273, .saveText = 52274,
      .reportText = 54454, .reportPosition = 8,
      .loadPosition = 13, .loadFailText = 52225, .versionText = 52473, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 13, .savePart = StreamSavePart::Settings,
      .routine = states, .reset = [](D &dm) { clearFlag(dm, D::ClearStates); } },
    { .bit = streammask::Templates, .storage = nullptr, .name = "ZR Templates",
      .version = "Templates Ver.1.42", .loadText = 52277, .saveText = 52278,
      .reportText = 54455, .reportPosition = 9,
      .loadPosition = 11, .loadFailText = 52224, .versionText = 52471, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = true, .savePosition = 10, .savePart = StreamSavePart::All,
      .routine = templates, .reset = [](D &dm) { dm.RecreateManager(D::RecreateTemplates); } },
    { .bit = streammask::Toolbars, .storage = nullptr, .name = "ZR Toolbars",
      .version = "Toolbars Ver.2.27", .loadText = 52279, .saveText = 52280,
      .reportText = 54456, .reportPosition = 10,
      .loadPosition = 4, .loadFailText = 52414, .versionText = 52222, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = true, .savePosition = 4, .savePart = StreamSavePart::Settings,
      .routine = toolbars, .reset = [](D &dm) { clearFlag(dm, D::ClearToolbars); } },
    { .bit = streammask::UserTools, .storage = nullptr, .name = "ZR UserTools",
      .version = "User Tools Ver.1.0", .loadText = 52063, .saveText = 52065,
      .reportText = 54457, .reportPosition = 11,
      .loadPosition = 3, .loadFailText = 52221, .versionText = 52468, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 3, .savePart = StreamSavePart::Settings,
      .routine = userTools, .reset = nullptr },
    { .bit = streammask::ExportImport, .storage = nullptr, .name = "ZR ExportImport",
      .version = "Export Import Ver.1.01", .loadText = 52568, .saveText = 52569,
      .reportText = 54471, .reportPosition = 12,
      .loadPosition = 14, .loadFailText = 52571, .versionText = 52572, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 14, .savePart = StreamSavePart::Settings,
      .routine = exportImport, .reset = [](D &dm) {
          if (CZRO_ExportImportManager *manager = dm.exportImportManager())
              manager->ClearTemplates(nullptr);
      } },
    { .bit = streammask::PopupManager, .storage = nullptr, .name = "ZR Popup Manager",
      .version = "Popup Manager Ver.1.02", .loadText = 52869, .saveText = 52870,
      .reportText = 52871, .reportPosition = 13,
      .loadPosition = 15, .loadFailText = 52872, .versionText = 52873, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 15, .savePart = StreamSavePart::Settings,
      .routine = popupManager, .reset = [](D &dm) {
          if (CZRO_PopupManager *manager = dm.popupManager())
              manager->ResetSettings(nullptr);
      } },
    { .bit = streammask::LoginManager, .storage = nullptr, .name = "ZR Login Manager",
      .version = "Login Manager Ver.1.00", .loadText = 53033, .saveText = 53034,
      .reportText = 0, .reportPosition = 0,
      .loadPosition = 8, .loadFailText = 53031, .versionText = 53032, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 7, .savePart = StreamSavePart::Settings,
      .routine = loginManager, .reset = nullptr },
    { .bit = streammask::ZozIvuravo, .storage = nullptr, .name = "ZR ZOZ Ivuravo",
      .version = "ZOZ Ivuravo Ver.1.00", .loadText = 53067, .saveText = 53068,
      .reportText = 0, .reportPosition = 0,
      .loadPosition = 9, .loadFailText = 53065, .versionText = 53066, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 8, .savePart = StreamSavePart::Settings,
      .routine = rssManager, .reset = [](D &dm) {
          if (CZRO_RSSManager *manager = dm.rssManager())
              manager->ResetSettings(nullptr);
      } },
    // The file holds no text naming the search data: the feed texts show.
    { .bit = streammask::SearchManager, .storage = nullptr, .name = "ZR Search Manager",
      .version = "Search Manager Ver.1.03", .loadText = 53067, .saveText = 53068,
      .reportText = 0, .reportPosition = 0,
      .loadPosition = 10, .loadFailText = 53087, .versionText = 53088, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 9, .savePart = StreamSavePart::Settings,
      .routine = searchManager, .reset = [](D &dm) {
          if (CZRO_SearchManager *manager = dm.searchManager())
              manager->ResetSettings(nullptr);
      } },
};
// clang-format on

std::vector<const DesktopStreamRow *> ordered(int DesktopStreamRow::*position)
{
    std::vector<const DesktopStreamRow *> out;
    for (const DesktopStreamRow &row : rows) {
        if (row.*position > 0)
            out.push_back(&row);
    }
    std::stable_sort(
        out.begin(), out.end(), [position](const DesktopStreamRow *a, const DesktopStreamRow *b) {
            return a->*position < b->*position;
        });
    return out;
}

} // namespace

namespace desktopstreams {

const std::vector<DesktopStreamRow> &table()
{
    return rows;
}

const DesktopStreamRow *find(pf::u32 bit)
{
    for (const DesktopStreamRow &row : rows) {
        if (row.bit == bit)
            return &row;
    }
    return nullptr;
}

const std::vector<const DesktopStreamRow *> &loadOrder()
{
    static const auto order = ordered(&DesktopStreamRow::loadPosition);
    return order;
}

const std::vector<const DesktopStreamRow *> &saveOrder()
{
    static const auto order = ordered(&DesktopStreamRow::savePosition);
    return order;
}

const std::vector<const DesktopStreamRow *> &reportOrder()
{
    static const auto order = ordered(&DesktopStreamRow::reportPosition);
    return order;
}

int run(pf::u32 bit, DesktopStreamCall &call)
{
    const DesktopStreamRow *row = find(bit);
    if (!row || !row->routine || !call.file)
        return Failed;
    if (!call.manager && row->routine != applicationRecord)
        return Failed;
    return row->routine(*row, call);
}

} // namespace desktopstreams

int CZRO_DesktopManager::Stream(
    pf::u32 bit, CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    const DesktopStreamRow *row = desktopstreams::find(bit);
    if (!row || row->routine == applicationRecord)
        return Done;
    DesktopStreamCall call;
    call.manager = this;
    call.file = file;
    call.load = load;
    call.verify = verify;
    call.progress = progress;
    return desktopstreams::run(bit, call);
}

void CZRO_DesktopManager::ResetStream(pf::u32 bit)
{
    if (const DesktopStreamRow *row = desktopstreams::find(bit); row && row->reset)
        row->reset(*this);
}
