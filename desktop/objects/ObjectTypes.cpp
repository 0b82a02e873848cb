/*
 * Maps a type code to its class name, text and template relation through one constant table. The
 * table is kept in code order, which the compiler checks, so findObjectType can search it by
 * halves and objectTypeText builds on that search. The table is never changed at run time, so the
 * span and pointers given out stay valid for the whole program.
 */
#include "desktop/objects/ObjectTypes.h"

#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <algorithm>
#include <array>

namespace {

using Info = ObjectTypeInfo;
using namespace ObjectType;

// A new kind goes in at the place its code demands, not at the end by habit. A template entry
// repeats the class name of its plain kind and points back to it: SectionTemplate (17) names
// CZRO_Section and has Section (9) as its last value. Class names are therefore not unique here,
// and only the code identifies an entry.
constexpr std::array kTable {
    Info { Unkinded, "CZRO_BaseObject", 0, Info::NoText, 0 },
    Info { Filter, "CZRO_Filter", IDS_FILTER, Info::KindName, 0 },
    Info { FilterGroup, "CZRO_FilterGroup", IDS_FILTER_GROUP, Info::KindName, 0 },
    Info { FilterList, "CZRO_FilterList", IDS_FILTERS, Info::ObjectName, 0 },
    Info { FilterGroupList, "CZRO_FilterGroupList", IDS_FILTER_GROUPS, Info::ObjectName, 0 },
    Info { FilterManager, "CZRO_FilterManager", IDS_FILTER_MANAGER, Info::ObjectName, 0 },
    Info { CabinetManager, "CZRO_CabinetManager", IDS_DUZEVED_ORUZOZA, Info::ObjectName, 0 },
    Info { DesktopManager, "CZRO_DesktopManager", IDS_DESKTOP_MANAGER, Info::ObjectName, 0 },
    Info { LinkManager, "CZRO_LinkManager", IDS_LINK_MANAGER, Info::ObjectName, 0 },
    Info { Section, "CZRO_Section", IDS_SECTION, Info::KindName, 0 },
    Info { Drawer, "CZRO_Drawer", IDS_DRAWER, Info::KindName, 0 },
    Info { StateManager, "CZRO_StateManager", IDS_STATE_MANAGER, Info::ObjectName, 0 },
    Info { DesktopSettings, "CZRO_DesktopSettings", IDS_DESKTOP_SETTINGS, Info::ObjectName, 0 },
    Info { GraphicsManager, "CZRO_GraphicsManager", IDS_GRAPHICS_MANAGER, Info::ObjectName, 0 },
    Info { TemplateManager, "CZRO_TemplateManager", IDS_TEMPLATE_MANAGER, Info::ObjectName, 0 },
    Info { SectionTemplate, "CZRO_Section", IDS_SECTION_TEMPLATE, Info::KindName, Section },
    Info { DrawerTemplate, "CZRO_Drawer", IDS_DRAWER_TEMPLATE, Info::KindName, Drawer },
    Info { Cabinet, "CZRO_Cabinet", IDS_CABINET, Info::KindName, 0 },
    Info { CabinetTemplate, "CZRO_Cabinet", IDS_CABINET_TEMPLATE, Info::KindName, Cabinet },
    Info { FilterTemplate, "CZRO_Filter", IDS_FILTER_TEMPLATE, Info::KindName, Filter },
    Info { FilterGroupTemplate, "CZRO_FilterGroup", IDS_FILTER_GROUP_TEMPLATE, Info::KindName, FilterGroup },
    Info { SkinManager, "CZRO_SkinManager", IDS_SKIN_MANAGER, Info::ObjectName, 0 },
    Info { Skin, "CZRO_Skin", IDS_SKIN, Info::KindName, 0 },
    Info { SkinTemplate, "CZRO_Skin", IDS_SKIN_TEMPLATE, Info::KindName, Skin },
    Info { CurrentDesktop, "CZRO_DesktopState", IDS_CURRENT_DESKTOP, Info::ObjectName, 0 },
    Info { DesktopState, "CZRO_DesktopState", IDS_STATE, Info::KindName, 0 },
    Info { StateTemplate, "CZRO_DesktopState", IDS_STATE_TEMPLATE, Info::KindName, DesktopState },
    Info { ToolbarManager, "CZRO_ToolbarManager", IDS_TOOLBAR_MANAGER, Info::ObjectName, 0 },
    Info { ShortcutManager, "CZRO_ShortcutManager", IDS_SHORTCUT_MANAGER, Info::ObjectName, 0 },
    Info { ExportImportManager, "CZRO_ExportImportManager", IDS_EXPORT_IMPORT_MANAGER, Info::ObjectName, 0 },
    Info { AliasManager, "CZRO_AliasManager", IDS_ALIAS_MANAGER, Info::ObjectName, 0 },
    Info { SplitterOptions, "CZRO_SplitterOptions", IDS_SPLITTER, Info::ObjectName, 0 },
    Info { DragDropOptions, "CZRO_DragDropOptions", IDS_DRAG_DROP, Info::ObjectName, 0 },
    Info { OptionsNode, "CZRO_OptionsNode", IDS_OPTIONS, Info::ObjectName, 0 },
    Info { HistoryOptions, "CZRO_HistoryOptions", IDS_HISTORY, Info::ObjectName, 0 },
    Info { ViewerOptions, "CZRO_ViewerOptions", IDS_VIEWER, Info::ObjectName, 0 },
    Info { LoadSaveOptions, "CZRO_LoadSaveOptions", IDS_LOAD_SAVE, Info::ObjectName, 0 },
    Info { AdvancedOptions, "CZRO_AdvancedOptions", IDS_ADVANCED, Info::ObjectName, 0 },
    Info { StartupOptions, "CZRO_StartupOptions", IDS_STARTUP, Info::ObjectName, 0 },
    Info { PopupManager, "CZRO_PopupManager", IDS_POPUP_MANAGER, Info::ObjectName, 0 },
    Info { InternetOptions, "CZRO_InternetOptions", IDS_INTERNET, Info::ObjectName, 0 },
    Info { PasswordOptions, "CZRO_PasswordOptions", IDS_PASSWORD, Info::ObjectName, 0 },
    Info { LoginManager, "CZRO_LoginManager", IDS_LOGIN_MANAGER, Info::ObjectName, 0 },
    Info { RssManager, "CZRO_RSSManager", IDS_ZOZ_IVURAVO, Info::ObjectName, 0 },
    Info { SearchManager, "CZRO_SearchManager", IDS_SEARCH_MANAGER, Info::ObjectName, 0 },
};

// An entry out of order would make the binary search miss codes that are present, so it stops the
// build instead. Equal codes pass this check, yet codes must be unique: the search would reach
// only the first of two.
static_assert(std::is_sorted(
                  kTable.begin(), kTable.end(), [](const Info &a, const Info &b) { return a.code < b.code; }),
    "the table is searched by code");

} // namespace

std::span<const ObjectTypeInfo> objectTypeTable()
{
    return kTable;
}

const ObjectTypeInfo *findObjectType(int code)
{
    // lower_bound gives the first entry whose code is not less than the one asked for, which need
    // not be a match. Code 10 lands on Drawer (11), so the comparison below turns it into null;
    // code 49 runs to the end, which must be tested before the entry is read.
    const auto it = std::lower_bound(
        kTable.begin(), kTable.end(), code, [](const Info &info, int c) { return info.code < c; });
    return it != kTable.end() && it->code == code ? &*it : nullptr;
}

QString objectTypeText(int code)
{
    // Unknown codes and entries with text id 0, such as Unkinded, both end as an empty string
    // without the string table being asked.
    const ObjectTypeInfo *info = findObjectType(code);
    return info && info->textId ? pf::loadString(info->textId) : QString();
}
