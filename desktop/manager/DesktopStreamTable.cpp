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
#include "strings/VrDesktop.h"

#include <algorithm>

using namespace StreamResult;
using Rules = DesktopStreamRules;
using D = CZRO_DesktopManager;

namespace {

// Copies only the name, the version and the two progress texts; every other rule keeps the default
// of DesktopStreamRules. The routines start from this, directly or through objectRules or
// storeRules, and then add their handlers, so a rule that a routine does not set falls back to the
// pipeline's default.
Rules rulesOf(const DesktopStreamRow &row)
{
    Rules rules;
    rules.name = QString::fromLatin1(row.name);
    rules.version = QString::fromLatin1(row.version);
    rules.loadText = row.loadText;
    rules.saveText = row.saveText;
    return rules;
}

// The last step of the routines that use the shared pipeline. It is a different function from
// desktopstreams::run, which takes a mask bit, finds the row and calls its routine; that routine
// then ends here with its finished rules.
int run(DesktopStreamCall &call, const Rules &rules)
{
    // The call's manager, record and thrownResult are not handed on: the handlers in the rules
    // have already captured the manager they need, and the other two serve applicationRecord
    // alone.
    return runDesktopStream(call.file, call.load, call.verify, call.progress, rules);
}

// The plain desktop-object managers: unchanged as their modified state says,
// marked modified after a legacy load.
template <typename M> Rules objectRules(const DesktopStreamRow &row, M *manager, bool recursive)
{
    // The handlers capture the manager as a plain pointer, so it must outlive the run, and each
    // routine tests it for null before coming here. The recursive argument goes straight to
    // IsModified: the filters, skins, states, templates, toolbars and export/import pass true, the
    // popup, login, RSS and search managers pass false.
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
    // Call this after objectRules, never before: it replaces the onLegacyLoad that objectRules
    // set. In the other order the managers would end a legacy load marked modified instead of
    // cleared.
    rules.unopened = Rules::WhenUnopened::Missing;
    rules.onVersionMismatch = [manager] { manager->SetModified(); };
    rules.onLegacyLoad = [manager] { manager->ClearModified(true); };
}

// The stores with a flag of their own rather than an object tree.
template <typename S> Rules storeRules(const DesktopStreamRow &row, S *store, CDesktopFileStorage *file)
{
    // Built on rulesOf and not on objectRules, because these stores take their modified state as
    // an argument of SetModified and answer IsModified without a recursive choice.
    Rules rules = rulesOf(row);
    rules.unchanged = [store] { return !store->IsModified(); };
    rules.serialize = [store](pf::Archive &ar) { store->Serialize(ar); };
    rules.onLegacyLoad = [store] { store->SetModified(true); };
    // The format is asked when the handler runs, not when the rules are built. A file in the
    // current format leaves the store unmodified; with any other format IsCurrentFormat is false,
    // the flag becomes true and the next save does not see the store as unchanged.
    rules.afterLoad = [store, file] { store->SetModified(!file->IsCurrentFormat()); };
    rules.afterSave = [store] { store->SetModified(false); };
    return rules;
}

// ---- the application's records

// One record after its version text. Loading: a stream that does not open
// or whose coder does not attach is Failed, a wrong text VersionMismatch.
int applicationRecord(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    // An empty std::function tests false, so a caller that did not fill in the record gets Failed
    // before any stream is opened. The manager is not looked at, which is why desktopstreams::run
    // lets this routine alone go without one.
    if (!call.file || !call.record)
        return Failed;
    CDesktopStream stream(
        call.file, QString::fromLatin1(row.name), call.load ? CDesktopStream::Load : CDesktopStream::Save);
    // On a load each outcome other than Done is folded into Failed, so the caller cannot tell a
    // missing stream from a broken one. On a save the code from open is passed on as it is.
    const int opened = stream.open();
    if (opened != Done)
        return call.load ? Failed : opened;
    // The order of these calls follows the layout of the stream: the checking is set up first,
    // then the version text, then the body, and close gives the result for all of them.
    stream.verify(call.file->IsCurrentFormat(), call.verify);
    stream.version(QString::fromLatin1(row.version));
    stream.body(call.record);
    const int result = stream.close();
    // Asked after close, so an exception in the record wins over the result of close. The answer
    // is then the caller's thrownResult, which is 0 unless the caller set it.
    return stream.threw() ? call.thrownResult : result;
}

// ---- the managers' streams

int bitmaps(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    // The handlers capture this local pointer and not the call, so they depend only on the manager
    // itself.
    D *dm = call.manager;
    CZR_BMPManager *store = dm->managers().bitmapManager();
    // A missing store is Failed here, as for the icons, filters, skins, states, templates,
    // toolbars and user tools. The export/import, popup, login, RSS and search routines answer
    // Done in the same case.
    if (!store)
        return Failed;
    Rules rules = storeRules(row, store, call.file);
    // Both failures end in ResetBitmaps, the same call the row's reset makes when the stream is
    // not read, so the three paths leave the bitmaps in the same state.
    rules.onVerifyFailure = [dm] { dm->ResetBitmaps(); };
    rules.onLoadFailure = [dm] { dm->ResetBitmaps(); };
    return run(call, rules);
}

int icons(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    D *dm = call.manager;
    // This store comes from the Desktop Manager itself and not from managers(), but it follows the
    // same rules as the bitmaps.
    CZR_Images *store = dm->iconStore();
    if (!store)
        return Failed;
    Rules rules = storeRules(row, store, call.file);
    // No other row sets this rule.
    rules.archiveErrorMissing = true;
    // The store is emptied ahead of the read, so the images of the record do not join those it
    // already held. If the read then fails, the handlers below fill it again with the built-in
    // icons.
    rules.beforeRead = [store] { store->Reset(); };
    rules.onVerifyFailure = [dm] { dm->LoadBuiltInIcons(); };
    rules.onLoadFailure = [dm] { dm->LoadBuiltInIcons(); };
    return run(call, rules);
}

int filters(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_FilterManager *manager = call.manager->managers().filterManager();
    if (!manager)
        return Failed;
    Rules rules = objectRules(row, manager, true);
    // Copied to a local so that the handler captures the sink's pointer by value; capturing the
    // call by reference would tie the handler to the caller's object.
    CProgressSink *progress = call.progress;
    rules.onVerifyFailure = [manager] { manager->CreateDefaultFilter(); };
    // A failed load may have read some filters already, so the manager is cleared before the
    // default filter is made. The handler for a failed verification does not clear.
    rules.onLoadFailure = [manager, progress] {
        manager->Clear(progress);
        manager->CreateDefaultFilter();
    };
    // The result is kept before the check for the default filter, so adding that filter never
    // changes what the caller is told about the stream.
    const int result = run(call, rules);
    // The built-in filter "All" is always there, also after a record that
    // does not hold it (a desktop made from an empty template): without it
    // the panels' filter bars show no tab and nothing can be filtered.
    if (call.load && !manager->hasDefaultFilter())
        manager->CreateDefaultFilter();
    return result;
}

int hotkeys(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    D *dm = call.manager;
    // The table is a member reached by reference, so there is no null test here as there is for
    // the managers. Its address must stay valid while the handlers are in use.
    CHotkeyTable *table = &dm->keys().hotkeys();
    CDesktopFileStorage *file = call.file;
    Rules rules = rulesOf(row);
    rules.unchanged = [table] { return !table->IsModified(); };
    rules.serialize = [table](pf::Archive &ar) { table->Serialize(ar); };
    rules.onLegacyLoad = [table] { table->SetModified(true); };
    // One lambda serves both failures. The shortcuts are set first and the accelerators built from
    // them afterwards; in the other order the accelerators would still reflect the old table.
    auto defaults = [table] {
        table->SetShortcuts(CDesktopKeys::defaultShortcuts(), CDesktopKeys::defaultShortcutCount);
        table->BuildAccelerators(true);
    };
    rules.onVerifyFailure = defaults;
    rules.onLoadFailure = defaults;
    // Only this row asks for it. The row has no reset function of its own, so the defaults come
    // from the rules here and not from ResetStream.
    rules.resetWhenUnopened = true;
    // The order matters: the merge completes the table, the accelerators are built from the merged
    // table, and the flag is set last, so that it depends on the file's format alone and not on
    // what the merge or the build did to it.
    rules.afterLoad = [table, file] {
        table->MergeAfterLoad();
        table->BuildAccelerators(true);
        table->SetModified(!file->IsCurrentFormat());
    };
    // A save also clears the shortcut manager, whose changes would otherwise still count as
    // unsaved. That manager may be absent, hence the test.
    rules.afterSave = [dm, table] {
        table->SetModified(false);
        if (CZRO_ShortcutManager *shortcuts = dm->managers().shortcutManager())
            shortcuts->ClearModified(true);
    };
    return run(call, rules);
}

int cabinets(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    // The one routine that neither builds rules nor calls run: the cabinet manager handles its
    // index stream and the cabinets' streams itself. The braces fill its stream description by
    // position, so the order of the five values must match that type. This is also the only row
    // with a storage name.
    return CZRO_CabinetManager::StreamCabinets(call.manager->GetCabinetManager(), call.file,
        { row.storage, row.name, row.version, row.loadText, row.saveText }, call.load, call.verify,
        call.progress);
}

int panelSkins(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_SkinManager *manager = call.manager->managers().skinManager();
    if (!manager)
        return Failed;
    Rules rules = objectRules(row, manager, true);
    // Whichever way the load fails, a default skin is ensured. The skins already read are not
    // cleared here; the row's reset, used when the stream is not read, clears them first.
    rules.onVerifyFailure = [manager] { manager->EnsureDefaultSkin(nullptr); };
    rules.onLoadFailure = [manager] { manager->EnsureDefaultSkin(nullptr); };
    return run(call, rules);
}

int states(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_StateManager *manager = call.manager->managers().stateManager();
    if (!manager)
        return Failed;
    Rules rules = objectRules(row, manager, true);
    // Both failures attach the manager to null. The row's reset takes another way and clears the
    // states through ClearManagers.
    rules.onVerifyFailure = [manager] { manager->Attach(nullptr); };
    rules.onLoadFailure = [manager] { manager->Attach(nullptr); };
    return run(call, rules);
}

int templates(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_TemplateManager *manager = call.manager->managers().templateManager();
    if (!manager)
        return Failed;
    // No failure handlers are added. The row has resetOnFailure set and a reset that recreates the
    // whole manager, so emptying a failed part is left to the caller of the table.
    return run(call, objectRules(row, manager, true));
}

int toolbars(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_ToolbarManager *manager = call.manager->managers().toolbarManager();
    if (!manager)
        return Failed;
    Rules rules = objectRules(row, manager, true);
    CProgressSink *progress = call.progress;
    // No other row sets this rule: the toolbars keep the unchanged test of objectRules, but the
    // pipeline is told not to skip them because of it.
    rules.neverSkipped = true;
    // The bars are destroyed before they are created again, so a half-read set does not stay
    // beside the new one.
    rules.onLoadFailure = [manager, progress] {
        manager->DestroyBars(progress);
        manager->CreateBars();
    };
    return run(call, rules);
}

int userTools(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_ToolbarManager *manager = call.manager->managers().toolbarManager();
    if (!manager)
        return Failed;
    // The user tools belong to the toolbar manager but have a stream, a flag and a serializer of
    // their own. With objectRules the toolbars' flag would decide whether they are saved, and the
    // toolbars' record would be written under this name.
    Rules rules = rulesOf(row);
    rules.unchanged = [manager] { return !manager->IsUserToolsModified(); };
    rules.serialize = [manager](pf::Archive &ar) { manager->SerializeUserTools(ar); };
    rules.onLegacyLoad = [manager] { manager->SetUserToolsModified(true); };
    return run(call, rules);
}

int exportImport(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_ExportImportManager *manager = call.manager->managers().exportImportManager();
    // Done and not Failed, so a desktop without this manager neither reports an error nor asks the
    // user about an optional part.
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, true);
    CProgressSink *progress = call.progress;
    // Set after objectRules, and different from the Missing that webRules gives the web tools and
    // the search.
    rules.unopened = Rules::WhenUnopened::MissingWhenNotFound;
    rules.onLoadFailure = [manager, progress] { manager->ClearTemplates(progress); };
    return run(call, rules);
}

int popupManager(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_PopupManager *manager = call.manager->managers().popupManager();
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, false);
    CProgressSink *progress = call.progress;
    // Comes after objectRules so that its legacy handler, which clears the modified state, is the
    // one that stays.
    webRules(rules, manager);
    rules.onLoadFailure = [manager, progress] { manager->ResetSettings(progress); };
    return run(call, rules);
}

int loginManager(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_LoginManager *manager = call.manager->managers().loginManager();
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, false);
    webRules(rules, manager);
    // The login manager has no handler for a failed load, and its row has no reset either, so this
    // code leaves its settings alone in both cases.
    return run(call, rules);
}

int rssManager(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_RSSManager *manager = call.manager->managers().rssManager();
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, false);
    CProgressSink *progress = call.progress;
    webRules(rules, manager);
    rules.onLoadFailure = [manager, progress] { manager->ResetSettings(progress); };
    // Only for a save, and before run: the refresh has to happen before the unchanged test and the
    // serializer look at the manager, or the stream could be skipped or written with old settings.
    if (!call.load)
        manager->RefreshSettings();
    return run(call, rules);
}

int searchManager(const DesktopStreamRow &row, DesktopStreamCall &call)
{
    CZRO_SearchManager *manager = call.manager->managers().searchManager();
    if (!manager)
        return Done;
    Rules rules = objectRules(row, manager, false);
    CProgressSink *progress = call.progress;
    webRules(rules, manager);
    // Takes away the legacy handler that webRules has just set. The afterLoad handler below clears
    // the modified state in its place, so these lines must stay after webRules.
    rules.onLegacyLoad = {};
    rules.afterLoad = [manager] { manager->ClearModified(true); };
    rules.onLoadFailure = [manager, progress] { manager->ResetSettings(progress); };
    return run(call, rules);
}

// ---- what a load does for a part it does not read

void clearFlag(D &dm, unsigned flag)
{
    // For the reset functions of the rows, which have no call and so no progress sink at hand.
    dm.ClearManagers(flag, nullptr);
}

// clang-format off
const std::vector<DesktopStreamRow> rows = {
    { .bit = streammask::Application, .storage = nullptr, .name = "ZR Application",
      .version = "Application Ver.1.1", .loadText = 0, .saveText = 0,
      .reportText = IDS_REPORT_DESKTOP_SETTINGS, .reportPosition = 1,
      .loadPosition = 0, .loadFailText = 0, .versionText = 0, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 0, .savePart = StreamSavePart::Settings,
      .routine = applicationRecord, .reset = nullptr },
    { .bit = streammask::NameSpace, .storage = nullptr, .name = "ZR NameSpace",
      .version = "Name Space Ver.1.0", .loadText = 0, .saveText = 0,
      .reportText = IDS_REPORT_DESKTOP_SETTINGS, .reportPosition = 1,
      .loadPosition = 0, .loadFailText = 0, .versionText = 0, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 0, .savePart = StreamSavePart::Settings,
      .routine = applicationRecord, .reset = nullptr },
    { .bit = streammask::Desktop, .storage = nullptr, .name = "ZR Desktop",
      .version = "Desktop Ver.2.28", .loadText = 0, .saveText = 0,
      .reportText = IDS_REPORT_DESKTOP_SETTINGS, .reportPosition = 1,
      .loadPosition = 0, .loadFailText = 0, .versionText = 0, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 0, .savePart = StreamSavePart::Settings,
      .routine = applicationRecord, .reset = nullptr },
    { .bit = streammask::Bitmaps, .storage = nullptr, .name = "ZR Bitmaps",
      .version = "Bitmaps Ver.1.0", .loadText = IDS_LOADING_BITMAPS, .saveText = IDS_SAVING_BITMAPS,
      .reportText = IDS_BITMAPS, .reportPosition = 2,
      .loadPosition = 2, .loadFailText = IDS_ERROR_LOADING_BITMAPS, .versionText = IDS_WRONG_VERSION_BITMAP_DATA_ALL, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 2, .savePart = StreamSavePart::All,
      .routine = bitmaps, .reset = [](D &dm) { dm.ResetBitmaps(); } },
    { .bit = streammask::Filters, .storage = nullptr, .name = "ZR Filters",
      .version = "Filters Ver.1.0", .loadText = IDS_LOADING_FILTERS, .saveText = IDS_SAVING_FILTERS,
      .reportText = IDS_REPORT_FILTERS, .reportPosition = 4,
      .loadPosition = 6, .loadFailText = IDS_ERROR_LOADING_FILTERS_ALL_FILTERS, .versionText = IDS_WRONG_VERSION_FILTER_DATA_ALL, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 6, .savePart = StreamSavePart::All,
      .routine = filters, .reset = [](D &dm) {
          // The built-in filter "All" is always there.
          clearFlag(dm, D::ClearFilters);
          // Must follow the clearing, which would remove the new filter again. The manager may be
          // absent, and then there is nothing to create.
          if (CZRO_FilterManager *manager = dm.managers().filterManager())
              manager->CreateDefaultFilter();
      } },
    { .bit = streammask::Hotkeys, .storage = nullptr, .name = "ZR Hotkeys",
      .version = "Hotkeys Ver.2.15", .loadText = IDS_LOADING_SHORTCUTS, .saveText = IDS_SAVING_SHORTCUTS,
      .reportText = IDS_SHORTCUTS, .reportPosition = 5,
      .loadPosition = 5, .loadFailText = IDS_ERROR_LOADING_SHORTCUTS_ALL_SHORTCUTS, .versionText = IDS_WRONG_VERSION_SHORTKEY_DATA_ALL, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 5, .savePart = StreamSavePart::Settings,
      .routine = hotkeys, .reset = nullptr },
    { .bit = streammask::Icons, .storage = nullptr, .name = "ZR Icons",
      .version = "Icons Ver.1.0", .loadText = IDS_LOADING_IMAGES, .saveText = IDS_SAVING_IMAGES,
      .reportText = IDS_IMAGES, .reportPosition = 3,
      .loadPosition = 1, .loadFailText = IDS_ERROR_LOADING_USER_DEFINED_IMAGES, .versionText = IDS_WRONG_VERSION_USER_IMAGE_DATA, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 1, .savePart = StreamSavePart::All,
      .routine = icons, .reset = [](D &dm) { dm.LoadBuiltInIcons(); } },
    // The cabinets: a storage of their own with an index stream and one
    // stream a cabinet.
    { .bit = streammask::Cabinets, .storage = "ZR Portals", .name = "ZR PortalsRep",
      .version = "Portals Ver.1.0", .loadText = IDS_LOADING_CABINET, .saveText = IDS_SAVING_CABINET,
      .reportText = IDS_CABINETS, .reportPosition = 6,
      .loadPosition = 12, .loadFailText = IDS_ERROR_LOADING_CABINETS_DEFAULT_CABINET, .versionText = IDS_WRONG_VERSION_CABINET_DATA_DEFAULT, .rule = StreamLoadRule::AskContinue,
      .resetOnFailure = true, .savePosition = 11, .savePart = StreamSavePart::All,
      .routine = cabinets, .reset = [](D &dm) { dm.RecreateManager(D::RecreateCabinets); } },
    { .bit = streammask::PanelSkins, .storage = nullptr, .name = "ZR Panel Skins",
      .version = "PanelSkins Ver.1.12", .loadText = IDS_LOADING_SKINS, .saveText = IDS_SAVING_SKINS,
      .reportText = IDS_SKINS, .reportPosition = 7,
      .loadPosition = 7, .loadFailText = IDS_ERROR_LOADING_SKINS_ALL_CABINETS, .versionText = IDS_SKIN_DATA_VERSION_NUMBER_HAS, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 12, .savePart = StreamSavePart::All,
      .routine = panelSkins, .reset = [](D &dm) {
          // First clear, then ensure: after the clearing no skin is left, so the second step puts
          // the default back. Unlike the failure handlers in panelSkins, this passes the Desktop
          // Manager along.
          clearFlag(dm, D::ClearSkins);
          if (CZRO_SkinManager *manager = dm.managers().skinManager())
              manager->EnsureDefaultSkin(&dm);
      } },
    { .bit = streammask::States, .storage = nullptr, .name = "ZR States",
      .version = "Desktop States Ver.2.3", .loadText = IDS_LOADING_STATES, .saveText = IDS_SAVING_STATES,
      .reportText = IDS_STATES, .reportPosition = 8,
      .loadPosition = 13, .loadFailText = IDS_ERROR_LOADING_STATES_ALL_STATES, .versionText = IDS_WRONG_VERSION_STATE_DATA_ALL, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 13, .savePart = StreamSavePart::Settings,
      .routine = states, .reset = [](D &dm) { clearFlag(dm, D::ClearStates); } },
    { .bit = streammask::Templates, .storage = nullptr, .name = "ZR Templates",
      .version = "Templates Ver.1.42", .loadText = IDS_LOADING_TEMPLATES, .saveText = IDS_SAVING_TEMPLATES,
      .reportText = IDS_TEMPLATES, .reportPosition = 9,
      .loadPosition = 11, .loadFailText = IDS_ERROR_LOADING_TEMPLATES_ALL_TEMPLATES, .versionText = IDS_WRONG_VERSION_TEMPLATE_DATA_SETTINGS, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = true, .savePosition = 10, .savePart = StreamSavePart::All,
      .routine = templates, .reset = [](D &dm) { dm.RecreateManager(D::RecreateTemplates); } },
    { .bit = streammask::Toolbars, .storage = nullptr, .name = "ZR Toolbars",
      .version = "Toolbars Ver.2.27", .loadText = IDS_LOADING_TOOLBARS, .saveText = IDS_SAVING_TOOLBARS,
      .reportText = IDS_TOOLBARS, .reportPosition = 10,
      .loadPosition = 4, .loadFailText = IDS_TOOLBAR_DATA_NOT_FOUND_ERROR, .versionText = IDS_TOOLBAR_VERSION_NUMBER_HAS_BEEN, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = true, .savePosition = 4, .savePart = StreamSavePart::Settings,
      .routine = toolbars, .reset = [](D &dm) { clearFlag(dm, D::ClearToolbars); } },
    { .bit = streammask::UserTools, .storage = nullptr, .name = "ZR UserTools",
      .version = "User Tools Ver.1.0", .loadText = IDS_LOADING_USER_COMMANDS, .saveText = IDS_SAVING_USER_COMMANDS,
      .reportText = IDS_USER_COMMANDS, .reportPosition = 11,
      .loadPosition = 3, .loadFailText = IDS_ERROR_LOADING_USER_COMMANDS_ALL, .versionText = IDS_WRONG_VERSION_USER_COMMAND_DATA, .rule = StreamLoadRule::AskStop,
      .resetOnFailure = false, .savePosition = 3, .savePart = StreamSavePart::Settings,
      .routine = userTools, .reset = nullptr },
    { .bit = streammask::ExportImport, .storage = nullptr, .name = "ZR ExportImport",
      .version = "Export Import Ver.1.01", .loadText = IDS_LOADING_EXPORT_IMPORT_SETTINGS, .saveText = IDS_SAVING_EXPORT_IMPORT_SETTINGS,
      .reportText = IDS_EXPORT_IMPORT_DATA, .reportPosition = 12,
      .loadPosition = 14, .loadFailText = IDS_ERROR_LOADING_EXPORT_IMPORT_SETTINGS, .versionText = IDS_WRONG_VERSION_EXPORT_IMPORT_DATA, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 14, .savePart = StreamSavePart::Settings,
      .routine = exportImport, .reset = [](D &dm) {
          // A reset is a plain function pointer, so its lambda can capture nothing: it looks the
          // manager up through its argument and has no progress sink to pass.
          if (CZRO_ExportImportManager *manager = dm.managers().exportImportManager())
              manager->ClearTemplates(nullptr);
      } },
    { .bit = streammask::PopupManager, .storage = nullptr, .name = "ZR Popup Manager",
      .version = "Popup Manager Ver.1.02", .loadText = IDS_LOADING_POPUP_MANAGER_SETTINGS, .saveText = IDS_SAVING_POPUP_MANAGER_SETTINGS,
      .reportText = IDS_POPUP_MANAGER_DATA, .reportPosition = 13,
      .loadPosition = 15, .loadFailText = IDS_ERROR_LOADING_POPUP_MANAGER_SETTINGS, .versionText = IDS_WRONG_VERSION_POPUP_MANAGER_DATA, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 15, .savePart = StreamSavePart::Settings,
      .routine = popupManager, .reset = [](D &dm) {
          // The same call as the load failure handler in popupManager, but without progress, so an
          // unread stream and a failed one both leave reset settings.
          if (CZRO_PopupManager *manager = dm.managers().popupManager())
              manager->ResetSettings(nullptr);
      } },
    { .bit = streammask::LoginManager, .storage = nullptr, .name = "ZR Login Manager",
      .version = "Login Manager Ver.1.00", .loadText = IDS_LOADING_LOGIN_MANAGER_DATA, .saveText = IDS_SAVING_LOGIN_MANAGER_DATA,
      .reportText = 0, .reportPosition = 0,
      .loadPosition = 8, .loadFailText = IDS_ERROR_LOADING_LOGIN_MANAGER_SETTINGS, .versionText = IDS_WRONG_VERSION_LOGIN_MANAGER_DATA, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 7, .savePart = StreamSavePart::Settings,
      .routine = loginManager, .reset = nullptr },
    { .bit = streammask::ZozIvuravo, .storage = nullptr, .name = "ZR ZOZ Ivuravo",
      .version = "ZOZ Ivuravo Ver.1.00", .loadText = IDS_LOADING_RSS_DATA, .saveText = IDS_SAVING_RSS_DATA,
      .reportText = 0, .reportPosition = 0,
      .loadPosition = 9, .loadFailText = IDS_ERROR_LOADING_ZOZ_IVURAVO_SETTINGS, .versionText = IDS_WRONG_VERSION_ZOZ_IVURAVO_DATA, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 8, .savePart = StreamSavePart::Settings,
      .routine = rssManager, .reset = [](D &dm) {
          // Matches the load failure handler in rssManager. The manager is optional, and without
          // it the reset does nothing.
          if (CZRO_RSSManager *manager = dm.managers().rssManager())
              manager->ResetSettings(nullptr);
      } },
    // The file holds no text naming the search data: the feed texts show.
    { .bit = streammask::SearchManager, .storage = nullptr, .name = "ZR Search Manager",
      .version = "Search Manager Ver.1.03", .loadText = IDS_LOADING_RSS_DATA, .saveText = IDS_SAVING_RSS_DATA,
      .reportText = 0, .reportPosition = 0,
      .loadPosition = 10, .loadFailText = IDS_ERROR_LOADING_SEARCH_MANAGER_SETTINGS, .versionText = IDS_SEARCH_MANAGER_SETTINGS_HAVE_CHANGED, .rule = StreamLoadRule::AskOptional,
      .resetOnFailure = false, .savePosition = 9, .savePart = StreamSavePart::Settings,
      .routine = searchManager, .reset = [](D &dm) {
          // Matches the load failure handler in searchManager, again only when the manager exists.
          if (CZRO_SearchManager *manager = dm.managers().searchManager())
              manager->ResetSettings(nullptr);
      } },
};
// clang-format on

std::vector<const DesktopStreamRow *> ordered(int DesktopStreamRow::*position)
{
    // The result points into rows. That vector is const and never grows, so the pointers stay
    // valid for as long as the table does.
    std::vector<const DesktopStreamRow *> out;
    for (const DesktopStreamRow &row : rows) {
        // Position 0 means not in this sequence. The application's three records have load and
        // save position 0 and drop out of both orders; the login, RSS and search rows have report
        // position 0 and drop out of the report.
        if (row.*position > 0)
            out.push_back(&row);
    }
    // Stable, because positions may repeat: the three application records all have report position
    // 1 and keep their table order. Load and save are sorted apart and do differ: the skins load
    // at 7, before the cabinets at 12, but are saved at 12, after the cabinets at 11.
    std::stable_sort(
        out.begin(), out.end(), [position](const DesktopStreamRow *a, const DesktopStreamRow *b) {
            // A strict less-than, as the sort requires; rows with equal positions compare as
            // neither before the other.
            return a->*position < b->*position;
        });
    return out;
}

} // namespace

namespace desktopstreams {

const std::vector<DesktopStreamRow> &table()
{
    // The table is built during static initialization, so initializers of globals in other source
    // files must not rely on it being filled yet.
    return rows;
}

const DesktopStreamRow *find(pf::u32 bit)
{
    // Compares the whole value and does not test bits, so a mask that joins the bits of two rows
    // finds neither of them. Callers pass one bit at a time.
    for (const DesktopStreamRow &row : rows) {
        if (row.bit == bit)
            return &row;
    }
    return nullptr;
}

const std::vector<const DesktopStreamRow *> &loadOrder()
{
    // Built on the first call and kept, so the returned reference and the row pointers in it can
    // be held. A changed position in the table needs no change here.
    static const auto order = ordered(&DesktopStreamRow::loadPosition);
    return order;
}

const std::vector<const DesktopStreamRow *> &saveOrder()
{
    // Separate from loadOrder, since a row may have different places in the two: the templates
    // load at 11 and are saved at 10.
    static const auto order = ordered(&DesktopStreamRow::savePosition);
    return order;
}

const std::vector<const DesktopStreamRow *> &reportOrder()
{
    // Rows that share a position are all in this list; a caller that names each report text once
    // has to skip the repeats itself.
    static const auto order = ordered(&DesktopStreamRow::reportPosition);
    return order;
}

int run(pf::u32 bit, DesktopStreamCall &call)
{
    const DesktopStreamRow *row = find(bit);
    // These tests come first because the routines use the row and the file without asking again.
    if (!row || !row->routine || !call.file)
        return Failed;
    // Every routine but applicationRecord dereferences the manager at once, so without one the
    // call ends here. The routine's address tells the two kinds of row apart.
    if (!call.manager && row->routine != applicationRecord)
        return Failed;
    return row->routine(*row, call);
}

} // namespace desktopstreams

int CDesktopManagerStreams::Stream(
    pf::u32 bit, CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    const DesktopStreamRow *row = desktopstreams::find(bit);
    // Differs on purpose from desktopstreams::run: a bit without a row, or one of the
    // application's records, is Done here, meaning that the managers have nothing to do for it.
    // The table's own run answers Failed for an unknown bit.
    if (!row || row->routine == applicationRecord)
        return Done;
    // The record and thrownResult keep their defaults, which only applicationRecord would read,
    // and its rows were turned away above.
    DesktopStreamCall call;
    call.manager = &m_dm;
    call.file = file;
    call.load = load;
    call.verify = verify;
    call.progress = progress;
    // Goes through the table's run, which finds the row again and checks the file, so a null file
    // gives Failed.
    return desktopstreams::run(bit, call);
}

void CDesktopManagerStreams::ResetStream(pf::u32 bit)
{
    // Does nothing for an unknown bit or a row without a reset: the three application records, the
    // hotkeys, the user tools and the login manager.
    if (const DesktopStreamRow *row = desktopstreams::find(bit); row && row->reset)
        row->reset(m_dm);
}
